/*
 * Runs the main window's start-up against temporary folders and answers the database chooser from
 * a timer, since the chooser blocks the caller while it is open. Three outcomes are covered: the
 * choice is cancelled, the chosen file is no database, and a first start that opens the demo
 * store. The first two must leave the window marked as failed. The prompter stands in for message
 * boxes, so each test also settles which messages may appear.
 */
#include "base/Services.h"
#include "base/TBeall.h"
#include "app/ui/Tfrm_Main.h"
#include "movements/DemoMovements.h"
#include "base/AppPaths.h"
#include "store/Database.h"
#include "base/IniFile.h"
#include "store/QueryModel.h"
#include "store/ui/Tfrm_AdatbazisNyitBDE.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace {

// Answers the database chooser once it is up: the entry of the given row,
// or cancel for -1.
void answerChooser(int row)
{
    // The timer fires inside the chooser's own event loop. If the chooser is not yet the active
    // modal window, the function queues itself again until it is. The row is captured by value
    // because the outer call has long returned by then.
    QTimer::singleShot(0, [row] {
        auto* chooser = qobject_cast<Tfrm_AdatbazisNyitBDE*>(QApplication::activeModalWidget());
        if (!chooser) {
            answerChooser(row);
            return;
        }
        if (row < 0) {
            chooser->reject();
            return;
        }
        // The row is made current before OK, so that the intended entry is the one accepted.
        chooser->list()->setCurrentRow(row);
        chooser->okClicked();
    });
}

}

class TestStartUp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The record is global; without the reset a database path from one test would carry over to
    // the next.
    void init() { Beall() = TBeall(); }

    void cancelledChoiceEndsSilently()
    {
        TestFolder folder;
        ScriptedPrompter prompter; // no question at all
        Tfrm_Main w;
        // Has to come before startUp(), which does not return until the chooser is answered.
        answerChooser(-1);
        QVERIFY(!w.startUp());
        QVERIFY(w.startupFailed());
        QVERIFY(!Database::isOpen());
        // Nothing of the closing runs either: no reminder, no settings written.
        w.close();
        // The new folder has no such key, so finding it would mean that closing had saved
        // settings.
        QVERIFY(!AppPaths::ini().hasKey(QStringLiteral("Defaults"), QStringLiteral("FontSize")));
        QVERIFY(prompter.verify());
    }

    void databaseThatWillNotOpen()
    {
        TestFolder folder;
        // The folder must be there first, or the junk file could not be created.
        QDir().mkpath(folder.path(QStringLiteral("Data")));
        QFile junk(QDir(folder.path(QStringLiteral("Data"))).filePath(Database::fileName()));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // 4096 bytes of "x" make a file that exists and is not empty but has no database header,
        // so opening fails on its content.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        ScriptedPrompter prompter;
        prompter.expectError(QStringLiteral("Adatbázis megnyitása sikertelen\r\n"));
        Tfrm_Main w;
        answerChooser(0);
        QVERIFY(!w.startUp());
        QVERIFY(w.startupFailed());
        QVERIFY(prompter.verify());
        QVERIFY(!w.storeQuery()->isOpen());
    }

    void firstStartOpensTheDemoStore()
    {
        TestFolder folder;
        // Set before start-up, so that the demo movements can be posted while the store is being
        // created.
        services().demoMovements = PostDemoMovements;
        IniFile& ini = AppPaths::ini();
        // Written before the window is built; the font size and group mode come back in the checks
        // on the window below.
        ini.writeInteger(QStringLiteral("Defaults"), QStringLiteral("FontSize"), 10);
        ini.writeBool(QStringLiteral("Defaults"), QStringLiteral("Group"), true);
        // Today counts as the last archiving, and the prompter expects no question, so closing has
        // to pass without one.
        ini.writeString(QStringLiteral("Archive"), QStringLiteral("LastArchive"),
                        QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
        ScriptedPrompter prompter;
        Tfrm_Main w;
        w.setSplashEnabled(false);
        answerChooser(0);
        QVERIFY(w.startUp());
        for (const char* sub : {"Data", "Archiv", "Lang", "Kepek"})
            QVERIFY(QFileInfo(folder.path(QString::fromLatin1(sub))).isDir());
        // The stored path may use the platform's separators, so it is brought to forward slashes
        // before comparing.
        QCOMPARE(QDir::fromNativeSeparators(Beall().adatbazis), folder.path(QStringLiteral("Data")));
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("Kelvora: [")));
        QVERIFY(w.storeQuery()->rowCount() > 0);
        QCOMPARE(w.font().pointSize(), 10);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.groupMode());
        QVERIFY(w.action(QStringLiteral("aCsoportSzur"))->isChecked());
        // The hint of whatever is under the mouse, in the status bar.
        QStatusTipEvent tip(QStringLiteral("Szerszám kiadása"));
        // sendEvent delivers at once, so the panel can be read on the next line without waiting.
        QApplication::sendEvent(&w, &tip);
        QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("  Szerszám kiadása"));
        w.close();
        // The default of 0 would show up if closing had removed the key; 10 means that it was
        // kept.
        QCOMPARE(ini.readInteger(QStringLiteral("Defaults"), QStringLiteral("FontSize"), 0), 10);
        QVERIFY(prompter.verify());
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_StartUp.moc"
