// Another seat holding the database while this one posts or saves: the
// wait is shown and can be given up, the failure is told in Hungarian, and
// what the user typed stays where it was; alike on a folder and on a
// server (whose writer lock is the other seat's).

#include "PostingFixture.h"

#include "base/Services.h"
#include "base/ui/LockWaitWindow.h"
#include "masterdata/ui/Tfrm_TorzsCikkszam.h"
#include "movements/MovementDocument.h"
#include "movements/ui/Tfrm_Kiad.h"
#include "store/Database.h"
#include "store/LockWait.h"
#include "store/SqlDialect.h"
#include "store/ui/DataGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

QString helperPath()
{
    return TestHelperProgram(QStringLiteral("posting_helper"));
}

// Another seat in the middle of a long write, until killed.
class OtherSeat
{
public:
    bool hold(const QString& folder)
    {
        m_process.start(helperPath(), {folder, "hold", "-1"});
        if (!m_process.waitForStarted(10000))
            return false;
        QByteArray out;
        while (!out.contains("HOLDING")) {
            if (!m_process.waitForReadyRead(30000))
                return false;
            out += m_process.readAllStandardOutput();
        }
        return true;
    }
    void release()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    ~OtherSeat() { release(); }

private:
    QProcess m_process;
};

// Watches for the wait window; once it has been on screen for a while,
// records what it said and, when asked, presses its "Mégsem".
struct WaitWatcher {
    QString shownText;
    int paints = 0;
    bool pressCancel = false;
    QTimer timer;

    WaitWatcher()
    {
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            LockWaitWindow* w = LockWaitWindow::current();
            if (!w || !w->isVisible())
                return;
            shownText = w->findChild<QLabel*>("lblVarakozas")->text();
            if (++paints == 10 && pressCancel)
                w->findChild<QPushButton*>("btnMegsem")->click();
        });
        timer.start();
    }
};

} // namespace

class TestSeatLocks : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<PostingFixture> m_f;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(helperPath()), qPrintable(helperPath()));
        services().waitForOtherSeat = [](int waitedMs) { return LockWaitWindow::wait(waitedMs); };
    }
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
        m_f = std::make_unique<PostingFixture>();
        m_f->createItems();
        m_f->setup("B - N1:5");
    }
    void cleanup()
    {
        LockWait::setTimeout(30000);
        m_f.reset();
        m_folder.reset();
    }

    // "Könyvel" while another seat writes: the wait window shows and keeps
    // the program painted; "Mégsem" gives the posting up, the timeout fails
    // it; either way in Hungarian, with the document and its lines as they
    // were, and posting works once the other seat is done.
    void postingWaitsAndGivesUp_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::newRow("Mégsem") << true << "A művelet megszakítva: az adatbázist egy másik gép írta.";
        QTest::newRow("timeout") << false << "Az adatbázist egy másik gép foglalta, ezért a művelet nem sikerült.";
    }
    void postingWaitsAndGivesUp()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        const int w1 = m_f->holder("W1");
        const int doc = m_f->document("K W1 N1:2");
        std::unique_ptr<Tfrm_Kiad> w(Tfrm_Kiad::create(doc, "K", w1, -1));
        w->show();
        w->remarkEdit()->setText("a műszakvezető kérte");
        OtherSeat seat;
        QVERIFY(seat.hold(m_folder->storeLocation("Data")));
        LockWait::setTimeout(cancel ? 30000 : 1500);

        WaitWatcher watcher;
        watcher.pressCancel = cancel;
        ScriptedPrompter prompter;
        prompter.expectError(message);
        QElapsedTimer took;
        took.start();
        w->postClicked();
        QVERIFY(prompter.verify());
        QVERIFY(took.elapsed() < 10000);
        QCOMPARE(watcher.shownText, LockWaitWindow::waitText());
        QVERIFY(watcher.paints >= 5);
        QVERIFY(!prompter.prompts().last().text.contains(TestFolder::onServer() ? "writer lock" : "database is locked"));
        // The failed start left no transaction behind for the next write.
        QVERIFY(!SqlDialect::insideTransaction(Database::connection()));

        QVERIFY(!IsDocumentPosted(doc));
        QVERIFY(w->isVisible());
        QCOMPARE(w->remarkEdit()->text(), QString("a műszakvezető kérte"));
        QCOMPARE(w->grid()->model()->rowCount(), 1);
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='N1'"), 5);

        seat.release();
        w->postClicked();
        QVERIFY(IsDocumentPosted(doc));
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='N1'"), 3);
    }

    // Saving an item while another seat writes does not blame the input,
    // and the editor keeps what was typed.
    void itemSaveKeepsTheInput()
    {
        if (TestFolder::onServer())
            QSKIP("a server locks rows, not the store: an item is saved while another seat posts");
        Tfrm_TorzsCikkszam editor("");
        QVERIFY(editor.load());
        editor.show();
        editor.edit("cikkszam")->setText("UJ-TETEL");
        editor.edit("cikkszam_nev")->setText("Új tétel a zárolás alatt");
        OtherSeat seat;
        QVERIFY(seat.hold(m_folder->storeLocation("Data")));
        LockWait::setTimeout(1000);

        ScriptedPrompter prompter;
        prompter.expectError("Az adatbázist egy másik gép foglalta");
        editor.okClicked();
        QVERIFY(prompter.verify());
        QVERIFY(!prompter.prompts().last().text.contains("Hiányos, vagy hibás adatmegadás"));
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.edit("cikkszam_nev")->text(), QString("Új tétel a zárolás alatt"));
        QCOMPARE(QueryInt("SELECT count(*) FROM cikkszam WHERE cikkszam='UJ-TETEL'"), 0);

        seat.release();
        editor.okClicked();
        QCOMPARE(QueryInt("SELECT count(*) FROM cikkszam WHERE cikkszam='UJ-TETEL'"), 1);
    }

    // A receipt whose serial number finds the disk full reports the full
    // disk and posts nothing: neither the savepoint the failure took with
    // it, nor a serial-number failure on a receipt that went through.
    void receiptOnAFullDisk()
    {
        if (TestFolder::onServer())
            QSKIP("fills a folder store's file");
        const int doc = m_f->document("B - N1:1 S1:1:SN-TELE");
        // Registering the piece needs pages the disk no longer has.
        ExecSql("CREATE TRIGGER tele AFTER INSERT ON gysz BEGIN "
                "INSERT INTO okok (okok, okok_nev) VALUES (1000, zeroblob(300000)); END");
        ExecSql(QString("PRAGMA max_page_count=%1").arg(QueryInt("PRAGMA page_count")));
        auto restore = qScopeGuard([] { ExecSql("PRAGMA max_page_count=1073741823"); });
        const QStringList before = m_f->snapshot();
        try {
            const PostingResult r = PostingEngine().post(doc);
            QFAIL(qPrintable("posted on a full disk: " + r.serialFailures.join(", ")));
        } catch (const SqlError& e) {
            QVERIFY2(e.message().startsWith("Betelt a lemez"), qPrintable(e.message()));
            QVERIFY(!e.message().contains("savepoint"));
        }
        QCOMPARE(m_f->snapshot(), before);
    }
};

QTEST_MAIN(TestSeatLocks)
#include "tst_SeatLocks.moc"
