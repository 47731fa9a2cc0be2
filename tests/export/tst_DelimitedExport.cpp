/*
 * Exports small queries to delimited text and compares the files byte by byte, first through
 * WriteDelimitedFile and then through the dialog that calls for the export. Before each test
 * function and each data row, init makes a fresh folder and database, fills the table and opens a
 * one-row model; cleanup takes them down. Tests that need other rows open a model of their own on
 * the same database. Expected bytes are in code page 1250, with a separator after the last field
 * too and "\r\n" after each line.
 */
#include "export/DelimitedExport.h"
#include "export/ExportFields.h"
#include "base/HuFormat.h"
#include "export/ui/Tfrm_Hatarolt.h"
#include "export/ui/ExportEntries.h"
#include "base/CodePage.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A file that cannot be opened gives a marker text, so a comparison does not mistake it for an
// empty file.
QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Five rows: a short text, a number, a memo and a binary object.
void fillSample()
{
    ExecSql("CREATE TABLE proba (sor INT, nev CHAR(20), db INT, megj BLOB, kep BLOB)");
    // The query runs on the connection opened by TestFolder, so the database must be open before
    // this function is called.
    QSqlQuery q(Database::connection());
    q.prepare("INSERT INTO proba VALUES (?, ?, ?, ?, ?)");
    const QVariantList nevek{"A", QString::fromUtf8("Őr"), "C", "D", "E"};
    for (int i = 0; i < 5; ++i) {
        q.addBindValue(i + 1);
        q.addBindValue(nevek.at(i));
        // The numbers are 12, 100, 200, 300 and 400 for rows 1 to 5; the expected files below rely
        // on them.
        q.addBindValue(i == 0 ? 12 : i * 100);
        // Only the first row has a memo, with a separator and a line break in it to test both
        // replacements. The others get a null.
        q.addBindValue(i == 0 ? QVariant("x;y\nz") : QVariant(QMetaType(QMetaType::QString)));
        q.addBindValue(QByteArray("\x01\x02", 2));
        // A failed QVERIFY leaves only this helper; the caller still goes on, with the failure
        // recorded.
        QVERIFY(q.exec());
    }
}
} // namespace

class TestDelimitedExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The order matters: the folder holds the database, the table needs the open database, and the
    // model needs the filled table.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        fillSample();
        m_model = std::make_unique<QueryModel>();
        m_model->setSql("SELECT nev, db, megj, kep FROM proba\nWHERE sor=1\nORDER BY sor");
        m_model->open();
    }
    void cleanup()
    {
        // The model goes before the folder whose database it reads.
        m_model.reset();
        m_folder.reset();
    }

    void writesLines_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<bool>("noHeader");
        QTest::addColumn<bool>("originalNames");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("defaults") << QString(";") << QString("") << false << false << false << QStringList{"nev", "db"}
                                  << QByteArray("nev;db;\r\nA;12;\r\n");
        // Leaving out the header does not remove its line: the file still starts with an empty
        // one.
        QTest::newRow("no header: empty first line")
            << QString(";") << QString("") << false << true << false << QStringList{"nev", "db"} << QByteArray("\r\nA;12;\r\n");
        // The memo "x;y\nz" becomes "x,y|z": the ";" turns into a comma and the line break into
        // "|", so the record stays on one line with its fields intact.
        QTest::newRow("memo on one line") << QString(";") << QString("\"") << true << true << false << QStringList{"megj"}
                                          << QByteArray("\r\n\"x,y|z\";\r\n");
        QTest::newRow("memo not asked for, binary always BLOB")
            << QString("\t") << QString("'") << false << true << false << QStringList{"kep", "megj"}
            << QByteArray("\r\n'BLOB'\t'BLOB'\t\r\n");
        QTest::newRow("binary stays BLOB with multi-line on")
            << QString("|") << QString("") << true << true << false << QStringList{"kep"} << QByteArray("\r\nBLOB|\r\n");
        // Ticked in another order: written in the dataset's order; the header
        // takes the grid's label unless the field names are asked for.
        QTest::newRow("labels, dataset order")
            << QString(",") << QString("") << false << false << false << QStringList{"db", "nev"}
            << QByteArray("n\xe9v,darab,\r\nA,12,\r\n");
        QTest::newRow("original names")
            << QString(",") << QString("") << false << false << true << QStringList{"db", "nev"} << QByteArray("nev,db,\r\nA,12,\r\n");
    }
    void writesLines()
    {
        QFETCH(QString, separator);
        QFETCH(QString, quote);
        QFETCH(bool, multiLine);
        QFETCH(bool, noHeader);
        QFETCH(bool, originalNames);
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, expected);
        // Only these two rows need labels that differ from the field names. The other rows leave
        // the columns unset, and their headers show the names of the query.
        if (QTest::currentDataTag() == QLatin1String("labels, dataset order")
            || QTest::currentDataTag() == QLatin1String("original names"))
            m_model->setColumns({{"nev", QString::fromUtf8("név")}, {"db", "darab"}});

        DelimitedOptions o;
        o.separator = separator.at(0);
        o.quote = quote;
        o.multiLine = multiLine;
        o.noHeader = noHeader;
        o.originalNames = originalNames;
        o.fields = fields;
        const QString file = m_folder->path("ki.csv");
        const DelimitedResult r = WriteDelimitedFile(*m_model, o, file);
        // The header line is not counted as a record.
        QCOMPARE(r.records, 1);
        QCOMPARE(readFile(file), expected);
    }

    // On a fresh machine the documents folder may not exist yet: the
    // suggested file must still be one that can be written.
    void suggestedFileCanBeWrittenOnAFreshMachine()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        const QString suggested = DefaultDelimitedFileName();
        // HOME is put back before the first check, because a failed check returns at once and
        // would leave the later tests with the temporary home.
        qputenv("HOME", oldHome);
        // Asking for the name must be enough: the folder has to exist before anything is written
        // into it.
        QVERIFY2(QFileInfo(suggested).absoluteDir().exists(), qPrintable(suggested));
        QCOMPARE(QFileInfo(suggested).fileName(), QString("File001.csv"));
        DelimitedOptions o;
        o.fields = QStringList{"nev"};
        WriteDelimitedFile(*m_model, o, suggested);
        QVERIFY(QFile::exists(suggested));
    }

    // An empty memo or object is an empty value, multi-line or not; only a
    // memo with text (multi-line off) or real bytes stand as BLOB.
    void emptyLargeObjectsAreEmpty_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<QByteArray>("expected");
        // Row 1 has a memo and real bytes, row 2 has empty values and row 3 has nulls. The last
        // two give the same line, and the quotes stay around an empty value.
        QTest::newRow("single line") << false << QByteArray("\r\n\"BLOB\";\"BLOB\";\r\n\"\";\"\";\r\n\"\";\"\";\r\n");
        QTest::newRow("multi-line") << true << QByteArray("\r\n\"x,y|z\";\"BLOB\";\r\n\"\";\"\";\r\n\"\";\"\";\r\n");
    }
    void emptyLargeObjectsAreEmpty()
    {
        QFETCH(bool, multiLine);
        QFETCH(QByteArray, expected);
        ExecSql("UPDATE proba SET megj='', kep=x'' WHERE sor=2");
        ExecSql("UPDATE proba SET megj=NULL, kep=NULL WHERE sor=3");
        // The model from init was opened before these updates and holds only row 1, so the test
        // needs its own.
        QueryModel m;
        m.setSql("SELECT megj, kep FROM proba\nWHERE sor<=3\nORDER BY sor");
        m.open();
        DelimitedOptions o;
        o.separator = ';';
        o.quote = "\"";
        o.multiLine = multiLine;
        o.noHeader = true;
        o.fields = QStringList{"megj", "kep"};
        const QString file = m_folder->path("ures.csv");
        WriteDelimitedFile(m, o, file);
        QCOMPARE(readFile(file), expected);
    }

    // The export's own number and date writing must show what a list shows.
    void valueTextAsTheListShowsIt_data()
    {
        // The rows cover cases where two separate writers could drift apart: whole and broken
        // doubles, a very small number, a date text for a day that does not exist, and letters
        // outside code page 1250.
        QTest::addColumn<QVariant>("value");
        QTest::newRow("whole") << QVariant(qlonglong(-70000));
        QTest::newRow("whole double") << QVariant(12.0);
        QTest::newRow("fraction") << QVariant(-2.125);
        QTest::newRow("tiny") << QVariant(1e-7);
        QTest::newRow("date") << QVariant(QString("2024-02-29"));
        QTest::newRow("no such day") << QVariant(QString("2023-02-29"));
        QTest::newRow("text") << QVariant(QString::fromUtf8("Őr € ñ"));
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::Double));
        QTest::newRow("date value") << QVariant(QDate(2024, 1, 2));
    }
    void valueTextAsTheListShowsIt()
    {
        QFETCH(QVariant, value);
        // The "x" already in the buffer shows that the text is added at the end and does not
        // replace what is there.
        std::string out("x");
        ExportFields::appendValueText(out, value);
        // The expected bytes are worked out by HuFormat itself, so a change in its number or date
        // form must be made in appendValueText as well.
        QCOMPARE(QByteArray::fromStdString(out), "x" + CodePage::toCp1250(HuFormat::value(value)));
    }

    void stoppedPartWayKeepsLinesMade()
    {
        QueryModel all;
        all.setSql("SELECT nev, db FROM proba ORDER BY sor");
        all.open();
        DelimitedOptions o;
        o.fields = QStringList{"nev", "db"};
        const QString file = m_folder->path("felig.csv");
        int calls = 0;
        // The callback runs once after each record, and returning false stops the export. It does
        // so only at record 2 of 5, so a wrong total would let the export run on and fail the
        // checks below.
        const DelimitedResult r = WriteDelimitedFile(all, o, file, [&](int done, int total) {
            ++calls;
            return !(done == 2 && total == 5);
        });
        QVERIFY(r.stopped);
        // Record 2 was already made when the callback refused, so it is counted and stays in the
        // file.
        QCOMPARE(r.records, 2);
        QCOMPARE(calls, 2);
        // "Ő" in the 1250 code page; the unreadable folder case is the dialog's.
        QCOMPARE(readFile(file), QByteArray("nev;db;\r\nA;12;\r\n\xd5r;100;\r\n"));
    }

    void dialogChoosesFormatByExtension()
    {
        ScriptedPrompter prompter;
        Tfrm_Hatarolt dlg(*m_model, {"nev", "db"}, m_folder->path("dlg.csv"));
        QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Határolt szöveg export"));
        // Button 0 stands for the ";" and button 2 for no quotes, as the file written with these
        // defaults shows.
        QCOMPARE(dlg.separatorGroup()->checkedId(), 0);
        QCOMPARE(dlg.quoteGroup()->checkedId(), 2);
        QVERIFY(!dlg.stopButton()->isEnabled());
        QVERIFY(!dlg.multiLineBox()->isChecked() && !dlg.noHeaderBox()->isChecked() && !dlg.openAfterBox()->isChecked());

        // The message appears while the click is being handled, so it has to be announced
        // beforehand. The click returns only when the export is over, and the file can be read
        // straight away.
        prompter.expectInfo(m_folder->path("dlg.csv") + " file kész.");
        dlg.startButton()->click();
        QVERIFY(prompter.verify());
        QCOMPARE(readFile(m_folder->path("dlg.csv")), QByteArray("nev;db;\r\nA;12;\r\n"));

        // Capitals in the extension still give a worksheet (a BOF record first).
        dlg.fileEdit()->setText(m_folder->path("DLG.XLS"));
        dlg.startButton()->click();
        // The length 4 is given because the bytes include zeros, at which a plain C string would
        // end.
        QVERIFY(readFile(m_folder->path("DLG.XLS")).startsWith(QByteArray("\x09\x00\x04\x00", 4)));

        // An empty query: the worksheet's error, and the file left empty.
        QueryModel empty;
        empty.setSql("SELECT nev, db FROM proba WHERE sor=0");
        empty.open();
        Tfrm_Hatarolt dlg2(empty, {"nev", "db"}, m_folder->path("ures.xls"));
        // The dialog reports the error instead of the "kész" message, but by then the file has
        // been created, which is why it exists with size 0.
        prompter.expectError("Cannot perform this operation on an empty dataset");
        dlg2.startButton()->click();
        QVERIFY(prompter.verify());
        QVERIFY(QFile::exists(m_folder->path("ures.xls")));
        QCOMPARE(QFileInfo(m_folder->path("ures.xls")).size(), 0);

        // A file that cannot be written is reported with the "Hiba: " prefix.
        dlg.fileEdit()->setText(m_folder->path("nincs/ilyen/mappa.csv"));
        // Neither folder in the path exists, so the file cannot be created.
        prompter.expectError("Hiba: ");
        dlg.startButton()->click();
        QVERIFY(prompter.verify());
    }

private:
    // Members are destroyed in reverse order, so the model is released before the folder even
    // without cleanup.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<QueryModel> m_model;
};

// The dialog test builds widgets, so this program needs the full application object and not the
// one without a GUI.
QTEST_MAIN(TestDelimitedExport)
#include "tst_DelimitedExport.moc"
