/*
 * Checks the serial number windows and lookups on one tracked item with three pieces: one in the
 * store, one issued, one scrapped. The helpers write pieces into gysz and document lines into
 * mozgas_sorok separately, because pickers and histories draw on different rows. Calls that open a
 * modal window get their answer from a timer queued beforehand, and text questions get theirs from
 * ScriptedPrompter.
 */
#include "reports/RecordingReportOutput.h"
#include "masterdata/SerialNumbers.h"
#include "masterdata/ui/MasterDataActions.h"
#include "masterdata/ui/Tfrm_GySzBong.h"
#include "masterdata/ui/Tfrm_GySzKeres.h"
#include "masterdata/ui/Tfrm_Gysz.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
#include "store/ui/DataGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {
QStringList column(const QueryModel* m, const QString& field)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << ValueToText(m->value(r, field));
    return out;
}

// Holder -1 means the piece is in the store, and kiadva is derived from it: -1 gives "N", another
// key gives "I". The scrapped mark goes into torolve.
void piece(const QString& serial, int holder, const QString& scrapped)
{
    RunSql("INSERT INTO gysz (gysz, cikkszam, dat_be, beszallito, dolgozo, kiadva, torolve) "
           "VALUES (?, 'GEP-SN-1', '2024-01-10', 1, ?, ?, ?)",
           {serial, holder, holder == -1 ? "N" : "I", scrapped});
}

// Adds one line and, on first use of the number, its document. The number serves as both key and
// mozgaz.
void line(int document, const QString& type, int holder, const QString& serial, const QString& item = "GEP-SN-1")
{
    // OR IGNORE lets several lines share a document; type and holder of a later call are then
    // dropped in favour of the first call's.
    RunSql("INSERT OR IGNORE INTO mozgas (mozgas, mozgaz, prntip, dolgozo, datum, konyvelve) VALUES (?, ?, ?, ?, '2024-02-01', 1)",
           {document, document, type, holder});
    RunSql("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db, gysz) VALUES (?, "
           "(SELECT COUNT(*)+1 FROM mozgas_sorok WHERE mozgas=?), ?, 1, ?)",
           {document, document, item, serial});
}
}

class TestSerialNumbers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_folder.reset(new TestFolder);
        QVERIFY(m_folder->openDatabase("Data", true));
        // An item of its own, so the demo store's pieces stay out of the lists.
        ExecSql("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, torolve, vangysz, keszlet, kiadva) "
                "VALUES ('GEP-SN-1', 'Teszt gép', 'db', 0, 'I', 1, 1)");
        piece("AK-001", -1, "N");
        piece("AK-002", 1, "N");
        piece("AK-003", -1, "I"); // scrapped
        line(9101, "B", 0, "AK-001");
        line(9101, "B", 0, "AK-003");
        line(9102, "K", 1, "AK-002");
        line(9103, "S", 0, "AK-003");
        // This serial number exists in a document line only, with a digit zero followed by a
        // capital O. The search test finds it by typing "sz-0ő1".
        line(9104, "B", 0, "SZ-0O1", "SAROKCSISZ-125");
    }
    void cleanup() { m_folder.reset(); }

    void scrappedPieceOnlyInItsHistory()
    {
        // For this picker -1 means the store, so AK-002, which holder 1 has, is left out along
        // with the scrapped AK-003.
        Tfrm_Gysz picker("GEP-SN-1", -1, "Kiadandó gy.sz.");
        QVERIFY(picker.openList());
        QCOMPARE(picker.windowTitle(), QString::fromUtf8("Kiadandó gy.sz."));
        QCOMPARE(column(picker.model(), "gysz"), QStringList({"AK-001"}));

        // Here -1 means no restriction by holder: the issued AK-002 is listed as well, and only
        // the scrapped piece is missing.
        Tfrm_GySzKeres all("GEP-SN-1", -1);
        QVERIFY(all.openList());
        QCOMPARE(column(all.model(), "gysz"), QStringList({"AK-001", "AK-002"}));
        QVERIFY(all.action("aExcelbe")->isEnabled());
        QVERIFY(all.action("aHtml")->isEnabled());
        {
            // The grid print: landscape, the window's title and heading.
            RecordingReportOutput output;
            // The recorder has to exist before the print is triggered, so that the preview lands
            // in it.
            all.action("aNyomtatKep")->trigger();
            QCOMPARE(output.previewed.size(), 1);
            const ReportDocument& doc = output.previewed.first();
            QCOMPARE(doc.name, QString("qrGridPrint"));
            QCOMPARE(doc.orientation, QPageLayout::Landscape);
            const QStringList texts = doc.pageTexts(0);
            QVERIFY(texts.contains(QString::fromUtf8("Gyártási számok")));
            QVERIFY(texts.contains(QString("GEP-SN-1 : AK-001")));
            QVERIFY(texts.contains(QString("AK-002")));
        }
        QCOMPARE(all.exportSubtitle(), QString("GEP-SN-1: AK-001"));
        // AK-001 is in the store and has no worker to name, so its cell reads as empty text.
        QCOMPARE(column(all.model(), "dolgozo_nev"), QStringList({"", QString::fromUtf8("Balogh István")}));
        Tfrm_GySzKeres one("GEP-SN-1", 1);
        QVERIFY(one.openList());
        QCOMPARE(column(one.model(), "gysz"), QStringList({"AK-002"}));

        // The history goes by document lines, so a scrapped piece still shows its receipt, 9101,
        // and its scrapping, 9103.
        Tfrm_GySzBong history("GEP-SN-1", "AK-003");
        QVERIFY(history.openList());
        QCOMPARE(column(history.model(), "mozgas"), QStringList({"9101", "9103"}));
        // Sorting by a title must not lose the restriction to this piece.
        history.titleClicked(0);
        QCOMPARE(history.model()->rowCount(), 2);
    }

    void pickerReturnsTheChosenPiece()
    {
        QTimer::singleShot(0, [] {
            auto* w = qobject_cast<Tfrm_Gysz*>(QApplication::activeModalWidget());
            QVERIFY(w);
            // Nothing is selected first: holder 1 has only AK-002, and that row is current when
            // the list opens.
            w->findChild<QAction*>("aOK")->trigger();
        });
        QCOMPARE(SelectGysz("GEP-SN-1", 1, "Visszavét gy.sz."), QString("AK-002"));
        // Each timer answers one window, so the second call needs its own. Cancelling gives an
        // empty string.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QAction*>("aMegsem")->trigger(); });
        QCOMPARE(SelectGysz("GEP-SN-1", -1, "Gyártási számok"), QString());
    }

    void searchTakesTheNormalisedNumber()
    {
        ScriptedPrompter prompter;
        // Typed in lower case with an accent, as a plain text input would pass it.
        prompter.expect(PromptKind::Text, QString::fromUtf8("Add meg a keresendő gyártási számot"), true,
                        QString::fromUtf8("sz-0ő1"));
        prompter.expectInfo(QString::fromUtf8("Gyártási szám találat: 'SAROKCSISZ-125'"));
        // The result is the code of the item the number belongs to, not the number.
        QCOMPARE(StoreFindSerial(), QString("SAROKCSISZ-125"));
        prompter.expect(PromptKind::Text, QString(), true, "NINCS-1");
        prompter.expectError(QString::fromUtf8("A gyártási szám nem szerepel a rendszerben."));
        QCOMPARE(StoreFindSerial(), QString());
        // Declining the question returns the same empty string as an unknown number, but without
        // an error message.
        prompter.expect(PromptKind::Text, QString(), false);
        QCOMPARE(StoreFindSerial(), QString());
        QVERIFY(prompter.verify());
        QCOMPARE(prompter.prompts().constFirst().caption, QString::fromUtf8("Gyártási szám"));
    }

    void historyNeedsTracking()
    {
        ScriptedPrompter prompter;
        prompter.expectError(QString::fromUtf8("Nincs gyártási szám követés beállítva."));
        StoreSerialHistory("VILLAS-13");
        // Taken from document lines, so issued and scrapped pieces count too. AK-003 stands in two
        // documents and is listed once.
        QCOMPARE(SerialNumbersInLines("GEP-SN-1"), QStringList({"AK-001", "AK-002", "AK-003"}));
        // The choice of a number is declined, so no history window opens that would need closing.
        prompter.expect(PromptKind::Strings, QString(), false);
        StoreSerialHistory("GEP-SN-1");
        QVERIFY(prompter.verify());
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestSerialNumbers)
#include "tst_SerialNumbers.moc"
