#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// The label counts live in the item master (cikkszam.vkod), so a pending
// label list survives closing the window and every seat sees it.
namespace LabelCounts {

// Labels waiting to be printed over all items; 0 when there are none.
int total();
// "Alaphelyzet": every count to 0, deleted items too.
void resetAll();
// Writes one item's count and nothing else of the row, so a posting made
// meanwhile on another seat is never overwritten.
void setCount(const QString& cikkszam, int count);

// The owner company's name (tulajdonos of table tulajdonos).
QString ownerName();

// One item due labels: every field of its item master row.
struct Item {
    QVariantMap fields;
    int count = 0;
    QString cikkszam() const { return fields.value(QStringLiteral("cikkszam")).toString(); }
};
// Items with a count above 0 that are not deleted, by item number.
QList<Item> itemsToPrint();

// The text of one of the six label fields (LabelField) of an item: the
// price is the registered price nyilv_ar, the company the owner's name.
QString fieldText(const Item& item, int field, const QString& owner);
// The display text of any item master field, as a template placeholder
// receives it: dates yyyy.mm.dd, logicals True/False, numbers plain.
QString displayText(const QString& field, const QVariant& value);

}
