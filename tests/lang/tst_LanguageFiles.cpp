// Language files: the texts of the covered windows and of the reports,
// written out, changed and read back.
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include "app/ui/Tfrm_Main.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/TBeall.h"
#include "labels/DymoLabelReport.h"
#include "labels/LabelSettings.h"
#include "labels/TqrCimkeC.h"
#include "lang/LanguageFile.h"
#include "lang/ui/WindowLanguage.h"
#include "masterdata/ui/Tfrm_CikkValaszt.h"
#include "masterdata/ui/Tfrm_CikktorzsFrissit.h"
#include "masterdata/ui/Tfrm_ExportImport.h"
#include "masterdata/ui/Tfrm_CsopSzerkeszt.h"
#include "masterdata/ui/Tfrm_DolgSzerkeszt.h"
#include "masterdata/ui/Tfrm_GySzBong.h"
#include "masterdata/ui/Tfrm_GySzKeres.h"
#include "masterdata/ui/Tfrm_Gysz.h"
#include "masterdata/ui/Tfrm_TorzsBeosztas.h"
#include "masterdata/ui/Tfrm_TorzsBeosztas_Szerkeszt.h"
#include "masterdata/ui/Tfrm_TorzsBeszallito.h"
#include "masterdata/ui/Tfrm_TorzsCikkszam.h"
#include "masterdata/ui/Tfrm_TorzsMuszak.h"
#include "masterdata/ui/Tfrm_TorzsMuszak_Szerkeszt.h"
#include "masterdata/ui/Tfrm_TorzsOkok.h"
#include "masterdata/ui/Tfrm_TorzsOkok_Szerkeszt.h"
#include "masterdata/ui/Tfrm_TorzsUzem.h"
#include "masterdata/ui/Tfrm_TorzsUzem_Szerkeszt.h"
#include "movements/DocumentLines.h"
#include "movements/Trpt_Kiad.h"
#include "movements/Trpt_Mozgas.h"
#include "movements/ui/Tfrm_Kiad.h"
#include "movements/ui/Tfrm_Mozgas.h"
#include "movements/ui/Tfrm_SorSzerkeszt.h"
#include "movements/ui/Tfrm_TorzsPrntip.h"
#include "movements/ui/Tfrm_TorzsPrntip_Szerkeszt.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportLanguage.h"
#include "reports/ReportRun.h"
#include "reports/TqrCikkKarton.h"
#include "reports/TqrKiadLista.h"
#include "reports/TqrKinelVan.h"
#include "reports/TqrMozgasLista.h"
#include "reports/TqrTortenet.h"
#include "reports/Trpt_Bevizsg.h"
#include "reports/Trpt_Keszlet.h"
#include "reports/Trpt_Leltar.h"
#include "reports/Trpt_LeltarDolgnal.h"
#include "reports/Trpt_MinKeszlet.h"
#include "reports/Trpt_MozgasOssz1.h"
#include "reports/Trpt_SzerszamDolgnal.h"
#include "reports/ui/Tfrm_CikkKarton.h"
#include "reports/ui/Tfrm_KinelVan.h"
#include "reports/ui/Tfrm_LeltarKorr.h"
#include "reports/ui/Tfrm_NyomEgyCikkMozog.h"
#include "reports/ui/Tfrm_Tortenet.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "users/TqrNaplo.h"
#include "users/ui/Tfrm_Felhasznalo.h"
#include "users/ui/Tfrm_Naplo.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using WindowFactory = std::function<std::unique_ptr<QWidget>()>;
using ReportFactory = std::function<std::unique_ptr<ReportDefinition>()>;

namespace {

// Every text a window shows that a user could read, keyed the way the file
// addresses it; menus and tool buttons that show an action are seen too, so
// a text that changes without being named in the file is caught.
QMap<QString, QString> windowTexts(QWidget* w)
{
    // Keys here are spelled as in the language file, so a test can look up a file key directly in
    // this map. The bare "Caption" stands for the window's own title.
    QMap<QString, QString> t;
    t.insert(QStringLiteral("Caption"), w->windowTitle());
    for (QAction* a : w->findChildren<QAction*>()) {
        // An action without a name has no key to be addressed by; all such actions would also
        // overwrite each other under ".Caption".
        if (a->objectName().isEmpty())
            continue;
        t.insert(a->objectName() + QStringLiteral(".Caption"), a->text());
        // ".Hint" is compared with the status tip, not with the tool tip.
        t.insert(a->objectName() + QStringLiteral(".Hint"), a->statusTip());
    }
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->objectName().isEmpty())
            t.insert(l->objectName() + QStringLiteral(".Caption"), l->text());
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        // A tool button with a default action takes its text from that action, which the loop
        // above has already recorded under the action's own name if it has one.
        auto* tool = qobject_cast<QToolButton*>(b);
        if (b->objectName().isEmpty() || (tool && tool->defaultAction()))
            continue;
        // A radio button inside a group box is keyed by the box and its zero-based place among the
        // box's direct radio buttons: the second one in a box "rg" becomes "rg.Item1". Its own
        // name is not used, so reordering the radio buttons changes their keys.
        auto* box = qobject_cast<QGroupBox*>(b->parentWidget());
        if (box && qobject_cast<QRadioButton*>(b))
            t.insert(box->objectName() + QStringLiteral(".Item%1").arg(box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).indexOf(qobject_cast<QRadioButton*>(b))), b->text());
        else
            t.insert(b->objectName() + QStringLiteral(".Caption"), b->text());
    }
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        if (!g->objectName().isEmpty())
            t.insert(g->objectName() + QStringLiteral(".Caption"), g->title());
    // The key comes from the page widget's name, not the tab widget's, because the tab text
    // belongs to one page.
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            t.insert(tabs->widget(i)->objectName() + QStringLiteral(".Caption"), tabs->tabText(i));
    // The "menu:" prefix keeps menu titles apart from the file's own keys. A round trip therefore
    // treats them as texts that must stay as they were.
    for (QMenu* m : w->findChildren<QMenu*>())
        if (!m->objectName().isEmpty())
            t.insert(QStringLiteral("menu:") + m->objectName(), m->title());
    // Columns count from zero, so "DBGrid1[2].Caption" is the third column. A grid without a model
    // adds nothing.
    for (DataGrid* g : w->findChildren<DataGrid*>())
        for (int i = 0; g->model() && i < g->model()->columnCount(); ++i)
            t.insert(g->objectName() + QStringLiteral("[%1].Caption").arg(i),
                     g->model()->headerData(i, Qt::Horizontal).toString());
    return t;
}

// Snapshot of what the language file can change on one report element. The comparison is exact,
// sizes and rectangles included, because it is used for elements that must not have been touched
// at all. reportState() fills it by position, so the order of the fields matters.
struct ElementState {
    QString text, font;
    double size;
    int charset;
    QColor colour;
    QRectF rect;
    bool operator==(const ElementState& o) const
    {
        return text == o.text && font == o.font && size == o.size && charset == o.charset && colour == o.colour
            && rect == o.rect;
    }
};

// Takes a snapshot of the elements of all bands by name, so nameElements() has to run first:
// elements sharing a name, or having none, would overwrite each other. The report's title goes in
// as a made-up element "ReportTitle" with nothing but a text. For a data field the field name
// takes the place of the text.
QMap<QString, ElementState> reportState(ReportDefinition& r)
{
    QMap<QString, ElementState> s;
    s.insert(QStringLiteral("ReportTitle"), {r.title(), {}, 0, 0, {}, {}});
    for (ReportBand* b : r.bands())
        for (const ReportElement& e : b->elements)
            s.insert(e.name, {e.kind == ReportElementKind::DataField ? e.field : e.text, e.font.family, e.font.size,
                              e.font.charset, e.font.color, e.rect});
    return s;
}

// Every value of the file prefixed, or a number moved on by one.
void changeEveryValue(IniFile& file)
{
    // Changes all sections in the file, not just the newest. In the round trips, sections of
    // windows or reports already checked are changed again on each pass, which does no harm
    // because each is compared right after its own pass.
    file.beginUpdate();
    for (const QString& section : file.sections())
        for (const QString& key : file.keys(section)) {
            const QString value = Language::readText(file, section, key, QString());
            bool number = false;
            const int n = value.toInt(&number);
            // Numbers have to stay numbers, or a size or position could not be read back: "12"
            // becomes "13", while "Bezár" becomes "EN Bezár". An empty value becomes the bare
            // prefix. Either way the new value differs from the old one.
            Language::writeText(file, section, key, number ? QString::number(n + 1) : QStringLiteral("EN ") + value);
        }
    file.endUpdate();
}

}

// Tests the language file from both sides: windows and reports write their texts into it and take
// them back from it. init() gives each test, and each data row, its own folder, database, settings
// and empty language file, and cleanup() takes them away. The round trips call WindowLanguage and
// ReportLanguage directly; the other tests set the switches with useLanguageFile() and then show a
// window, start the main window or call ApplyReportLanguage(). windows() and reports() supply
// fresh objects under their section names.
class tst_LanguageFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> m_folder;
    // Stands in for the user at message boxes. Expectations must be set before the step that
    // prompts; cleanup() verifies them after the test.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Path of the language file under test. A test may point it elsewhere, but must then call
    // useLanguageFile() again, since the settings hold a copy of the path.
    QString m_langFile;
    // Lowest document number that has lines, looked up in init() from the fresh database; the line
    // editor in windows() needs it.
    int m_document = 0;

    // Sets the file and the two switches both in the live settings and in the program's ini file,
    // so that a window shown directly and a main window going through its start find the same
    // state.
    void useLanguageFile(bool forms, bool reports)
    {
        Beall().langFile = m_langFile;
        Beall().langForms = forms;
        Beall().langReports = reports;
        IniFile& ini = AppPaths::ini();
        ini.writeString(QStringLiteral("Lang"), QStringLiteral("LangFile"), m_langFile);
        ini.writeBool(QStringLiteral("Lang"), QStringLiteral("Forms"), forms);
        ini.writeBool(QStringLiteral("Lang"), QStringLiteral("Reports"), reports);
    }

    // Leaves an existing file of zero length, which is a different case from a missing file; the
    // tests tell the two apart.
    void emptyFile()
    {
        QFile f(m_langFile);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }

    // Pairs each covered window's section name with a factory that builds it anew on each call.
    // The queries run when the list is made, so the database must be open. Some tests pick entries
    // by position, 11 for frm_TorzsUzem and 12 for frm_TorzsMuszak, so new entries belong after
    // those two.
    QList<QPair<QString, WindowFactory>> windows()
    {
        const int doc = m_document;
        // Workers and groups share one table, with 'I' in csoport marking a group. The NULL test
        // is needed because in SQL NULL<>'I' is not true, so workers with an empty csoport would
        // otherwise be left out.
        const int worker = QueryInt(QStringLiteral("SELECT MIN(dolgozo) FROM dolgozo WHERE csoport<>'I' OR csoport IS NULL"));
        const int group = QueryInt(QStringLiteral("SELECT MIN(dolgozo) FROM dolgozo WHERE csoport='I'"));
        const QString item = QueryStr(QStringLiteral("SELECT MIN(cikkszam) FROM cikkszam"));
        // Wraps factories of different window types into one common type and hands ownership of
        // the window to the caller. Captures are copied, so the factories stay valid after
        // windows() has returned.
        auto w = [](auto make) -> WindowFactory { return [make] { return std::unique_ptr<QWidget>(make()); }; };
        return {
            {QStringLiteral("frm_Main"), w([] {
                 auto* m = new Tfrm_Main;
                 // The splash is turned off before the start runs. The start is part of building
                 // this window, because the other tests here expect its texts and grids in their
                 // started state.
                 m->setSplashEnabled(false);
                 m->startOnOpenDatabase();
                 return m;
             })},
            {QStringLiteral("frm_TorzsCikkszam"), w([item] { return new Tfrm_TorzsCikkszam(item); })},
            {QStringLiteral("frm_CikkValaszt"), w([] { return new Tfrm_CikkValaszt(false, 0, true); })},
            {QStringLiteral("frm_Gysz"), w([item] { return new Tfrm_Gysz(item, -1, QStringLiteral("Gyári számok")); })},
            {QStringLiteral("frm_GySzBong"), w([item] { return new Tfrm_GySzBong(item, QString()); })},
            {QStringLiteral("frm_GySzKeres"), w([item] { return new Tfrm_GySzKeres(item, -1); })},
            {QStringLiteral("frm_Mozgas"), w([] { return Tfrm_Mozgas::create(-1, QStringLiteral("B")); })},
            {QStringLiteral("frm_Kiad"), w([worker] { return Tfrm_Kiad::create(-1, QStringLiteral("K"), worker, -1); })},
            {QStringLiteral("frm_SorSzerkeszt"), w([doc] {
                 // The lowest line of the chosen document. It exists because init() took the
                 // document number from the lines table itself.
                 const int sor = QueryInt(QStringLiteral("SELECT MIN(sor) FROM mozgas_sorok WHERE mozgas=%1").arg(doc));
                 return new Tfrm_SorSzerkeszt(false, doc, sor, false, true, DocumentLine());
             })},
            {QStringLiteral("frm_DolgSzerkeszt"), w([worker] { return new Tfrm_DolgSzerkeszt(worker); })},
            {QStringLiteral("frm_CsopSzerkeszt"), w([group] { return new Tfrm_CsopSzerkeszt(group); })},
            {QStringLiteral("frm_TorzsUzem"), w([] { return new Tfrm_TorzsUzem(false); })},
            {QStringLiteral("frm_TorzsMuszak"), w([] { return new Tfrm_TorzsMuszak(false); })},
            {QStringLiteral("frm_TorzsBeosztas"), w([] { return new Tfrm_TorzsBeosztas(false); })},
            {QStringLiteral("frm_TorzsOkok"), w([] { return new Tfrm_TorzsOkok(false); })},
            {QStringLiteral("frm_TorzsBeszallito"), w([] { return new Tfrm_TorzsBeszallito(false); })},
            {QStringLiteral("frm_TorzsUzem_Szerkeszt"), w([] { return new Tfrm_TorzsUzem_Szerkeszt({}); })},
            {QStringLiteral("frm_TorzsMuszak_Szerkeszt"), w([] { return new Tfrm_TorzsMuszak_Szerkeszt({}); })},
            {QStringLiteral("frm_TorzsBeosztas_Szerkeszt"), w([] { return new Tfrm_TorzsBeosztas_Szerkeszt({}); })},
            {QStringLiteral("frm_TorzsOkok_Szerkeszt"), w([] { return new Tfrm_TorzsOkok_Szerkeszt({}); })},
            {QStringLiteral("frm_TorzsPrntip"), w([] { return new Tfrm_TorzsPrntip(false); })},
            {QStringLiteral("frm_TorzsPrntip_Szerkeszt"), w([] { return new Tfrm_TorzsPrntip_Szerkeszt({}); })},
            {QStringLiteral("frm_ExportImport"), w([] { return new Tfrm_ExportImport; })},
            {QStringLiteral("frm_CikktorzsFrissit"), w([] { return new Tfrm_CikktorzsFrissit; })},
            {QStringLiteral("frm_KinelVan"), w([item] { return new Tfrm_KinelVan(item); })},
            {QStringLiteral("frm_Tortenet"), w([worker] { return new Tfrm_Tortenet(worker); })},
            {QStringLiteral("frm_CikkKarton"), w([item] { return new Tfrm_CikkKarton(item); })},
            {QStringLiteral("frm_NyomEgyCikkMozog"), w([item] { return new Tfrm_NyomEgyCikkMozog(item); })},
            {QStringLiteral("frm_LeltarKorr"), w([item] {
                 // The note carries just the item number; the other fields keep their defaults,
                 // which is enough to build the window for its texts.
                 LeltarKorrNote note;
                 note.cikkszam = item;
                 return new Tfrm_LeltarKorr(note, -1, false);
             })},
        };
    }

    // The report counterpart of windows(). It is static because no constructor argument comes from
    // the test's database or members.
    static QList<QPair<QString, ReportFactory>> reports()
    {
        auto r = [](auto make) -> ReportFactory { return [make] { return std::unique_ptr<ReportDefinition>(make()); }; };
        return {
            {QStringLiteral("qrKiad"), r([] { return new Trpt_Kiad; })},
            {QStringLiteral("qrMozgas"), r([] { return new Trpt_Mozgas; })},
            {QStringLiteral("qrCimkeC"), r([] { return new TqrCimkeC(LabelSettings()); })},
            {QStringLiteral("qrDymoCimke"), r([] { return new DymoLabelReport(LabelSettings(), QSizeF(89, 36)); })},
            {QStringLiteral("qrKinelVan"), r([] { return new TqrKinelVan; })},
            {QStringLiteral("qrTortenet"), r([] { return new TqrTortenet; })},
            {QStringLiteral("qrCikkszam"), r([] { return new TqrCikkKarton; })},
            {QStringLiteral("qrCikkkarton2"), r([] { return new TqrCikkKarton2; })},
            {QStringLiteral("qrLeltar"), r([] { return new Trpt_Leltar(false); })},
            {QStringLiteral("qrLeltarDolgnal"), r([] { return new Trpt_LeltarDolgnal(-1); })},
            {QStringLiteral("qrBevizsg"), r([] { return new Trpt_Bevizsg; })},
            {QStringLiteral("qrKeszlet"), r([] { return new Trpt_Keszlet; })},
            {QStringLiteral("qrSzerszamDolgnal"), r([] { return new Trpt_SzerszamDolgnal; })},
            {QStringLiteral("qrMozgasOssz1"), r([] { return new Trpt_MozgasOssz1; })},
            {QStringLiteral("qrMozgasLista"), r([] { return new TqrMozgasLista; })},
            {QStringLiteral("qrMinKeszlet"), r([] { return new Trpt_MinKeszlet; })},
            {QStringLiteral("qrKiadLista"), r([] { return new TqrKiadLista; })},
            {QStringLiteral("qrNaplo"), r([] { return new TqrNaplo; })},
        };
    }

private Q_SLOTS:
    // Runs once, before the first test. With the language support installed on the application,
    // showing a window is enough to have its texts written or applied; that is why many tests
    // merely call show().
    void initTestCase()
    {
        WindowLanguage::installOnApplication();
    }
    void init()
    {
        // The folder has to exist first: the database, the settings and the language file of the
        // test are all set up after it.
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase(QStringLiteral("Data"), true));
        // The live settings are global, so they are put back to their defaults; otherwise the
        // switches of the previous test would still be in force.
        Beall() = TBeall();
        AppPaths::ini().writeString(QStringLiteral("Archive"), QStringLiteral("LastArchive"),
                                    QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
        // Opening a file for writing does not create its directory, so Lang has to exist before
        // emptyFile() runs.
        QVERIFY(QDir(m_folder->root()).mkpath(QStringLiteral("Lang")));
        m_langFile = m_folder->path(QStringLiteral("Lang/proba.ini"));
        emptyFile();
        // Write-out is global state as well. It is cleared here and again in cleanup(), because a
        // test that fails halfway leaves it on.
        Language::setWriteOut(false);
        m_prompter = std::make_unique<ScriptedPrompter>();
        // A prepared database without document lines stops the test here rather than in a
        // confusing way later, when the line editor is built.
        m_document = QueryInt(QStringLiteral("SELECT MIN(mozgas) FROM mozgas_sorok"));
        QVERIFY(m_document > 0);
    }
    void cleanup()
    {
        Language::setWriteOut(false);
        // The prompter is created late in init(), so it can still be null if init() stopped early.
        if (m_prompter)
            QVERIFY(m_prompter->verify());
        m_prompter.reset();
        // The folder goes last, since the database and files in it are used by everything else in
        // the fixture.
        m_folder.reset();
    }

    // Written out, every value changed, read back: each element the file
    // names shows the changed text and nothing else moved. An element that
    // is written but not read, or read under another key, fails here.
    void everyWindowRoundTrips()
    {
        // write() and read() are called directly and the windows are not shown, so this checks the
        // keys of each element on its own, apart from the switches.
        for (const auto& [section, make] : windows()) {
            IniFile file(m_langFile);
            {
                // The inner block destroys the written window before a second one is built, so
                // nothing can be carried over between them except through the file.
                std::unique_ptr<QWidget> w = make();
                QCOMPARE(w->objectName(), section);
                QVERIFY(Language::appliesToWindow(section));
                WindowLanguage::write(w.get(), file);
            }
            QVERIFY2(file.sections().contains(section), qPrintable(section));
            changeEveryValue(file);
            // A separate IniFile object on the same path, so the values do not simply come out of
            // the object that changed them.
            IniFile changed(m_langFile);
            std::unique_ptr<QWidget> w = make();
            // Taken from the same window just before read(), so any difference to the later
            // snapshot is the work of read() alone.
            const QMap<QString, QString> before = windowTexts(w.get());
            WindowLanguage::read(w.get(), changed);
            const QMap<QString, QString> after = windowTexts(w.get());
            const QStringList keys = changed.keys(section);
            // Without this check a section holding no keys would pass, because the loop below
            // would have nothing to compare.
            QVERIFY2(keys.contains(QStringLiteral("Caption")), qPrintable(section));
            for (const QString& key : keys) {
                // Three things must hold for each key: it names an element windowTexts() can see,
                // that element now shows the file's text, and the text differs from before. The
                // last one matters because a key that is written but ignored on reading would
                // leave the designed text in place.
                QVERIFY2(before.contains(key), qPrintable(section + QLatin1Char('/') + key + " written, not an element"));
                QCOMPARE(after.value(key), Language::readText(changed, section, key, QString()));
                QVERIFY2(after.value(key) != before.value(key), qPrintable(section + QLatin1Char('/') + key));
            }
            // The other direction: an element without a key in the file must keep its text. This
            // catches a text applied to the wrong element, including menu titles.
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                if (!keys.contains(it.key(), Qt::CaseInsensitive))
                    QVERIFY2(after.value(it.key()) == it.value(), qPrintable(section + QLatin1Char('/') + it.key() + " changed"));
        }
    }

    void everyReportRoundTrips()
    {
        // Same course as for the windows, but fonts, colours and positions are compared as well as
        // texts.
        for (const auto& [section, make] : reports()) {
            IniFile file(m_langFile);
            {
                std::unique_ptr<ReportDefinition> r = make();
                QCOMPARE(r->name(), section);
                // Elements are addressed by name, so they must be named before write(), before
                // read() and before a snapshot is taken.
                r->nameElements();
                // One element the file must leave alone.
                r->pageFooter.addLabel(QRectF(0, 0, 10, 4), QStringLiteral("marad")).named(QStringLiteral("lMarad")).tag = 999;
                // Writes all that the file covers; the extra element tagged 999 must not be among
                // it.
                ReportLanguage::write(*r, file);
            }
            // The writing half of the check on the extra element. The reading half is in the loop
            // below, where it has no key and so must come through unchanged.
            QVERIFY(!file.hasKey(section, QStringLiteral("lMarad.Caption")));
            changeEveryValue(file);
            IniFile changed(m_langFile);
            // The second report has to be set up just like the first, the extra element included,
            // or the snapshots would not contain it.
            std::unique_ptr<ReportDefinition> r = make();
            r->nameElements();
            r->pageFooter.addLabel(QRectF(0, 0, 10, 4), QStringLiteral("marad")).named(QStringLiteral("lMarad")).tag = 999;
            const auto before = reportState(*r);
            ReportLanguage::read(*r, changed);
            const auto after = reportState(*r);
            // The title is checked apart from the elements because it has no font or position that
            // could have moved.
            QCOMPARE(after.value(QStringLiteral("ReportTitle")).text, QStringLiteral("EN ") + before.value(QStringLiteral("ReportTitle")).text);
            // Counts the elements really compared with changed values, so that a report whose
            // elements got no keys cannot pass unnoticed.
            int covered = 0;
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                const QString n = it.key();
                // The key for an element's text may end in any of these three. The loop needs to
                // know just whether one is there: that decides if the element is covered by the
                // file.
                const QStringList suffixes{QStringLiteral(".Caption"), QStringLiteral(".Text"), QStringLiteral(".DataField")};
                QString textKey;
                for (const QString& s : suffixes)
                    if (changed.hasKey(section, n + s))
                        textKey = n + s;
                if (n == QLatin1String("ReportTitle"))
                    continue;
                if (textKey.isEmpty()) {
                    // Not in the file, so the whole state has to be equal: text, font, colour and
                    // rectangle.
                    QVERIFY2(after.value(n) == it.value(), qPrintable(section + QLatin1Char('/') + n + " changed"));
                    continue;
                }
                ++covered;
                const ElementState& b = it.value();
                const ElementState& a = after.value(n);
                // For a data field this compares the field name, which has been given the prefix
                // just like a plain text.
                QCOMPARE(a.text, QStringLiteral("EN ") + b.text);
                QCOMPARE(a.font, QStringLiteral("EN ") + b.font);
                // The size passes through the file as a whole number and was then moved on by one:
                // a designed 9.75 is rounded to 10 and comes back as 11.
                QCOMPARE(a.size, double(qRound(b.size) + 1));
                QCOMPARE(a.charset, b.charset + 1);
                // Adding one to the stored colour value does not say in a readable way which part
                // of the colour moves, so it is enough that the colour is a different one.
                QVERIFY(a.colour != b.colour);
                // Positions are kept in the file in tenths, so adding one moves an edge by 0.1: a
                // top of 12.3 is stored as 123, changed to 124 and read back as 12.4. Comparing
                // rounded tenths avoids false failures from floating point.
                QCOMPARE(qRound(a.rect.top() * 10), qRound(b.rect.top() * 10) + 1);
                QCOMPARE(qRound(a.rect.left() * 10), qRound(b.rect.left() * 10) + 1);
                QCOMPARE(qRound(a.rect.width() * 10), qRound(b.rect.width() * 10) + 1);
                QCOMPARE(qRound(a.rect.height() * 10), qRound(b.rect.height() * 10) + 1);
            }
            QVERIFY2(covered > 0, qPrintable(section));
        }
    }

    // With the switch on and an empty file, as without a file: the designed
    // texts. "kiir" with the switch off writes nothing.
    void emptyFileAndSwitchesOffChangeNothing()
    {
        // The list must stay alive in a variable, because the factory below is a reference into
        // it.
        const auto list = windows();
        const WindowFactory& make = list.at(11).second; // a code table list
        // First the reference: texts of a shown window with both switches off. Everything is
        // compared after show(), so changes made by showing itself are in both snapshots.
        useLanguageFile(false, false);
        std::unique_ptr<QWidget> designed = make();
        designed->show();
        const QMap<QString, QString> texts = windowTexts(designed.get());
        useLanguageFile(true, true);
        std::unique_ptr<QWidget> w = make();
        w->show();
        QCOMPARE(windowTexts(w.get()), texts);

        // Write-out alone must not be enough: with both switches off, neither a shown window nor a
        // report may add a section to the file.
        Language::setWriteOut(true);
        useLanguageFile(false, false);
        std::unique_ptr<QWidget> off = make();
        off->show();
        Trpt_Kiad report;
        ApplyReportLanguage(report);
        QCOMPARE(IniFile(m_langFile).sections(), QStringList());
        // Now the reverse: write-out and switches are on, but the configured file is gone. Showing
        // a window must not create it.
        QFile::remove(m_langFile);
        useLanguageFile(true, true);
        std::unique_ptr<QWidget> noFile = make();
        noFile->show();
        QVERIFY(!QFile::exists(m_langFile));
    }

    // Windows the language file does not cover keep their designed texts
    // even when a file names them, and "kiir" writes nothing for them.
    void uncoveredWindowsKeepTheirTexts()
    {
        const QList<QPair<QString, WindowFactory>> uncovered{
            {QStringLiteral("frm_Felhasznalo"), [] { return std::unique_ptr<QWidget>(new Tfrm_Felhasznalo); }},
            {QStringLiteral("frm_Naplo"), [] { return std::unique_ptr<QWidget>(new Tfrm_Naplo); }},
        };
        useLanguageFile(true, true);
        for (const auto& [section, make] : uncovered) {
            // Checks the rule itself; the rest of the test checks that showing a window obeys it,
            // first when reading and then when writing out.
            QVERIFY(!Language::appliesToWindow(section));
            std::unique_ptr<QWidget> designed = make();
            const QMap<QString, QString> texts = windowTexts(designed.get());
            IniFile file(m_langFile);
            // Gives the file a changed text for each text of the window under its proper key, so
            // that coverage alone, not a missing key, can be the reason the texts stay.
            for (auto it = texts.cbegin(); it != texts.cend(); ++it)
                file.writeString(section, it.key(), QStringLiteral("EN ") + it.value());
            std::unique_ptr<QWidget> w = make();
            w->show();
            QCOMPARE(windowTexts(w.get()), texts);
        }
        // Removes the sections written above; with them still there, the last check could not show
        // that write-out added none.
        emptyFile();
        Language::setWriteOut(true);
        // The window lives just for this statement; being shown is what would start a write-out.
        for (const auto& [section, make] : uncovered)
            make()->show();
        QCOMPARE(IniFile(m_langFile).sections(), QStringList());
    }

    // Shown with "kiir": the file gets the designed texts and the window
    // keeps them; shown without it the file's texts apply, each key to its
    // own element: "DBGrid1[2].Caption" to the third column of DBGrid1 only.
    void writeOutThenShowAppliesEachKeyToItsElement()
    {
        useLanguageFile(true, true);
        Language::setWriteOut(true);
        // One key is in the file beforehand, to see what write-out does with a translation that
        // already exists.
        IniFile seeded(m_langFile);
        seeded.writeString(QStringLiteral("frm_TorzsMuszak"), QStringLiteral("Caption"), QStringLiteral("Shifts"));
        const auto list = windows();
        // Entry 12 is frm_TorzsMuszak, the section named throughout this test; moving it in
        // windows() breaks the test.
        const WindowFactory& make = list.at(12).second;
        {
            std::unique_ptr<QWidget> w = make();
            w->show();
            // While writing out, the window keeps its designed title although the file already
            // holds "Shifts" for it.
            QCOMPARE(w->windowTitle(), QStringLiteral("Műszakok"));
        }
        IniFile written(m_langFile);
        // Write-out fills gaps and does not overwrite: the existing "Shifts" is kept, while the
        // missing column titles are added.
        QCOMPARE(written.readString(QStringLiteral("frm_TorzsMuszak"), QStringLiteral("Caption")), QStringLiteral("Shifts"));
        QVERIFY(written.hasKey(QStringLiteral("frm_TorzsMuszak"), QStringLiteral("DBGrid1[0].Caption")));

        Language::setWriteOut(false);
        IniFile file(m_langFile);
        // Throws away the designed texts just written out, so that the section holds nothing but
        // the three keys that follow.
        file.eraseSection(QStringLiteral("frm_TorzsMuszak"));
        file.writeString(QStringLiteral("frm_TorzsMuszak"), QStringLiteral("DBGrid1[2].Caption"), QStringLiteral("Third"));
        // This key and the next name no element of the window. They must be passed over without an
        // effect on the valid key beside them.
        file.writeString(QStringLiteral("frm_TorzsMuszak"), QStringLiteral("DBGrid1[9].Caption"), QStringLiteral("None"));
        file.writeString(QStringLiteral("frm_TorzsMuszak"), QStringLiteral("Unknown.Caption"), QStringLiteral("None"));
        // The switches go off for a moment to get the designed texts, although the file is already
        // filled.
        useLanguageFile(false, false);
        std::unique_ptr<QWidget> designed = make();
        designed->show();
        QMap<QString, QString> expected = windowTexts(designed.get());
        useLanguageFile(true, true);
        // Without this check, the assignment below would quietly add a missing key to the map, and
        // the final comparison would fail without showing why.
        QVERIFY(expected.contains(QStringLiteral("DBGrid1[2].Caption")));
        expected[QStringLiteral("DBGrid1[2].Caption")] = QStringLiteral("Third");
        std::unique_ptr<QWidget> w = make();
        w->show();
        // Comparing the whole map shows both that the third column changed and that no other text
        // did.
        QCOMPARE(windowTexts(w.get()), expected);
    }

    // The shipped English file names exactly the keys the covered windows
    // write out (none missing, none unknown), and only keys the reports
    // know. With KELVORA_LANG_TEMPLATE set the template is kept there, as
    // the write-out mode makes it.
    void englishFileFitsTheWindows()
    {
        // Collects the keys of all windows and reports in one file of designed values, which
        // serves as the list of known keys.
        IniFile templ(m_langFile);
        QMap<QString, QStringList> menus; // read, never written out
        for (const auto& [section, make] : windows()) {
            std::unique_ptr<QWidget> w = make();
            WindowLanguage::write(w.get(), templ);
            // Menu titles can be translated but are not written out, so their keys are gathered
            // here, in lower case, and accepted as known further down.
            for (QMenu* m : w->findChildren<QMenu*>())
                if (!m->objectName().isEmpty() && !m->title().isEmpty())
                    menus[section] << (m->objectName() + QStringLiteral(".Caption")).toLower();
        }
        for (const auto& [section, make] : reports()) {
            std::unique_ptr<ReportDefinition> r = make();
            r->nameElements();
            ReportLanguage::write(*r, templ);
        }
        const QString out = qEnvironmentVariable("KELVORA_LANG_TEMPLATE");
        // QFile::copy() refuses to replace an existing file, so a template from an earlier run is
        // removed first.
        if (!out.isEmpty()) {
            QFile::remove(out);
            QVERIFY(QFile::copy(m_langFile, out));
        }
        const QString english = QDir(qEnvironmentVariable("KELVORA_TEST_HELPER_DIR")).filePath(QStringLiteral("../Lang/english.ini"));
        QVERIFY2(QFile::exists(english), qPrintable(english));
        const IniFile en(english);
        // Works on its own copy of the list, and makes the comparison of keys independent of upper
        // and lower case.
        auto lower = [](QStringList l) {
            for (QString& s : l)
                s = s.toLower();
            l.sort();
            return l;
        };
        for (const QString& section : en.sections()) {
            // A section in the English file that no covered window or report has written points to
            // a wrong or outdated name.
            QVERIFY2(templ.sections().contains(section), qPrintable(section));
            const QStringList known = lower(templ.keys(section));
            const QStringList keys = lower(en.keys(section));
            // Window sections are checked both ways: each key written out must be translated, and
            // each translated key must be known or belong to a menu. For reports a key may be left
            // out, and then the designed value stays.
            if (section.startsWith(QLatin1String("frm_"))) {
                for (const QString& k : known)
                    QVERIFY2(keys.contains(k), qPrintable(section + QLatin1Char('/') + k + " missing"));
                for (const QString& k : keys)
                    QVERIFY2(known.contains(k) || menus.value(section).contains(k), qPrintable(section + QLatin1Char('/') + k + " unknown"));
            } else {
                for (const QString& k : keys)
                    QVERIFY2(known.contains(k), qPrintable(section + QLatin1Char('/') + k));
            }
        }
    }

    // One file caption cannot name both directions of a correction: each
    // takes its own text from the file, and the view its "Bezár" button.
    void correctionCaptionFollowsItsDirection()
    {
        useLanguageFile(true, false);
        IniFile file(m_langFile);
        const QString section = QStringLiteral("frm_LeltarKorr");
        file.writeString(section, QStringLiteral("Caption"), QStringLiteral("Correction"));
        file.writeString(section, QStringLiteral("LabelBevet.Caption"), QStringLiteral("Correction in"));
        file.writeString(section, QStringLiteral("LabelKiadas.Caption"), QStringLiteral("Correction out"));
        file.writeString(section, QStringLiteral("BitBtnBezar.Caption"), QStringLiteral("Close"));
        // Direction 1 puts stock in and -1 takes it out. The plain "Correction" from the file is
        // in no row, because the text for the direction must win over it. "Close" is expected in
        // the viewing row alone; when editing, the same button keeps "Mégsem", for which the file
        // has no text.
        const struct {
            int direction;
            bool view;
            const char* caption;
            const char* cancel;
        } cases[] = {{1, false, "Correction in", "Mégsem"}, {-1, false, "Correction out", "Mégsem"},
                     {-1, true, "Correction out", "Close"}};
        for (const auto& c : cases) {
            // Any item number will do, since just the captions are looked at.
            LeltarKorrNote note;
            note.cikkszam = QStringLiteral("X");
            Tfrm_LeltarKorr w(note, c.direction, c.view);
            w.show();
            // The expected texts are narrow literals with accented letters, so they have to be
            // decoded as UTF-8.
            QCOMPARE(w.windowTitle(), QString::fromUtf8(c.caption));
            QCOMPARE(w.cancelButton()->text(), QString::fromUtf8(c.cancel));
            QVERIFY(w.cancelButton()->isVisible());
        }
    }

    // The main window takes the file at start; a worker grid's title stays
    // with the workers' columns when the panel turns to groups and back.
    void mainWindowTakesTheFileAtStart()
    {
        useLanguageFile(true, false);
        // The texts must be in the file before the window is started, because the start is when
        // they are taken. The window is not shown in this test.
        IniFile file(m_langFile);
        file.writeString(QStringLiteral("frm_Main"), QStringLiteral("aKiad.Caption"), QStringLiteral("Issue"));
        file.writeString(QStringLiteral("frm_Main"), QStringLiteral("aKiad.Hint"), QStringLiteral("Issue a tool"));
        file.writeString(QStringLiteral("frm_Main"), QStringLiteral("mNezet.Caption"), QStringLiteral("View"));
        file.writeString(QStringLiteral("frm_Main"), QStringLiteral("DBGrid2[1].Caption"), QStringLiteral("Worker id"));
        Tfrm_Main main;
        main.setSplashEnabled(false);
        QVERIFY(main.startOnOpenDatabase());
        QCOMPARE(main.action(QStringLiteral("aKiad"))->text(), QStringLiteral("Issue"));
        QCOMPARE(main.action(QStringLiteral("aKiad"))->statusTip(), QStringLiteral("Issue a tool"));
        QCOMPARE(main.findChild<QMenu*>(QStringLiteral("mNezet"))->title(), QStringLiteral("View"));
        // Column 1 in both grids, the one addressed by "DBGrid2[1].Caption" for the workers.
        auto title = [&main](DataGrid* g) { return g->model()->headerData(1, Qt::Horizontal).toString(); };
        QCOMPARE(title(main.workerGrid()), QStringLiteral("Worker id"));
        // Passing true brings up the groups here. Their column must show its own designed title,
        // not the one the file gives to the workers' column, and the workers' title must still be
        // there after switching back.
        main.SetWorkerMode(true);
        QCOMPARE(title(main.groupGrid()), QStringLiteral("azon."));
        main.SetWorkerMode(false);
        QCOMPARE(title(main.workerGrid()), QStringLiteral("Worker id"));
    }

    // Started with "kiir" where nothing could be written, the start says why,
    // naming the file; where it can, it says nothing.
    void writeOutSaysWhyNothingIsWritten_data()
    {
        // The test runs once per row, with a fresh fixture each time. An empty "told" means that
        // no warning is expected; otherwise it is the end of the message, after the part common to
        // all.
        QTest::addColumn<bool>("forms");
        QTest::addColumn<bool>("reports");
        QTest::addColumn<QString>("file"); // "set", "missing" or "none"
        QTest::addColumn<QString>("told");
        QTest::newRow("can write") << true << false << "set" << QString();
        QTest::newRow("reports only, can write") << false << true << "set" << QString();
        // This text ends in a colon and a space because the test appends the path of the file to
        // it.
        QTest::newRow("file missing") << true << true << "missing"
            << QStringLiteral("a beállításokban megadott nyelvi file nem létezik, így semmi nem íródik ki: ");
        QTest::newRow("no file set") << true << false << "none"
            << QStringLiteral("a beállításokban nincs nyelvi file megadva");
        QTest::newRow("switches off") << false << false << "set"
            << QStringLiteral("a beállításokban a nyelvi file sem az ablakokra, sem a listákra nincs bekapcsolva");
    }
    void writeOutSaysWhyNothingIsWritten()
    {
        QFETCH(bool, forms);
        QFETCH(bool, reports);
        QFETCH(QString, file);
        QFETCH(QString, told);
        // Has to come before useLanguageFile(), which copies the path into the settings. In the
        // "missing" case the path points to a file that is not created; in the "none" case the
        // setting is empty.
        if (file == QLatin1String("missing"))
            m_langFile = m_folder->path(QStringLiteral("Lang/nincs.ini"));
        else if (file == QLatin1String("none"))
            m_langFile.clear();
        useLanguageFile(forms, reports);
        Language::setWriteOut(true);
        // The expectation is registered before the main window starts, as the warning comes during
        // the start. The path is given with the separators of the platform.
        if (!told.isEmpty())
            m_prompter->expectWarning(QStringLiteral("A program nyelvi file kiírására indult (kiir), de ") + told
                                      + (file == QLatin1String("missing") ? QDir::toNativeSeparators(m_langFile)
                                                                           : QString()));
        Tfrm_Main main;
        main.setSplashEnabled(false);
        QVERIFY(main.startOnOpenDatabase());
        // Verified here as well as in cleanup(), so that a missing warning is reported at the
        // place it belongs to.
        QVERIFY(m_prompter->verify());
    }

    // A file in the 1250 code page that "kiir" writes into stays in it, so
    // the translator's editor still reads it.
    void writeOutKeepsTheFilesCodePage()
    {
#ifdef Q_OS_WIN
        QSKIP("the file is read back with python3, a Linux program here");
#endif
        useLanguageFile(true, true);
        QFile f(m_langFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // In code page 1250 these bytes are á, ő and ű; in Latin-1 the last two would be õ and û,
        // so a mix-up of the two shows. The bytes are not valid UTF-8 either. When changing the
        // text, do not let a letter from a to f follow an escape directly: it would become part of
        // the number.
        f.write("[qrKiad]\r\nReportTitle=Kiad\xe1s \xf5r\xfbs\r\n");
        f.close();
        Language::setWriteOut(true);
        const auto list = windows();
        // Entry 12 is frm_TorzsMuszak, whose title "Műszakok" has an ű, so the text being added
        // depends on the code page too.
        std::unique_ptr<QWidget> w = list.at(12).second();
        w->show();
        QProcess python;
        // The file is decoded by a program that shares no code with IniFile. Had the new text been
        // added as UTF-8, its ű would be two bytes and come out as "Ĺ±", and the check on
        // "Műszakok" would fail. The output is sent as UTF-8 bytes so that the locale has no say
        // in it.
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys; sys.stdout.buffer.write(open(sys.argv[1], encoding='cp1250', "
                                     "errors='strict').read().encode('utf-8'))"),
                      m_langFile});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(python.exitCode(), 0);
        const QString text = QString::fromUtf8(python.readAllStandardOutput());
        // Both are needed: the old line must have survived the rewrite, and the new one must be in
        // the same code page.
        QVERIFY(text.contains(QStringLiteral("ReportTitle=Kiadás őrűs")));
        QVERIFY(text.contains(QStringLiteral("Caption=Műszakok")));
    }

    // Old files in the 1250 code page read as such; a size that is no number
    // keeps the designed size.
    void oldCodePageAndBadNumbers()
    {
        // The reports switch alone is on, which is enough for ApplyReportLanguage().
        useLanguageFile(false, true);
        QFile f(m_langFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written as raw bytes, because a file made through IniFile would not prove that an old
        // one can be read.
        f.write("[qrKiad]\r\nReportTitle=Kiad\xe1s \xf5r\xfbs\r\n");
        f.close();
        IniFile file(m_langFile);
        // This report does not go through ApplyReportLanguage(), so it supplies both a valid
        // element name and the designed font size to compare with.
        Trpt_Kiad designed;
        designed.nameElements();
        const QString label = designed.pageFooter.elements.value(0).name;
        // "nagy" is a word where a number belongs; the element must then keep the size it was
        // designed with.
        file.writeString(QStringLiteral("qrKiad"), label + QStringLiteral(".Font.Size"), QStringLiteral("nagy"));
        Trpt_Kiad report;
        ApplyReportLanguage(report);
        QCOMPARE(report.title(), QStringLiteral("Kiadás őrűs"));
        QCOMPARE(report.findElement(label)->font.size, designed.findElement(label)->font.size);
    }
};

// The class is declared in a .cpp file, so the code moc generates for it has to be included here,
// after the class, for its slots to be found as tests.
QTEST_MAIN(tst_LanguageFiles)
#include "tst_LanguageFiles.moc"
