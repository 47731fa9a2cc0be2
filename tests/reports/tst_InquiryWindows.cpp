/*
 * Drives the inquiry windows and a few neighbouring dialogs through their real actions against a
 * database filled anew for each test. A test inserts its rows with the fixture helpers, opens a
 * window with openList(), triggers an action by its object name, and then reads the model, the
 * labels, jumpTo() or the database. What would leave the window, such as exports, pickers and
 * stock notices, goes through hooks in services(), which tests replace with lambdas that record
 * the call. Where an action opens a modal dialog, WhenModal must be armed before the trigger,
 * because the trigger returns only after the dialog has closed.
 */
#include "base/Services.h"
#include "reports/InquiryFixture.h"
#include "reports/InquiryQueries.h"
#include "reports/ReportCsvExport.h"
#include "reports/RecordingReportOutput.h"
#include "reports/ui/Tfrm_CikkKarton.h"
#include "reports/ui/Tfrm_KinelVan.h"
#include "reports/ui/Tfrm_LeltarKorr.h"
#include "reports/ui/Tfrm_NyomEgyCikkMozog.h"
#include "reports/ui/Tfrm_Tortenet.h"
#include "masterdata/ui/Tfrm_TorzsCikkszam.h"
#include "movements/ui/Tfrm_SorSzerkeszt.h"
#include "store/ui/DataGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace InquiryFixture;

namespace {

// Runs fn on the modal dialog of type T once the next call has opened it.
template <typename T>
void WhenModal(std::function<void(T*)> fn, int tries = 300)
{
    // The timer fires inside the event loop the modal dialog runs, which is how fn gets control
    // while the caller still waits in trigger().
    QTimer::singleShot(10, [fn, tries] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        // The cast gives null both when no modal widget is active and when a dialog of another
        // type is in front, so either case counts as not open yet.
        if (!dialog || !dialog->isVisible()) {
            // Each retry arms a fresh 10 ms timer with one try fewer, so the default of 300 waits
            // roughly three seconds before the failure is recorded.
            if (tries > 0)
                WhenModal<T>(fn, tries - 1);
            else
                QTest::qFail("the expected dialog did not open", __FILE__, __LINE__);
            return;
        }
        // fn has to close the dialog itself, by reject() or an accepted OK, or the waiting
        // trigger() does not return.
        fn(dialog);
    });
}

// Finds the action among the window's children by object name and runs it synchronously, so its
// results can be checked on the next line. The name also serves as the failure message.
void trigger(QDialog& window, const char* action)
{
    QAction* a = window.findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(a, action);
    a->trigger();
}

}

class TestInquiryWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The folder must exist before its database can be opened, and the copy of the services is
        // taken last, so it holds them as they stand with the database open and before a test
        // replaces any hook.
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        m_services = services();
    }
    void cleanup()
    {
        // Hooks set by a test capture its local variables by reference, and those are gone once
        // the test has returned. Putting the saved services back drops such lambdas before
        // anything can call them, and it happens before the folder is released.
        services() = m_services;
        m_folder.reset();
    }

    // The dialogs open where their users start typing: the correction on
    // its quantity, the line editor on the quantity (the remark for a
    // piece), the item editor on the number of a new item and the name of
    // an existing one.
    void dialogsOpenOnTheirOwnField_data()
    {
        // The number picks the case in the switch of the test function, so rows and cases have to
        // be kept in step.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("focused");
        QTest::newRow("correction") << 0 << "DBEditDb";
        QTest::newRow("line editor") << 1 << "edDb";
        QTest::newRow("line editor of a piece") << 2 << "edMegjegyzes";
        QTest::newRow("new item") << 3 << "Edit_cikkszam";
        QTest::newRow("existing item") << 4 << "Edit_cikkszam_nev";
    }
    void dialogsOpenOnTheirOwnField()
    {
        QFETCH(int, which);
        QFETCH(QString, focused);
        // The item has to be in the database for the "existing item" row, whose editor loads it by
        // number; the other dialogs merely name it.
        addItem(QStringLiteral("VESZO"), QStringLiteral("Vésőkészlet"), 10);
        DocumentLine line;
        line.cikkszam = QStringLiteral("VESZO");
        LeltarKorrNote note;
        note.cikkszam = QStringLiteral("VESZO");
        std::unique_ptr<QDialog> dlg;
        switch (which) {
        case 0: dlg = std::make_unique<Tfrm_LeltarKorr>(note, -1, false); break;
        case 1: dlg = std::make_unique<Tfrm_SorSzerkeszt>(true, 1, 1, false, true, line); break;
        // Differs from the case above only in the fourth argument, which makes the line one of a
        // piece and moves the expected focus from "edDb" to "edMegjegyzes".
        case 2: dlg = std::make_unique<Tfrm_SorSzerkeszt>(true, 1, 1, true, true, line); break;
        case 3:
        case 4: {
            // An empty number opens the editor for a new item, while "VESZO" opens it on the
            // stored one. load() has to succeed before the editor is handed over to be shown.
            auto editor = std::make_unique<Tfrm_TorzsCikkszam>(which == 3 ? QString() : QStringLiteral("VESZO"));
            QVERIFY(editor->load());
            dlg = std::move(editor);
            break;
        }
        }
        // Shown with show() rather than run modally, so the test keeps control and can look at the
        // focus.
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        QCoreApplication::processEvents();
        // Focus may settle only after some further events, so the comparison is repeated until it
        // holds or times out. With no focus widget it compares an empty name instead of following
        // a null pointer.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focused);
        dlg->reject();
    }

    void kinelVanShowsAPiecePerRow()
    {
        // The holding of 3 is backed by three serial numbers at the same holder, so the list has
        // to show three rows and not one row with quantity 3.
        addItem(QStringLiteral("MERO-9"), QStringLiteral("Digitális tolómérő"), 0, true);
        const int anna = addHolder(QStringLiteral("Kovács Anna"));
        addHolding(anna, QStringLiteral("MERO-9"), 3);
        for (const char* g : {"GY-1", "GY-2", "GY-3"})
            addSerial(QString::fromLatin1(g), QStringLiteral("MERO-9"), anna);
        Tfrm_KinelVan w(QStringLiteral("MERO-9"));
        QVERIFY(w.openList());
        QCOMPARE(w.model()->rowCount(), 3);
        QCOMPARE(w.rowCounterText(), QStringLiteral("3 / 1"));
        QVERIFY(w.headerLabel()->text().contains(QStringLiteral("Digitális tolómérő")));
        QCOMPARE(w.model()->columns().size(), 5);
        // Not due yet: the holders are listed in the ordinary colour.
        QVERIFY(!w.model()->data(w.model()->index(0, 0), Qt::ForegroundRole).isValid());

        QString title;
        // Takes the place of the HTML export and keeps only the title, so nothing is written.
        services().exportGridHtml = [&](const QTableView*, const QString& t, const QString&, QWidget*) { title = t; };
        trigger(w, "aHtml");
        QCOMPARE(title, QStringLiteral("Kinél van?"));
    }

    // The holder of a device overdue for inspection is drawn red, with the
    // due date beside what he holds.
    void kinelVanShowsOverdueInRed()
    {
        addItem(QStringLiteral("MERO-9"), QStringLiteral("Digitális tolómérő"), 0);
        // Marks the item as subject to inspection with yesterday as its due date, the latest date
        // that is already overdue.
        RunSql(QStringLiteral("UPDATE cikkszam SET kellbevizsg='I', dat_kellbevizsg=? WHERE cikkszam='MERO-9'"),
               {DateValue(QDate::currentDate().addDays(-1))});
        addHolding(addHolder(QStringLiteral("Kovács Anna")), QStringLiteral("MERO-9"), 1);
        Tfrm_KinelVan w(QStringLiteral("MERO-9"));
        QVERIFY(w.openList());
        // Column 4 is the last of the five columns and shows the due date in year.month.day form.
        QCOMPARE(w.model()->data(w.model()->index(0, 4), Qt::DisplayRole).toString(),
                 QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy.MM.dd")));
        QCOMPARE(w.model()->data(w.model()->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    }

    // An item without entries: an empty card, and "Ugrás" closes it with 0.
    void emptyCardJumpsToNothing()
    {
        addItem(QStringLiteral("URES"), QStringLiteral("Üres cikk"));
        Tfrm_CikkKarton w(QStringLiteral("URES"));
        QVERIFY(w.openList());
        QCOMPARE(w.model()->rowCount(), 0);
        // jumpTo() tells three outcomes apart: -1 while no jump has been made, 0 after a jump from
        // an empty list, and otherwise the key of the chosen document.
        QCOMPARE(w.jumpTo(), -1);
        trigger(w, "aUgras");
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.jumpTo(), 0);
    }

    // "Ugrás" on a document's entry returns the document; on an "L" entry
    // the card stays open and the correction's note is shown.
    void cardJumpsToDocumentsButShowsCorrections()
    {
        addItem(QStringLiteral("VESZO"), QStringLiteral("Vésőkészlet"), 10);
        const int anna = addHolder(QStringLiteral("Kovács Anna"));
        const int doc = addDocument(QStringLiteral("K"), 7, anna, QStringLiteral("VESZO"), 2, true);
        // The figures fit the stock set above: the entry starts at 12 and takes 2 away, which
        // leaves the 10 pieces of the item.
        addCard(QStringLiteral("VESZO"), QStringLiteral("K"), doc, 12, -2);
        LeltarKorrNote n;
        n.cikkszam = QStringLiteral("VESZO");
        n.datum = QDate::currentDate();
        n.db = 3;
        n.megjegyzes = QStringLiteral("polcon talált");
        // Booking the correction adds its own entry to the card, which is why two rows are
        // expected below although only one was inserted by hand.
        const int korr = BookLeltarKorr(n, 1);

        Tfrm_CikkKarton w(QStringLiteral("VESZO"));
        QVERIFY(w.openList());
        QCOMPARE(w.model()->rowCount(), 2);
        // The 7 in the note is the document's number, not its key, which is 1.
        QCOMPARE(w.noteText(), QStringLiteral("sor megjegyzés 7"));
        w.grid()->setCurrentRow(1);
        // The correction shares its number with document 1, not its line note.
        QCOMPARE(doc, 1);
        QCOMPARE(w.noteText(), QString());
        QString shown;
        // Armed before the trigger, since trigger() blocks while the dialog is open. The texts are
        // gathered into one string here and compared after the dialog has closed.
        WhenModal<Tfrm_LeltarKorr>([&](Tfrm_LeltarKorr* d) {
            shown = d->windowTitle() + QLatin1Char('|') + d->noteEdit()->toPlainText() + QLatin1Char('|')
                + d->quantityEdit()->text();
            // A booked correction is opened for reading only: there is no OK button, the cancel
            // button reads "Bezár" and the quantity cannot be edited.
            QVERIFY(!d->okButton()->isVisible());
            QCOMPARE(d->cancelButton()->text(), QStringLiteral("Bezár"));
            QVERIFY(d->quantityEdit()->isReadOnly());
            d->reject();
        });
        trigger(w, "aUgras");
        QCOMPARE(shown, QStringLiteral("Leltár korrekciós bevét|polcon talált|3"));
        // Still -1, so looking at the correction did not count as a jump and the card remains
        // usable for the next one.
        QCOMPARE(w.jumpTo(), -1);
        // Document and correction both have key 1. Without this clash the empty note checked above
        // would prove nothing, because a lookup by number alone would find no document line
        // either.
        QVERIFY(korr == 1);

        w.grid()->setCurrentRow(0);
        trigger(w, "aUgras");
        QCOMPARE(w.jumpTo(), doc);
    }

    // From the card: an empty quantity is refused and the dialog stays;
    // a booked correction is listed at once and the main list told.
    void correctionFromTheCard()
    {
        // The stock of 10 and the single card entry, 0 plus 10, agree, so the closing figure after
        // the correction can be worked out from either.
        addItem(QStringLiteral("VESZO"), QStringLiteral("Vésőkészlet"), 10);
        addCard(QStringLiteral("VESZO"), QStringLiteral("B"), 5, 0, 10);
        QString changed;
        services().itemStockChanged = [&](const QString& item) { changed = item; };
        ScriptedPrompter prompter;
        // The two errors are expected in the order the dialog callback provokes them: first the
        // empty quantity, then the one that exceeds the stock, where 10 less 60 gives the -50 of
        // the message.
        prompter.expectError(QStringLiteral("Helytelen mennyiség megadás"));
        prompter.expectError(QStringLiteral("A korrekció után negatív lenne a raktárkészlet.\r\n"
                                            "A(z) VESZO raktárkészlete 10 db, a(z) 60 db kiadás után -50 db lenne."));
        Tfrm_CikkKarton w(QStringLiteral("VESZO"));
        QVERIFY(w.openList());
        bool stayedOpen = false;
        bool stayedOpenBelowZero = false;
        WhenModal<Tfrm_LeltarKorr>([&](Tfrm_LeltarKorr* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Leltár korrekciós kiadás"));
            // The dialog proposes a quantity of 1, so the field has to be cleared to reach the
            // empty case.
            QCOMPARE(d->quantityEdit()->text(), QStringLiteral("1"));
            d->quantityEdit()->clear();
            d->okButton()->click();
            // Visibility is noted right after the click, while the dialog still runs; once the
            // last click has booked and closed it, this could no longer be seen.
            stayedOpen = d->isVisible();
            // More than the store holds: refused, the dialog stays.
            d->quantityEdit()->setText(QStringLiteral("60"));
            d->okButton()->click();
            stayedOpenBelowZero = d->isVisible();
            // A quantity within the stock is accepted. As this is an issue, 3 is subtracted: 10 -
            // 3 = 7, the figure expected in the card's "zaro" and in the item's "keszlet".
            d->quantityEdit()->setText(QStringLiteral("3"));
            d->okButton()->click();
        });
        trigger(w, "aKorrKi");
        QVERIFY(prompter.verify());
        QVERIFY(stayedOpen);
        QVERIFY(stayedOpenBelowZero);
        QCOMPARE(w.model()->rowCount(), 2);
        // The card has been read again and stands on the new entry, the second row, which the
        // "zaro" check on the next line relies on.
        QCOMPARE(w.grid()->currentRow(), 1);
        QCOMPARE(w.grid()->currentValue(QStringLiteral("zaro")).toDouble(), 7.0);
        QCOMPARE(changed, QStringLiteral("VESZO"));
        QCOMPARE(count(QStringLiteral("SELECT keszlet FROM cikkszam WHERE cikkszam='VESZO'")), 7);

        // "Mégsem" writes nothing.
        WhenModal<Tfrm_LeltarKorr>([](Tfrm_LeltarKorr* d) { d->reject(); });
        trigger(w, "aKorrBe");
        QCOMPARE(w.model()->rowCount(), 2);
        // The one row is the correction booked above; the rejected dialog has added none.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM leltarkorr")), 1);
    }

    // "Cikkszám" switches the card to the chosen item.
    void cardChoosesAnotherItem()
    {
        // The first item has no entries and the second has one, so the row count going from 0 to 1
        // shows that the card was really read again.
        addItem(QStringLiteral("EGYIK"), QStringLiteral("Egyik cikk"));
        addItem(QStringLiteral("MASIK"), QStringLiteral("Másik cikk"));
        addCard(QStringLiteral("MASIK"), QStringLiteral("B"), 5, 0, 10);
        QString preset;
        // Stands in for the item picker. It records the item offered as preset, which should be
        // the one the card shows, and answers with the other.
        services().selectItem = [&](const QString& p) {
            preset = p;
            return QStringLiteral("MASIK");
        };
        Tfrm_CikkKarton w(QStringLiteral("EGYIK"));
        QVERIFY(w.openList());
        QCOMPARE(w.model()->rowCount(), 0);
        trigger(w, "aCikkszam");
        QCOMPARE(preset, QStringLiteral("EGYIK"));
        QCOMPARE(w.item(), QStringLiteral("MASIK"));
        QCOMPARE(w.model()->rowCount(), 1);
        QVERIFY(w.headerLabel()->text().contains(QStringLiteral("Másik cikk")));
    }

    // The history: sorted by a title click, another worker chosen with
    // "Dolgozó", "Ugrás" returning the current row's document.
    void historySortsChoosesAndJumps()
    {
        // The names sort in the opposite order to the documents inserted below, so a sort by name
        // visibly swaps the two rows: "Alumínium létra" comes before "Zsebkés".
        addItem(QStringLiteral("Z-1"), QStringLiteral("Zsebkés"));
        addItem(QStringLiteral("A-1"), QStringLiteral("Alumínium létra"));
        const int anna = addHolder(QStringLiteral("Kovács Anna"));
        const int group = addHolder(QStringLiteral("Festő brigád"), true);
        addDocument(QStringLiteral("K"), 1, anna, QStringLiteral("Z-1"), 1, true);
        const int second = addDocument(QStringLiteral("V"), 2, anna, QStringLiteral("A-1"), 1, true);
        const int groupDoc = addDocument(QStringLiteral("K"), 3, group, QStringLiteral("A-1"), 4, true);

        Tfrm_Tortenet w(anna);
        QVERIFY(w.openList());
        QCOMPARE(w.model()->rowCount(), 2);
        QVERIFY(w.headerLabel()->text().contains(QStringLiteral("Kovács Anna")));
        const int nameColumn = w.model()->columnOfField(QStringLiteral("cikkszam_nev"));
        // The signal is emitted directly, which takes the same path through the window as a click
        // on the title without depending on mouse positions.
        Q_EMIT w.grid()->titleClicked(nameColumn);
        // The row of the second document has moved to the top. The colour checks below depend on
        // this, as they expect its type V in row 0.
        QCOMPARE(w.model()->value(0, QStringLiteral("mozgas")).toInt(), second);
        QCOMPARE(w.grid()->columnColor(nameColumn), HighlightColor());
        // Colours by type: V blue on pale pink.
        QCOMPARE(w.model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0xFF));
        QCOMPARE(w.model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xE1, 0xFF));

        QString caption;
        services().selectHolderKind = [] { return 1; };
        services().selectHolder = [&](int current, int kind, const QString& c) {
            caption = c;
            // The group is returned only if the window passes on its current worker and the kind
            // chosen just before; otherwise the answer is -1 and the worker check below fails.
            return current == anna && kind == 1 ? group : -1;
        };
        trigger(w, "aDolgozo");
        QCOMPARE(caption, QStringLiteral("Csoport választás"));
        QCOMPARE(w.worker(), group);
        QCOMPARE(w.model()->rowCount(), 1);
        // The chosen order stays.
        QVERIFY(w.model()->sql().contains(QStringLiteral("ORDER BY cikkszam.cikkszam_nev")));

        // "Excelbe": the query with every field, under the history's own name.
        QString offered;
        int fields = 0;
        const auto previous = services().reportCsvExporter;
        // Records the suggested file name and the number of fields instead of writing a file; the
        // earlier exporter is put back straight after the action.
        services().reportCsvExporter = [&](QueryModel& data, const QString& file) {
            offered = file;
            fields = data.fieldCount();
        };
        trigger(w, "aExcelbe");
        services().reportCsvExporter = previous;
        QVERIFY(offered.endsWith(QStringLiteral("Ügyfél történet.csv")));
        QCOMPARE(fields, 10);

        // The group has a single document, so the current row can only be that one, and its key is
        // expected from jumpTo().
        trigger(w, "aUgras");
        QCOMPARE(w.jumpTo(), groupDoc);
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    // A long card shows its first screen at once and reads the rest while
    // the window answers; the exports and a correction take every row.
    void longCardOpensAtOnceAndExportsEveryRow()
    {
        addItem(QStringLiteral("SOK"), QStringLiteral("Sokat mozgó fúró"), 0);
        // Two full first screens and 50 more, so the rest cannot arrive with the first read
        // whatever the constant is.
        const int rows = InquiryQueries::kFirstScreenRows * 2 + 50;
        {
            // All entries go in under one transaction, which has to be committed before a window
            // reads them.
            WriteTransaction t;
            // The entries form an unbroken chain: number 1 starts at 999 and takes 1 away, and
            // number 2 starts at the 998 this leaves.
            for (int i = 1; i <= rows; ++i)
                addCard(QStringLiteral("SOK"), QStringLiteral("K"), i, 1000 - i, -1);
            t.commit();
        }
        struct Case {
            const char* action;
            bool html;
        } cases[] = {{"aExcelbe", false}, {"aHtml", true}};
        for (const Case& c : cases) {
            Tfrm_CikkKarton w(QStringLiteral("SOK"));
            QVERIFY(w.openList());
            QCOMPARE(w.model()->rowCount(), InquiryQueries::kFirstScreenRows);
            QVERIFY(w.model()->isReading());
            int exported = -1;
            // Both exporters note how many rows they are handed at the moment of the call, so an
            // export begun before the rest was read would show too small a number.
            services().reportCsvExporter = [&](QueryModel& data, const QString&) { exported = data.rowCount(); };
            services().exportGridHtml = [&](const QTableView* grid, const QString&, const QString&, QWidget*) {
                exported = grid->model()->rowCount();
            };
            // The test lets no events run between opening and this trigger, so the missing rows
            // have to be read by the action itself.
            trigger(w, c.action);
            QVERIFY2(exported == rows, c.action);
            QVERIFY(!w.model()->isReading());
        }
        // Left alone, the window reads on until the last row, and the
        // counter follows.
        Tfrm_CikkKarton w(QStringLiteral("SOK"));
        QVERIFY(w.openList());
        // Waiting this way keeps the event loop running, which the window needs to go on reading
        // in the background.
        QTRY_VERIFY(!w.model()->isReading());
        QCOMPARE(w.model()->rowCount(), rows);
        QCOMPARE(w.rowCounterText(), QStringLiteral("%1 / 1").arg(rows));
    }

    // A selected row keeps its type's colour readable on the selection, as
    // the main window's grids do.
    void selectedRowsKeepTheirColours()
    {
        addItem(QStringLiteral("SZIN"), QStringLiteral("Színes cikk"), 0);
        const int anna = addHolder(QStringLiteral("Kovács Anna"));
        addCard(QStringLiteral("SZIN"), QStringLiteral("X"), 1, 0, 1);
        addCard(QStringLiteral("SZIN"), QStringLiteral("E"), 2, 1, 1);
        // Sets the flag on the second entry, whose expected colour is red instead of one taken
        // from its type.
        RunSql(QStringLiteral("UPDATE cikkkarton SET torol='I' WHERE mozgas=2"));
        addItem(QStringLiteral("T-1"), QStringLiteral("Tolómérő"));
        addDocument(QStringLiteral("B"), 1, anna, QStringLiteral("T-1"), 1, true);
        addDocument(QStringLiteral("C"), 2, anna, QStringLiteral("T-1"), 1, true);

        // Draws the window, selects the row and searches its first cell for a pixel close to the
        // colour. The selection's own background would hide a colour that the delegate or palette
        // had dropped from the text.
        auto shows = [](InquiryWindow& w, int row, const QColor& colour) {
            w.show();
            w.grid()->setCurrentRow(row);
            QTest::qWait(20);
            const QRect cell = w.grid()->visualRect(w.model()->index(row, 0));
            // The viewport is grabbed rather than the whole grid, because visualRect() gives
            // viewport coordinates.
            const QImage image = w.grid()->viewport()->grab().toImage();
            // A glyph's stem, smoothed at its edges: near the colour.
            for (int x = cell.left(); x < cell.right(); ++x)
                for (int y = cell.top(); y < cell.bottom(); ++y) {
                    // Each channel may differ by less than 40: for magenta (255, 0, 255) a pixel
                    // of (220, 30, 230) passes with differences of 35, 30 and 25, while the
                    // background of another hue does not.
                    const QColor p = image.pixelColor(x, y);
                    if (qAbs(p.red() - colour.red()) < 40 && qAbs(p.green() - colour.green()) < 40
                        && qAbs(p.blue() - colour.blue()) < 40)
                        return true;
                }
            return false;
        };
        Tfrm_CikkKarton card(QStringLiteral("SZIN"));
        QVERIFY(card.openList());
        Tfrm_Tortenet history(anna);
        QVERIFY(history.openList());
        // The table holds plain pointers to the two windows above, which therefore have to outlive
        // the loop.
        const struct {
            InquiryWindow* window;
            int row;
            QColor colour;
        } cases[] = {{&card, 0, QColor(0xFF, 0x00, 0xFF)},
                     {&card, 1, QColor(Qt::red)},
                     {&history, 0, QColor(0xFF, 0xFF, 0x00)},
                     {&history, 1, QColor(0x00, 0xFF, 0xFF)}};
        for (const auto& c : cases)
            QVERIFY2(shows(*c.window, c.row, c.colour), qPrintable(c.window->objectName() + QString::number(c.row)));
    }

    void cardPrintDialog()
    {
        addItem(QStringLiteral("AAA-ELSO"), QStringLiteral("Első"));
        // The braces matter: with round brackets the line would declare a function instead of
        // creating a dialog. Without a preset item the dialog falls back to the first entry of its
        // box, and the item added above makes sure there is one.
        Tfrm_NyomEgyCikkMozog empty{QString()};
        QCOMPARE(empty.item(), empty.itemBox()->itemText(0));
        Tfrm_NyomEgyCikkMozog given(QStringLiteral("AAA-ELSO"));
        QCOMPARE(given.item(), QStringLiteral("AAA-ELSO"));
        QCOMPARE(given.windowTitle(), QStringLiteral("Cikk karton nyomtatás"));
        // The proposed period ends today and begins one calendar month earlier.
        QCOMPARE(given.last(), QDate::currentDate());
        QCOMPARE(given.first(), QDate::currentDate().addMonths(-1));
    }

private:
    std::unique_ptr<TestFolder> m_folder;
    // The services as they were before the test's own hooks, put back in cleanup().
    Services m_services;
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestInquiryWindows)
#include "tst_InquiryWindows.moc"
