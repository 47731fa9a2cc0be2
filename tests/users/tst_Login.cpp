/*
 * Tests the login rules against a real database: the password check, the login dialog with its
 * log, the user editor, the printed log and the guard on the last administrator. init gives each
 * test a new TestFolder with the same three users, so no test sees another's changes. Dialogs are
 * driven by filling their fields and calling their click methods, while a ScriptedPrompter holds
 * the messages expected from them. The global Beall() carries the logged-in user and the rights,
 * and is reset before each test.
 */
#include "base/RuleRefusal.h"
#include "base/TBeall.h"
#include "store/SqlHelpers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"
#include "users/Login.h"
#include "users/LoginLog.h"
#include "users/PasswordHash.h"
#include "users/TqrNaplo.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRun.h"
#include "users/Users.h"
#include "users/ui/Tfrm_Felhasznalo.h"
#include "users/ui/Tfrm_FelhasznaloSzerkeszt.h"
#include "users/ui/Tfrm_Login.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// Takes one letter per right in the order of the columns: "ININ" gives rendszergazda and lehetb
// but not iras and lehets. The password goes in exactly as passed, so a test can store a hash,
// plain text or nothing; olvasas is set to N.
void addUser(const QString& name, const QString& storedPassword, const QString& flags /* admin, iras, b, s */)
{
    RunSql(QStringLiteral("INSERT INTO felhasznalo (felhasznalo, jelszo, rendszergazda, iras, lehetb, lehets, olvasas) "
                          "VALUES (?, ?, ?, ?, ?, ?, 'N')"),
           {name, storedPassword, flags.mid(0, 1), flags.mid(1, 1), flags.mid(2, 1), flags.mid(3, 1)});
}

QString stored(const QString& name)
{
    // Reads the raw column, so a test can tell plain text from a hash and notice a rewritten
    // value.
    return QueryValue(QStringLiteral("SELECT jelszo FROM felhasznalo WHERE felhasznalo = ?"), {name}).toString();
}

// The log as "name/I", oldest first.
QStringList logRows()
{
    QStringList rows;
    // Sorted by the naplo column and not by datum, so rows with equal times cannot change places.
    QueryToList(QStringLiteral("SELECT felhasznalo || '/' || sikeres AS r FROM naplo ORDER BY naplo"), QStringLiteral("r"), rows);
    return rows;
}

}

// The login check, the login dialog with its log and its "Új jelszó", the
// user editor's password rules and the thinning of the log.
class TestLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Sets up the three kinds of stored password: Anna has a hash, Béla an empty one although he
    // holds all four rights, and Régi plain text. The tests below rely on Anna being the one
    // administrator with a password.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        // Beall() is global, so the name and rights left by an earlier test's login would
        // otherwise carry over.
        Beall() = TBeall();
        addUser(QStringLiteral("Anna"), PasswordHash::make(QStringLiteral("Titok-1")), QStringLiteral("ININ"));
        addUser(QStringLiteral("Béla"), QString(), QStringLiteral("IIII"));
        addUser(QStringLiteral("Régi"), QStringLiteral("szerszam"), QStringLiteral("NINI"));
    }
    // Destroying the folder closes the shared database connection, and on the server also drops
    // the database, before the next init opens a new one.
    void cleanup() { m_folder.reset(); }

    // The rights column is left empty for the refused rows, because check() compares rights only
    // after a successful login.
    void check_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("rights");
        using R = Login::Result;
        QTest::newRow("unknown user") << "Senki" << "Titok-1" << int(R::UnknownUser) << "";
        // An empty password never matches, not even an empty stored one, so Béla cannot log in
        // until he is given a password.
        QTest::newRow("empty stored password") << "Béla" << "" << int(R::UnknownUser) << "";
        // Differs from Anna's password in the case of the first letter alone, so it pins down that
        // case counts.
        QTest::newRow("wrong password") << "Anna" << "titok-1" << int(R::WrongPassword) << "";
        // Matched with LIKE, "A%" would find Anna, and her correct password would then let the
        // caller in.
        QTest::newRow("name is not a pattern") << "A%" << "Titok-1" << int(R::UnknownUser) << "";
        // Joined into the SQL text, this name would make the condition true for every row; as a
        // bound value it is just a name nobody has.
        QTest::newRow("apostrophe in the name") << "x' OR '1'='1" << "" << int(R::UnknownUser) << "";
        QTest::newRow("right password") << "Anna" << "Titok-1" << int(R::Ok) << "ININ";
    }
    void check()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, result);
        QFETCH(QString, rights);
        Login::Rights r;
        QCOMPARE(int(Login::check(user, password, &r)), result);
        if (result == int(Login::Result::Ok)) {
            // Rebuilds the four letters in the order addUser takes them, so the data row can
            // repeat the string Anna was created with.
            const QString got = QString(r.rendszergazda ? "I" : "N") + (r.iras ? "I" : "N") + (r.lehetb ? "I" : "N")
                + (r.lehets ? "I" : "N");
            QCOMPARE(got, rights);
        }
    }

    // Régi's plain password passes through three states: a failed try leaves it as it is, the
    // first successful login replaces it with a hash, and the next login must then succeed against
    // that hash with the same password.
    void plainPasswordIsReplacedByItsHashAtFirstLogin()
    {
        QCOMPARE(int(Login::check(QStringLiteral("Régi"), QStringLiteral("rossz"))), int(Login::Result::WrongPassword));
        QCOMPARE(stored(QStringLiteral("Régi")), QStringLiteral("szerszam"));
        QCOMPARE(int(Login::check(QStringLiteral("Régi"), QStringLiteral("szerszam"))), int(Login::Result::Ok));
        QVERIFY(PasswordHash::isHash(stored(QStringLiteral("Régi"))));
        // A stored value that passes isHash but still carries the readable password would be
        // caught here.
        QVERIFY(!stored(QStringLiteral("Régi")).contains(QStringLiteral("szerszam")));
        QCOMPARE(int(Login::check(QStringLiteral("Régi"), QStringLiteral("szerszam"))), int(Login::Result::Ok));
        // A hash typed as the password is no key.
        QCOMPARE(int(Login::check(QStringLiteral("Régi"), stored(QStringLiteral("Régi")))), int(Login::Result::WrongPassword));
    }

    // Runs six tries on one dialog, five refused and the sixth accepted, since the dialog counts
    // failures across tries and across names.
    void dialogLogsEveryTryUnderTheTypedNameAndSlowsRepeatedFailures()
    {
        ScriptedPrompter prompter;
        Tfrm_Login dlg;
        QList<int> waits;
        // Replaces the real wait, so the test records the requested seconds and does not sleep.
        dlg.setWaitFunction([&](int s) { waits << s; });
        const auto tryLogin = [&](const QString& user, const QString& password) {
            dlg.userEdit()->setText(user);
            dlg.passwordEdit()->setText(password);
            dlg.okClicked();
        };
        prompter.expectError(QStringLiteral("Érvénytelen felhasználó"));
        tryLogin(QStringLiteral("Senki"), QStringLiteral("x"));
        // The expectations are queued before the tries that use them up, one for each refused try.
        for (int i = 0; i < 4; ++i)
            prompter.expectError(QStringLiteral("Érvénytelen felhasználó, vagy jelszó"));
        for (int i = 0; i < 4; ++i)
            tryLogin(QStringLiteral("Anna"), QStringLiteral("rossz"));
        QVERIFY(prompter.verify());
        // Senki's try and Anna's first two follow at most two failures and ask for no wait. Anna's
        // third follows three failures and waits 1 second, her fourth follows four and waits 2.
        QCOMPARE(waits, (QList<int>{1, 2}));
        QVERIFY(!dlg.isVisible() && dlg.result() != QDialog::Accepted);
        // The typed name is in Beall() even after a refused try, so the name alone does not show
        // that somebody is logged in.
        QCOMPARE(Beall().felhasznalo, QStringLiteral("Anna"));

        tryLogin(QStringLiteral("Anna"), QStringLiteral("Titok-1"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The wait comes before the answer whatever the password: the correct one, after five
        // failures, still waits 4 seconds.
        QCOMPARE(waits, (QList<int>{1, 2, 4}));
        const TBeall& b = Beall();
        // The four flags match the "ININ" Anna was stored with.
        QVERIFY(b.rendszergazda && !b.iras && b.lehetb && !b.lehets);
        QCOMPARE(b.felhasznalo, QStringLiteral("Anna"));
        // The unknown name is logged like the known one, and the five refusals stay beside the
        // success.
        QCOMPARE(logRows(), (QStringList{"Senki/N", "Anna/N", "Anna/N", "Anna/N", "Anna/N", "Anna/I"}));
        // The moment of the try is kept, today's date first.
        QVERIFY(QueryStr(QStringLiteral("SELECT max(datum) FROM naplo"))
                    .startsWith(QDate::currentDate().toString(Qt::ISODate) + QLatin1Char(' ')));

        // Up to two failures cost nothing. From the third on, the wait doubles as 1, 2, 4, 8, 16,
        // so seven failures give 16; the eighth would give 32 and is held at the limit of 30.
        QCOMPARE(Login::delayBeforeAnswer(2), 0);
        QCOMPARE(Login::delayBeforeAnswer(7), 16);
        QCOMPARE(Login::delayBeforeAnswer(8), 30);
        QCOMPARE(Login::delayBeforeAnswer(100), 30);
    }

    // A NUL pasted into the login's fields is dropped as it comes in, so
    // the try is checked and logged under the name as it reads (the
    // server refuses any text holding a NUL, its log row with it).
    void nulIsDroppedAtInput()
    {
        ScriptedPrompter prompter;
        Tfrm_Login dlg;
        // An empty function takes the place of the wait, as the length of the delay does not
        // matter here.
        dlg.setWaitFunction([](int) {});
        const QChar nul(0);
        // insert() adds text at the cursor as a paste does, while setText further down replaces
        // the whole field; both ways in must drop the NUL.
        dlg.userEdit()->insert(QStringLiteral("Sen") + nul + QStringLiteral("ki"));
        dlg.passwordEdit()->insert(QStringLiteral("x") + nul);
        QCOMPARE(dlg.userEdit()->text(), QStringLiteral("Senki"));
        // Six characters went in and five remain, so the cursor must stand at 5, behind the last
        // one, and not at a position past the end.
        QCOMPARE(dlg.userEdit()->cursorPosition(), 5);
        prompter.expectError(QStringLiteral("Érvénytelen felhasználó"));
        dlg.okClicked();
        QVERIFY(prompter.verify());
        QCOMPARE(logRows(), QStringList{QStringLiteral("Senki/N")});
        // Without the NUL this reads Anna, so the login succeeds and the log row carries her plain
        // name.
        dlg.userEdit()->setText(QStringLiteral("An") + nul + QStringLiteral("na"));
        dlg.passwordEdit()->setText(QStringLiteral("Titok-1"));
        dlg.okClicked();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(logRows(), (QStringList{QStringLiteral("Senki/N"), QStringLiteral("Anna/I")}));
    }

    // Takes one dialog through three rounds: a wrong current password, two new passwords that
    // differ, and two that agree. Only the last may change the stored password, and none of them
    // counts as a login.
    void newPassword()
    {
        ScriptedPrompter prompter;
        Tfrm_Login dlg;
        dlg.setWaitFunction([](int) {});
        // Kept to show that the two refused rounds leave the stored text exactly as it was.
        const QString before = stored(QStringLiteral("Anna"));
        dlg.userEdit()->setText(QStringLiteral("Anna"));

        // A wrong current password: nothing asked, changed or logged.
        dlg.passwordEdit()->setText(QStringLiteral("rossz"));
        prompter.expectError(QStringLiteral("Érvénytelen felhasználó, vagy jelszó"));
        dlg.newPasswordClicked();
        QVERIFY(prompter.verify());
        QCOMPARE(stored(QStringLiteral("Anna")), before);
        QVERIFY(logRows().isEmpty());

        // The two new ones differ.
        dlg.passwordEdit()->setText(QStringLiteral("Titok-1"));
        // The current password is right this time, so the dialog goes on to ask for the new one
        // twice; the answers Uj-2 and Uj-3 must be refused as unequal.
        prompter.expect(PromptKind::MaskedText, QStringLiteral("Add meg az új jelszót"), true, QStringLiteral("Uj-2"));
        prompter.expect(PromptKind::MaskedText, QStringLiteral("Add újra az új jelszót"), true, QStringLiteral("Uj-3"));
        prompter.expectError(QStringLiteral("A megadott jelszavak nem egyezőek"));
        dlg.newPasswordClicked();
        QVERIFY(prompter.verify());
        QCOMPARE(stored(QStringLiteral("Anna")), before);
        QCOMPARE(prompter.prompts().at(1).caption, QStringLiteral("Jelszó megadása"));
        // The question has to name the asterisk as its mask, so the new password is not readable
        // while it is typed.
        QCOMPARE(prompter.prompts().at(1).extra.toString(), QStringLiteral("*"));

        dlg.passwordEdit()->setText(QStringLiteral("Titok-1"));
        prompter.expect(PromptKind::MaskedText, QStringLiteral("Add meg az új jelszót"), true, QStringLiteral("Uj-2"));
        prompter.expect(PromptKind::MaskedText, QStringLiteral("Add újra az új jelszót"), true, QStringLiteral("Uj-2"));
        prompter.expectInfo(QStringLiteral("Jelszó változtatás kész."));
        dlg.newPasswordClicked();
        QVERIFY(prompter.verify());
        // Changing the password does not log the user in: the dialog is still waiting for OK.
        QVERIFY(dlg.result() != QDialog::Accepted);
        // The old password must stop working as well as the new one start.
        QCOMPARE(int(Login::check(QStringLiteral("Anna"), QStringLiteral("Titok-1"))), int(Login::Result::WrongPassword));
        QCOMPARE(int(Login::check(QStringLiteral("Anna"), QStringLiteral("Uj-2"))), int(Login::Result::Ok));
        // Still empty after the change and after two direct calls of Login::check: rows in naplo
        // come from tries in the dialog, not from the check itself.
        QVERIFY(logRows().isEmpty());
    }

    // Takes the editor through creating Csaba and then changing Anna. The second half needs the
    // first, because Csaba's name must already be taken there.
    void userEditor()
    {
        ScriptedPrompter prompter;
        {
            // An empty name with a default User opens the editor for a new user.
            Tfrm_FelhasznaloSzerkeszt editor{QString(), Users::User()};
            editor.nameEdit()->setText(QStringLiteral("Csaba"));
            // A name without a password is incomplete for a new user, unlike for an existing one
            // further down.
            prompter.expectError(QStringLiteral("Hiányos adat megadás"));
            editor.okClicked();
            editor.passwordEdit()->setText(QStringLiteral("abc"));
            editor.againEdit()->setText(QStringLiteral("abd"));
            prompter.expectError(QStringLiteral("Hibás jelszó megadás"));
            editor.okClicked();
            editor.againEdit()->setText(QStringLiteral("abc"));
            // Box 1 stands for iras; the boxes follow the order rendszergazda, iras, lehetb,
            // lehets.
            editor.rightBox(1)->setChecked(true);
            // No message is queued for this click, as name, password and repetition are now all in
            // order.
            editor.okClicked();
            QCOMPARE(editor.result(), int(QDialog::Accepted));
            QVERIFY(prompter.verify());
        }
        // The five letters are the rights in column order: only the second, iras, was ticked,
        // which gives NINNN.
        QCOMPARE(QueryStr(QStringLiteral("SELECT rendszergazda || iras || lehetb || lehets || olvasas FROM felhasznalo "
                                         "WHERE felhasznalo = 'Csaba'")),
                 QStringLiteral("NINNN"));
        // The editor stores a hash straight away, so Csaba never has the plain text that Régi
        // starts with.
        QVERIFY(PasswordHash::isHash(stored(QStringLiteral("Csaba"))));
        QCOMPARE(int(Login::check(QStringLiteral("Csaba"), QStringLiteral("abc"))), int(Login::Result::Ok));

        // An existing user: the password fields start empty and, left so,
        // keep the password; a name already used is refused.
        const QString hash = stored(QStringLiteral("Anna"));
        {
            Tfrm_FelhasznaloSzerkeszt editor(QStringLiteral("Anna"), Users::read(QStringLiteral("Anna")));
            QVERIFY(editor.passwordEdit()->text().isEmpty() && editor.againEdit()->text().isEmpty());
            // The boxes must show the stored rights, here Anna's "ININ": the first is ticked, the
            // second is not.
            QVERIFY(editor.rightBox(0)->isChecked() && !editor.rightBox(1)->isChecked());
            editor.nameEdit()->setText(QStringLiteral("Csaba"));
            // A name in use is refused with the same message as missing data.
            prompter.expectError(QStringLiteral("Hiányos adat megadás"));
            editor.okClicked();
            QVERIFY(prompter.verify());
            // The refused editor stays usable: putting back the user's own name is not taken for a
            // duplicate, and the same window can then be accepted.
            editor.nameEdit()->setText(QStringLiteral("Anna"));
            editor.rightBox(3)->setChecked(true);
            editor.okClicked();
            QCOMPARE(editor.result(), int(QDialog::Accepted));
        }
        // Had the empty fields been stored as a password, Anna could no longer log in, because an
        // empty stored password is refused.
        QCOMPARE(stored(QStringLiteral("Anna")), hash);
        QCOMPARE(QueryStr(QStringLiteral("SELECT lehets FROM felhasznalo WHERE felhasznalo = 'Anna'")), QStringLiteral("I"));
    }

    void oldLogEntriesGoFromThirtyDaysBack()
    {
        // A fixed date keeps the limits the same on every run: 31 days back is 2024-02-29, 30 days
        // back is 2024-03-01 and 29 days back is 2024-03-02.
        const QDate today(2024, 3, 31);
        // The number of days serves as the user name, so logRows() shows directly which rows
        // remain. The time is the last second of the day, so the row 30 days back goes only if
        // whole dates are compared.
        for (int days : {31, 30, 29, 0})
            RunSql(QStringLiteral("INSERT INTO naplo (felhasznalo, datum, sikeres) VALUES (?, ?, 'I')"),
                   {QString::number(days), today.addDays(-days).toString(Qt::ISODate) + QStringLiteral(" 23:59:59")});
        // The two rows deleted are those 31 and 30 days old; the limit day itself goes too.
        QCOMPARE(LoginLog::deleteOld(today), 2);
        QCOMPARE(logRows(), (QStringList{"29/I", "0/I"}));
    }

    void printedLogSaysIgenOrNemUnderTheOwner()
    {
        SKIP_FONT_LAYOUT_UNDER_WINE();
        // The newer row is inserted first, so the page can show the older one first only if the
        // report sorts by date.
        RunSql(QStringLiteral("INSERT INTO naplo (felhasznalo, datum, sikeres) VALUES ('Anna', '2024-03-02 08:05:12', 'I'), "
                              "('Senki', '2024-03-01 17:00:00', 'N')"));
        TqrNaplo report;
        // Declared after the report and so destroyed before it, also when a failed check leaves
        // the test early.
        ReportCloser closer(report);
        report.open();
        const QStringList texts = LayoutReport(report).pageTexts(0);
        QVERIFY(texts.contains(QStringLiteral("Belépési napló")));
        QVERIFY(texts.contains(QStringLiteral("Saját cég neve")));
        // By date: the older failed try first.
        const int senki = texts.indexOf(QStringLiteral("Senki"));
        const int anna = texts.indexOf(QStringLiteral("Anna"));
        // indexOf gives -1 for a missing text; the first condition rules that out for Senki, and
        // the second then does so for Anna.
        QVERIFY(senki >= 0 && anna > senki);
        // The texts of a row follow each other in the list: the name, then the time, then Igen or
        // Nem. The stored 2024-03-01 is printed with dots.
        QCOMPARE(texts.value(senki + 1), QStringLiteral("2024.03.01 17:00:00"));
        QCOMPARE(texts.value(senki + 2), QStringLiteral("Nem"));
        QCOMPARE(texts.value(anna + 2), QStringLiteral("Igen"));
    }

    void switchingLoginsOnNeedsAnAdministratorWithPassword()
    {
        QVERIFY(Users::administratorWithPasswordExists());
        ExecSql(QStringLiteral("UPDATE felhasznalo SET rendszergazda = 'N' WHERE felhasznalo = 'Anna'"));
        // Each remaining user lacks one half: Béla has the right but no password, Régi a password
        // but not the right.
        QVERIFY(!Users::administratorWithPasswordExists()); // Béla is one, without a password
    }

    // While logins are on, the last administrator who can log in is
    // neither deleted nor demoted, and nobody takes the right from himself;
    // with logins off anything goes. Anna is the one administrator with a
    // password (Béla has none).
    void lastAdministratorStays()
    {
        // True only for a RuleRefusal whose message contains the given part. A change that goes
        // through gives false, and so does a refusal for another reason, whose message is printed
        // to help find the cause.
        const auto refused = [](const std::function<void()>& change, const QString& part) {
            try {
                change();
            } catch (const RuleRefusal& e) {
                if (e.message().contains(part))
                    return true;
                qWarning("%s", qPrintable(e.message()));
            }
            return false;
        };
        // Reads the user back and changes one flag, so the other rights are stored again
        // unchanged.
        const auto demote = [](const QString& name) {
            Users::User u = Users::read(name);
            u.rendszergazda = false;
            Users::store(name, u, QString());
        };
        const auto isAdmin = [](const QString& name) { return Users::read(name).rendszergazda; };
        // Turns logins on in the store; the guard on the last administrator applies only while
        // they are on.
        ExecSql(QStringLiteral("UPDATE beallit SET vanbelep = 'I'"));
        QVERIFY(refused([] { Users::remove(QStringLiteral("Anna")); }, QStringLiteral("utolsó rendszergazda")));
        QVERIFY(refused([&] { demote(QStringLiteral("Anna")); }, QStringLiteral("utolsó rendszergazda")));
        QVERIFY(isAdmin(QStringLiteral("Anna")));
        // Through the windows: the list's delete and the editor's OK say so.
        {
            ScriptedPrompter prompter;
            // The list first asks for confirmation and only after the yes reports the refusal, so
            // two prompts are queued for one deletion.
            prompter.expectYesNo(QStringLiteral("Valóban töröljem a sort?"), true);
            prompter.expectError(QStringLiteral("utolsó rendszergazda"));
            Tfrm_Felhasznalo list;
            list.openList(QStringLiteral("Anna"));
            list.deleteUser();
            Tfrm_FelhasznaloSzerkeszt editor(QStringLiteral("Anna"), Users::read(QStringLiteral("Anna")));
            editor.rightBox(0)->setChecked(false);
            prompter.expectError(QStringLiteral("utolsó rendszergazda"));
            editor.okClicked();
            // After the refusal the editor must not close as if the change had been saved.
            QVERIFY(editor.result() != int(QDialog::Accepted));
            QVERIFY(prompter.verify());
        }
        QVERIFY(isAdmin(QStringLiteral("Anna")));

        // With a second administrator either may go, but not both.
        addUser(QStringLiteral("Cecil"), PasswordHash::make(QStringLiteral("c")), QStringLiteral("INNN"));
        // Allowed now, because Cecil is an administrator with a password; this in turn makes Cecil
        // the last one.
        demote(QStringLiteral("Anna"));
        QVERIFY(!isAdmin(QStringLiteral("Anna")));
        QVERIFY(refused([] { Users::remove(QStringLiteral("Cecil")); }, QStringLiteral("utolsó rendszergazda")));

        // One's own right stays, whoever else is left.
        addUser(QStringLiteral("Dóra"), PasswordHash::make(QStringLiteral("d")), QStringLiteral("INNN"));
        // Makes Cecil the logged-in user. Dóra is a second administrator by now, so the rule about
        // the last one cannot be what refuses the next change.
        Beall().vanbelep = true;
        Beall().felhasznalo = QStringLiteral("Cecil");
        QVERIFY(refused([&] { demote(QStringLiteral("Cecil")); }, QStringLiteral("saját rendszergazdai jogodat")));
        // Cecil may take the right from somebody else, since he keeps his own.
        demote(QStringLiteral("Dóra"));
        QVERIFY(!isAdmin(QStringLiteral("Dóra")));

        // Logins off: nobody is locked out, so nothing is refused.
        Beall() = TBeall();
        ExecSql(QStringLiteral("UPDATE beallit SET vanbelep = 'N'"));
        Users::remove(QStringLiteral("Cecil"));
        // Béla is still an administrator but has no password, so with Cecil gone nobody counts,
        // which is accepted while logins are off.
        QVERIFY(!Users::administratorWithPasswordExists());
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

// Supplies main(), which runs the private slots as tests. The class is declared in a .cpp file, so
// its moc output has to be included below it.
QTEST_MAIN(TestLogin)
#include "tst_Login.moc"
