/*
 * Checks the worker and item file imports, the conversion of single values, and a download over
 * HTTP. Tests write small delimited files into the test folder, run the import and compare the
 * database with a snapshot or with values read beforehand. A refused file must raise ImportError
 * with the line, field and text at fault and leave the table as it was. Snapshots are lists of
 * joined rows, so they must be taken before the import and read in the same order afterwards.
 */
#include "base/CodePage.h"
#include "export/DelimitedExport.h"
#include "masterdata/ItemImport.h"
#include "masterdata/WorkerImport.h"
#include "platform/Download.h"
#include "store/QueryModel.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

namespace {
// Opening with WriteOnly empties an existing file, so a test can reuse a name. The bytes are
// flushed when f goes out of scope, before the import reads the file. A failed QVERIFY here
// returns from this helper only, and the caller goes on.
void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every row of a table as text, nulls and empty text alike, so that a
// reload can be compared with what was there.
QStringList tableRows(const QString& table, const QString& order)
{
    QStringList rows;
    // Table and column names cannot be bound as parameters, so they are put into the text. The
    // order has to be a unique column, or equal tables could give lists that differ in row order.
    QSqlQuery q = RunSql(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Takes text with bare \n line ends and turns each into \r\n; text that already had \r\n would end
// up with a doubled \r. The flag picks the encoding of the same text.
QByteArray itemFile(const QString& text, bool utf8)
{
    QString t = text;
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return utf8 ? t.toUtf8() : CodePage::toCp1250(t);
}
} // namespace

class TestInterfaces : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Qt Test calls init before each data row as well, so both encodings in itemRefresh start
        // from the same unmodified data.
        m_folder.reset(new TestFolder);
        QVERIFY(m_folder->openDatabase(QStringLiteral("Data"), true));
    }
    void cleanup() { m_folder.reset(); }

    // The worker file the export writes loads back without a change and
    // without a new worker; an identifier in other letter case updates.
    void workerExportLoadsBackUnchanged()
    {
        QueryModel model;
        model.setSqlLines(WorkerInterfaceSql().split(QLatin1Char('\n')));
        model.open();
        DelimitedOptions options;
        // Exports every field of the query in its own order, so the written file has the columns
        // of the worker interface.
        for (int f = 0; f < model.fieldCount(); ++f)
            options.fields << model.fieldName(f);
        const QString file = m_folder->path(QStringLiteral("dolgozok.csv"));
        WriteDelimitedFile(model, options, file);
        const QStringList before = tableRows(QStringLiteral("dolgozo"), QStringLiteral("dolgozo"));
        const WorkerImportResult r = ImportWorkerFile(file);
        QCOMPARE(r.added, 0);
        // Rows that match an existing worker count as updated even when no value differs, so the
        // count equals the number of exported rows.
        QCOMPARE(r.updated, model.rowCount());
        QCOMPARE(tableRows(QStringLiteral("dolgozo"), QStringLiteral("dolgozo")), before);

        const int count = QueryInt(QStringLiteral("SELECT COUNT(*) FROM dolgozo"));
        // The first line has t-1001 in lower case and must find T-1001, giving it a new name and
        // plant 2. X-9 matches nobody and is added, so the table grows by one although two lines
        // were read.
        writeFile(file, CodePage::toCp1250(WorkerFileHeader() + QStringLiteral("\r\nÚj Név;t-1001;2;;;;N;;;;\r\n"
                                                                                "Friss Elek;X-9;1;1;;;N;K9;;;\r\n")));
        const WorkerImportResult r2 = ImportWorkerFile(file);
        QCOMPARE(r2.updated, 1);
        QCOMPARE(r2.added, 1);
        QCOMPARE(QueryInt(QStringLiteral("SELECT COUNT(*) FROM dolgozo")), count + 1);
        QCOMPARE(QueryStr(QStringLiteral("SELECT dolgozo_nev FROM dolgozo WHERE dolgozo_azon='T-1001'")),
                 QString::fromUtf8("Új Név"));
        QCOMPARE(QueryInt(QStringLiteral("SELECT uzem FROM dolgozo WHERE dolgozo_azon='T-1001'")), 2);
        QCOMPARE(QueryInt(QStringLiteral("SELECT COUNT(*) FROM dolgozo WHERE dolgozo_azon='X-9' AND torolve=False")), 1);
    }

    // A value that cannot be stored stops the whole file and names its line.
    void badWorkerLineChangesNothing()
    {
        const QString file = m_folder->path(QStringLiteral("rossz.csv"));
        writeFile(file, CodePage::toCp1250(WorkerFileHeader()
                                           + QStringLiteral("\r\nA;A-1;1;;;;N;;;;\r\nB;T-1002;1;;;;N;;;;\r\n"
                                                            "C;C-1;egy;;;;N;;;;\r\nD;D-1;1;;;;N;;;;\r\n")));
        const QStringList before = tableRows(QStringLiteral("dolgozo"), QStringLiteral("dolgozo"));
        try {
            ImportWorkerFile(file);
            // Reached only if the import threw nothing; without it an accepted file would pass as
            // long as the table stayed the same.
            QFAIL("the import went through");
        } catch (const ImportError& e) {
            QCOMPARE(e.message(), QStringLiteral("Hiba a(z) 4. sorban: uzem: egy"));
        }
        QCOMPARE(tableRows(QStringLiteral("dolgozo"), QStringLiteral("dolgozo")), before);
        // A plant key with a fraction names no plant: refused, not rounded.
        writeFile(file, CodePage::toCp1250(WorkerFileHeader() + QStringLiteral("\r\nA;A-1;1,5;;;;N;;;;\r\n")));
        try {
            ImportWorkerFile(file);
            QFAIL("the import went through");
        } catch (const ImportError& e) {
            QCOMPARE(e.message(), QStringLiteral("Hiba a(z) 2. sorban: uzem: 1,5"));
        }
        QCOMPARE(tableRows(QStringLiteral("dolgozo"), QStringLiteral("dolgozo")), before);
    }

    void importedValues_data()
    {
        // The type travels as an int and is cast back to FieldType in the test. An invalid
        // QVariant as the expected value marks text that has to be refused.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected"); // invalid: refused
        const int number = int(Schema::FieldType::Number);
        const int whole = int(Schema::FieldType::LongInt);
        const int date = int(Schema::FieldType::Date);
        QTest::newRow("comma, blank thousands") << number << "1 234,5" << QVariant(1234.5);
        QTest::newRow("point") << number << "1234.5" << QVariant(1234.5);
        QTest::newRow("no-break blank") << number << QString::fromUtf8("1\u00a0234,5") << QVariant(1234.5);
        QTest::newRow("letters") << number << "sok" << QVariant();
        QTest::newRow("whole") << whole << "1 234" << QVariant(1234);
        QTest::newRow("whole keeps minus") << whole << "-12" << QVariant(-12);
        // The half goes upwards, 1234,5 to 1235. The word "fraction" in the row name matters: the
        // test looks for it to expect Rounded instead of Store, so a new rounding row needs it in
        // its name too.
        QTest::newRow("whole from fraction") << whole << "1234,5" << QVariant(1235); // and says so
        QTest::newRow("whole letters") << whole << "12a" << QVariant();
        // Dates are expected as ISO text, not as QDate values, whichever accepted form they were
        // written in.
        QTest::newRow("desk date") << date << "2024.03.05" << QVariant(QStringLiteral("2024-03-05"));
        QTest::newRow("desk date, dot") << date << "2024.03.05." << QVariant(QStringLiteral("2024-03-05"));
        QTest::newRow("ISO date") << date << "2024-03-05" << QVariant(QStringLiteral("2024-03-05"));
        QTest::newRow("no date") << date << "tegnap" << QVariant();
        // Has the right shape, but February has no 30th day, so matching the pattern is not
        // enough.
        QTest::newRow("impossible date") << date << "2024.02.30" << QVariant();
    }
    void importedValues()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        const Schema::Field field{QStringLiteral("f"), Schema::FieldType(type), 0};
        QVariant value;
        const ImportValue r = ImportedValue(field, text, value);
        // For refused text only the return code is checked; what is left in value is not looked
        // at.
        if (!expected.isValid()) {
            QCOMPARE(r, ImportValue::Refused);
            return;
        }
        QCOMPARE(r, QString(QTest::currentDataTag()).contains("fraction") ? ImportValue::Rounded : ImportValue::Store);
        QCOMPARE(value, expected);
    }

    void itemFileWithoutKeyIsRefused()
    {
        const QString file = m_folder->path(QStringLiteral("cikk.csv"));
        // The header holds Cikkszam_nev, which merely begins with the key's name, and that must
        // not be taken for the key column itself.
        writeFile(file, itemFile(QStringLiteral("Cikkszam_nev;nyilv_ar\nValami;12\n"), false));
        const QStringList before = tableRows(QStringLiteral("cikkszam"), QStringLiteral("cikkszam"));
        try {
            ImportItemFile(file, {QStringLiteral("cikkszam_nev"), QStringLiteral("nyilv_ar")});
            QFAIL("imported without a key");
        } catch (const ImportError& e) {
            QCOMPARE(e.message(), QStringLiteral("Nincs \"cikkszam\" mező az betöltendő file-ban."));
        }
        QCOMPARE(tableRows(QStringLiteral("cikkszam"), QStringLiteral("cikkszam")), before);
    }

    // Stock never changes, an empty value keeps the field, a new item gets
    // the new-item defaults; UTF-8 and 1250 files give the same result.
    void itemRefresh_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::newRow("1250") << false;
        QTest::newRow("UTF-8") << true;
    }
    void itemRefresh()
    {
        QFETCH(bool, utf8);
        const QString existing = QueryStr(QStringLiteral("SELECT cikkszam FROM cikkszam ORDER BY cikkszam LIMIT 1"));
        // Stock and name are read before the import, as the checks below need the old values. The
        // key is joined into the SQL text, hence SqlQuote.
        const int stock = QueryInt(QStringLiteral("SELECT keszlet FROM cikkszam WHERE cikkszam=") + SqlQuote(existing));
        const QString oldName = QueryStr(QStringLiteral("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam=") + SqlQuote(existing));
        const QString file = m_folder->path(QStringLiteral("cikk.csv"));
        // The header mixes letter case, has blanks around the key and leaves the second column
        // unnamed. The existing item's line carries an x under that unnamed column, stock 999, an
        // empty name and shelf A-1. The new item's line asks for stock 50.
        writeFile(file, itemFile(QStringLiteral(" CIKKSZAM ;;Nyilv_ar;keszlet;cikkszam_nev;polc;ismeretlen\n")
                                     + existing + QStringLiteral(";x;1 234,5;999;;A-1;zz\n")
                                     + QStringLiteral("ÚJ-1;;1234.5;50;Fúrószár ő;;\n"),
                                 utf8));
        const QStringList header = ReadItemFileHeader(file);
        // Seven columns give six names: trimmed, in lower case and without the unnamed one. Values
        // must still be taken by their position in the file, since the price is the third cell of
        // a line but the second name here.
        QCOMPARE(header, QStringList({"cikkszam", "nyilv_ar", "keszlet", "cikkszam_nev", "polc", "ismeretlen"}));
        const ItemImportResult r = ImportItemFile(file, header);
        QCOMPARE(r.refreshed, 1);
        QCOMPARE(r.added, 1);
        // Each new item is listed as key and name joined by a semicolon. The ő exists in code page
        // 1250 but not in Latin-1, so a wrong decoding shows here.
        QCOMPARE(r.newItems, QStringList{QString::fromUtf8("ÚJ-1;Fúrószár ő")});
        // Whole-number prices kept rounded, each one told.
        QCOMPARE(r.rounded, QStringList({"2. sor, nyilv_ar: 1 234,5 helyett 1235", "3. sor, nyilv_ar: 1234.5 helyett 1235"}));
        QSqlQuery q = RunSql(QStringLiteral("SELECT keszlet, nyilv_ar, cikkszam_nev, polc FROM cikkszam WHERE cikkszam=?"),
                             {existing});
        QVERIFY(q.next());
        // Stock is still the old figure and not the 999 from the file, and the empty name cell has
        // not wiped the name, while price and shelf are taken over.
        QCOMPARE(q.value(0).toInt(), stock);
        QCOMPARE(q.value(1).toInt(), 1235);
        QCOMPARE(q.value(2).toString(), oldName);
        QCOMPARE(q.value(3).toString(), QStringLiteral("A-1"));
        QSqlQuery n = RunSql(QStringLiteral("SELECT mert, minkeszlet, keszlet, kiadva, vangysz, torolve, nyilv_ar "
                                            "FROM cikkszam WHERE cikkszam=?"),
                             {QString::fromUtf8("ÚJ-1")});
        QVERIFY(n.next());
        QCOMPARE(n.value(0).toString(), QStringLiteral("db"));
        QCOMPARE(n.value(1).toInt(), 1);
        // The 50 in the file is ignored for a new item as well: it starts with zero stock. The
        // unit db and the minimum stock 1 come from the defaults, as the file has no such columns.
        QCOMPARE(n.value(2).toInt(), 0);
        QCOMPARE(n.value(3).toInt(), 0);
        QCOMPARE(n.value(4).toString(), QStringLiteral("N"));
        QCOMPARE(n.value(5).toInt(), 0);
        QCOMPARE(n.value(6).toInt(), 1235);
    }

    void badItemLineChangesNothing()
    {
        const QString file = m_folder->path(QStringLiteral("cikk.csv"));
        writeFile(file, itemFile(QStringLiteral("cikkszam;cikkszam_nev;dat_bevizsg\nN-1;Egy;2024.01.02\n"
                                                "N-2;Kettő;2024.13.40\n"),
                                 false));
        const QStringList before = tableRows(QStringLiteral("cikkszam"), QStringLiteral("cikkszam"));
        try {
            ImportItemFile(file, ReadItemFileHeader(file));
            QFAIL("a date that does not read went through");
        } catch (const ImportError& e) {
            QCOMPARE(e.message(), QStringLiteral("Hiba a(z) 3. sorban: dat_bevizsg: 2024.13.40"));
        }
        QCOMPARE(tableRows(QStringLiteral("cikkszam"), QStringLiteral("cikkszam")), before);
    }

    // The file is fetched from a real web server; a failed fetch leaves the
    // earlier file as it was.
    void downloadFromLocalServer()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        QTcpServer probe;
        // Listening without a port number lets the system choose a free one. The probe is closed
        // once the number is known, since the Python server could not bind to a port still held
        // here.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        const QString served = m_folder->path(QStringLiteral("web"));
        QDir().mkpath(served);
        writeFile(served + QStringLiteral("/cikk.csv"), itemFile(QStringLiteral("cikkszam;polc\nW-1;B-2\n"), false));
        QProcess server;
        server.start(python, {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port),
                              QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), served});
        QVERIFY(server.waitForStarted());
        const QString target = m_folder->path(QStringLiteral("letoltve.csv"));
        const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        bool ok = false;
        // waitForStarted only tells that the process runs, not that it accepts connections yet.
        // The fetch is therefore tried up to 50 times with 100 ms between tries, about five
        // seconds of waiting at most besides the calls themselves.
        for (int i = 0; i < 50 && !ok; ++i) {
            ok = DownloadToFile(address + QStringLiteral("cikk.csv"), target);
            if (!ok)
                QTest::qWait(100);
        }
        QVERIFY(ok);
        QCOMPARE(ReadItemFileHeader(target), QStringList({"cikkszam", "polc"}));
        // No such file lies in the served folder, so the server answers with an error. The target
        // must still hold the header of the first download, not an error page or an empty file.
        QVERIFY(!DownloadToFile(address + QStringLiteral("nincs.csv"), target));
        QCOMPARE(ReadItemFileHeader(target), QStringList({"cikkszam", "polc"}));
        // The server is stopped, with up to three seconds to exit, before cleanup drops the folder
        // it serves from.
        server.terminate();
        server.waitForFinished(3000);
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestInterfaces)
#include "tst_Interfaces.moc"
