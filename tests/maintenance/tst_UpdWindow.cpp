// The maintenance tool's window: its fixed texts, the path it starts with,
// and an action started from its button.
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "maintenance/IndexRebuild.h"
#include "maintenance/ui/Tfrm_Upd_Main.h"
#include "store/Database.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

// Both tests drive a real Tfrm_Upd_Main and reach its buttons by object name, so renaming a widget
// breaks them even when the window looks the same.
class tst_UpdWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowAndItsTexts()
    {
        TestFolder root;
        // Written before the window is constructed, because the path field is expected to hold
        // this text with no further call.
        AppPaths::ini().writeString(QStringLiteral("Database"), QStringLiteral("Path"), QStringLiteral("X:\\Raktar\\"));
        Tfrm_Upd_Main w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Kelvora adatbázis karbantartás V11.8.0.355"));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.pathEdit()->text(), QStringLiteral("X:\\Raktar\\"));
        for (const char* name : {"edPath", "btnAdatbazis", "btnKarbantartas", "btnVerziovaltas", "btnBlob", "btnBezaras",
                                 "btnParadox", "btnMegsem", "lblFigyelem", "Memo1", "lblStatus", "ProgressBar1"})
            QVERIFY2(w.findChild<QWidget*>(QString::fromLatin1(name)), name);
        const QStringList lines = w.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines.at(0), QStringLiteral("Lépések, ha új verziót kíván telepíteni:"));
        // The twelve lines have indexes 0 to 11; those at 1, 6 and 8 are the blank separators, and
        // the last text line is at 11.
        for (int empty : {1, 6, 8})
            QVERIFY(lines.at(empty).isEmpty());
        QCOMPARE(lines.at(11), QStringLiteral("optimalizálásához."));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblFigyelem"))->text(),
                 QStringLiteral("A karbantartó programot Windows Vista, vagy Windows7 alatt rendszergazdaként kell futtatni!"));

        // A path that is no folder: the message, and the window ready again.
        ScriptedPrompter prompter;
        // The expected message is registered before the click, since click() emits its signal at
        // once and verify() follows with no event loop in between.
        prompter.expectError(QStringLiteral("Nem létező adatbázis mappa."));
        w.findChild<QPushButton*>(QStringLiteral("btnKarbantartas"))->click();
        QVERIFY(prompter.verify());
        // A button other than the clicked one is checked, so the failed start must leave the rest
        // of the window usable too.
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("btnVerziovaltas"))->isEnabled());
    }

    void rebuildFromTheButton()
    {
        TestFolder root;
        QVERIFY(root.openDatabase());
        // Closes the connection opened by the test, so the rebuild does not begin with it still
        // open.
        Database::close();
        Tfrm_Upd_Main w;
        QCOMPARE(w.pathEdit()->text(), QDir::toNativeSeparators(root.path(QStringLiteral("Data"))));
        // Replaces the native form of the path with one that has forward slashes and a trailing
        // slash; the rebuild has to accept this form as well.
        w.pathEdit()->setText(root.path(QStringLiteral("Data")) + QStringLiteral("/"));
        ScriptedPrompter prompter;
        prompter.expectInfo(QStringLiteral("Indexek újraépítése kész."));
        w.findChild<QPushButton*>(QStringLiteral("btnKarbantartas"))->click();
        QVERIFY(prompter.verify());
        QVERIFY(w.statusLabel()->text().isEmpty());
        // After a finished run the bar is back at 0 while its maximum stays at kPhaseMaximum, so
        // only the position is reset.
        QCOMPARE(w.progressBar()->value(), 0);
        QCOMPARE(w.progressBar()->maximum(), IndexRebuild::kPhaseMaximum);
        QVERIFY(!QDir(root.path(QStringLiteral("Archiv"))).entryList({QStringLiteral("karbantartas_*.zip")}).isEmpty());
    }
};

QTEST_MAIN(tst_UpdWindow)
#include "tst_UpdWindow.moc"
