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

// init() builds folder, fixture, prompter and window in that order, and cleanup() takes them down
// in reverse, so the window lives wholly inside the time its database is open and its questions
// have a script.
class TestMainMovementActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<PostingFixture> m_f;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<Tfrm_Main> m_main;

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        // Beall() outlives a single test, and receiptNeedsItsRight() switches a right off in it.
        // Without this reset a test run afterwards would start without that right.
        Beall() = TBeall();
        m_f = std::make_unique<PostingFixture>();
        m_f->createItems();
        // Two posted documents: 5 pieces of N1 received, then 1 issued to W1. The tests count on
        // these numbers: W1 holds 1, the store has 4, and table mozgas has 2 rows.
        m_f->setup("B - N1:5; K W1 N1:1");
        AppPaths::ini().writeString(QStringLiteral("Archive"), QStringLiteral("LastArchive"),
                                    QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
        m_prompter = std::make_unique<ScriptedPrompter>();
        m_main = std::make_unique<Tfrm_Main>();
        m_main->setSplashEnabled(false);
        QVERIFY(m_main->startOnOpenDatabase());
    }
    void cleanup()
    {
        // The window goes first, so a question raised while it closes still meets the script and
        // is covered by verify(). The pointer is tested because init() may have stopped before the
        // prompter was made.
        m_main.reset();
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
        // Scripted in the order asked: yes to the question, then code 4 in the reason picker.
        // Giving back W1's single N1 makes the holding 1 - 1 = 0, so the grid ends with 0 rows
        // while W1 stays the current worker.
        m_prompter->expectYesNo("Valóban visszaveszed a szerszámot?", true).expect(PromptKind::CodeTable, "", true, 4);
        w.runAction("aEztVissza");
        QVERIFY(m_prompter->verify());
        QCOMPARE(HeldQuantity(w1, "N1"), 0);
        QCOMPARE(w.currentWorker(), w1);
        QCOMPARE(w.holdingsQuery()->rowCount(), 0);
    }

    // The reason picker of the quick actions starts on the document type's
    // default reason ("Visszavétel" for a return, "Csere kopás miatt" for an
    // exchange), not on the first name of the list ("Átadás másik
    // dolgozónak"); taking it as offered books that reason.
    void quickActionsOfferTheTypesReason_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("type");
        QTest::newRow("take this back") << "aEztVissza" << "Valóban visszaveszed a szerszámot?" << "V";
        QTest::newRow("take all back") << "aOsszesVissza" << "Valóban visszaveszed az összes szerszámot?" << "V";
        QTest::newRow("exchange this") << "aEztCsere" << "Valóban kicseréled a szerszámot?" << "C";
    }
    void quickActionsOfferTheTypesReason()
    {
        QFETCH(QString, action);
        QFETCH(QString, question);
        QFETCH(QString, type);
        Tfrm_Main& w = *m_main;
        const int w1 = m_f->holder("W1");
        w.switchPanel(Tfrm_Main::WorkerPanel);
        w.SetWorkerMode(false);
        QVERIFY(w.locateWorker(w1));
        // This code is compared both with the picker's offer and with the booked line. It must be
        // above 0, because an empty offer also reads as 0 through toInt() and would otherwise
        // match.
        const int expected = DefaultReason(type);
        QVERIFY(expected > 0);
        m_prompter->expectYesNo(question, true).expect(PromptKind::CodeTable, "", true);
        // aEztVissza ends without a closing message; the other two actions show one, which has to
        // be scripted before the action runs.
        if (type == "C")
            m_prompter->expectInfo("Szerszám csere kész.");
        else if (action == "aOsszesVissza")
            m_prompter->expectInfo("Szerszámok visszavételezése kész.");
        w.runAction(action);
        QVERIFY(m_prompter->verify());
        QList<Prompt> pickers;
        for (const Prompt& p : m_prompter->prompts())
            if (p.kind == PromptKind::CodeTable)
                pickers << p;
        QCOMPARE(pickers.size(), 1);
        QCOMPARE(pickers.first().value.toInt(), expected);
        QCOMPARE(QueryInt("SELECT s.okok FROM mozgas_sorok s JOIN mozgas m ON m.mozgas = s.mozgas WHERE m.prntip = "
                          + SqlQuote(type) + " ORDER BY m.mozgas DESC LIMIT 1"),
                 expected);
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
        QCOMPARE(HeldQuantity(m_f->holder("W1"), "N1"), 3);
        // W1 had 1 and received 2, hence the 3 above. The second run on the same row must end in
        // this error; that it was shown is checked by verify() in cleanup().
        m_prompter->expectError("A bizonylat már könyvelve lett");
        w.runAction("aKonyvel");
    }

    void openTheSelectedDocument()
    {
        Tfrm_Main& w = *m_main;
        const int doc = m_f->document("V W1 N1:1");
        w.switchPanel(Tfrm_Main::MovementPanel);
        QVERIFY(w.movementGrid()->locate("mozgas", doc));
        // Set up before the action, because the modal window holds runAction() until it closes.
        // The reject() closes the window after the posting without undoing it, as the check below
        // shows.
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
        // 2 is the count init() left behind, so the refused action has not created even an empty
        // receipt.
        QCOMPARE(QueryInt("SELECT COUNT(*) FROM mozgas"), 2);
    }
};

QTEST_MAIN(TestMainMovementActions)
#include "tst_MainMovementActions.moc"
