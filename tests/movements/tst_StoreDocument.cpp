// The store document editor (receipts and scrapping), the line editor and
// the document model under them.

#include "DocumentTestSupport.h"
#include "PostingFixture.h"

#include "movements/DocumentLines.h"
#include "movements/DocumentNumbering.h"
#include "movements/MovementDocument.h"
#include "movements/ui/Tfrm_Mozgas.h"
#include "movements/ui/Tfrm_SorSzerkeszt.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "reports/RecordingReportOutput.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Reads the action's own flags, which do not depend on the window being on screen, so it works on
// windows that were created but never shown.
bool shown(QAction* a)
{
    return a->isEnabled() && a->isVisible();
}

// A saved, unposted document with the given lines ("N1:2 N2:1").
int savedDocument(PostingFixture& f, const QString& type, const QString& lines)
{
    // Receipts and scrappings have no holder, so "-" stands in that place of the text; the other
    // types are written for W1. Type "B" with "N1:2" gives "B - N1:2", type "K" gives "K W1 N1:2".
    // Empty lines leave a document with a header alone.
    return f.document(type + (type == "B" || type == "S" ? " -" : " W1") + " " + lines);
}

} // namespace

class TestStoreDocument : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> m_folder;
    // Declared after the folder, so that it is also destroyed first, should a test end without
    // cleanup().
    std::unique_ptr<PostingFixture> m_f;

private Q_SLOTS:
    // Qt Test calls this before each test and again before each data row, so document numbers
    // start from 00001 and stock from nothing every time.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        m_f = std::make_unique<PostingFixture>();
        m_f->createItems();
    }
    void cleanup()
    {
        // The fixture works on the database in the folder, so it goes before the folder does.
        m_f.reset();
        m_folder.reset();
    }

    void newDocumentWaitsForFirstSave_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("receipt") << "B";
        QTest::newRow("scrapping") << "S";
    }
    // Key -1 opens a document that has no row yet. Lines are stored under the document's key, so
    // the three line actions must stay away until the first save gives it one.
    void newDocumentWaitsForFirstSave()
    {
        QFETCH(QString, type);
        std::unique_ptr<Tfrm_Mozgas> w(Tfrm_Mozgas::create(-1, type));
        QVERIFY(w);
        for (const char* name : {"aUjTetel", "aSzerkeszt", "aTorol"})
            QVERIFY2(!shown(w->action(name)), name);
        QVERIFY(shown(w->action("aMentes")) && shown(w->action("aKonyvel")));
        QVERIFY(!w->action("aNyomtat")->isVisible());
        // isVisibleTo() asks whether the widget would show if its window did; isVisible() would be
        // false here for both types, as the window is never shown.
        QCOMPARE(w->supplierButton()->isVisibleTo(w.get()), type == "B");
        QCOMPARE(w->supplierNameEdit()->isVisibleTo(w.get()), type == "B");
        // The number on the form is a proposal so far: nothing is stored until the save.
        QCOMPARE(QueryInt("SELECT COUNT(*) FROM mozgas"), 0);
        QCOMPARE(w->numberEdit()->text(), QString("00001"));

        w->saveClicked();
        QVERIFY(w->documentKey() > 0);
        QCOMPARE(QueryStr("SELECT prntip FROM mozgas WHERE mozgas=" + QString::number(w->documentKey())), type);
        for (const char* name : {"aUjTetel", "aSzerkeszt", "aTorol"})
            QVERIFY2(shown(w->action(name)), name);
    }

    // The scripted picker answers chooseSupplier() with a fixed supplier, and one save must write
    // its key, name and address along with the rest of the header.
    void supplierIsWrittenWithTheHeader()
    {
        ScriptedPickers pickers;
        pickers.suppliers << PickedSupplier{3, "Szerszám Kft.", "1111 Budapest, Fő u. 1."};
        std::unique_ptr<Tfrm_Mozgas> w(Tfrm_Mozgas::create(-1, "B"));
        w->chooseSupplier();
        w->supplierDocumentEdit()->setText("sz-12");
        w->saveClicked();
        QSqlQuery q = RunSql("SELECT beszallito, besz_nev, besz_cim, besz_biz, dolgozo FROM mozgas");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QCOMPARE(q.value(1).toString(), QString("Szerszám Kft."));
        QCOMPARE(q.value(2).toString(), QString("1111 Budapest, Fő u. 1."));
        // The supplier's document number was typed in small letters and is stored in capitals.
        QCOMPARE(q.value(3).toString(), QString("SZ-12"));
        // A receipt belongs to no holder. toInt() gives 0 for NULL as well, so either form in the
        // column passes.
        QCOMPARE(q.value(4).toInt(), 0);
    }

    // Four entries are given and three lines come out: the blank one is dropped, "SN-8 " loses its
    // trailing space and "sn-7" is put in capitals. Each serial becomes a line of quantity 1,
    // numbered on from the N1 line already there.
    void receiptSerialsBecomeLines()
    {
        const int doc = savedDocument(*m_f, "B", "N1:4");
        std::unique_ptr<Tfrm_Mozgas> w(Tfrm_Mozgas::create(doc, "B"));
        ScriptedPickers pickers;
        pickers.items << "S1";
        ScriptedPrompter p;
        p.expect(PromptKind::Lines, "Add meg a gyártási számokat!", true, QStringList{"sn-7", "", "SN-8 ", "sn-9"});
        w->addLineClicked();
        QVERIFY(p.verify());
        // The item picker ran once, given N1, the item of the document's one line; no serial
        // picker ran, since a receipt's numbers are typed.
        QCOMPARE(pickers.calls, QStringList{"item:N1:new"});
        QCOMPARE(LinesOf(doc), (QStringList{"1:N1:4::", "2:S1:1:SN-7:", "3:S1:1:SN-8:", "4:S1:1:SN-9:"}));
        QCOMPARE(QueryInt(QString("SELECT COUNT(*) FROM mozgas_sorok WHERE mozgas=%1 AND okok=2").arg(doc)), 3);
        // The last line added ends up as the current one.
        QCOMPARE(w->currentLine(), 4);
    }

    // A refused number does not throw the list away: it comes back as
    // typed, the wrong line selected, until it passes or is given up.
    void receiptSerialListComesBackAtTheWrongLine_data()
    {
        QTest::addColumn<QStringList>("entered");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("wrongLine");
        // Wrong lines are counted from 0 in the list as typed, blanks included: SN-1 is the third
        // entry, so 2, although it is the second number.
        QTest::newRow("registered already, after a blank line")
            << QStringList{"SN-5", "", "SN-1", "SN-6"} << "Ez a gyártási szám már szerepel a rendszerben: \"SN-1\"" << 2;
        QTest::newRow("on the document already")
            << QStringList{"SN-5", "SN-3"} << "Gyártási szám duplázódás a bizonylatban: \"SN-3\"" << 1;
        // The entries differ in case only, so this row also shows that numbers are compared, and
        // named in the message, in capitals.
        QTest::newRow("twice in the list")
            << QStringList{"SN-5", "sn-5"} << "Gyártási szám duplázódás a bizonylatban: \"SN-5\"" << 1;
    }
    void receiptSerialListComesBackAtTheWrongLine()
    {
        QFETCH(QStringList, entered);
        QFETCH(QString, message);
        QFETCH(int, wrongLine);
        // setup() posts its documents, which registers SN-1; the document made next is only saved,
        // so SN-3 is known from its lines alone.
        m_f->setup("B - S1:1:SN-1");
        const int doc = savedDocument(*m_f, "B", "S1:1:SN-3");
        std::unique_ptr<Tfrm_Mozgas> w(Tfrm_Mozgas::create(doc, "B"));
        ScriptedPickers pickers;
        pickers.items << "S1" << "S1";
        ScriptedPrompter p;
        // Given up on the second showing: nothing is written.
        p.expect(PromptKind::Lines, "", true, entered).expectError(message).expect(PromptKind::Lines, "", false);
        w->addLineClicked();
        QVERIFY(p.verify());
        // The exchange is list, error, list again. The first showing selects no line (-1); the
        // second must return the entries unchanged, "sn-5" still in small letters, with the wrong
        // one selected.
        const QList<Prompt> asked = p.prompts();
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(1).text, message);
        QCOMPARE(asked.at(0).extra.toInt(), -1);
        QCOMPARE(asked.at(2).value.toStringList(), entered);
        QCOMPARE(asked.at(2).extra.toInt(), wrongLine);
        QCOMPARE(LinesOf(doc), QStringList{"1:S1:1:SN-3:"});

        // Mended on the second showing: the lines are written.
        QStringList mended = entered;
        // Only the refused entry is replaced. In the first row the list becomes SN-5, blank,
        // SN-77, SN-6, so the last line is SN-6, while in the other two it is SN-77; hence the
        // loose check on the last line.
        mended[wrongLine] = "SN-77";
        p.expect(PromptKind::Lines, "", true, entered).expectError(message).expect(PromptKind::Lines, "", true, mended);
        w->addLineClicked();
        QVERIFY(p.verify());
        QVERIFY(LinesOf(doc).contains("2:S1:1:SN-5:"));
        QVERIFY(LinesOf(doc).last().contains("SN-"));
    }

    // Scrapping takes a registered piece, so a serial picker follows the item picker. SN-1 is on
    // the document already and must be refused before a line is written; SN-2 is then accepted.
    void scrappingPicksAStorePiece()
    {
        m_f->setup("B - S1:1:SN-1; B - S1:1:SN-2");
        const int doc = savedDocument(*m_f, "S", "S1:1:SN-1");
        std::unique_ptr<Tfrm_Mozgas> w(Tfrm_Mozgas::create(doc, "S"));
        ScriptedPickers pickers;
        pickers.items << "S1" << "S1";
        pickers.serials << "SN-1" << "SN-2";
        ScriptedPrompter p;
        p.expectError("Gyártási szám duplázódás a bizonylatban");
        w->addLineClicked();
        QVERIFY(p.verify());
        QCOMPARE(LinesOf(doc).size(), 1);
        // The second piece goes through the line editor, quantity fixed at 1.
        WhenModal<Tfrm_SorSzerkeszt>([](Tfrm_SorSzerkeszt* e) {
            // This runs while addLineClicked() is blocked in the modal editor, which is why it has
            // to be set up before that call.
            QVERIFY(!e->quantityEdit()->isEnabled());
            QVERIFY(!e->reasonEdit()->isVisibleTo(e));
            QVERIFY(e->tryAccept());
        });
        w->addLineClicked();
        QCOMPARE(pickers.calls.filter("serial").value(1), QString("serial:S1:-1:Gyártási számok"));
        QCOMPARE(LinesOf(doc), (QStringList{"1:S1:1:SN-1:", "2:S1:1:SN-2:"}));
    }

    // Line numbers stay without gaps: N2 moves from 2 to 1 and N3 from 3 to 2, so the next free
    // number is 3 again, not 4.
    void deletingTheFirstLineRenumbers()
    {
        const int doc = savedDocument(*m_f, "B", "N1:1 N2:2 N3:3");
        std::unique_ptr<Tfrm_Mozgas> w(Tfrm_Mozgas::create(doc, "B"));
        w->grid()->setCurrentRow(0);
        w->deleteLineClicked();
        QCOMPARE(LinesOf(doc), (QStringList{"1:N2:2::", "2:N3:3::"}));
        QCOMPARE(w->linesModel()->rowCount(), 2);
        QCOMPARE(NextLineNumber(doc), 3);
    }

    // The line editor's limit by the document's type.
    void lineQuantityLimit_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("message");
        // The store holds 5 of N1; W1 holds 2 of them.
        QTest::newRow("receipt, any quantity") << "B" << 100000 << "";
        // Of the 5 pieces received 2 went to W1, so 3 are left in stock: 3 may be issued, 4 may
        // not. Scrapping has the same limit.
        QTest::newRow("issue within stock") << "K" << 3 << "";
        QTest::newRow("issue above stock") << "K" << 4 << "Túl nagy mennyiség";
        QTest::newRow("scrapping above stock") << "S" << 4 << "Túl nagy mennyiség";
        // Returns and exchanges are measured against what W1 holds, 2 pieces, and not against the
        // 3 in stock.
        QTest::newRow("return within holding") << "V" << 2 << "";
        QTest::newRow("return above holding") << "V" << 3 << "Túl nagy mennyiség";
        QTest::newRow("exchange above holding") << "C" << 3 << "Túl nagy mennyiség";
        // The lower limit holds even for receipts, which have no upper one.
        QTest::newRow("zero") << "B" << 0 << "A mennyiség legalább 1 legyen";
        QTest::newRow("negative") << "V" << -1 << "A mennyiség legalább 1 legyen";
    }
    void lineQuantityLimit()
    {
        QFETCH(QString, type);
        QFETCH(int, quantity);
        QFETCH(QString, message);
        m_f->setup("B - N1:5; K W1 N1:2");
        const int doc = savedDocument(*m_f, type, "");
        DocumentLine initial;
        initial.cikkszam = "N1";
        Tfrm_SorSzerkeszt editor(true, doc, 1, false, false, initial);
        editor.quantityEdit()->setText(QString::number(quantity));
        ScriptedPrompter p;
        if (!message.isEmpty())
            p.expectError(message);
        // tryAccept() does the check and the writing itself: on true the line is in the table, on
        // false the document still has none.
        QCOMPARE(editor.tryAccept(), message.isEmpty());
        QVERIFY(p.verify());
        QCOMPARE(LinesOf(doc), message.isEmpty() ? QStringList{QString("1:N1:%1::").arg(quantity)} : QStringList());
    }

    void editingALineKeepsItsItem()
    {
        const int doc = savedDocument(*m_f, "B", "N1:1 N2:2");
        std::unique_ptr<Tfrm_Mozgas> w(Tfrm_Mozgas::create(doc, "B"));
        // selectLine() takes the line's number, counted from 1, unlike the grid's setCurrentRow(),
        // which counts rows from 0.
        QVERIFY(w->selectLine(2));
        WhenModal<Tfrm_SorSzerkeszt>([](Tfrm_SorSzerkeszt* e) {
            QCOMPARE(e->quantityEdit()->text(), QString("2"));
            e->quantityEdit()->setText("7");
            e->remarkEdit()->setText("javítva");
            QVERIFY(e->tryAccept());
        });
        w->editLineClicked();
        QCOMPARE(LinesOf(doc), (QStringList{"1:N1:1::", "2:N2:7::"}));
        QCOMPARE(QueryStr(QString("SELECT megjegyzes FROM mozgas_sorok WHERE mozgas=%1 AND sor=2").arg(doc)),
                 QString("javítva"));
        // The edited line is still the current one after the save.
        QCOMPARE(w->currentLine(), 2);
    }

    // setup() used up 00001, so the window proposes 00002. Closing it unsaved must neither store a
    // row nor consume the number: the next window proposes 00002 again.
    void closingAnUnsavedReceiptLeavesNothing()
    {
        m_f->setup("B - N1:1");
        {
            std::unique_ptr<Tfrm_Mozgas> w(Tfrm_Mozgas::create(-1, "B"));
            QCOMPARE(w->numberEdit()->text(), QString("00002"));
            w->remarkEdit()->setText("mégsem kell");
            w->reject();
            QCOMPARE(w->documentKey(), -1);
        }
        QCOMPARE(QueryInt("SELECT COUNT(*) FROM mozgas WHERE prntip='B'"), 1);
        std::unique_ptr<Tfrm_Mozgas> next(Tfrm_Mozgas::create(-1, "B"));
        QCOMPARE(next->numberEdit()->text(), QString("00002"));
    }

    // The document is saved, but the remark was changed afterwards; closing without a save must
    // not write it. COALESCE treats NULL and an empty remark alike.
    void closingDropsHeaderEdits()
    {
        const int doc = savedDocument(*m_f, "B", "N1:1");
        std::unique_ptr<Tfrm_Mozgas> w(Tfrm_Mozgas::create(doc, "B"));
        w->remarkEdit()->setText("nem mentett");
        w->reject();
        QCOMPARE(QueryStr(QString("SELECT COALESCE(megjegyzes,'') FROM mozgas WHERE mozgas=%1").arg(doc)), QString());
    }

    void postingTurnsTheWindowReadOnly_data()
    {
        QTest::addColumn<QString>("megjmodosit");
        QTest::newRow("remark locked") << "N";
        QTest::newRow("remark open") << "I";
    }
    // After posting, the editing actions are gone and printing takes their place. The setting
    // megjmodosit decides whether the remark may still be changed; it is set before the window is
    // created.
    void postingTurnsTheWindowReadOnly()
    {
        QFETCH(QString, megjmodosit);
        ExecSql("UPDATE beallit SET megjmodosit=" + SqlQuote(megjmodosit));
        const int doc = savedDocument(*m_f, "B", "N1:3");
        std::unique_ptr<Tfrm_Mozgas> w(Tfrm_Mozgas::create(doc, "B"));
        w->postClicked();
        QVERIFY(IsDocumentPosted(doc));
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='N1'"), 3);
        for (const char* name : {"aMentes", "aKonyvel", "aUjTetel", "aSzerkeszt", "aTorol"})
            QVERIFY2(!w->action(name)->isVisible(), name);
        QVERIFY(shown(w->action("aNyomtat")) && shown(w->action("aNyomKep")));
        QVERIFY(!w->supplierButton()->isVisibleTo(w.get()));
        // Catches the reports in memory, so that preview and print can be counted without a
        // printer.
        RecordingReportOutput output;
        w->previewClicked();
        w->printClicked();
        QCOMPARE(output.previewed.size(), 1);
        QCOMPARE(output.printed.size(), 1);
        QCOMPARE(w->remarkEdit()->isReadOnly(), megjmodosit != "I");

        ScriptedPrompter p;
        // One refusal for the save and one for the second posting. The stock must stay 3; posting
        // twice would make it 6.
        p.expectError("A bizonylat már könyvelve lett.").expectError("A bizonylat már könyvelve lett.");
        w->saveClicked();
        w->postClicked();
        QVERIFY(p.verify());
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='N1'"), 3);

        // With the remark open, closing the window writes it without a save, the reverse of what
        // happens to an unposted document's edits.
        if (megjmodosit == "I") {
            w->remarkEdit()->setText("utólag");
            w->reject();
            QCOMPARE(QueryStr(QString("SELECT megjegyzes FROM mozgas WHERE mozgas=%1").arg(doc)), QString("utólag"));
        }
    }

    // There is no stock of N1 at all, so scrapping 2 is refused, and the window must still offer
    // adding lines and posting.
    void postingRefusedKeepsTheDocumentOpen()
    {
        const int doc = savedDocument(*m_f, "S", "N1:2");
        std::unique_ptr<Tfrm_Mozgas> w(Tfrm_Mozgas::create(doc, "S"));
        ScriptedPrompter p;
        p.expectError("Nincs elegendő készlet");
        w->postClicked();
        QVERIFY(p.verify());
        QVERIFY(!IsDocumentPosted(doc));
        QVERIFY(shown(w->action("aUjTetel")) && shown(w->action("aKonyvel")));
    }

    // The window is opened while the document is unposted and cannot know of the posting made
    // behind it, so postClicked() has to go by the database. Stock goes from 5 to 3 once, not to
    // 1, and the window then turns read-only.
    void aSecondSeatCannotPostTwice()
    {
        m_f->setup("B - N1:5");
        const int doc = savedDocument(*m_f, "S", "N1:2");
        std::unique_ptr<Tfrm_Mozgas> w(Tfrm_Mozgas::create(doc, "S"));
        QVERIFY(PostIfUnposted(doc) == PostOutcome::Posted); // the other seat
        ScriptedPrompter p;
        p.expectError("A bizonylat már könyvelve lett.");
        w->postClicked();
        QVERIFY(p.verify());
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='N1'"), 3);
        QVERIFY(!w->action("aMentes")->isVisible());
    }

    void windowGeometry()
    {
        SKIP_FONT_LAYOUT_UNDER_WINE();
        std::unique_ptr<Tfrm_Mozgas> w(Tfrm_Mozgas::create(-1, "B"));
        QCOMPARE(w->minimumWidth(), 582);
        w->resize(840, 400);
        w->show();
        // The column widths are compared with the viewport, which has its final size only once the
        // window is laid out on screen.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // 10, 20, 30, 20, 10 and 10 per cent of the grid less 40 pixels.
        DataGrid* g = w->grid();
        int total = 0;
        for (int c = 0; c < 6; ++c)
            total += g->columnWidth(c);
        // The tolerances allow for whole-pixel widths: about one pixel for each of the six columns
        // here, and in the ratios below one pixel times the factor 3 or 2.
        QVERIFY(qAbs(total - (g->viewport()->width() - 40)) <= 6);
        QVERIFY(qAbs(g->columnWidth(2) - 3 * g->columnWidth(0)) <= 3);
        QVERIFY(qAbs(g->columnWidth(1) - 2 * g->columnWidth(5)) <= 2);
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestStoreDocument)
#include "tst_StoreDocument.moc"
