/*
 * Drives a list window over the sample rows of the uzem table and checks what its user gets: row
 * order, positioning by key, searching, reordering by a title, editing, deleting and picking. Each
 * test builds its own window on a data folder that init() has just made, so rows written by one
 * test are not there for the next. The editing test swaps the modal editor for a subclass that
 * stores prepared values, and queues the expected questions and errors in a prompter before the
 * calls that raise them.
 */
#include "base/TBeall.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "store/ui/ListWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {
// The key field uzem is not among the shown columns, so the tests read it through currentKey().
// There is one share per column, and 0.5 + 0.25 + 0.25 makes 1.
ListWindow::Config plants()
{
    ListWindow::Config c;
    c.objectName = "frm_TorzsUzem";
    c.caption = QString::fromUtf8("Üzemek / telephelyek");
    c.table = "uzem";
    c.keyField = "uzem";
    c.orderField = "uzem_nev";
    c.columns = {{"uzem_nev", QString::fromUtf8("üzem")}, {"vezeto", QString::fromUtf8("vezető")}, {"telefon", "telefon"}};
    c.shares = {0.5, 0.25, 0.25};
    return c;
}

// Edits without a modal editor: the test says what the user typed.
class ScriptedList : public ListWindow
{
public:
    using ListWindow::ListWindow;
    // Field name to new value. Fields left out keep the value editRecord() was handed.
    QVariantMap typed;
    bool okPressed = true;

protected:
    // Lays the typed fields over the incoming values and stores the result. With okPressed false
    // it returns before touching either the values or the table, as a cancelled editor would.
    bool editRecord(bool isNew, QVariantMap& values) override
    {
        if (!okPressed)
            return false;
        for (auto it = typed.constBegin(); it != typed.constEnd(); ++it)
            values.insert(it.key(), it.value());
        // The key returned by the store goes back into values, because a new row has no typed key
        // and the caller sees it only through this reference.
        values.insert(config().keyField, storeRecord(isNew, values));
        return true;
    }
};
}

class TestListWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_folder.reset(new TestFolder);
        QVERIFY(m_folder->openDatabase("Data", true));
        // Beall() outlives a single test. The editing test ends with iras switched off, and
        // without this reset the tests after it would run without the right to write.
        Beall() = TBeall();
    }
    void cleanup() { m_folder.reset(); }

    void opensInNameOrderAndPositions()
    {
        ListWindow w(plants(), false);
        w.open(2);
        QCOMPARE(w.currentKey().toInt(), 2);
        // Row 0 is the first by name, not the row with key 2 that open() made current.
        QCOMPARE(w.model()->value(0, "uzem_nev").toString(), QString::fromUtf8("Forgácsoló üzem"));
        ListWindow missing(plants(), false);
        missing.open(999); // a key no row has leaves the first row current
        QCOMPARE(missing.grid()->currentRow(), 0);
        QVERIFY(!missing.action("aElfogad")->isVisible());
    }

    void searchAndTypeAhead()
    {
        ListWindow w(plants(), false);
        w.open();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.grid()->setFocus();
        QTest::keyClick(w.grid(), Qt::Key_K);
        QCOMPARE(w.searchBox()->text(), QString("k"));
        QCOMPARE(w.model()->value(w.grid()->currentRow(), "uzem_nev").toString(), QString("Karbantartás"));
        // Puts the focus back on the grid, wherever the first key left it, so that the comma is
        // again typed into the grid.
        w.grid()->setFocus();
        QTest::keyClick(w.grid(), Qt::Key_Comma); // punctuation keeps its grid meaning
        QCOMPARE(w.searchBox()->text(), QString("k"));
        w.searchBox()->setText("sz");
        QCOMPARE(w.model()->value(w.grid()->currentRow(), "uzem_nev").toString(), QString::fromUtf8("Szerelőcsarnok"));
        // A text that matches nothing leaves the current row on the last hit, here the one found
        // by "sz".
        w.searchBox()->setText("nincs ilyen");
        QCOMPARE(w.model()->value(w.grid()->currentRow(), "uzem_nev").toString(), QString::fromUtf8("Szerelőcsarnok"));
        QVERIFY(DataGrid::isTypeAheadChar(QString::fromUtf8("É")));
    }

    void titleClickChangesOrderAndSearchColumn()
    {
        ListWindow w(plants(), false);
        w.open(1);
        // Column 1 is vezeto. The rows are sorted anew, yet the row with key 1 has to stay current
        // wherever it lands.
        w.titleClicked(1);
        QCOMPARE(w.orderField(), QString("vezeto"));
        QCOMPARE(w.currentKey().toInt(), 1);
        QCOMPARE(w.grid()->columnColor(1), HighlightColor());
        QCOMPARE(w.model()->value(0, "vezeto").toString(), QString::fromUtf8("Kovács Béla"));
    }

    void newEditDeleteWithAndWithoutRight()
    {
        ScriptedPrompter prompter;
        ScriptedList w(plants(), false);
        w.open();
        w.typed = {{"uzem_nev", QString::fromUtf8("Raktár")}, {"vezeto", "X"}, {"telefon", "1"}};
        w.newRow();
        QCOMPARE(w.model()->value(w.grid()->currentRow(), "uzem_nev").toString(), QString::fromUtf8("Raktár"));
        const int key = w.currentKey().toInt();
        // A field emptied in the editor is stored as null, as the row writer keeps it.
        w.typed = {{"uzem_nev", QString::fromUtf8("Raktár 2")}, {"vezeto", QString("")}};
        // The second set of typed values has no telefon, so that field is stored as it was handed
        // to the editor.
        w.editRow();
        QCOMPARE(QueryStr(QString("SELECT uzem_nev FROM uzem WHERE uzem=%1").arg(key)), QString::fromUtf8("Raktár 2"));
        QCOMPARE(QueryInt(QString("SELECT count(*) FROM uzem WHERE uzem=%1 AND vezeto IS NULL").arg(key)), 1);
        QCOMPARE(w.currentKey().toInt(), key);

        prompter.expectYesNo("Valóban töröljem a sort?", false);
        w.deleteRow();
        prompter.expectYesNo("Valóban töröljem a sort?", true);
        w.deleteRow();
        QCOMPARE(QueryInt(QString("SELECT count(*) FROM uzem WHERE uzem=%1").arg(key)), 0);

        // Without the right, both calls must end in the error alone: no yes/no question is queued
        // for the deletion.
        Beall().iras = false;
        prompter.expectError("Nincs jogosultság a művelethez!");
        w.newRow();
        prompter.expectError("Nincs jogosultság a művelethez!");
        w.deleteRow();
        QVERIFY(prompter.verify());
    }

    void pickModeReturnsOnlyOnAccept()
    {
        ListWindow w(plants(), true);
        w.open(3);
        QVERIFY(w.action("aElfogad")->isEnabled());
        // Key 3 is current at this point, so an invalid chosenKey() shows that being on a row is
        // not yet a choice.
        w.reject();
        QVERIFY(!w.chosenKey().isValid());
        ListWindow p(plants(), true);
        p.open(3);
        p.acceptRow();
        QCOMPARE(p.chosenKey().toInt(), 3);
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestListWindow)
#include "tst_ListWindow.moc"
