// The issue and return window, and the main window's entries that open it.

#include "DocumentTestSupport.h"
#include "PostingFixture.h"

#include "masterdata/ui/Tfrm_CikkValaszt.h"
#include "masterdata/ui/Tfrm_DolgCsop.h"
#include "masterdata/ui/Tfrm_DolgValaszt.h"
#include "movements/MovementDocument.h"
#include "movements/ui/MovementActions.h"
#include "movements/ui/Tfrm_Kiad.h"
#include "movements/ui/Tfrm_SorSzerkeszt.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "reports/RecordingReportOutput.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include "base/TBeall.h"
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>

#include <memory>

namespace {

// Accepts the line editor that the next call opens, with the quantity
// (none: as proposed).
void AcceptLine(int quantity = 0)
{
    // The editor is modal and blocks the click that opens it, so this handler has to be set up
    // before addLineClicked() is called.
    WhenModal<Tfrm_SorSzerkeszt>([quantity](Tfrm_SorSzerkeszt* e) {
        if (quantity > 0)
            e->quantityEdit()->setText(QString::number(quantity));
        // If the editor refuses the input it is closed without saving. Otherwise it would stay
        // open and the test would hang; now the missing line shows up in the test's own
        // comparisons.
        if (!e->tryAccept())
            e->reject();
    });
}

// Adds up the quantity over all rows of this holder and item. COALESCE turns the NULL sum of no
// rows into 0, so "never had it" and "gave it all back" look the same.
int held(int worker, const QString& item)
{
    return QueryInt(QString("SELECT COALESCE(SUM(db),0) FROM dolgozo_cikkszam WHERE dolgozo=%1 AND cikkszam=%2")
                        .arg(worker)
                        .arg(SqlQuote(item)));
}

} // namespace

// Some tests build a Tfrm_Kiad directly and call its click methods; others go through
// NewHolderDocument, NewTransferDocument or OpenDocument, which run the window modally and need a
// WhenModal handler first. ScriptedPickers answers the master-data pickers from its queues and
// logs each call, so the tests can check what was asked and in which order.
class TestIssueDocument : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<PostingFixture> m_f;

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        m_f = std::make_unique<PostingFixture>();
        m_f->createItems();
        // The starting stock is five N1 and the S1 pieces SN-1 to SN-3, brought in by one document
        // of type B. Tests that count the rows of mozgas have to allow for that document.
        m_f->setup("B - N1:5 S1:1:SN-1 S1:1:SN-2 S1:1:SN-3");
    }
    void cleanup()
    {
        // The fixture goes first because it was built on the database that the folder opened.
        m_f.reset();
        m_folder.reset();
    }

    void headerByType_data()
    {
        // holderLabel is the caption of the first holder field, and receiver tells whether the
        // window has a second one. Of these four types only the transfer, A, has it.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("holderLabel");
        QTest::addColumn<bool>("receiver");
        QTest::newRow("issue") << "K" << "dolgozó/csoport" << false;
        QTest::newRow("return") << "V" << "dolgozó/csoport" << false;
        QTest::newRow("exchange") << "C" << "dolgozó/csoport" << false;
        QTest::newRow("transfer") << "A" << "Átadó" << true;
    }
    // The line grid's titles are whole at every font size, at the window's
    // first size and at its narrowest.
    void lineTitlesAreWhole()
    {
        SKIP_FONT_LAYOUT_UNDER_WINE();
        for (int size : {8, 9, 10}) {
            Beall().fontSize = size;
            // A new window is made for each font size, after the size has been set; the two widths
            // are then tried on that same window.
            std::unique_ptr<Tfrm_Kiad> w(Tfrm_Kiad::create(-1, "K", m_f->holder("W1"), -1));
            for (int width : {700, 582}) {
                w->resize(width, 480);
                w->show();
                // The column widths are compared after the window has really been shown and the
                // short wait has let pending layout events run.
                QVERIFY(QTest::qWaitForWindowExposed(w.get()));
                QTest::qWait(10);
                // With KELVORA_SHOTS naming a directory, each combination is also saved there as a
                // picture. The check itself does not need it.
                if (const QString shots = qEnvironmentVariable("KELVORA_SHOTS"); !shots.isEmpty())
                    w->grab().save(QString("%1/kiad-%2pt-%3.png").arg(shots).arg(size).arg(width));
                auto* grid = w->findChild<QTableView*>("DBGrid1");
                const QFontMetrics fm(grid->horizontalHeader()->font());
                for (int c = 0; c < grid->model()->columnCount(); ++c) {
                    const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
                    // The column must be strictly wider than its title's text; equal widths fail.
                    QVERIFY2(grid->columnWidth(c) > fm.horizontalAdvance(title),
                             qPrintable(QString("%1 pt, %2 px: %3").arg(size).arg(width).arg(title)));
                }
            }
        }
        // The size is taken from a newly made TBeall, which gives the shared object its default
        // back for the tests that follow.
        Beall().fontSize = TBeall().fontSize;
    }

    void headerByType()
    {
        QFETCH(QString, type);
        QFETCH(QString, holderLabel);
        QFETCH(bool, receiver);
        const int w1 = m_f->holder("W1"), w2 = m_f->holder("W2");
        // W2 is passed for all types, which shows that the window ignores a receiver where the
        // type has none: the field stays empty and -1 is stored.
        std::unique_ptr<Tfrm_Kiad> w(Tfrm_Kiad::create(-1, type, w1, w2));
        QCOMPARE(w->holderLabel()->text(), holderLabel);
        QCOMPARE(w->holderEdit()->text(), QString("W1"));
        QCOMPARE(w->receiverLabel()->isVisibleTo(w.get()), receiver);
        QCOMPARE(w->receiverButton()->isVisibleTo(w.get()), receiver);
        QCOMPARE(w->receiverEdit()->text(), receiver ? QString("W2") : QString());
        // Lines belong to a stored document, so adding one stays disabled until saveClicked() has
        // written the header.
        QVERIFY(!w->action("aUjTetel")->isEnabled());
        w->saveClicked();
        QCOMPARE(QueryInt(QString("SELECT dolgozo2 FROM mozgas WHERE mozgas=%1").arg(w->documentKey())),
                 receiver ? w2 : -1);
        QVERIFY(w->action("aUjTetel")->isEnabled());
    }

    // Issue, post and return through the main window's entries and the
    // real windows; only the master-data pickers are scripted.
    void issuePostReturnThroughTheWindows()
    {
        const int w1 = m_f->holder("W1");
        ScriptedPickers pickers;
        // The queues cover two rounds, the issue and the return. Each round takes one kind, one
        // holder, two items and one serial number.
        pickers.kinds << 0 << 0;
        pickers.holders << w1 << w1;
        pickers.items << "N1" << "S1" << "N1" << "S1";
        pickers.serials << "SN-2" << "SN-2";
        bool shownMovements = false;

        // Used for both rounds: saves the header, adds three N1 and then one S1 with the proposed
        // quantity, posts, and previews. The order matters, as lines need a saved header, and
        // printing and the locked holder are checked on the posted document.
        auto fill = [](Tfrm_Kiad* w) {
            w->saveClicked();
            AcceptLine(3);
            w->addLineClicked();
            AcceptLine();
            w->addLineClicked();
            w->postClicked();
            QVERIFY(IsDocumentPosted(w->documentKey()));
            QVERIFY(w->action("aNyomtat")->isEnabled() && !w->holderButton()->isVisibleTo(w));
            // Catches the preview for as long as it is in scope, so it has to exist before
            // previewClicked().
            RecordingReportOutput output;
            w->previewClicked();
            QCOMPARE(output.previewed.size(), 1);
            // Closes the window. The document is already posted, so the entry function still
            // returns its key.
            w->reject();
        };
        WhenModal<Tfrm_Kiad>(fill);
        const int issue = NewHolderDocument("K", [&] { shownMovements = true; });
        QVERIFY(issue > 0);
        QVERIFY(shownMovements);
        // Each text reads line, item, quantity, issued serial number, serial number taken back.
        // The last one stays empty except in an exchange.
        QCOMPARE(LinesOf(issue), (QStringList{"1:N1:3::", "2:S1:1:SN-2:"}));
        QCOMPARE(held(w1, "N1"), 3);
        QCOMPARE(held(w1, "S1"), 1);
        QCOMPARE(QueryInt("SELECT dolgozo FROM gysz WHERE gysz='SN-2'"), w1);

        WhenModal<Tfrm_Kiad>(fill);
        const int back = NewHolderDocument("V", {});
        QVERIFY(back > 0 && back != issue);
        QCOMPARE(QueryStr(QString("SELECT prntip FROM mozgas WHERE mozgas=%1").arg(back)), QString("V"));
        QCOMPARE(LinesOf(back), (QStringList{"1:N1:3::", "2:S1:1:SN-2:"}));
        // Neither quantity is negative here, so a sum of 0 means that both items have gone back.
        QCOMPARE(held(w1, "N1") + held(w1, "S1"), 0);
        // Five received, three issued and three returned: 5 - 3 + 3 = 5.
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='N1'"), 5);
        // A piece that lies in the store has -1 as its holder.
        QCOMPARE(QueryInt("SELECT dolgozo FROM gysz WHERE gysz='SN-2'"), -1);
        // The issue picks from the item list and asks for serial numbers in the store, -1. The
        // return picks from what W1 holds and asks for W1's serial numbers. The second call of
        // each round passes on N1, the item of the line before.
        QCOMPARE(pickers.calls,
                 (QStringList{"kind", QString("holder:-1:0:Dolgozó választás"), "item::-", "item:N1:-",
                              "serial:S1:-1:Gyártási számok", "kind", QString("holder:-1:0:Dolgozó választás"),
                              QString("holding::%1").arg(w1), QString("holding:N1:%1").arg(w1),
                              QString("serial:S1:%1:Gyártási számok").arg(w1)}));
        // The starting receipt, the issue and the return.
        QCOMPARE(QueryInt("SELECT COUNT(*) FROM mozgas"), 3);
    }

    // The same road with the master-data pickers themselves.
    void issueWithTheRealPickers()
    {
        const int w1 = m_f->holder("W1");
        // Three windows open one after another inside NewHolderDocument: the kind, the worker and
        // the document. Their handlers are all set up before that call, since it does not return
        // until the last window closes.
        WhenModal<Tfrm_DolgCsop>([](Tfrm_DolgCsop* d) {
            d->workerButton()->setChecked(true);
            d->accept();
        });
        WhenModal<Tfrm_DolgValaszt>([w1](Tfrm_DolgValaszt* d) {
            QVERIFY(d->grid()->locate("dolgozo", w1));
            d->acceptRow();
        });
        WhenModal<Tfrm_Kiad>([](Tfrm_Kiad* w) {
            w->saveClicked();
            // One click opens the item picker and then the line editor, so both handlers are set
            // up before it.
            WhenModal<Tfrm_CikkValaszt>([](Tfrm_CikkValaszt* d) {
                QVERIFY(d->grid()->locate("cikkszam", "N1"));
                d->acceptRow();
            });
            AcceptLine(2);
            w->addLineClicked();
            w->postClicked();
            w->reject();
        });
        const int doc = NewHolderDocument("K", {});
        QCOMPARE(LinesOf(doc), QStringList{"1:N1:2::"});
        QVERIFY(IsDocumentPosted(doc));
        QCOMPARE(held(w1, "N1"), 2);
    }

    void cancelledPickerOpensNothing()
    {
        ScriptedPickers pickers;
        // One kind and no holder: the first entry gets as far as the holder picker, the second
        // finds the kind queue empty. Either way the result is -1 and no document is stored.
        pickers.kinds << 1;
        QCOMPARE(NewHolderDocument("C", {}), -1);
        QCOMPARE(NewTransferDocument({}), -1);
        QCOMPARE(pickers.calls, (QStringList{"kind", "holder:-1:1:Dolgozó választás", "kind"}));
        QCOMPARE(QueryInt("SELECT COUNT(*) FROM mozgas WHERE prntip<>'B'"), 0);
    }

    void transferAsksGiverThenReceiver()
    {
        const int w1 = m_f->holder("W1"), w2 = m_f->holder("W2");
        ScriptedPickers pickers;
        // The giver is asked for first, with kind 0, then the receiver, with kind 1. The kind
        // comes back as the middle field of the logged holder calls.
        pickers.kinds << 0 << 1;
        pickers.holders << w1 << w2;
        WhenModal<Tfrm_Kiad>([](Tfrm_Kiad* w) {
            QCOMPARE(w->receiverEdit()->text(), QString("W2"));
            w->saveClicked();
            w->reject();
        });
        const int doc = NewTransferDocument({});
        QCOMPARE(pickers.calls, (QStringList{"kind", "holder:-1:0:Átadó", "kind", "holder:-1:1:Átvevő"}));
        const DocumentHeader h = MovementDocument::readHeader(doc);
        QCOMPARE(h.prntip, QString("A"));
        QCOMPARE(h.dolgozo, w1);
        QCOMPARE(h.dolgozo2, w2);
    }

    void holderCanBeReplacedUntilPosting()
    {
        const int w1 = m_f->holder("W1"), w2 = m_f->holder("W2"), w3 = m_f->holder("W3");
        const int doc = m_f->document("A W1>W2");
        // For a stored document the holders come from its own row: zeros are passed here, yet the
        // picker below is offered W2 as the current receiver.
        std::unique_ptr<Tfrm_Kiad> w(Tfrm_Kiad::create(doc, "A", 0, 0));
        ScriptedPickers pickers;
        pickers.holders << w3;
        w->chooseReceiver();
        QCOMPARE(w->receiverEdit()->text(), QString("W3"));
        QCOMPARE(pickers.calls, QStringList{QString("holder:%1:0:Dolgozó választás").arg(w2)});
        w->saveClicked();
        QCOMPARE(MovementDocument::readHeader(doc).dolgozo2, w3);
        QCOMPARE(MovementDocument::readHeader(doc).dolgozo, w1);

        // Giver and receiver cannot be one holder, whichever is replaced.
        ScriptedPrompter p;
        // The receiver is to become W1, who is the giver, and then the giver is to become W3, who
        // is the receiver by now. Both are refused.
        pickers.holders << w1 << w3;
        p.expectError("Az átadó és az átvevő nem lehet ugyanaz.");
        w->chooseReceiver();
        p.expectError("Az átadó és az átvevő nem lehet ugyanaz.");
        w->chooseHolder();
        QVERIFY(p.verify());
        QCOMPARE(w->receiverEdit()->text(), QString("W3"));
        // Saving after the refusals shows that the rejected choices did not remain in the window:
        // the stored pair is still W1 and W3.
        w->saveClicked();
        QCOMPARE(MovementDocument::readHeader(doc).dolgozo2, w3);
        QCOMPARE(MovementDocument::readHeader(doc).dolgozo, w1);

        pickers.kinds << 0 << 0;
        // The same holder for both sides is refused before a document window opens, so no handler
        // for one is set up.
        pickers.holders << w2 << w2;
        p.expectError("Az átadó és az átvevő nem lehet ugyanaz.");
        QCOMPARE(NewTransferDocument({}), -1);
        QVERIFY(p.verify());
    }

    void sameStorePieceTwiceIsRefused()
    {
        const int doc = m_f->document("K W1 S1:1:SN-1");
        std::unique_ptr<Tfrm_Kiad> w(Tfrm_Kiad::create(doc, "K", 0, 0));
        ScriptedPickers pickers;
        pickers.items << "S1";
        pickers.serials << "SN-1";
        ScriptedPrompter p;
        p.expectError("Gyártási szám duplázódás a bizonylatban");
        // The document already holds SN-1. The refusal comes right after the serial number is
        // picked, so no line editor has to be answered.
        w->addLineClicked();
        QVERIFY(p.verify());
        QCOMPARE(LinesOf(doc).size(), 1);
    }

    void exchangeLineCarriesBothPieces()
    {
        // W1 gets SN-1 and SN-2, which leaves SN-3 in the store for the exchange.
        m_f->setup("K W1 S1:1:SN-1 S1:1:SN-2");
        const int w1 = m_f->holder("W1");
        const int doc = m_f->document("C W1");
        std::unique_ptr<Tfrm_Kiad> w(Tfrm_Kiad::create(doc, "C", 0, 0));
        ScriptedPickers pickers;
        pickers.items << "S1" << "S1";
        // Read in pairs, the piece taken back before the piece issued: SN-1 for SN-3, then SN-1
        // for SN-4. In the second pair only the returned piece is a repeat, so the error must come
        // from that side.
        pickers.serials << "SN-1" << "SN-3" << "SN-1" << "SN-4";
        AcceptLine();
        w->addLineClicked();
        QCOMPARE(LinesOf(doc), QStringList{"1:S1:1:SN-3:SN-1"});
        // The same piece taken back twice is refused like a piece issued twice.
        ScriptedPrompter p;
        p.expectError("Gyártási szám duplázódás a bizonylatban");
        w->addLineClicked();
        QVERIFY(p.verify());
        QCOMPARE(pickers.calls.filter("serial"),
                 (QStringList{QString("serial:S1:%1:Visszavét gy.sz.").arg(w1), "serial:S1:-1:Kiadandó gy.sz.",
                              QString("serial:S1:%1:Visszavét gy.sz.").arg(w1), "serial:S1:-1:Kiadandó gy.sz."}));
        w->postClicked();
        // Posting swaps the holders: SN-3 now belongs to W1 and SN-1 is back in the store.
        QCOMPARE(QueryInt("SELECT dolgozo FROM gysz WHERE gysz='SN-3'"), w1);
        QCOMPARE(QueryInt("SELECT dolgozo FROM gysz WHERE gysz='SN-1'"), -1);
    }

    void returnOffersOnlyHoldingsAndStopsOnNone()
    {
        const int doc = m_f->document("V W1");
        std::unique_ptr<Tfrm_Kiad> w(Tfrm_Kiad::create(doc, "V", 0, 0));
        ScriptedPickers pickers; // the holder has nothing: the picker gives nothing
        // With no item picked the click ends there: no editor opens and no line is stored.
        w->addLineClicked();
        QCOMPARE(pickers.calls, QStringList{QString("holding::%1").arg(m_f->holder("W1"))});
        QVERIFY(LinesOf(doc).isEmpty());
    }

    void issueLineAboveStockIsRefused()
    {
        const int doc = m_f->document("K W1");
        std::unique_ptr<Tfrm_Kiad> w(Tfrm_Kiad::create(doc, "K", 0, 0));
        ScriptedPickers pickers;
        pickers.items << "N1";
        ScriptedPrompter p;
        p.expectError("Túl nagy mennyiség");
        WhenModal<Tfrm_SorSzerkeszt>([](Tfrm_SorSzerkeszt* e) {
            QVERIFY(e->reasonEdit()->isVisibleTo(e));
            QCOMPARE(e->reasonEdit()->text(), QString("Munkavégzéshez"));
            // One more than the five in stock. The editor has to refuse it and stay open, so the
            // user can correct the number.
            e->quantityEdit()->setText("6");
            QVERIFY(!e->tryAccept());
            QVERIFY(e->isVisible());
            e->reject();
        });
        w->addLineClicked();
        QVERIFY(p.verify());
        QVERIFY(LinesOf(doc).isEmpty());
    }

    void openDocumentByType()
    {
        const int issue = m_f->document("K W1 N1:1");
        const int receipt = m_f->document("B - N1:1");
        WhenModal<Tfrm_Kiad>([](Tfrm_Kiad* w) { w->reject(); });
        QCOMPARE(OpenDocument(issue), issue);
        // The receipt's window is recognised by its object name, as its class is not included
        // here.
        WhenModal<QDialog>([](QDialog* w) {
            QCOMPARE(w->objectName(), QString("frm_Mozgas"));
            w->reject();
        });
        QCOMPARE(OpenDocument(receipt), receipt);
        // No window handles type X, so OpenDocument gives -1 and no handler is needed. The row
        // just inserted is found as the one with the highest key.
        RunSql("INSERT INTO mozgas (mozgaz, prntip, konyvelve) VALUES (1, 'X', False)");
        QCOMPARE(OpenDocument(QueryInt("SELECT MAX(mozgas) FROM mozgas")), -1);
    }
};

// The tests build real widgets, so main() needs a QApplication; QTEST_MAIN makes one when the
// Widgets module is linked.
QTEST_MAIN(TestIssueDocument)
#include "tst_IssueDocument.moc"
