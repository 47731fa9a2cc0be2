/*
 * Prints saved documents and checks what lands on the page and where the output goes. Tests build
 * documents through the fixture, and RecordingReportOutput stands in for preview, printers and
 * folder dialog, keeping what it was given. Reports are turned into PDF and read back as text, so
 * the checks see what a reader would see. The last test goes one step further and hands the PDF to
 * a mail client found through PATH.
 */
#include "movements/DocumentPrintFixture.h"
#include "movements/DocumentMail.h"
#include "movements/DocumentPrint.h"
#include "reports/RecordingReportOutput.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QThread>

using namespace DocumentFixture;

class TestDocumentPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Page checks read the PDF text through pdftotext, so without it the test is skipped
        // before a database is made.
        if (!HavePdfToText())
            QSKIP("pdftotext is not installed");
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        m_giver = addWorker(QStringLiteral("Kovács Anna"));
        m_receiver = addWorker(QStringLiteral("Nagy Béla"));
        addItem(QStringLiteral("FURO-18"), QStringLiteral("Akkus fúró 18 V"));
        // This item has two accessories and MERO-5 none; accessoriesUnderTheirLine depends on that
        // difference.
        addAccessory(QStringLiteral("FURO-18"), 1, QStringLiteral("Akkumulátor 2 Ah"), 2);
        addAccessory(QStringLiteral("FURO-18"), 2, QStringLiteral("Gyorstöltő"), 1);
        addItem(QStringLiteral("MERO-5"), QStringLiteral("Mérőszalag 5 m"));
        addItem(QStringLiteral("KESZTYU"), QStringLiteral("Védőkesztyű"), QStringLiteral("pár"));
    }
    // Drops the folder as soon as a test ends rather than when the next init replaces it.
    void cleanup() { m_folder.reset(); }

    void issueDocumentHolder_data()
    {
        QTest::addColumn<QString>("prntip");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("A: giver and receiver")
            << "A" << "A00007" << QStringList{"átadó", "Kovács Anna", "átvevő", "Nagy Béla"}
            << QStringList{"dolgozó/csoport"};
        // The receiver is saved with the K document too, so the hidden list proves that the print
        // leaves out a name it could have shown.
        QTest::newRow("K: receiver place empty")
            << "K" << "K00007" << QStringList{"dolgozó/csoport", "Kovács Anna"} << QStringList{"átadó", "átvevő", "Nagy Béla"};
    }

    void issueDocumentHolder()
    {
        QFETCH(QString, prntip);
        QFETCH(QString, identifier);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        RecordingReportOutput output;
        // Type and number make the identifier: A with 7 becomes A00007, which is both the report
        // title and text on the page.
        const int doc = addDocument(prntip, 7, m_giver, {{QStringLiteral("MERO-5"), 1}}, m_receiver);
        // With false the report goes to the preview, and the empty result says that no PDF file
        // was written.
        QCOMPARE(PrintIssueDocument(doc, false), QString());
        QCOMPARE(output.previewed.size(), 1);
        QCOMPARE(output.previewed.first().name, QStringLiteral("qrKiad"));
        QCOMPARE(output.previewed.first().title, identifier);
        const QString text = PdfText(output.previewed.first());
        for (const QString& s : shown)
            QVERIFY2(text.contains(s), qPrintable(s));
        for (const QString& s : hidden)
            QVERIFY2(!text.contains(s), qPrintable(s));
        // These texts belong to both types. The literals hold UTF-8 bytes, so they are converted
        // before the comparison with the accented page text.
        for (const char* s : {"átvétel igazolása", "kiadta/visszaadta", "...............................................",
                              "qrKiad", "oldal: 1", "Mérőszalag 5 m"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        QVERIFY(text.contains(identifier));
    }

    // The line with accessories comes first and the one without second, so accessories printed at
    // the end of the document or under the wrong line break the expected order.
    void accessoriesUnderTheirLine()
    {
        RecordingReportOutput output;
        const int doc = addDocument(QStringLiteral("K"), 12, m_giver,
                                    {{QStringLiteral("FURO-18"), 1, QStringLiteral("GY-001"), QStringLiteral("sürgős")},
                                     {QStringLiteral("MERO-5"), 3}});
        PrintIssueDocument(doc, false);
        QCOMPARE(output.previewed.size(), 1);
        const QString text = PdfText(output.previewed.first());
        const qsizetype drill = text.indexOf(QStringLiteral("Akkus fúró 18 V"));
        const qsizetype battery = text.indexOf(QStringLiteral("Akkumulátor 2 Ah"));
        const qsizetype charger = text.indexOf(QStringLiteral("Gyorstöltő"));
        const qsizetype tape = text.indexOf(QStringLiteral("Mérőszalag 5 m"));
        // indexOf gives -1 for a missing text. Requiring the first position to be at least 0 and
        // each later one to be greater proves presence and order together.
        QVERIFY(drill >= 0 && drill < battery && battery < charger && charger < tape);
        // One occurrence means the accessory was not repeated under the second line.
        QCOMPARE(text.count(QStringLiteral("Akkumulátor 2 Ah")), 1);
        QVERIFY(text.contains(QStringLiteral("GY-001")));
        QVERIFY(text.contains(QStringLiteral("sürgős")));
        // The tape measure has no accessories: no accessory row after it.
        const QStringList texts = output.previewed.first().pageTexts(0);
        const qsizetype tapeItem = texts.indexOf(QStringLiteral("Mérőszalag 5 m"));
        // Four texts belong to the tape measure's line, and the fifth is already the heading of
        // the signature part. An accessory row would put "01" in its place.
        QCOMPARE(texts.mid(tapeItem, 5),
                 (QStringList{"Mérőszalag 5 m", "MERO-5", "3", "Munkavégzéshez", "átvétel igazolása"}));
        const qsizetype drillItem = texts.indexOf(QStringLiteral("Akkus fúró 18 V"));
        // The first six texts are the drill's own line, two more than the tape measure has, since
        // this line also carries GY-001 and sürgős. Eight texts follow, two accessory rows of
        // four: number, name, unit and quantity.
        QCOMPARE(texts.mid(drillItem + 6, 8),
                 (QStringList{"01", "Akkumulátor 2 Ah", "db", "2", "02", "Gyorstöltő", "db", "1"}));
    }

    void storeDocument_data()
    {
        QTest::addColumn<QString>("prntip");
        QTest::addColumn<bool>("partner");
        QTest::newRow("B: with supplier") << "B" << true;
        QTest::newRow("S: without supplier") << "S" << false;
    }

    // Both types use the same layout and the same lines; the partner flag decides whether the
    // supplier block has to be there or has to be absent.
    void storeDocument()
    {
        QFETCH(QString, prntip);
        QFETCH(bool, partner);
        RecordingReportOutput output;
        const int doc = addDocument(prntip, 3, 0,
                                    {{QStringLiteral("FURO-18"), 2}, {QStringLiteral("MERO-5"), 1500},
                                     {QStringLiteral("KESZTYU"), 12}});
        PrintMovementDocument(doc, false);
        QCOMPARE(output.previewed.size(), 1);
        const ReportDocument& report = output.previewed.first();
        QCOMPARE(report.name, QStringLiteral("qrMozgas"));
        const QString text = PdfText(report);
        // The quantity 1500 has to appear with its thousands separated, as "1 500", and the unit
        // "pár" comes from the glove item.
        for (const char* s : {"cikkszám", "megnevezés", "mértékegység", "mennyiség", "gyártási szám", "1 500", "pár",
                              "Raktáros", "Rögzítette", "qrMozgas"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        // Comparing with partner checks both directions: for B each text must be found, for S none
        // may be.
        for (const char* s : {"eredeti", "beszállító", "besz.cím", "SZ-2024/118", "Szerszámház Bt."})
            QVERIFY2(text.contains(QString::fromUtf8(s)) == partner, s);
        // The count closes the lines, after the last of them.
        const qsizetype total = text.indexOf(QStringLiteral("Összesen 3 tétel"));
        QVERIFY(total > text.indexOf(QStringLiteral("Védőkesztyű")));
        QCOMPARE(text.count(QStringLiteral("Összesen")), 1);
    }

    // Sends one document along each output route in turn. The recorder keeps its counts from step
    // to step, so folderAsked and printed are running totals and a step moved or added changes the
    // numbers expected after it.
    void pdfCopy()
    {
        RecordingReportOutput output;
        IniFile& ini = AppPaths::ini();
        const int doc = addDocument(QStringLiteral("K"), 12, m_giver, {{QStringLiteral("MERO-5"), 1}});
        const QString pdfFolder = m_folder->path(QStringLiteral("pdf"));
        const QString picked = m_folder->path(QStringLiteral("valasztott"));
        // Both folders must exist beforehand, because a PdfPath that names no folder is treated as
        // empty.
        QDir().mkpath(pdfFolder);
        QDir().mkpath(picked);

        // No "Pdf" printer: our own file in the PdfPath folder.
        ini.writeString(QStringLiteral("Printers"), QStringLiteral("Pdf"), QStringLiteral("Pdf"));
        ini.writeString(QStringLiteral("Printers"), QStringLiteral("PdfPath"), pdfFolder);
        // The settings name a printer "Pdf", but only "Irodai" is installed, which forces the
        // route that writes a file.
        output.printers = QStringList{QStringLiteral("Irodai")};
        // The first true prints instead of previewing, the second asks for the PDF copy. The
        // result is the path of the written file.
        const QString written = PrintMovementDocument(doc, true, true);
        QCOMPARE(QFileInfo(written).absoluteFilePath(), QDir(pdfFolder).filePath(QStringLiteral("K00012.pdf")));
        QVERIFY(PdfFileText(written).contains(QStringLiteral("K00012")));
        QCOMPARE(output.folderAsked, 0);
        QVERIFY(output.printed.isEmpty());

        // PdfPath naming no folder counts as empty: the user picks one, or cancels.
        ini.writeString(QStringLiteral("Printers"), QStringLiteral("PdfPath"), m_folder->path(QStringLiteral("nincs")));
        // What the folder dialog will answer when it is asked.
        output.folder = picked;
        QCOMPARE(QFileInfo(PrintMovementDocument(doc, true, true)).absoluteFilePath(),
                 QDir(picked).filePath(QStringLiteral("K00012.pdf")));
        // An empty answer means the user cancelled: no path comes back, yet the question counts,
        // so folderAsked reaches 2.
        output.folder.clear();
        QCOMPARE(PrintMovementDocument(doc, true, true), QString());
        QCOMPARE(output.folderAsked, 2);

        // An installed "Pdf" printer takes the job; without the PDF flag the default printer.
        ini.writeString(QStringLiteral("Printers"), QStringLiteral("PdfPath"), pdfFolder);
        output.printers << QStringLiteral("Pdf");
        PrintMovementDocument(doc, true, true);
        PrintMovementDocument(doc, true, false);
        // The empty name stands for the default printer. Both jobs went to a printer, so the
        // folder question was not asked again.
        QCOMPARE(output.printedOn, (QStringList{QStringLiteral("Pdf"), QString()}));
        QCOMPARE(output.printed.first().title, QStringLiteral("K00012"));
        QCOMPARE(output.folderAsked, 2);

        // A key that names no document prints nothing.
        QCOMPARE(PrintMovementDocument(doc + 100, true, false), QString());
        // Still the two jobs from before.
        QCOMPARE(output.printed.size(), 2);
    }

    void pdfCopyHandedToMailClient()
    {
#ifdef Q_OS_WIN
        QSKIP("the mail client is reached through simple MAPI here");
#else
        // A stand-in mail client that writes down its arguments.
        const QString bin = m_folder->path(QStringLiteral("bin"));
        const QString argsFile = m_folder->path(QStringLiteral("args.txt"));
        QDir().mkpath(bin);
        QFile client(QDir(bin).filePath(QStringLiteral("xdg-email")));
        QVERIFY(client.open(QIODevice::WriteOnly));
        // The script writes one argument per line into a .tmp file and renames it at the end, so
        // once args.txt exists it is complete.
        client.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                         .arg(argsFile).toUtf8());
        client.close();
        // A newly written file has no execute permission, and without it the script could not be
        // started.
        client.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ':' + path);

        RecordingReportOutput output;
        const QString pdfFolder = m_folder->path(QStringLiteral("pdf"));
        QDir().mkpath(pdfFolder);
        // With a valid folder set, the PDF is written there without a question.
        AppPaths::ini().writeString(QStringLiteral("Printers"), QStringLiteral("PdfPath"), pdfFolder);
        RunSql(QStringLiteral("UPDATE dolgozo SET emil = 'nagy.bela@ceg.test' WHERE dolgozo = ?"), {m_receiver});
        const int doc = addDocument(QStringLiteral("S"), 41, m_receiver, {{QStringLiteral("KESZTYU"), 2}});
        const int result = SendDocumentPdfCopy(doc);
        // PATH is restored before the first check, since a failing QCOMPARE leaves the function at
        // once and would pass the changed PATH on to later code.
        qputenv("PATH", path);
        QCOMPARE(result, 0);
        QElapsedTimer timer;
        timer.start();
        // The client is a process of its own and may still be running when the call returns, so
        // its file is awaited for up to ten seconds.
        while (!QFile::exists(argsFile) && timer.elapsed() < 10000)
            QThread::msleep(20);
        QFile args(argsFile);
        QVERIFY(args.open(QIODevice::ReadOnly));
        const QString attachment = QDir(pdfFolder).filePath(QStringLiteral("S00041.pdf"));
        // The document's own worker supplies the address. It comes last, as a mailto: argument,
        // after the attachment path.
        QCOMPARE(QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{"--utf8", "--subject", "Bizonylat küldés", "--body", "Bizonylat küldés", "--attach",
                              attachment, "mailto:nagy.bela@ceg.test"}));
        QVERIFY(PdfFileText(attachment).contains(QStringLiteral("Összesen 1 tétel")));
#endif
    }

private:
    // Made anew by init; the two worker keys below are valid only in the database of the current
    // folder.
    std::unique_ptr<TestFolder> m_folder;
    int m_giver = 0;
    int m_receiver = 0;
};

// Reports are rendered with fonts and pages, which needs a GUI application object.
QTEST_MAIN(TestDocumentPrint)
#include "tst_DocumentPrint.moc"
