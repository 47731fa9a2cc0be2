// The main window's one-step movements: documents written and posted at
// once, with the questions each asks.

#include "DocumentTestSupport.h"
#include "PostingFixture.h"

#include "masterdata/Holders.h"
#include "movements/MovementDocument.h"
#include "movements/QuickDocuments.h"
#include "movements/ui/MovementActions.h"
#include "store/SqlHelpers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QTest>

#include <memory>

namespace {

// Takes the document with the highest mozgas as the newest. Tests that expect nothing to be
// written read it once after their setup and compare it with a second reading after the action.
int lastDocument()
{
    return QueryInt("SELECT MAX(mozgas) FROM mozgas");
}

// Puts type, number, state and remark into one string so that a single comparison covers all four,
// for example K:1:open:egy tételes bizonylat for the first issue, written but not posted.
QString header(int doc)
{
    const DocumentHeader h = MovementDocument::readHeader(doc);
    return QString("%1:%2:%3:%4").arg(h.prntip).arg(h.mozgaz).arg(h.konyvelve ? "posted" : "open", h.megjegyzes);
}

} // namespace

// Runs each action against a real store with its questions answered in advance: ScriptedPickers
// holds the choices of kind, holder and serial number, ScriptedPrompter the expected messages and
// their answers. The answers must be in place before the action is called. Afterwards the tests
// read the written document, the stock and the holdings back from the database.
class TestQuickActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> m_folder;
    // Declared after the folder so that it is also destroyed first if cleanup has not already
    // reset both.
    std::unique_ptr<PostingFixture> m_f;

    // Builds the argument of the take-back and exchange actions from what the store holds at this
    // moment. Call it after setup, or db will not show the issued quantity.
    HoldingRow holding(const QString& worker, const QString& item)
    {
        HoldingRow h;
        h.dolgozo = m_f->holder(worker);
        h.cikkszam = item;
        h.db = HeldQuantity(h.dolgozo, item);
        h.vangysz = QueryStr("SELECT vangysz FROM cikkszam WHERE cikkszam=" + SqlQuote(item)) == "I";
        return h;
    }

private Q_SLOTS:
    // Runs before each test function and each data row, so document numbers start again at 1 and
    // no stock carries over. The database must be open before createItems can write to it.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        m_f = std::make_unique<PostingFixture>();
        m_f->createItems();
    }
    // The reverse order of init: the fixture goes while its folder and database still exist.
    void cleanup()
    {
        m_f.reset();
        m_folder.reset();
    }

    // No receipt is set up, so the stock of N1 is 0 and posting is refused. GiveOne still returns
    // true: the result does not tell that the document was posted, only the header does, and here
    // it stays open with its line kept.
    void giveOneAtZeroStockLeavesTheDocumentUnposted()
    {
        const int w1 = m_f->holder("W1");
        ScriptedPickers pickers;
        pickers.kinds << 0;
        pickers.holders << w1;
        ScriptedPrompter p;
        p.expectError("Nincs elegendő készlet:\r\nN1: Név N1");
        QVERIFY(GiveOne(MainPanel::Store, "N1"));
        QVERIFY(p.verify());
        const int doc = lastDocument();
        QCOMPARE(header(doc), QString("K:1:open:egy tételes bizonylat"));
        // The fields of a line are its number, item, quantity, the piece moved and, for an
        // exchange, the piece taken back. N1 has no serial numbers, so the last two are empty.
        QCOMPARE(LinesOf(doc), QStringList{"1:N1:1::"});
        QCOMPARE(QueryInt(QString("SELECT okok FROM mozgas_sorok WHERE mozgas=%1").arg(doc)), 1);
        QCOMPARE(QueryInt(QString("SELECT dolgozo FROM mozgas WHERE mozgas=%1").arg(doc)), w1);
    }

    void giveOneSerialPiece()
    {
        m_f->setup("B - S1:1:SN-1 S1:1:SN-2");
        const int w1 = m_f->holder("W1");
        ScriptedPickers pickers;
        pickers.kinds << 1;
        pickers.holders << w1;
        pickers.serials << "SN-2";
        QVERIFY(GiveOne(MainPanel::Store, "S1"));
        // The order counts: kind, then holder, then piece. The -1 in the serial call stands where
        // a take-back passes the holder's number, and it is also what gysz.dolgozo contains for a
        // piece that is in the store.
        QCOMPARE(pickers.calls,
                 (QStringList{"kind", "holder:-1:1:Dolgozó választás", "serial:S1:-1:Gyártási számok"}));
        QCOMPARE(header(lastDocument()), QString("K:1:posted:egy tételes bizonylat"));
        QCOMPARE(QueryInt("SELECT dolgozo FROM gysz WHERE gysz='SN-2'"), w1);
    }

    void takeBackThis_data()
    {
        QTest::addColumn<int>("holding");
        QTest::addColumn<bool>("asksQuantity");
        QTest::addColumn<int>("left");
        QTest::newRow("a holding of 1 asks no quantity") << 1 << false << 0;
        QTest::newRow("a holding of 3 asks how many") << 3 << true << 1;
    }
    // Covers both branches of the quantity question. With a holding of 3 and 1 to be left, the
    // scripted answer is 3 - 1 = 2; with a holding of 1 no third question is scripted and the one
    // piece goes back.
    void takeBackThis()
    {
        QFETCH(int, holding);
        QFETCH(bool, asksQuantity);
        QFETCH(int, left);
        m_f->setup(QString("B - N1:5; K W1 N1:%1").arg(holding));
        ScriptedPrompter p;
        p.expectYesNo("Valóban visszaveszed a szerszámot?", true).expect(PromptKind::CodeTable, "", true, 4);
        if (asksQuantity)
            p.expect(PromptKind::Number, "Hány darabot?", true, holding - left);
        // The fetched variable holding hides the method of the same name, hence the this.
        QVERIFY(TakeBackThis(MainPanel::Workers, this->holding("W1", "N1")));
        QVERIFY(p.verify());
        if (asksQuantity) {
            // The third question, after the confirmation at 0 and the reason at 1. Both its value
            // and its extra must be the full holding, 3 in this row.
            const Prompt& q = p.prompts().at(2);
            QCOMPARE(q.caption, QString("Mennyiség"));
            QCOMPARE(q.value.toInt(), holding);
            QCOMPARE(q.extra.toInt(), holding);
        }
        const int doc = lastDocument();
        QCOMPARE(header(doc), QString("V:1:posted:egy tételes bizonylat"));
        // The 4 answered to the reason question must arrive on the document line.
        QCOMPARE(QueryInt(QString("SELECT okok FROM mozgas_sorok WHERE mozgas=%1").arg(doc)), 4);
        QCOMPARE(HeldQuantity(m_f->holder("W1"), "N1"), left);
    }

    // W1 holds two pieces, yet no quantity question is scripted: choosing the serial number
    // settles that exactly one goes back, and one remains.
    void takeBackThisSerialPiece()
    {
        m_f->setup("B - S1:1:SN-1 S1:1:SN-2; K W1 S1:1:SN-1 S1:1:SN-2");
        const int w1 = m_f->holder("W1");
        ScriptedPickers pickers;
        pickers.serials << "SN-2";
        ScriptedPrompter p;
        p.expectYesNo("", true).expect(PromptKind::CodeTable, "", true, 4);
        QVERIFY(TakeBackThis(MainPanel::Workers, holding("W1", "S1")));
        QCOMPARE(pickers.calls, QStringList{QString("serial:S1:%1:Gyártási számok").arg(w1)});
        QCOMPARE(LinesOf(lastDocument()), QStringList{"1:S1:1:SN-2:"});
        QCOMPARE(HeldQuantity(w1, "S1"), 1);
    }

    void declinedQuestionsWriteNothing_data()
    {
        QTest::addColumn<int>("step"); // the question answered "no"
        QTest::newRow("confirmation") << 0;
        QTest::newRow("reason") << 1;
        QTest::newRow("quantity") << 2;
    }
    // Accepts each question before the given step and declines the one at it, so nothing may be
    // asked after that. For step 1 the confirmation gets yes and the reason gets no, and the
    // quantity is never reached. The holding is 2 because a holding of 1 would skip the quantity
    // question.
    void declinedQuestionsWriteNothing()
    {
        QFETCH(int, step);
        m_f->setup("B - N1:5; K W1 N1:2");
        const int before = lastDocument();
        ScriptedPrompter p;
        p.expectYesNo("", step != 0);
        if (step >= 1)
            p.expect(PromptKind::CodeTable, "", step != 1, 4);
        if (step >= 2)
            p.expect(PromptKind::Number, "", false);
        QVERIFY(!TakeBackThis(MainPanel::Workers, holding("W1", "N1")));
        QVERIFY(p.verify());
        QCOMPARE(lastDocument(), before);
    }

    // An item without serial numbers gives one line with its whole quantity, while each serial
    // piece gets a line of its own, numbered on without a gap: N1 with 3, then SN-1 and SN-2.
    void takeBackAllWritesNumberedLines()
    {
        m_f->setup("B - N1:5 S1:1:SN-1 S1:1:SN-2; K W1 N1:3 S1:1:SN-1 S1:1:SN-2");
        const int w1 = m_f->holder("W1");
        ScriptedPrompter p;
        p.expectYesNo("Valóban visszaveszed az összes szerszámot?", true)
            .expect(PromptKind::CodeTable, "", true, 4)
            .expectInfo("Szerszámok visszavételezése kész.");
        QVERIFY(TakeBackAll(MainPanel::Workers, w1, true));
        QVERIFY(p.verify());
        const int doc = lastDocument();
        QCOMPARE(header(doc), QString("V:1:posted:Összes tétel visszavét bizonylat"));
        QCOMPARE(LinesOf(doc), (QStringList{"1:N1:3::", "2:S1:1:SN-1:", "3:S1:1:SN-2:"}));
        // Holdings that reach zero must be removed, not left behind as rows with db 0, so the
        // count of rows is checked and not their sum.
        QCOMPARE(QueryInt(QString("SELECT COUNT(*) FROM dolgozo_cikkszam WHERE dolgozo=%1").arg(w1)), 0);
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='N1'"), 5);
        QVERIFY(m_f->invariantViolations().isEmpty());
    }

    // The stock stays at 5 - 2 = 3 and the holding at 2, because what comes back goes out again in
    // the same document. The movement still has to leave one row on the stock card.
    void exchangeOfAPlainItemChangesNoQuantity()
    {
        m_f->setup("B - N1:5; K W1 N1:2");
        const QStringList stockBefore = {QString::number(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='N1'")),
                                         QString::number(HeldQuantity(m_f->holder("W1"), "N1"))};
        ScriptedPrompter p;
        p.expectYesNo("Valóban kicseréled a szerszámot?", true)
            .expect(PromptKind::CodeTable, "", true, 5)
            .expectInfo("Szerszám csere kész.");
        QVERIFY(ExchangeThis(MainPanel::Workers, holding("W1", "N1")));
        QVERIFY(p.verify());
        QCOMPARE(header(lastDocument()), QString("C:1:posted:egy tételes bizonylat"));
        QCOMPARE((QStringList{QString::number(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='N1'")),
                              QString::number(HeldQuantity(m_f->holder("W1"), "N1"))}),
                 stockBefore);
        QCOMPARE(QueryInt("SELECT COUNT(*) FROM cikkkarton WHERE prntip='C'"), 1);
    }

    // Two pieces are chosen in a fixed order: first the one coming back, picked from those at W1,
    // then the one to give out, picked from the store. Swapping the answers would name pieces that
    // are in the wrong place.
    void exchangeOfASerialPiece()
    {
        m_f->setup("B - S1:1:SN-1 S1:1:SN-2; K W1 S1:1:SN-1");
        const int w1 = m_f->holder("W1");
        ScriptedPickers pickers;
        pickers.serials << "SN-1" << "SN-2";
        ScriptedPrompter p;
        p.expectYesNo("", true).expect(PromptKind::CodeTable, "", true, 5).expectInfo("Szerszám csere kész.");
        QVERIFY(ExchangeThis(MainPanel::Workers, holding("W1", "S1")));
        QCOMPARE(pickers.calls, (QStringList{QString("serial:S1:%1:Vissza gy.sz.").arg(w1),
                                             "serial:S1:-1:Kiadandó gy.sz."}));
        QCOMPARE(LinesOf(lastDocument()), QStringList{"1:S1:1:SN-2:SN-1"});
        QCOMPARE(QueryInt("SELECT dolgozo FROM gysz WHERE gysz='SN-2'"), w1);
        // The pieces have changed places: SN-1 is back in the store, marked by -1, and SN-2 is
        // with W1.
        QCOMPARE(QueryInt("SELECT dolgozo FROM gysz WHERE gysz='SN-1'"), -1);
    }

    // An empty row, or false as the last argument of TakeBackAll, must end in the error alone,
    // with no confirmation asked first.
    void noHoldingSaysSo()
    {
        ScriptedPrompter p;
        p.expectError("Nincs cikk.").expectError("Nincs cikk.").expectError("Nincs cikk.");
        QVERIFY(!TakeBackThis(MainPanel::Workers, HoldingRow()));
        QVERIFY(!ExchangeThis(MainPanel::Workers, HoldingRow()));
        QVERIFY(!TakeBackAll(MainPanel::Workers, m_f->holder("W1"), false));
        QVERIFY(p.verify());
    }

    // Each action on another panel than its own: no question, no document.
    void wrongPanelDoesNothing()
    {
        m_f->setup("B - N1:5; K W1 N1:2");
        const int before = lastDocument();
        const HoldingRow h = holding("W1", "N1");
        ScriptedPickers pickers;
        ScriptedPrompter p;
        for (MainPanel other : {MainPanel::Workers, MainPanel::Movements})
            QVERIFY(!GiveOne(other, "N1"));
        // The row passed is a real holding of W1, so a refusal can only come from the panel.
        for (MainPanel other : {MainPanel::Store, MainPanel::Movements}) {
            QVERIFY(!TakeBackThis(other, h));
            QVERIFY(!ExchangeThis(other, h));
            QVERIFY(!TakeBackAll(other, h.dolgozo, true));
        }
        for (MainPanel other : {MainPanel::Store, MainPanel::Workers}) {
            QVERIFY(!PostSelectedDocument(other, before));
            QCOMPARE(HolderOfDocument(other, before), -1);
        }
        QVERIFY(pickers.calls.isEmpty());
        QVERIFY(p.asked().isEmpty());
        QCOMPARE(lastDocument(), before);
    }

    // The second attempt must be refused before it moves anything: the holding stays 2 and does
    // not become 4.
    void postSelectedDocument()
    {
        m_f->setup("B - N1:5");
        const int doc = m_f->document("K W1 N1:2");
        QVERIFY(PostSelectedDocument(MainPanel::Movements, doc));
        QVERIFY(IsDocumentPosted(doc));
        ScriptedPrompter p;
        p.expectError("A bizonylat már könyvelve lett");
        QVERIFY(!PostSelectedDocument(MainPanel::Movements, doc));
        QVERIFY(p.verify());
        QCOMPARE(p.prompts().first().text, QString("A bizonylat már könyvelve lett"));
        QCOMPARE(HeldQuantity(m_f->holder("W1"), "N1"), 2);
    }

    // Neither document is posted, so the holder is found for open documents too. An issue leads to
    // its worker; a receipt has no holder and gives -1.
    void jumpToTheDocumentsHolder()
    {
        const int issue = m_f->document("K W1 N1:1");
        const int receipt = m_f->document("B - N1:1");
        QCOMPARE(HolderOfDocument(MainPanel::Movements, issue), m_f->holder("W1"));
        QCOMPARE(HolderOfDocument(MainPanel::Movements, receipt), -1);
        RunSql("UPDATE dolgozo SET csoport='I' WHERE dolgozo=?", {m_f->holder("W1")});
        QVERIFY(IsGroupHolder(m_f->holder("W1")));
    }
};

QTEST_MAIN(TestQuickActions)
#include "tst_QuickActions.moc"
