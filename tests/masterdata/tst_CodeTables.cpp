/*
 * Drives the unit, plant and supplier lists, and the unit editor, against a database opened anew
 * for each test. Calls that block in a modal window are answered by a callback queued just
 * beforehand with whenModal, while message boxes are answered by a ScriptedPrompter whose
 * expectations must be set before the action that raises them. Results are then checked both in
 * the returned values and by querying the tables directly.
 */
#include "masterdata/ui/Tfrm_TorzsBeszallito.h"
#include "masterdata/ui/Tfrm_TorzsMe.h"
#include "masterdata/ui/Tfrm_TorzsMe_Szerkeszt.h"
#include "masterdata/ui/Tfrm_TorzsUzem.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// Runs f on the modal window the entry operation is about to open.
template <typename F>
void whenModal(F f)
{
    // The zero timer fires only once an event loop runs, here the one of the modal window, so
    // whenModal must come before the blocking call. f is captured by copy because whenModal has
    // returned by then. A failed QVERIFY leaves only the lambda, and f is not run.
    QTimer::singleShot(0, [f] {
        QWidget* w = QApplication::activeModalWidget();
        QVERIFY(w);
        f(w);
    });
}

class TestCodeTables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_folder.reset(new TestFolder);
        QVERIFY(m_folder->openDatabase("Data", true));
    }
    // Drops the old folder before the next init, where reset would otherwise build the new
    // TestFolder while the old one still existed.
    void cleanup() { m_folder.reset(); }

    void duplicateUnitIsRefusedAndEditorStaysOpen()
    {
        ScriptedPrompter prompter;
        Tfrm_TorzsMe_Szerkeszt editor({}, nullptr);
        // A unit that exists already breaks the key.
        editor.setSaveFunction([](const QVariantMap& v) { RunSql("INSERT INTO mert (mert) VALUES (?)", {v.value("mert")}); });
        QCOMPARE(editor.edit("mert")->maxLength(), 7);
        editor.edit("mert")->setText("db");
        // The expectation holds only the first line of the message; the full text with the second
        // line is compared below through prompts().
        prompter.expectError("Hiányos, vagy hibás adatmegadás\r\n");
        editor.okClicked();
        QVERIFY(editor.result() != QDialog::Accepted);
        // Said in Hungarian, naming the value; nothing of the engine's English.
        QCOMPARE(prompter.prompts().last().text,
                 QString::fromUtf8("Hiányos, vagy hibás adatmegadás\r\nMár van ilyen mértékegység: „db”."));
        QCOMPARE(editor.edit("mert")->text(), QString("db"));
        // "tekercs" has exactly seven letters, the limit checked above; a lower limit would cut
        // the text and the count below would not find it.
        editor.edit("mert")->setText("tekercs");
        editor.okClicked();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(QueryInt("SELECT count(*) FROM mert WHERE mert='tekercs'"), 1);
        QVERIFY(prompter.verify());
    }

    void pickModeEntriesReturnOnlyAcceptedRows()
    {
        whenModal([](QWidget* w) { w->findChild<QAction*>("aBezar")->trigger(); });
        // Leaving through aBezar gives -1 for a numeric key and an empty string for a text key,
        // even though a row to start on was passed in.
        QCOMPARE(ShowUzemek(2, true), -1);
        whenModal([](QWidget* w) { w->findChild<QAction*>("aBezar")->trigger(); });
        QCOMPARE(ShowMertekegysegek("db", true), QString());
        whenModal([](QWidget* w) { w->findChild<QAction*>("aElfogad")->trigger(); });
        QCOMPARE(ShowMertekegysegek("kg", true), QString("kg"));

        whenModal([](QWidget* w) { w->findChild<QAction*>("aElfogad")->trigger(); });
        const SupplierChoice s = ShowBeszallitok(2, true);
        QCOMPARE(s.key, 2);
        QCOMPARE(s.name, QString::fromUtf8("Mérőműszer Zrt."));
        QCOMPARE(s.address, QString::fromUtf8("9027 Győr, Budai út 8."));
    }

    void deletingAPlantInUseLeavesWorkersWithoutPlantName()
    {
        ScriptedPrompter prompter;
        Tfrm_TorzsUzem list(false);
        list.open(1);
        // Makes sure plant 1 has workers at the start, so there is something for the deletion to
        // affect.
        QVERIFY(QueryInt("SELECT count(*) FROM dolgozo WHERE uzem=1") > 0);
        prompter.expectYesNo("Valóban töröljem a sort?", true);
        list.deleteRow();
        QCOMPARE(QueryInt("SELECT count(*) FROM uzem WHERE uzem=1"), 0);
        // The outer join keeps workers whose plant row is gone and gives them a null uzem_nev;
        // their number must equal that of all workers still holding key 1.
        QCOMPARE(QueryInt("SELECT count(*) FROM dolgozo LEFT OUTER JOIN uzem ON (dolgozo.uzem=uzem.uzem) "
                          "WHERE dolgozo.uzem=1 AND uzem.uzem_nev IS NULL"),
                 QueryInt("SELECT count(*) FROM dolgozo WHERE uzem=1"));
        QVERIFY(prompter.verify());
    }

    void unitsTitleClickOnlyMovesFocus()
    {
        Tfrm_TorzsMe list(false);
        list.open();
        list.titleClicked(0);
        QCOMPARE(list.orderField(), QString("mert"));
        // The unit list has no aKeres action, so the lookup gives null; the plant list below does
        // have one.
        QVERIFY(!list.action("aKeres"));
        Tfrm_TorzsUzem plants(false);
        QVERIFY(plants.action("aKeres"));
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestCodeTables)
#include "tst_CodeTables.moc"
