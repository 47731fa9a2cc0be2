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
#include "app/TBeall.h"
#include "masterdata/ui/Tfrm_TorzsBeosztas.h"
#include "masterdata/ui/Tfrm_TorzsBeszallito.h"
#include "masterdata/ui/Tfrm_TorzsMe.h"
#include "masterdata/ui/Tfrm_TorzsMuszak.h"
#include "masterdata/ui/Tfrm_TorzsOkok.h"
#include "masterdata/ui/Tfrm_TorzsUzem.h"
#include "movements/DocumentMail.h"
#include "movements/DocumentPrint.h"
#include "movements/ui/Tfrm_TorzsPrntip.h"
#include "periphery/Links.h"
#include "periphery/ui/Tfrm_Nevjegy.h"
#include "periphery/ui/Tfrm_Readme.h"
#include "store/AppPaths.h"
#include "store/QueryModel.h"
#include "store/ui/Tfrm_AdatbazisokBDE.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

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

// The login of the session. Until users and logins exist every right is
// granted, whatever beallit.vanbelep says.
bool Tfrm_Main::runLogin()
{
    GrantAllRights(Beall());
    return true;
}

// The language file on the main window's texts (not built yet).
void Tfrm_Main::applyLanguage()
{
}

// The picture of the current item or worker in the panel's strip (not built yet).
void Tfrm_Main::showRecordPicture(int /*panel*/)
{
}

void Tfrm_Main::wireViewActions()
{
    wireAction(QStringLiteral("aBezar"), [this] { close(); });
    wireAction(QStringLiteral("aFrissit"), [this] { RefreshPanel(-1); });
    wireAction(QStringLiteral("aCikktorzs"), [this] { switchPanel(StorePanel); });
    wireAction(QStringLiteral("aDolgozo"), [this] { switchPanel(WorkerPanel); });
    wireAction(QStringLiteral("aMozgas"), [this] { switchPanel(MovementPanel); });
    wireAction(QStringLiteral("aBetumeretNovel"), [this] {
        if (Beall().fontSize < kMaxFontSize)
            setFontSize(Beall().fontSize + 1);
    });
    wireAction(QStringLiteral("aBetumeretCsokkent"), [this] {
        if (Beall().fontSize > kMinFontSize)
            setFontSize(Beall().fontSize - 1);
    });
    wirePanelAction(QStringLiteral("aKepLatszik"), StorePanel, [this] { setPictureStripsVisible(true, m_strips.worker); });
    wirePanelAction(QStringLiteral("aKepLatszik"), WorkerPanel, [this] { setPictureStripsVisible(m_strips.store, true); });
    wirePanelAction(QStringLiteral("aDolgozoSzur"), WorkerPanel, [this] { SetWorkerMode(false); });
    wirePanelAction(QStringLiteral("aCsoportSzur"), WorkerPanel, [this] { SetWorkerMode(true); });
}

void Tfrm_Main::wireStoreActions()
{
    wirePanelAction(QStringLiteral("aKeresReszletes"), StorePanel, [this] { showDetailedSearch(); });
    for (int i = 0; i < MainQueries::kStoreFilterCount; ++i)
        wirePanelAction(QStringLiteral("aSzur%1").arg(i), StorePanel, [this, i] { applyStoreFilter(i); });
    // Items (new, edit, delete, warning, pictures, stock card, serial
    // numbers) come with the item master and serial number windows.
}

void Tfrm_Main::wireMasterDataActions()
{
    wireAction(QStringLiteral("aMe"), [] { ShowMertekegysegek(QString(), false); });
    wireAction(QStringLiteral("aTelephelyek"), [] { ShowUzemek(-1, false); });
    wireAction(QStringLiteral("aMuszakok"), [] { ShowMuszakok(-1, false); });
    wireAction(QStringLiteral("aBeosztas"), [] { ShowBeosztasok(-1, false); });
    wireAction(QStringLiteral("aOkok"), [] { ShowOkok(-1, false); });
    wireAction(QStringLiteral("aBeszallito"), [] { ShowBeszallitok(-1, false); });
    wireAction(QStringLiteral("aMozgTipus"), [] { ShowMovementTypes(QString(), false); });
    // Workers and groups (new, edit, delete, history, wear periods) come
    // with the worker windows.
}

void Tfrm_Main::wireMovementActions()
{
    wirePanelAction(QStringLiteral("aBizLevel"), MovementPanel, [this] {
        if (currentDocument() > 0)
            SendDocumentNotification(currentDocument());
    });
    // New documents, opening a document (aSzerkeszt on the movements
    // panel), posting and the quick actions come with the document windows.
}

void Tfrm_Main::wireReportActions()
{
    // The movements panel prints its current document.
    wirePanelAction(QStringLiteral("aNyomtatKep"), MovementPanel, [this] {
        if (currentDocument() > 0)
            PrintMovementDocument(currentDocument(), false);
    });
    wirePanelAction(QStringLiteral("aNyomtat"), MovementPanel, [this] {
        if (currentDocument() > 0)
            PrintMovementDocument(currentDocument(), true);
    });
    // The stock list and the worker's holdings (print and preview on the
    // store and workers panels) and every list of the "Nyomtatások" menu
    // come with the reports.
}

void Tfrm_Main::wireExportActions()
{
    // aExcelbe, aHtml, aCikktorzsFrissit and aExport come with the exports.
}

void Tfrm_Main::wireSystemActions()
{
    wireAction(QStringLiteral("aArchival"), [this] { archiveDatabase(); });
    wireAction(QStringLiteral("aAdatbazis"), [this] { Tfrm_AdatbazisokBDE::execute(this); });
    // aFelhasznalo, aBelepNaplo come with users and logins; aSQL with the
    // free query; aDolgUndo with the item master; aBeallit with the
    // settings window.
}

void Tfrm_Main::wireHelpActions()
{
    const QDir program(AppPaths::programFolder());
    wireAction(QStringLiteral("aSugo"), [this, program] {
        OpenWithShell(QDir::toNativeSeparators(program.filePath(QStringLiteral("Help/index.htm"))));
    });
    wireAction(QStringLiteral("aFontos"), [this] { Tfrm_Readme::execute(this); });
    wireAction(QStringLiteral("aNevjegy"), [this] { Tfrm_Nevjegy::execute(this); });
    const QString web = Links::webAddress(AppPaths::ini());
    if (!web.isEmpty())
        wireAction(QStringLiteral("aHonlap"), [this, web] { OpenWithShell(web); });
    const QString mail = Links::mailLink(Links::mailAddress(AppPaths::ini()));
    if (!mail.isEmpty())
        wireAction(QStringLiteral("aLevel"), [this, mail] { OpenWithShell(mail); });
    // The news program is started only where it is installed.
    const QString news = program.filePath(Links::newsProgram());
    if (QFileInfo::exists(news))
        wireAction(QStringLiteral("aUjdonsag"), [this, news] { OpenWithShell(QDir::toNativeSeparators(news)); });
}
