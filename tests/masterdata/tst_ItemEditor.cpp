/*
 * Drives the item editor, the deleted-rows window and the picture box as a user would, then checks
 * both the widgets and the rows left in the database. Each test works in a fresh TestFolder: it
 * loads an editor by item number, an empty number meaning a new item, fills fields, calls a
 * handler such as okClicked() and reads the result back with SQL. Changes to sample rows are
 * written before the window loads them. Expected messages and yes/no answers are queued on a
 * ScriptedPrompter before the call that raises them, and verify() closes the check.
 */
#include "masterdata/ItemMaster.h"
#include "masterdata/RecordPictures.h"
#include "masterdata/ui/RecordPictureBox.h"
#include "masterdata/ui/Tfrm_TorzsCikkszam.h"
#include "masterdata/ui/Tfrm_ToroltCikk.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "base/HuFormat.h"
#include "base/TBeall.h"
#include "base/ValueHelpers.h"
#include "base/ui/DateEdit.h"
#include "base/ui/NumberEdit.h"
#include "store/ui/DataGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {
// The accessory editor answers as the test says instead of opening.
class ScriptedEditor : public Tfrm_TorzsCikkszam
{
public:
    using Tfrm_TorzsCikkszam::Tfrm_TorzsCikkszam;
    QString accessoryName = "Tok";
    bool accessoryOk = true;
    // Counted even when the edit is refused, so zero proves that newAccessory() stopped before it
    // got as far as the accessory editor.
    int accessoryEdits = 0;

protected:
    // Only the name and quantity are filled in; whatever else the caller put into values goes on
    // to StoreAccessory() untouched. With accessoryOk false nothing is stored, as when the user
    // cancels.
    bool editAccessoryRow(QVariantMap& values, bool isNew) override
    {
        ++accessoryEdits;
        if (!accessoryOk)
            return false;
        values.insert("tartozek_nev", accessoryName);
        values.insert("db", 1);
        StoreAccessory(values, isNew);
        return true;
    }
};
}

// Qt Test runs each private slot as a test, feeds it from the slot of the same name ending in
// _data, and calls init() and cleanup() around every data row, so no row sees what another one
// changed.
class TestItemEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_folder.reset(new TestFolder);
        // The tests count on sample items such as FURO-AKKU-18 and TOLOMERO-150 being there after
        // this call, since none of them inserts them. A failure here makes Qt Test skip the test
        // itself.
        QVERIFY(m_folder->openDatabase("Data", true));
    }
    // Runs after a failed test too. The editors are locals of the test functions, so they are gone
    // before the folder is.
    void cleanup() { m_folder.reset(); }

    void newItemStartsWithDefaultsAndWidths()
    {
        Tfrm_TorzsCikkszam editor("");
        QVERIFY(editor.load());
        QVERIFY(editor.isNew());
        QCOMPARE(editor.windowTitle(), QString::fromUtf8("Cikktörzs"));
        QCOMPARE(editor.combo("mert")->currentText(), QString("db"));
        QCOMPARE(editor.values().value("minkeszlet").toInt(), 1);
        QVERIFY(editor.check("vangysz")->isEnabled());
        QCOMPARE(editor.edit("cikkszam")->maxLength(), 25);
        QCOMPARE(editor.edit("cikkszam_nev")->maxLength(), 50);
        QCOMPARE(editor.combo("mert")->lineEdit()->maxLength(), 7);
        QCOMPARE(editor.combo("kategoria")->lineEdit()->maxLength(), 10);
        QCOMPARE(editor.combo("polc")->lineEdit()->maxLength(), 25);
        // The lists: units of table mert, categories and shelves in use.
        QVERIFY(editor.combo("mert")->findText("kg") >= 0);
        QVERIFY(editor.combo("kategoria")->findText("GEPI") >= 0);
        QVERIFY(editor.combo("polc")->findText("B-01") >= 0);
        // Sent as key events, the way a user's typing arrives: abc-1 must read ABC-1 in the field.
        QTest::keyClicks(editor.edit("cikkszam"), "abc-1");
        QCOMPARE(editor.edit("cikkszam")->text(), QString("ABC-1"));
    }

    void serialCheckboxFollowsTotalStock_data()
    {
        QTest::addColumn<int>("keszlet");
        QTest::addColumn<int>("kiadva");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no stock") << 0 << 0 << true;
        QTest::newRow("3 in store") << 3 << 0 << false;
        // Nothing in store but one piece out still makes a total of 1, so the box must be locked
        // although keszlet is 0.
        QTest::newRow("1 issued") << 0 << 1 << false;
    }
    void serialCheckboxFollowsTotalStock()
    {
        QFETCH(int, keszlet);
        QFETCH(int, kiadva);
        QFETCH(bool, enabled);
        RunSql("UPDATE cikkszam SET keszlet=?, kiadva=? WHERE cikkszam='FURO-AKKU-18'", {keszlet, kiadva});
        Tfrm_TorzsCikkszam editor("FURO-AKKU-18");
        QVERIFY(editor.load());
        QCOMPARE(editor.check("vangysz")->isEnabled(), enabled);
        QVERIFY(!editor.edit("cikkszam")->isEnabled());
        // Filling the widgets from the row must not count as a change by the user.
        QVERIFY(!editor.isPending());
    }

    void deletedItemNumberIsRefusedByOk()
    {
        // Deleting only sets torolve, so the row still occupies its number and a new item cannot
        // take it.
        ExecSql("UPDATE cikkszam SET torolve=True WHERE cikkszam='VILLAS-13'");
        ScriptedPrompter prompter;
        Tfrm_TorzsCikkszam editor("");
        QVERIFY(editor.load());
        editor.edit("cikkszam")->setText("VILLAS-13");
        editor.edit("cikkszam_nev")->setText("Új villáskulcs");
        // The message quotes the name of the row that holds the number, not the name just typed.
        prompter.expectError(QString::fromUtf8("Ez a cikkszám már használatban van: 'Villáskulcs 13 mm'"));
        editor.okClicked();
        QVERIFY(editor.result() != QDialog::Accepted);
        QCOMPARE(QueryStr("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam='VILLAS-13'"), QString::fromUtf8("Villáskulcs 13 mm"));
        QVERIFY(prompter.verify());
    }

    void okSavesAndClearsInspectionDates()
    {
        Tfrm_TorzsCikkszam editor("TOLOMERO-150");
        QVERIFY(editor.load());
        editor.check("kellbevizsg")->setChecked(false);
        // Set after the box is unticked, so clearing the dates at the moment of unticking would
        // not be enough: the saved row must still end with both NULL.
        editor.dateEdit("dat_bevizsg")->setDate(QDate(2024, 5, 6));
        QVERIFY(editor.isPending());
        editor.okClicked();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(editor.itemNumber(), QString("TOLOMERO-150"));
        QCOMPARE(QueryInt("SELECT count(*) FROM cikkszam WHERE cikkszam='TOLOMERO-150' AND kellbevizsg='N' "
                          "AND dat_bevizsg IS NULL AND dat_kellbevizsg IS NULL"),
                 1);
    }

    // What the keeper types into the number and date fields is what is
    // stored, or it is refused with the field named and nothing saved.
    void typedNumbersAndDatesReachTheItem_data()
    {
        // For a refused row, stored is the value the test's own UPDATE put there, for example 1200
        // for the price, which proves the save left it alone.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // the field's value afterwards
        QTest::addColumn<QString>("refusal"); // empty: saved
        // %1 takes the field's label as the user sees it, not the column name, and %2 the text
        // exactly as typed.
        const QString whole = QString::fromUtf8("A(z) „%1” egész szám, a(z) „%2” nem írható bele.\r\n"
                                                "Tizedesjegy nélkül add meg (az ezresek közé szóköz írható).");
        QTest::newRow("price with a decimal comma") << "nyilv_ar" << "45000,50" << "1200" << whole.arg("nyilv.ár", "45000,50");
        QTest::newRow("price with blanks") << "nyilv_ar" << "45 000" << "45000" << QString();
        QTest::newRow("minimum with a point") << "minkeszlet" << "2.5" << "1" << whole.arg("minimum készlet", "2.5");
        QTest::newRow("wear period") << "kihordas" << "12" << "12" << QString();
        QTest::newRow("inspection typed with the final dot") << "dat_bevizsg" << "2027.01.10." << "2027-01-10" << QString();
        QTest::newRow("next inspection without it") << "dat_kellbevizsg" << "2027.07.10" << "2027-07-10" << QString();
        QTest::newRow("no such day")
            << "dat_kellbevizsg" << "2027.13.01" << ""
            << QString::fromUtf8("A(z) „következő bevizsg.” mezőbe írt „2027.13.01” nem dátum.\r\nÍgy add meg: éééé.hh.nn, például ")
                   + HuFormat::date(QDate::currentDate()) + ".";
    }
    void typedNumbersAndDatesReachTheItem()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        // kellbevizsg must be 'I' here: with 'N' saving clears both inspection dates, and the date
        // rows would find NULL.
        RunSql("UPDATE cikkszam SET nyilv_ar=1200, minkeszlet=1, kellbevizsg='I', dat_bevizsg=NULL, "
               "dat_kellbevizsg=NULL WHERE cikkszam='TOLOMERO-150'");
        ScriptedPrompter prompter;
        Tfrm_TorzsCikkszam editor("TOLOMERO-150");
        QVERIFY(editor.load());
        // number() gives null for a date field, which then falls to dateEdit(). The cast gives
        // both branches the common type QLineEdit.
        QLineEdit* input = editor.number(field) ? static_cast<QLineEdit*>(editor.number(field)) : editor.dateEdit(field);
        QVERIFY(input);
        // Without the selection the typed text would be added to the loaded value instead of
        // replacing it.
        input->selectAll();
        QTest::keyClicks(input, typed);
        if (!refusal.isEmpty())
            prompter.expectError(refusal);
        editor.okClicked();
        QVERIFY(prompter.verify());
        // A refused OK leaves the dialog open, with its result still at the initial 0.
        QCOMPARE(editor.result(), refusal.isEmpty() ? int(QDialog::Accepted) : 0);
        QCOMPARE(ValueToText(QueryValue("SELECT " + field + " FROM cikkszam WHERE cikkszam='TOLOMERO-150'")), stored);
        if (!refusal.isEmpty()) {
            QCOMPARE(input->text(), typed); // kept for mending
            QCOMPARE(editor.focusWidget(), input);
        }
    }

    // The editor's fields at the middle font size, as the keeper sees
    // them (KELVORA_SHOTS=<folder> saves a PNG): the date typed shows the
    // desk's way, the calendar opens in Hungarian on today.
    void fieldsAtTheMiddleFontSize()
    {
        // Shared by the whole program, so it is set before the editor is built and put back to the
        // default at the end for the tests that follow.
        Beall().fontSize = 9;
        Tfrm_TorzsCikkszam editor("TOLOMERO-150");
        QVERIFY(editor.load());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        DateEdit* next = editor.dateEdit("dat_kellbevizsg");
        next->clear();
        next->setFocus();
        QTest::keyClicks(next, "2027.01.10.");
        // Moving the focus away makes the date field tidy its text: 2027.01.10. loses the final
        // dot.
        editor.number("nyilv_ar")->setFocus();
        QCOMPARE(next->text(), QString("2027.01.10"));
        if (const QString shots = qEnvironmentVariable("KELVORA_SHOTS"); !shots.isEmpty())
            editor.grab().save(shots + "/item-editor-9pt.png");
        for (QWidget* field : std::initializer_list<QWidget*>{next, editor.number("nyilv_ar"), editor.edit("cikkszam_nev")})
            QVERIFY2(field->width() >= field->fontMetrics().horizontalAdvance("2027.01.10") + 20, qPrintable(field->objectName()));
        Beall().fontSize = TBeall().fontSize;
    }

    void unitMustBeOneOfTheList()
    {
        ScriptedPrompter prompter;
        Tfrm_TorzsCikkszam editor("KALAPACS-500");
        QVERIFY(editor.load());
        // Five characters fit the field's limit of 7, so the text is refused for not being in the
        // list and not for its length. An empty unit passes.
        editor.combo("mert")->setEditText("darab");
        prompter.expectError(QString::fromUtf8("Érvénytelen adat megadás"));
        QVERIFY(!editor.checkUnit());
        editor.combo("mert")->setEditText("");
        QVERIFY(editor.checkUnit());
        editor.combo("mert")->setEditText("kg");
        QVERIFY(editor.checkUnit());
        QVERIFY(prompter.verify());
    }

    void firstAccessorySavesTheNewItemForGood()
    {
        ScriptedEditor editor("");
        QVERIFY(editor.load());
        editor.edit("cikkszam")->setText("LETRA-3");
        editor.edit("cikkszam_nev")->setText(QString::fromUtf8("Létra 3 fokos"));
        // Only on the other pages.
        editor.newAccessory();
        // The first page is showing, so the call must do nothing.
        QCOMPARE(editor.accessoryEdits, 0);
        editor.pages()->setCurrentIndex(1);
        editor.newAccessory();
        QCOMPARE(editor.accessoryEdits, 1);
        // The accessory needs a stored item to belong to, so newAccessory() saved the item first;
        // from then on its number is locked.
        QVERIFY(!editor.isNew());
        QVERIFY(!editor.edit("cikkszam")->isEnabled());
        QCOMPARE(editor.accessories()->rowCount(), 1);
        // Cancelling the editor must not take back the item or its accessory.
        editor.reject();
        QCOMPARE(QueryStr("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam='LETRA-3'"), QString::fromUtf8("Létra 3 fokos"));
        QCOMPARE(QueryInt("SELECT count(*) FROM tartozek WHERE cikkszam='LETRA-3' AND sor=1 AND tartozek_nev='Tok'"), 1);
    }

    void accessorySaveFailureStopsTheAction()
    {
        ScriptedPrompter prompter;
        ScriptedEditor editor("");
        QVERIFY(editor.load());
        // Away from the first page, so that only the missing item number can stop the action.
        editor.pages()->setCurrentIndex(1);
        prompter.expectError(QString::fromUtf8("Hiba a mentés során: \r\nCikkszám megadása kötelező"));
        editor.newAccessory();
        QCOMPARE(editor.accessoryEdits, 0);
        QVERIFY(editor.isNew());
        QVERIFY(prompter.verify());
    }

    void deletingAnAccessoryRenumbersTheRest()
    {
        ScriptedPrompter prompter;
        ScriptedEditor editor("FURO-AKKU-18");
        QVERIFY(editor.load());
        editor.pages()->setCurrentIndex(1);
        QCOMPARE(editor.accessories()->rowCount(), 3);
        // Rows count from 0, so this is the second of three accessories.
        editor.accessoryGrid()->setCurrentRow(1);
        prompter.expectYesNo(QString::fromUtf8("Valóban töröljem a sort?"), true);
        editor.deleteAccessory();
        QCOMPARE(editor.accessories()->rowCount(), 2);
        // Number and name are joined in line order: the former third accessory must now carry 2,
        // leaving no gap.
        QCOMPARE(QueryStr("SELECT group_concat(sor||tartozek_nev, ',') FROM (SELECT * FROM tartozek "
                          "WHERE cikkszam='FURO-AKKU-18' ORDER BY sor)"),
                 QString::fromUtf8("1Akkumulátor 18 V 2 Ah,2Hordtáska"));
        QVERIFY(prompter.verify());
    }

    void deletedRowsAreRestored()
    {
        ExecSql("UPDATE cikkszam SET torolve=True WHERE cikkszam='VILLAS-13'");
        ExecSql("UPDATE dolgozo SET torolve=True WHERE dolgozo=2");
        ScriptedPrompter prompter;
        Tfrm_ToroltCikk window;
        window.openList();
        QCOMPARE(window.pages()->currentIndex(), 1);
        QCOMPARE(window.holders()->rowCount(), 1);
        QCOMPARE(window.statusText(), QString("1 / 1"));
        prompter.expectYesNo(QString::fromUtf8("Valóban helyreállítsam?"), true);
        // Acts on the page that is showing, here the holders; the items need the switch to page 0
        // below.
        window.restoreRow();
        QCOMPARE(window.holders()->rowCount(), 0);
        QCOMPARE(QueryBool("SELECT torolve FROM dolgozo WHERE dolgozo=2"), false);
        window.pages()->setCurrentIndex(0);
        QCOMPARE(window.items()->rowCount(), 1);
        // Answering no must leave the row in the list.
        prompter.expectYesNo(QString::fromUtf8("Valóban helyreállítsam?"), false);
        window.restoreRow();
        QCOMPARE(window.items()->rowCount(), 1);
        QVERIFY(prompter.verify());
    }

    void pictureIsFittedIntoItsBox()
    {
        // QImage::save() does not create missing folders.
        QDir().mkpath(m_folder->path("Kepek"));
        // Twice as wide as the box, so width sets the scale: 185/370 is a half, and 111 becomes 56
        // rows with about 27 blank ones on either side. Rows 10 and 100 fall in the blanks, row 55
        // in the picture.
        QImage wide(370, 111, QImage::Format_RGB32);
        wide.fill(Qt::red);
        const QString file = ItemPictureFile("FURO-AKKU-18");
        QVERIFY(wide.save(file, "JPG"));
        QLabel box("Nincs kép");
        box.setFixedSize(185, 111);
        QVERIFY(ShowRecordPicture(&box, ExistingItemPictureFile("FURO-AKKU-18")));
        const QImage shown = box.pixmap().toImage();
        QCOMPARE(shown.size(), QSize(185, 111));
        // Half size, 185 by 56, centred: blank above and below.
        QCOMPARE(qAlpha(shown.pixel(92, 10)), 0);
        // JPEG is lossy, so the red is checked against a threshold and not for exactly 255.
        QVERIFY(qRed(shown.pixel(92, 55)) > 200);
        QCOMPARE(qAlpha(shown.pixel(92, 100)), 0);
        QVERIFY(!ShowRecordPicture(&box, ItemPictureFile("VILLAS-13")));
        QVERIFY(box.pixmap().isNull());
        // A QLabel loses its text when it gets a pixmap, so the text must be put back once there
        // is no picture to show.
        QCOMPARE(box.text(), QString::fromUtf8("Nincs kép"));
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestItemEditor)
#include "tst_ItemEditor.moc"
