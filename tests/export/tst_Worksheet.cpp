/*
 * Exports query results to Excel 2.1 worksheets and checks the files in two ways: record by record
 * as raw bytes, and through the Python reader xlrd. A QueryModel supplies the rows, TDataToXLS
 * writes them into the test folder, and the two reading helpers take the file apart again. The
 * database is opened once and shared by the tests, so tables made in one stay for the next. Where
 * both ways are used, the byte checks come before the external reader is asked for.
 */
#include "export/ExportError.h"
#include "export/TBiffFile.h"
#include "export/TDataToXLS.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

namespace {
// One record of the file: its number, and its data without the four header bytes.
struct Record {
    int number;
    QByteArray data;
};

// Walks the file from header to header: two bytes of number, two of data length, low byte first,
// then the data. With 09 00 04 00 at the start, record 9 has four bytes of data and the next
// header is at 8. A file that cannot be opened gives an empty list.
QList<Record> readRecords(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    QList<Record> out;
    qsizetype at = 0;
    // The uchar casts matter: char may be signed, and a byte such as 0xE2 would then come out
    // negative.
    auto u16 = [&b](qsizetype i) { return int(uchar(b[i])) | (int(uchar(b[i + 1])) << 8); };
    while (at + 4 <= b.size()) {
        const int len = u16(at + 2);
        // mid() stops at the end of the file, so a record cut short is kept with less data than
        // its header promised.
        out << Record{u16(at), b.mid(at + 4, len)};
        at += 4 + len;
    }
    return out;
}

// Low byte first, so E2 04 is 226 + 4 * 256 = 1250. Both i and i + 1 must lie inside the data.
int u16(const QByteArray& d, int i)
{
    return int(uchar(d[i])) | (int(uchar(d[i + 1])) << 8);
}

// The sheet as an independent reader (xlrd, which reads Excel 2.1 files)
// sees it: rows of [cell type, value]; types 1 text, 2 number, 4 boolean,
// 6 blank.
// The reader is told nothing about the code page: the file must say it.
// The last element is [row count].
QJsonArray readWithXlrd(const QString& fileName)
{
    // Prints at most five rows and then the row count as a list of its own, so the count is the
    // last element however long the sheet is.
    static const char* script =
        "import sys, json, xlrd\n"
        "bk = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
        "sh = bk.sheet_by_index(0)\n"
        "print(json.dumps([[[sh.cell(r, c).ctype, sh.cell(r, c).value] for c in range(sh.ncols)]\n"
        "                  for r in range(min(sh.nrows, 5))] + [[sh.nrows]]))\n";
    // The second name is looked up in PATH, and is tried when the first cannot start, times out or
    // fails, for instance because it has no xlrd.
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), fileName});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            qWarning() << python << p.readAllStandardError();
            continue;
        }
        return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    }
    // Empty means that no reader worked; a successful run returns at least the row count.
    return {};
}
} // namespace

class TestWorksheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.openDatabase());
        ExecSql("CREATE TABLE proba (sor INT, nev CHAR(20), ar INT, egysegar FLOAT, kell BOOLEAN, megj CHAR(10))");
        // The values are picked to need different cell records: 12 fits a 16-bit integer, 70000
        // does not, and the NULL must become a blank cell.
        ExecSql(QString::fromUtf8("INSERT INTO proba VALUES (1, 'Fúró', 12, 2.5, True, NULL)"));
        ExecSql(QString::fromUtf8("INSERT INTO proba VALUES (2, 'Őrző', 70000, -1, False, 'x')"));
    }

    void attributeBytes_data()
    {
        QTest::addColumn<int>("attributes");
        QTest::addColumn<QByteArray>("bytes");
        // The length is given because the bytes contain zeros, where a plain literal would end.
        QTest::newRow("none") << 0 << QByteArray("\0\0\0", 3);
        QTest::newRow("hidden locked") << int(caHidden | caLocked) << QByteArray("\xc0\0\0", 3);
        // The font sits in the top two bits of the second byte: 0x40, 0x80 and 0xC0 for fonts 2 to
        // 4, and nothing for font 1. With several set, the lowest number wins.
        QTest::newRow("font2") << int(caFont2 | caFont3) << QByteArray("\0\x40\0", 3);
        QTest::newRow("font3") << int(caFont3) << QByteArray("\0\x80\0", 3);
        QTest::newRow("font4") << int(caFont4) << QByteArray("\0\xc0\0", 3);
        QTest::newRow("font1 wins") << int(caFont1 | caFont4) << QByteArray("\0\0\0", 3);
        // The four borders and the shade fill the upper five bits of the third byte, 0xF8
        // together; the low three bits are left for the alignment.
        QTest::newRow("borders, shade") << int(caShaded | caBottomBorder | caTopBorder | caRightBorder | caLeftBorder)
                                        << QByteArray("\0\0\xf8", 3);
        QTest::newRow("left before right") << int(caLeft | caRight) << QByteArray("\0\0\x01", 3);
        QTest::newRow("center fill") << int(caCenter | caFill) << QByteArray("\0\0\x06", 3);
        QTest::newRow("right") << int(caRight) << QByteArray("\0\0\x03", 3);
    }
    void attributeBytes()
    {
        QFETCH(int, attributes);
        QFETCH(QByteArray, bytes);
        const auto b = CellAttributeBytes(TCellAttributes(attributes));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b.data()), 3), bytes);
    }

    void writesRecordsAnIndependentReaderReads()
    {
        QueryModel m;
        m.setSql("SELECT nev, ar, egysegar, kell, megj FROM proba ORDER BY sor");
        // Only two fields get a title here; the other three must fall back to their field names,
        // as "egysegar" does below.
        m.setColumns({{"nev", QString::fromUtf8("Név")}, {"ar", "Ár"}});
        m.open();
        TDataToXLS xls;
        // The exporter holds a plain pointer, so the model is declared first and outlives it.
        xls.DataSet = &m;
        xls.Header.Font.setHeightInPixels(13);
        const QString file = m_folder.path("lap.xls");
        xls.SaveToFile(file);
        QCOMPARE(xls.RecordsWritten(), 2);
        QVERIFY(xls.Columns.isEmpty()); // derived columns are dropped again

        QList<Record> recs = readRecords(file);
        QList<int> numbers;
        for (const Record& r : recs)
            numbers << r.number;
        // BOF, CODEPAGE, three fonts, DIMENSIONS, five titles, two rows of five cells, EOF.
        const QList<int> expected{0x09, 0x42, 0x31, 0x31, 0x31, 0x00, 4, 4, 4, 4, 4,
                                  4,    2,    3,    5,    1,    4,    3, 3, 5, 4, 0x0A};
        QCOMPARE(numbers, expected);
        QCOMPARE(recs.at(0).data, QByteArray("\x02\x00\x10\x00", 4));
        QCOMPARE(recs.at(1).data, QByteArray("\xe2\x04", 2)); // 1250
        // With CODEPAGE taken out, the positions below are one lower than in the list above: fonts
        // 1 to 3, titles 5 to 9, the first data row 10 to 14.
        recs.removeAt(1);
        // The literal is split because "A" is a hex digit and would be read as part of the escape.
        // The height is in twentieths of a point: C8 is 200, so 10 points.
        QCOMPARE(recs.at(1).data, QByteArray("\xc8\x00\x00\x00\x05" "Arial", 10)); // detail: 10 pt
        QCOMPARE(recs.at(3).data.left(4), QByteArray("\xc8\x00\x01\x00", 4));    // header: bold
        QCOMPARE(recs.at(4).data, QByteArray("\0\0\x01\x04\0\0\x04\0", 8));
        // A cell record begins with row and column, two bytes each, then three attribute bytes;
        // the value starts at byte 7.
        QCOMPARE(recs.at(5).data.mid(4, 3), QByteArray("\0\x80\0", 3)); // titles in the header font
        QCOMPARE(u16(recs.at(11).data, 7), 12);                             // 12 as INTEGER
        // Alignment from the grid column (left by default), else numbers right.
        QCOMPARE(recs.at(11).data.mid(4, 3), QByteArray("\0\0\x01", 3));
        QCOMPARE(recs.at(12).data.mid(4, 3), QByteArray("\0\0\x03", 3));

        REQUIRE_HOST_READER("python3-xlrd");
        const QJsonArray rows = readWithXlrd(file);
        QVERIFY2(rows.size() >= 4, "python3-xlrd could not read the worksheet");
        auto cell = [&rows](int r, int c) { return rows.at(r).toArray().at(c).toArray(); };
        QCOMPARE(cell(0, 0).at(1).toString(), QString::fromUtf8("Név"));
        QCOMPARE(cell(0, 1).at(1).toString(), QString::fromUtf8("Ár"));
        QCOMPARE(cell(0, 2).at(1).toString(), QString("egysegar"));
        QCOMPARE(cell(1, 0).at(1).toString(), QString::fromUtf8("Fúró"));
        QCOMPARE(cell(1, 1).at(1).toDouble(), 12.0);
        QCOMPARE(cell(1, 2).at(1).toDouble(), 2.5);
        QCOMPARE(cell(1, 3).at(0).toInt(), 4); // boolean
        QCOMPARE(cell(1, 3).at(1).toInt(), 1);
        QCOMPARE(cell(1, 4).at(0).toInt(), 6); // blank
        QCOMPARE(cell(2, 0).at(1).toString(), QString::fromUtf8("Őrző"));
        // Cut to 16 bits, this would read 4464.
        QCOMPARE(cell(2, 1).at(1).toDouble(), 70000.0);
        QCOMPARE(cell(2, 2).at(1).toDouble(), -1.0);
        QCOMPARE(cell(2, 3).at(1).toInt(), 0);
        QCOMPARE(cell(2, 4).at(1).toString(), QString("x"));
    }

    void refusesAndLeavesAnEmptyFile_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("no dataset") << 0 << QString("Cannot perform this operation without a dataset");
        QTest::newRow("closed") << 1 << QString("Cannot perform this operation on a closed dataset");
        QTest::newRow("empty") << 2 << QString("Cannot perform this operation on an empty dataset");
    }
    void refusesAndLeavesAnEmptyFile()
    {
        QFETCH(int, state);
        QFETCH(QString, message);
        QueryModel m;
        // No row has sor 0, so the opened model is empty; in the other states it stays closed or
        // is not handed over.
        m.setSql("SELECT nev FROM proba WHERE sor = 0");
        if (state == 2)
            m.open();
        TDataToXLS xls;
        xls.DataSet = state == 0 ? nullptr : &m;
        const QString file = m_folder.path("hibas.xls");
        // The rows of this test share one file name, and a file left by the row before would
        // satisfy the exists() check.
        QFile::remove(file);
        QString error;
        try {
            xls.SaveToFile(file);
        } catch (const ExportError& e) {
            // Without an exception the text stays empty and the comparison below fails.
            error = e.message();
        }
        QCOMPARE(error, message);
        QVERIFY(QFile::exists(file));
        QCOMPARE(QFileInfo(file).size(), 0);
    }

    // An Excel 2.1 sheet holds 16384 rows, the header row included: a
    // reader refuses a file with more. Rows beyond are left out.
    void stopsAtTheLastRowASheetHolds_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("limited");
        QTest::newRow("one short of full") << 16382 << false;
        QTest::newRow("exactly full") << 16383 << false;
        QTest::newRow("one over") << 16384 << true;
        QTest::newRow("far over") << 65540 << true;
    }
    void stopsAtTheLastRowASheetHolds()
    {
        QFETCH(int, records);
        QFETCH(bool, limited);
        QueryModel m;
        // Produces 1 to n without a table, so the value of each record equals the sheet row it
        // lands in.
        m.setSql(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < %1) SELECT i FROM n")
                     .arg(records));
        m.open();
        TDataToXLS xls;
        xls.DataSet = &m;
        const QString file = m_folder.path("sok.xls");
        xls.SaveToFile(file);
        QCOMPARE(xls.RowLimitReached(), limited);
        // The header takes one row, so 65540 records are cut to 16384 - 1 = 16383.
        const int written = qMin(records, TDataToXLS::MaxRows - 1);
        QCOMPARE(xls.RecordsWritten(), written);
        const QList<Record> recs = readRecords(file);
        QCOMPARE(recs.last().number, 0x0A);
        // The record before EOF is the last cell written. Row 0 is the header, so its row index
        // and its value both equal the number of records written.
        const Record& last = recs.at(recs.size() - 2);
        QCOMPARE(u16(last.data, 0), written);
        QCOMPARE(u16(last.data, 7), written);
        REQUIRE_HOST_READER("python3-xlrd");
        const QJsonArray rows = readWithXlrd(file);
        QVERIFY2(!rows.isEmpty(), "python3-xlrd could not read the worksheet");
        QCOMPARE(rows.last().toArray().at(0).toInt(), written + 1);
    }

    // An empty memo or object is an empty cell, not the word BLOB.
    void emptyLargeObjectsAreBlank()
    {
        ExecSql("CREATE TABLE nagy (sor INT, megj BLOB, kep BLOB)");
        // The two rows swap NULL and empty, so both columns meet both cases.
        ExecSql("INSERT INTO nagy VALUES (1, NULL, x'')");
        ExecSql("INSERT INTO nagy VALUES (2, '', NULL)");
        QueryModel m;
        m.setSql("SELECT megj, kep FROM nagy ORDER BY sor");
        m.open();
        TDataToXLS xls;
        xls.DataSet = &m;
        const QString file = m_folder.path("ures.xls");
        xls.SaveToFile(file);
        REQUIRE_HOST_READER("python3-xlrd");
        const QJsonArray rows = readWithXlrd(file);
        // The header, two records and the row count make four elements.
        QVERIFY2(rows.size() == 4, "python3-xlrd could not read the worksheet");
        for (int r = 1; r <= 2; ++r)
            for (int c = 0; c < 2; ++c)
                QCOMPARE(rows.at(r).toArray().at(c).toArray().at(0).toInt(), 6); // blank
    }

private:
    TestFolder m_folder;
};

QTEST_GUILESS_MAIN(TestWorksheet)
#include "tst_Worksheet.moc"
