/*
 * Shows the login log in a read-only flow of list, print and clean-up. The constructor sets the
 * statement and the commands, and openList, which must run before the window is shown, fetches the
 * rows; ShowBelepesiNaplo does both. Deleting old entries goes through LoginLog and then opens the
 * list afresh.
 */
#include "users/ui/Tfrm_Naplo.h"

#include "base/Prompter.h"
#include "reports/ReportRun.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "users/LoginLog.h"
#include "users/TqrNaplo.h"

#include <QAction>
#include <QLabel>

Tfrm_Naplo::Tfrm_Naplo(QWidget* parent)
    : ListWindow(QStringLiteral("frm_Naplo"), QStringLiteral("Belépési napló"), parent)
{
    headerLabel()->hide();
    model()->setSql(LoginLog::listSql());
    model()->setColumns({gridColumn(QStringLiteral("felhasznalo"), QStringLiteral("felhasználó")),
                         gridColumn(QStringLiteral("datum_ido"), QStringLiteral("dátum/idő")),
                         gridColumn(QStringLiteral("sikeres"), QStringLiteral("sikeres"))});
    grid()->setColumnShares({0.4, 0.4, 0.2}, 40);

    // The log has no context menu: its commands are on the tool bar only.
    QAction* print = addListAction(QStringLiteral("aNyomtat"), QStringLiteral("Nyomtat"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P), true, false);
    QAction* remove = addListAction(QStringLiteral("aTorol"), QStringLiteral("30 napnál régebbi bejegyzések törlése"),
                                    QKeySequence(Qt::CTRL | Qt::Key_Delete), true, false);
    // The tool bar shows this short form, while the full text still says which entries go.
    remove->setIconText(QStringLiteral("Régiek törlése"));
    QAction* close = addListAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape),
                                   true, false);
    connect(print, &QAction::triggered, this, &Tfrm_Naplo::printLog);
    connect(remove, &QAction::triggered, this, &Tfrm_Naplo::deleteOld);
    connect(close, &QAction::triggered, this, &QDialog::reject);
    resize(460, 380);
}

void Tfrm_Naplo::openList()
{
    model()->open();
    // The rows come in key order, so the last one has the highest key. With an empty log the index
    // is -1, meaning no row.
    grid()->setCurrentRow(model()->rowCount() - 1);
    updateStatus();
}

void Tfrm_Naplo::printLog()
{
    // The report takes nothing from this window, so the current row has no effect on what is
    // printed.
    TqrNaplo report;
    RunReport(report);
}

void Tfrm_Naplo::deleteOld()
{
    if (!AskYesNo(QStringLiteral("Valóban töröljem a régebbi bejegyzéseket?"), QStringLiteral("Megerősítés")))
        return;
    try {
        LoginLog::deleteOld();
        // Within the try as well, since reading the list again can also throw; the cursor ends on
        // the last row.
        openList();
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

void Tfrm_Naplo::done(int result)
{
    // Every way of closing the dialog passes through done, so the query does not stay open.
    model()->close();
    ListWindow::done(result);
}

void ShowBelepesiNaplo(QWidget* parent)
{
    Tfrm_Naplo dlg(parent);
    try {
        // An SqlError here is reported and the window is not shown.
        dlg.openList();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    dlg.exec();
}
