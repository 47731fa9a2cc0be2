/*
 * Runs the item, worker and holder dialogs against a store that init opens afresh for each test.
 * Some tests build a picker directly and drive its mode, search box and grid; the others call the
 * blocking entry functions, such as SelectHolding or WorkersNewHolder. For those, whenModal has to
 * be called first, because the entry function returns only when its window closes. What a picker
 * leaves behind is then checked in the returned value, the ini file or the tables.
 */
#include "base/Services.h"
#include "masterdata/Holders.h"
#include "masterdata/ui/MasterDataActions.h"
#include "masterdata/ui/Tfrm_CikkValaszt.h"
#include "masterdata/ui/Tfrm_CsopSzerkeszt.h"
#include "masterdata/ui/Tfrm_DolgValaszt.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
#include "store/ui/DataGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QDialog>
#include <QScopeGuard>
#include <QTimer>

namespace {
// Runs f on the modal window the entry operation is about to open.
template <typename F>
void whenModal(F f)
{
    // A zero-delay timer fires once an event loop runs, and the next one to run is that of the
    // modal window. Queued after the blocking call, it would never get its turn.
    QTimer::singleShot(0, [f] {
        QWidget* w = QApplication::activeModalWidget();
        // QVERIFY returns from this lambda only, so the test function goes on after a failure
        // here.
        QVERIFY(w);
        // A failed check must not leave the window waiting.
        const auto closer = qScopeGuard([w] {
            // f normally closes the window itself, and then isVisible is false and nothing is
            // rejected twice. A QVERIFY failing inside f only leaves f, so this still runs and
            // lets the blocked call return.
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        });
        f(w);
    });
}

// Gives the texts in the model's row order, so comparing with a list checks the sorting as well as
// the selection.
QStringList column(const QueryModel* m, const QString& field)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << ValueToText(m->value(r, field));
    return out;
}
}

// QtTest runs each private slot as a test, with init before it and cleanup after it; a helper
// declared as a slot here would be run as a test too.
class TestPickers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_folder.reset(new TestFolder);
        QVERIFY(m_folder->openDatabase("Data", true));
    }
    void cleanup()
    {
        // services() outlives the single test. Clearing the hook here rather than in the test that
        // sets it also covers a test that stopped at a failed check.
        services().groupMode = nullptr;
        m_folder.reset();
    }

    void filterModeKeepsItemsContainingTheText()
    {
        // This item has "fur" in its name only, so it shows that the filter looks beyond the code.
        RunSql("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, torolve, keszlet, kiadva) VALUES (?, ?, 'db', ?, 0, 0)",
               {"CSO-1", QString::fromUtf8("Csőfurat-mérő"), 0});
        // The code and the filter text agree here, but torolve is 1, so the row must stay out of
        // both modes.
        RunSql("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, torolve, keszlet, kiadva) VALUES (?, ?, 'db', ?, 0, 0)",
               {"FURAT-X", "Régi", 1});
        {
            // The last argument decides whether aUjCikkszam is shown: hidden with false here,
            // visible with true in the second picker below.
            Tfrm_CikkValaszt picker(false, -1, false);
            QVERIFY(picker.openList(QString()));
            QVERIFY(!picker.filterMode());
            QVERIFY(!picker.action("aUjCikkszam")->isVisible());
            picker.chooseMode(true);
            picker.searchBox()->setText("fur");
            // CSO-1 is found through "Csőfurat-mérő", the other three through their codes, and
            // lower case "fur" matches capitals.
            QCOMPARE(column(picker.model(), "cikkszam"), QStringList({"CSO-1", "FUR-HSS-10", "FUR-HSS-8", "FURO-AKKU-18"}));
            // Search mode lists every undeleted item again.
            picker.chooseMode(false);
            QCOMPARE(picker.searchBox()->text(), QString());
            // Thirteen rows are CSO-1 and twelve undeleted items that the store came with. The
            // mode change has also emptied the search box.
            QCOMPARE(picker.model()->rowCount(), 13);
            picker.chooseMode(true);
            picker.reject();
        }
        // "N" is what filter mode leaves under k1. The next picker takes it up in its constructor,
        // as filterMode is already true before any openList.
        QCOMPARE(AppPaths::ini().readString("frm_CikkValaszt", "k1"), QString("N"));
        Tfrm_CikkValaszt again(false, -1, true);
        QVERIFY(again.filterMode());
        QVERIFY(again.action("aUjCikkszam")->isVisible());
    }

    void searchModeMovesAndTitleClickSorts()
    {
        Tfrm_CikkValaszt picker(false, -1, false);
        // In search mode the text moves the current row to a match and leaves the list whole;
        // openList does the same with its starting text.
        QVERIFY(picker.openList("vill"));
        QCOMPARE(picker.grid()->currentValue("cikkszam").toString(), QString("VILLAS-13"));
        picker.searchBox()->setText("kal");
        QCOMPARE(picker.grid()->currentValue("cikkszam").toString(), QString("KALAPACS-500"));
        // Clicking the title of column 1 makes the name the search column. The current item has to
        // survive the new order, so KALAPACS-500 is expected again.
        picker.titleClicked(1);
        QCOMPARE(picker.searchColumn(), QString("cikkszam_nev"));
        QCOMPARE(picker.grid()->currentValue("cikkszam").toString(), QString("KALAPACS-500"));
        // The code KESZTYU-M contains no "véd", so this hit can only come from the name column.
        picker.searchBox()->setText(QString::fromUtf8("véd"));
        QCOMPARE(picker.grid()->currentValue("cikkszam").toString(), QString("KESZTYU-M"));
    }

    // Typing in the list moves into the search box without losing a letter.
    void typingInTheListKeepsEveryLetter()
    {
        Tfrm_CikkValaszt picker(false, -1, false);
        QVERIFY(picker.openList(QString()));
        picker.show();
        // Keyboard focus is given only within an active window, so without this wait the focus
        // checks would depend on timing.
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        picker.grid()->setFocus();
        QTest::keyClicks(picker.grid(), "k");
        // The focus may move in a queued event, so the check is retried instead of made once.
        QTRY_VERIFY(picker.searchBox()->hasFocus());
        QTest::qWait(20); // whatever the focus change queued has run
        // Were the text selected by a late focus event, these letters would replace the "k" and
        // the box would read "al".
        QTest::keyClicks(picker.searchBox(), "al");
        QCOMPARE(picker.searchBox()->text(), QString("kal"));
        QCOMPARE(picker.grid()->currentValue("cikkszam").toString(), QString("KALAPACS-500"));
        picker.reject();
    }

    void holdingsFormReturnsTheStoreStock()
    {
        // Seven in the store against two with the holder: the different numbers show which of them
        // ends up in the list and which in the result.
        ExecSql("UPDATE cikkszam SET keszlet=7 WHERE cikkszam='TOLOMERO-150'");
        // A worker of its own: the demo store's documents give others holdings.
        const int holder = RunSql("INSERT INTO dolgozo (dolgozo_nev, csoport, torolve) VALUES ('Teszt Elek', 'N', 0)")
                               .lastInsertId()
                               .toInt();
        RunSql("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db) VALUES (?, 'TOLOMERO-150', 2)", {holder});
        RunSql("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db) VALUES (?, 'KALAPACS-500', 1)", {holder});
        // A holding under another key, which must not show up in this holder's list.
        RunSql("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db) VALUES (?, 'VILLAS-13', 1)", {holder + 1000});
        whenModal([](QWidget* w) {
            auto* picker = qobject_cast<Tfrm_CikkValaszt*>(w);
            QVERIFY(picker);
            QCOMPARE(column(picker->model(), "cikkszam"), QStringList({"KALAPACS-500", "TOLOMERO-150"}));
            QCOMPARE(picker->grid()->currentValue("cikkszam").toString(), QString("TOLOMERO-150"));
            // Column 3 shows the holder's own quantity, 2, while the returned keszlet further down
            // is the store's 7.
            QCOMPARE(picker->model()->displayText(picker->grid()->currentRow(), 3), QString("2"));
            // Switching to search mode and back keeps the holder's items only.
            picker->chooseMode(false);
            picker->chooseMode(true);
            QCOMPARE(picker->model()->rowCount(), 2);
            picker->searchBox()->setText("tolo");
            picker->action("aElfogad")->trigger();
        });
        // Blocks until the callback above has triggered aElfogad. "TOLO" only sets the starting
        // row, which is why both held items were listed.
        const ItemChoice c = SelectHolding("TOLO", holder);
        QCOMPARE(c.cikkszam, QString("TOLOMERO-150"));
        QCOMPARE(c.keszlet, 7);
        QVERIFY(c.vangysz);

        // Cancelling must give an empty choice even though VILLAS-13 was passed in as the starting
        // item.
        whenModal([](QWidget* w) { w->findChild<QAction*>("aMegsem")->trigger(); });
        const ItemChoice none = SelectCikkszamForLine("VILLAS-13", false);
        QVERIFY(none.cikkszam.isEmpty());
        QCOMPARE(none.keszlet, 0);
        QVERIFY(!none.vangysz);
    }

    void workerPickerFiltersAndRemembersItsMode()
    {
        // The two updates put "12" into different columns, dolgozo_azon for worker 3 and ktgh for
        // worker 4, so the filter has to search both to find the pair.
        ExecSql("UPDATE dolgozo SET dolgozo_azon='X-12' WHERE dolgozo=3");
        ExecSql("UPDATE dolgozo SET ktgh='K120' WHERE dolgozo=4");
        {
            Tfrm_DolgValaszt picker(false, "Dolgozó választás");
            QVERIFY(picker.openList(2));
            QCOMPARE(picker.grid()->currentValue("dolgozo").toInt(), 2);
            QCOMPARE(picker.model()->rowCount(), 5); // the group is not a worker
            picker.chooseMode(true);
            picker.searchBox()->setText("12");
            QCOMPARE(column(picker.model(), "dolgozo"), QStringList({"3", "4"}));
            // Filtering leaves the current row on the first match, so accepting without a move
            // chooses 3.
            picker.acceptRow();
            QCOMPARE(picker.chosen(), 3);
        }
        // Worker and group pickers share this ini section: the mode chosen among workers is in
        // force when the group picker is built next.
        QCOMPARE(AppPaths::ini().readString("frm_DolgValaszt", "k1"), QString("N"));
        Tfrm_DolgValaszt groups(true, "Csoport választás");
        QVERIFY(groups.filterMode());
        QVERIFY(groups.openList(-1));
        QCOMPARE(column(groups.model(), "dolgozo"), QStringList({"6"}));
    }

    void kindQuestionCancelledReturnsWithoutList()
    {
        // With group mode on, SelectDolgozo asks for the kind before it lists anything.
        services().groupMode = [] { return true; };
        whenModal([](QWidget* w) {
            QCOMPARE(w->objectName(), QString("frm_DolgCsop"));
            QCOMPARE(w->findChild<QWidget*>("rbCsoport")->property("checked").toBool(), true);
            w->findChild<QPushButton*>("btnMegsem")->click();
        });
        // whenModal serves one window only. A list opened after the cancelled question would have
        // nobody to close it and would block here.
        QCOMPARE(SelectDolgozo(-1, -1, "Dolgozó választás"), -1);
    }

    void holderWithAHoldingCannotBeDeleted()
    {
        const int group = RunSql("INSERT INTO dolgozo (dolgozo_nev, csoport, torolve) VALUES ('Festők', 'I', 0)")
                              .lastInsertId()
                              .toInt();
        RunSql("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db) VALUES (?, 'KALAPACS-500', 1)", {group});
        ScriptedPrompter prompter;
        // Only one error is expected although WorkersDeleteHolder is called twice; the second call
        // has to succeed without a message.
        prompter.expectError(QString::fromUtf8("A dolgozónál még van kiadott termék, nem törölhető."));
        QVERIFY(!WorkersDeleteHolder(group));
        QCOMPARE(QueryValue("SELECT torolve FROM dolgozo WHERE dolgozo=?", {group}).toInt(), 0);
        // A holding of an item that no longer exists holds nothing.
        RunSql("UPDATE dolgozo_cikkszam SET cikkszam='NINCS-ILYEN' WHERE dolgozo=?", {group});
        // Deleting sets torolve to 1 and keeps the row, so the query below can still read it.
        QVERIFY(WorkersDeleteHolder(group));
        QCOMPARE(QueryValue("SELECT torolve FROM dolgozo WHERE dolgozo=?", {group}).toInt(), 1);
        QVERIFY(prompter.verify());
    }

    void newHolderInGroupModeIsAGroup()
    {
        whenModal([](QWidget* w) {
            QCOMPARE(w->windowTitle(), QString("Csoport adatai"));
            auto* editor = qobject_cast<Tfrm_CsopSzerkeszt*>(w);
            QVERIFY(editor);
            QCOMPARE(editor->edit("ktgh")->maxLength(), 10);
            QCOMPARE(editor->edit("dolgozo_nev")->maxLength(), 50);
            editor->edit("dolgozo_nev")->setText("Festők");
            // Typed key by key, because the change from "k-9" to "K-9" is to be seen on keyboard
            // input.
            QTest::keyClicks(editor->edit("ktgh"), "k-9");
            QCOMPARE(editor->edit("ktgh")->text(), QString("K-9"));
            editor->okClicked();
        });
        const int key = WorkersNewHolder(true);
        QVERIFY(key > 6);
        // The three columns are joined into one text: "I" for a group, then "K-9", then "Festők".
        // A NULL in one of them would make the whole result NULL.
        QCOMPARE(QueryStr(QString("SELECT csoport||ktgh||dolgozo_nev FROM dolgozo WHERE dolgozo=%1").arg(key)),
                 QString::fromUtf8("IK-9Festők"));
        QCOMPARE(QueryBool(QString("SELECT torolve FROM dolgozo WHERE dolgozo=%1").arg(key)), false);

        // Editing keeps the kind; "Mégsem" changes nothing.
        whenModal([](QWidget* w) { w->findChild<QPushButton*>("btnMegsem")->click(); });
        QCOMPARE(WorkersEditHolder(1, false), -1);
    }

private:
    // Created in init and released in cleanup, so no rows or settings pass from one test to the
    // next.
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestPickers)
#include "tst_Pickers.moc"
