/*
 * Tests the rules for items, accessories and record pictures by calling their functions directly,
 * without a dialog. The save path has two steps: CheckItemForSave asks or refuses and names the
 * input to focus, and StoreItem then writes the values. Other tests cover deleting and restoring,
 * the warning, the numbering of accessory lines, and the names, copies and placing of pictures.
 * Tests with a _data function run once per row of its table. Database and picture folder belong to
 * the TestFolder that init creates anew, and expected prompts are queued before the call that
 * raises them.
 */
#include "masterdata/ItemMaster.h"
#include "masterdata/RecordPictures.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TestItemMaster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The folder serves the picture tests too: workerPictureFile expects its path inside it.
    void init()
    {
        m_folder.reset(new TestFolder);
        QVERIFY(m_folder->openDatabase("Data", true));
    }
    void cleanup() { m_folder.reset(); }

    void numberOfADeletedItemIsStillTaken()
    {
        ExecSql("UPDATE cikkszam SET torolve=True WHERE cikkszam='VILLAS-13'");
        ScriptedPrompter prompter;
        prompter.expectError(QString::fromUtf8("Ez a cikkszám már használatban van: 'Villáskulcs 13 mm'"));
        // Name and unit are filled in, so only the number can be the reason for the refusal.
        const ItemCheckResult r = CheckItemForSave({{"cikkszam", "VILLAS-13"}, {"cikkszam_nev", "Más"}, {"mert", "db"}}, true);
        QVERIFY(!r.ok);
        QCOMPARE(r.focus, ItemInput::Cikkszam);
        QVERIFY(prompter.verify());
    }

    // Each row leaves the later fields empty as well, yet a single message is expected: the check
    // stops at the first failure, in the order number, name, unit.
    void checksRunInOrder_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("all empty") << "" << "" << "" << QString::fromUtf8("Cikkszám megadása kötelező") << int(ItemInput::Cikkszam);
        QTest::newRow("no name") << "X-1" << "" << "" << QString::fromUtf8("Megnevezés megadása kötelező") << int(ItemInput::Nev);
        QTest::newRow("no unit") << "X-1" << "Valami" << "" << QString::fromUtf8("Mértékegység megadása kötelező") << int(ItemInput::Mert);
    }
    void checksRunInOrder()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(QString, message);
        QFETCH(int, focus);
        ScriptedPrompter prompter;
        prompter.expectError(message);
        const ItemCheckResult r = CheckItemForSave({{"cikkszam", number}, {"cikkszam_nev", name}, {"mert", unit}}, true);
        QVERIFY(!r.ok);
        QCOMPARE(int(r.focus), focus);
        QVERIFY(prompter.verify());
    }

    // A name already in use is only a question, unlike a number already in use, which is refused
    // outright.
    void sameNameInOtherCaseAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes saves") << true;
        QTest::newRow("no stays") << false;
    }
    void sameNameInOtherCaseAsks()
    {
        QFETCH(bool, yes);
        ScriptedPrompter prompter;
        // Accented capitals count as the same letters ignoring case.
        prompter.expectYesNo(QString::fromUtf8("Ilyen nevű cikk már van a rendszerben:\r\nFUR-HSS-8 : Fúrószár HSS 8 mm\r\nFolytatod?"),
                             yes);
        // Differs from the stored "Fúrószár HSS 8 mm" only in case, including Ú, Ó and Á. A
        // comparison that folds only ASCII letters would not find it.
        const QVariantMap item{{"cikkszam", "UJ-1"}, {"cikkszam_nev", QString::fromUtf8("FÚRÓSZÁR hss 8 MM")}, {"mert", "db"}};
        const ItemCheckResult r = CheckItemForSave(item, true);
        QCOMPARE(r.ok, yes);
        // After a no the user goes back to the name; after a yes there is nothing to correct.
        QCOMPARE(r.focus, yes ? ItemInput::None : ItemInput::Nev);
        QCOMPARE(prompter.prompts().constLast().caption, QString::fromUtf8("Kérdés"));
        if (yes) {
            StoreItem(item, true);
            QCOMPARE(QueryStr("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam='UJ-1'"), QString::fromUtf8("FÚRÓSZÁR hss 8 MM"));
            // The defaults of a new item come with it.
            QCOMPARE(QueryInt("SELECT minkeszlet FROM cikkszam WHERE cikkszam='UJ-1'"), 1);
            // The item holds just number, name and unit, so the three flags must be filled in on
            // the way to the table. Joining with || gives null if one part is null, so "NNN" also
            // proves that none was left empty.
            QCOMPARE(QueryStr("SELECT vangysz||kellbevizsg||munkaruha FROM cikkszam WHERE cikkszam='UJ-1'"), QString("NNN"));
        }
        QVERIFY(prompter.verify());
    }

    void editingNeverWritesStockBack()
    {
        // Read before the stock changes, so this copy is out of date by the time it is stored.
        // Writing its stock figures back would undo the 5 and 2 posted in between.
        QVariantMap item = ReadItem("KALAPACS-500");
        // Another seat posts a receipt while the editor is open.
        ExecSql("UPDATE cikkszam SET keszlet=5, kiadva=2 WHERE cikkszam='KALAPACS-500'");
        item.insert("cikkszam_nev", "Kalapács");
        StoreItem(item, false);
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='KALAPACS-500'"), 5);
        QCOMPARE(QueryInt("SELECT kiadva FROM cikkszam WHERE cikkszam='KALAPACS-500'"), 2);
        QCOMPARE(QueryStr("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam='KALAPACS-500'"), QString::fromUtf8("Kalapács"));
    }

    void noInspectionKeepsNoDates()
    {
        QVariantMap item = ReadItem("TOLOMERO-150");
        item.insert("kellbevizsg", "N");
        // A date is supplied together with "N" on purpose: the flag wins, and both date columns
        // end up null.
        item.insert("dat_bevizsg", QDate(2024, 3, 1));
        StoreItem(item, false);
        QCOMPARE(QueryInt("SELECT count(*) FROM cikkszam WHERE cikkszam='TOLOMERO-150' AND dat_bevizsg IS NULL "
                          "AND dat_kellbevizsg IS NULL"),
                 1);
    }

    void deleteDependsOnStock_data()
    {
        QTest::addColumn<int>("keszlet");
        // A QVariant column, so that one row can pass an empty value, which is bound as NULL.
        QTest::addColumn<QVariant>("kiadva");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("no stock") << 0 << QVariant(0) << true;
        // Stock below zero does not block deleting; the refused rows are those with stock above
        // zero.
        QTest::newRow("negative store stock") << -1 << QVariant(0) << true;
        QTest::newRow("null issued") << 0 << QVariant() << true;
        QTest::newRow("issued 2") << 0 << QVariant(2) << false;
        QTest::newRow("store stock 1") << 1 << QVariant(0) << false;
    }
    void deleteDependsOnStock()
    {
        QFETCH(int, keszlet);
        QFETCH(QVariant, kiadva);
        QFETCH(bool, deleted);
        RunSql("UPDATE cikkszam SET keszlet=?, kiadva=? WHERE cikkszam='VILLAS-13'", {keszlet, kiadva});
        ScriptedPrompter prompter;
        // An error is queued only for the rows that must be refused; the others have to delete
        // without a prompt.
        if (!deleted)
            prompter.expectError(QString::fromUtf8("A cikkszámon van készlet, nem törölhető."));
        QCOMPARE(DeleteItem("VILLAS-13"), deleted);
        // Deleting only sets torolve and keeps the row, which is why RestoreItem can bring the
        // item back below.
        QCOMPARE(QueryBool("SELECT torolve FROM cikkszam WHERE cikkszam='VILLAS-13'"), deleted);
        QVERIFY(prompter.verify());
        if (deleted) {
            RestoreItem("VILLAS-13");
            QCOMPARE(QueryBool("SELECT torolve FROM cikkszam WHERE cikkszam='VILLAS-13'"), false);
        }
    }

    void serialFlagNeedsZeroTotalStock_data()
    {
        QTest::addColumn<QVariant>("keszlet");
        QTest::addColumn<QVariant>("kiadva");
        QTest::addColumn<bool>("changeable");
        QTest::newRow("0, 0") << QVariant(0) << QVariant(0) << true;
        QTest::newRow("3 in store") << QVariant(3) << QVariant(0) << false;
        QTest::newRow("1 issued") << QVariant(0) << QVariant(1.0) << false;
        // The sum counts, not each figure: -1 + 1 = 0, so the flag may change although neither
        // figure is zero.
        QTest::newRow("-1 and 1") << QVariant(-1) << QVariant(1.0) << true;
        // Missing figures count as zero.
        QTest::newRow("nulls") << QVariant() << QVariant() << true;
    }
    void serialFlagNeedsZeroTotalStock()
    {
        QFETCH(QVariant, keszlet);
        QFETCH(QVariant, kiadva);
        QFETCH(bool, changeable);
        QCOMPARE(SerialFlagChangeable(keszlet, kiadva), changeable);
    }

    void warningIsSetAndClearedTogether()
    {
        ScriptedPrompter prompter;
        // Switching the warning on asks for its text, and the answer is stored with the flag "I"
        // and today's date.
        prompter.expect(PromptKind::Text, QString::fromUtf8("Add meg a figyelmeztetés szövegét!"), true, "Selejtezendő!");
        QVERIFY(ToggleItemWarning("VILLAS-13"));
        QCOMPARE(QueryStr("SELECT figyelmeztet||'|'||dat_figyelmeztet||'|'||str_figyelmeztet FROM cikkszam "
                          "WHERE cikkszam='VILLAS-13'"),
                 "I|" + DateValue(QDate::currentDate()) + "|Selejtezendő!");
        // No prompt is queued for this call: switching off asks nothing and empties date and text
        // along with the flag.
        QVERIFY(ToggleItemWarning("VILLAS-13"));
        QCOMPARE(QueryInt("SELECT count(*) FROM cikkszam WHERE cikkszam='VILLAS-13' AND figyelmeztet='N' "
                          "AND dat_figyelmeztet IS NULL AND str_figyelmeztet IS NULL"),
                 1);
        // Cancel leaves the item as it was.
        prompter.expect(PromptKind::Text, QString(), false);
        // False tells the caller that nothing changed; both completed switches above returned
        // true.
        QVERIFY(!ToggleItemWarning("VILLAS-13"));
        QCOMPARE(QueryStr("SELECT figyelmeztet FROM cikkszam WHERE cikkszam='VILLAS-13'"), QString("N"));
        QVERIFY(prompter.verify());
    }

    void accessoriesAreRenumberedAfterADelete()
    {
        // The next line is one above the last: 4 after three lines, and 1 for an item without
        // accessories.
        QCOMPARE(NextAccessoryLine("FURO-AKKU-18"), 4);
        QCOMPARE(NextAccessoryLine("VILLAS-13"), 1);
        DeleteAccessory("FURO-AKKU-18", 2);
        QStringList lines;
        QSqlQuery q = RunSql("SELECT sor, tartozek_nev FROM tartozek WHERE cikkszam='FURO-AKKU-18' ORDER BY sor");
        while (q.next())
            lines << q.value(0).toString() + ":" + q.value(1).toString();
        QCOMPARE(lines, QStringList({QString::fromUtf8("1:Akkumulátor 18 V 2 Ah"), "2:Hordtáska"}));
        QCOMPARE(NextAccessoryLine("FURO-AKKU-18"), 3);
    }

    // Characters that file names cannot hold are written as % and their hexadecimal code, for
    // example / as %2F. The names have to be reversible, because DecodePictureName must give back
    // the exact item number.
    void pictureNames_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "FURO-AKKU-18" << "FURO-AKKU-18.jpg";
        QTest::newRow("accented") << QString::fromUtf8("ÁRAM-1") << QString::fromUtf8("ÁRAM-1.jpg");
        QTest::newRow("slash") << "A/B" << "A%2FB.jpg";
        // The percent sign is encoded too; otherwise a number containing "%2F" as plain text would
        // decode to a slash.
        QTest::newRow("percent itself") << "10%" << "10%25.jpg";
        QTest::newRow("colon and star") << "M:8*1" << "M%3A8%2A1.jpg";
        QTest::newRow("trailing dot") << "X." << "X%2E.jpg";
        // Windows reserves names such as CON and LPT1 even with an extension. Encoding the first
        // letter is enough to avoid them, C becoming %43, while CONA is left as it is.
        QTest::newRow("device name") << "CON" << "%43ON.jpg";
        QTest::newRow("device with port") << "LPT1" << "%4CPT1.jpg";
        QTest::newRow("not a device") << "CONA" << "CONA.jpg";
    }
    void pictureNames()
    {
        QFETCH(QString, number);
        QFETCH(QString, file);
        QCOMPARE(ItemPictureName(number), file);
        QCOMPARE(DecodePictureName(file), number);
    }

    void workerPictureFile()
    {
        // The number is padded with zeros to seven digits, so 42 becomes 0000042.
        QCOMPARE(WorkerPictureName(42), QString("dk0000042.jpg"));
        // Both sides are made absolute, so a difference in how the path is written does not
        // matter.
        QCOMPARE(QFileInfo(WorkerPictureFile(42)).absoluteFilePath(),
                 QFileInfo(QDir(m_folder->path("Kepek")).filePath("dk0000042.jpg")).absoluteFilePath());
    }

    void pictureFileIsCopiedReplacedAndRemoved()
    {
        const QString source = m_folder->path("a.jpg");
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("one");
        f.close();
        // The slash becomes part of the file name, A%2FB.jpg, and does not lead into a subfolder.
        const QString target = ItemPictureFile("A/B");
        QVERIFY(CopyRecordPicture(source, target));
        QVERIFY(QFile::remove(source));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("two");
        f.close();
        // The target exists by now. QFile::copy alone refuses to overwrite a file, so the old
        // picture has to be replaced deliberately.
        QVERIFY(CopyRecordPicture(source, target));
        QFile t(target);
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), QByteArray("two"));
        // Closed before the delete below, since Windows does not normally remove a file that is
        // still open.
        t.close();
        QCOMPARE(ExistingItemPictureFile("A/B"), target);
        DeleteRecordPicture(target);
        QVERIFY(!QFileInfo::exists(target));
        DeleteRecordPicture(target); // a missing file is no error
    }

    // A picture is never enlarged, only shrunk until both sides fit, with its proportions kept.
    // Scaled sizes are rounded to the nearest pixel and the offsets that centre it are rounded
    // down.
    void picturesFitTheirBox_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QRect>("rect");
        // Left is (185 - 100) / 2 = 42.5, cut to 42, and top is (111 - 51) / 2 = 30.
        QTest::newRow("smaller both ways, centred") << QSize(100, 51) << QSize(185, 111) << QRect(42, 30, 100, 51);
        // The width decides: half size makes the height 55.5, rounded to 56, and the top (111 -
        // 56) / 2 = 27.5 is cut to 27.
        QTest::newRow("wide") << QSize(370, 111) << QSize(185, 111) << QRect(0, 27, 185, 56);
        // The height decides: a third of the size gives 33 by 111, and (185 - 33) / 2 = 76.
        QTest::newRow("tall") << QSize(100, 333) << QSize(185, 111) << QRect(76, 0, 33, 111);
        QTest::newRow("one side equal") << QSize(185, 50) << QSize(185, 111) << QRect(0, 30, 185, 50);
        // By height the scale is 117 / 300 = 0.39, smaller than 185 / 400 by width, so the picture
        // becomes 156 by 117 and starts at 14.
        QTest::newRow("workers' box") << QSize(400, 300) << QSize(185, 117) << QRect(14, 0, 156, 117);
    }
    void picturesFitTheirBox()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(QRect, rect);
        QCOMPARE(FitPictureRect(picture, box), rect);
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

// No widget is created here, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestItemMaster)
#include "tst_ItemMaster.moc"
