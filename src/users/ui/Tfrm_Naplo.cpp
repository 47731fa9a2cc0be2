#include "users/ui/Tfrm_Naplo.h"

#include "base/Prompter.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowAction.h"
#include "base/ui/WindowState.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "users/LoginLog.h"
#include "users/TqrNaplo.h"

#include <QAction>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
GridColumn column(const QString& field, const QString& title, int width = 0)
{
    return GridColumn{field, title, QString(), width, Qt::AlignLeft | Qt::AlignVCenter};
}
}

Tfrm_Naplo::Tfrm_Naplo(QWidget* parent)
    : QDialog(parent)
    , m_model(new QueryModel(this))
    , m_grid(new DataGrid(this))
    , m_status(new QStatusBar(this))
{
    setObjectName(QStringLiteral("frm_Naplo"));
    setWindowTitle(QStringLiteral("Belépési napló"));
    setSizeGripEnabled(true);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_model->setSql(LoginLog::listSql());
    m_model->setColumns({column(QStringLiteral("felhasznalo"), QStringLiteral("felhasználó")),
                         column(QStringLiteral("datum_ido"), QStringLiteral("dátum/idő")),
                         column(QStringLiteral("sikeres"), QStringLiteral("sikeres"))});
    m_grid->setQueryModel(m_model);
    m_grid->setColumnShares({0.4, 0.4, 0.2}, 40);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* print = AddWindowAction(this, QStringLiteral("aNyomtat"), QStringLiteral("Nyomtat"),
                                  QKeySequence(Qt::CTRL | Qt::Key_P), toolBar);
    auto* remove = AddWindowAction(this, QStringLiteral("aTorol"), QStringLiteral("30 napnál régebbi bejegyzések törlése"),
                                   QKeySequence(Qt::CTRL | Qt::Key_Delete), toolBar);
    remove->setIconText(QStringLiteral("Régiek törlése"));
    auto* close = AddWindowAction(this, QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape),
                                  toolBar);
    connect(print, &QAction::triggered, this, &Tfrm_Naplo::printLog);
    connect(remove, &QAction::triggered, this, &Tfrm_Naplo::deleteOld);
    connect(close, &QAction::triggered, this, &QDialog::reject);
    connect(m_grid, &DataGrid::currentRowChanged, this, [this] { m_status->showMessage(m_grid->rowCounterText()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);
    resize(460, 380);
    DialogBehaviour::applyFontSize(this);
    KeepWindowBounds(this);
}

QAction* Tfrm_Naplo::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

void Tfrm_Naplo::openList()
{
    m_model->open();
    m_grid->setCurrentRow(m_model->rowCount() - 1);
    m_status->showMessage(m_grid->rowCounterText());
}

void Tfrm_Naplo::printLog()
{
    TqrNaplo report;
    RunReport(report);
}

void Tfrm_Naplo::deleteOld()
{
    if (!AskYesNo(QStringLiteral("Valóban töröljem a régebbi bejegyzéseket?"), QStringLiteral("Megerősítés")))
        return;
    try {
        LoginLog::deleteOld();
        openList();
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

void Tfrm_Naplo::done(int result)
{
    m_model->close();
    QDialog::done(result);
}

void ShowBelepesiNaplo(QWidget* parent)
{
    Tfrm_Naplo dlg(parent);
    try {
        dlg.openList();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    dlg.exec();
}
