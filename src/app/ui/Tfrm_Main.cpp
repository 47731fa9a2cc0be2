// The main window's life: start-up, first show, closing, and the events it
// handles for the whole program (hints in the status bar, the mouse wheel).
#include "app/ui/Tfrm_Main.h"

#include "app/MainQueries.h"
#include "app/MainSettings.h"
#include "base/Services.h"
#include "base/TBeall.h"
#include "app/ui/OwnerDrawMenus.h"
#include "app/ui/Tfrm_Logo.h"
#include "masterdata/Holders.h"
#include "periphery/Archive.h"
#include "periphery/ui/ArchiveDatabase.h"
#include "platform/ShellOpen.h"
#include "base/AppPaths.h"
#include "store/Database.h"
#include "store/DatabaseList.h"
#include "base/IniFile.h"
#include "base/Prompter.h"
#include "store/QueryModel.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "base/TextHelpers.h"
#include "users/Login.h"
#include "base/WindowPlacement.h"
#include "store/ui/DataGrid.h"
#include "store/ui/Tfrm_AdatbazisNyitBDE.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// Set by the constructor and cleared by the destructor, so MainWindow() can return null and its
// callers must be ready for that.
Tfrm_Main* g_main = nullptr;

bool systemShellOpen(const QString& target)
{
    return ::OpenWithShell(target, AppPaths::programFolder());
}

Tfrm_Main::ShellOpener g_shellOpener = systemShellOpen;

// Every wheel turn of the program becomes a press of the Up or Down arrow on
// the control it was aimed at, so one notch moves one row in a grid.
class WheelToKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees the events of every widget before they do.
    // Returning true swallows the wheel event: the control gets the arrow keys instead of
    // scrolling by itself. Purely horizontal turns pass through unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType())
            return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        if (delta == 0 && wheel->angleDelta().x() != 0)
            return false;
        auto* target = static_cast<QWidget*>(watched);
        // A scrolling view receives the wheel on its viewport; the keys go
        // to the view itself.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(target->parentWidget()))
            if (area->viewport() == target)
                target = area;
        // Touch pads send small steps: a key for every notch's worth.
        m_accumulated += delta == 0 ? -120 : delta;
        // Division truncates towards zero and the remainder is kept. Three steps of 50 add up to
        // 50, 100 and 150: the first two give no key, the third gives one Up and leaves 30. A sum
        // of -150 gives one Down and leaves -30.
        int keys = m_accumulated / 120;
        if (keys == 0)
            return true;
        m_accumulated -= keys * 120;
        const int key = keys > 0 ? Qt::Key_Up : Qt::Key_Down;
        for (int i = 0; i < qAbs(keys); ++i) {
            // sendEvent delivers at once, so the events may live on the stack. They come back
            // through this filter, but as key events they pass the type test and cause no
            // recursion.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &release);
        }
        return true;
    }

private:
    int m_accumulated = 0;
};

}

Tfrm_Main* MainWindow()
{
    return g_main;
}

// An empty opener puts the system's one back, so the stored function can be called without a test.
// Passing the returned value in again restores the earlier state.
Tfrm_Main::ShellOpener Tfrm_Main::setShellOpener(ShellOpener opener)
{
    ShellOpener previous = g_shellOpener;
    g_shellOpener = opener ? std::move(opener) : ShellOpener(systemShellOpen);
    return previous;
}

// The order matters. Menus and panels look their actions up by name, so createActions() comes
// first; the connections below need the grids and search boxes made by createPanels();
// resizeEvent() uses the status labels and tabs. No database is touched here: that is left to
// startUp() or startOnOpenDatabase().
Tfrm_Main::Tfrm_Main(QWidget* parent)
    : QMainWindow(parent)
    , m_store(new QueryModel(this))
    , m_workers(new QueryModel(this))
    , m_holdings(new QueryModel(this))
    , m_moves(new QueryModel(this))
{
    // A panel shown again takes back its rows unless the data changed.
    for (QueryModel* m : {m_store, m_workers, m_holdings, m_moves})
        m->setKeepRowsWhenClosed(true);
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(QStringLiteral("Kelvora"));
    g_main = this;
    m_storeSearchField = QStringLiteral("cikkszam");
    m_workerSearchField = QStringLiteral("dolgozo_nev");
    // The movements list starts in the order of the internal number.
    m_movementSearchField = QStringLiteral("mozgas");

    createActions();
    createMenus();
    createPanels();
    createStatusBar();
    resize(833, 555);

    m_wheel = new WheelToKeys(this);
    qApp->installEventFilter(m_wheel);
    // These hooks let lower layers close, reopen and query the main window without knowing its
    // class. They capture this, so the destructor has to clear them.
    Services& s = services();
    s.closeMainData = [this] { closeData(); };
    s.reopenMainData = [this] { reopenData(); };
    s.groupMode = [this] { return m_groupMode; };

    connect(storeGrid(), &DataGrid::currentRowChanged, this, [this] { storeRowChanged(); });
    connect(workerGrid(), &DataGrid::currentRowChanged, this, [this] { workerRowChanged(); });
    // The worker and group grids show the same query, so both report to the same handlers.
    connect(groupGrid(), &DataGrid::currentRowChanged, this, [this] { workerRowChanged(); });
    connect(movementGrid(), &DataGrid::currentRowChanged, this, [this] { movementRowChanged(); });
    for (int panel = 0; panel < 3; ++panel)
        connect(m_search[panel], &QLineEdit::textChanged, this,
                [this, panel](const QString& text) { searchChanged(panel, text); });
    connect(storeGrid(), &DataGrid::typeAhead, this, [this](const QString& ch) { typeAhead(StorePanel, ch); });
    connect(workerGrid(), &DataGrid::typeAhead, this, [this](const QString& ch) { typeAhead(WorkerPanel, ch); });
    connect(groupGrid(), &DataGrid::typeAhead, this, [this](const QString& ch) { typeAhead(WorkerPanel, ch); });
    connect(movementGrid(), &DataGrid::typeAhead, this, [this](const QString& ch) { typeAhead(MovementPanel, ch); });
    connect(storeGrid(), &DataGrid::titleClicked, this, [this](int c) { storeTitleClicked(c); });
    connect(workerGrid(), &DataGrid::titleClicked, this, [this](int c) { workerTitleClicked(workerGrid(), c); });
    connect(groupGrid(), &DataGrid::titleClicked, this, [this](int c) { workerTitleClicked(groupGrid(), c); });
    connect(movementGrid(), &DataGrid::titleClicked, this, [this](int c) { movementTitleClicked(c); });
    // Going through runAction() keeps the right test that the menu item would make.
    for (DataGrid* g : {storeGrid(), workerGrid(), groupGrid(), movementGrid()})
        connect(g, &QAbstractItemView::doubleClicked, this, [this] { runAction(QStringLiteral("aSzerkeszt")); });

    wireActions();
    updateActionStates();
}

// The filter goes first, so no event reaches it during the teardown. The hooks are cleared only
// when this window is still the registered one; otherwise a newer window would lose its own.
Tfrm_Main::~Tfrm_Main()
{
    qApp->removeEventFilter(m_wheel);
    if (g_main == this) {
        g_main = nullptr;
        Services& s = services();
        s.closeMainData = nullptr;
        s.reopenMainData = nullptr;
        s.groupMode = nullptr;
    }
}

// Each early return sets m_startupFailed, which keeps showEvent() and closeEvent() from treating
// the window as a running session. The settings are read before the connection is opened; the
// steps that need the database are in finishStartUp().
bool Tfrm_Main::startUp()
{
    m_startupFailed = false;
    AppPaths::prepareFolders();
    m_storeSearchField = QStringLiteral("cikkszam");
    m_workerSearchField = QStringLiteral("dolgozo_nev");
    // The movements list starts in the order of the internal number.
    m_movementSearchField = QStringLiteral("mozgas");

    IniFile& ini = AppPaths::ini();
    DatabaseList::prepare(ini, AppPaths::rootFolder());
    const QStringList entries = DatabaseList::rawEntries(ini);
    QStringList names;
    for (const QString& e : entries)
        names << NthField(QStringLiteral(";"), e, 1);
    // names is built from entries in the same order, so the chosen index is valid for both lists.
    // A negative index means that nothing was chosen.
    const int chosen = Tfrm_AdatbazisNyitBDE::choose(names, entries, QStringLiteral("Kelvora program adatbázis választás"));
    if (chosen < 0) {
        m_startupFailed = true;
        return false;
    }
    const QString folder = MainSettings::trimDataFolder(DatabaseList::folderOf(entries.at(chosen)));
    Beall().adatbazis = folder;
    MainSettings::loadIni(ini, AppPaths::rootFolder(), Beall(), m_strips);
    setPictureStripsVisible(m_strips.store, m_strips.worker);
    m_groupMode = Beall().csoportElol;
    setFontSize(Beall().fontSize);
    applyLanguage();

    // Only the first-start test database gets the demo store.
    const bool demo = QDir::cleanPath(QDir::fromNativeSeparators(folder))
        == QDir::cleanPath(QDir::fromNativeSeparators(AppPaths::rootSubfolder(QStringLiteral("Data"))));
    QString error;
    if (!Database::open(folder, &error, demo)) {
        ShowError(QStringLiteral("Adatbázis megnyitása sikertelen\r\n") + error);
        m_startupFailed = true;
        return false;
    }
    return finishStartUp();
}

void Tfrm_Main::updateTitle()
{
    // The company, and which store it is: a folder or a server (and how
    // the server's connection travels).
    const QString store = Database::storeDescription();
    setWindowTitle(QStringLiteral("Kelvora: [") + Beall().tulajdonos + QLatin1Char(']')
                   + (store.isEmpty() ? QString() : QStringLiteral(" – ") + store));
}

// Repeats the settings part of startUp(), but takes the data folder from the open connection
// instead of asking for it.
bool Tfrm_Main::startOnOpenDatabase()
{
    m_startupFailed = false;
    AppPaths::prepareFolders();
    m_storeSearchField = QStringLiteral("cikkszam");
    m_workerSearchField = QStringLiteral("dolgozo_nev");
    // The movements list starts in the order of the internal number.
    m_movementSearchField = QStringLiteral("mozgas");
    // A server address is not a path: its slashes stay.
    Beall().adatbazis = Database::isServer(Database::dataFolder()) ? Database::dataFolder()
                                                                    : QDir::toNativeSeparators(Database::dataFolder());
    MainSettings::loadIni(AppPaths::ini(), AppPaths::rootFolder(), Beall(), m_strips);
    setPictureStripsVisible(m_strips.store, m_strips.worker);
    m_groupMode = Beall().csoportElol;
    setFontSize(Beall().fontSize);
    applyLanguage();
    return finishStartUp();
}

bool Tfrm_Main::finishStartUp()
{
    // The switches decide whether anybody must log in: unread, they grant
    // nothing, and the start ends rather than guess.
    try {
        MainSettings::loadDbSettings(Beall());
    } catch (const SqlError& e) {
        Login::applyRights(Beall(), QString(), Login::Rights());
        ShowError(MainSettings::SwitchesUnreadText() + QStringLiteral("\r\n") + e.message());
        m_startupFailed = true;
        Database::close();
        return false;
    }
    try {
        const QString roleWarning = SqlDialect::serverRoleWarning(Database::connection());
        if (!roleWarning.isEmpty())
            ShowWarning(roleWarning);
    } catch (const SqlError&) {
        // Only a warning: a server that cannot say leaves the start alone.
    }
    if (!runLogin()) {
        m_startupFailed = true;
        Database::close();
        return false;
    }
    m_shown = StorePanel;
    m_stack->setCurrentIndex(StorePanel);

    QString owner;
    try {
        owner = QueryStr(QStringLiteral("SELECT tulajdonos FROM tulajdonos"));
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    Beall().tulajdonos = owner;
    updateTitle();

    {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(StorePanel);
    }
    m_tabs->setEnabled(true);

    // The first order is set before the one read of the store list.
    SortStoreGrid(QStringLiteral("cikkszam"), QStringLiteral("cikkszám"));
    try {
        // A server's driver would hold the text of every row at once: there
        // the list is read a window at a time from the start.
        if (SqlDialect::isServer(Database::connection()))
            m_store->openWindowed(MainQueries::storeKeyOrder());
        else
            m_store->open();
    } catch (const SqlError&) {
        ShowError(QStringLiteral("Adattábla megnyitás sikertelen"));
        m_startupFailed = true;
        Database::close();
        return false;
    }
    m_started = true;
    {
        const QSignalBlocker block(storeGrid());
        storeGrid()->setCurrentRow(0);
    }
    storeRowChanged();

    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xDA, 0xB5));
    tips.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tips);
    updateActionStates();
    return true;
}

// The real work is done once, at the first show after a successful start. A show before that
// leaves m_shownOnce false, so the set-up is still due later.
void Tfrm_Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce || m_startupFailed || !m_started)
        return;
    m_shownOnce = true;
    for (DataGrid* g : {workerGrid(), movementGrid(), holdingsGrid(), groupGrid()})
        HighlightColumn(g, 0);
    setFontSize(Beall().fontSize);
    ApplyOwnerDrawMenus(this);
    InstallOwnerDrawMenus();
    // In this mode the window fills the work area and the saved bounds are ignored; closeEvent()
    // leaves them unwritten in the same case.
    if (Beall().teljeskep) {
        setGeometry(WorkArea());
    } else {
        const QRect r = RestoreWindowBounds(objectName(), 833, 555);
        resize(r.size());
        move(r.topLeft());
    }
    // setChecked() does not emit triggered, so dispatch() is not run and the mode has to be
    // applied by the call that follows.
    action(m_groupMode ? QStringLiteral("aCsoportSzur") : QStringLiteral("aDolgozoSzur"))->setChecked(true);
    SetWorkerMode(m_groupMode);
    if (m_splashEnabled)
        Tfrm_Logo::showSplash();
}

// The close is accepted in every case. The session's end runs once and only after a successful
// start, so a failed start writes no settings.
void Tfrm_Main::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (m_startupFailed || !m_started || m_closed)
        return;
    m_closed = true;
    // The queries are closed while their connection still exists.
    closeAllQueries();
    Database::close();

    IniFile& ini = AppPaths::ini();
    MainSettings::saveIni(ini, Beall(), m_strips);
    // normalGeometry() gives the bounds of the unmaximized window, so a maximized session does not
    // overwrite the size to go back to. A window that was never shown has no bounds worth saving.
    if (!Beall().teljeskep && m_shownOnce) {
        const QRect r = normalGeometry();
        SaveWindowBounds(objectName(), r.x(), r.y(), r.width(), r.height());
    }
    // Runs after the connection is closed, which is why the session passed below is empty: there
    // is nothing left to close or reopen.
    if (Archive::reminderDue(ini, QDate::currentDate())
        && AskYesNo(Archive::reminderQuestion(), QStringLiteral("Kérdés"))) {
        ArchiveDatabase(this, Beall().adatbazis, ArchiveSession{});
        // A missing archive folder was replaced: keep the one that was used.
        ini.writeString(QStringLiteral("Archive"), QStringLiteral("Path"), Beall().archivePath);
    }
}

void Tfrm_Main::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    const int barWidth = statusBar()->width();
    // The tab strip sits at the bar's right end, over the empty last panel;
    // the hint panel gives up what a wider font needs for the tabs.
    const int tabWidth = qMax(250, m_tabs->sizeHint().width());
    // With a bar of 833 and tabs of 250 the hint panel gets 833 - 623 = 210 and the tabs start at
    // 833 - 250 - 25 = 558. Tabs of 290 take 40 more, leaving 170. The panel never gets narrower
    // than 60.
    m_status[1]->setFixedWidth(qMax(60, barWidth - 623 - (tabWidth - 250)));
    m_tabs->setGeometry(qMax(0, barWidth - tabWidth - 25), 2, tabWidth, qMax(17, m_tabs->sizeHint().height()));
    m_tabs->raise();
    FitGridColumns();
}

// Returning true keeps QMainWindow from showing the tip itself. It would use a temporary status
// message, which hides the ordinary panels of the bar while it is shown.
bool Tfrm_Main::event(QEvent* event)
{
    // ShowHintInStatusBar: the hint of whatever is under the mouse.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        m_status[1]->setText(tip.isEmpty() ? QString() : QStringLiteral("  ") + tip);
        return true;
    }
    return QMainWindow::event(event);
}

bool Tfrm_Main::OpenWithShell(const QString& target)
{
    return g_shellOpener(target);
}

// A failed query is reported and answered with false, so callers cannot tell it from a plain
// worker.
bool Tfrm_Main::IsGroupRecord(int worker)
{
    try {
        return IsGroupHolder(worker);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
}

void Tfrm_Main::closeData()
{
    closeAllQueries();
    Database::close();
}

// The counterpart of closeData(), and it ends on the store panel whichever one was shown before. A
// connection that is still open is kept. If opening fails, the error is shown and the lists stay
// closed.
void Tfrm_Main::reopenData()
{
    if (!Database::isOpen()) {
        QString error;
        if (!Database::open(Beall().adatbazis, &error)) {
            ShowError(QStringLiteral("Adatbázis megnyitása sikertelen\r\n") + error);
            return;
        }
    }
    if (m_shown != StorePanel) {
        switchPanel(StorePanel);
    } else {
        m_switching = true;
        // The null key stands for no remembered item.
        openStore(m_rememberedItem.isEmpty() ? QVariant() : QVariant(m_rememberedItem));
        UpdateStatusBar(StorePanel);
    }
}

// Unlike the archive offered at closing, this one runs in a live session, so it passes the two
// callbacks that release the data and bring it back.
bool Tfrm_Main::archiveDatabase()
{
    return ArchiveDatabase(this, Beall().adatbazis, {[this] { closeData(); }, [this] { reopenData(); }});
}
