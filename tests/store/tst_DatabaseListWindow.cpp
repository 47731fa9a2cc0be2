/*
 * Drives the start-up chooser, the database list window and the entry editor as widgets, and
 * checks what they show, ask and store. The tests that need settings create a TestFolder, seed the
 * list with DatabaseList::write, open the window, act on it, then close it with reject() and read
 * the settings back. Messages go to a ScriptedPrompter: the expected ones are queued before the
 * action, and verify() is asked once it is over. Slots ending in _data supply the rows for the
 * slot of the same name.
 */
#include "base/AppPaths.h"
#include "store/Database.h"
#include "store/DatabaseList.h"
#include "base/IniFile.h"
#include "store/ui/DatabaseListModel.h"
#include "store/ui/DataGrid.h"
#include "store/ui/Tfrm_AdatbazisNyitBDE.h"
#include "store/ui/Tfrm_AdatbazisokBDE.h"
#include "store/ui/Tfrm_AdatbazisokBDE_Szerkeszt.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QTimer>
#include <QDir>
#include <QListWidget>
#include <QTableView>
#include <QTest>

// The start-up chooser and the database list window.
class TestDatabaseListWindow : public QObject
{
    Q_OBJECT
private:
    // Reads the names from the model row by row, so a comparison checks the order shown as well as
    // the content.
    static QStringList shownNames(const Tfrm_AdatbazisokBDE& w)
    {
        QStringList out;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            out << w.model()->row(r).adatbazis_nev;
        return out;
    }

private Q_SLOTS:
    void chooserOk_data()
    {
        QTest::addColumn<QString>("path"); // "@" stands for an existing folder
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("missing folder") << "/nincs/ilyen/mappa" << true << false;
        QTest::newRow("existing folder") << "@" << true << true;
        // With the folder filled in, this path has a blank at each end and a separator before the
        // last one; the chooser must still find the folder.
        QTest::newRow("blanks and trailing separator") << " @/ " << true << true;
        QTest::newRow("no selection") << "@" << false << false;
    }
    void chooserOk()
    {
        QFETCH(QString, path);
        QFETCH(bool, selected);
        QFETCH(bool, accepted);
        TestFolder folder;
        // Only the "@" is replaced, so blanks and separators around it reach the dialog untouched.
        // The missing folder has no "@" and stays as written.
        path.replace("@", folder.root());
        ScriptedPrompter prompter;
        // A message is queued only for a selected entry whose folder is missing; the refusal for
        // want of a selection has none.
        if (selected && !accepted)
            prompter.expectError(QString::fromUtf8("Nem létező adatbázis mappa"));
        // The second argument holds raw entries of the form name;folder; in the same order as the
        // names. Only the second entry gets the path under test, so judging the wrong row would
        // show.
        Tfrm_AdatbazisNyitBDE dlg({"Egy", "Ketto"}, {"Egy;/x;", "Ketto;" + path + ";"}, "cap");
        dlg.list()->setCurrentRow(1);
        // Clearing the selection leaves the current row at 1. The dialog must therefore go by the
        // selection, or this row would be accepted with index 1.
        if (!selected)
            dlg.list()->clearSelection();
        dlg.okClicked();
        // The dialog is never shown or executed. A QDialog starts with the result Rejected, so a
        // refusal has to leave it as it was.
        QCOMPARE(dlg.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dlg.chosenIndex(), accepted ? 1 : -1);
        QVERIFY(prompter.verify());
    }

    void listWritesBackInShownOrder_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QStringList>("written");
        // Accent and case do not part the letters here: "ábra" comes before "alma" because b
        // precedes l, and "Bolt" follows both. Plain character codes would put "Bolt" first and
        // "ábra" last.
        QTest::newRow("by name") << 0 << QStringList{QString::fromUtf8("ábra;/c;"), "alma;/a;", "Bolt;/b;"};
        QTest::newRow("by folder") << 1 << QStringList{"alma;/a;", "Bolt;/b;", QString::fromUtf8("ábra;/c;")};
    }
    void listWritesBackInShownOrder()
    {
        QFETCH(int, sortColumn);
        QFETCH(QStringList, written);
        TestFolder folder;
        IniFile& ini = AppPaths::ini();
        // Written in an order that matches neither expected result, so the window has to sort for
        // either row to pass.
        DatabaseList::write(ini, {{"Bolt", "/b"}, {"alma", "/a"}, {QString::fromUtf8("ábra"), "/c"}});
        {
            // The inner scope destroys the window before the settings are read, so nothing it
            // still holds can affect the comparison.
            Tfrm_AdatbazisokBDE w;
            QCOMPARE(w.windowTitle(), QString::fromUtf8("Adatbázisok"));
            // The first number is the count of entries; the second is 1 while the first row is
            // current.
            QCOMPARE(w.statusText(), QString("3: 1"));
            w.sortByColumn(sortColumn);
            QCOMPARE(w.grid()->columnColor(sortColumn), HighlightColor());
            // The columns are 0 and 1, so 1 - sortColumn is the other one: the highlight must mark
            // the sorted column and not both.
            QVERIFY(w.grid()->columnColor(1 - sortColumn) != HighlightColor());
            QVERIFY(w.findChild<QAction*>("aArchival")->isVisible());
            QVERIFY(w.findChild<QAction*>("aArchival")->isEnabled());
            w.reject();
        }
        // A new IniFile on the settings path reads what was stored, not what the shared object
        // from AppPaths::ini() has in memory.
        QCOMPARE(DatabaseList::rawEntries(IniFile(AppPaths::settingsFile())), written);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("Igen") << true << QStringList{"alma", "Bolt"};
        QTest::newRow("Nem") << false << QStringList{QString::fromUtf8("ábra"), "alma", "Bolt"};
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, yes);
        QFETCH(QStringList, left);
        TestFolder folder;
        DatabaseList::write(AppPaths::ini(), {{"Bolt", "/b"}, {"alma", "/a"}, {QString::fromUtf8("ábra"), "/c"}});
        ScriptedPrompter prompter;
        prompter.expectYesNo(QString::fromUtf8("Valóban töröljem az adatbázist a listából?"), yes);
        Tfrm_AdatbazisokBDE w;
        // Row 0 is "ábra" although it was written last, since the window opens sorted by name.
        // That is why "Igen" leaves "alma" and "Bolt".
        w.setCurrentRow(0);
        w.findChild<QAction*>("aTorol")->trigger();
        QCOMPARE(prompter.prompts().constFirst().caption, QString::fromUtf8("Megerősítés"));
        QCOMPARE(shownNames(w), left);
        QCOMPARE(w.statusText(), QString::number(left.size()) + ": 1");
        w.reject();
        // The removal has to reach the settings when the window closes, not just the model; after
        // "Nem" all three entries are still there.
        QCOMPARE(DatabaseList::entries(AppPaths::ini()).size(), left.size());
        QVERIFY(prompter.verify());
    }

    void newEntryKeptOnlyAfterOk_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("OK") << true << QStringList{"alma", "Bolt", "Cserepes"};
        QTest::newRow("Mégsem") << false << QStringList{"alma", "Bolt"};
    }
    void newEntryKeptOnlyAfterOk()
    {
        QFETCH(bool, ok);
        QFETCH(QStringList, shown);
        TestFolder folder;
        DatabaseList::write(AppPaths::ini(), {{"Bolt", "/b"}, {"alma", "/a"}});
        Tfrm_AdatbazisokBDE w;
        // newEntry() blocks while its modal editor is open. The zero timer is queued beforehand
        // and fires inside the editor's event loop, where it can fill in the fields and press a
        // button.
        QTimer::singleShot(0, [ok] {
            auto* editor = qobject_cast<Tfrm_AdatbazisokBDE_Szerkeszt*>(QApplication::activeModalWidget());
            QVERIFY(editor);
            editor->nameEdit()->setText("Cserepes");
            editor->pathEdit()->setText("/c");
            editor->findChild<QPushButton*>(ok ? "btnOK" : "btnMegsem")->click();
        });
        w.newEntry();
        QCOMPARE(shownNames(w), shown);
        // "Cserepes" sorts behind "alma" and "Bolt", so its row is 2: after OK the window moves to
        // the new entry at its sorted place.
        if (ok)
            QCOMPARE(w.currentRow(), 2);
        w.reject();
        QCOMPARE(DatabaseList::entries(AppPaths::ini()).size(), shown.size());
    }

    // "Mappa" / "Kiszolgáló": an address opens on its choice, the folder
    // browser is off for it, and switching back and forth loses neither text.
    void entryEditorChoosesFolderOrServer()
    {
        TestFolder folder;
        Tfrm_AdatbazisokBDE_Szerkeszt server("Központ", "postgresql://raktar/kelvora");
        // The constructor picks the choice from the form of the path it is given: an address
        // selects the server, a plain folder path the folder.
        QVERIFY(server.serverChoice()->isChecked());
        QVERIFY(!server.findChild<QToolButton*>("btnTallozas")->isEnabled());
        Tfrm_AdatbazisokBDE_Szerkeszt editor("Bolt", "/adat/bolt");
        QVERIFY(editor.folderChoice()->isChecked());
        editor.serverChoice()->setChecked(true);
        // Each choice has a text of its own. The server side has none yet, so path() is empty and
        // the folder does not carry over into it.
        QCOMPARE(editor.path(), QString());
        editor.pathEdit()->setText("postgresql://raktar/bolt");
        editor.folderChoice()->setChecked(true);
        QCOMPARE(editor.path(), QString("/adat/bolt"));
        QVERIFY(editor.findChild<QToolButton*>("btnTallozas")->isEnabled());
        editor.serverChoice()->setChecked(true);
        QCOMPARE(editor.path(), QString("postgresql://raktar/bolt"));
    }

    // The TLS choice of a server entry lands in its address and is read
    // back from it; the CA file is asked only for a verified server.
    void entryEditorKeepsTheTlsSetting()
    {
        TestFolder folder;
        // The address already has a parameter, which must survive each change of the TLS choice;
        // the new ones are joined to it with "&".
        Tfrm_AdatbazisokBDE_Szerkeszt editor("Központ", "postgresql://kelvora@raktar/kelvora?connect_timeout=5");
        QCOMPARE(editor.tlsChoice()->currentIndex(), 0);
        QVERIFY(!editor.caFileEdit()->isEnabled());
        // Found by its stored data, not by its label, so the wording of the list can change
        // without breaking the test.
        editor.tlsChoice()->setCurrentIndex(editor.tlsChoice()->findData("verify-full"));
        QVERIFY(editor.caFileEdit()->isEnabled());
        QTest::keyClicks(editor.caFileEdit(), "C:/Kelvora/ca.pem");
        QCOMPARE(editor.path(),
                 QString("postgresql://kelvora@raktar/kelvora?connect_timeout=5&sslmode=verify-full&sslrootcert=C:/Kelvora/ca.pem"));
        // Built from the address the first editor produced, to prove that what is written can be
        // read back.
        Tfrm_AdatbazisokBDE_Szerkeszt again("Központ", editor.path());
        QCOMPARE(again.tlsChoice()->currentData().toString(), QString("verify-full"));
        QCOMPARE(again.caFileEdit()->text(), QString("C:/Kelvora/ca.pem"));
        // The first choice stands for no TLS setting in the address: it takes out both the mode
        // and the CA file and leaves the timeout alone.
        again.tlsChoice()->setCurrentIndex(0);
        QCOMPARE(again.path(), QString("postgresql://kelvora@raktar/kelvora?connect_timeout=5"));
        Tfrm_AdatbazisokBDE_Szerkeszt folderEntry("Bolt", "/adat/bolt");
        QVERIFY(!folderEntry.tlsChoice()->isEnabled());
    }

    void testActionChecksTheFolder()
    {
        TestFolder folder;
        DatabaseList::write(AppPaths::ini(), {{"a", folder.root()}, {"b", "/nincs/ilyen"}});
        ScriptedPrompter prompter;
        // Queued in the order of the two tests below: row 0 is the existing folder, row 1 the
        // missing one.
        prompter.expectInfo(QString::fromUtf8("Adatbázis mappa elérhető"))
            .expectError(QString::fromUtf8("Nem létező adatbázis mappa"));
        Tfrm_AdatbazisokBDE w;
        w.setCurrentRow(0);
        w.testEntry();
        w.setCurrentRow(1);
        w.testEntry();
        QVERIFY(prompter.verify());
        w.reject();
    }

    // The test of a server entry asks the password as the program does: a
    // server that wants one is reachable, and a wrong password is said to
    // be wrong, not the server out of reach.
    void testActionAsksTheServerPassword()
    {
        if (!TestFolder::onServer())
            QSKIP("a server's login (the _server variant)");
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        QSqlQuery(Database::connection()).exec("CREATE ROLE kelvora_jelszo LOGIN PASSWORD 'titok'");
        // Works on a copy of the data folder's address and swaps only the user name, so the entry
        // points at the same server but logs in as the new role.
        const QString address = QString(Database::dataFolder()).replace("//postgres@", "//kelvora_jelszo@");
        Database::close();
        DatabaseList::write(AppPaths::ini(), {{"kiszolgalo", address}});
        ScriptedPrompter prompter;
        // Seven prompts for three tests. The first test is cancelled at once and reports a failed
        // login (2). The second gets a wrong password, is asked again with another text, is
        // cancelled and reports the wrong password (3). The third gets the right one and succeeds
        // (2), so it must ask afresh after the earlier failures.
        prompter.expect(PromptKind::MaskedText, "jelszót kér", false)
            .expectError("elérhető, de a bejelentkezés nem sikerült")
            .expect(PromptKind::MaskedText, "jelszót kér", true, "rossz")
            .expect(PromptKind::MaskedText, "A megadott jelszó hibás", false)
            .expectError("hibás jelszó")
            .expect(PromptKind::MaskedText, "jelszót kér", true, "titok")
            .expectInfo("Az adatbázis-kiszolgáló elérhető");
        Tfrm_AdatbazisokBDE w;
        w.setCurrentRow(0);
        for (int i = 0; i < 3; ++i)
            w.testEntry();
        QVERIFY(prompter.verify());
        // Looks through everything asked in all three tests: the message for an unreachable server
        // must not turn up in any of them.
        QVERIFY(!prompter.asked().join(' ').contains("nem érhető el"));
        w.reject();
    }
};

// The tests create widgets, so the main function must set up a QApplication. The moc include below
// is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDatabaseListWindow)
#include "tst_DatabaseListWindow.moc"
