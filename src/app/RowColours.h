#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

class QueryModel;

// The colours that tell a row's state at a glance. An invalid colour means
// "the grid's ordinary colour".
struct RowStyle {
    QColor text;         // text of an unselected row
    QColor background;   // background of an unselected row
    QColor selectedText; // text of the selected row (its background stays the selection's)

    bool isPlain() const { return !text.isValid() && !background.isValid() && !selectedText.isValid(); }
};

namespace RowColours {

// Store row: consumable, negative stock, below minimum, warning; each later
// rule overrides an earlier one.
struct StoreRow {
    bool fogyo = false;
    double keszlet = 0;
    double minkeszlet = 0;
    bool figyelmeztet = false;
    // A device overdue for inspection, or due soon, wins over every rule
    // above: it is the row that must not leave the store unnoticed.
    bool inspectionOverdue = false;
    bool inspectionDueSoon = false;
};
RowStyle storeRow(const StoreRow& row);
// The same read from the store query's row (no colour for a row without
// item number); the inspection colours and warning days from the settings
// record.
RowStyle storeRow(const QueryModel& model, int row);
// The inspection colours of the settings record: overdue, due soon.
RowStyle overdueStyle();
RowStyle dueSoonStyle();

// The status bar's word on the store row's inspection when it is due:
// "bevizsgálás esedékes: 2027.01.10 (5 nap múlva)", "... (3 napja
// lejárt)"; empty otherwise.
QString InspectionStatusText(const QueryModel& model, int row);

// A holding whose device is overdue for inspection is red: the store
// keeper sees whom to call.
RowStyle holdingRow(const QueryModel& model, int row);

// Movement document: grey until posted, then the colours of its type.
// posted is invalid (null) for a row without the flag: no colour.
RowStyle movementRow(const QVariant& posted, const QString& type);
RowStyle movementRow(const QueryModel& model, int row);

}
