/*
 * Shows the ledger entries of one item in a coloured grid and lets the user correct stock, change
 * the item, export, print or leave for an entry's document. ShowCikkKarton drives it: the
 * constructor builds the window and showItem sets the query, openList runs it, and only then does
 * the dialog start. m_item, m_itemName and the model's SQL lines describe the item shown and
 * change together in showItem, which reads no ledger rows itself. jump leaves its answer in
 * m_result, which ShowCikkKarton returns.
 */
#include "reports/ui/Tfrm_CikkKarton.h"

#include "base/Services.h"
#include "base/TextHelpers.h"
#include "base/ValueHelpers.h"
#include "reports/InquiryQueries.h"
#include "reports/ReportCsvExport.h"
#include "reports/ui/Tfrm_LeltarKorr.h"
#include "reports/ui/Tfrm_NyomEgyCikkMozog.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>

void CikkKartonRowColours(const QString& prntip, const QString& torol, QColor& text, QColor& background,
                          QColor& selectedText)
{
    // Cleared first, so variables reused for another row carry no colour over. An invalid colour
    // means "no own colour", and an empty prntip leaves all three that way whatever torol holds.
    text = background = selectedText = QColor();
    if (prntip.isEmpty())
        return;
    // Tested before the type, so torol "I" wins: an "E" row is then red on the darkened
    // background, not green.
    if (torol == QLatin1String("I")) {
        // Red whether selected or not; only the background gives way to
        // the selection.
        text = selectedText = QColor(Qt::red);
        background = DarkenColor(QColor(0xFF, 0xFB, 0xF0), 10);
        return;
    }
    const QColor green(0x00, 0x80, 0x00), blue(0x00, 0x00, 0xFF), purple(0x80, 0x00, 0x80);
    if (prntip == QLatin1String("E") || prntip == QLatin1String("J")) {
        text = green;
        selectedText = QColor(Qt::white);
    } else if (prntip == QLatin1String("S") || prntip == QLatin1String("Z")) {
        text = blue;
        selectedText = QColor(Qt::white);
    } else if (prntip == QLatin1String("X") || prntip == QLatin1String("Y")) {
        text = purple;
        selectedText = QColor(0xFF, 0x00, 0xFF);
    }
}

Tfrm_CikkKarton::Tfrm_CikkKarton(const QString& cikkszam, QWidget* parent)
    : InquiryWindow(QStringLiteral("frm_CikkKarton"), QStringLiteral("Cikkszám karton"), parent)
    , m_note(new QLabel(this))
{
    m_note->setObjectName(QStringLiteral("StatusPanel1"));
    m_note->setProperty("languageSkip", true); // the current entry's line note
    statusBar()->addWidget(m_note, 1);
    const QString qty = QStringLiteral("### ### ##0");
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The code also reads cikkszam, torol, mozgas and megjegyzes from the rows. No column shows
    // them, but the query has to keep supplying them.
    model()->setColumns({InquiryColumn(QStringLiteral("cikkkarton"), QStringLiteral("gépi kód"), QString(), right),
                         InquiryColumn(QStringLiteral("prntip"), QStringLiteral("típus"), QString(), Qt::AlignCenter),
                         InquiryColumn(QStringLiteral("mozgaz"), QStringLiteral("biz.szám"), QStringLiteral("00000")),
                         InquiryColumn(QStringLiteral("datum"), QStringLiteral("dátum")),
                         InquiryColumn(QStringLiteral("ugyfel_nev"), QStringLiteral("ügyfél")),
                         InquiryColumn(QStringLiteral("sor"), QStringLiteral("sor"), QStringLiteral("00")),
                         InquiryColumn(QStringLiteral("nyito"), QStringLiteral("nyitó"), qty, right),
                         InquiryColumn(QStringLiteral("db"), QStringLiteral("mennyiség"), qty, right),
                         InquiryColumn(QStringLiteral("zaro"), QStringLiteral("záró"), qty, right),
                         InquiryColumn(QStringLiteral("kiadva"), QStringLiteral("kiadva"), qty, right),
                         InquiryColumn(QStringLiteral("gysz"), QStringLiteral("gysz"))});
    // One share for each column, in the order above. They add up to 1.00, so a new column needs a
    // share taken from the others.
    grid()->setColumnShares({0.07, 0.05, 0.09, 0.14, 0.20, 0.05, 0.08, 0.08, 0.08, 0.08, 0.08}, 40);
    // Sets a colour only where the row has one; the other cells keep what the grid gives them.
    model()->setCellStyler([](const QueryModel& m, int row, int, QVariant& background, QVariant& foreground) {
        QColor text, back, selected;
        CikkKartonRowColours(ValueToText(m.value(row, QStringLiteral("prntip"))),
                             ValueToText(m.value(row, QStringLiteral("torol"))), text, back, selected);
        if (text.isValid())
            foreground = text;
        if (back.isValid())
            background = back;
    });
    // The styler above is not told whether a row is selected, so the text colour for selected rows
    // is handed to the grid separately, worked out by the same function.
    grid()->setSelectedTextColour([this](int row) {
        QColor text, back, selected;
        CikkKartonRowColours(ValueToText(model()->value(row, QStringLiteral("prntip"))),
                             ValueToText(model()->value(row, QStringLiteral("torol"))), text, back, selected);
        return selected;
    });
    connect(grid(), &DataGrid::titleClicked, this, &Tfrm_CikkKarton::sortByColumn);
    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_CikkKarton::jump);

    connect(addInquiryAction(QStringLiteral("aKorrBe"), QStringLiteral("Korr. bevét"), QKeySequence(Qt::SHIFT | Qt::Key_F5),
                             QStringLiteral("Leltár korrekciós bevét")),
            &QAction::triggered, this, [this] { correct(1); });
    connect(addInquiryAction(QStringLiteral("aKorrKi"), QStringLiteral("Korr. kiadás"), QKeySequence(Qt::Key_F6),
                             QStringLiteral("Leltár korrekciós kiadás")),
            &QAction::triggered, this, [this] { correct(-1); });
    connect(addInquiryAction(QStringLiteral("aCikkszam"), QStringLiteral("Cikkszám"), QKeySequence(Qt::Key_F3),
                             QStringLiteral("Cikkszám választása")),
            &QAction::triggered, this, &Tfrm_CikkKarton::chooseItem);
    QAction* ugras = addInquiryAction(QStringLiteral("aUgras"), QStringLiteral("Ugrás"), QKeySequence());
    // addInquiryAction takes a single key, so both the main Return and the keypad Enter are set
    // here.
    ugras->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    connect(ugras, &QAction::triggered, this, &Tfrm_CikkKarton::jump);
    connect(addInquiryAction(QStringLiteral("aNyomtat"), QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, [this] { AskCikkKartonPrint(currentItemOrShown()); });
    connect(addInquiryAction(QStringLiteral("aExcelbe"), QStringLiteral("Excelbe"), QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, [this] {
                // Rows arrive in slices, so the rest is read first; otherwise the export could end
                // at the rows read so far. If reading fails, nothing is exported.
                if (readAllRows())
                    ExportReportDataset(*model(), QString());
            });
    connect(addInquiryAction(QStringLiteral("aHtml"), QStringLiteral("Html export"), QKeySequence(Qt::CTRL | Qt::Key_H)),
            &QAction::triggered, this, [this] {
                // The hook is tested first, so without one the remaining rows are not read for
                // nothing.
                if (services().exportGridHtml && readAllRows())
                    services().exportGridHtml(grid(), QStringLiteral("Cikk-karton"),
                                              m_item + QStringLiteral(" - ") + m_itemName, this);
            });
    connect(addInquiryAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape)),
            &QAction::triggered, this, &QDialog::reject);
    showItem(cikkszam);
}

void Tfrm_CikkKarton::showItem(const QString& cikkszam)
{
    m_item = cikkszam;
    // The name is only for display: if the lookup fails it stays blank and the card can still be
    // opened.
    try {
        m_itemName = ValueToText(QueryValue(QStringLiteral("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam = ?"), {cikkszam}));
    } catch (const SqlError&) {
        m_itemName.clear();
    }
    headerLabel()->setText(cikkszam + QStringLiteral("   ") + m_itemName);
    // Replaces all the SQL lines, a chosen order included. Nothing is shown until reopen runs the
    // query.
    model()->setSqlLines(InquiryQueries::cikkKarton(cikkszam));
}

bool Tfrm_CikkKarton::openList()
{
    if (!reopen())
        return false;
    HighlightColumn(grid(), 0);
    return true;
}

QString Tfrm_CikkKarton::currentItemOrShown() const
{
    const QString current = ValueToText(grid()->currentValue(QStringLiteral("cikkszam")));
    // Falls back to the item of the card when the current row gives none, as with an empty list,
    // so a first correction can still be entered.
    return current.isEmpty() ? m_item : current;
}

QString Tfrm_CikkKarton::noteText() const
{
    return m_note->text();
}

void Tfrm_CikkKarton::updateStatus()
{
    InquiryWindow::updateStatus();
    if (m_note)
        m_note->setText(ValueToText(grid()->currentValue(QStringLiteral("megjegyzes"))));
}

void Tfrm_CikkKarton::correct(int direction)
{
    const QString item = currentItemOrShown();
    // Reads everything before the correction dialog opens; a failed read stops here, before
    // anything is entered.
    if (item.isEmpty() || !readAllRows())
        return;
    const int number = NewLeltarKorr(item, direction, this);
    if (number <= 0)
        return;
    // The new entry is listed, and current.
    if (reopen() && readAllRows())
        grid()->setCurrentRow(model()->rowCount() - 1);
    // Called even if the list could not be reopened, because the correction has been made by then.
    if (services().itemStockChanged)
        services().itemStockChanged(item);
}

void Tfrm_CikkKarton::chooseItem()
{
    if (!services().selectItem)
        return;
    const QString chosen = services().selectItem(m_item);
    if (chosen.isEmpty())
        return;
    // The order the user chose stays.
    const QString order = model()->sqlLines().value(3);
    showItem(chosen);
    model()->sqlLines()[3] = order;
    reopen();
}

void Tfrm_CikkKarton::jump()
{
    const int row = grid()->currentRow();
    // Without a current row the document is 0, and the window still closes with that.
    const int mozgas = row < 0 ? 0 : ValueToInt(model()->value(row, QStringLiteral("mozgas")));
    // An "L" entry opens its own window and the card stays open, with m_result untouched.
    if (row >= 0 && ValueToText(model()->value(row, QStringLiteral("prntip"))) == QLatin1String("L")) {
        ShowLeltarKorr(mozgas, this);
        return;
    }
    m_result = mozgas;
    accept();
}

void Tfrm_CikkKarton::sortByColumn(int column)
{
    sortByTitle(column, InquiryQueries::cikkKartonOrder);
}

int ShowCikkKarton(const QString& cikkszam)
{
    Tfrm_CikkKarton dlg(cikkszam);
    // -1 stands both for a list that could not be opened and for a window closed without a jump.
    // The result of exec is not needed, since jumpTo tells the two endings apart.
    if (!dlg.openList())
        return -1;
    dlg.exec();
    return dlg.jumpTo();
}
