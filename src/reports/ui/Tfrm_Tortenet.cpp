/*
 * Lists the booked lines of one worker or group in a grid and hands back the document the user
 * picked there. ShowTortenet builds the window, has openList load it, and enters the dialog loop
 * only when that succeeded. The shared state is m_worker: showWorker turns it into the header name
 * and the query parameter, so it has to run before the list is reopened for another worker. Normal
 * and selected rows take their colours from the same function, so both follow the movement type.
 * Exports work on the rows of the model, while printing starts again from the SQL text and the
 * worker number.
 */
#include "reports/ui/Tfrm_Tortenet.h"

#include "base/Services.h"
#include "platform/SpecialFolder.h"
#include "base/ValueHelpers.h"
#include "reports/InquiryQueries.h"
#include "reports/ReportCsvExport.h"
#include "reports/TqrTortenet.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QDir>
#include <QLabel>

void TortenetRowColours(const QString& prntip, QColor& text, QColor& background, QColor& selectedText)
{
    // All three outputs are reset first, so an unknown type returns invalid colours and nothing is
    // left over from the caller's variables.
    text = background = selectedText = QColor();
    const QColor yellow(0xFF, 0xFF, 0x00), aqua(0x00, 0xFF, 0xFF);
    if (prntip == QLatin1String("B")) {
        text = QColor(0x00, 0x00, 0x80);
        background = QColor(0xE6, 0xF2, 0xFF);
        selectedText = yellow;
    } else if (prntip == QLatin1String("C")) {
        text = QColor(0x00, 0x80, 0x00);
        background = QColor(0xD9, 0xFF, 0xEC);
        selectedText = aqua;
    } else if (prntip == QLatin1String("K")) {
        // This type sets no background: the row keeps the one the grid gives it, and only its text
        // colours are fixed.
        text = QColor(Qt::black);
        selectedText = QColor(Qt::white);
    } else if (prntip == QLatin1String("S")) {
        text = QColor(0xFF, 0x00, 0x00);
        background = QColor(0xFF, 0xEC, 0xEC);
        selectedText = yellow;
    } else if (prntip == QLatin1String("V")) {
        text = QColor(0x00, 0x00, 0xFF);
        background = QColor(0xFF, 0xE1, 0xFF);
        selectedText = aqua;
    }
}

Tfrm_Tortenet::Tfrm_Tortenet(int dolgozo, QWidget* parent)
    : InquiryWindow(QStringLiteral("frm_Tortenet"), QStringLiteral("Ügyféltörténet"), parent)
    , m_worker(dolgozo)
{
    setHeaderCaption(QStringLiteral("Dolgozó:"));
    // The statement gets its worker later, as the parameter pdolgozo, which showWorker sets before
    // openList runs it.
    model()->setSqlLines(InquiryQueries::tortenet());
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    model()->setColumns({InquiryColumn(QStringLiteral("mozgas"), QStringLiteral("gépi kód"), QString(), right),
                         InquiryColumn(QStringLiteral("datum"), QStringLiteral("dátum")),
                         InquiryColumn(QStringLiteral("mozgaz"), QStringLiteral("bizonylatszám"), QStringLiteral("00000")),
                         InquiryColumn(QStringLiteral("prntip_nev"), QStringLiteral("típus")),
                         InquiryColumn(QStringLiteral("cikkszam"), QStringLiteral("cikkszám")),
                         InquiryColumn(QStringLiteral("cikkszam_nev"), QStringLiteral("megnevezés")),
                         InquiryColumn(QStringLiteral("db"), QStringLiteral("mennyiség"), QStringLiteral("### ### ##0"), right)});
    // One share for each of the seven columns above, in the same order; they add up to 1.00, so a
    // new column needs its share taken from the others.
    grid()->setColumnShares({0.10, 0.15, 0.10, 0.15, 0.15, 0.25, 0.10}, 44);
    // The type code prntip is read from the row although no column displays it, so the query has
    // to go on selecting it. Colours that come back invalid are not passed on, which leaves the
    // grid's own in place.
    model()->setCellStyler([](const QueryModel& m, int row, int, QVariant& background, QVariant& foreground) {
        QColor text, back, selected;
        TortenetRowColours(ValueToText(m.value(row, QStringLiteral("prntip"))), text, back, selected);
        if (text.isValid())
            foreground = text;
        if (back.isValid())
            background = back;
    });
    grid()->setSelectedTextColour([this](int row) {
        QColor text, back, selected;
        TortenetRowColours(ValueToText(model()->value(row, QStringLiteral("prntip"))), text, back, selected);
        return selected;
    });
    connect(grid(), &DataGrid::titleClicked, this, &Tfrm_Tortenet::sortByColumn);
    connect(grid(), &DataGrid::rowActivated, this, &Tfrm_Tortenet::jump);

    connect(addInquiryAction(QStringLiteral("aDolgozo"), QStringLiteral("Dolgozó"), QKeySequence(Qt::Key_F3)),
            &QAction::triggered, this, &Tfrm_Tortenet::chooseWorker);
    // Return and the keypad's Enter are different keys in Qt, so the action is created without a
    // shortcut and then given both.
    QAction* ugras = addInquiryAction(QStringLiteral("aUgras"), QStringLiteral("Ugrás"), QKeySequence());
    ugras->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    connect(ugras, &QAction::triggered, this, &Tfrm_Tortenet::jump);
    connect(addInquiryAction(QStringLiteral("aNyomtat"), QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, [this] { print(true); });
    connect(addInquiryAction(QStringLiteral("aNyomtatKep"), QStringLiteral("Nyomtatási kép"),
                             QKeySequence(Qt::CTRL | Qt::Key_K)),
            &QAction::triggered, this, [this] { print(false); });
    connect(addInquiryAction(QStringLiteral("aExcelbe"), QStringLiteral("Excelbe"), QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, [this] {
                if (!readAllRows())
                    return;
                // Offered in the documents folder, where the other exports go.
                const QString folder = SpecialFolder(SpecialFolderKind::Documents);
                const QString file = QStringLiteral("Ügyfél történet.csv");
                // Without a documents folder the bare file name is offered instead of a full path.
                ExportReportDataset(*model(), QDir::toNativeSeparators(folder.isEmpty() ? file : QDir(folder).filePath(file)));
            });
    connect(addInquiryAction(QStringLiteral("aHtml"), QStringLiteral("HTML export"), QKeySequence(Qt::CTRL | Qt::Key_H)),
            &QAction::triggered, this, [this] {
                // The exporter is an optional service; it is tested first so that no rows are read
                // when there is nobody to hand them to.
                if (services().exportGridHtml && readAllRows())
                    services().exportGridHtml(grid(), QStringLiteral("Mozgások: ") + m_workerName, QString(), this);
            });
    connect(addInquiryAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape)),
            &QAction::triggered, this, &QDialog::reject);
}

// The name is only for display: a failed lookup leaves the header blank and the worker is still
// set on the query. The rows on screen stay those of the previous worker until the caller reopens
// the list.
void Tfrm_Tortenet::showWorker()
{
    try {
        m_workerName = ValueToText(QueryValue(QStringLiteral("SELECT dolgozo_nev FROM dolgozo WHERE dolgozo = ?"), {m_worker}));
    } catch (const SqlError&) {
        m_workerName.clear();
    }
    headerLabel()->setText(m_workerName);
    model()->setParam(QStringLiteral("pdolgozo"), m_worker);
}

bool Tfrm_Tortenet::openList()
{
    showWorker();
    if (!reopen())
        return false;
    HighlightColumnByField(grid(), QString());
    return true;
}

void Tfrm_Tortenet::chooseWorker()
{
    // Both services are needed, one for the kind of holder and one for the holder itself. A
    // negative answer from either ends the choice with m_worker and the list as they were.
    if (!services().selectHolderKind || !services().selectHolder)
        return;
    const int kind = services().selectHolderKind();
    if (kind < 0)
        return;
    // Kind 1 asks for a group, other kinds ask for a worker; the current one is passed along to
    // the chooser.
    const int chosen = services().selectHolder(
        m_worker, kind, kind == 1 ? QStringLiteral("Csoport választás") : QStringLiteral("Dolgozó választás"));
    if (chosen < 0)
        return;
    m_worker = chosen;
    showWorker();
    reopen();
}

void Tfrm_Tortenet::jump()
{
    const int row = grid()->currentRow();
    if (row < 0)
        return;
    // A row whose mozgas cannot be read as a number yields -1, the same value as closing without a
    // jump. With no current row the method has already returned and the window stays open.
    m_jump = ValueToInt(model()->value(row, QStringLiteral("mozgas")), -1);
    accept();
}

void Tfrm_Tortenet::sortByColumn(int column)
{
    sortByTitle(column, InquiryQueries::tortenetOrder);
}

void Tfrm_Tortenet::print(bool toPrinter)
{
    // The SQL text is taken from the model at this moment, so rows not yet read into the grid need
    // no readAllRows here.
    PrintTortenet(model()->sqlLines(), m_worker, toPrinter);
}

// A failed opening and a window closed without a jump both give -1, so the caller simply stays
// where it is. The result is read while the dialog still exists.
int ShowTortenet(int dolgozo)
{
    Tfrm_Tortenet dlg(dolgozo);
    if (!dlg.openList())
        return -1;
    dlg.exec();
    return dlg.jumpTo();
}
