/*
 * Lists the holders of one item in an inquiry window and marks the devices overdue for inspection.
 * The constructor sets up the query, columns, colours and commands but does not open the list;
 * openList() does that and must succeed before the window is run, as ShowKinelVan() does.
 */
#include "reports/ui/Tfrm_KinelVan.h"

#include "base/BevizsgEsedekes.h"
#include "base/Services.h"
#include "base/ValueHelpers.h"
#include "reports/InquiryQueries.h"
#include "reports/TqrKinelVan.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QColor>
#include <QDate>
#include <QLabel>

namespace {

// Tells whether the row's device is past its inspection date as of today. It reads both fields by
// name, so the query has to deliver kellbevizsg although no column shows it.
bool overdue(const QueryModel& m, int row)
{
    return Inspection::DueState(IsFlagI(m.value(row, QStringLiteral("kellbevizsg"))),
                                Inspection::DateOf(m.value(row, QStringLiteral("dat_kellbevizsg"))), QDate::currentDate(), 0)
        == Inspection::Due::Overdue;
}

}

Tfrm_KinelVan::Tfrm_KinelVan(const QString& cikkszam, QWidget* parent)
    : InquiryWindow(QStringLiteral("frm_KinelVan"), QStringLiteral("Kinél van?"), parent)
    , m_item(cikkszam)
{
    QString name;
    try {
        // Only the header text depends on this lookup. If it fails, the name stays empty and the
        // window is still built.
        name = ValueToText(QueryValue(QStringLiteral("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam = ?"), {cikkszam}));
    } catch (const SqlError&) {
        // The list below reports the error when it opens.
    }
    setHeaderCaption(QStringLiteral("Kinél van?"));
    headerLabel()->setText(cikkszam + QStringLiteral("   ") + name);
    model()->setSqlLines(InquiryQueries::kinelVanWindow());
    model()->setParam(QStringLiteral("pcikkszam"), cikkszam);
    model()->setColumns({InquiryColumn(QStringLiteral("dolgozo_nev"), QStringLiteral("dolgozó")),
                         InquiryColumn(QStringLiteral("dolgozo_azon"), QStringLiteral("dolgozó azon.")),
                         InquiryColumn(QStringLiteral("db"), QStringLiteral("mennyiség"), QStringLiteral("### ### ##0"),
                                Qt::AlignRight | Qt::AlignVCenter),
                         InquiryColumn(QStringLiteral("gysz"), QStringLiteral("gysz")),
                         InquiryColumn(QStringLiteral("dat_kellbevizsg"), QStringLiteral("köv.bevizsgálás"))});
    // One share for each of the five columns above, in the same order; together they make 1.00. A
    // new column needs its own share.
    grid()->setColumnShares({0.30, 0.14, 0.12, 0.24, 0.20}, 40);
    // Whoever holds a device overdue for inspection is the one to call.
    model()->setCellStyler([](const QueryModel& m, int row, int, QVariant&, QVariant& foreground) {
        if (overdue(m, row))
            foreground = QColor(Qt::red);
    });
    // On the selection red would not read: the selected row's text turns yellow.
    grid()->setSelectedTextColour([this](int row) { return overdue(*model(), row) ? QColor(Qt::yellow) : QColor(); });

    // Printing needs only the item number, so unlike the exports below it does not read the
    // remaining rows first.
    connect(addInquiryAction(QStringLiteral("aNyomtat"), QStringLiteral("Nyomtat"), QKeySequence()),
            &QAction::triggered, this, [this] { PrintKinelVan(m_item); });
    connect(addInquiryAction(QStringLiteral("aExcelbe"), QStringLiteral("Excelbe..."), QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, [this] {
                // The export hook may be unset, and then the command does nothing. It is tested
                // first so that rows are not read for nothing; readAllRows() then completes the
                // list, which at first holds only part of the rows, and stops the export if the
                // reading fails.
                if (services().exportGridDelimited && readAllRows())
                    services().exportGridDelimited(*model(), grid(), this);
            });
    connect(addInquiryAction(QStringLiteral("aHtml"), QStringLiteral("Html export"), QKeySequence(Qt::CTRL | Qt::Key_H)),
            &QAction::triggered, this, [this] {
                if (services().exportGridHtml && readAllRows())
                    services().exportGridHtml(grid(), QStringLiteral("Kinél van?"), QString(), this);
            });
    connect(addInquiryAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape)),
            &QAction::triggered, this, &QDialog::reject);
}

bool Tfrm_KinelVan::openList()
{
    // Without a key the list starts on its first row.
    return reopen();
}

void ShowKinelVan(const QString& cikkszam)
{
    Tfrm_KinelVan dlg(cikkszam);
    // A failed opening has already shown its error, so the window is not displayed empty.
    if (dlg.openList())
        dlg.exec();
}
