/*
 * Shows one worker's issued articles and their wear periods in a read-only grid. ShowWearPeriods
 * loads the list through showWorker and then runs the window modally; inside it, chooseWorker
 * picks another worker and goes through the same showWorker. The worker key, the name label and
 * the grid rows belong together and are replaced in one go. showWorker lets SqlError out, and
 * ShowWearPeriods and chooseWorker catch it.
 */
#include "movements/ui/Tfrm_Kihordas.h"

#include "base/HuFormat.h"
#include "base/Prompter.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowAction.h"
#include "base/ui/WindowState.h"
#include "masterdata/ui/Tfrm_DolgCsop.h"
#include "masterdata/ui/Tfrm_DolgValaszt.h"
#include "store/SqlHelpers.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

Tfrm_Kihordas::Tfrm_Kihordas(QWidget* parent)
    : QDialog(parent)
    , m_name(new QLabel(this))
    , m_grid(new QTableView(this))
    , m_model(new QStandardItemModel(0, 5, this))
{
    setObjectName(QStringLiteral("frm_Kihordas"));
    setWindowTitle(QStringLiteral("Kihordási idők"));
    setSizeGripEnabled(true);
    m_name->setObjectName(QStringLiteral("lDolgozo"));
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_model->setHorizontalHeaderLabels({QStringLiteral("cikkszám"), QStringLiteral("megnevezés"),
                                        QStringLiteral("kihordás"), QStringLiteral("utolsó kivét"),
                                        QStringLiteral("lejárat")});
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* choose = AddWindowAction(this, QStringLiteral("aDolgozo"), QStringLiteral("Dolgozó választás"),
                                   QKeySequence(Qt::Key_F3), toolBar);
    auto* close = AddWindowAction(this, QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape),
                                  toolBar);
    connect(choose, &QAction::triggered, this, &Tfrm_Kihordas::chooseWorker);
    connect(close, &QAction::triggered, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(toolBar);
    layout->addWidget(m_name);
    layout->addWidget(m_grid, 1);
    resize(640, 360);
    DialogBehaviour::install(this);
    KeepWindowBounds(this);
}

void Tfrm_Kihordas::showWorker(int worker)
{
    // The query runs before anything is changed, so when it throws, the previous worker, name and
    // rows all stay in place.
    const WearPeriodList list = ReadWearPeriods(worker);
    m_worker = worker;
    m_name->setText(list.dolgozoNev);
    // Removing the rows keeps the header labels set in the constructor; clear() would drop those
    // too.
    m_model->removeRows(0, m_model->rowCount());
    for (const WearPeriodRow& r : list.rows) {
        // The cells must follow the order of the header labels. appendRow hands the items over to
        // the model, which deletes them.
        QList<QStandardItem*> cells{new QStandardItem(r.cikkszam), new QStandardItem(r.nev),
                                    new QStandardItem(QString::number(r.kihordas)),
                                    new QStandardItem(HuFormat::date(r.utolsoKivet)),
                                    new QStandardItem(HuFormat::date(r.lejarat))};
        cells.at(2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow(cells);
    }
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

QString Tfrm_Kihordas::workerName() const
{
    return m_name->text();
}

void Tfrm_Kihordas::chooseWorker()
{
    const int kind = SelectDolgozoTipus();
    if (kind < 0)
        return;
    // Before the first successful load m_worker is still -1, and that is what the picker gets as
    // the current worker.
    const int chosen = SelectDolgozo(m_worker, kind, QStringLiteral("Dolgozó választás"));
    if (chosen < 0)
        return;
    try {
        showWorker(chosen);
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

void Tfrm_Kihordas::fitColumns()
{
    // One share per column, adding up to 1; a new column needs a share here and a higher loop
    // limit below.
    static const double shares[] = {0.15, 0.40, 0.15, 0.15, 0.15};
    // 40 pixels are held back from the columns, and qMax keeps a very narrow grid from giving
    // negative widths. With a viewport of 640 the columns share 600: 90, 240, 90, 90 and 90.
    const int width = qMax(0, m_grid->viewport()->width() - 40);
    for (int c = 0; c < 5; ++c)
        m_grid->setColumnWidth(c, int(width * shares[c]));
}

void Tfrm_Kihordas::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitColumns();
}

void ShowWearPeriods(int worker, QWidget* parent)
{
    Tfrm_Kihordas w(parent);
    try {
        // The list is loaded before exec, so a failed query shows its message and no empty window
        // opens.
        w.showWorker(worker);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    w.exec();
}
