/*
 * Drives a real main window over a demo store in a temporary folder and checks panels, sorting,
 * searching, colours, rights, printing, archiving and closing. init builds the folder, the
 * session, the scripted prompter and the window anew for each test, and cleanup takes them down in
 * the opposite order, so tests share no rows or settings through them. Questions and errors the
 * program raises are met by m_prompter, which must be told of them before the action runs. Dialogs
 * that run their own event loop are answered by a zero timer started beforehand. Many expected
 * values rest on the demo items and on the few rows init adds.
 */
#include "base/Services.h"
#include "base/TBeall.h"
#include "app/ui/ServiceHooks.h"
#include "app/ui/Tfrm_Keres.h"
#include "app/ui/Tfrm_Main.h"
#include "periphery/ui/ArchiveDatabase.h"
#include "reports/RecordingReportOutput.h"
#include "base/AppPaths.h"
#include "store/Database.h"
#include "base/IniFile.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"

#include <utility>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMenu>
#include <QToolBar>
#include <QListWidget>
#include <QDialog>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QScopeGuard>
#include <QWheelEvent>

#include <memory>

namespace {

// Worker numbers are given by the store, so tests look them up by name instead of writing them
// down.
int workerId(const QString& name)
{
    return QueryInt(QStringLiteral("SELECT dolgozo FROM dolgozo WHERE dolgozo_nev=") + SqlQuote(name));
}

// Types text with accents too, which QTest::keyClicks cannot.
void typeText(QWidget* w, const QString& text)
{
    // Sends each character as a press and release carrying its own text. sendEvent delivers at
    // once, so the effect can be checked on the next line. The text is added to what the box
    // already holds.
    for (const QChar ch : text) {
        // The key code is that of the capital letter, as Qt numbers its letter keys: "é" goes out
        // with the code of "É" (0xC9) and no Shift, "É" with the same code and Shift.
        const int key = ch.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Gives the painted background colour of a cell. visualRect and the grabbed picture both use
// viewport coordinates, so the rectangle fits the picture unshifted; the row has to be scrolled
// into view for this to mean anything.
QColor pixelIn(DataGrid* grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    const QImage image = grid->viewport()->grab().toImage();
    // Right edge of the cell, clear of the text.
    return image.pixelColor(cell.right() - 3, cell.center().y());
}

}

// The test slots need no order among themselves. QtTest calls init and cleanup around each of
// them, and around each data row of the two data-driven ones.
class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Prepares the store by direct SQL before the window exists, so the window's first query
    // already sees these rows. A failed QVERIFY here makes QtTest skip the test itself.
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase(QStringLiteral("Data"), true));
        // The session object is shared by the whole process; without this reset, rights or a font
        // size changed by one test would reach the next.
        Beall() = TBeall();
        // The demo store without its demo documents: every stock at zero.
        for (const char* sql : {"DELETE FROM mozgas_sorok", "DELETE FROM mozgas", "DELETE FROM dolgozo_cikkszam",
                                "DELETE FROM cikkkarton", "DELETE FROM gysz", "UPDATE cikkszam SET keszlet=0, kiadva=0"})
            ExecSql(QString::fromLatin1(sql));
        // Two more groups, and stock that gives the rows their colours.
        ExecSql(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, dolgozo_azon, torolve, csoport) VALUES ('Villanyszerelők', 'CS-02', False, 'I')"));
        ExecSql(QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, dolgozo_azon, torolve, csoport) VALUES ('Éjszakás brigád', 'CS-03', False, 'I')"));
        // Negative stock, for the colour checked in rowColoursKeepTheSortColumn.
        ExecSql(QStringLiteral("UPDATE cikkszam SET keszlet=-2 WHERE cikkszam='VILLAS-13'"));
        // The note and date return in the status bar as "2024.05.01: Kalibrálni!".
        ExecSql(QStringLiteral("UPDATE cikkszam SET keszlet=5, figyelmeztet='I', str_figyelmeztet='Kalibrálni!', "
                               "dat_figyelmeztet='2024-05-01' WHERE cikkszam='TOLOMERO-150'"));
        // Archived today: closing asks nothing unless a test says otherwise.
        AppPaths::ini().writeString(QStringLiteral("Archive"), QStringLiteral("LastArchive"),
                                    QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
        // Stands before the window is made, so that a question asked during the start already
        // meets the script.
        m_prompter = std::make_unique<ScriptedPrompter>();
        m_main = std::make_unique<Tfrm_Main>();
        m_main->setSplashEnabled(false);
        QVERIFY(m_main->startOnOpenDatabase());
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }
    // The window goes first, while prompter and folder still exist, and only then is the script
    // verified, so questions raised by tearing the window down are counted too. m_prompter is
    // tested because init may have stopped before creating it.
    void cleanup()
    {
        m_main.reset();
        if (m_prompter)
            QVERIFY(m_prompter->verify());
        m_prompter.reset();
        m_folder.reset();
    }

    void startsOnTheStoreWithOnlyItsQueryOpen()
    {
        Tfrm_Main& w = *m_main;
        QCOMPARE(w.windowTitle(), QStringLiteral("Kelvora: [") + QueryStr("SELECT tulajdonos FROM tulajdonos") + "] – "
                                      + Database::storeDescription());
        QVERIFY(Database::storeDescription().startsWith("mappa: "));
        QCOMPARE(w.shownPanel(), 0);
        QVERIFY(w.storeQuery()->isOpen());
        // One panel's data is open at a time; the same is checked from the other side after each
        // switch below.
        QVERIFY(!w.workerQuery()->isOpen() && !w.holdingsQuery()->isOpen() && !w.movementQuery()->isOpen());
        QCOMPARE(w.storeSortLabel()->text(), QStringLiteral(" sorrend: cikkszám"));
        // Twelve items in the demo store, with the cursor on the first.
        QCOMPARE(w.statusPanel(0)->text(), QStringLiteral("12 / 1"));
        QCOMPARE(Beall().felhasznalo, QStringLiteral("Rendszergazda"));
        QVERIFY(w.action("aKiad")->isEnabled());
        QVERIFY(w.action("aSQL")->isEnabled());
        QVERIFY(w.action("aArchival")->isEnabled());
        QVERIFY(w.action("aMe")->isEnabled());
        QVERIFY(w.action("aCikktorzs")->isChecked());

        w.switchPanel(2);
        QVERIFY(!w.storeQuery()->isOpen());
        QVERIFY(w.movementQuery()->isOpen());
        QCOMPARE(w.tabStrip()->currentIndex(), 2);
        QVERIFY(w.action("aMozgas")->isChecked());
        // The other way to switch: clicking a tab must open and close the same queries as
        // switchPanel.
        w.tabStrip()->setCurrentIndex(1);
        QCOMPARE(w.shownPanel(), 1);
        QVERIFY(w.workerQuery()->isOpen() && w.holdingsQuery()->isOpen());
        QVERIFY(!w.movementQuery()->isOpen());
    }

    // Each panel closes its query when left, so the row has to be remembered by key and found
    // again on return.
    void switchingReturnsToRememberedRows()
    {
        Tfrm_Main& w = *m_main;
        QVERIFY(w.locateItem("KALAPACS-500"));
        w.switchPanel(1);
        // An ordinary worker; villany below is one of the groups added by init, so the two modes
        // have different rows to remember.
        const int molnar = workerId(QStringLiteral("Molnár Ákos"));
        QVERIFY(w.locateWorker(molnar));
        w.switchPanel(2);
        w.switchPanel(0);
        QCOMPARE(w.currentItem(), QStringLiteral("KALAPACS-500"));
        w.switchPanel(1);
        QCOMPARE(w.currentWorker(), molnar);
        QVERIFY(!w.groupMode());

        // Group mode remembers its own row.
        w.runAction("aCsoportSzur");
        QVERIFY(w.groupMode());
        QCOMPARE(w.workerHeader()->text(), QStringLiteral("Csoportok"));
        QVERIFY(w.groupGrid()->isVisible());
        const int villany = workerId(QStringLiteral("Villanyszerelők"));
        QVERIFY(w.locateWorker(villany));
        w.switchPanel(2);
        w.switchPanel(1);
        QCOMPARE(w.currentWorker(), villany);
        QVERIFY(w.IsGroupRecord(villany));
        QVERIFY(!w.IsGroupRecord(molnar));
        // Choosing a group has not overwritten the remembered worker: both memories are kept side
        // by side.
        QCOMPARE(w.rememberedWorker().toInt(), molnar);
    }

    // The second grid of the workers panel must follow the current worker: Balogh István holds one
    // kind of tool, Farkas Judit none, and the count goes from 1 to 0 on moving.
    void holdingsFollowTheWorker()
    {
        Tfrm_Main& w = *m_main;
        const int balogh = workerId(QStringLiteral("Balogh István"));
        ExecSql(QStringLiteral("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db) VALUES (%1, 'VILLAS-13', 2)").arg(balogh));
        w.switchPanel(1);
        QVERIFY(w.locateWorker(balogh));
        QCOMPARE(w.holdingsQuery()->rowCount(), 1);
        QCOMPARE(w.holdingsQuery()->value(0, "cikkszam_nev").toString(), QStringLiteral("Villáskulcs 13 mm"));
        QVERIFY(w.locateWorker(workerId(QStringLiteral("Farkas Judit"))));
        QCOMPARE(w.holdingsQuery()->rowCount(), 0);
    }

    void filtersAndSortingCombine()
    {
        Tfrm_Main& w = *m_main;
        w.runAction("aSzur2");
        QVERIFY(w.action("aSzur2")->isChecked());
        // A click on the "megnevezés" title sorts by name and focuses the search box.
        QHeaderView* header = w.storeGrid()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        QCOMPARE(w.storeSearchField(), QStringLiteral("cikkszam_nev"));
        QCOMPARE(w.storeSortLabel()->text(), QStringLiteral(" sorrend: megnevezés"));
        QCOMPARE(w.storeGrid()->columnColor(2), HighlightColor());
        QVERIFY(w.searchBox(0)->hasFocus());
        QueryModel* m = w.storeQuery();
        QVERIFY(m->rowCount() > 2);
        // Checks the filter by its meaning, row by row: each item left has less in stock than its
        // minimum. The count is tested first, since an empty list would pass the loop.
        for (int r = 0; r < m->rowCount(); ++r)
            QVERIFY(m->value(r, "minkeszlet").toInt() > m->value(r, "keszlet").toInt());
        QVERIFY(m->value(0, "cikkszam_nev").toString().startsWith(QStringLiteral("Akkus")));
        // Another filter keeps the order.
        w.runAction("aSzur3");
        for (int r = 0; r < m->rowCount(); ++r)
            QVERIFY(m->value(r, "fogyo").toBool());
        // The order is the last line of the SQL, so changing the filter must leave that line as
        // the title click set it.
        QVERIFY(m->sqlLines().last().startsWith(QStringLiteral("ORDER BY cikkszam_nev")));
        QCOMPARE(m->value(0, "cikkszam_nev").toString(), QStringLiteral("Fúrószár HSS 10 mm"));
        w.runAction("aSzur0");
        // aSzur0 brings back all twelve items.
        QCOMPARE(m->rowCount(), 12);
    }

    void searchBoxesAndTypeAhead()
    {
        Tfrm_Main& w = *m_main;
        QLineEdit* box = w.searchBox(0);
        // Each letter narrows the search: "fur" stops at FUR-HSS-10, and the added "o" makes it
        // "furo", which moves on to FURO-AKKU-18.
        typeText(box, QStringLiteral("fur"));
        QCOMPARE(w.currentItem(), QStringLiteral("FUR-HSS-10"));
        typeText(box, QStringLiteral("o"));
        QCOMPARE(w.currentItem(), QStringLiteral("FURO-AKKU-18"));
        // The Down key leaves the search box for the grid without a click.
        QTest::keyClick(box, Qt::Key_Down);
        QVERIFY(w.storeGrid()->hasFocus());

        // Typing the capital É in the grid starts a search with the small é.
        typeText(w.storeGrid(), QStringLiteral("É"));
        QVERIFY(box->hasFocus());
        QCOMPARE(box->text(), QStringLiteral("é"));
        // A hyphen keeps its meaning in the grid.
        w.storeGrid()->setFocus();
        typeText(w.storeGrid(), QStringLiteral("-"));
        QVERIFY(w.storeGrid()->hasFocus());
        QCOMPARE(box->text(), QStringLiteral("é"));

        // By name, the Hungarian way: "vé" finds Védőkesztyű, "ve" nothing.
        w.SortStoreGrid("cikkszam_nev", QStringLiteral("megnevezés"));
        // Cleared first because typeText appends to the old text.
        box->clear();
        typeText(box, QStringLiteral("vé"));
        QCOMPARE(w.currentItem(), QStringLiteral("KESZTYU-M"));
        box->clear();
        typeText(box, QStringLiteral("vi"));
        QCOMPARE(w.currentItem(), QStringLiteral("VILLAS-13"));
        box->setText(QStringLiteral("ve")); // pasted at once: no name begins so
        // Still on the row "vi" found before: a search without a hit does not move the cursor.
        QCOMPARE(w.currentItem(), QStringLiteral("VILLAS-13"));

        // Workers: the box searches the worker search column.
        w.switchPanel(1);
        typeText(w.searchBox(1), QStringLiteral("né"));
        QCOMPARE(w.currentWorker(), workerId(QStringLiteral("Németh Örs")));
        // Return leaves the box for the grid here, as Down did on the store panel.
        QTest::keyClick(w.searchBox(1), Qt::Key_Return);
        QVERIFY(w.workerGrid()->hasFocus());
    }

    // Devices due for inspection: their own colours, the filter
    // "Esedékes bevizsgálás", and "Bevizsgálva" moving the due date on.
    void inspectionInTheStorePanel()
    {
        Tfrm_Main& w = *m_main;
        // The due dates are counted from today, so the colours and the "3 nap múlva" text hold on
        // whatever day the test runs.
        const QDate today = QDate::currentDate();
        RunSql(QStringLiteral("UPDATE cikkszam SET dat_kellbevizsg=? WHERE cikkszam='TOLOMERO-150'"),
               {DateValue(today.addDays(-5))});
        RunSql(QStringLiteral("UPDATE cikkszam SET dat_kellbevizsg=? WHERE cikkszam='MIKROMETER-25'"),
               {DateValue(today.addDays(3))});
        // The rows were changed by SQL behind the open list, which has to read them again before
        // it can show the colours.
        w.RefreshPanel(-1);
        DataGrid* g = w.storeGrid();
        g->setCurrentRow(0);
        // Lets the event loop run so that the grid has painted before its pixels are read.
        QTest::qWait(20);
        // Three reasons for a colour side by side: five days overdue, due in three days, and the
        // negative stock of VILLAS-13, which keeps its own colour.
        QCOMPARE(pixelIn(g, w.storeQuery()->locate("cikkszam", "TOLOMERO-150"), 2), QColor(Beall().overdueBackground));
        QCOMPARE(pixelIn(g, w.storeQuery()->locate("cikkszam", "MIKROMETER-25"), 2), QColor(Beall().dueSoonBackground));
        QCOMPARE(pixelIn(g, w.storeQuery()->locate("cikkszam", "VILLAS-13"), 2), QColor("#FFECEC"));

        g->setCurrentRow(w.storeQuery()->locate("cikkszam", "MIKROMETER-25"));
        QCOMPARE(w.statusPanel(2)->text(),
                 "bevizsgálás esedékes: " + today.addDays(3).toString(QStringLiteral("yyyy.MM.dd")) + " (3 nap múlva)");

        w.runAction("aSzur5");
        QVERIFY(w.action("aSzur5")->isChecked());
        // The filter takes the overdue device and the one due in three days; no other demo item
        // qualifies.
        QCOMPARE(w.storeQuery()->rowCount(), 2);
        QVERIFY(w.locateItem("TOLOMERO-150"));
        w.runAction("aBevizsgalva"); // the demo device's interval is 12 months: nothing asked
        // Twelve months from today, not from the missed date: the device was due five days ago,
        // and counting from there would give a day five days earlier.
        QCOMPARE(QueryValue(QStringLiteral("SELECT dat_kellbevizsg FROM cikkszam WHERE cikkszam='TOLOMERO-150'")).toString().left(10),
                 DateValue(today.addMonths(12)));
        // With its new date the device no longer fits the filter, so it leaves the list and the
        // cursor goes to the one remaining.
        QCOMPARE(w.storeQuery()->rowCount(), 1);
        QCOMPARE(w.currentItem(), QStringLiteral("MIKROMETER-25"));

        // Without the master-data right the action refuses.
        Beall().iras = false;
        m_prompter->expectError(QStringLiteral("Nincs jogosultság a művelethez!"));
        w.runAction("aBevizsgalva");
        Beall().iras = true;
        // The refusal came before any write: the date is still the one set at the start.
        QCOMPARE(QueryValue(QStringLiteral("SELECT dat_kellbevizsg FROM cikkszam WHERE cikkszam='MIKROMETER-25'")).toString().left(10),
                 DateValue(today.addDays(3)));
    }

    // In a column of numbers letters cannot match, so the cursor must stay on its row instead of
    // jumping to the start; digits search as usual.
    void numberSortedColumnWithLettersStaysPut()
    {
        Tfrm_Main& w = *m_main;
        w.SortStoreGrid("nyilv_ar", QStringLiteral("nyilv.ár"));
        // A row other than the first, so that a jump to the top would be noticed.
        w.storeGrid()->setCurrentRow(4);
        const QString before = w.currentItem();
        typeText(w.searchBox(0), QStringLiteral("abc"));
        QCOMPARE(w.currentItem(), before);
        w.searchBox(0)->clear();
        typeText(w.searchBox(0), QStringLiteral("18"));
        QCOMPARE(w.currentItem(), QStringLiteral("TOLOMERO-150"));
    }

    // Two rules meet in one row: the sorted column keeps its highlight, the other cells take the
    // colour of the row's state. Both a warned and a negative item are tried.
    void rowColoursKeepTheSortColumn()
    {
        Tfrm_Main& w = *m_main;
        DataGrid* g = w.storeGrid();
        const int warned = w.storeQuery()->locate("cikkszam", "TOLOMERO-150");
        const int negative = w.storeQuery()->locate("cikkszam", "VILLAS-13");
        // The cursor is put in a fixed place before the pixels are read.
        g->setCurrentRow(0);
        QTest::qWait(20);
        // Sorted by item number: that column stays pale yellow, the rest of
        // the row takes the row's colour.
        QCOMPARE(pixelIn(g, warned, 1), HighlightColor());
        QCOMPARE(pixelIn(g, warned, 2), QColor("#FFE1FF"));
        QCOMPARE(pixelIn(g, negative, 2), QColor("#FFECEC"));
        QCOMPARE(pixelIn(g, negative, 1), HighlightColor());
        // The warning note of the current item in the status bar.
        g->setCurrentRow(warned);
        QCOMPARE(w.statusPanel(2)->text(), QStringLiteral("2024.05.01: Kalibrálni!"));
    }

    void movementsSortSearchAndColours()
    {
        Tfrm_Main& w = *m_main;
        const int balogh = workerId(QStringLiteral("Balogh István"));
        const int papp = workerId(QStringLiteral("Papp Zsuzsanna"));
        // Three documents: issue 1, receipt 1 and issue 2. Number 1 occurs under both K and B, so
        // a document is identified by mozgaz together with prntip, as the lookup further down
        // does.
        ExecSql(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, konyvelve) VALUES (1, 'K', %1, '2024-03-01', True)").arg(balogh));
        ExecSql(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, konyvelve) VALUES (1, 'B', 0, '2024-03-02', False)"));
        ExecSql(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, konyvelve) VALUES (2, 'K', %1, '2024-03-03', True)").arg(papp));
        w.switchPanel(2);
        QueryModel* m = w.movementQuery();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(w.movementGrid()->currentRow(), 0);
        QCOMPARE(m->value(0, "mozgaz").toInt(), 2); // newest first
        // The value 2 is displayed padded to five digits.
        QCOMPARE(w.movementGrid()->model()->index(0, 1).data().toString(), QStringLiteral("00002"));
        // Before any title is clicked the box searches the column the list
        // starts sorted by, the internal number.
        const int oldest = QueryInt("SELECT min(mozgas) FROM mozgas");
        typeText(w.searchBox(2), QString::number(oldest));
        QCOMPARE(w.currentDocument(), oldest);
        // Sorting by name moves the search to that column too: "pa" now finds Papp Zsuzsanna's
        // issue, where digits found the internal number before.
        w.SortMovementGrid("dolgozo_nev");
        w.searchBox(2)->clear();
        typeText(w.searchBox(2), QStringLiteral("pa"));
        QCOMPARE(w.currentDocument(), QueryInt("SELECT mozgas FROM mozgas WHERE mozgaz=2 AND prntip='K'"));
        // The unposted receipt is silver.
        const int receipt = m->locate("prntip", "B");
        // The next row, wrapping round at three, is always a different one: the receipt must not
        // be the current row while its colour is read.
        w.movementGrid()->setCurrentRow((receipt + 1) % 3);
        QTest::qWait(20);
        const QRect cell = w.movementGrid()->visualRect(m->index(receipt, 2));
        const QImage image = w.movementGrid()->viewport()->grab().toImage();
        // Unlike pixelIn this looks through the whole cell, and one pixel of exactly this silver
        // is enough; both loops stop at the first hit.
        bool silver = false;
        for (int x = cell.left(); x < cell.right() && !silver; ++x)
            for (int y = cell.top(); y < cell.bottom() && !silver; ++y)
                silver = image.pixelColor(x, y) == QColor("#C0C0C0");
        QVERIFY(silver);
        // RefreshPanel returns to the given document.
        const int first = QueryInt("SELECT min(mozgas) FROM mozgas");
        // The cursor was elsewhere, so arriving on the oldest document shows that RefreshPanel
        // used its argument.
        w.RefreshPanel(first);
        QCOMPARE(w.currentDocument(), first);
    }

    // Ctrl+E works from the search box, where the cursor lands after every
    // panel switch, and offers every field of the panel's dataset.
    void excelFromTheSearchBoxOffersEveryField()
    {
        Tfrm_Main& w = *m_main;
        for (int panel : {0, 2}) {
            // Focus and shortcuts work in the active window only, and closing the dialog of the
            // previous round may have changed which one that is.
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.switchPanel(panel);
            QueryModel* model = panel == 0 ? w.storeQuery() : w.movementQuery();
            QLineEdit* box = w.searchBox(panel);
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            QString shown;
            int offered = -1;
            // Set up before the key is pressed, because the dialog holds keyClick until it closes;
            // the timer fires inside the dialog's own event loop. Without a dialog the lambda
            // returns, shown stays empty and the comparison below fails.
            QTimer::singleShot(0, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal)
                    return;
                shown = modal->objectName();
                if (auto* list = modal->findChild<QListWidget*>(QStringLiteral("CheckListBox1")))
                    offered = list->count();
                // Ends the dialog, and with it the wait inside keyClick. Without it the test would
                // hang.
                if (auto* d = qobject_cast<QDialog*>(modal))
                    d->reject();
            });
            QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
            QTRY_COMPARE(shown, QStringLiteral("frm_Hatarolt"));
            QCOMPARE(offered, model->fieldCount());
            // More fields than grid columns: the list comes from the dataset, including fields the
            // grid does not show.
            QVERIFY(offered > model->columns().size());
        }
    }

    // The PDF copy of a document and the picture actions can be reached.
    void documentCopyAndPictureActionsAreReachable()
    {
        Tfrm_Main& w = *m_main;
        QAction* copy = w.action("aElektro");
        QVERIFY(copy);
        QCOMPARE(copy->text(), QStringLiteral("Elektronikus másolat küldés"));
        QCOMPARE(w.action("aBizLevel")->toolTip(), QStringLiteral("Bizonylat küldése levélben"));
        // True when the second action directly follows the first in the widget's list. The bound i
        // + 1 < size keeps an empty or one-element list from being read past its end.
        auto nextTo = [](QWidget* holder, const char* before, const char* after) {
            const QList<QAction*> list = holder->actions();
            for (int i = 0; i + 1 < list.size(); ++i)
                if (list.at(i)->objectName() == before && list.at(i + 1)->objectName() == after)
                    return true;
            return false;
        };
        QToolBar* bar = w.findChild<QToolBar*>(QStringLiteral("tbMozgas"));
        QVERIFY(bar);
        QVERIFY(nextTo(bar, "aBizLevel", "aElektro"));
        QVERIFY(nextTo(w.findChild<QMenu*>(QStringLiteral("mKiadas")), "aBizLevel", "aElektro"));
        w.switchPanel(2);
        QVERIFY(copy->isEnabled());

        // The three picture actions must stand in the same order in the menu and in both popup
        // menus.
        QMenu* records = w.findChild<QMenu*>(QStringLiteral("mRekordok"));
        for (const char* name : {"pmKep1", "pmKep6"}) {
            QMenu* strip = w.popupMenu(QString::fromLatin1(name));
            QVERIFY2(strip, name);
            QVERIFY(nextTo(strip, "aUjKep", "aTorolKep") && nextTo(strip, "aTorolKep", "aMegnezKep"));
        }
        QVERIFY(nextTo(records, "aUjKep", "aTorolKep") && nextTo(records, "aTorolKep", "aMegnezKep"));
        w.switchPanel(0);
        for (const char* name : {"aUjKep", "aTorolKep", "aMegnezKep"})
            QVERIFY(w.action(QString::fromLatin1(name))->isEnabled());
    }

    // The news program may be missing: the action still answers.
    void newsActionSaysWhenTheProgramIsMissing()
    {
        QAction* news = m_main->action("aUjdonsag");
        QVERIFY(news->isEnabled());
        // Gives only the start of the message, since the folder in it depends on the machine; the
        // file name at the end is checked separately below.
        m_prompter->expectError(QStringLiteral("A program nem található: "));
        news->trigger();
        // Verified here already, so that prompts().last() is read only when a prompt has been
        // recorded.
        QVERIFY(m_prompter->verify());
        QVERIFY(m_prompter->prompts().last().text.endsWith(QStringLiteral("Ujdonsag.exe")));
    }

    void deletingOnTheMovementsPanelDoesNothing()
    {
        Tfrm_Main& w = *m_main;
        int deleted = 0;
        // Counting handlers are wired for panels 0 and 1, none for the movements.
        w.wirePanelAction("aTorol", 0, [&] { ++deleted; });
        w.wirePanelAction("aTorol", 1, [&] { ++deleted; });
        QVERIFY(w.action("aTorol")->isEnabled());
        w.switchPanel(2);
        QVERIFY(!w.action("aTorol")->isEnabled());
        // Qt ignores trigger on a disabled action; the key press on the next line tries the
        // shortcut as well.
        w.action("aTorol")->trigger();
        QTest::keyClick(w.movementGrid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(deleted, 0);
        w.switchPanel(0);
        w.runAction("aTorol");
        // The counter does work on the store panel, so the zero above comes from the movements
        // panel and not from a handler that was not connected.
        QCOMPARE(deleted, 1);
    }

    void deletingAnItemAsksFirst()
    {
        Tfrm_Main& w = *m_main;
        QVERIFY(w.locateItem("CSAVARH-KLT"));
        // First round answered with no: the item must still be there. The second round answers yes
        // and the same item is gone, with the cursor back on the first row.
        m_prompter->expectYesNo(QStringLiteral("Valóban töröljem a sort?"), false);
        w.runAction("aTorol");
        QVERIFY(w.storeQuery()->locate("cikkszam", "CSAVARH-KLT") >= 0);
        m_prompter->expectYesNo(QStringLiteral("Valóban töröljem a sort?"), true);
        w.runAction("aTorol");
        QCOMPARE(w.storeQuery()->locate("cikkszam", "CSAVARH-KLT"), -1);
        QCOMPARE(w.storeGrid()->currentRow(), 0);
    }

    // Follows one chain: from the document to its holder, from the holder to the tool he has, and
    // so to the item on the store panel.
    void jumpsBetweenPanels()
    {
        Tfrm_Main& w = *m_main;
        const int brigade = workerId(QStringLiteral("Karbantartó brigád"));
        // The only document in the store, so it is the current row when the panel opens.
        ExecSql(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, konyvelve) VALUES (9, 'K', %1, '2024-03-01', True)").arg(brigade));
        ExecSql(QStringLiteral("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db) VALUES (%1, 'KALAPACS-500', 1)").arg(brigade));
        w.switchPanel(2);
        // Checked before the jump, so that the switch to group mode seen after it must come from
        // the jump.
        QVERIFY(!w.groupMode());
        w.runAction("aUgrikDolgozo");
        QCOMPARE(w.shownPanel(), 1);
        QVERIFY(w.groupMode()); // the holder is a group
        QCOMPARE(w.currentWorker(), brigade);
        QCOMPARE(w.holdingsQuery()->rowCount(), 1);
        w.runAction("aUgrikSzerszam");
        QCOMPARE(w.shownPanel(), 0);
        QCOMPARE(w.currentItem(), QStringLiteral("KALAPACS-500"));
    }

    // Two separate rights with two messages: iras guards editing master data, rendszergazda the
    // user list. The texts differ in their last word, so the script also tells which check
    // answered.
    void rightsAreTested()
    {
        Tfrm_Main& w = *m_main;
        Beall().iras = false;
        m_prompter->expectError(QStringLiteral("Nincs jogosultság a művelethez!"));
        w.runAction("aMe");
        Beall().rendszergazda = false;
        bool opened = false;
        // The handler only notes that it was reached. False after the first call shows the right
        // is tested before the handler runs, true after the second that the wiring works.
        w.wireAction("aFelhasznalo", [&] { opened = true; });
        m_prompter->expectError(QStringLiteral("Nincs jogosultság a funkcióhoz."));
        w.runAction("aFelhasznalo");
        QVERIFY(!opened);
        Beall().rendszergazda = true;
        w.runAction("aFelhasznalo");
        QVERIFY(opened);
    }

    // The kind question of a new issue presets the kind the workers panel
    // shows; every service is installed once the main window exists.
    void kindQuestionFollowsTheWorkersPanel()
    {
        Tfrm_Main& w = *m_main;
        const Services saved = services();
        // A failed QVERIFY returns from the slot at once; the guard restores the shared services
        // on that way out too.
        const auto restore = qScopeGuard([&saved] { services() = saved; });
        InstallServices();
        QVERIFY2(MissingServices().isEmpty(), qPrintable(MissingServices().join(QStringLiteral(", "))));
        w.switchPanel(1);
        // Both modes are tried, so a preset that happens to be fixed on one of them fails in the
        // other round.
        for (const bool groups : {true, false}) {
            w.runAction(groups ? "aCsoportSzur" : "aDolgozoSzur");
            QCOMPARE(w.groupMode(), groups);
            QString preset;
            // Answers the question from inside its event loop: notes the text of the checked
            // button, then presses "Mégsem". The lambda takes preset by reference, which lives
            // until runAction returns.
            QTimer::singleShot(0, [&preset] {
                QWidget* d = QApplication::activeModalWidget();
                if (!d)
                    return;
                for (const char* name : {"rbDolgozo", "rbCsoport"})
                    if (auto* b = d->findChild<QRadioButton*>(QString::fromLatin1(name)); b && b->isChecked())
                        preset = b->text();
                d->findChild<QPushButton*>(QStringLiteral("btnMegsem"))->click();
            });
            w.runAction("aKiad");
            QCOMPARE(preset, groups ? QStringLiteral("Csoport") : QStringLiteral("Dolgozó"));
        }
        // Cancelling at the question has left no document behind.
        QCOMPARE(QueryInt(QStringLiteral("SELECT COUNT(*) FROM mozgas")), 0);
    }

    // The print commands choose by panel: the stock list with its output
    // choice on the store, the current holder's tools directly on the
    // workers panel. The free query is for administrators.
    void printCommandsByPanel()
    {
        SKIP_FONT_LAYOUT_UNDER_WINE();
        Tfrm_Main& w = *m_main;
        RecordingReportOutput output;
        // With choice 0 both commands end in the preview: two previews and nothing printed so far.
        output.choice = 0;
        w.runAction("aNyomtat");
        w.runAction("aNyomtatKep");
        QCOMPARE(output.choiceAsked, 2);
        QCOMPARE(output.previewed.size(), 2);
        QCOMPARE(output.previewed.first().name, QStringLiteral("qrKeszlet"));

        const int brigade = workerId(QStringLiteral("Karbantartó brigád"));
        ExecSql(QStringLiteral("INSERT INTO dolgozo_cikkszam (dolgozo, cikkszam, db) VALUES (%1, 'KALAPACS-500', 1)").arg(brigade));
        w.switchPanel(1);
        // The brigade is a group, so it can be found only in the grid of group mode.
        w.SetWorkerMode(true);
        QVERIFY(w.activeWorkerGrid()->locate(QStringLiteral("dolgozo"), brigade));
        QCOMPARE(w.currentWorker(), brigade);
        w.runAction("aNyomtat");
        // Still 2 from the store panel: here the report was printed without asking where it should
        // go.
        QCOMPARE(output.choiceAsked, 2);
        QCOMPARE(output.printed.size(), 1);
        QCOMPARE(output.printed.first().name, QStringLiteral("qrSzerszamDolgnal"));
        const QStringList texts = output.printed.first().pageTexts(0);
        QVERIFY(texts.contains(QStringLiteral("Karbantartó brigád")));
        QVERIFY(texts.contains(QStringLiteral("KALAPACS-500")));

        Beall().rendszergazda = false;
        m_prompter->expectError(QStringLiteral("Nincs jogosultság a művelethez."));
        w.runAction("aSQL");
    }

    // At 10 a further increase does nothing, and three decreases go 10, 9, 8 and stay at 8. The
    // session value and the fonts in use are both compared, since they could drift apart.
    void fontSizeStaysBetweenEightAndTen()
    {
        Tfrm_Main& w = *m_main;
        w.setFontSize(10);
        w.runAction("aBetumeretNovel");
        QCOMPARE(Beall().fontSize, 10);
        QCOMPARE(w.font().pointSize(), 10);
        w.runAction("aBetumeretCsokkent");
        w.runAction("aBetumeretCsokkent");
        w.runAction("aBetumeretCsokkent");
        QCOMPARE(Beall().fontSize, 8);
        QCOMPARE(w.storeGrid()->font().pointSize(), 8);
    }

    // No title or value is clipped at any font size where the window has
    // the room (at the default size the texts give way rather than push the
    // value out of view: panelsFitTheDefaultWindow), and no room is left
    // unused on the right.
    void columnsShowTheirTitlesAndValues()
    {
        SKIP_FONT_LAYOUT_UNDER_WINE();
        Tfrm_Main& w = *m_main;
        // Wide enough for all columns, so a clipped text here is a fault of the column widths and
        // not of a narrow window.
        w.resize(1280, 700);
        // A five-digit document number and a long note give the movements panel a row with wide
        // values.
        ExecSql(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, datum, konyvelve, megjegyzes) "
                               "VALUES (12345, 'K', 1, '2024-03-01', True, 'Hosszú megjegyzés a bizonylaton')"));
        for (int size : {8, 10}) {
            w.setFontSize(size);
            for (int panel : {0, 1, 2}) {
                w.switchPanel(panel);
                QTest::qWait(10);
                DataGrid* grid = panel == 0 ? w.storeGrid() : panel == 1 ? w.activeWorkerGrid() : w.movementGrid();
                QAbstractItemModel* m = grid->model();
                const QFontMetrics titles(grid->horizontalHeader()->font());
                const QFontMetrics cells(grid->font());
                int total = 0;
                for (int c = 0; c < m->columnCount(); ++c) {
                    if (grid->isColumnHidden(c))
                        continue;
                    total += grid->columnWidth(c);
                    if (panel == 0 && c == 0)
                        continue; // the "!" column
                    const QString title = m->headerData(c, Qt::Horizontal).toString();
                    // Strictly wider than the text, as a column of exactly the text's width leaves
                    // no room for the cell's margins. The message names size, panel and title,
                    // since one loop covers them all.
                    QVERIFY2(grid->columnWidth(c) > titles.horizontalAdvance(title),
                             qPrintable(QString("%1 pt, panel %2: %3").arg(size).arg(panel).arg(title)));
                    // Ten rows at most are measured per column.
                    for (int r = 0; r < qMin(10, m->rowCount()); ++r) {
                        const QString text = m->index(r, c).data().toString();
                        QVERIFY2(grid->columnWidth(c) > cells.horizontalAdvance(text),
                                 qPrintable(QString("%1 pt, panel %2: %3").arg(size).arg(panel).arg(text)));
                    }
                }
                // Less than the viewport's width would mean an empty strip on the right.
                QVERIFY2(total >= grid->viewport()->width(), qPrintable(QString("panel %1").arg(panel)));
            }
        }
    }

    // At the default size and the middle font size every panel fits: the
    // grids without a horizontal scroll bar, every title whole, and every
    // tool bar command on view; made wider, the grids take the room.
    // KELVORA_SHOTS=<folder> saves each panel as a PNG for a look.
    void panelsFitTheDefaultWindow()
    {
        SKIP_FONT_LAYOUT_UNDER_WINE();
        Tfrm_Main& w = *m_main;
        w.setFontSize(9);
        const QString shots = qEnvironmentVariable("KELVORA_SHOTS");
        // The first size comes back at the end: columns that grew with the window at 1100 must
        // shrink again at 833.
        for (const QSize& size : {QSize(833, 555), QSize(1100, 600), QSize(833, 555)}) {
            w.resize(size);
            for (int panel : {0, 1, 2}) {
                w.switchPanel(panel);
                QTest::qWait(20);
                DataGrid* grid = panel == 0 ? w.storeGrid() : panel == 1 ? w.activeWorkerGrid() : w.movementGrid();
                const QString where = QString("%1x%2, panel %3").arg(size.width()).arg(size.height()).arg(panel);
                if (!shots.isEmpty())
                    w.grab().save(QString("%1/main-%2x%3-panel%4.png").arg(shots).arg(size.width()).arg(size.height()).arg(panel));
                QVERIFY2(!grid->horizontalScrollBar()->isVisible(), qPrintable(where));
                QAbstractItemModel* m = grid->model();
                const QFontMetrics titles(grid->horizontalHeader()->font());
                int total = 0;
                for (int c = 0; c < m->columnCount(); ++c) {
                    if (grid->isColumnHidden(c))
                        continue;
                    total += grid->columnWidth(c);
                    if (panel == 0 && c == 0)
                        continue; // the "!" column
                    const QString title = m->headerData(c, Qt::Horizontal).toString();
                    QVERIFY2(grid->columnWidth(c) > titles.horizontalAdvance(title), qPrintable(where + ": " + title));
                }
                // Exactly equal, stricter than in columnsShowTheirTitlesAndValues: one pixel more
                // would call for a scroll bar, one less would leave a gap.
                QVERIFY2(total == grid->viewport()->width(), qPrintable(where + QString(": %1 of %2").arg(total).arg(grid->viewport()->width())));
                for (QToolBar* bar : w.findChildren<QToolBar*>()) {
                    if (!bar->isVisible())
                        continue;
                    for (QAction* a : bar->actions()) {
                        // Actions without a widget in this bar, and hidden ones, are passed over.
                        QWidget* button = bar->widgetForAction(a);
                        if (!a->isVisible() || !button)
                            continue;
                        // A button that finds no room in the bar is hidden by Qt or lies outside
                        // the bar's rectangle; geometry is relative to the bar, so the two can be
                        // compared directly.
                        QVERIFY2(button->isVisible() && bar->rect().contains(button->geometry()),
                                 qPrintable(where + ": " + bar->objectName() + " " + a->text()));
                    }
                }
            }
        }
    }

    // Qt reports 120 units for one notch of the wheel. One notch down goes from row 2 to 3, and a
    // single event of 240 up counts as two notches, from 3 to 1.
    void wheelMovesOneRow()
    {
        Tfrm_Main& w = *m_main;
        DataGrid* g = w.storeGrid();
        g->setFocus();
        g->setCurrentRow(2);
        const QPoint at = g->viewport()->rect().center();
        QWheelEvent down(at, g->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(g->viewport(), &down);
        QCOMPARE(g->currentRow(), 3);
        QWheelEvent up(at, g->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(g->viewport(), &up);
        QCOMPARE(g->currentRow(), 1);
    }

    // The method numbers are 0 anywhere, 1 beginning, 2 whole name. The same word "fúró" gives
    // three rows anywhere but two at the beginning, and the changed case must not matter. The
    // apostrophe row makes sure that a quote in the text reaches the SQL as text.
    void detailedSearch_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("anywhere") << 0 << QStringLiteral("fúró") << 3;
        QTest::newRow("anywhere, apostrophe") << 0 << QStringLiteral("o'") << 0;
        QTest::newRow("beginning") << 1 << QStringLiteral("FÚRÓ") << 2;
        QTest::newRow("whole name, any case") << 2 << QStringLiteral("villáskulcs 13 MM") << 1;
        QTest::newRow("whole name needs all of it") << 2 << QStringLiteral("villáskulcs") << 0;
    }
    void detailedSearch()
    {
        QFETCH(int, method);
        QFETCH(QString, text);
        QFETCH(int, rows);
        // Used without exec, so no event loop has to be answered; the window is the parent only.
        Tfrm_Keres k(m_main.get());
        k.searchText()->setText(text);
        k.setMethod(DetailedSearch::Method(method));
        // A search without a hit reports it, so the error is announced for exactly those data
        // rows; an announced prompt that does not come would fail in cleanup.
        if (rows == 0)
            m_prompter->expectError(QStringLiteral("Nincs ilyen sor, keresés sikertelen"));
        QCOMPARE(k.search(), rows > 0);
        QCOMPARE(k.results()->rowCount(), rows);
        // Page 1 shows the results; without any the dialog stays on page 0 with the search text.
        QCOMPARE(k.pages()->currentIndex(), rows > 0 ? 1 : 0);
        if (rows > 0) {
            k.acceptCurrent();
            // The chosen key must be one the main window can find in its own list.
            QVERIFY(m_main->locateItem(k.chosenItem()));
            QCOMPARE(m_main->currentItem(), k.chosenItem());
        }
    }

    void archiveReopensTheStoreList()
    {
        Tfrm_Main& w = *m_main;
        QTemporaryDir out;
        const QString target = QDir(out.path()).filePath(QStringLiteral("mentes.zip"));
        QString proposed;
        bool connectionClosed = false;
        // Puts a test chooser in place of the file dialog and keeps the old one. It is called in
        // the middle of archiving, which is the moment to record that connection and store list
        // are closed.
        const auto previous = std::exchange(services().archiveFileChooser, [&](QWidget*, const QString& file) {
            proposed = file;
            connectionClosed = !Database::isOpen() && !w.storeQuery()->isOpen();
            return target;
        });
        // Removed so that its presence at the end proves that this archiving wrote it; init had
        // set it to today.
        AppPaths::ini().deleteKey(QStringLiteral("Archive"), QStringLiteral("LastArchive"));
        // Starts from the movements, so that ending on panel 0 is a real change.
        w.switchPanel(2);
        w.runAction("aArchival");
        // Put back before the checks, because a failing one returns at once and the test chooser
        // refers to variables of this slot.
        services().archiveFileChooser = previous;
        QVERIFY(connectionClosed);
        QVERIFY(QFileInfo::exists(target));
        QVERIFY(proposed.endsWith(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".zip")));
        QCOMPARE(w.shownPanel(), 0);
        QVERIFY(Database::isOpen());
        QVERIFY(w.storeQuery()->isOpen());
        QCOMPARE(w.storeQuery()->rowCount(), 12);
        QVERIFY(AppPaths::ini().hasKey(QStringLiteral("Archive"), QStringLiteral("LastArchive")));
    }

    // The limit lies between four and five days: five asks, four does not. A missing key, as in a
    // store not archived yet, asks too.
    void closingAsksToArchive_data()
    {
        QTest::addColumn<int>("daysAgo"); // -1: no key
        QTest::addColumn<bool>("asks");
        QTest::newRow("five days") << 5 << true;
        QTest::newRow("four days") << 4 << false;
        QTest::newRow("no key") << -1 << true;
    }
    void closingAsksToArchive()
    {
        QFETCH(int, daysAgo);
        QFETCH(bool, asks);
        IniFile& ini = AppPaths::ini();
        if (daysAgo < 0)
            ini.deleteKey(QStringLiteral("Archive"), QStringLiteral("LastArchive"));
        else
            ini.writeString(QStringLiteral("Archive"), QStringLiteral("LastArchive"),
                            QDate::currentDate().addDays(-daysAgo).toString(QStringLiteral("yyyy.MM.dd")));
        // Kept for the comparison after closing; an empty string when the key is missing.
        const QString before = ini.readString(QStringLiteral("Archive"), QStringLiteral("LastArchive"));
        QVERIFY(!m_main->action("aCsoportSzur")->isEnabled()); // only on the workers panel
        m_main->switchPanel(1);
        m_main->runAction("aCsoportSzur"); // kept for the next start
        if (asks)
            m_prompter->expectYesNo(QStringLiteral("Az adatbázis több mint 5 napja nem lett archiválva. Archiváljam most?"), false);
        // Closing is where the question comes; it is answered with no, and the window must close
        // all the same.
        QVERIFY(m_main->close());
        QVERIFY(!Database::isOpen());
        // A refused archiving must not count as done, or the question would not return at the next
        // closing.
        QCOMPARE(ini.readString(QStringLiteral("Archive"), QStringLiteral("LastArchive")), before);
        // The group mode switched on above has been saved for the next start.
        QVERIFY(ini.readBool(QStringLiteral("Defaults"), QStringLiteral("Group"), false));
        if (asks)
            QCOMPARE(m_prompter->prompts().last().caption, QStringLiteral("Kérdés"));
    }

private:
    // Declared in the order init creates them. Members are destroyed in reverse, so even without
    // cleanup the window would go before the prompter and the folder.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<Tfrm_Main> m_main;
};

// Supplies main with a QApplication, which the widgets need. The moc file included below it
// belongs to the Q_OBJECT class defined in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
