#pragma once

#include "base/BevizsgEsedekes.h"
#include "store/Database.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Periodic inspection of devices (cikkszam.kellbevizsg "I"): when the next
// one is due (dat_kellbevizsg), how the store is told, and recording one.
namespace Inspection {

// The store-wide rules in beallit: whether an overdue device is refused at
// issue, exchange and transfer (bevizsg_tilt "I"; otherwise only warned),
// and how many days ahead a coming inspection is announced (bevizsg_nap).
struct Rules {
    bool refuseOverdue = false;
    int warningDays = 14;
};
constexpr int kDefaultWarningDays = 14;
Rules ReadRules(QSqlDatabase db = Database::connection());

// One item whose inspection is due, as the store keeper is told of it.
struct Finding {
    QString item;
    QString name;
    QDate due;
    Due state = Due::None;
    int days = 0; // days overdue (Overdue) or days left (Soon)
};
Finding FindingFor(const QString& item, const QString& name, bool needsInspection, const QDate& due,
                   const QDate& today, int warningDays);
// "Lejárt bevizsgálás: ..." or "Hamarosan esedékes bevizsgálás: ...", with
// the due date and the days.
QString FindingText(const Finding& f);

// Records an inspection of the item on the day: dat_bevizsg becomes the
// day, dat_kellbevizsg the day moved on by months. Throws SqlError.
void Record(const QString& item, const QDate& day, int months, QSqlDatabase db = Database::connection());

// What the store panel's action needs of the item.
struct ItemInspection {
    bool found = false;
    bool needsInspection = false;
    int months = 0; // bevizsg_honap; 0 when empty
    QString name;
};
ItemInspection ReadItemInspection(const QString& item, QSqlDatabase db = Database::connection());

// The store panel's "Bevizsgálva": records an inspection of the item today,
// or on a day asked (askDay), moving the due date on by the item's
// interval; an item without an interval has it asked. Refuses an item that
// needs no inspection and a day after today. True when recorded. Throws
// SqlError.
bool RecordAsked(const QString& item, bool askDay, QSqlDatabase db = Database::connection());

// The store list's filter "Esedékes bevizsgálás": items needing inspection
// due by the end of the warning period (or without a due date at all).
QString DueFilterCondition(const QDate& today, int warningDays);

}
