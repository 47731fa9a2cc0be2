/*
 * Drives the real settings window through its field names and buttons, then checks what reached
 * the database tables, the Beall() record and the settings file. Each test starts from a fresh
 * folder, database and record made in init(), loads a window, edits fields and clicks a button by
 * object name. Expected prompts are scripted before the click that raises them. rows() and
 * fileBytes() give snapshots to compare, and editEverything() supplies one shared set of edits for
 * both the cancel and the OK test.
 */
#include "app/ui/Tfrm_Beallit.h"
#include "app/ui/Tfrm_Main.h"
#include "periphery/Links.h"
#include "periphery/ui/Tfrm_Nevjegy.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/TBeall.h"
#include "store/SqlHelpers.h"
#include "movements/MailPassword.h"
#include "support/KeyringDaemon.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "users/PasswordHash.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTabBar>

#include <memory>

namespace {

QString rows()
{
    // Joining with || gives NULL as soon as one operand is NULL, so the columns listed here need
    // values for the snapshot to say anything.
    return QueryStr(QStringLiteral(
        "SELECT (SELECT group_concat(teljeskep || vanbelep || megjmodosit || bevizsg_tilt || bevizsg_nap) FROM beallit) || '|' || "
        "(SELECT group_concat(host || ',' || pwd || ',' || port || ',' || username || ',' || Emil) FROM mail) || '|' || "
        "(SELECT group_concat(tulajdonos || ',' || telefon || ',' || mobil || ',' || fax || ',' || irsz || ',' || "
        "varos || ',' || cim || ',' || adoszam || ',' || bankszamlaszam) FROM tulajdonos)"));
}

// Returns the raw bytes, so even a reordered or reformatted file counts as changed. A file that
// can't be opened gives "(none)", which keeps it apart from an empty one.
QByteArray fileBytes(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

}

// The settings window: its pages, "Mégsem" and "OK", and the login switch.
class TestSettingsWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The mail password goes to this seat's credential store: on
        // Linux a Secret Service of the test's own (Windows has its
        // Credential Manager).
#ifndef Q_OS_WIN
        m_keyring = std::make_unique<KeyringDaemon>();
        // A skip in initTestCase() skips the whole class, so on a seat where the daemon can't run
        // the tests that need no password are left out too.
        if (!m_keyring->failure().isEmpty())
            QSKIP(qPrintable(m_keyring->failure()));
#endif
    }
    // On Windows the pointer was never filled, and resetting an empty one does nothing.
    void cleanupTestCase() { m_keyring.reset(); }
    // Runs before every test function and every data row, so no test sees rows or settings left by
    // another.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        // The record is shared by the whole process and outlives the windows. Without this reset,
        // the values okStoresTheRowsAndTheRecord() puts in it would still be there for the tests
        // after it.
        Beall() = TBeall();
        Beall().archivePath = QStringLiteral("/srv/archiv");
        Beall().langFile = QStringLiteral("magyar.lng");
        Beall().pdfPrinter = QStringLiteral("PDF");
        AppPaths::ini().writeString(QStringLiteral("Printers"), QStringLiteral("Pdf"), QStringLiteral("PDF"));
        // The password starts out in the shared table: pagesAndFieldsFromTheTablesAndTheRecord()
        // expects it in the field, and okStoresTheRowsAndTheRecord() expects the column empty
        // after OK.
        ExecSql(QStringLiteral("UPDATE mail SET host = 'smtp.ceg.hu', pwd = 'levél-titok', port = 587"));
    }
    // Qt Test calls this after a failed test as well, so the folder goes in either case.
    void cleanup() { m_folder.reset(); }

    // Every page tab is on view at every font size the program offers: no
    // scroll arrows hide a page.
    void everyPageTabOnView()
    {
        for (int size : {8, 9, 10}) {
            // Set before the window is built, so that each round makes a new window at its own
            // size.
            Beall().fontSize = size;
            Tfrm_Beallit w;
            w.load();
            w.show();
            // The tab bar has its final geometry only once the window is laid out and shown;
            // measuring earlier could pass or fail on default sizes.
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // Pictures are saved only when the variable names a folder; no check depends on them.
            if (const QString shots = qEnvironmentVariable("KELVORA_SHOTS"); !shots.isEmpty())
                w.grab().save(QString("%1/settings-%2pt.png").arg(shots).arg(size));
            QTabBar* tabs = w.pages()->tabBar();
            // A tab reaching past the bar's own rectangle is cut off or scrolled away, even if it
            // still exists.
            for (int i = 0; i < tabs->count(); ++i)
                QVERIFY2(tabs->rect().contains(tabs->tabRect(i)), qPrintable(QString("%1 pt: %2").arg(size).arg(tabs->tabText(i))));
            // QTabBar keeps its scroll arrows as child tool buttons that exist even when unused,
            // so visibility is what counts, not presence.
            for (QToolButton* arrow : tabs->findChildren<QToolButton*>())
                QVERIFY2(!arrow->isVisible(), qPrintable(QString("%1 pt").arg(size)));
        }
    }

    // Covers both sources load() draws on: the mail and company fields come from tables, the
    // archive path, language file and PDF printer from the record that init() filled.
    void pagesAndFieldsFromTheTablesAndTheRecord()
    {
        Tfrm_Beallit w;
        w.load();
        QCOMPARE(w.windowTitle(), QStringLiteral("Beállítások"));
        QStringList titles;
        for (int i = 0; i < w.pages()->count(); ++i)
            titles << w.pages()->tabText(i);
        // The order matters beyond this test: loginsNeedAnAdministratorWithPassword() addresses
        // the last page as 4 and the first as 0.
        QCOMPARE(titles, (QStringList{"Általános adatok", "Levélküldés beállításai", "Nyelvi beállítások", "PDF nyomtatás",
                                      "Cég adatai"}));
        auto* pwd = qobject_cast<QLineEdit*>(w.field("edPwd"));
        QCOMPARE(pwd->text(), QStringLiteral("levél-titok"));
        QCOMPARE(pwd->echoMode(), QLineEdit::Password);
        QCOMPARE(qobject_cast<QSpinBox*>(w.field("edPort"))->value(), 587);
        QCOMPARE(qobject_cast<QLineEdit*>(w.field("edArchivPath"))->text(), QStringLiteral("/srv/archiv"));
        QCOMPARE(qobject_cast<QLineEdit*>(w.field("edLangFile"))->text(), QStringLiteral("magyar.lng"));
        // An editable box takes any text. In a fixed one setCurrentText() would ignore a name
        // missing from the list, and editEverything() types such a name.
        QVERIFY(qobject_cast<QComboBox*>(w.field("cbPdfPrinter"))->isEditable());
        QCOMPARE(qobject_cast<QComboBox*>(w.field("cbPdfPrinter"))->currentText(), QStringLiteral("PDF"));
        QCOMPARE(qobject_cast<QLineEdit*>(w.field("ed_tulajdonos"))->text(), QStringLiteral("Saját cég neve"));
        QCOMPARE(qobject_cast<QLineEdit*>(w.field("ed_adoszam"))->maxLength(), 11);
    }

    // Makes the same edits as the OK test, so a value that leaks out before the choice is made
    // shows up in the tables, the file or the record.
    void cancelChangesNothing()
    {
        ScriptedPrompter prompter;
        const QString before = rows();
        const QByteArray file = fileBytes(AppPaths::settingsFile());
        {
            // The inner block destroys the window before the comparisons, so anything written
            // while it closes would be caught too.
            Tfrm_Beallit w;
            w.load();
            editEverything(w);
            w.findChild<QPushButton*>("btnMegsem")->click();
            QCOMPARE(w.result(), int(QDialog::Rejected));
        }
        QCOMPARE(rows(), before);
        QCOMPARE(fileBytes(AppPaths::settingsFile()), file);
        QCOMPARE(Beall().archivePath, QStringLiteral("/srv/archiv"));
        QCOMPARE(Beall().langFile, QStringLiteral("magyar.lng"));
        QCOMPARE(Beall().pdfPrinter, QStringLiteral("PDF"));
        // Off in a new record, while editEverything() ticks its box.
        QVERIFY(!Beall().langForms);
    }

    // Follows the edits to each place they are kept: the password to the credential store, the
    // rows to the tables, the rest to the record, and from there to the file through
    // SaveSettings().
    void okStoresTheRowsAndTheRecord()
    {
        ScriptedPrompter prompter;
        // Must be scripted before the click, because the warning comes up while click() is still
        // running.
        prompter.expectWarning(QStringLiteral("Indítsa újra a programot a beállítások érvénybe léptetéséhez."));
        Tfrm_Beallit w;
        w.load();
        editEverything(w);
        // Logins on with an administrator that has a password.
        RunSql(QStringLiteral("INSERT INTO felhasznalo (felhasznalo, jelszo, rendszergazda) VALUES ('Admin', ?, 'I')"),
               {PasswordHash::make(QStringLiteral("x"))});
        w.findChild<QPushButton*>("btnOK")->click();
        QVERIFY(prompter.verify());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // The password is this seat's now, the shared table holds none.
        SmtpSettings account;
        // The lookup is given the edited host, port and user name, not those init() stored, since
        // the password was saved along with the new account.
        account.host = QStringLiteral("mail.ceg.hu");
        account.port = 25;
        account.username = QStringLiteral("raktar");
        QCOMPARE(MailPassword::readForThisSeat(account), QStringLiteral("uj'jelszo"));
        // The third switch stays N because editEverything() leaves it alone. The gap between the
        // two commas after the host is the emptied password column.
        QCOMPARE(rows(), QStringLiteral("IINI30|mail.ceg.hu,,25,raktar,raktar@ceg.hu|"
                                        "Kovács és Társa Kft.,1,2,3,1234,Győr,Fő u. 1.,12345678-2,11111111-22222222"));
        const TBeall& b = Beall();
        // The store's colours and its filter take the new warning days at once.
        QCOMPARE(b.bevizsgNap, 30);
        QCOMPARE(b.archivePath, QStringLiteral("/srv/uj"));
        QCOMPARE(b.langFile, QStringLiteral("english.lng"));
        // The reports switch was not touched, so it shows that the two language boxes are stored
        // separately.
        QVERIFY(b.langForms && !b.langReports);
        QCOMPARE(b.pdfPrinter, QStringLiteral("Másik PDF"));
        QCOMPARE(b.pdfPath, QStringLiteral("/srv/pdf"));
        // The switches take effect at the next start only.
        QVERIFY(!b.vanbelep && !b.teljeskep);
        // The record reaches the settings file when the program closes.
        SaveSettings(AppPaths::ini(), b);
        // A second object reads the file from disk, so the checks don't rest on values held in
        // memory by AppPaths::ini().
        IniFile again(AppPaths::settingsFile());
        QCOMPARE(again.readString("Printers", "Pdf"), QStringLiteral("Másik PDF"));
        QCOMPARE(again.readString("Archive", "Path"), QStringLiteral("/srv/uj"));
        QVERIFY(again.readBool("Lang", "Forms"));
    }

    // An administrator exists here but has an empty password, which must not be enough to turn
    // logins on.
    void loginsNeedAnAdministratorWithPassword()
    {
        ScriptedPrompter prompter;
        RunSql(QStringLiteral("INSERT INTO felhasznalo (felhasznalo, jelszo, rendszergazda) VALUES ('Admin', '', 'I')"));
        const QString before = rows();
        Tfrm_Beallit w;
        w.load();
        // Moves away from the first page, so that the later check for page 0 proves the window
        // went back to the login switch by itself.
        w.pages()->setCurrentIndex(4);
        qobject_cast<QCheckBox*>(w.field("cbVanbelep"))->setChecked(true);
        // A valid edit on another page: since rows() includes the phone number, the refusal is
        // shown to hold back everything, not just the switch.
        qobject_cast<QLineEdit*>(w.field("ed_telefon"))->setText(QStringLiteral("555"));
        prompter.expectError(QStringLiteral("Előbb hozzon létre egy rendszergazda felhasználót jelszóval."));
        w.findChild<QPushButton*>("btnOK")->click();
        QVERIFY(prompter.verify());
        // Rejected is 0, also the result of a dialog not yet finished, so this says only that OK
        // did not accept.
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(w.pages()->currentIndex(), 0);
        QCOMPARE(rows(), before);
    }

    // The maker's addresses are set here: the about box shows them and the
    // help menu's links open them; an address the shell would run as a
    // file or a program, or a broken e-mail address, is refused.
    void contactAddresses_data()
    {
        // An empty "refused" marks a row that must be stored; otherwise it holds the expected
        // error. "link" is compared only for stored rows.
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("link");
        QTest::newRow("plain address") << "www.varnelt.hu" << "tamogatas@varnelt.hu" << QString() << "https://www.varnelt.hu";
        QTest::newRow("with its scheme") << "http://varnelt.hu/kelvora" << "" << QString() << "http://varnelt.hu/kelvora";
        QTest::newRow("a file") << "file:///etc/passwd" << "" << "A honlap címe csak webcím lehet" << QString();
        QTest::newRow("a program") << "C:\\Windows\\notepad.exe" << "" << "A honlap címe csak webcím lehet" << QString();
        QTest::newRow("broken e-mail") << "www.varnelt.hu" << "tamogatas varnelt.hu" << "Hibás e-mail cím" << QString();
        // In a mailto link the text after "?" is read as header fields, so this address would add
        // a hidden recipient. The web address is empty, leaving the e-mail as the sole cause of
        // refusal.
        QTest::newRow("e-mail with a header") << "" << "a@b.hu?bcc=c@d.hu" << "Hibás e-mail cím" << QString();
    }
    void contactAddresses()
    {
        QFETCH(QString, web);
        QFETCH(QString, mail);
        QFETCH(QString, refused);
        QFETCH(QString, link);
        ScriptedPrompter prompter;
        if (refused.isEmpty())
            prompter.expectWarning(QStringLiteral("Indítsa újra a programot a beállítások érvénybe léptetéséhez."));
        else
            prompter.expectError(refused);
        Tfrm_Beallit w;
        w.load();
        qobject_cast<QLineEdit*>(w.field("edHonlap"))->setText(web);
        qobject_cast<QLineEdit*>(w.field("edKapcsolatEmail"))->setText(mail);
        w.findChild<QPushButton*>("btnOK")->click();
        QVERIFY(prompter.verify());
        IniFile ini(AppPaths::settingsFile());
        if (!refused.isEmpty()) {
            QCOMPARE(w.result(), int(QDialog::Rejected));
            // Neither key may appear, even in the "broken e-mail" row where the web address is
            // good: both are checked before either is written.
            QVERIFY(!ini.hasKey("Kapcsolat", "Honlap") && !ini.hasKey("Kapcsolat", "Email"));
            return;
        }
        QCOMPARE(ini.readString("Kapcsolat", "Honlap"), web);
        QCOMPARE(ini.readString("Kapcsolat", "Email"), mail);
        QCOMPARE(Links::webLink(Links::webAddress(ini)), link);
        // The shared settings object is read again from the file before the about box and the main
        // window are made.
        AppPaths::ini().reload();
        Tfrm_Nevjegy about;
        const QString contact = about.findChild<QLabel*>("lElerhetoseg")->text();
        QVERIFY2(contact.contains(QStringLiteral("Honlap: ") + web), qPrintable(contact));
        // Compares two truths, so the "not given" text must appear without an e-mail address and
        // must be missing with one.
        QCOMPARE(contact.contains(QStringLiteral("E-mail: nincs megadva")), mail.isEmpty());
        Tfrm_Main main;
        main.setSplashEnabled(false);
        AppPaths::ini().writeString(QStringLiteral("Archive"), QStringLiteral("LastArchive"),
                                    QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
        QVERIFY(main.startOnOpenDatabase());
        QVERIFY(main.action(QStringLiteral("aHonlap"))->isEnabled());
        // The letter action follows the e-mail address, while the home page action is on in both
        // stored rows because each has a web address.
        QCOMPARE(main.action(QStringLiteral("aLevel"))->isEnabled(), !mail.isEmpty());
    }

private:
    // One for the whole run, unlike m_folder, which is replaced for every test.
    std::unique_ptr<KeyringDaemon> m_keyring;
    // Only fills in the fields and presses nothing; the caller picks the button. The values differ
    // from those init() sets, so every edit is detectable, and okStoresTheRowsAndTheRecord()
    // spells them out again: change them in both places.
    static void editEverything(Tfrm_Beallit& w)
    {
        const auto set = [&w](const char* name, const QString& text) {
            auto* e = qobject_cast<QLineEdit*>(w.field(QString::fromLatin1(name)));
            // Leaves only the lambda when a field is missing. The failure is recorded and the null
            // pointer not used, but the remaining fields are still filled.
            QVERIFY2(e, name);
            e->setText(text);
        };
        qobject_cast<QCheckBox*>(w.field("cbTeljeskep"))->setChecked(true);
        qobject_cast<QCheckBox*>(w.field("cbVanbelep"))->setChecked(true);
        qobject_cast<QCheckBox*>(w.field("cbLangForms"))->setChecked(true);
        qobject_cast<QCheckBox*>(w.field("cbBevizsgTilt"))->setChecked(true);
        qobject_cast<QSpinBox*>(w.field("edBevizsgNap"))->setValue(30);
        set("edArchivPath", "/srv/uj");
        set("edHost", "mail.ceg.hu");
        set("edPwd", "uj'jelszo");
        qobject_cast<QSpinBox*>(w.field("edPort"))->setValue(25);
        set("edUsername", "raktar");
        set("edEmil", "raktar@ceg.hu");
        set("edLangFile", "english.lng");
        qobject_cast<QComboBox*>(w.field("cbPdfPrinter"))->setCurrentText(QStringLiteral("Másik PDF"));
        set("edPdfPath", "/srv/pdf");
        set("ed_tulajdonos", "Kovács és Társa Kft.");
        set("ed_telefon", "1");
        set("ed_mobil", "2");
        set("ed_fax", "3");
        set("ed_irsz", "1234");
        set("ed_varos", "Győr");
        set("ed_cim", "Fő u. 1.");
        set("ed_adoszam", "12345678-2");
        set("ed_bankszamlaszam", "11111111-22222222");
    }

    std::unique_ptr<TestFolder> m_folder;
};

// Supplies main() with the application object the windows need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestSettingsWindow)
#include "tst_SettingsWindow.moc"
