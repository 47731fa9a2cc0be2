#pragma once

#include "app/MainSettings.h"
#include "app/ui/MainActions.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QVariant>

#include <array>
#include <functional>

class DataGrid;
class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QueryModel;
class QWidget;

// The program's one main window; everything else is reached from it. It
// runs the start-up, shows one of three panels (store, workers or groups,
// movement documents) with only that panel's queries open, and closes the
// session with the settings written back and the archive reminder.
//
// The app layer reaches it through MainWindow(): RefreshPanel, switchPanel,
// SetWorkerMode, IsGroupRecord, OpenWithShell. Commands are actions named
// in MainActions; each is connected to its target in MainActionWiring.cpp,
// and an action whose target does not exist yet stays disabled.
class Tfrm_Main : public QMainWindow
{
    Q_OBJECT
public:
    enum Panel { StorePanel = 0, WorkerPanel = 1, MovementPanel = 2 };

    explicit Tfrm_Main(QWidget* parent = nullptr);
    ~Tfrm_Main() override;

    // The program's start-up: settings file, working folders, database
    // choice, settings, connection, shared switches, login, panels, store
    // list. False when the program is to end (each failure reported as it
    // occurs; a cancelled choice ends silently).
    bool startUp();
    // The same from the step after the connection: for a connection that is
    // open already (tests, tools). The settings are read from the settings
    // file; no database is chosen.
    bool startOnOpenDatabase();
    bool startupFailed() const { return m_startupFailed; }
    // The splash is opened when the window is first shown; tests switch it off.
    void setSplashEnabled(bool on) { m_splashEnabled = on; }

    // --- Services for other windows.
    // Reopens the shown panel's query and returns to the current row; on
    // the movements panel to the given document (-1: the current one).
    void RefreshPanel(int document = -1);
    void switchPanel(int panel);
    int shownPanel() const { return m_shown; }
    void SetWorkerMode(bool groups);
    bool groupMode() const { return m_groupMode; }
    bool IsGroupRecord(int worker);
    // Hands a file, address or program to the system, from the program folder.
    bool OpenWithShell(const QString& target);
    // Tests replace the system's opener; the previous one is returned.
    using ShellOpener = std::function<bool(const QString& target)>;
    static ShellOpener setShellOpener(ShellOpener opener);

    // --- Panels: sorting, filters, search, positions.
    void SortStoreGrid(const QString& field, const QString& title);
    void SortWorkerGrid(const QString& field);
    void SortMovementGrid(const QString& field);
    void applyStoreFilter(int filter);
    int storeFilter() const { return m_storeFilter; }
    void UpdateStatusBar(int panel);
    void FitGridColumns();
    // Moves the store grid to the item; false when the list does not show it.
    bool locateItem(const QString& cikkszam);
    bool locateWorker(int dolgozo);
    QString currentItem() const;
    int currentWorker() const;
    int currentDocument() const;
    QString rememberedItem() const { return m_rememberedItem; }
    QVariant rememberedWorker() const { return m_rememberedWorker; }
    QVariant rememberedGroup() const { return m_rememberedGroup; }
    QString storeSearchField() const { return m_storeSearchField; }
    QString workerSearchField() const { return m_workerSearchField; }
    QString movementSearchField() const { return m_movementSearchField; }

    // --- View.
    void setFontSize(int size);
    void setPictureStripsVisible(bool store, bool worker);
    const MainSettings::PictureStrips& pictureStrips() const { return m_strips; }

    // --- Actions. action() gives any action of the table by its name.
    QAction* action(const QString& name) const;
    // Connects an action to its target and enables it. The right of the
    // action's table row is tested first, with its message.
    void wireAction(const QString& name, std::function<void()> target);
    // Connects the branch of one panel; on the other panels the action does
    // nothing and is shown disabled.
    void wirePanelAction(const QString& name, int panel, std::function<void()> target);
    // Runs an action as its menu item would (right test included).
    void runAction(const QString& name);

    // --- The archive of the current data folder, with the lists closed
    // and reopened around it.
    bool archiveDatabase();
    // Closes every query and the connection; reopenData brings them back.
    void closeData();
    void reopenData();

    // --- Elements, for the windows of other subsystems and for tests.
    DataGrid* storeGrid() const { return m_grids[1]; }
    DataGrid* workerGrid() const { return m_grids[2]; }
    DataGrid* movementGrid() const { return m_grids[3]; }
    DataGrid* holdingsGrid() const { return m_grids[4]; }
    DataGrid* groupGrid() const { return m_grids[5]; }
    // The workers or groups grid, as the mode shows.
    DataGrid* activeWorkerGrid() const;
    QueryModel* storeQuery() const { return m_store; }
    QueryModel* workerQuery() const { return m_workers; }
    QueryModel* holdingsQuery() const { return m_holdings; }
    QueryModel* movementQuery() const { return m_moves; }
    QLineEdit* searchBox(int panel) const { return m_search[panel]; }
    QLabel* statusPanel(int index) const { return m_status[index]; }
    QTabBar* tabStrip() const { return m_tabs; }
    QWidget* panel(int index) const { return m_panels[index]; }
    QWidget* storePictureStrip() const { return m_storeStrip; }
    QWidget* workerPictureStrip() const { return m_workerStrip; }
    QLabel* storeSortLabel() const { return m_sortLabel; }
    QLabel* workerHeader() const { return m_workerHeader; }
    QMenu* popupMenu(const QString& objectName) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building (Tfrm_MainBuild.cpp).
    void createActions();
    void createMenus();
    void createPanels();
    void createStatusBar();
    QToolBar* createToolBar(const QString& objectName, const QStringList& entries, QWidget* parent);
    QMenu* createPopup(const QString& objectName, const QStringList& entries, DataGrid* grid);
    QWidget* createPictureStrip(const QString& objectName, bool store);

    // Start-up steps after the connection is open.
    bool finishStartUp();
    void updateTitle();
    // Cross-subsystem steps (MainActionWiring.cpp).
    void wireActions();
    void wireViewActions();
    void wireStoreActions();
    void wireMasterDataActions();
    void wireMovementActions();
    void wireReportActions();
    void wireExportActions();
    void wireSystemActions();
    void wireHelpActions();
    bool runLogin();
    void applyLanguage();
    void showRecordPicture(int panel);

    // Queries.
    bool openQuery(QueryModel* model);
    // After "Könyvel": only the posted document's row is read again, unless
    // another seat wrote meanwhile (versionBefore: the data version before).
    void documentPosted(int document, qint64 versionBefore);
    void openAt(QueryModel* model, DataGrid* grid, const QString& keyField, const QVariant& key);
    void openStore(const QVariant& item);
    void openWorkers(const QVariant& worker);
    void openHoldings();
    void openMovements(const QVariant& document);
    void closeAllQueries();

    // Row changes and searches (Tfrm_MainPanels.cpp).
    void storeRowChanged();
    void workerRowChanged();
    void movementRowChanged();
    void searchChanged(int panel, const QString& text);
    void typeAhead(int panel, const QString& ch);
    void storeTitleClicked(int column);
    void workerTitleClicked(DataGrid* grid, int column);
    void movementTitleClicked(int column);
    void fitGrid(DataGrid* grid, int fixedFirst);
    void fitToolBar(QToolBar* bar);
    void updateActionStates();
    void dispatch(const QString& name);
    void showDetailedSearch();

    bool m_startupFailed = false;
    bool m_started = false;
    bool m_shownOnce = false;
    bool m_closed = false;
    bool m_splashEnabled = true;
    bool m_switching = false;
    bool m_groupMode = false;
    int m_shown = StorePanel;
    int m_storeFilter = 0;
    QString m_rememberedItem;
    QVariant m_rememberedWorker;
    QVariant m_rememberedGroup;
    QString m_storeSearchField;
    QString m_workerSearchField;
    QString m_movementSearchField;
    MainSettings::PictureStrips m_strips;

    QueryModel* m_store = nullptr;
    QueryModel* m_workers = nullptr;
    QueryModel* m_holdings = nullptr;
    QueryModel* m_moves = nullptr;
    std::array<DataGrid*, 6> m_grids{}; // DBGrid1 .. DBGrid5 at their numbers
    QList<QToolBar*> m_panelBars; // the panels' own tool bars, fitted to their width
    std::array<QLineEdit*, 3> m_search{};
    std::array<QWidget*, 3> m_panels{};
    std::array<QLabel*, 4> m_status{};
    QStackedWidget* m_stack = nullptr;
    QStackedWidget* m_workerStack = nullptr;
    QWidget* m_holdingsArea = nullptr;
    QWidget* m_storeStrip = nullptr;
    QWidget* m_workerStrip = nullptr;
    QLabel* m_sortLabel = nullptr;
    QLabel* m_workerHeader = nullptr;
    QTabBar* m_tabs = nullptr;
    QObject* m_wheel = nullptr;

    struct Wiring {
        std::function<void()> any;
        std::array<std::function<void()>, 3> panel;
    };
    QHash<QString, QAction*> m_actions;
    QHash<QString, Wiring> m_wiring;
};

// The main window of the run, or null before it exists and after it is gone.
Tfrm_Main* MainWindow();
