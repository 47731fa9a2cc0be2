// Devices due for inspection at issue, exchange and transfer: warned of or
// refused on every road (the editor's posting, the engine itself, the
// quick documents, the windows' line and the main window's quick actions),
// and recorded from the store panel with the dates moved on.

#include "DocumentTestSupport.h"
#include "PostingFixture.h"

#include "masterdata/Holders.h"
#include "masterdata/Bevizsgalas.h"
#include "movements/BevizsgalasCheck.h"
#include "movements/MovementDocument.h"
#include "movements/QuickDocuments.h"
#include "movements/ui/MovementActions.h"
#include "movements/ui/Tfrm_Kiad.h"
#include "movements/ui/Tfrm_SorSzerkeszt.h"
#include "store/SqlHelpers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// The opening line of a finding: the state, then item number and name. The date line is appended
// by the tests that expect the whole text; the others expect only this part.
const QString kOverdue = QStringLiteral("Lejárt bevizsgálás: N1 Név N1");
const QString kSoon = QStringLiteral("Hamarosan esedékes bevizsgálás: N1 Név N1");

// Marks the item as needing inspection and sets its due date in one step, since a due date without
// the 'I' flag gives no finding. The interval and the day of the last inspection stay as they
// were.
void setDue(const QString& item, const QDate& due)
{
    RunSql("UPDATE cikkszam SET kellbevizsg='I', dat_kellbevizsg=? WHERE cikkszam=?", {DateValue(due), item});
}

// Switches the store between refusing overdue devices ('I') and only warning of them ('N'). The
// update has no WHERE because it addresses the settings table as a whole.
void setRefusal(bool on)
{
    RunSql("UPDATE beallit SET bevizsg_tilt=?", {on ? "I" : "N"});
}

// Gives the verb that ends the first line of the refusal. K gets the last return, and so do V and
// S: postingRoads builds the text for them too but does not expect it, as they are posted.
QString refusalVerb(const QString& type)
{
    if (type == "A")
        return "nem adható át";
    if (type == "C")
        return "nem adható ki cserében";
    return "nem adható ki";
}

} // namespace

// Tests with a _data function run once per row, and init and cleanup surround each row, so a row
// always starts from a new store and cannot see documents or settings of the row before.
class TestInspection : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> m_folder;
    // Declared after the folder so that it is also destroyed before it, the same order that
    // cleanup follows.
    std::unique_ptr<PostingFixture> m_f;
    // Read once per test, so that the due dates written to the store and the dates in the expected
    // texts are counted from the same day.
    QDate m_today;

    // Builds the shortest document of a type in the fixture's notation: type, holder,
    // item:quantity. A transfer names two holders (W1>W2) and scrapping has a dash for none; for K
    // the result is "K W1 N1:1".
    QString documentText(const QString& type) const
    {
        if (type == "A")
            return "A W1>W2 N1:1";
        if (type == "S")
            return "S - N1:1";
        return type + " W1 N1:1";
    }

private Q_SLOTS:
    // The starting stock has to cover the documents of one piece that follow: five N1 are received
    // and two go to W1, which leaves three to issue or scrap and two to return, exchange or
    // transfer.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        m_f = std::make_unique<PostingFixture>();
        m_f->createItems();
        m_f->setup("B - N1:5 N2:5; K W1 N1:2");
        m_f->holder("W2");
        m_today = QDate::currentDate();
        // A new store warns only.
        QCOMPARE(QueryStr("SELECT bevizsg_tilt FROM beallit"), QString("N"));
        // The rows and tests that use 5, 14 or 15 days rely on this default, so a changed default
        // shows up here first.
        QCOMPARE(QueryInt("SELECT bevizsg_nap FROM beallit"), 14);
    }
    // The fixture goes first because it works on the database that lies in the folder.
    void cleanup()
    {
        m_f.reset();
        m_folder.reset();
    }

    // A day that the target month lacks becomes the last day of that month, it does not run over
    // into the next one. 2028 is a leap year, so 31 August 2027 plus 6 months gives 29 February
    // 2028.
    void nextDueDateAtMonthEnds_data()
    {
        QTest::addColumn<QDate>("inspected");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("due");
        QTest::newRow("31 January + 1") << QDate(2027, 1, 31) << 1 << QDate(2027, 2, 28);
        QTest::newRow("31 January + 1, leap year") << QDate(2028, 1, 31) << 1 << QDate(2028, 2, 29);
        QTest::newRow("31 March + 1") << QDate(2027, 3, 31) << 1 << QDate(2027, 4, 30);
        QTest::newRow("31 August + 6") << QDate(2027, 8, 31) << 6 << QDate(2028, 2, 29);
        // Twelve months from a leap day end on 28 February, not on 1 March.
        QTest::newRow("29 February + 12") << QDate(2028, 2, 29) << 12 << QDate(2029, 2, 28);
        QTest::newRow("15 December + 1 crosses the year") << QDate(2027, 12, 15) << 1 << QDate(2028, 1, 15);
        QTest::newRow("30 November + 3") << QDate(2027, 11, 30) << 3 << QDate(2028, 2, 29);
    }
    void nextDueDateAtMonthEnds()
    {
        QFETCH(QDate, inspected);
        QFETCH(int, months);
        QFETCH(QDate, due);
        QCOMPARE(Inspection::NextDueDate(inspected, months), due);
    }

    // The offset is the due date counted from today, negative when overdue. An empty text means
    // that no finding is expected.
    void dueStateAndText_data()
    {
        QTest::addColumn<bool>("needs");
        QTest::addColumn<int>("offset"); // due date from today
        QTest::addColumn<QString>("text");
        QTest::newRow("due yesterday") << true << -1 << "(1 napja lejárt)";
        QTest::newRow("due 40 days ago") << true << -40 << "(40 napja lejárt)";
        QTest::newRow("due today") << true << 0 << "(ma)";
        // The warning period includes its last day: with 14 days, offset 14 is still announced and
        // offset 15 is not.
        QTest::newRow("last day of the warning") << true << 14 << "(14 nap múlva)";
        QTest::newRow("beyond the warning") << true << 15 << "";
        // Five days overdue, yet silent: the need for inspection is decided before the date is
        // looked at.
        QTest::newRow("no inspection") << false << -5 << "";
    }
    void dueStateAndText()
    {
        QFETCH(bool, needs);
        QFETCH(int, offset);
        QFETCH(QString, text);
        const QDate due = m_today.addDays(offset);
        // The warning days are passed in here, so this test does not depend on the store's
        // setting.
        const Inspection::Finding f = Inspection::FindingFor("X", "Tolómérő", needs, due, m_today, 14);
        const QString shown = Inspection::FindingText(f);
        if (text.isEmpty())
            QVERIFY(shown.isEmpty());
        else
            QVERIFY2(shown.endsWith(text), qPrintable(shown));
        if (!shown.isEmpty())
            QVERIFY(shown.contains("X Tolómérő") && shown.contains(due.toString("yyyy.MM.dd")));
    }

    // Every document type on the roads that post, with the switch off and
    // on. An editor's posting asks before an overdue device leaves; the
    // engine (any road, the quick documents too) refuses it only under the
    // switch; returns and scrapping are never held up.
    void postingRoads_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("answer"); // to the editor's question
        QTest::addColumn<bool>("posted");
        for (const char* t : {"K", "C", "A", "V", "S"}) {
            const QString type = t;
            // Worked out from the letters here rather than by InspectionCheck::Checked, so the
            // expected outcomes do not come from the code under test.
            const bool checked = type == "K" || type == "C" || type == "A";
            for (bool refuse : {false, true}) {
                const QString sw = refuse ? "refusing" : "warning";
                // Only a checked type under the switch is held back: K refusing gives posted
                // false, while K warning and V refusing both give true. The answer is true
                // throughout these rows, so a refusal cannot be mistaken for a "no".
                QTest::addRow("%s editor %s", t, qPrintable(sw)) << type << "editor" << refuse << true << !(checked && refuse);
                QTest::addRow("%s engine %s", t, qPrintable(sw)) << type << "engine" << refuse << true << !(checked && refuse);
                if (type == "K" || type == "C" || type == "V")
                    QTest::addRow("%s quick %s", t, qPrintable(sw)) << type << "quick" << refuse << true << !(checked && refuse);
            }
            // A "no" is possible only where a question is asked, which takes a checked type, the
            // editor and the switch off.
            if (checked)
                QTest::addRow("%s editor, the store keeper stops", t) << type << "editor" << false << false << false;
        }
    }
    void postingRoads()
    {
        QFETCH(QString, type);
        QFETCH(QString, road);
        QFETCH(bool, refuse);
        QFETCH(bool, answer);
        QFETCH(bool, posted);
        setDue("N1", m_today.addDays(-3));
        setRefusal(refuse);
        const bool checked = InspectionCheck::Checked(type);
        const QString overdue =
            kOverdue + "\r\nesedékes volt: " + m_today.addDays(-3).toString("yyyy.MM.dd") + " (3 napja lejárt)";
        const QString refusal = "Lejárt bevizsgálású eszköz " + refusalVerb(type) + "!\r\n" + overdue;
        ScriptedPrompter p;
        int doc = -1;
        // What the prompter should see is scripted before posting, because the prompts come up
        // during the call. For V and S nothing is scripted.
        if (road == "editor") {
            if (checked && refuse)
                p.expectError(refusal);
            else if (checked)
                p.expectYesNo(overdue + "\r\n\r\nKönyveli mégis a bizonylatot?", answer);
            doc = m_f->document(documentText(type));
            const PostOutcome outcome = PostIfUnposted(doc);
            QCOMPARE(outcome == PostOutcome::Posted, posted);
            // A "no" from the store keeper must be told apart from a refusal: both leave the
            // document unposted, but only this one is reported as Cancelled.
            if (checked && !refuse && !answer)
                QCOMPARE(outcome, PostOutcome::Cancelled);
        } else if (road == "engine") {
            // The engine asks nobody: its refusal comes back in the result, and with the switch
            // off the overdue device passes without any message.
            doc = m_f->document(documentText(type));
            const PostingResult r = PostingEngine().post(doc);
            QCOMPARE(r.posted, posted);
            QCOMPARE(r.shortMessages, posted ? QStringList() : QStringList{refusal});
        } else {
            // A quick document shows the refusal as an error but asks no question when the store
            // only warns, so nothing is scripted for that case.
            if (checked && refuse)
                p.expectError(refusal);
            DocumentLine l;
            l.cikkszam = "N1";
            l.db = 1;
            const QuickOutcome o = PostQuickDocument(type, m_f->holder("W1"), oneLineRemark(), {l});
            doc = o.document;
            QCOMPARE(o.posted, posted);
        }
        QVERIFY(p.verify());
        QCOMPARE(IsDocumentPosted(doc), posted);
        // Nothing moved when refused.
        QCOMPARE(QueryInt("SELECT COUNT(*) FROM cikkkarton WHERE mozgas=" + QString::number(doc)), posted ? (type == "A" ? 2 : 1) : 0);
    }

    // The switch is on, yet the issue goes through: it holds back what is overdue, not what is due
    // soon. N2 has no due date set, so the message names N1 alone.
    void soonDueIsAnnouncedAndPosted()
    {
        setDue("N1", m_today.addDays(5));
        setRefusal(true);
        ScriptedPrompter p;
        p.expectInfo(kSoon + "\r\nesedékes: " + m_today.addDays(5).toString("yyyy.MM.dd") + " (5 nap múlva)");
        const int doc = m_f->document("K W1 N1:1 N2:1");
        QCOMPARE(PostIfUnposted(doc), PostOutcome::Posted);
        QVERIFY(p.verify());
        // Beyond the store's warning days nothing is said.
        RunSql("UPDATE beallit SET bevizsg_nap=3");
        // Five days ahead is now outside the three warning days, so no second message is scripted.
        QCOMPARE(PostIfUnposted(m_f->document("K W1 N1:1")), PostOutcome::Posted);
        QVERIFY(p.verify());
    }

    // The issue window's "Új tétel" for the three types: the question (or
    // the refusal) comes with the item, before the line editor opens.
    void addingTheLine_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("answer");
        for (const char* t : {"K", "C", "A"}) {
            QTest::addRow("%s warned, taken", t) << QString(t) << false << true;
            QTest::addRow("%s warned, left out", t) << QString(t) << false << false;
            QTest::addRow("%s refused", t) << QString(t) << true << false;
        }
        QTest::addRow("V never held up") << QString("V") << true << true;
    }
    // Follows one item from the picker to the saved line, and checks that the line exists exactly
    // when the type is unchecked or the question was answered with yes.
    void addingTheLine()
    {
        QFETCH(QString, type);
        QFETCH(bool, refuse);
        QFETCH(bool, answer);
        setDue("N1", m_today.addDays(-10));
        setRefusal(refuse);
        const bool checked = InspectionCheck::Checked(type);
        ScriptedPickers pickers;
        pickers.items << "N1";
        ScriptedPrompter p;
        if (checked && refuse)
            p.expectError("Lejárt bevizsgálású eszköz " + refusalVerb(type) + "!\r\n" + kOverdue);
        else if (checked)
            p.expectYesNo(kOverdue + "\r\nesedékes volt: " + m_today.addDays(-10).toString("yyyy.MM.dd")
                              + " (10 napja lejárt)\r\n\r\nFelveszi mégis a tételt?",
                          answer);
        const bool added = !checked || (!refuse && answer);
        std::unique_ptr<Tfrm_Kiad> w(Tfrm_Kiad::create(-1, type, m_f->holder("W1"), m_f->holder("W2")));
        // The new document is saved first, so that it has a key under which the line can be stored
        // and later counted.
        w->saveClicked();
        // Arranged before the click, because addLineClicked does not return while the line editor
        // is open. When the item is held back no editor is expected, so none is waited for.
        if (added)
            WhenModal<Tfrm_SorSzerkeszt>([](Tfrm_SorSzerkeszt* e) {
                // If the editor does not accept the line it is closed all the same; the test then
                // fails on the line count instead of hanging in an open dialog.
                if (!e->tryAccept())
                    e->reject();
            });
        w->addLineClicked();
        QVERIFY(p.verify());
        QCOMPARE(LinesOf(w->documentKey()).size(), added ? 1 : 0);
    }

    // The main window's quick issue and exchange ask before anything is
    // chosen or written; refused, they write nothing.
    void quickActions_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("documents");
        QTest::newRow("issue warned, given") << "K" << false << true << 1;
        QTest::newRow("issue warned, kept") << "K" << false << false << 0;
        QTest::newRow("issue refused") << "K" << true << false << 0;
        QTest::newRow("exchange warned, done") << "C" << false << true << 1;
        QTest::newRow("exchange refused") << "C" << true << false << 0;
    }
    // Compares the number of documents before and after, since the setup has already written some.
    void quickActions()
    {
        QFETCH(QString, type);
        QFETCH(bool, refuse);
        QFETCH(bool, answer);
        QFETCH(int, documents);
        setDue("N1", m_today.addDays(-1));
        setRefusal(refuse);
        const int before = QueryInt("SELECT COUNT(*) FROM mozgas");
        ScriptedPickers pickers;
        ScriptedPrompter p;
        const QString question = type == "K" ? "Kiadja mégis?" : "Kicseréli mégis?";
        if (refuse)
            p.expectError("Lejárt bevizsgálású eszköz " + refusalVerb(type) + "!\r\n" + kOverdue);
        else
            p.expectYesNo(question, answer);
        if (type == "K") {
            pickers.kinds << 0;
            pickers.holders << m_f->holder("W1");
            GiveOne(MainPanel::Store, "N1");
            // The pickers are called only after a "yes" with the switch off; otherwise the action
            // has to end before the holder is chosen.
            QCOMPARE(pickers.calls.isEmpty(), !(answer && !refuse));
        } else {
            // An exchange that goes ahead has three more prompts, scripted in the order in which
            // they appear after the inspection question.
            if (answer && !refuse)
                p.expectYesNo("Valóban kicseréled a szerszámot?", true)
                    .expect(PromptKind::CodeTable, QString(), true, 5)
                    .expectInfo("Szerszám csere kész.");
            HoldingRow h;
            h.dolgozo = m_f->holder("W1");
            h.cikkszam = "N1";
            // Read from the store instead of being written as a number, so the row matches what
            // the setup issued to W1.
            h.db = HeldQuantity(h.dolgozo, "N1");
            ExchangeThis(MainPanel::Workers, h);
        }
        QVERIFY(p.verify());
        QCOMPARE(QueryInt("SELECT COUNT(*) FROM mozgas") - before, documents);
    }

    void recordingAnInspection_data()
    {
        QTest::addColumn<int>("months");     // the item's interval, 0 empty
        QTest::addColumn<QString>("day");    // asked day, empty: today
        QTest::addColumn<QString>("asked");  // interval typed when asked
        QTest::addColumn<QString>("inspected");
        QTest::addColumn<QString>("due");
        // m_today cannot be used here: Qt Test calls the data function before init, which sets it.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QTest::newRow("today, 12 months") << 12 << "" << "" << today
                                          << QDate::currentDate().addMonths(12).toString(Qt::ISODate);
        QTest::newRow("31 January, 1 month") << 1 << "2024.01.31" << "" << "2024-01-31" << "2024-02-29";
        // With no interval on the item, the typed 6 is used: 31 August 2023 plus six months is cut
        // to 29 February 2024.
        QTest::newRow("no interval: asked") << 0 << "2023.08.31" << "6" << "2023-08-31" << "2024-02-29";
    }
    void recordingAnInspection()
    {
        QFETCH(int, months);
        QFETCH(QString, day);
        QFETCH(QString, asked);
        QFETCH(QString, inspected);
        QFETCH(QString, due);
        // An old due date that no row expects, so a recording that failed to move it would be
        // noticed.
        setDue("N1", QDate(2020, 1, 1));
        // Zero months is stored as NULL, the empty interval that makes the recording ask for one.
        RunSql("UPDATE cikkszam SET bevizsg_honap=? WHERE cikkszam='N1'", {months > 0 ? QVariant(months) : QVariant()});
        ScriptedPrompter p;
        if (!day.isEmpty())
            p.expect(PromptKind::MaskedText, "A bevizsgálás napja", true, day);
        if (!asked.isEmpty())
            p.expect(PromptKind::MaskedText, "Bevizsgálási időköz (hónap)", true, asked);
        // The second argument says whether the day is asked for; when false, the inspection is
        // recorded for today.
        QVERIFY(Inspection::RecordAsked("N1", !day.isEmpty()));
        QVERIFY(p.verify());
        QCOMPARE(Inspection::DateOf(QueryValue("SELECT dat_bevizsg FROM cikkszam WHERE cikkszam='N1'")).toString(Qt::ISODate),
                 inspected);
        QCOMPARE(Inspection::DateOf(QueryValue("SELECT dat_kellbevizsg FROM cikkszam WHERE cikkszam='N1'")).toString(Qt::ISODate),
                 due);
    }

    // Three refusals: an item without inspection, a day in the future and a day that does not
    // exist. N2 is refused before any prompt for a day.
    void recordingRefusals()
    {
        ScriptedPrompter p;
        p.expectError("A(z) N2 cikknél nincs bevizsgálás beállítva.");
        QVERIFY(!Inspection::RecordAsked("N2", false));
        setDue("N1", QDate(2020, 1, 1));
        p.expect(PromptKind::MaskedText, "A bevizsgálás napja", true, m_today.addDays(1).toString("yyyy.MM.dd"))
            .expectError("A bevizsgálás napja nem lehet későbbi a mai napnál.");
        QVERIFY(!Inspection::RecordAsked("N1", true));
        p.expect(PromptKind::MaskedText, "A bevizsgálás napja", true, "2024.02.30").expectError("Hibás dátum: 2024.02.30");
        QVERIFY(!Inspection::RecordAsked("N1", true));
        QVERIFY(p.verify());
        // The refused recordings must leave the old due date in place.
        QCOMPARE(Inspection::DateOf(QueryValue("SELECT dat_kellbevizsg FROM cikkszam WHERE cikkszam='N1'")), QDate(2020, 1, 1));
    }

    // The store filter lists what is overdue, due within the warning days
    // and devices never given a date; not what is due later.
    void dueFilter()
    {
        // The dates sit on both sides of the limit: N2 at 14 days is listed and N3 at 15 is not.
        // S1 has no date but needs inspection, so it is listed; S2 is overdue but needs none, so
        // it is left out.
        setDue("N1", m_today.addDays(-30));
        setDue("N2", m_today.addDays(14));
        setDue("N3", m_today.addDays(15));
        RunSql("UPDATE cikkszam SET kellbevizsg='I', dat_kellbevizsg=NULL WHERE cikkszam='S1'");
        RunSql("UPDATE cikkszam SET kellbevizsg='N', dat_kellbevizsg=? WHERE cikkszam='S2'", {DateValue(m_today.addDays(-1))});
        QStringList items;
        // The condition is a bare SQL expression that can be set after any WHERE. The ordering
        // makes the list comparable with a fixed one.
        QueryToList("SELECT cikkszam FROM cikkszam WHERE " + Inspection::DueFilterCondition(m_today, 14)
                        + " ORDER BY cikkszam",
                    QString(), items);
        QCOMPARE(items, (QStringList{"N1", "N2", "S1"}));
    }
};

QTEST_MAIN(TestInspection)
#include "tst_Bevizsgalas.moc"
