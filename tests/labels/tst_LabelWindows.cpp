/*
 * Drives the two label windows as a user would, through key clicks, actions and field edits, then
 * checks the screen texts, the item table and what reached the recorder. Before each test, init()
 * builds a fresh folder and database with three items, so tests share no stored rows. The recorder
 * and the prompter are never handed to a window, yet they catch its print jobs and message boxes,
 * so both must exist before the step that prints or opens a box. An expected box is announced
 * first and confirmed with verify() afterwards.
 */
#include "labels/LabelCounts.h"
#include "labels/LabelItemModel.h"
#include "labels/LabelJobs.h"
#include "labels/ui/LabelMockup.h"
#include "labels/ui/Tfrm_CimkeNyom.h"
#include "labels/ui/Tfrm_Dymo.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "reports/RecordingReportOutput.h"
#include "store/ui/DataGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "LabelTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class TestLabelWindows : public QObject
{
    Q_OBJECT

private:
    TestFolder* m_folder = nullptr;

    // A missing label gives a null string, so a renamed widget shows up as a failed text
    // comparison instead of a null pointer crash.
    static QString statusText(const Tfrm_Dymo& w, const char* name)
    {
        const QLabel* label = w.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_folder = new TestFolder;
        QVERIFY(m_folder->openDatabase());
        // The database does not start with an empty item table. Clearing it makes the totals below
        // depend only on the three rows added here: 2 + 0 + 1 = 3 labels.
        ExecSql(QStringLiteral("DELETE FROM cikkszam"));
        SetOwnerName(QStringLiteral("Próba Kft."));
        AddLabelItem(QStringLiteral("A-1"), QStringLiteral("Alfa"), 2);
        AddLabelItem(QStringLiteral("B-2"), QStringLiteral("Béta"), 0);
        AddLabelItem(QStringLiteral("C-3"), QStringLiteral("Gamma"), 1, 0, QString(), true);
    }
    void cleanup()
    {
        delete m_folder;
        m_folder = nullptr;
    }

    void noPrinterOpensTheSettingsAndPrintsNothing()
    {
        RecordingReportOutput output;
        output.printers = {QStringLiteral("DYMO_LabelWriter")};
        ScriptedPrompter prompter;
        Tfrm_Dymo w;
        w.open();
        w.show();
        QVERIFY(!w.settingsPanelVisible());
        QCOMPARE(statusText(w, "lblCimkek"), QStringLiteral("Nyomtatandó cimkék száma: 3"));
        QCOMPARE(statusText(w, "lblSorok"), QStringLiteral("2 / 1"));

        // The expectation has to come before trigger(), because the action runs, box included,
        // before trigger() returns.
        prompter.expectError(QStringLiteral("Válassz nyomtatót!"));
        w.action(QStringLiteral("aNyomtatDymo"))->trigger();
        QVERIFY(prompter.verify());
        QVERIFY(w.settingsPanelVisible());
        QCOMPARE(w.focusWidget(), w.findChild<QComboBox*>(QStringLiteral("cbNyomtato")));
        QVERIFY(output.printed.isEmpty());
        // The refusal must come before any output is prepared, so not even the batch file may be
        // left in the folder.
        QVERIFY(!QFile::exists(m_folder->path(QStringLiteral("dymo.bat"))));

        // A printer but no label file: the next check, the file field.
        w.findChild<QComboBox*>(QStringLiteral("cbNyomtato"))->setCurrentText(QStringLiteral("DYMO_LabelWriter"));
        // Nothing creates this file in the fresh folder, so the field is filled but names no
        // existing file, which must be refused as well. The Zebra action is used because it asks
        // for a label file on every platform, while the DYMO one may not.
        w.findChild<QLineEdit*>(QStringLiteral("edCimkeFile"))->setText(m_folder->path(QStringLiteral("nincs.lwl")));
        prompter.expectError(QStringLiteral("Válassz címke file-t!"));
        w.action(QStringLiteral("aNyomtatZebra"))->trigger();
        QVERIFY(prompter.verify());
        QCOMPARE(w.focusWidget(), w.findChild<QLineEdit*>(QStringLiteral("edCimkeFile")));
        // Where DYMO's printlabel does not run, the labels are our own
        // drawing: no label file is asked for, the labels print.
        if (!LabelJobs::hasDymoCommandLine()) {
            w.action(QStringLiteral("aNyomtatDymo"))->trigger();
            QVERIFY(prompter.verify());
            QCOMPARE(output.printedOn, QStringList{QStringLiteral("DYMO_LabelWriter")});
            output.printed.clear();
            output.printedOn.clear();
        }

        // The chosen printer is kept in the settings file when the window closes.
        w.reject();
        IniFile ini(AppPaths::settingsFile());
        QCOMPARE(ini.readString(QStringLiteral("Dymo"), QStringLiteral("Printer")), QStringLiteral("DYMO_LabelWriter"));
    }

    // A count typed with a separator is refused with a box and the count
    // kept, never read as another number; blanks between thousands pass.
    void countWithASeparatorIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("refusal");
        // B-2 starts with a count of 0, so a stored 0 means the refused text changed nothing. The
        // last row types plain digits the same way and must store 15, which shows that the zeros
        // do not come from keys getting lost.
        QTest::newRow("decimal point") << "1.5" << 0 << QString::fromUtf8("A(z) „címke darabszám” egész szám, a(z) „1.5” nem írható bele.");
        QTest::newRow("decimal comma") << "1,5" << 0 << QString::fromUtf8("A(z) „címke darabszám” egész szám, a(z) „1,5” nem írható bele.");
        QTest::newRow("whole") << "15" << 15 << QString();
    }
    void countWithASeparatorIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(QString, refusal);
        ScriptedPrompter prompter;
        if (!refusal.isEmpty())
            prompter.expectError(refusal);
        Tfrm_Dymo w;
        w.open(QStringLiteral("B-2"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.grid()->setFocus();
        // The first character goes to the grid, which opens the count editor and puts it in the
        // cell. For "1.5" the grid gets "1" and the editor then gets ".5".
        QTest::keyClicks(w.grid(), typed.left(1));
        QApplication::processEvents();
        // The editor is found through the focus, so events must be processed first. The name check
        // stops the test before the remaining keys could go to a null or wrong widget.
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor->objectName() == QStringLiteral("edCimkeDb"));
        QTest::keyClicks(editor, typed.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QVERIFY(prompter.verify());
        // The count is read back from the table, not from the grid, so a value that is merely
        // displayed would not pass.
        QCOMPARE(QueryInt(QStringLiteral("SELECT vkod FROM cikkszam WHERE cikkszam='B-2'")), stored);
    }

    void countsAreEditedInPlaceAndReset()
    {
        ScriptedPrompter prompter;
        Tfrm_Dymo w;
        w.open(QStringLiteral("B-2"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Opening with an item number puts the cursor on that item: B-2 is the second row, index
        // 1. The keys typed below therefore change B-2.
        QCOMPARE(w.grid()->currentRow(), 1);
        // Another seat posts meanwhile; only the count may be written back.
        ExecSql(QStringLiteral("UPDATE cikkszam SET keszlet=7, cikkszam_nev='Béta új' WHERE cikkszam='B-2'"));

        w.grid()->setFocus();
        // The "1" opens the editor and the "2" is added to it, giving 12. If the editor selected
        // its text on opening, the second key would replace the first and 2 would be stored.
        QTest::keyClicks(w.grid(), QStringLiteral("1"));
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor->objectName() == QStringLiteral("edCimkeDb"));
        QTest::keyClicks(editor, QStringLiteral("2"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Return leads back to the search field. The focus may move only once the event loop runs,
        // so the comparison is retried instead of made once.
        QTRY_COMPARE(QApplication::focusWidget(), w.findChild<QLineEdit*>(QStringLiteral("edKeres")));
        QCOMPARE(QueryInt(QStringLiteral("SELECT vkod FROM cikkszam WHERE cikkszam='B-2'")), 12);
        // The stock and name were changed after the window had loaded its rows. Writing the whole
        // row back would restore the old values, and this check and the next one would fail.
        QCOMPARE(QueryInt(QStringLiteral("SELECT keszlet FROM cikkszam WHERE cikkszam='B-2'")), 7);
        QCOMPARE(QueryStr(QStringLiteral("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam='B-2'")), QStringLiteral("Béta új"));
        // The total follows the edit at once: 2 + 12 + 1 = 15.
        QCOMPARE(statusText(w, "lblCimkek"), QStringLiteral("Nyomtatandó cimkék száma: 15"));
        QCOMPARE(w.model()->data(w.model()->index(1, 4), Qt::BackgroundRole).value<QColor>(), LabelItemModel::pendingColour());

        w.action(QStringLiteral("aAlaphelyzet"))->trigger();
        QCOMPARE(statusText(w, "lblCimkek"), QStringLiteral("Nyomtatandó cimkék száma: 0"));
        // The reset must reach each row of the table, including C-3 with its deleted flag, so the
        // query has no filter on that flag.
        QCOMPARE(QueryInt(QStringLiteral("SELECT COUNT(*) FROM cikkszam WHERE vkod<>0")), 0);
        QCOMPARE(w.grid()->currentRow(), 1);

        // With nothing to print the complaint is about the labels, and the settings panel stays
        // closed, unlike the missing printer case, which opens it.
        prompter.expectError(QStringLiteral("Nincs nyomtatható címke"));
        w.action(QStringLiteral("aNyomtatDymo"))->trigger();
        QVERIFY(prompter.verify());
        QVERIFY(!w.settingsPanelVisible());
    }

    void a4WindowSizeLineAndMovedTexts()
    {
        RecordingReportOutput output;
        LabelSettings settings;
        settings.texts[4] = QPoint(28, 125); // as older versions stored it
        // The size line is compared as text, and the C locale gives "47.50" its decimal point. The
        // default applies to the whole process, so later tests run with it too.
        QLocale::setDefault(QLocale::c());
        {
            // The window gets the caller's settings object and writes its changes back there. The
            // inner block destroys the window before the settings are checked.
            Tfrm_CimkeNyom w(settings);
            QCOMPARE(w.sizeText(), QStringLiteral("47.50 x 30: 36 pcs"));
            // The company name (top 125 px) is moved inside the 30 mm label.
            QVERIFY(w.mockup()->textPos(4).y() < qRound(30 * kLabelPixelsPerMm));
            w.mockup()->setTextPos(1, QPoint(60, 70));
            w.findChild<QLineEdit*>(QStringLiteral("edHanyadik"))->setText(QStringLiteral("5"));
            w.run(false);
            QCOMPARE(output.previewed.size(), 1);
            // Four empty places, then the two labels of A-1 and C-3's one
            // (the sheet does not look at the deleted flag).
            QCOMPARE(output.previewed.first().pageTexts(0).count(QStringLiteral("A-1")), 2);
            QCOMPARE(output.previewed.first().pageTexts(0).count(QStringLiteral("C-3")), 1);
            w.run(true);
            QCOMPARE(output.printed.size(), 1);
            // The print must carry the same texts as the preview, so the first run may not use up
            // the counts or move the starting place.
            QCOMPARE(output.printed.first().pageTexts(0), output.previewed.first().pageTexts(0));
            w.reject();
        }
        QCOMPARE(settings.texts[1], QPoint(60, 70));
        QCOMPARE(settings.hanyadik, 5);
        // A second window built from the same settings must show the text where it was left, so
        // the correction made for positions outside the label may not touch one that fits.
        Tfrm_CimkeNyom again(settings);
        QCOMPARE(again.mockup()->textPos(1), QPoint(60, 70));
    }

    // Before the sheet is shown the store keeper learns which item numbers
    // a scanner will not read back as they are; the sheet follows.
    void a4WindowWarnsOfUnreadableCodes()
    {
        // The count of 1 puts this item on the sheet. The other items have plain ASCII numbers, so
        // this is the one the warning has to list.
        RunSql(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, vkod, torolve) VALUES (?, 'Ék', 1, False)"),
               {QString::fromUtf8("ÉK-Ő-2")});
        RecordingReportOutput output;
        LabelSettings settings;
        Tfrm_CimkeNyom w(settings);
        ScriptedPrompter prompter;
        prompter.expectWarning(QString::fromUtf8("ékezetes betű van; a vonalkódjukat a legtöbb leolvasó más "
                                                 "cikkszámként olvassa be:\r\nÉK-Ő-2"));
        w.run(false);
        QVERIFY(prompter.verify());
        // The warning informs but does not stop the run: the preview is still made after the box.
        QCOMPARE(output.previewed.size(), 1);
        w.reject();
    }
};

QTEST_MAIN(TestLabelWindows)
#include "tst_LabelWindows.moc"
