/*
 * Tests that the main window's guarded actions obey the user's rights and that the login at start
 * fills those rights in or ends the start. Each test opens a new demo store and starts a real
 * Tfrm_Main through startMain or directly. The rights live in the global Beall(), which the start
 * fills and setRight then changes. Modal windows would block the test, so a ModalCloser on a timer
 * answers or closes them, while a ScriptedPrompter checks the messages.
 */
#include "app/ui/MainActions.h"
#include "app/ui/Tfrm_Main.h"
#include "base/AppPaths.h"
#include "app/MainSettings.h"
#include "base/IniFile.h"
#include "base/Services.h"
#include "store/Database.h"
#include "base/TBeall.h"
#include "store/SqlHelpers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "users/PasswordHash.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Closes every modal window that opens while it lives, noting its name.
class ModalCloser
{
public:
    // With a callback the dialog is handed over to it and not rejected, so the callback has to get
    // the dialog closed itself.
    explicit ModalCloser(std::function<void(QDialog*)> onOpen = nullptr)
        : m_onOpen(std::move(onOpen))
    {
        m_timer.setInterval(20);
        // A modal window runs its own event loop inside the call that opened it, and the timer
        // keeps firing there. This is how the test gets hold of a window while its own code is
        // still waiting.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            opened << d->objectName();
            if (m_onOpen)
                m_onOpen(d);
            else
                d->reject();
        });
        m_timer.start();
    }
    QStringList opened;

private:
    QTimer m_timer;
    std::function<void(QDialog*)> m_onOpen;
};

// Changes the right in memory only, not in felhasznalo; None changes nothing.
void setRight(MainRight right, bool on)
{
    TBeall& b = Beall();
    switch (right) {
    case MainRight::Rendszergazda: b.rendszergazda = on; break;
    case MainRight::Iras: b.iras = on; break;
    case MainRight::LehetB: b.lehetb = on; break;
    case MainRight::LehetS: b.lehets = on; break;
    case MainRight::None: break;
    }
}

// Rows of the tables a guarded window could change.
QString fingerprint()
{
    // Puts four row counts and the switches of beallit into one text, so a single comparison
    // before and after an action covers them all.
    return QueryStr(QStringLiteral(
        "SELECT (SELECT count(*) FROM mozgas) || '/' || (SELECT count(*) FROM felhasznalo) || '/' || "
        "(SELECT count(*) FROM naplo) || '/' || (SELECT count(*) FROM mert) || '/' || "
        "(SELECT group_concat(teljeskep || vanbelep || megjmodosit) FROM beallit)"));
}

}

// Every guarded action of the main window, with and without its right, and
// the login at start.
class TestRights : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase(QStringLiteral("Data"), true));
        Beall() = TBeall();
        AppPaths::ini().writeString(QStringLiteral("Archive"), QStringLiteral("LastArchive"),
                                    QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
        // Made after openDatabase, which for a new server database uses a ScriptedPrompter of its
        // own.
        m_prompter = std::make_unique<ScriptedPrompter>();
    }
    void cleanup()
    {
        // The window goes first, while the database and the prompter it may use still exist; the
        // folder, which closes the database, goes last.
        m_main.reset();
        // Null when init failed before creating it.
        if (m_prompter)
            QVERIFY(m_prompter->verify());
        m_prompter.reset();
        m_folder.reset();
    }

    void guardedActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("window");
        using R = MainRight;
        // The three texts differ in their ending or last word, and guardedActions compares them
        // exactly with the action's own message.
        const QString excl = QStringLiteral("Nincs jogosultság a művelethez!");
        const QString period = QStringLiteral("Nincs jogosultság a művelethez.");
        const QString func = QStringLiteral("Nincs jogosultság a funkcióhoz.");
        const struct {
            const char* action;
            R right;
            QString message;
            const char* window;
        } rows[] = {
            {"aFelhasznalo", R::Rendszergazda, func, "frm_Felhasznalo"},
            {"aBelepNaplo", R::Rendszergazda, func, "frm_Naplo"},
            {"aBeallit", R::Rendszergazda, excl, "frm_Beallit"},
            {"aSQL", R::Rendszergazda, period, "frm_SQL"},
            {"aDolgUndo", R::Rendszergazda, period, "frm_ToroltCikk"},
            {"aMe", R::Iras, excl, "frm_TorzsMe"},
            {"aTelephelyek", R::Iras, excl, "frm_TorzsUzem"},
            {"aMuszakok", R::Iras, excl, "frm_TorzsMuszak"},
            {"aBeosztas", R::Iras, excl, "frm_TorzsBeosztas"},
            {"aOkok", R::Iras, excl, "frm_TorzsOkok"},
            {"aBeszallito", R::Iras, excl, "frm_TorzsBeszallito"},
            {"aBevet", R::LehetB, period, "frm_Mozgas"},
            {"aSelejt", R::LehetS, period, "frm_Mozgas"},
        };
        // Each action gives two rows: "aMe without" expects the message and no window, "aMe with"
        // expects frm_TorzsMe and no message. An empty message is therefore the sign that the
        // right is held.
        for (const auto& r : rows) {
            QTest::addRow("%s without", r.action) << QString::fromLatin1(r.action) << int(r.right) << r.message << QString();
            QTest::addRow("%s with", r.action) << QString::fromLatin1(r.action) << int(r.right) << QString()
                                               << QString::fromLatin1(r.window);
        }
    }
    void guardedActions()
    {
        QFETCH(QString, action);
        QFETCH(int, right);
        QFETCH(QString, message);
        QFETCH(QString, window);
        const MainActionDef* def = MainActions::find(action);
        QVERIFY(def);
        QCOMPARE(int(def->right), right);
        if (!message.isEmpty())
            QCOMPARE(def->rightMessage, message);
        // Has to come before setRight: with logins off the start grants every right and would undo
        // a right taken away earlier.
        startMain();
        QAction* a = m_main->action(action);
        QVERIFY(a->isEnabled());
        // Only the right under test is missing.
        setRight(MainRight(right), message.isEmpty());
        const QString before = fingerprint();
        if (!message.isEmpty())
            m_prompter->expectError(message);
        // Must exist before the action runs, because runAction does not return while a modal
        // window is open.
        ModalCloser closer;
        m_main->runAction(action);
        QVERIFY(m_prompter->verify());
        if (message.isEmpty()) {
            // value(0) gives an empty string when nothing opened, so the comparison fails with a
            // readable result.
            QCOMPARE(closer.opened.value(0), window);
        } else {
            QVERIFY2(closer.opened.isEmpty(), qPrintable(closer.opened.join(',')));
            // A refused action must leave the tables as they were, besides showing its message.
            QCOMPARE(fingerprint(), before);
        }
    }

    void loginsOffGrantEveryRight()
    {
        // Kata has none of the rights, so the rights found after the start cannot come from a
        // stored user.
        ExecSql(QStringLiteral("INSERT INTO felhasznalo (felhasznalo, jelszo, rendszergazda, iras, lehetb, lehets) "
                               "VALUES ('Kata', 'x', 'N', 'N', 'N', 'N')"));
        startMain();
        const TBeall& b = Beall();
        QVERIFY(b.rendszergazda && b.iras && b.lehetb && b.lehets);
        QCOMPARE(b.felhasznalo, QStringLiteral("Rendszergazda"));
        // No login took place, so nothing may be logged.
        QCOMPARE(QueryInt(QStringLiteral("SELECT count(*) FROM naplo")), 0);
    }

    void loginAtStart()
    {
        ExecSql(QStringLiteral("UPDATE beallit SET vanbelep = 'I'"));
        RunSql(QStringLiteral("INSERT INTO felhasznalo (felhasznalo, jelszo, rendszergazda, iras, lehetb, lehets) "
                              "VALUES ('Kata', ?, 'N', 'I', 'N', 'N')"),
               {PasswordHash::make(QStringLiteral("kulcs"))});
        // Leaving the dialog ends the start.
        {
            ModalCloser closer;
            m_main = std::make_unique<Tfrm_Main>();
            m_main->setSplashEnabled(false);
            QVERIFY(!m_main->startOnOpenDatabase());
            QCOMPARE(closer.opened, QStringList{QStringLiteral("frm_Login")});
            m_main.reset();
        }
        // Opens the same subfolder again for the second start, so Kata and the login switch stored
        // above are still in it.
        QVERIFY(m_folder->openDatabase(QStringLiteral("Data")));
        // Fills in the login dialog by its object names and clicks OK from within the dialog's own
        // event loop, which lets startMain carry on.
        ModalCloser closer([](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("EditFelhasznalo"))->setText(QStringLiteral("Kata"));
            d->findChild<QLineEdit*>(QStringLiteral("EditJelszo"))->setText(QStringLiteral("kulcs"));
            d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        startMain();
        const TBeall& b = Beall();
        // The rights are Kata's stored N, I, N, N, not the full set given when logins are off.
        QVERIFY(!b.rendszergazda && b.iras && !b.lehetb && !b.lehets);
        QCOMPARE(b.felhasznalo, QStringLiteral("Kata"));
        QCOMPARE(QueryStr(QStringLiteral("SELECT felhasznalo || sikeres FROM naplo")), QStringLiteral("KataI"));
    }

    // Logins fail closed: when the switches cannot be read at the start
    // (another seat holds the store and the wait is given up with
    // "Mégsem"), the start ends with a message and no right is granted.
    void unreadSwitchesEndTheStart()
    {
        ExecSql(QStringLiteral("UPDATE beallit SET vanbelep = 'I'"));
        QString error;
        // A second connection to the same store plays the other seat.
        QSqlDatabase other = Database::openExtra(Database::dataFolder(), QStringLiteral("masik_gep"), &error);
        QVERIFY2(other.isOpen(), qPrintable(error));
        ExecSql(QStringLiteral("BEGIN EXCLUSIVE"), other);
        const auto previous = services().waitForOtherSeat;
        int asked = 0;
        // Counts the calls and answers no, which gives up the wait. The function refers to a local
        // variable, so the previous one is put back below.
        services().waitForOtherSeat = [&](int) {
            ++asked;
            return false; // "Mégsem"
        };
        m_prompter->expectError(MainSettings::SwitchesUnreadText());
        {
            ModalCloser closer;
            m_main = std::make_unique<Tfrm_Main>();
            m_main->setSplashEnabled(false);
            // All rights are switched on beforehand, so finding them off afterwards shows that the
            // failed start took them away.
            Beall().rendszergazda = Beall().iras = Beall().lehetb = Beall().lehets = true;
            QVERIFY(!m_main->startOnOpenDatabase());
            // The start ends before any login dialog appears.
            QVERIFY2(closer.opened.isEmpty(), qPrintable(closer.opened.join(',')));
        }
        services().waitForOtherSeat = previous;
        QVERIFY(m_prompter->verify());
        // Shows that the start really met the locked store and did not fail for another reason.
        QVERIFY(asked > 0);
        const TBeall& b = Beall();
        QVERIFY(!b.rendszergazda && !b.iras && !b.lehetb && !b.lehets);
        QVERIFY(!Database::connection().isOpen());
        // The application's own connection is closed by now, so the log is read through the other
        // one, once its transaction has ended.
        ExecSql(QStringLiteral("ROLLBACK"), other);
        QCOMPARE(QueryInt(QStringLiteral("SELECT count(*) FROM naplo"), -1, other), 0);
        other.close();
        // removeDatabase expects that no QSqlDatabase object still refers to the connection, so
        // the handle is emptied first.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("masik_gep"));
        m_main.reset();
    }

private:
    // Starts the main window on the store that init or the test has opened; with logins on, a
    // ModalCloser must already be there to answer the dialog.
    void startMain()
    {
        m_main = std::make_unique<Tfrm_Main>();
        m_main->setSplashEnabled(false);
        QVERIFY(m_main->startOnOpenDatabase());
        m_main->show();
    }

    // Members are destroyed in reverse order, so the window goes before the prompter and the
    // folder, as in cleanup().
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<Tfrm_Main> m_main;
};

QTEST_MAIN(TestRights)
#include "tst_Rights.moc"
