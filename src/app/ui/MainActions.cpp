/*
 * Describes the main window's commands as data: a table with one row per action, holding its
 * texts, shortcut, icon, required right and refusal message, and the lists that arrange these
 * actions in menus, tool bars and pop-ups. The lists refer to the rows by name alone, and find()
 * is the way from a name to its row, so a misspelt name compiles and only shows at run time. Table
 * and menus are built on first use and then shared unchanged. hasRight() weighs a row's right
 * against the settings record. What an action does is connected by the same name in
 * MainActionWiring.cpp.
 */
#include "app/ui/MainActions.h"

#include "base/TBeall.h"

namespace MainActions {
namespace {

// Called once, by table(). A new command needs a row here, its name in at least one of the lists
// below unless a shortcut is enough, and a connection in MainActionWiring.cpp, since an action
// without one stays disabled.
QList<MainActionDef> build()
{
    using R = MainRight;
    // The wordings of the refusal. They do not follow from the right: the administrator rows use
    // all three of them, func for the users and the login log, period for the free query and the
    // deleted records, excl for the settings. Each row must therefore name its own message.
    const QString excl = noRightExclamation();
    const QString period = noRightPeriod();
    const QString func = noRightFunction();
    // Shortens the rows by defaults: one that stops after the icon needs no right, has no message
    // and belongs to no group. The group comes last, so a row that sets it must spell out the
    // right and the message as well, as the "panel", "filter" and "mode" rows do.
    auto a = [](const char* name, const QString& caption, const QKeySequence& key, const QString& hint,
                const char* icon, R right = R::None, const QString& message = QString(),
                const char* group = "") {
        // An empty hint falls back to the caption: aMe shows "Mértékegységek" in both places,
        // while aKiad keeps its longer hint. Name, icon and group are read as Latin-1 and should
        // stay plain ASCII; the accented Hungarian texts come in as QString instead.
        return MainActionDef{QString::fromLatin1(name), caption, key, hint.isEmpty() ? caption : hint,
                             QString::fromLatin1(icon), right, message, QString::fromLatin1(group)};
    };
    // An empty key sequence, which in Qt means no shortcut.
    const QKeySequence none;
    // Shortcuts must stay distinct, because Qt treats a key shared by two enabled actions as
    // ambiguous and triggers neither. Check the modifiers too: F5 alone refreshes, with Shift it
    // takes back one piece, with Ctrl it opens a return, and with Ctrl and Shift it takes back
    // everything. Names must be unique as well, since find() stops at the first match.
    return {
        // Rekordok
        a("aUj", QStringLiteral("Új sor"), QKeySequence(Qt::Key_Insert), QStringLiteral("Új cikk, dolgozó vagy csoport felvétele"), "new"),
        a("aSzerkeszt", QStringLiteral("Módosít"), QKeySequence(Qt::Key_F2), QStringLiteral("Az aktuális sor módosítása"), "edit"),
        a("aTorol", QStringLiteral("Törlés"), QKeySequence(Qt::CTRL | Qt::Key_Delete), QStringLiteral("Az aktuális sor törlése"), "delete"),
        a("aNyomtatKep", QStringLiteral("Nyomtatási kép"), QKeySequence(Qt::CTRL | Qt::Key_K), QStringLiteral("Nyomtatási kép a képernyőn"), "preview"),
        a("aNyomtat", QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P), QStringLiteral("Nyomtatás a nyomtatóra"), "print"),
        a("aExcelbe", QStringLiteral("Excelbe"), QKeySequence(Qt::CTRL | Qt::Key_E), QStringLiteral("A lista mentése Excel számára"), "excel"),
        a("aHtml", QStringLiteral("Html export"), QKeySequence(Qt::CTRL | Qt::Key_H), QStringLiteral("A lista mentése weblapként"), "html"),
        a("aCikktorzsFrissit", QStringLiteral("Cikktörzs frissítés"), none, QString(), "refreshItems"),
        a("aExport", QStringLiteral("Dolgozói adatok interface"), none, QString(), "interface"),
        a("aBezar", QStringLiteral("Kilépés a programból"), none, QString(), "exit"),
        // Törzsadattárak
        a("aMe", QStringLiteral("Mértékegységek"), none, QString(), "codes", R::Iras, excl),
        a("aTelephelyek", QStringLiteral("Telephelyek/Üzemek"), none, QString(), "codes", R::Iras, excl),
        a("aMuszakok", QStringLiteral("Műszakok"), none, QString(), "codes", R::Iras, excl),
        a("aBeosztas", QStringLiteral("Beosztások"), none, QString(), "codes", R::Iras, excl),
        a("aOkok", QStringLiteral("Okok"), none, QString(), "codes", R::Iras, excl),
        a("aMozgTipus", QStringLiteral("Mozgás típusok"), none, QString(), "codes"),
        a("aBeszallito", QStringLiteral("Beszállítók"), none, QString(), "codes", R::Iras, excl),
        // Nézet
        a("aBetumeretNovel", QStringLiteral("Betűméret növelés"), QKeySequence(Qt::CTRL | Qt::Key_F12), QString(), "fontUp"),
        a("aBetumeretCsokkent", QStringLiteral("Betűméret csökkentés"), QKeySequence(Qt::SHIFT | Qt::Key_F12), QString(), "fontDown"),
        a("aKepLatszik", QStringLiteral("Képek látszódnak"), QKeySequence(Qt::CTRL | Qt::Key_I), QString(), "picture"),
        // Kiadás, bevét
        a("aKiad", QStringLiteral("Kiadás"), QKeySequence(Qt::Key_F4), QStringLiteral("Szerszám kiadása dolgozónak vagy csoportnak"), "issue"),
        a("aVisszavet", QStringLiteral("Visszavét"), QKeySequence(Qt::CTRL | Qt::Key_F5), QStringLiteral("Szerszám visszavétele"), "return"),
        a("aCsere", QStringLiteral("Csere"), QKeySequence(Qt::Key_F6), QStringLiteral("Szerszám cseréje a dolgozónál"), "exchange"),
        a("aAtad", QStringLiteral("Átadás"), QKeySequence(Qt::Key_F7), QStringLiteral("Átadás egyik dolgozótól a másiknak"), "transfer"),
        a("aBevet", QStringLiteral("Bevétel"), QKeySequence(Qt::Key_F8), QStringLiteral("Bevételezés a raktárba"), "receipt", R::LehetB, period),
        a("aSelejt", QStringLiteral("Selejt"), QKeySequence(Qt::Key_F9), QStringLiteral("Raktári selejtezés"), "scrap", R::LehetS, period),
        a("aBizLevel", QStringLiteral("E-mail"), none, QStringLiteral("Bizonylat küldése levélben"), "email"),
        a("aElektro", QStringLiteral("Elektronikus másolat küldés"), none, QString(), "mail"),
        // Nyomtatások
        a("aKeszlet", QStringLiteral("Nyomtat"), none, QStringLiteral("Raktári készletek"), "report"),
        a("aLeltar", QStringLiteral("Leltárfelvételi lap"), none, QString(), "report"),
        a("aLeltar2", QStringLiteral("Leltárfelvételi lap (nem nulla készlet)"), none, QString(), "report"),
        a("aMinKeszlet", QStringLiteral("Minimumkészlet alatti cikkek"), none, QString(), "report"),
        a("aMinkeszlet2", QStringLiteral("Minimumkészlet alatti cikkek (egy beszállító)"), none, QString(), "report"),
        a("aMozgOssz1", QStringLiteral("Szerszám kiadás/visszavét dolgozóknak"), none, QString(), "report"),
        a("aKiadSzerszam1", QStringLiteral("Összes dolgozó"), none, QStringLiteral("Kiadott szerszámok: összes dolgozó"), "report"),
        a("aEgyMuszak", QStringLiteral("Egy műszak"), none, QStringLiteral("Kiadott szerszámok: egy műszak"), "report"),
        a("aEgyUzem", QStringLiteral("Egy üzem"), none, QStringLiteral("Kiadott szerszámok: egy üzem"), "report"),
        a("aEgyBeo", QStringLiteral("Egy beosztás"), none, QStringLiteral("Kiadott szerszámok: egy beosztás"), "report"),
        a("aNyomMegnevKeres", QStringLiteral("Megnevezésre keresés"), none, QStringLiteral("Kiadott szerszámok megnevezésre keresve"), "report"),
        a("aNyomLeltarDolg", QStringLiteral("Leltárfelvételi lap dolgozónál"), none, QString(), "report"),
        a("aNyomLeltarDolg2", QStringLiteral("Leltárfelvételi lap dolgozónál (Összes)"), none, QString(), "report"),
        a("aNyomBevizsg", QStringLiteral("Eszköz bevizsgálások (összes)"), none, QString(), "report"),
        a("aNyomBevizsg2", QStringLiteral("Eszköz bevizsgálások (időszakra)"), none, QString(), "report"),
        a("aKiadLista", QStringLiteral("Cikk mozgások lista típusonként"), none, QString(), "report"),
        a("aNyomMozgasListaB", QStringLiteral("Bevételezések időszakra"), none, QString(), "report"),
        a("aNyomMozgasListaS", QStringLiteral("Raktári selejtezések időszakra"), none, QString(), "report"),
        a("aEgycikkMozog", QStringLiteral("Egy cikk mozgásai"), none, QString(), "card"),
        a("aKinelVan", QStringLiteral("Kinél van?"), none, QStringLiteral("Kinél van az aktuális cikk?"), "whoHas"),
        // Rendszer
        a("aFelhasznalo", QStringLiteral("Felhasználók"), none, QString(), "users", R::Rendszergazda, func),
        a("aBelepNaplo", QStringLiteral("Belépési napló"), none, QString(), "log", R::Rendszergazda, func),
        a("aSQL", QStringLiteral("Szabad lekérdezés"), none, QString(), "sql", R::Rendszergazda, period),
        a("aDolgUndo", QStringLiteral("Törölt cikkek, dolgozók"), none, QString(), "undo", R::Rendszergazda, period),
        a("aAdatbazis", QStringLiteral("Adatbázisok"), none, QString(), "database"),
        a("aArchival", QStringLiteral("Adatbázis archiválás"), none, QString(), "archive"),
        a("aBeallit", QStringLiteral("Beállítások"), none, QString(), "settings", R::Rendszergazda, excl),
        // Ablak
        a("aCikktorzs", QStringLiteral("Raktár"), QKeySequence(Qt::CTRL | Qt::Key_F1), QStringLiteral("Raktár és készlet"), "store", R::None, QString(), "panel"),
        a("aDolgozo", QStringLiteral("Dolgozók/csoportok"), QKeySequence(Qt::CTRL | Qt::Key_F2), QString(), "workers", R::None, QString(), "panel"),
        a("aMozgas", QStringLiteral("Kiadás/Bevét"), QKeySequence(Qt::CTRL | Qt::Key_F3), QStringLiteral("Kiadások, visszavételek, bevételek"), "movements", R::None, QString(), "panel"),
        // Súgó
        a("aSugo", QStringLiteral("Súgó"), QKeySequence(Qt::Key_F1), QString(), "help"),
        a("aFontos", QStringLiteral("Fontos információk"), none, QString(), "info"),
        a("aLevel", QStringLiteral("Levélküldés Varneltnak"), none, QString(), "mail"),
        a("aHonlap", QStringLiteral("Varnelt honlapja"), none, QString(), "web"),
        a("aUjdonsag", QStringLiteral("Újdonságok az Interneten"), none, QString(), "news"),
        a("aNevjegy", QStringLiteral("Névjegy"), QKeySequence(Qt::ALT | Qt::Key_F1), QString(), "info"),
        // Panels' tool bars and pop-up menus
        a("aFrissit", QStringLiteral("Frissít"), QKeySequence(Qt::Key_F5), QStringLiteral("A lista frissítése"), "refresh"),
        a("aKeresReszletes", QStringLiteral("Keresés"), QKeySequence(Qt::CTRL | Qt::Key_F), QStringLiteral("Termék keresése megnevezésre"), "search"),
        a("aSzur0", QStringLiteral("Összes cikk"), none, QString(), "", R::None, QString(), "filter"),
        a("aSzur1", QStringLiteral("Csak nem nulla készlet"), none, QString(), "", R::None, QString(), "filter"),
        a("aSzur2", QStringLiteral("Minimumkészlet alatti cikkek"), none, QString(), "", R::None, QString(), "filter"),
        a("aSzur3", QStringLiteral("Csak fogyóeszközök"), none, QString(), "", R::None, QString(), "filter"),
        a("aSzur4", QStringLiteral("Csak gyártási számok készülékek"), none, QString(), "", R::None, QString(), "filter"),
        a("aSzur5", QStringLiteral("Esedékes bevizsgálás"), none, QStringLiteral("Lejárt vagy hamarosan esedékes bevizsgálású eszközök"), "", R::None, QString(), "filter"),
        a("aFigyu", QStringLiteral("Figyelmeztet!"), none, QStringLiteral("Figyelmeztetés beállítása vagy törlése"), "warning"),
        a("aBevizsgalva", QStringLiteral("Bevizsgálva"), QKeySequence(Qt::CTRL | Qt::Key_B), QStringLiteral("Az aktuális eszköz bevizsgálásának rögzítése mai nappal"), "inspected", R::Iras, excl),
        a("aBevizsgalvaDatum", QStringLiteral("Bevizsgálva (dátummal)..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), QStringLiteral("Az aktuális eszköz bevizsgálásának rögzítése megadott nappal"), "inspected", R::Iras, excl),
        a("aKartonEgy", QStringLiteral("Karton"), none, QStringLiteral("Az aktuális cikk kartonja"), "card"),
        a("aEgyKiad", QStringLiteral("Kiadok"), QKeySequence(Qt::Key_F3), QStringLiteral("Ebből kiadok 1db-ot"), "issueOne"),
        a("aCimke", QStringLiteral("Címke nyomtatás"), none, QString(), "label"),
        a("aGySzKereso", QStringLiteral("Gy.számok"), QKeySequence(Qt::SHIFT | Qt::Key_F9), QStringLiteral("Az aktuális cikk gyártási számai"), "serial"),
        a("aGySz", QStringLiteral("Gyárt.szám történet"), QKeySequence(Qt::CTRL | Qt::Key_G), QStringLiteral("Egy gyártási szám története"), "serial"),
        a("aGyszKeres", QStringLiteral("Gy.Sz. keresés"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), QStringLiteral("Cikk keresése gyártási számra"), "serial"),
        a("aUjKep", QStringLiteral("Új kép"), none, QString(), "picture"),
        a("aTorolKep", QStringLiteral("Kép törlés"), none, QString(), "delete"),
        a("aMegnezKep", QStringLiteral("Megnéz"), none, QString(), "picture"),
        a("aDolgozoSzur", QStringLiteral("Dolgozók"), QKeySequence(Qt::Key_F11), QStringLiteral("A dolgozók listája"), "worker", R::None, QString(), "mode"),
        a("aCsoportSzur", QStringLiteral("Csoportok"), QKeySequence(Qt::Key_F12), QStringLiteral("A csoportok listája"), "group", R::None, QString(), "mode"),
        a("aTortenet", QStringLiteral("Történet"), none, QStringLiteral("Az aktuális dolgozó története"), "history"),
        a("aKihordas", QStringLiteral("Kihordás"), none, QStringLiteral("Kihordási idők"), "wear"),
        a("aEztVissza", QStringLiteral("Ezt visszaveszem"), QKeySequence(Qt::SHIFT | Qt::Key_F5), QStringLiteral("Ezt visszaveszem (1db-ot)"), "takeBack"),
        a("aOsszesVissza", QStringLiteral("Összes visszavét"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5), QStringLiteral("Az összeset visszaveszem"), "takeBackAll"),
        a("aEztCsere", QStringLiteral("Ezt kicserélem"), QKeySequence(Qt::SHIFT | Qt::Key_F6), QStringLiteral("Ezt kicserélem (1db-ot)"), "exchangeOne"),
        a("aUgrikSzerszam", QStringLiteral("Szerszámra..."), none, QStringLiteral("Ugrás a szerszámra"), "jumpItem"),
        a("aKonyvel", QStringLiteral("Könyvel"), none, QStringLiteral("Könyvel"), "post"),
        a("aUgrikDolgozo", QStringLiteral("Dolgozó"), none, QStringLiteral("Ugrás a dolgozóra"), "jumpWorker"),
    };
}

}

// The one copy of the rows for the whole run. It is handed out by const reference, so the pointers
// find() returns stay valid until the program ends.
const QList<MainActionDef>& table()
{
    // Built at the first call, and the language guarantees a single initialisation even with
    // several threads. Texts and messages are fixed at that moment; a later change of their source
    // does not reach the rows.
    static const QList<MainActionDef> all = build();
    return all;
}

// Compares exactly, case included: "aMinkeszlet2" is found, "aMinKeszlet2" is not, although its
// sibling is spelt "aMinKeszlet". The layout marks of the lists below, such as "-" or "]", are no
// row names and give nullptr too.
const MainActionDef* find(const QString& name)
{
    // The loop variable must remain a reference, because its address is returned; with a copy the
    // pointer would dangle as soon as the function ends.
    for (const MainActionDef& d : table())
        if (d.name == name)
            return &d;
    return nullptr;
}

// Reads the record at each call, so an answer holds only until the next login changes the rights.
// With iras false, for instance, aMe is refused while aMozgTipus, whose row asks for no right,
// stays open.
bool hasRight(const TBeall& b, MainRight right)
{
    // Every right has its own case and there is no default, so compilers that check enum switches
    // can point out a right added later without one.
    switch (right) {
    case MainRight::Rendszergazda:
        return b.rendszergazda;
    case MainRight::Iras:
        return b.iras;
    case MainRight::LehetB:
        return b.lehetb;
    case MainRight::LehetS:
        return b.lehets;
    case MainRight::None:
        break;
    }
    // Reached by None and by any value without a case of its own. A new right must therefore get
    // its case above, or it would count as granted to everyone.
    return true;
}

// Besides action names the entries hold layout marks: "-" separates, ">" with a text opens a
// submenu and "<" closes it. In "Nyomtatások" the seven actions from aKiadSzerszam1 to
// aNyomLeltarDolg2 thus stand under "Kiadott szerszámok", and what follows "<" is back in the menu
// itself. Keep each ">" paired with a "<" when moving entries.
const QList<MenuDef>& menuBar()
{
    // Each element gives the caption, the menu's own name and its entries, in that order. Both the
    // menus and the entries within them are ordered as written.
    static const QList<MenuDef> menus = {
        {QStringLiteral("Rekordok"), QStringLiteral("mRekordok"),
         {QStringLiteral("aUj"), QStringLiteral("aSzerkeszt"), QStringLiteral("aTorol"), QStringLiteral("-"),
          QStringLiteral("aNyomtatKep"), QStringLiteral("aNyomtat"), QStringLiteral("-"), QStringLiteral("aExcelbe"),
          QStringLiteral("aHtml"), QStringLiteral("-"), QStringLiteral("aUjKep"), QStringLiteral("aTorolKep"),
          QStringLiteral("aMegnezKep"), QStringLiteral("-"), QStringLiteral("aCikktorzsFrissit"), QStringLiteral("aExport"),
          QStringLiteral("-"), QStringLiteral("aBezar")}},
        {QStringLiteral("Törzsadattárak"), QStringLiteral("mTorzs"),
         {QStringLiteral("aMe"), QStringLiteral("aTelephelyek"), QStringLiteral("aMuszakok"), QStringLiteral("aBeosztas"),
          QStringLiteral("aOkok"), QStringLiteral("aMozgTipus"), QStringLiteral("aBeszallito")}},
        {QStringLiteral("Nézet"), QStringLiteral("mNezet"),
         {QStringLiteral("aBetumeretNovel"), QStringLiteral("aBetumeretCsokkent"), QStringLiteral("-"),
          QStringLiteral("aKepLatszik")}},
        {QStringLiteral("Kiadás, bevét"), QStringLiteral("mKiadas"),
         {QStringLiteral("aKiad"), QStringLiteral("aVisszavet"), QStringLiteral("aCsere"), QStringLiteral("aAtad"),
          QStringLiteral("-"), QStringLiteral("aBevet"), QStringLiteral("aSelejt"), QStringLiteral("-"),
          QStringLiteral("aBizLevel"), QStringLiteral("aElektro")}},
        {QStringLiteral("Nyomtatások"), QStringLiteral("mNyomtatasok"),
         {QStringLiteral("aKeszlet"), QStringLiteral("aLeltar"), QStringLiteral("aLeltar2"), QStringLiteral("aMinKeszlet"),
          QStringLiteral("aMinkeszlet2"), QStringLiteral("aMozgOssz1"), QStringLiteral(">Kiadott szerszámok"),
          QStringLiteral("aKiadSzerszam1"), QStringLiteral("aEgyMuszak"), QStringLiteral("aEgyUzem"),
          QStringLiteral("aEgyBeo"), QStringLiteral("aNyomMegnevKeres"), QStringLiteral("aNyomLeltarDolg"),
          QStringLiteral("aNyomLeltarDolg2"), QStringLiteral("<"), QStringLiteral("-"), QStringLiteral("aNyomBevizsg"),
          QStringLiteral("aNyomBevizsg2"), QStringLiteral("aKiadLista"), QStringLiteral("aNyomMozgasListaB"),
          QStringLiteral("aNyomMozgasListaS"), QStringLiteral("-"), QStringLiteral("aEgycikkMozog"),
          QStringLiteral("aKinelVan")}},
        {QStringLiteral("Rendszer"), QStringLiteral("mRendszer"),
         {QStringLiteral("aFelhasznalo"), QStringLiteral("aBelepNaplo"), QStringLiteral("aSQL"), QStringLiteral("aDolgUndo"),
          QStringLiteral("-"), QStringLiteral("aAdatbazis"), QStringLiteral("aArchival"), QStringLiteral("-"),
          QStringLiteral("aBeallit")}},
        {QStringLiteral("Ablak"), QStringLiteral("mAblak"),
         {QStringLiteral("aCikktorzs"), QStringLiteral("aDolgozo"), QStringLiteral("aMozgas")}},
        {QStringLiteral("Súgó"), QStringLiteral("mSugo"),
         {QStringLiteral("aSugo"), QStringLiteral("aFontos"), QStringLiteral("-"), QStringLiteral("aLevel"),
          QStringLiteral("aHonlap"), QStringLiteral("aUjdonsag"), QStringLiteral("-"), QStringLiteral("aNevjegy")}},
    };
    // Safe to return by reference only because the list is static; the tool bar and pop-up
    // functions below build a new list for each call and return it by value.
    return menus;
}

// These commands do not belong to one panel. Printing, preview and both exports appear once here,
// and their branch for the shown panel is chosen when they run, so each of the four needs a branch
// on all three panels.
QStringList topToolBar()
{
    return {QStringLiteral("aFrissit"), QStringLiteral("-"), QStringLiteral("aCikktorzs"), QStringLiteral("aDolgozo"),
            QStringLiteral("aMozgas"), QStringLiteral("-"), QStringLiteral("aNyomtat"), QStringLiteral("aNyomtatKep"),
            QStringLiteral("aExcelbe"), QStringLiteral("aHtml"), QStringLiteral("-"), QStringLiteral("aBetumeretNovel"),
            QStringLiteral("aBetumeretCsokkent"), QStringLiteral("-"), QStringLiteral("aBeallit"), QStringLiteral("aSugo"),
            QStringLiteral("aHonlap"), QStringLiteral("aUjdonsag"), QStringLiteral("aLevel"), QStringLiteral("-"),
            QStringLiteral("aBezar")};
}

// Adds a mark of its own: "[" with a caption, a bar and a second word opens a group of buttons,
// and "]" closes it. "[Nyomtat|print" gathers aKeszlet and aCimke, for example. The filter group
// lists aSzur0 to aSzur5 one by one, so a new filter number has to be added by hand.
QStringList storeToolBar()
{
    // Three groups are opened and three closed; an entry placed between the marks becomes part of
    // the group, one placed after "]" stands on the bar itself.
    return {QStringLiteral("aKeresReszletes"),
            QStringLiteral("[Szűrés|filter"), QStringLiteral("aSzur0"), QStringLiteral("aSzur1"), QStringLiteral("aSzur2"),
            QStringLiteral("aSzur3"), QStringLiteral("aSzur4"), QStringLiteral("aSzur5"), QStringLiteral("]"),
            QStringLiteral("-"), QStringLiteral("aUj"), QStringLiteral("aSzerkeszt"), QStringLiteral("aTorol"),
            QStringLiteral("-"),
            QStringLiteral("[Nyomtat|print"), QStringLiteral("aKeszlet"), QStringLiteral("aCimke"), QStringLiteral("]"),
            QStringLiteral("aKartonEgy"), QStringLiteral("aEgyKiad"),
            QStringLiteral("[Gy.számok|serial"), QStringLiteral("aGySzKereso"), QStringLiteral("aGySz"),
            QStringLiteral("aGyszKeres"), QStringLiteral("]"),
            QStringLiteral("aKinelVan"), QStringLiteral("aBevizsgalva")};
}

// The first two buttons choose between workers and groups, and the editing buttons then act on the
// kind chosen, since their handlers pass m_groupMode on.
QStringList workerToolBar()
{
    return {QStringLiteral("aDolgozoSzur"), QStringLiteral("aCsoportSzur"), QStringLiteral("-"), QStringLiteral("aUj"),
            QStringLiteral("aSzerkeszt"), QStringLiteral("aTorol"), QStringLiteral("-"), QStringLiteral("aTortenet"),
            QStringLiteral("aKihordas")};
}

// Commands for the selected row of what the worker holds, apart from aOsszesVissza, which takes
// back everything. aGySzKereso also stands on the store's bar, but here its worker branch runs,
// with the item of the row and the current worker.
QStringList holdingsToolBar()
{
    return {QStringLiteral("aEztVissza"), QStringLiteral("aOsszesVissza"), QStringLiteral("aEztCsere"),
            QStringLiteral("aUgrikSzerszam"), QStringLiteral("aGySzKereso")};
}

// The six buttons before the separator start new documents and work from any panel; those after it
// act on the current document and are wired for the movements panel only. aUj and aTorol are left
// out because they have no branch there. aKonyvel and aUgrikDolgozo have no shortcut and stand in
// no other list, so taking them off this bar would leave no way to reach them.
QStringList movementToolBar()
{
    return {QStringLiteral("aKiad"), QStringLiteral("aVisszavet"), QStringLiteral("aCsere"), QStringLiteral("aAtad"),
            QStringLiteral("aBevet"), QStringLiteral("aSelejt"), QStringLiteral("-"), QStringLiteral("aSzerkeszt"),
            QStringLiteral("aKonyvel"), QStringLiteral("aBizLevel"), QStringLiteral("aElektro"),
            QStringLiteral("aUgrikDolgozo")};
}

// aFigyu stands in no other list and has no shortcut, so this menu is its only access.
// aBevizsgalvaDatum is listed only here too, but can also be reached by its key.
QStringList storePopup()
{
    return {QStringLiteral("aUj"), QStringLiteral("aSzerkeszt"), QStringLiteral("aTorol"), QStringLiteral("-"),
            QStringLiteral("aFigyu"), QStringLiteral("aBevizsgalva"), QStringLiteral("aBevizsgalvaDatum"),
            QStringLiteral("aEgyKiad"), QStringLiteral("aKeresReszletes"), QStringLiteral("-"),
            QStringLiteral("aNyomtat"), QStringLiteral("aKartonEgy"), QStringLiteral("aExcelbe"), QStringLiteral("aKinelVan")};
}

// Carries everything from the worker tool bar and adds preview, print and export. Here the first
// two concern the current holder's tools, while the export takes the whole list.
QStringList workerPopup()
{
    return {QStringLiteral("aTortenet"), QStringLiteral("aKihordas"), QStringLiteral("-"), QStringLiteral("aUj"),
            QStringLiteral("aSzerkeszt"), QStringLiteral("aTorol"), QStringLiteral("-"), QStringLiteral("aDolgozoSzur"),
            QStringLiteral("aCsoportSzur"), QStringLiteral("-"), QStringLiteral("aNyomtatKep"), QStringLiteral("aNyomtat"),
            QStringLiteral("aExcelbe")};
}

// Offers the same six new documents as the tool bar, then editing and output. Posting, the two
// mail commands and the jump to the worker are left to the bar.
QStringList movementPopup()
{
    return {QStringLiteral("aKiad"), QStringLiteral("aVisszavet"), QStringLiteral("aCsere"), QStringLiteral("aAtad"),
            QStringLiteral("aBevet"), QStringLiteral("aSelejt"), QStringLiteral("-"), QStringLiteral("aSzerkeszt"),
            QStringLiteral("-"), QStringLiteral("aNyomtatKep"), QStringLiteral("aNyomtat"), QStringLiteral("aExcelbe")};
}

// The holdings tool bar without the serial numbers button; a change to one of the two lists is not
// carried over to the other.
QStringList holdingsPopup()
{
    return {QStringLiteral("aEztVissza"), QStringLiteral("aOsszesVissza"), QStringLiteral("aEztCsere"),
            QStringLiteral("aUgrikSzerszam")};
}

// One list serves the item's and the worker's picture alike, because the handlers pick the target
// from the panel shown when the command runs. The same three actions also stand in the "Rekordok"
// menu.
QStringList picturePopup()
{
    return {QStringLiteral("aUjKep"), QStringLiteral("aTorolKep"), QStringLiteral("aMegnezKep")};
}

}
