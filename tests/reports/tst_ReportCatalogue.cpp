/*
 * Prints the catalogue's reports from a small database built for each test and checks what a
 * reader would find in them. The local helpers insert workers, items, holdings and documents
 * directly by SQL, and RecordingReportOutput answers the output and period questions and collects
 * the documents instead of showing them. Most tests turn the single previewed document back into
 * text with pdftotext and search it; one inspects the laid-out page directly, and the CSV test
 * replaces the exporter in services(). The output recorder and any scripted prompts have to be set
 * up before the report is started.
 */
#include "base/Services.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "export/DelimitedExport.h"
#include "reports/RecordingReportOutput.h"
#include "reports/ReportCsvExport.h"
#include "reports/ReportLayout.h"
#include "reports/TqrKiadLista.h"
#include "reports/TqrMozgasLista.h"
#include "reports/Trpt_Keszlet.h"
#include "reports/Trpt_MinKeszlet.h"
#include "reports/Trpt_MozgasOssz1.h"
#include "reports/Trpt_SzerszamDolgnal.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// A shift of 0 is stored as NULL, meaning no shift. The key returned is the highest in the table,
// which belongs to the row just inserted.
int addWorker(const QString& name, const QString& azon, int muszak = 0, bool deleted = false)
{
    RunSql(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, dolgozo_azon, muszak, torolve, csoport) VALUES (?, ?, ?, ?, 'N')"),
           {name, azon, muszak ? QVariant(muszak) : QVariant(), deleted});
    return QueryInt(QStringLiteral("SELECT max(dolgozo) FROM dolgozo"));
}

// The stock and the minimum are stored as given, with nothing derived from documents or holdings.
// A supplier of 0 becomes NULL.
void addItem(const QString& cikkszam, const QString& name, int keszlet, int nyilvAr, bool deleted = false,
             int minkeszlet = 0, int beszallito = 0)
{
    RunSql(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, keszlet, nyilv_ar, torolve, minkeszlet, "
                          "beszallito) VALUES (?, ?, 'db', ?, ?, ?, ?, ?)"),
           {cikkszam, name, keszlet, nyilvAr, deleted, minkeszlet, beszallito ? QVariant(beszallito) : QVariant()});
}

// Records only what a worker holds; the item's "keszlet" is left alone, so stock and held quantity
// are set independently in these tests.
void hold(int dolgozo, const QString& cikkszam, int db)
{
    RunSql(QStringLiteral("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db) VALUES (?, ?, ?)"), {dolgozo, cikkszam, db});
}

// Adds one serial number at a worker. It does not raise the holding, so the caller has to give
// hold() a quantity that matches the number of pieces.
void addPiece(const QString& gysz, const QString& cikkszam, int dolgozo)
{
    RunSql(QStringLiteral("INSERT INTO gysz (gysz, cikkszam, dolgozo, torolve) VALUES (?, ?, ?, 'N')"), {gysz, cikkszam, dolgozo});
}

// Writes the document's head and its lines and returns the key. Holders given as 0 are stored as
// NULL. "booked" merely sets the flag: no stock, holding or card entry changes with it, so tests
// state those separately.
int addDocument(const QString& prntip, int mozgaz, int dolgozo, const QDate& datum, bool booked,
                const QList<QPair<QString, int>>& lines, int dolgozo2 = 0)
{
    RunSql(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, dolgozo2, datum, konyvelve, besz_nev, besz_biz) "
                          "VALUES (?, ?, ?, ?, ?, ?, 'Szerszámház Bt.', 'SZ-118')"),
           {mozgaz, prntip, dolgozo ? QVariant(dolgozo) : QVariant(), dolgozo2 ? QVariant(dolgozo2) : QVariant(),
            DateValue(datum), booked});
    const int mozgas = QueryInt(QStringLiteral("SELECT max(mozgas) FROM mozgas"));
    // Lines are numbered from 1, since the counter is raised before it is used.
    int sor = 0;
    for (const auto& [cikkszam, db] : lines)
        RunSql(QStringLiteral("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db) VALUES (?, ?, ?, ?)"),
               {mozgas, ++sor, cikkszam, db});
    return mozgas;
}

// Whole numbers as the lists print them ("1 234 567") at the end of a line.
qint64 lastNumber(const QString& line)
{
    // Matches up to three digits followed by groups of a blank and exactly three digits, so "1
    // 250" at the end of a line is read as 1250. Two columns a single blank apart could be joined
    // the same way, "7 864" becoming 7864, so callers pass the lines with their gaps and not
    // simplified.
    static const QRegularExpression re(QStringLiteral("(\\d{1,3}(?: \\d{3})*)\\s*$"));
    const QRegularExpressionMatch m = re.match(line);
    // A line that does not end in a number gives -1, which no printed amount can be, as the
    // pattern knows no sign.
    return m.hasMatch() ? m.captured(1).remove(QLatin1Char(' ')).toLongLong() : -1;
}

// Gives an empty text unless exactly one document was collected. A check for text therefore also
// checks the count, and tests that print several reports must clear the list between them.
QString onlyDocument(const QList<ReportDocument>& docs)
{
    return docs.size() == 1 ? PdfText(docs.first(), true) : QString();
}

}

class TestReportCatalogue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Without pdftotext there is no text to search, so tests are skipped here, before a folder
        // or database is created.
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        // The web address and the owner's data appear in the printed heading; the stock list test
        // looks for them there.
        AppPaths::ini().writeString(QStringLiteral("Kapcsolat"), QStringLiteral("Honlap"), QStringLiteral("www.pelda.hu"));
        // This is an update, so it counts on the new database already holding the owner's row.
        RunSql(QStringLiteral("UPDATE tulajdonos SET tulajdonos = 'Minta Gyártó Kft.', irsz = '9021', varos = 'Győr', "
                              "cim = 'Ipar u. 4.', telefon = '96/555-111'"));
    }
    void cleanup() { m_folder.reset(); }

    // The stock list: kiadva is 0 for an item nobody holds, the sum of the
    // holdings otherwise; the total equals the sum of the printed values.
    void stockList()
    {
        const int kiss = addWorker(QStringLiteral("Kiss Péter"), QStringLiteral("K1"));
        const int nagy = addWorker(QStringLiteral("Nagy Éva"), QStringLiteral("N1"));
        // Nobody holds this item, so its line reads stock 5, held 0, together 5, and at a price of
        // 1000 a value of 5 000.
        addItem(QStringLiteral("ASZ-01"), QStringLiteral("Árvíztűrő fúrógép"), 5, 1000);
        addItem(QStringLiteral("BAL-02"), QStringLiteral("Balta"), 2, 250);
        addItem(QStringLiteral("TOR-03"), QStringLiteral("Törölt reszelő"), 9, 10, true);
        // Sixty more items with varied figures, some with no stock: number 7 gets 7 % 7 = 0.
        // Numbers are padded to three digits, giving "X-001" to "X-060".
        for (int i = 1; i <= 60; ++i)
            addItem(QStringLiteral("X-%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Tétel %1").arg(i), i % 7,
                    1234 * i);
        // Two workers hold 2 and 1 of the same item, so "kiadva" has to be their sum, 3. With 2 in
        // stock that makes 5 pieces, and 5 × 250 gives the value of 1 250 expected below.
        hold(kiss, QStringLiteral("BAL-02"), 2);
        hold(nagy, QStringLiteral("BAL-02"), 1);
        // Held pieces count towards the value here as well: 3 in stock and 4 held at 12 340 make
        // 86 380.
        hold(kiss, QStringLiteral("X-010"), 4);

        RecordingReportOutput output;
        output.choice = 0;
        // The function returns the choice made in the output dialog; 0 is the preview, so the
        // document ends up in output.previewed.
        QCOMPARE(PrintKeszlet(), 0);
        const QString text = onlyDocument(output.previewed);
        QVERIFY(!text.isEmpty());
        QCOMPARE(output.previewed.first().name, QStringLiteral("qrKeszlet"));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Returns the first line that begins with the given item number. simplified() reduces the
        // column gaps to single blanks, so the expected lines do not depend on the layout's
        // widths; with no match the result is empty and the comparison fails.
        const auto lineOf = [&](const QString& start) {
            for (const QString& l : lines)
                if (l.trimmed().startsWith(start))
                    return l.simplified();
            return QString();
        };
        QCOMPARE(lineOf(QStringLiteral("ASZ-01")), QStringLiteral("ASZ-01 Árvíztűrő fúrógép 1 000 5 0 5 5 000"));
        QCOMPARE(lineOf(QStringLiteral("BAL-02")), QStringLiteral("BAL-02 Balta 250 2 3 5 1 250"));
        QVERIFY(!text.contains(QStringLiteral("TOR-03")));
        // The headings contain accented letters in plain literals, so they are converted as UTF-8
        // before the search.
        for (const char* head : {"Raktári készletek", "Cikkszám", "Megnevezés", "nyilv.ár", "készlet", "kiadva",
                                 "összesen", "érték", "Minta Gyártó Kft.", "Győr", "Ipar u. 4.", "qrKeszlet",
                                 "www.pelda.hu"})
            QVERIFY2(text.contains(QString::fromUtf8(head)), head);

        qint64 printedSum = 0;
        int detailLines = 0;
        // Starts at -1 so that a list without a total line fails the check for a positive total.
        qint64 total = -1;
        for (const QString& l : lines) {
            const QString t = l.trimmed();
            // The detail lines are recognised by the prefixes of the items inserted above. The
            // total line begins with a capital "Összesen", which keeps it apart from the column
            // heading "összesen", as the comparison is case-sensitive.
            if (t.startsWith(QLatin1String("ASZ-")) || t.startsWith(QLatin1String("BAL-")) || t.startsWith(QLatin1String("X-"))) {
                printedSum += lastNumber(t);
                ++detailLines;
            } else if (t.startsWith(QStringLiteral("Összesen"))) {
                total = lastNumber(t);
            }
        }
        // The 60 generated items and the two named ones, on however many pages they are printed.
        QCOMPARE(detailLines, 62);
        QVERIFY(total > 0);
        // The deleted item would have added 9 × 10 = 90 to the total without being counted in the
        // sum, so equality also shows that the total leaves it out.
        QCOMPARE(total, printedSum);
    }

    // Every mode selects its holders; mode 6 quotes a text with an
    // apostrophe; a holding of serial-numbered pieces prints a line per
    // piece, each of one piece.
    void toolsAtWorkers_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("answer"); // the picker's or text dialog's answer
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        // The deleted worker holds an item too, so his absence comes from the deletion and not
        // from empty hands.
        QTest::newRow("5: all") << 5 << QString()
                                << QStringList{"összes dolgozó", "Kiss Péter", "Nagy Éva", "FR-1001", "FR-1002", "O'Neil"}
                                << QStringList{"Törölt Tamás"};
        // Only one worker is given a shift, the one the picker answers with; the other has none
        // and has to drop out together with his pieces.
        QTest::newRow("2: one shift") << 2 << QString() << QStringList{"egy műszak", "Nagy Éva", "O'Neil"}
                                      << QStringList{"Kiss Péter", "FR-1001"};
        // The text is typed in capitals and still finds "O'Neil-kulcs", while the heading repeats
        // it as typed.
        QTest::newRow("6: apostrophe") << 6 << QStringLiteral("O'NEIL")
                                       << QStringList{"szövegrészlet: O'NEIL", "O'Neil-kulcs", "Nagy Éva"}
                                       << QStringList{"Kiss Péter", "Fúrógép"};
        // Both sides folded alike: an accent typed or left off finds the
        // name; "%" and "_" are letters; a NUL is dropped.
        QTest::newRow("6: accents typed") << 6 << QStringLiteral("fúró") << QStringList{"Fúrógép", "Kiss Péter"}
                                          << QStringList{"O'Neil-kulcs"};
        QTest::newRow("6: as the dialog leaves it") << 6 << QStringLiteral("FURO") << QStringList{"Fúrógép"}
                                                    << QStringList{"O'Neil-kulcs"};
        // Taken as a wildcard, the sign would match every item. Taken as a letter it matches none,
        // and the report is still previewed with the searched text in its heading.
        QTest::newRow("6: percent") << 6 << QStringLiteral("%") << QStringList{"szövegrészlet: %"}
                                    << QStringList{"Fúrógép", "O'Neil-kulcs"};
        // As a wildcard the underscore would stand for the second letter of "FUR" and find the
        // drill.
        QTest::newRow("6: underscore") << 6 << QStringLiteral("F_R") << QStringList{"szövegrészlet: F_R"}
                                       << QStringList{"Fúrógép"};
        QTest::newRow("6: NUL") << 6 << QStringLiteral("FÚ") + QChar(0) + QStringLiteral("RÓ") << QStringList{"Fúrógép"}
                                << QStringList{"O'Neil-kulcs"};
    }

    void toolsAtWorkers()
    {
        QFETCH(int, mode);
        QFETCH(QString, answer);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        // The default of -1 tells that the shift table is empty. Only then is a shift inserted, so
        // the test works whether or not the new database brings shifts of its own.
        const int muszak = QueryInt(QStringLiteral("SELECT min(muszak) FROM muszak"), -1);
        if (muszak < 0) {
            RunSql(QStringLiteral("INSERT INTO muszak (muszak_nev) VALUES ('Délelőtt')"));
        }
        const int shift = QueryInt(QStringLiteral("SELECT min(muszak) FROM muszak"));
        const int kiss = addWorker(QStringLiteral("Kiss Péter"), QStringLiteral("K1"));
        const int nagy = addWorker(QStringLiteral("Nagy Éva"), QStringLiteral("N1"), shift);
        const int torolt = addWorker(QStringLiteral("Törölt Tamás"), QStringLiteral("T1"), 0, true);
        addItem(QStringLiteral("FUR-1"), QStringLiteral("Fúrógép"), 0, 100);
        addItem(QStringLiteral("KUL-1"), QStringLiteral("O'Neil-kulcs"), 0, 100);
        hold(kiss, QStringLiteral("FUR-1"), 2);
        addPiece(QStringLiteral("FR-1001"), QStringLiteral("FUR-1"), kiss);
        addPiece(QStringLiteral("FR-1002"), QStringLiteral("FUR-1"), kiss);
        // Three of an item without serial numbers, in contrast to the drill above, whose holding
        // of 2 is matched by two pieces.
        hold(nagy, QStringLiteral("KUL-1"), 3);
        hold(torolt, QStringLiteral("KUL-1"), 1);

        RecordingReportOutput output;
        ScriptedPrompter prompter;
        // Expectations are set only for the modes that ask something: a shift from the code table
        // in mode 2, a text in mode 6. Mode 5 must run without a question.
        if (mode == 2)
            prompter.expect(PromptKind::CodeTable, QString(), true, shift);
        if (mode == 6)
            prompter.expect(PromptKind::Text, QStringLiteral("Add meg a szövegrészletet"), true, answer);
        StartSzerszamDolgnal(SzerszamDolgnalMode(mode));
        QVERIFY(prompter.verify());
        QCOMPARE(output.choiceAsked, 0); // the menu commands preview without asking
        const QString text = onlyDocument(output.previewed);
        QVERIFY(!text.isEmpty());
        for (const QString& s : shown)
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing from\n") + text));
        for (const QString& s : absent)
            QVERIFY2(!text.contains(s), qPrintable(s));
        if (mode == 5) {
            // Two pieces of FUR-1 at Kiss Péter: two lines, one piece each.
            const QStringList lines = text.split(QLatin1Char('\n'));
            for (const char* piece : {"FR-1001", "FR-1002"}) {
                // Looks up the line that carries the serial number, because the quantity is
                // checked on that very line.
                const auto it = std::find_if(lines.begin(), lines.end(),
                                             [&](const QString& l) { return l.contains(QLatin1String(piece)); });
                QVERIFY(it != lines.end());
                // The last number is the quantity of the single piece, 1, although the holding as
                // a whole is 2.
                QCOMPARE(lastNumber(*it), 1);
            }
        }
        if (mode == 6) {
            // The text dialog was asked as the name search asks it.
            const Prompt p = prompter.prompts().first();
            QCOMPARE(p.caption, QStringLiteral("Keresendő szövegrészlet"));
            QCOMPARE(p.extra.toList().value(1).toBool(), false);
        }
    }

    void toolsAtWorkersCancelledPicker()
    {
        RecordingReportOutput output;
        ScriptedPrompter prompter;
        // The third argument makes the picker answer as cancelled. The report then has to end
        // without a document, neither previewed nor printed.
        prompter.expect(PromptKind::CodeTable, QString(), false);
        StartSzerszamDolgnal(SzerszamDolgnalMode::Plant);
        QVERIFY(prompter.verify());
        QVERIFY(output.previewed.isEmpty());
        QVERIFY(output.printed.isEmpty());
    }

    // A period holding only unbooked documents: the one-type lists print
    // them, the issue and return summary does not.
    void unbookedDocuments()
    {
        const int kiss = addWorker(QStringLiteral("Kiss Péter"), QStringLiteral("K1"));
        const int nagy = addWorker(QStringLiteral("Nagy Éva"), QStringLiteral("N1"));
        addItem(QStringLiteral("FUR-1"), QStringLiteral("Fúrógép"), 5, 100);
        addItem(QStringLiteral("KES-1"), QStringLiteral("Kesztyű"), 5, 100);
        // The last day of the period. The first document falls on this day, the second on the
        // first day of the month and the third one day after the end, so both limits and the first
        // day beyond are covered.
        const QDate day(2024, 3, 31);
        addDocument(QStringLiteral("B"), 12, 0, day, false, {{QStringLiteral("FUR-1"), 4}});
        // Given with two holders, the worker as receiver and the second one as giver, so that the
        // list has to name both with their identifiers.
        addDocument(QStringLiteral("K"), 7, kiss, QDate(2024, 3, 1), false, {{QStringLiteral("KES-1"), 2}}, nagy);
        addDocument(QStringLiteral("K"), 8, kiss, QDate(2024, 4, 1), true, {{QStringLiteral("KES-1"), 1}});

        RecordingReportOutput output;
        output.choice = 0;
        // Stands for a period dialog that was confirmed with the two dates below; the one-type
        // lists take their period from it.
        output.periodAccepted = true;
        output.periodFirst = QDate(2024, 3, 1);
        output.periodLast = day; // both days belong to the period

        PrintMozgasLista(QStringLiteral("B"));
        QString text = onlyDocument(output.previewed);
        QVERIFY(text.contains(QStringLiteral("Fúrógép")));
        // Document numbers are printed with five digits, so 12 appears as 00012.
        QVERIFY(text.contains(QStringLiteral("00012")));
        QVERIFY(text.contains(QStringLiteral("2024.03.01 - 2024.03.31 időszakban")));
        QVERIFY(text.contains(QStringLiteral("Szerszámház Bt.")));
        QVERIFY(text.contains(QStringLiteral("Bevétel")));
        // onlyDocument() accepts one document only, so the list is emptied before the next report.
        output.previewed.clear();

        PrintKiadLista(QStringLiteral("K"));
        text = onlyDocument(output.previewed);
        QVERIFY(text.contains(QStringLiteral("Kesztyű")));
        QVERIFY(text.contains(QStringLiteral("Kiss Péter (K1)")));
        QVERIFY(text.contains(QStringLiteral("Nagy Éva (N1)")));
        QVERIFY(!text.contains(QStringLiteral("00008"))); // the day after the period
        output.previewed.clear();

        // This report gets its period as arguments. The only booked document lies a day after it,
        // so neither item may appear, and the title shows that the report was still produced.
        QCOMPARE(PrintMozgasOssz1(output.periodFirst, output.periodLast), 0);
        text = onlyDocument(output.previewed);
        QVERIFY(text.contains(QStringLiteral("Szerszám kiadás / visszavét")));
        QVERIFY(!text.contains(QStringLiteral("Kesztyű")));
        QVERIFY(!text.contains(QStringLiteral("Fúrógép")));
    }

    // "átvevő" and "átadó" name every holder: with an identifier in
    // brackets, without one (never recorded, or left blank) by name alone.
    void movementListNamesHoldersWithoutIdentifier_data()
    {
        // A variant is used so that the identifier can be missing altogether as well as be a text.
        QTest::addColumn<QVariant>("azon");
        QTest::addColumn<QString>("shown");
        QTest::newRow("identifier") << QVariant(QStringLiteral("T-7")) << "Tóth Ákos (T-7)";
        QTest::newRow("no identifier") << QVariant() << "Tóth Ákos";
        QTest::newRow("blank identifier") << QVariant(QString()) << "Tóth Ákos";
    }
    void movementListNamesHoldersWithoutIdentifier()
    {
        QFETCH(QVariant, azon);
        QFETCH(QString, shown);
        // Inserted directly and not through addWorker(), which takes the identifier as a string
        // and so offers no plain NULL.
        RunSql(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, dolgozo_azon, torolve, csoport) VALUES (?, ?, False, 'N')"),
               {QStringLiteral("Tóth Ákos"), azon});
        const int toth = QueryInt(QStringLiteral("SELECT max(dolgozo) FROM dolgozo"));
        const int kiss = addWorker(QStringLiteral("Kiss Péter"), QStringLiteral("K1"));
        addItem(QStringLiteral("KES-1"), QStringLiteral("Kesztyű"), 5, 100);
        // The two documents have the same holders in exchanged roles, so each name is expected
        // exactly twice in the list.
        addDocument(QStringLiteral("A"), 3, toth, QDate(2024, 3, 5), true, {{QStringLiteral("KES-1"), 1}}, kiss);
        addDocument(QStringLiteral("A"), 4, kiss, QDate(2024, 3, 6), true, {{QStringLiteral("KES-1"), 1}}, toth);
        RecordingReportOutput output;
        output.choice = 0;
        output.periodAccepted = true;
        output.periodFirst = QDate(2024, 3, 1);
        output.periodLast = QDate(2024, 3, 31);
        PrintKiadLista(QStringLiteral("A"));
        const QString text = onlyDocument(output.previewed);
        // Once as the receiver of one document, once as the giver of the other.
        QCOMPARE(text.count(shown), 2);
        // The other holder has an identifier in every row of the table and serves as a fixed point
        // for comparison.
        QCOMPARE(text.count(QStringLiteral("Kiss Péter (K1)")), 2);
    }

    // Documents are numbered per type: booked K 1 and V 1 print as two
    // documents, each with its own lines.
    void summaryGroupsByTypeAndNumber()
    {
        const int kiss = addWorker(QStringLiteral("Kiss Péter"), QStringLiteral("K1"));
        const int nagy = addWorker(QStringLiteral("Nagy Éva"), QStringLiteral("N1"));
        addItem(QStringLiteral("FUR-1"), QStringLiteral("Fúrógép"), 5, 100);
        addItem(QStringLiteral("KES-1"), QStringLiteral("Kesztyű"), 5, 100);
        const QDate day(2024, 3, 10);
        // Both documents have number 1 and the same day, and only the type differs. Grouped by
        // number alone, their lines would fall under one heading.
        addDocument(QStringLiteral("K"), 1, kiss, day, true, {{QStringLiteral("FUR-1"), 1}});
        addDocument(QStringLiteral("V"), 1, nagy, day, true, {{QStringLiteral("KES-1"), 2}});
        Trpt_MozgasOssz1 report;
        // The period has to be set before open(), which runs the query with it, and the layout
        // needs the opened data. No PDF is made here; the texts are taken from the laid-out page.
        report.setPeriod(day, day);
        report.open();
        const ReportDocument doc = LayoutReport(report);
        const QStringList texts = doc.pageTexts(0);
        // Counts whole text elements equal to the number, one in the heading of each document.
        QCOMPARE(texts.count(QStringLiteral("00001")), 2);
        // Together with the next check this fixes the order on the page: the first document's
        // item, then the second holder, then the second holder's item.
        QVERIFY(texts.indexOf(QStringLiteral("Nagy Éva")) > texts.indexOf(QStringLiteral("Fúrógép")));
        QVERIFY(texts.indexOf(QStringLiteral("Kesztyű")) > texts.indexOf(QStringLiteral("Nagy Éva")));
    }

    // "Excelbe (CSV)" hands over the report's own query: its rows, every
    // field, and the suggested file; the datasets are closed afterwards.
    void csvExport_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("rows");
        // The expected counts follow from the data inserted in the test. Three items are not
        // deleted. Two of them, A with 1 against 5 and B with 1 against 3, are below their
        // minimum, and only B belongs to the second supplier. The summary has the two lines of the
        // booked document, the receipts list one line, and the issue list 2 + 1 = 3, as it
        // includes the unbooked document.
        QTest::newRow("Trpt_Keszlet") << 0 << 3;
        QTest::newRow("Trpt_MinKeszlet") << 1 << 2;
        QTest::newRow("Trpt_MinKeszlet one supplier") << 2 << 1;
        QTest::newRow("Trpt_MozgasOssz1") << 3 << 2;
        QTest::newRow("TqrMozgasLista") << 4 << 1;
        QTest::newRow("TqrKiadLista") << 5 << 3;
    }

    void csvExport()
    {
        QFETCH(int, report);
        QFETCH(int, rows);
        RunSql(QStringLiteral("INSERT INTO beszallito (beszallito_nev) VALUES ('Első Bt.'), ('Második Kft.')"));
        // The second supplier is addressed as first + 1, which relies on the two rows of the
        // insert getting consecutive keys.
        const int first = QueryInt(QStringLiteral("SELECT min(beszallito) FROM beszallito"));
        const int kiss = addWorker(QStringLiteral("Kiss Péter"), QStringLiteral("K1"));
        addItem(QStringLiteral("A"), QStringLiteral("Egy"), 1, 10, false, 5, first);
        addItem(QStringLiteral("B"), QStringLiteral("Kettő"), 1, 10, false, 3, first + 1);
        addItem(QStringLiteral("C"), QStringLiteral("Három"), 9, 10, false, 3, first);
        // Below its minimum and with the second supplier, so only its deletion keeps this item out
        // of the lists.
        addItem(QStringLiteral("D"), QStringLiteral("Törölt"), 0, 10, true, 3, first + 1);
        const QDate day = QDate::currentDate();
        addDocument(QStringLiteral("K"), 1, kiss, day, true, {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 1}});
        addDocument(QStringLiteral("K"), 2, kiss, day, false, {{QStringLiteral("C"), 1}});
        addDocument(QStringLiteral("B"), 1, 0, day, false, {{QStringLiteral("C"), 5}});
        // Only the stock list shows held pieces; there this holding gives item C the 2 in "C=9/2".
        if (report == 0)
            hold(kiss, QStringLiteral("C"), 2);

        RecordingReportOutput output;
        // The choice that leads to the CSV export; the print functions that return the choice are
        // expected to give 2 back.
        output.choice = 2;
        output.periodAccepted = true;
        output.periodFirst = day;
        output.periodLast = day;
        int exportedRows = -1;
        QStringList fields;
        QString suggested;
        // Set by the exporter and afterwards used only to tell that it ran. The model belongs to
        // the report, so it must not be read once the print function has returned.
        QueryModel* exported = nullptr;
        const auto previous = services().reportCsvExporter;
        const QString csv = m_folder->path(QStringLiteral("lista.csv"));
        // Runs while the report's data are open: rows, field names and the file name are noted
        // here, and the data are also written to a real file for the check by Python.
        services().reportCsvExporter = [&](QueryModel& data, const QString& file) {
            exported = &data;
            exportedRows = data.rowCount();
            for (int f = 0; f < data.fieldCount(); ++f)
                fields << data.fieldName(f);
            suggested = file;
            DelimitedOptions options;
            // Titles the columns with the field names, which is how the Python script below finds
            // "cikkszam", "keszlet" and "kiadva".
            options.originalNames = true;
            options.fields = fields;
            WriteDelimitedFile(data, options, csv);
        };
        QString sql;
        // Each case prints one report and keeps its statement for the comparison of fields. The
        // supplier variant leaves the statement empty and so skips that comparison. The last two
        // print functions return nothing that could be checked.
        switch (report) {
        case 0: QCOMPARE(PrintKeszlet(), 2); sql = Trpt_Keszlet::dataSql(); break;
        case 1: QCOMPARE(PrintMinKeszlet(), 2); sql = Trpt_MinKeszlet::dataSql(); break;
        case 2: QCOMPARE(PrintMinKeszlet(first + 1), 2); break;
        case 3: QCOMPARE(PrintMozgasOssz1(day, day), 2); sql = Trpt_MozgasOssz1::dataSql(); break;
        case 4: PrintMozgasLista(QStringLiteral("B")); sql = TqrMozgasLista::dataSql(); break;
        case 5: PrintKiadLista(QStringLiteral("K")); sql = TqrKiadLista::dataSql(); break;
        }
        services().reportCsvExporter = previous;
        QVERIFY(exported);
        QCOMPARE(exportedRows, rows);
        QVERIFY(suggested.endsWith(QStringLiteral("File001.csv")));
        // Choosing the export must not produce a preview or a printout besides the file.
        QVERIFY(output.previewed.isEmpty() && output.printed.isEmpty());
#ifndef Q_OS_WIN
        if (report == 0) {
            // Read back by Python's csv reader: a quantity of 0 is written as
            // 0 in every column, "kiadva" of an item nobody holds included.
            QProcess python;
            // The file is opened with the Central European code page and a semicolon as separator,
            // as a reader outside this program would have to do, and each row is printed as
            // item=stock/held.
            python.start(QStringLiteral("python3"),
                         {QStringLiteral("-c"),
                          QStringLiteral("import csv, sys\n"
                                         "rows = list(csv.DictReader(open(sys.argv[1], encoding='cp1250', newline=''), "
                                         "delimiter=';'))\n"
                                         "print(' '.join(r['cikkszam'] + '=' + r['keszlet'] + '/' + r['kiadva'] for r in rows))"),
                          csv});
            QVERIFY(python.waitForFinished(30000));
            QCOMPARE(python.exitCode(), 0);
            QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("A=1/0 B=1/0 C=9/2"));
        }
#endif
        // Runs the report's statement a second time, independently of the report, to compare its
        // rows and fields with what the exporter received.
        if (!sql.isEmpty()) {
            // Every field of the report's statement is offered.
            QueryModel same;
            same.setSql(sql);
            // One block serves all the statements, so the same day is set under both pairs of
            // names, pd1 and pd2 as well as d1 and d2.
            same.setParam(QStringLiteral("pd1"), day);
            same.setParam(QStringLiteral("pd2"), day);
            same.setParam(QStringLiteral("d1"), day);
            same.setParam(QStringLiteral("d2"), day);
            // Only the receipts list asks for type "B"; the issue list needs "K".
            same.setParam(QStringLiteral("pprntip"), report == 4 ? QStringLiteral("B") : QStringLiteral("K"));
            same.open();
            QCOMPARE(same.rowCount(), rows);
            QStringList sameFields;
            for (int f = 0; f < same.fieldCount(); ++f)
                sameFields << same.fieldName(f);
            // Comparing the lists checks the order of the fields as well as their names.
            QCOMPARE(fields, sameFields);
        }
    }

private:
    // Created in init() and released in cleanup(), so no test sees another's rows.
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestReportCatalogue)
#include "tst_ReportCatalogue.moc"
