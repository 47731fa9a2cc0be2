// The main window's elements: actions, menus, tool bars, panels, grids and
// the status bar with its tab strip.
#include "app/ui/Tfrm_Main.h"

#include "app/MainQueries.h"
#include "app/RowColours.h"
#include "base/ui/Artwork.h"
#include "app/ui/RowColourDelegate.h"
#include "store/QueryModel.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Bold and two points above the font inherited from the parent, so 10 points become 12. Size and
// weight are set on the label itself, so a later setFontSize on the window does not carry over to
// these headings.
QLabel* headerLabel(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    label->setFont(f);
    return label;
}

// A child widget does not paint its own window colour by default. The palette entry shows only
// because the automatic background fill is switched on as well.
QFrame* headerFrame(const QString& objectName, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, QColor(0xE4, 0xEA, 0xF2));
    frame->setPalette(pal);
    return frame;
}

// The fixed width leaves the rest of the header row to the stretch added after the box. The box
// does no searching itself: createPanels hands its key events to eventFilter once all three boxes
// exist.
QLineEdit* searchEdit(const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setClearButtonEnabled(true);
    edit->setPlaceholderText(QStringLiteral("Keresés..."));
    edit->setFixedWidth(220);
    edit->setStatusTip(QStringLiteral("Gépelje be a keresett szöveg elejét"));
    return edit;
}

}

// Has to run before createMenus, createToolBar and createPopup. They find their commands by name
// through action() and silently skip a name that is not there yet.
void Tfrm_Main::createActions()
{
    QHash<QString, QActionGroup*> groups;
    for (const MainActionDef& def : MainActions::table()) {
        auto* a = new QAction(def.caption, this);
        a->setObjectName(def.name);
        a->setShortcut(def.shortcut);
        a->setToolTip(def.hint);
        a->setStatusTip(def.hint);
        if (!def.icon.isEmpty())
            a->setIcon(Artwork::icon(def.icon));
        if (!def.radioGroup.isEmpty()) {
            // The reference points into the hash, so the first action of a group creates the entry
            // and fills it in place. Later actions with the same group name find the group made
            // here and join it.
            QActionGroup*& g = groups[def.radioGroup];
            if (!g) {
                g = new QActionGroup(this);
                g->setObjectName(QStringLiteral("ag_") + def.radioGroup);
                g->setExclusive(true);
            }
            a->setCheckable(true);
            g->addAction(a);
        }
        // Every action starts disabled. updateActionStates enables it once wireAction or
        // wirePanelAction has given it something to do.
        a->setEnabled(false);
        // The handler keeps its own copy of the name and resolves it in dispatch at the moment of
        // the click, so a target wired later, or replaced, is picked up without reconnecting.
        const QString name = def.name;
        connect(a, &QAction::triggered, this, [this, name] { dispatch(name); });
        // Adding the action to the window makes its shortcut work even when it appears in no menu
        // or tool bar.
        addAction(a);
        m_actions.insert(def.name, a);
    }
    // The starting choices: store filter 0, the store panel, and workers rather than groups.
    // setChecked emits toggled but not triggered, so dispatch does not run here. All three names
    // must exist in the action table, because value() gives a null pointer for an unknown one.
    m_actions.value(QStringLiteral("aSzur0"))->setChecked(true);
    m_actions.value(QStringLiteral("aCikktorzs"))->setChecked(true);
    m_actions.value(QStringLiteral("aDolgozoSzur"))->setChecked(true);
}

// Entries are read as a small notation: "-" is a separator, ">Title" opens a submenu, "<" returns
// to the menu, and anything else is an action name. For example "a", ">More", "b", "<", "c" puts b
// under More, and a and c directly in the menu.
void Tfrm_Main::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const MainActions::MenuDef& def : MainActions::menuBar()) {
        QMenu* menu = bar->addMenu(def.title);
        menu->setObjectName(def.objectName);
        QMenu* target = menu;
        for (const QString& entry : def.entries) {
            if (entry == QLatin1String("-")) {
                target->addSeparator();
            } else if (entry.startsWith(QLatin1Char('>'))) {
                // The submenu hangs on the menu, not on the current target, so there is one level
                // of nesting: a second ">" without a "<" between starts a sibling.
                target = menu->addMenu(entry.mid(1));
                target->setObjectName(def.objectName + QStringLiteral("_sub"));
            } else if (entry == QLatin1String("<")) {
                target = menu;
            } else if (QAction* a = action(entry)) {
                target->addAction(a);
            }
        }
    }
}

// Same notation as the menus, except that "[Caption|icon" opens a button with a drop-down menu and
// "]" ends it. In a bar named tbX, "[Print|prn" gives a button with the text Print, the icon prn
// and the object name tbX_prn.
QToolBar* Tfrm_Main::createToolBar(const QString& objectName, const QStringList& entries, QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(objectName);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(20, 20));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Bars inside a panel are registered for fitToolBar, which switches them between captions and
    // bare icons. The filter reports their resize and show events. A bar whose parent is the
    // window is left out and keeps the style its creator sets.
    if (parent != this) {
        m_panelBars << bar;
        bar->installEventFilter(this);
    }
    QMenu* dropDown = nullptr;
    for (const QString& entry : entries) {
        if (entry == QLatin1String("-")) {
            bar->addSeparator();
        } else if (entry.startsWith(QLatin1Char('['))) {
            const QStringList parts = entry.mid(1).split(QLatin1Char('|'));
            auto* button = new QToolButton(bar);
            button->setObjectName(objectName + QStringLiteral("_") + parts.value(1));
            button->setText(parts.value(0));
            button->setIcon(Artwork::icon(parts.value(1)));
            // A button added as a widget does not follow the style of the bar, so it gets its own
            // here, and fitToolBar has to change it separately.
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setPopupMode(QToolButton::InstantPopup);
            button->setStatusTip(parts.value(0));
            // setMenu does not take ownership, so the window is made the parent of the menu.
            dropDown = new QMenu(this);
            dropDown->setObjectName(button->objectName() + QStringLiteral("_menu"));
            button->setMenu(dropDown);
            bar->addWidget(button);
        } else if (entry == QLatin1String("]")) {
            dropDown = nullptr;
        } else if (QAction* a = action(entry)) {
            // While a drop-down is open, actions go into its menu; after "]" they go onto the bar
            // again.
            if (dropDown)
                dropDown->addAction(a);
            else
                bar->addAction(a);
        }
    }
    return bar;
}

// The menu shares its QAction objects with the menu bar and the tool bars, so enabled and checked
// states agree everywhere without extra work. The policy set below makes the grid emit a signal
// instead of handling the right click itself.
QMenu* Tfrm_Main::createPopup(const QString& objectName, const QStringList& entries, DataGrid* grid)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName);
    for (const QString& entry : entries) {
        if (entry == QLatin1String("-"))
            menu->addSeparator();
        else if (QAction* a = action(entry))
            menu->addAction(a);
    }
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position relative to its viewport, not to the whole widget.
    // Mapping it through the grid would shift the menu by the size of the headers.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [grid, menu](const QPoint& pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
    return menu;
}

// Searches all descendants of the window, which works because createPopup makes the window the
// parent of its menus. An unknown name gives a null pointer.
QMenu* Tfrm_Main::popupMenu(const QString& objectName) const
{
    return findChild<QMenu*>(objectName);
}

// Builds either strip: the store one lies flat under its grid, the worker one stands beside its
// grid. The frame is created without a parent and gets one when the caller adds it to a layout.
QWidget* Tfrm_Main::createPictureStrip(const QString& objectName, bool store)
{
    auto* strip = new QFrame;
    strip->setObjectName(objectName);
    strip->setFrameShape(QFrame::StyledPanel);
    auto* picture = new QLabel(QStringLiteral("Nincs kép"), strip);
    picture->setObjectName(store ? QStringLiteral("imgCikk") : QStringLiteral("imgDolgozo"));
    picture->setAlignment(Qt::AlignCenter);
    // The strip sizes below follow from these. Width: 185 plus two margins of 2 is 189, and the
    // strip is fixed at 193. Height in the store: 111 plus 4 is 115, and the strip is fixed at
    // 119. Changing the picture means changing them too.
    picture->setFixedSize(185, store ? 111 : 117);
    picture->setFrameShape(QFrame::Box);
    picture->setStyleSheet(QStringLiteral("color: #808080; background: #F4F4F4;"));
    auto* close = new QToolButton(strip);
    close->setObjectName(store ? QStringLiteral("bKepBezar1") : QStringLiteral("bKepBezar6"));
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    close->setStatusTip(QStringLiteral("A kép elrejtése"));
    // Closes only its own strip and passes the other one's state through unchanged. That state is
    // read at the click: with both strips visible, the store button asks for false and true.
    connect(close, &QToolButton::clicked, this, [this, store] {
        setPictureStripsVisible(store ? false : m_strips.store, store ? m_strips.worker : false);
    });
    auto* menu = new QMenu(this);
    menu->setObjectName(store ? QStringLiteral("pmKep1") : QStringLiteral("pmKep6"));
    for (const QString& entry : MainActions::picturePopup())
        if (QAction* a = action(entry))
            menu->addAction(a);
    strip->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(strip, &QWidget::customContextMenuRequested, this,
            [strip, menu](const QPoint& pos) { menu->popup(strip->mapToGlobal(pos)); });
    if (store) {
        auto* layout = new QHBoxLayout(strip);
        layout->setContentsMargins(4, 2, 2, 2);
        layout->addWidget(picture);
        layout->addStretch(1);
        layout->addWidget(close, 0, Qt::AlignTop);
        strip->setFixedHeight(119);
    } else {
        auto* layout = new QVBoxLayout(strip);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(close, 0, Qt::AlignRight);
        layout->addWidget(picture);
        layout->addStretch(1);
        strip->setFixedWidth(193);
    }
    return strip;
}

// Needs the actions and the four query models to exist already. Each section sets up a model,
// connects it to its grid and delegate, then lays out header, tool bar and grid. No query is
// opened here; switchPanel does that later.
void Tfrm_Main::createPanels()
{
    auto* top = createToolBar(QStringLiteral("ToolBar1"), MainActions::topToolBar(), this);
    // Overrides the captions createToolBar turns on. The bar has the window as parent, so
    // fitToolBar never brings them back.
    top->setToolButtonStyle(Qt::ToolButtonIconOnly);
    top->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, top);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("pPanelek"));
    setCentralWidget(m_stack);

    // Numbered from 1 so that the index matches the object name, DBGrid1 to DBGrid5; setFontSize
    // walks the same range. The filter lets a resized grid trigger FitGridColumns.
    for (int i = 1; i <= 5; ++i) {
        m_grids[i] = new DataGrid(this);
        m_grids[i]->setObjectName(QStringLiteral("DBGrid%1").arg(i));
        m_grids[i]->installEventFilter(this);
    }

    // Store
    m_store->setSqlLines(MainQueries::storeLines());
    m_store->setColumns(MainQueries::storeColumns());
    storeGrid()->setQueryModel(m_store);
    storeGrid()->setItemDelegate(new RowColourDelegate(
        storeGrid(), [this](int row) { return RowColours::storeRow(*m_store, row); }, 0));
    {
        // The page has no parent yet; the stack takes ownership when it is added at the end of
        // this method.
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("pRaktar"));
        auto* header = headerFrame(QStringLiteral("pRaktarFejlec"), p);
        m_search[0] = searchEdit(QStringLiteral("Edit1"), header);
        m_sortLabel = new QLabel(header);
        m_sortLabel->setObjectName(QStringLiteral("lSorrend"));
        m_sortLabel->setProperty("languageSkip", true); // shows the sort column
        auto* hl = new QHBoxLayout(header);
        hl->setContentsMargins(8, 3, 8, 3);
        hl->addWidget(headerLabel(QStringLiteral("Raktár, és készlet"), QStringLiteral("lRaktar"), header));
        hl->addSpacing(16);
        hl->addWidget(m_search[0]);
        hl->addStretch(1);
        hl->addWidget(m_sortLabel);
        m_storeStrip = createPictureStrip(QStringLiteral("Panel1"), true);
        auto* vl = new QVBoxLayout(p);
        vl->setContentsMargins(0, 0, 0, 0);
        vl->setSpacing(0);
        vl->addWidget(header);
        vl->addWidget(createToolBar(QStringLiteral("tbRaktar"), MainActions::storeToolBar(), p));
        vl->addWidget(storeGrid(), 1);
        vl->addWidget(m_storeStrip);
        m_panels[StorePanel] = p;
        createPopup(QStringLiteral("pmRaktar"), MainActions::storePopup(), storeGrid());
    }

    // Workers and groups, with the holdings of the current one below
    m_workers->setSqlLines(MainQueries::workerLines());
    m_workers->setColumns(MainQueries::workerColumns());
    workerGrid()->setQueryModel(m_workers);
    // The groups grid shows other columns of the same rows; only one of the
    // two is shown at a time, and the query takes the columns of that one.
    groupGrid()->setQueryModel(m_workers);
    m_holdings->setSqlLines(MainQueries::holdingsLines());
    m_holdings->setColumns(MainQueries::holdingsColumns());
    // A placeholder until openHoldings sets the current worker just before it opens the query.
    // Zero is also what currentWorker returns while the worker list is closed.
    m_holdings->setParam(QStringLiteral("pdolgozo"), 0);
    holdingsGrid()->setQueryModel(m_holdings);
    holdingsGrid()->setItemDelegate(
        new RowColourDelegate(holdingsGrid(), [this](int row) { return RowColours::holdingRow(*m_holdings, row); }));
    {
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("pDolgozo"));
        auto* header = headerFrame(QStringLiteral("pDolgozoFejlec"), p);
        m_search[1] = searchEdit(QStringLiteral("Edit2"), header);
        m_workerHeader = headerLabel(QStringLiteral("Dolgozók"), QStringLiteral("lDolgozo"), header);
        m_workerHeader->setProperty("languageSkip", true); // follows the worker or group mode
        auto* hl = new QHBoxLayout(header);
        hl->setContentsMargins(8, 3, 8, 3);
        hl->addWidget(m_workerHeader);
        hl->addSpacing(16);
        hl->addWidget(m_search[1]);
        hl->addStretch(1);

        // An inner stack holds both grids over the one model. SetWorkerMode brings the matching
        // one to the front with setCurrentWidget.
        m_workerStack = new QStackedWidget(p);
        m_workerStack->setObjectName(QStringLiteral("pDolgozoRacs"));
        m_workerStack->addWidget(workerGrid());
        m_workerStack->addWidget(groupGrid());
        m_workerStrip = createPictureStrip(QStringLiteral("Panel6"), false);
        auto* middle = new QHBoxLayout;
        middle->setSpacing(0);
        middle->addWidget(m_workerStack, 1);
        middle->addWidget(m_workerStrip);

        m_holdingsArea = new QWidget(p);
        m_holdingsArea->setObjectName(QStringLiteral("pKiadott"));
        auto* holdingsHeader = headerFrame(QStringLiteral("pKiadottFejlec"), m_holdingsArea);
        auto* hh = new QHBoxLayout(holdingsHeader);
        hh->setContentsMargins(8, 2, 8, 2);
        hh->addWidget(headerLabel(QStringLiteral("Kiadott szerszámok"), QStringLiteral("lKiadott"), holdingsHeader));
        hh->addStretch(1);
        auto* hv = new QVBoxLayout(m_holdingsArea);
        hv->setContentsMargins(0, 0, 0, 0);
        hv->setSpacing(0);
        hv->addWidget(holdingsHeader);
        hv->addWidget(createToolBar(QStringLiteral("tbKiadott"), MainActions::holdingsToolBar(), m_holdingsArea));
        hv->addWidget(holdingsGrid(), 1);

        auto* vl = new QVBoxLayout(p);
        vl->setContentsMargins(0, 0, 0, 0);
        vl->setSpacing(0);
        vl->addWidget(header);
        vl->addWidget(createToolBar(QStringLiteral("tbDolgozo"), MainActions::workerToolBar(), p));
        vl->addLayout(middle, 1);
        // No stretch here: FitGridColumns gives this area a fixed height computed from the
        // window's, and the grid above takes what remains.
        vl->addWidget(m_holdingsArea);
        m_panels[WorkerPanel] = p;
        createPopup(QStringLiteral("pmDolgozo"), MainActions::workerPopup(), workerGrid());
        // The same entries as for the workers, but a second menu, since createPopup ties each menu
        // to one grid.
        createPopup(QStringLiteral("pmCsoport"), MainActions::workerPopup(), groupGrid());
        createPopup(QStringLiteral("pmKiadott"), MainActions::holdingsPopup(), holdingsGrid());
    }

    // Movement documents
    m_moves->setSqlLines(MainQueries::movementLines());
    m_moves->setColumns(MainQueries::movementColumns());
    movementGrid()->setQueryModel(m_moves);
    movementGrid()->setItemDelegate(new RowColourDelegate(
        movementGrid(), [this](int row) { return RowColours::movementRow(*m_moves, row); }));
    {
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("pMozgas"));
        auto* header = headerFrame(QStringLiteral("pMozgasFejlec"), p);
        m_search[2] = searchEdit(QStringLiteral("Edit3"), header);
        auto* hl = new QHBoxLayout(header);
        hl->setContentsMargins(8, 3, 8, 3);
        hl->addWidget(headerLabel(QStringLiteral("Kiadás, visszavét"), QStringLiteral("lMozgas"), header));
        hl->addSpacing(16);
        hl->addWidget(m_search[2]);
        hl->addStretch(1);
        auto* vl = new QVBoxLayout(p);
        vl->setContentsMargins(0, 0, 0, 0);
        vl->setSpacing(0);
        vl->addWidget(header);
        vl->addWidget(createToolBar(QStringLiteral("tbMozgas"), MainActions::movementToolBar(), p));
        vl->addWidget(movementGrid(), 1);
        m_panels[MovementPanel] = p;
        createPopup(QStringLiteral("pmMozgas"), MainActions::movementPopup(), movementGrid());
    }

    // Added in index order, so a page's position in the stack equals its panel constant.
    // switchPanel relies on this when it passes StorePanel and the others to setCurrentIndex.
    for (QWidget* p : m_panels)
        m_stack->addWidget(p);
    // Lets eventFilter take the window's shortcuts, Enter and the Down key before the box does.
    for (QLineEdit* box : m_search)
        box->installEventFilter(this);
}

// UpdateStatusBar writes the row counter into label 0 and the notes on the current row into label
// 2. Fixed widths keep the labels and the tabs after them from moving as the texts change.
void Tfrm_Main::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const int widths[4] = {100, 225, 225, 50};
    for (int i = 0; i < 4; ++i) {
        m_status[i] = new QLabel(bar);
        m_status[i]->setObjectName(QStringLiteral("sbPanel%1").arg(i));
        m_status[i]->setProperty("languageSkip", true); // counters and hints, set as the rows move
        m_status[i]->setFixedWidth(widths[i]);
        m_status[i]->setFrameShape(QFrame::StyledPanel);
        m_status[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(m_status[i]);
    }
    m_tabs = new QTabBar(bar);
    m_tabs->setObjectName(QStringLiteral("TabSet1"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(false);
    // The tab index is handed to switchPanel as the panel number, so the tabs must stay in the
    // order of the panel constants.
    m_tabs->addTab(QStringLiteral("Raktár"));
    m_tabs->addTab(QStringLiteral("Dolgozók/Csoportok"));
    m_tabs->addTab(QStringLiteral("Kiadás, bevét"));
    m_tabs->setEnabled(false);
    // Connected only after the tabs are added, because the first tab becomes current by itself and
    // would report a change. The test also drops the index -1 of an empty bar, the panel already
    // shown, and changes before the window has started.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != m_shown && m_started)
            switchPanel(index);
    });
}
