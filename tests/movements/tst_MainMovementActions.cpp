// The movement actions as the main window runs them: on their panel, on
// its current row, with the panel reopened afterwards.

#include "DocumentTestSupport.h"
#include "PostingFixture.h"

#include "base/TBeall.h"
#include "app/ui/Tfrm_Main.h"
#include "movements/MovementDocument.h"
#include "movements/QuickDocuments.h"
#include "movements/ui/Tfrm_Kiad.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "store/QueryModel.h"
#include "store/ui/DataGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QTest>

#include <memory>

// Actions run by name on a real main window, with every question answered by a script. Expected
// prompts left unanswered also fail in cleanup, so a test may end right after its last action.
class TestMainMovementActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<PostingFixture> m_f;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Declared last so that it is destroyed first, while the prompter and the database behind it
    // still exist; cleanup follows the same order.
    std::unique_ptr<Tfrm_Main> m_main;

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        // These settings are global, and one test below takes a right away without giving it back,
        // so each test begins from the defaults.
        Beall() = TBeall();
        m_f = std::make_unique<PostingFixture>();
        m_f->createItems();
        // Two posted documents result, leaving one N1 with W1 and four in the store.
        m_f->setup("B - N1:5; K W1 N1:1");
        AppPaths::ini().writeString(QStringLiteral("Archive"), QStringLiteral("LastArchive"),
                                    QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
        // The prompter is in place before the main window starts, so a question during start-up
        // would meet the script too.
        m_prompter = std::make_unique<ScriptedPrompter>();
        m_main = std::make_unique<Tfrm_Main>();
        m_main->setSplashEnabled(false);
        QVERIFY(m_main->startOnOpenDatabase());
    }
    void cleanup()
    {
        m_main.reset();
        // It is null if init stopped at a failed check before creating it.
        if (m_prompter)
            QVERIFY(m_prompter->verify());
        m_prompter.reset();
        m_f.reset();
        m_folder.reset();
    }

    void takeBackOnTheWorkersPanelOnly()
    {
        Tfrm_Main& w = *m_main;
        const int w1 = m_f->holder("W1");
        w.runAction("aEztVissza"); // the store panel: nothing is asked
        QVERIFY(m_prompter->asked().isEmpty());

        w.switchPanel(Tfrm_Main::WorkerPanel);
        w.SetWorkerMode(false);
        QVERIFY(w.locateWorker(w1));
        QCOMPARE(w.holdingsQuery()->rowCount(), 1);
        // The action asks for confirmation first and for a code second, and the script expects
        // them in that order.
        m_prompter->expectYesNo("Valóban visszaveszed a szerszámot?", true).expect(PromptKind::CodeTable, "", true, 4);
        w.runAction("aEztVissza");
        QVERIFY(m_prompter->verify());
        QCOMPARE(HeldQuantity(w1, "N1"), 0);
        // The reopened panel stays on the same worker even though his list of holdings is now
        // empty.
        QCOMPARE(w.currentWorker(), w1);
        QCOMPARE(w.holdingsQuery()->rowCount(), 0);
    }

    void postTheSelectedDocument()
    {
        Tfrm_Main& w = *m_main;
        const int doc = m_f->document("K W1 N1:2");
        w.switchPanel(Tfrm_Main::MovementPanel);
        QVERIFY(w.movementGrid()->locate("mozgas", doc));
        w.runAction("aKonyvel");
        QVERIFY(IsDocumentPosted(doc));
        QCOMPARE(w.currentDocument(), doc);
        // One piece from the fixture's issue plus the two just posted.
        QCOMPARE(HeldQuantity(m_f->holder("W1"), "N1"), 3);
        m_prompter->expectError("A bizonylat már könyvelve lett");
        w.runAction("aKonyvel");
    }

    void openTheSelectedDocument()
    {
        Tfrm_Main& w = *m_main;
        const int doc = m_f->document("V W1 N1:1");
        w.switchPanel(Tfrm_Main::MovementPanel);
        QVERIFY(w.movementGrid()->locate("mozgas", doc));
        // Posting happens inside the opened window; after it closes, the panel must still stand on
        // the same document.
        WhenModal<Tfrm_Kiad>([doc](Tfrm_Kiad* k) {
            QCOMPARE(k->documentKey(), doc);
            k->postClicked();
            k->reject();
        });
        w.runAction("aSzerkeszt");
        QVERIFY(IsDocumentPosted(doc));
        QCOMPARE(w.currentDocument(), doc);
    }

    void receiptNeedsItsRight()
    {
        Beall().lehetb = false;
        m_prompter->expectError("Nincs jogosultság a művelethez.");
        m_main->runAction("aBevet");
        // Still the fixture's receipt and issue: the refusal comes before a document is created.
        QCOMPARE(QueryInt("SELECT COUNT(*) FROM mozgas"), 2);
    }
};

QTEST_MAIN(TestMainMovementActions)
#include "tst_MainMovementActions.moc"
