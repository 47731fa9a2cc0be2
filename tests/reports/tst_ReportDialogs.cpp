/*
 * Drives the period picker, the output chooser and the print preview through their own widgets,
 * found by object name, and compares the results and labels with fixed expectations. A modal
 * dialog blocks its caller, so its clicks are queued with a zero timer before execute() is called
 * and run inside the dialog's event loop. The paging test uses a document built by hand, while the
 * background layout test opens one long report and shows it in three preview windows in turn. That
 * report has to stay open until the last of them is gone.
 */
#include "reports/ReportDefinition.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPeriod.h"
#include "reports/RecordingReportOutput.h"
#include "reports/ReportPreviewLayout.h"
#include "reports/ui/ReportPreviewWindow.h"
#include "reports/ui/Tfrm_Idoszak.h"
#include "reports/ui/Tfrm_NyomValaszt.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "store/QueryModel.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

class TestReportDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void quickPeriods_data()
    {
        // The enum travels as an int and is cast back in the test.
        QTest::addColumn<int>("which");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        // Three days back from 2 March passes the leap day: 1 March, 29 February, 28 February.
        // Both ends belong to the range, so it covers four dates.
        QTest::newRow("three days") << int(QuickPeriod::LastThreeDays) << QDate(2024, 3, 2) << QDate(2024, 2, 28);
        QTest::newRow("week") << int(QuickPeriod::LastWeek) << QDate(2024, 1, 3) << QDate(2023, 12, 27);
        // There is no 31 February, so the month step stops at the last day of that month, the 29th
        // in 2024.
        QTest::newRow("month, short February") << int(QuickPeriod::LastMonth) << QDate(2024, 3, 31) << QDate(2024, 2, 29);
    }

    void quickPeriods()
    {
        QFETCH(int, which);
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        const auto range = QuickPeriodRange(QuickPeriod(which), today);
        QCOMPARE(range.first, first);
        QCOMPARE(range.second, today);

        // The dialog has to arrive at the same days as the plain function.
        Tfrm_Idoszak dlg;
        dlg.applyQuick(QuickPeriod(which), today);
        QCOMPARE(dlg.first(), first);
        QCOMPARE(dlg.last(), today);
    }

    void periodPicker()
    {
        TestFolder folder;
        Tfrm_Idoszak probe;
        QCOMPARE(probe.windowTitle(), QStringLiteral("Időszak megadása"));
        QCOMPARE(probe.first(), QDate::currentDate().addMonths(-1));
        probe.findChild<QPushButton*>(QStringLiteral("btnHet"))->click();
        QCOMPARE(probe.first(), QDate::currentDate().addDays(-7));

        // "Mégsem" leaves the days alone; "OK" returns the picked ones.
        QDate first(2024, 1, 1), last(2024, 1, 31);
        // Has to be queued before execute(), which does not return until the dialog closes.
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<Tfrm_Idoszak*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            // Changes the days inside the dialog first; otherwise unchanged variables after the
            // reject would prove nothing.
            dlg->findChild<QPushButton*>(QStringLiteral("btnHaromNap"))->click();
            dlg->reject();
        });
        QVERIFY(!Tfrm_Idoszak::execute(first, last));
        QCOMPARE(first, QDate(2024, 1, 1));
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<Tfrm_Idoszak*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->findChild<QPushButton*>(QStringLiteral("btnHaromNap"))->click();
            dlg->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        });
        // The same variables go in again, still holding January 2024, so the new values can only
        // come from this run.
        QVERIFY(Tfrm_Idoszak::execute(first, last));
        QCOMPARE(first, QDate::currentDate().addDays(-3));
        QCOMPARE(last, QDate::currentDate());
        // Running the dialog also leaves its window position in the ini file.
        QVERIFY(AppPaths::ini().hasKey(QStringLiteral("frm_Idoszak"), QStringLiteral("Left")));
    }

    void outputChoice()
    {
        TestFolder folder;
        Tfrm_NyomValaszt probe;
        QCOMPARE(probe.windowTitle(), QStringLiteral("Nyomtatás típusa"));
        QCOMPARE(probe.choice(), 0);
        auto* printers = probe.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        // The printer list is enabled for choice 1 alone; 0 and 2 are both tried with it disabled.
        QVERIFY(!printers->isEnabled());
        probe.setChoice(1);
        QVERIFY(printers->isEnabled());
        probe.setChoice(2);
        QVERIFY(!printers->isEnabled());

        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<Tfrm_NyomValaszt*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            // Under execute() the list is hidden altogether. findChild() still finds it, as it
            // looks at ownership and not at visibility.
            QVERIFY(dlg->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->isHidden());
            dlg->findChild<QRadioButton*>(QStringLiteral("RadioGroup1_Item2"))->click();
            dlg->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        });
        QCOMPARE(Tfrm_NyomValaszt::execute(), 2);
        // Cancelling gives -1, which cannot be mistaken for one of the choices, as these count
        // from 0.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click(); });
        QCOMPARE(Tfrm_NyomValaszt::execute(), -1);
    }

    void previewPaging()
    {
        TestFolder folder;
        ReportDocument doc;
        doc.fonts << ReportFont();
        // Three pages with one text each are enough for paging, and need no database.
        for (int p = 0; p < 3; ++p) {
            ReportPage page;
            ReportPageItem item;
            item.rect = QRectF(10, 10, 50, 5);
            item.text = QStringLiteral("oldal %1").arg(p + 1);
            page.items << item;
            doc.pages << page;
        }
        ReportPreviewWindow preview(doc);
        auto* label = preview.findChild<QLabel*>(QStringLiteral("lblOldal"));
        QCOMPARE(label->text().trimmed(), QStringLiteral("1 / 3"));
        // Pages count from 0 and the label from 1. Page 5 is past the end, so the preview stops at
        // index 2, shown as "3 / 3".
        preview.showPage(5);
        QCOMPARE(preview.currentPage(), 2);
        QCOMPARE(label->text().trimmed(), QStringLiteral("3 / 3"));
        auto* image = preview.findChild<QLabel*>(QStringLiteral("QRPreview1"));
        const int width = image->width();
        preview.setZoom(2.0);
        // Asks for a little less than double, which leaves room for rounding to whole pixels.
        QVERIFY(image->width() > width * 1.9);
    }

    // A long report's preview shows its first page at once and lays the
    // rest out behind it; "Mégsem" stops that and leaves the pages made
    // readable; the PDF still gets every page; a window closed while the
    // pages are still being made goes cleanly.
    void previewLaysOutBehindTheFirstPage()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        ReportDefinition report(QStringLiteral("qrHosszu"), QStringLiteral("Hosszú lista"));
        // The query makes its own 40000 rows, so no table has to be filled, and the layout lasts
        // long enough to be caught while running.
        report.dataset().setSql(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) SELECT i FROM n ORDER BY i"));
        report.detail.height = 5;
        report.detail.addField(QRectF(0, 0, 20, 5), QStringLiteral("i"), QStringLiteral("00000"));
        report.pageFooter.height = 5;
        report.pageFooter.addSystem(QRectF(0, 0, 40, 5), ReportSystemData::PageNumber, QStringLiteral("oldal: "));
        report.open();
        {
            ReportPreviewWindow preview(report);
            auto* label = preview.findChild<QLabel*>(QStringLiteral("lblOldal"));
            auto* stop = preview.findChild<QPushButton*>(QStringLiteral("btnMegsem"));
            auto* bar = preview.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
            QVERIFY(stop && bar);
            QCOMPARE(stop->text(), QStringLiteral("Mégsem"));
            preview.show();
            QVERIFY(preview.pageCount() >= 1);
            QVERIFY(!preview.findChild<QLabel*>(QStringLiteral("QRPreview1"))->pixmap().isNull());
            QVERIFY(preview.pages().isRunning());
            QVERIFY(stop->isVisible() && bar->isVisible());
            // The plus sign says that the page count is not final yet.
            QVERIFY(label->text().trimmed().endsWith(QLatin1Char('+')));
            // QTRY_VERIFY keeps the event loop turning while it waits, which lets the layout go on
            // behind the window.
            QTRY_VERIFY(preview.pageCount() > 3);
            QVERIFY(!preview.pages().isDone());
            stop->click();
            // Taken after the click, so pages finished before the stop are included.
            const int made = preview.pageCount();
            // Three slices' time is enough for a layout still running to show itself by a higher
            // count.
            QTest::qWait(3 * ReportPreviewLayout::kSliceMs);
            QCOMPARE(preview.pageCount(), made);
            QVERIFY(!preview.pages().isRunning());
            QVERIFY(!stop->isVisible());
            preview.showPage(made - 1);
            QCOMPARE(preview.currentPage(), made - 1);
            // Both places of %1 get the same number: with 5 pages made the label reads "5 / 5+".
            QCOMPARE(label->text().trimmed(), QStringLiteral("%1 / %1+").arg(made));

            // The PDF lays the report out anew: every page, the preview's
            // own pages left as they were.
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("hosszu.pdf"));
            QVERIFY(preview.pages().writePdf(pdf));
            QCOMPARE(preview.pageCount(), made);
#ifndef KELVORA_TEST_HOST_READER_SKIP
            if (HavePdfToText()) {
                // pdftotext ends each page with a form feed, so the split leaves one empty piece
                // after the last page, hence the 1 added below.
                const QStringList pages = PdfFileText(pdf).split(QLatin1Char('\f'));
                // 740 full pages hold 39960 rows; the remaining 40 go on page 741, at index 740.
                QCOMPARE(pages.size(), 741 + 1); // 54 rows to a page
                QVERIFY(pages.at(740).contains(QStringLiteral("oldal: 741")));
                QVERIFY(pages.at(740).contains(QStringLiteral("40000")));
            }
#endif
            // finish() takes up the stopped layout and runs it to the end before returning, so the
            // count can be checked at once.
            QVERIFY(preview.pages().finish());
            QCOMPARE(preview.pageCount(), 741);
            preview.showPage(preview.pageCount() - 1);
            QCOMPARE(label->text().trimmed(), QStringLiteral("741 / 741"));
            // The footer is the last item placed on the page, after the rows.
            QCOMPARE(preview.pages().page(740).items.last().text, QStringLiteral("oldal: 741"));
        }
        {
            // A read failing behind the first pages is told; the pages
            // laid out stay and nothing more is attempted.
            ReportDefinition::SubDetail& broken = report.addSubDetail(QStringLiteral("SELECT * FROM nincs_ilyen"));
            broken.detail.height = 5;
            ScriptedPrompter prompter;
            // Set before the window is built, because the error already comes up in its
            // constructor: no event loop runs between that and the checks below.
            prompter.expectError(QStringLiteral("nincs_ilyen"));
            ReportPreviewWindow failing(report);
            // A failed layout counts as done, not as stopped, and keeps its reason in failure().
            QVERIFY(failing.pages().isDone());
            QVERIFY(!failing.pages().isRunning());
            QVERIFY(failing.pages().failure().contains(QStringLiteral("nincs_ilyen")));
            QVERIFY(prompter.verify());
            // The next window uses the same report and needs it without the broken part.
            report.subDetails.clear();
        }
        {
            ReportPreviewWindow closedEarly(report);
            closedEarly.show();
            QTest::qWait(ReportPreviewLayout::kSliceMs);
            // Makes sure that the window really is closed in the middle of the work; with the
            // layout finished, the reject would test nothing.
            QVERIFY(closedEarly.pages().isRunning());
            closedEarly.reject();
        }
        // Comes after the block above, so the last window is destroyed before the data it reads is
        // closed.
        report.close();
    }
};

// With widgets in use this macro creates a QApplication, which the windows and activeModalWidget()
// rely on.
QTEST_MAIN(TestReportDialogs)
#include "tst_ReportDialogs.moc"
