/*
 * Checks the window that lists the movement types, the editor it opens and its use as a picker,
 * each test on a fresh database. An edit travels from the list's action into the modal editor,
 * from there to the prntip table and back to the list's current row. Modal windows block their
 * caller, so the steps to take in them are queued before the call that opens them. Error messages
 * and code choices go to a scripted prompter, whose expectations must likewise be set beforehand.
 */
#include "base/TBeall.h"
#include "movements/ui/Tfrm_TorzsPrntip.h"
#include "movements/ui/Tfrm_TorzsPrntip_Szerkeszt.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {
// Runs f on the modal window about to open.
template <typename F>
void whenModal(F f)
{
    // The timer fires only once an event loop runs, which here is the loop of the modal window
    // itself. By then whenModal has returned, so f is captured by copy.
    QTimer::singleShot(0, [f] {
        QWidget* w = QApplication::activeModalWidget();
        QVERIFY(w);
        f(w);
    });
}
}

class TestMovementTypesWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
    }
    void cleanup()
    {
        // The write right is global and one test switches it off; restoring it here also covers a
        // test that stopped halfway.
        Beall().iras = true;
        m_folder.reset();
    }

    void listsTheTypesWithTheirReasons()
    {
        Tfrm_TorzsPrntip list(false);
        list.open("V");
        QCOMPARE(list.windowTitle(), QString("Mozgás típusok"));
        QCOMPARE(list.model()->rowCount(), 6);
        // Rows are ordered by code, so A comes first, while the current row is the V asked for in
        // open().
        QCOMPARE(list.model()->value(0, "prntip").toString(), QString("A"));
        QCOMPARE(list.grid()->currentValue("prntip").toString(), QString("V"));
        QCOMPARE(list.grid()->currentValue("ok_nev").toString(), QString("Visszavétel"));
        QCOMPARE(list.model()->headerData(2, Qt::Horizontal).toString(), QString("alapért. ok"));
        // Types are fixed: nothing to add or delete, no choice outside pick mode.
        QVERIFY(!list.action("aUj")->isVisible() && !list.action("aUj")->isEnabled());
        QVERIFY(!list.action("aTorol")->isVisible() && !list.action("aTorol")->isEnabled());
        QVERIFY(!list.action("aElfogad")->isVisible());
    }

    void sortingByTheReasonIsRefused()
    {
        ScriptedPrompter prompter;
        Tfrm_TorzsPrntip list(false);
        list.open();
        prompter.expectError("Erre a mezőre nem lehet sorbarendezni.");
        // Column 2 shows the default reason; clicking it must leave the order on prntip, whereas
        // column 1 is accepted.
        list.titleClicked(2);
        QCOMPARE(list.orderField(), QString("prntip"));
        list.titleClicked(1);
        QCOMPARE(list.orderField(), QString("prntip_nev"));
        QCOMPARE(list.model()->value(0, "prntip_nev").toString(), QString("Átadás")); // Á sorts with A
        QVERIFY(prompter.verify());
    }

    void withoutTheWriteRightNothingIsEdited()
    {
        Beall().iras = false;
        ScriptedPrompter prompter;
        Tfrm_TorzsPrntip list(false);
        list.open("K");
        prompter.expectError("Nincs jogosultság a művelethez!");
        // No modal step is queued: the refusal has to come before the editor opens, and the stored
        // reason stays 1.
        list.action("aSzerkeszt")->trigger();
        QVERIFY(prompter.verify());
        QCOMPARE(QueryInt("SELECT alapok FROM prntip WHERE prntip='K'"), 1);
    }

    void editingChangesOnlyTheDefaultReason()
    {
        ScriptedPrompter prompter;
        prompter.expect(PromptKind::CodeTable, "", true, 7);
        Tfrm_TorzsPrntip list(false);
        list.open("K");
        whenModal([](QWidget* w) {
            auto* editor = qobject_cast<Tfrm_TorzsPrntip_Szerkeszt*>(w);
            QVERIFY(editor);
            QCOMPARE(editor->windowTitle(), QString("Mozgás típus"));
            QVERIFY(editor->edit("prntip_nev")->isReadOnly());
            // The click asks the prompter, which answers 7; the editor shows the matching name at
            // once, but the table changes only with okClicked.
            editor->findChild<QToolButton*>("btnAlapok")->click();
            QCOMPARE(editor->edit("ok_nev")->text(), QString("Leltári eltérés"));
            editor->okClicked();
        });
        list.action("aSzerkeszt")->trigger();
        QVERIFY(prompter.verify());
        // Joining name and code in one value shows that the name stayed as it was while the reason
        // became 7.
        QCOMPARE(QueryStr("SELECT prntip_nev || '/' || alapok FROM prntip WHERE prntip='K'"), QString("Kiadás/7"));
        QCOMPARE(list.grid()->currentValue("ok_nev").toString(), QString("Leltári eltérés"));

        // Cancelled: nothing is stored.
        prompter.expect(PromptKind::CodeTable, "", true, 2);
        // Code 2 is chosen and then dropped by the cancel button, so the 7 from the first half
        // must survive.
        whenModal([](QWidget* w) {
            w->findChild<QToolButton*>("btnAlapok")->click();
            w->findChild<QAbstractButton*>("btnMegsem")->click();
        });
        list.action("aSzerkeszt")->trigger();
        QVERIFY(prompter.verify());
        QCOMPARE(QueryInt("SELECT alapok FROM prntip WHERE prntip='K'"), 7);
    }

    void pickModeReturnsTheChosenCode()
    {
        whenModal([](QWidget* w) { w->findChild<QAction*>("aElfogad")->trigger(); });
        QCOMPARE(ShowMovementTypes("S", true), QString("S"));
        // Closing gives an empty string although S is the current row, so a caller can tell it
        // from a choice; outside pick mode the result is empty as well.
        whenModal([](QWidget* w) { w->findChild<QAction*>("aBezar")->trigger(); });
        QCOMPARE(ShowMovementTypes("S", true), QString());
        whenModal([](QWidget* w) { w->findChild<QAction*>("aBezar")->trigger(); });
        QCOMPARE(ShowMovementTypes("S", false), QString());
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestMovementTypesWindow)
#include "tst_MovementTypesWindow.moc"
