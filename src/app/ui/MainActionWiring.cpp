// Where the main window's actions meet the windows of the other subsystems.
//
// An action is enabled once it is connected here; until its target window
// exists it stays disabled. To bring one to life, add a line to the
// function of its subsystem:
//
//   wireAction("aKinelVan", [this] { ShowKinelVan(currentItem()); });
//   wirePanelAction("aUj", StorePanel, [this] { if (EditCikkszam(QString())) RefreshPanel(); });
//
// The right and message of the action's table row (MainActions.cpp) are
// tested before the target runs; a panel branch runs only on its panel.
#include "app/ui/Tfrm_Main.h"

#include "app/MainQueries.h"
#include "app/ui/Tfrm_Beallit.h"
#include "base/TBeall.h"
#include "export/ui/ExportEntries.h"
#include "labels/ui/Tfrm_Dymo.h"
#include "base/OpenTarget.h"
#include "lang/LanguageFile.h"
#include "lang/ui/WindowLanguage.h"
#include "masterdata/RecordPictures.h"
#include "masterdata/ui/MasterDataActions.h"
#include "masterdata/ui/RecordPictureBox.h"
#include "masterdata/ui/Tfrm_CikkValaszt.h"
#include "masterdata/ui/Tfrm_CikktorzsFrissit.h"
#include "masterdata/ui/Tfrm_DolgCsop.h"
#include "masterdata/ui/Tfrm_DolgValaszt.h"
#include "masterdata/ui/Tfrm_ExportImport.h"
#include "masterdata/ui/Tfrm_GySzKeres.h"
#include "masterdata/ui/Tfrm_ToroltCikk.h"
#include "masterdata/ui/Tfrm_TorzsBeosztas.h"
#include "masterdata/ui/Tfrm_TorzsBeszallito.h"
#include "masterdata/ui/Tfrm_TorzsMe.h"
#include "masterdata/ui/Tfrm_TorzsMuszak.h"
#include "masterdata/ui/Tfrm_TorzsOkok.h"
#include "masterdata/ui/Tfrm_TorzsUzem.h"
#include "movements/DocumentMail.h"
#include "movements/DocumentPrint.h"
#include "movements/ui/MovementActions.h"
#include "movements/ui/Tfrm_Kihordas.h"
#include "movements/ui/Tfrm_TorzsPrntip.h"
#include "periphery/Links.h"
#include "reports/ReportPeriod.h"
#include "reports/TqrCikkKarton.h"
#include "reports/Trpt_Bevizsg.h"
#include "reports/Trpt_Leltar.h"
#include "reports/Trpt_LeltarDolgnal.h"
#include "reports/ui/Tfrm_CikkKarton.h"
#include "reports/ui/Tfrm_KinelVan.h"
#include "reports/ui/Tfrm_Tortenet.h"
#include "periphery/ui/Tfrm_Nevjegy.h"
#include "periphery/ui/Tfrm_Readme.h"
#include "reports/TqrKiadLista.h"
#include "reports/Trpt_Keszlet.h"
#include "reports/Trpt_MinKeszlet.h"
#include "reports/Trpt_MozgasOssz1.h"
#include "reports/Trpt_SzerszamDolgnal.h"
#include "reports/ui/Tfrm_SQL.h"
#include "base/AppPaths.h"
#include "base/Prompter.h"
#include "store/QueryModel.h"
#include "base/ValueHelpers.h"
#include "store/ui/DataGrid.h"
#include "store/ui/Tfrm_AdatbazisokBDE.h"
#include "users/Login.h"
#include "users/ui/Tfrm_Felhasznalo.h"
#include "users/ui/Tfrm_Login.h"
#include "users/ui/Tfrm_Naplo.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

// One function per subsystem, yet one action name may get its panel branches from several of them.
// aSzerkeszt, for example, gets its store branch in wireStoreActions, its worker branch in
// wireMasterDataActions and its movement branch in wireMovementActions, so look through all of
// them before changing what an action does.
void Tfrm_Main::wireActions()
{
    wireViewActions();
    wireStoreActions();
    wireMasterDataActions();
    wireMovementActions();
    wireReportActions();
    wireExportActions();
    wireSystemActions();
    wireHelpActions();
}

// The login of the session: with logins off nobody logs in and every right
// is granted; with them on, no right is held until a user logs in, and
// leaving the login dialog ends the program.
bool Tfrm_Main::runLogin()
{
    // A reference to the shared record, so the rights set below hold for every window that reads
    // Beall().
    TBeall& b = Beall();
    if (!b.vanbelep) {
        GrantAllRights(b);
        return true;
    }
    // Must come before the dialog: the record starts with every right granted, and without this
    // reset those rights would still stand while the dialog is open.
    Login::applyRights(b, QString(), Login::Rights());
    return Tfrm_Login::execute(this);
}

// The language file on the main window's texts, once the settings are read.
void Tfrm_Main::applyLanguage()
{
    const QString problem = Language::writeOutProblem(Beall());
    // A problem is only reported; the texts are applied afterwards all the same.
    if (!problem.isEmpty())
        ShowWarning(problem);
    WindowLanguage::apply(this);
}

// The picture of the current item or worker in the panel's strip.
void Tfrm_Main::showRecordPicture(int panel)
{
    // The movements panel has no branch, so the call does nothing for it and callers may pass any
    // panel.
    if (panel == StorePanel) {
        // Without a current item an empty file name is passed on, so no file is looked up for an
        // empty item number.
        const QString item = currentItem();
        ShowRecordPicture(m_storeStrip->findChild<QLabel*>(QStringLiteral("imgCikk")),
                          item.isEmpty() ? QString() : ExistingItemPictureFile(item));
    } else if (panel == WorkerPanel) {
        // Worker keys are positive; zero or less counts as no current worker and gives the empty
        // file name.
        const int worker = currentWorker();
        ShowRecordPicture(m_workerStrip->findChild<QLabel*>(QStringLiteral("imgDolgozo")),
                          worker > 0 ? WorkerPictureFile(worker) : QString(), 117);
    }
}

// The wireAction entries run on whichever panel is shown, while the wirePanelAction entries are
// branches for one panel. aKepLatszik has one branch for the store and one for the workers, and
// none for the movements panel.
void Tfrm_Main::wireViewActions()
{
    wireAction(QStringLiteral("aBezar"), [this] { close(); });
    wireAction(QStringLiteral("aFrissit"), [this] { RefreshPanel(-1); });
    wireAction(QStringLiteral("aCikktorzs"), [this] { switchPanel(StorePanel); });
    wireAction(QStringLiteral("aDolgozo"), [this] { switchPanel(WorkerPanel); });
    wireAction(QStringLiteral("aMozgas"), [this] { switchPanel(MovementPanel); });
    // The size is read when the command runs, not when it is wired, so repeated presses go up one
    // step at a time, for example from 8 to 9. At kMaxFontSize the command does nothing.
    wireAction(QStringLiteral("aBetumeretNovel"), [this] {
        if (Beall().fontSize < kMaxFontSize)
            setFontSize(Beall().fontSize + 1);
    });
    // The mirror of the step above: one step down for each press, and nothing at kMinFontSize.
    wireAction(QStringLiteral("aBetumeretCsokkent"), [this] {
        if (Beall().fontSize > kMinFontSize)
            setFontSize(Beall().fontSize - 1);
    });
    wirePanelAction(QStringLiteral("aKepLatszik"), StorePanel, [this] { setPictureStripsVisible(true, m_strips.worker); });
    wirePanelAction(QStringLiteral("aKepLatszik"), WorkerPanel, [this] { setPictureStripsVisible(m_strips.store, true); });
    // The argument is the group mode: false lists the workers, true the groups. It is the same
    // flag that m_groupMode holds and that the jump from a movement compares before it switches.
    wirePanelAction(QStringLiteral("aDolgozoSzur"), WorkerPanel, [this] { SetWorkerMode(false); });
    wirePanelAction(QStringLiteral("aCsoportSzur"), WorkerPanel, [this] { SetWorkerMode(true); });
}

// The store functions called here report back by their result: an item number to show, or a flag
// that something changed. The list is reopened or refreshed on a positive answer only, so a
// command that gives none leaves the rows and the position alone.
void Tfrm_Main::wireStoreActions()
{
    wirePanelAction(QStringLiteral("aKeresReszletes"), StorePanel, [this] { showDetailedSearch(); });
    // Wires aSzur0 up to aSzur(kStoreFilterCount - 1); i = 2 gives "aSzur2" and
    // applyStoreFilter(2). The index is captured by value because the handler runs long after the
    // loop variable is gone. Each number also has its caption row in MainActions.cpp and its place
    // in storeToolBar(), and these must stay in step with the filter numbers.
    for (int i = 0; i < MainQueries::kStoreFilterCount; ++i)
        wirePanelAction(QStringLiteral("aSzur%1").arg(i), StorePanel, [this, i] { applyStoreFilter(i); });
    wirePanelAction(QStringLiteral("aUj"), StorePanel, [this] {
        // The new item's number is the result, and openStore gets it so that the list is reopened
        // with it; an empty result changes nothing.
        const QString item = StoreNewItem();
        if (!item.isEmpty())
            openStore(item);
    });
    wirePanelAction(QStringLiteral("aSzerkeszt"), StorePanel, [this] {
        const QString current = currentItem();
        if (current.isEmpty())
            return;
        // The list is reopened with the number that comes back, not with the one read before the
        // edit, so a result that differs from the old number is followed.
        const QString item = StoreEditItem(current);
        if (!item.isEmpty())
            openStore(item);
    });
    wirePanelAction(QStringLiteral("aTorol"), StorePanel, [this] {
        const QString item = currentItem();
        // The empty test stands first, so the question is not asked when there is no row to
        // delete.
        if (item.isEmpty() || !AskYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés")))
            return;
        // The deleted number can no longer be a position in the list, hence the null QVariant
        // instead of an item.
        if (StoreDeleteItem(item))
            openStore(QVariant());
    });
    wirePanelAction(QStringLiteral("aFigyu"), StorePanel, [this] {
        if (!currentItem().isEmpty() && StoreToggleWarning(currentItem()))
            RefreshPanel(-1);
    });
    // The flag of StoreRecordInspection separates the two commands: false belongs to the one whose
    // hint promises today's date, true to the one with a given date.
    wirePanelAction(QStringLiteral("aBevizsgalva"), StorePanel, [this] {
        if (StoreRecordInspection(currentItem(), false))
            RefreshPanel(-1);
    });
    wirePanelAction(QStringLiteral("aBevizsgalvaDatum"), StorePanel, [this] {
        if (StoreRecordInspection(currentItem(), true))
            RefreshPanel(-1);
    });
    // The same action has a branch on two panels. From the store it passes -1, no holder; from the
    // workers panel it passes the current worker along with the item of the holdings row.
    wirePanelAction(QStringLiteral("aGySzKereso"), StorePanel, [this] {
        if (!currentItem().isEmpty())
            ShowGySzKeres(currentItem(), -1);
    });
    wirePanelAction(QStringLiteral("aGySzKereso"), WorkerPanel, [this] {
        // The item comes from the holdings grid, not from the store's current row. While the
        // holdings dataset is closed the item stays empty and the command does nothing.
        const QString item = m_holdings->isOpen() ? holdingsGrid()->currentValue(QStringLiteral("cikkszam")).toString() : QString();
        if (!item.isEmpty())
            ShowGySzKeres(item, currentWorker());
    });
    wirePanelAction(QStringLiteral("aGySz"), StorePanel, [this] {
        if (!currentItem().isEmpty())
            StoreSerialHistory(currentItem());
    });
    // Works the other way round from aGySz: the search starts from a serial number and gives an
    // item, which is then located in the list.
    wirePanelAction(QStringLiteral("aGyszKeres"), StorePanel, [this] {
        const QString item = StoreFindSerial();
        if (!item.isEmpty())
            locateItem(item);
    });
    // Pictures of the current item or worker.
    const auto pictureOf = [this]() -> QString {
        // Decided by the panel shown at the moment of the call, not at wiring time.
        // ItemPictureFile names the target for a new picture too, whereas showRecordPicture asks
        // ExistingItemPictureFile for display.
        if (m_shown == StorePanel)
            return currentItem().isEmpty() ? QString() : ItemPictureFile(currentItem());
        return currentWorker() > 0 ? WorkerPictureFile(currentWorker()) : QString();
    };
    // Both panels get the same three handlers, since pictureOf already tells an item from a
    // worker. The handlers copy pictureOf, a local of this function that is gone by the time they
    // run.
    for (int panel : {int(StorePanel), int(WorkerPanel)}) {
        wirePanelAction(QStringLiteral("aUjKep"), panel, [this, pictureOf] {
            const QString target = pictureOf();
            // Short-circuit order matters: with no current record the target is empty and no
            // picture is asked for. The strip is redrawn only after NewRecordPicture reports
            // success.
            if (!target.isEmpty() && NewRecordPicture(target, this))
                showRecordPicture(m_shown);
        });
        wirePanelAction(QStringLiteral("aTorolKep"), panel, [this, pictureOf] {
            const QString target = pictureOf();
            if (target.isEmpty())
                return;
            RemoveRecordPicture(target);
            // Redrawn without testing a result, so the strip shows whatever is found for the
            // record after the removal.
            showRecordPicture(m_shown);
        });
        wirePanelAction(QStringLiteral("aMegnezKep"), panel, [pictureOf] {
            const QString target = pictureOf();
            if (!target.isEmpty())
                ViewRecordPicture(target);
        });
    }
}

// Opens the code tables and wires the worker branches of aUj, aSzerkeszt and aTorol, whose store
// branches are in wireStoreActions. The worker branches serve single workers and groups alike;
// m_groupMode, read when the command runs, tells which of them is meant.
void Tfrm_Main::wireMasterDataActions()
{
    // In these calls the first argument is the record to start on, here none (-1 or an empty
    // text). The second is the choosing mode: false opens the table for its own sake, while
    // wireReportActions passes true where it uses the returned choice.
    wireAction(QStringLiteral("aMe"), [] { ShowMertekegysegek(QString(), false); });
    wireAction(QStringLiteral("aTelephelyek"), [] { ShowUzemek(-1, false); });
    wireAction(QStringLiteral("aMuszakok"), [] { ShowMuszakok(-1, false); });
    wireAction(QStringLiteral("aBeosztas"), [] { ShowBeosztasok(-1, false); });
    wireAction(QStringLiteral("aOkok"), [] { ShowOkok(-1, false); });
    wireAction(QStringLiteral("aBeszallito"), [] { ShowBeszallitok(-1, false); });
    wireAction(QStringLiteral("aMozgTipus"), [] { ShowMovementTypes(QString(), false); });
    wirePanelAction(QStringLiteral("aUj"), WorkerPanel, [this] {
        // Holder keys are positive, so zero or a negative result means there is nothing to reopen
        // the list on.
        const int key = WorkersNewHolder(m_groupMode);
        if (key > 0)
            openWorkers(key);
    });
    wirePanelAction(QStringLiteral("aSzerkeszt"), WorkerPanel, [this] {
        // The dataset is tested before the current worker is asked for. Without an open list or a
        // current worker, -1 is passed on and WorkersEditHolder decides what to do with it; unlike
        // the store branch, the handler does not return early.
        const int key = WorkersEditHolder(m_workers->isOpen() && currentWorker() > 0 ? currentWorker() : -1, m_groupMode);
        if (key > 0)
            openWorkers(key);
    });
    wirePanelAction(QStringLiteral("aTorol"), WorkerPanel, [this] {
        const int worker = currentWorker();
        // The same order as in the store branch: no question without a current worker.
        if (worker <= 0 || !AskYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés")))
            return;
        if (WorkersDeleteHolder(worker))
            openWorkers(QVariant());
    });
    // A worker's wear periods come with the wear warnings.
}

// Covers the notifications, the jumps between panels, the new documents and the one-click
// movements. New documents are wired with wireAction and can be started from any panel, whereas
// whatever needs a current document, item or holding is a branch of the panel that has it.
void Tfrm_Main::wireMovementActions()
{
    wirePanelAction(QStringLiteral("aKihordas"), WorkerPanel, [this] {
        if (currentWorker() > 0)
            ShowWearPeriods(currentWorker(), this);
    });
    wirePanelAction(QStringLiteral("aBizLevel"), MovementPanel, [this] {
        if (currentDocument() > 0)
            SendDocumentNotification(currentDocument());
    });
    wirePanelAction(QStringLiteral("aElektro"), MovementPanel, [this] {
        if (currentDocument() > 0)
            SendDocumentPdfCopy(currentDocument());
    });
    // The jumps between the panels.
    wirePanelAction(QStringLiteral("aUgrikDolgozo"), MovementPanel, [this] {
        // The holder is read from the movement's current row. A value that is not positive names
        // no holder, and the jump stops there.
        const int worker = ValueToInt(movementGrid()->currentValue(QStringLiteral("dolgozo")));
        if (worker <= 0)
            return;
        // Workers and groups share one key range, so the record itself has to be asked which list
        // it belongs to. The key goes into the slot of its kind before the mode and the panel are
        // switched, so it is already in place when the lists change. A group's document met in
        // worker mode, for example, sets m_rememberedGroup, then calls SetWorkerMode(true), then
        // shows the workers panel.
        const bool group = IsGroupRecord(worker);
        if (group)
            m_rememberedGroup = worker;
        else
            m_rememberedWorker = worker;
        // Skipped when the mode already fits, so the list is not switched without need.
        if (m_groupMode != group)
            SetWorkerMode(group);
        switchPanel(WorkerPanel);
    });
    wirePanelAction(QStringLiteral("aUgrikSzerszam"), WorkerPanel, [this] {
        const QString item = m_holdings->isOpen() ? holdingsGrid()->currentValue(QStringLiteral("cikkszam")).toString() : QString();
        if (item.isEmpty())
            return;
        // Set before the panel switch, for the same reason as the remembered holder in the jump to
        // the workers.
        m_rememberedItem = item;
        switchPanel(StorePanel);
    });
    // Documents and the quick movements (movements/ui/MovementActions.h).
    // aUj and aTorol stay unwired on the movements panel: documents are
    // made by the actions below and never deleted.
    const auto toMovements = [this] { switchPanel(MovementPanel); };
    // Turns a document function's result into a refresh: 1200 gives RefreshPanel(1200), while 0 or
    // a negative result gives RefreshPanel(-1). The panel is thus refreshed even when no document
    // comes back.
    const auto reopenOn = [this](int document) { RefreshPanel(document > 0 ? document : -1); };
    // The letter is the document type: K issue, V return, C exchange, and B receipt and S
    // scrapping further down. toMovements is handed over as a callback, so the called function
    // decides whether and when the panel changes. The handlers capture by copy because toMovements
    // and reopenOn are locals; captured by reference they would dangle once this function returns.
    wireAction(QStringLiteral("aKiad"), [=] { reopenOn(NewHolderDocument(QStringLiteral("K"), toMovements)); });
    wireAction(QStringLiteral("aVisszavet"), [=] { reopenOn(NewHolderDocument(QStringLiteral("V"), toMovements)); });
    wireAction(QStringLiteral("aCsere"), [=] { reopenOn(NewHolderDocument(QStringLiteral("C"), toMovements)); });
    wireAction(QStringLiteral("aAtad"), [=] { reopenOn(NewTransferDocument(toMovements)); });
    wireAction(QStringLiteral("aBevet"), [=] { reopenOn(NewStoreDocument(QStringLiteral("B"), toMovements)); });
    wireAction(QStringLiteral("aSelejt"), [=] { reopenOn(NewStoreDocument(QStringLiteral("S"), toMovements)); });
    // The movement branch of aSzerkeszt. The current document is passed without a test here, and
    // its result goes through reopenOn like that of a new document.
    wirePanelAction(QStringLiteral("aSzerkeszt"), MovementPanel, [=] { reopenOn(OpenDocument(currentDocument())); });
    wirePanelAction(QStringLiteral("aKonyvel"), MovementPanel, [=] {
        const int document = currentDocument();
        // Read before the posting, because documentPosted needs the state from before it; taken
        // afterwards, the value could no longer serve for that comparison. The document number is
        // fixed here too, so both calls speak of the same document even if the grid's position
        // moves meanwhile.
        const qint64 version = OtherSeatsDataVersion();
        if (PostSelectedDocument(MainPanel::Movements, document))
            documentPosted(document, version);
    });
    wirePanelAction(QStringLiteral("aEgyKiad"), StorePanel, [this] {
        if (GiveOne(MainPanel::Store, currentItem()))
            RefreshPanel();
    });
    // Takes a copy of the current holdings row at the moment of the command. With the dataset
    // closed or no row selected the HoldingRow keeps its defaults, so the functions that receive
    // it must cope with a row that names no item.
    const auto holding = [this] {
        HoldingRow h;
        if (m_holdings->isOpen() && holdingsGrid()->currentRow() >= 0) {
            // The explicit -1 keeps an unusable holder value from being taken for a worker key.
            h.dolgozo = ValueToInt(holdingsGrid()->currentValue(QStringLiteral("dolgozo")), -1);
            h.cikkszam = ValueToText(holdingsGrid()->currentValue(QStringLiteral("cikkszam")));
            h.db = ValueToInt(holdingsGrid()->currentValue(QStringLiteral("db")));
            h.vangysz = IsFlagI(holdingsGrid()->currentValue(QStringLiteral("vangysz")));
        }
        return h;
    };
    wirePanelAction(QStringLiteral("aEztVissza"), WorkerPanel, [=] {
        if (TakeBackThis(MainPanel::Workers, holding()))
            RefreshPanel();
    });
    wirePanelAction(QStringLiteral("aEztCsere"), WorkerPanel, [=] {
        if (ExchangeThis(MainPanel::Workers, holding()))
            RefreshPanel();
    });
    wirePanelAction(QStringLiteral("aOsszesVissza"), WorkerPanel, [=] {
        const HoldingRow h = holding();
        // Takes back everything from the current worker, not only the selected row. The row serves
        // merely as a sign: an item number in it shows that there is a holding at all.
        if (TakeBackAll(MainPanel::Workers, currentWorker(), !h.cikkszam.isEmpty()))
            RefreshPanel();
    });
}

// The print commands on top depend on the shown panel; the catalogue entries below run from
// anywhere and ask for what they need. Across the functions -1 stands for "no restriction" or
// "nothing preselected", which is why results are tested before they are passed on.
void Tfrm_Main::wireReportActions()
{
    // The movements panel prints its current document.
    wirePanelAction(QStringLiteral("aNyomtatKep"), MovementPanel, [this] {
        if (currentDocument() > 0)
            PrintMovementDocument(currentDocument(), false);
    });
    wirePanelAction(QStringLiteral("aNyomtat"), MovementPanel, [this] {
        // The last argument is all that differs from aNyomtatKep: true sends the document to the
        // printer, false shows the preview. The holder's tool list on the workers panel follows
        // the same convention.
        if (currentDocument() > 0)
            PrintMovementDocument(currentDocument(), true);
    });
    // The store panel's print commands give the stock list with its output
    // choice; the workers panel's print or preview the current holder's
    // tools directly.
    wirePanelAction(QStringLiteral("aNyomtatKep"), StorePanel, [] { PrintKeszlet(); });
    wirePanelAction(QStringLiteral("aNyomtat"), StorePanel, [] { PrintKeszlet(); });
    wirePanelAction(QStringLiteral("aNyomtatKep"), WorkerPanel, [this] {
        if (currentWorker() > 0)
            PrintSzerszamDolgnal(SzerszamDolgnalMode::OneHolder, currentWorker(), false);
    });
    wirePanelAction(QStringLiteral("aNyomtat"), WorkerPanel, [this] {
        if (currentWorker() > 0)
            PrintSzerszamDolgnal(SzerszamDolgnalMode::OneHolder, currentWorker(), true);
    });
    // The catalogue of the "Nyomtatások" menu.
    wireAction(QStringLiteral("aKeszlet"), [] { PrintKeszlet(); });
    // Five entries share one report and differ only in the mode. OneHolder is not among them: the
    // workers panel uses it directly, as it already knows the holder.
    wireAction(QStringLiteral("aKiadSzerszam1"), [] { StartSzerszamDolgnal(SzerszamDolgnalMode::All); });
    wireAction(QStringLiteral("aEgyMuszak"), [] { StartSzerszamDolgnal(SzerszamDolgnalMode::Shift); });
    wireAction(QStringLiteral("aEgyUzem"), [] { StartSzerszamDolgnal(SzerszamDolgnalMode::Plant); });
    wireAction(QStringLiteral("aEgyBeo"), [] { StartSzerszamDolgnal(SzerszamDolgnalMode::Position); });
    wireAction(QStringLiteral("aNyomMegnevKeres"), [] { StartSzerszamDolgnal(SzerszamDolgnalMode::NameSearch); });
    wireAction(QStringLiteral("aMozgOssz1"), [] { StartMozgasOssz1(); });
    wireAction(QStringLiteral("aNyomMozgasListaB"), [] { PrintMozgasLista(QStringLiteral("B")); });
    wireAction(QStringLiteral("aNyomMozgasListaS"), [] { PrintMozgasLista(QStringLiteral("S")); });
    // -1 stands for every supplier; aMinkeszlet2 passes the key of the chosen one to the same
    // report.
    wireAction(QStringLiteral("aMinKeszlet"), [] { PrintMinKeszlet(-1); });
    wireAction(QStringLiteral("aMinkeszlet2"), [] {
        const SupplierChoice supplier = ShowBeszallitok(-1, true);
        // Only a negative key means that no supplier was chosen. Zero is accepted here, unlike
        // with workers and documents, where a key must be above zero.
        if (supplier.key >= 0)
            PrintMinKeszlet(supplier.key);
    });
    wireAction(QStringLiteral("aKiadLista"), [] {
        // Opened in choosing mode; an empty answer means that no type was chosen, and nothing is
        // printed.
        const QString type = ShowMovementTypes(QStringLiteral("K"), true);
        if (!type.isEmpty())
            PrintKiadLista(type);
    });

    // The inquiries. A jump from the stock card or the history lands on the
    // movements panel, on the document (none for document 0).
    const auto showDocument = [this](int document) {
        if (document < 0)
            return;
        // The panel is switched before the row is sought, so that the search runs on the grid
        // already shown. A result of 1200 lands on document 1200, 0 only opens the panel, and a
        // negative result leaves the user where they were.
        switchPanel(MovementPanel);
        movementGrid()->locate(QStringLiteral("mozgas"), document);
    };
    // Gives the store's current item only while the store panel is shown, so a row left selected
    // on a hidden panel is not used by mistake.
    const auto storeItem = [this] { return m_shown == StorePanel ? currentItem() : QString(); };
    wireAction(QStringLiteral("aKinelVan"), [this] {
        // On the store panel the current row is taken without asking; on the other panels the user
        // picks an item first.
        const QString item = m_shown == StorePanel ? currentItem() : SelectCikkszam(QString());
        if (!item.isEmpty())
            ShowKinelVan(item);
    });
    wirePanelAction(QStringLiteral("aTortenet"), WorkerPanel, [this, showDocument] {
        if (currentWorker() > 0)
            showDocument(ShowTortenet(currentWorker()));
    });
    wireAction(QStringLiteral("aKartonEgy"), [showDocument, storeItem] { showDocument(ShowCikkKarton(storeItem())); });
    wireAction(QStringLiteral("aEgycikkMozog"), [storeItem] {
        // Asks every time, unlike aKinelVan; on the store panel the current item is merely offered
        // as the starting choice.
        const QString item = SelectCikkszam(storeItem());
        if (item.isEmpty())
            return;
        // The last month is the suggestion SelectPeriod starts from; the report then uses what the
        // pair holds after the dialog, and a refusal prints nothing.
        QPair<QDate, QDate> period = LastMonthPeriod();
        if (SelectPeriod(period.first, period.second))
            PrintCikkKarton2(item, period.first, period.second);
    });
    // Stocktaking and inspections.
    wireAction(QStringLiteral("aLeltar"), [] { PrintLeltar(false); });
    // The flag limits the sheet to items whose stock is not zero, as the caption of aLeltar2 says.
    wireAction(QStringLiteral("aLeltar2"), [] { PrintLeltar(true); });
    wireAction(QStringLiteral("aNyomLeltarDolg"), [this] {
        int holder = -1;
        // On the workers panel the current holder is taken as it is. Elsewhere two questions
        // follow: first the kind, worker or group, then the holder of that kind; a negative kind
        // ends the command before the second question.
        if (m_shown == WorkerPanel) {
            holder = currentWorker();
        } else {
            const int kind = SelectDolgozoTipus();
            if (kind < 0)
                return;
            holder = SelectDolgozo(-1, kind, QStringLiteral("Dolgozó választás"));
        }
        // One test for both ways. It must stay, because PrintLeltarDolgnal(-1) is the sheet of all
        // holders: a -1 from an abandoned choice would otherwise print everyone's.
        if (holder > 0)
            PrintLeltarDolgnal(holder);
    });
    wireAction(QStringLiteral("aNyomLeltarDolg2"), [] { PrintLeltarDolgnal(-1); });
    // The argument picks the variant of one report: -1 for all inspections, 1 for those of a
    // period, as the two captions tell.
    wireAction(QStringLiteral("aNyomBevizsg"), [] { PrintBevizsg(-1); });
    wireAction(QStringLiteral("aNyomBevizsg2"), [] { PrintBevizsg(1); });
    // The label printer window opens on no item: the counts of every item
    // are edited there.
    wireAction(QStringLiteral("aCimke"), [] { ShowLabelWindow(); });
}

// Each panel exports its own data, so aExcelbe and aHtml have one branch for each of the three
// panels. The two master data windows at the end are no exports of a panel and run from anywhere.
void Tfrm_Main::wireExportActions()
{
    // Every field of the panel's dataset is offered, not only the grid's columns.
    wirePanelAction(QStringLiteral("aExcelbe"), StorePanel, [this] { ExportDataSetDelimited(*m_store, QString(), this); });
    wirePanelAction(QStringLiteral("aExcelbe"), WorkerPanel, [this] { ExportDataSetDelimited(*m_workers, QString(), this); });
    wirePanelAction(QStringLiteral("aExcelbe"), MovementPanel, [this] { ExportDataSetDelimited(*m_moves, QString(), this); });
    // Takes the grid instead of the dataset. The worker branch asks activeWorkerGrid() only when
    // the command runs, so it gets the grid in use at that time.
    wirePanelAction(QStringLiteral("aHtml"), StorePanel, [this] { ExportGridHtml(storeGrid(), QStringLiteral("Raktári készletek"), QString(), this); });
    wirePanelAction(QStringLiteral("aHtml"), WorkerPanel, [this] { ExportGridHtml(activeWorkerGrid(), QStringLiteral("Dolgozók"), QString(), this); });
    wirePanelAction(QStringLiteral("aHtml"), MovementPanel, [this] { ExportGridHtml(movementGrid(), QStringLiteral("Mozgások"), QString(), this); });
    wireAction(QStringLiteral("aExport"), [this] {
        ShowWorkerInterface(this);
        // Refreshed without a test, because the window returns nothing here that would tell
        // whether data was changed.
        RefreshPanel();
    });
    wireAction(QStringLiteral("aCikktorzsFrissit"), [this] {
        ShowItemRefresh(this);
        RefreshPanel();
    });
}

// Most of these rows carry the administrator right in MainActions.cpp; archiving and the database
// list carry none. Here only the follow-up is decided: a refresh after a free query and a new
// caption after the settings.
void Tfrm_Main::wireSystemActions()
{
    wireAction(QStringLiteral("aArchival"), [this] { archiveDatabase(); });
    wireAction(QStringLiteral("aAdatbazis"), [this] { Tfrm_AdatbazisokBDE::execute(this); });
    wireAction(QStringLiteral("aDolgUndo"), [] { ShowToroltCikk(); });
    // A free query may change anything the panels show.
    wireAction(QStringLiteral("aSQL"), [this] {
        ShowFreeQuery(this);
        RefreshPanel(-1);
    });
    wireAction(QStringLiteral("aFelhasznalo"), [this] { ShowFelhasznalok(this); });
    wireAction(QStringLiteral("aBelepNaplo"), [this] { ShowBelepesiNaplo(this); });
    wireAction(QStringLiteral("aBeallit"), [this] {
        // The company's name shows in the caption at once.
        if (Tfrm_Beallit::execute(this))
            updateTitle();
    });
}

// The addresses and the program folder are read once, while the actions are wired, and copied into
// the handlers. A change in the ini file therefore shows only after the next start.
void Tfrm_Main::wireHelpActions()
{
    const QDir program(AppPaths::programFolder());
    wireAction(QStringLiteral("aSugo"), [this, program] {
        OpenOrTell(QDir::toNativeSeparators(program.filePath(QStringLiteral("Help/index.htm"))));
    });
    wireAction(QStringLiteral("aFontos"), [this] { Tfrm_Readme::execute(this); });
    wireAction(QStringLiteral("aNevjegy"), [this] { Tfrm_Nevjegy::execute(this); });
    const QString web = Links::webLink(Links::webAddress(AppPaths::ini()));
    // Without an address the action is not connected and so stays disabled, though it keeps its
    // place in the menu and on the tool bar. The mail link below is treated alike.
    if (!web.isEmpty())
        wireAction(QStringLiteral("aHonlap"), [web] { OpenOrTell(web); });
    const QString mail = Links::mailLink(Links::mailAddress(AppPaths::ini()));
    if (!mail.isEmpty())
        wireAction(QStringLiteral("aLevel"), [mail] { OpenOrTell(mail); });
    // Offered always: where the news program is missing the user is told
    // so, instead of facing an action that never wakes up.
    const QString news = QDir::toNativeSeparators(program.filePath(Links::newsProgram()));
    wireAction(QStringLiteral("aUjdonsag"), [this, news] {
        // The existence test comes first, so nothing is started when the file is absent. A file
        // that exists but cannot be started ends in the same message.
        if (!QFileInfo::exists(news) || !OpenWithShell(news))
            ShowError(QStringLiteral("A program nem található: ") + news);
    });
}
