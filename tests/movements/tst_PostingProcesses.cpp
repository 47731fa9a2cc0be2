// Postings of other seats: each runs in a separate process (posting_helper)
// on the same data folder, with the program's own durability settings.
#include "PostingFixture.h"

#include "support/TestFolder.h"
#include "support/TestPrograms.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

QString helperPath()
{
    return TestHelperProgram(QStringLiteral("posting_helper"));
}

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// Starts the helper; with a stall, returns once it has stopped there.
bool startHelper(QProcess& p, const QString& folder, const QStringList& docs, const QStringList& stall = {})
{
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(helperPath(), QStringList{folder, docs.join(',')} + stall);
    if (!p.waitForStarted(10000))
        return false;
    if (stall.isEmpty())
        return true;
    QByteArray out;
    while (!out.contains("STALL")) {
        if (!p.waitForReadyRead(30000))
            return false;
        out += p.readAllStandardOutput();
    }
    return true;
}

QString finish(QProcess& p)
{
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

}

class TestPostingProcesses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(helperPath()), qPrintable(helperPath()));
    }

    // A posting killed after it has begun writing leaves the database as it
    // was: the next reader rolls the half-written transaction back.
    void killedMidPostingLeavesNoTrace()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        PostingFixture f;
        f.createItems();
        QString receipt = "B -", issue = "K W1";
        for (int i = 1; i <= 60; ++i) {
            RunSql("INSERT INTO cikkszam (cikkszam, cikkszam_nev, keszlet, kiadva, fogyo, vangysz) VALUES (?, ?, 0, 0, False, 'N')",
                   {QString("T%1").arg(i), QString("Tétel %1 ").arg(i) + QString(200, 'x')});
            receipt += QString(" T%1:10").arg(i);
            issue += QString(" T%1:3").arg(i);
        }
        f.setup(receipt);
        const int doc = f.document(issue);
        const QString file = Database::filePath(folder.path("Data"));
        const QStringList before = f.snapshot();
        const QByteArray hashBefore = fileHash(file);

        QProcess helper;
        QVERIFY(startHelper(helper, folder.path("Data"), {QString::number(doc)}, {"55", "-1", "10"}));
        helper.kill(); // SIGKILL: no destructor, no rollback
        helper.waitForFinished(10000);
        QVERIFY(QFile::exists(file + "-journal"));
        // The small page cache made it write into the file: the next
        // reader has a real rollback to do.
        QVERIFY(fileHash(file) != hashBefore);

        QCOMPARE(f.snapshot(), before);
        QCOMPARE(QueryStr("PRAGMA integrity_check"), QString("ok"));
        QVERIFY(!QFile::exists(file + "-journal"));
        QVERIFY(!QueryBool(QString("SELECT konyvelve FROM mozgas WHERE mozgas=%1").arg(doc)));

        QVERIFY(PostingEngine().post(doc).posted);
        const QStringList broken = f.invariantViolations();
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='T55'"), 7);
    }

    // The second seat waits for the first one's write transaction and then
    // finds the stock taken: the check and the update are one step.
    void secondSeatSeesTheFirstOnesPosting()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        PostingFixture f;
        f.createItems();
        f.setup("B - N1:5");
        const int first = f.document("K W1 N1:4");
        const int second = f.document("K W2 N1:4");

        QProcess a, b;
        QVERIFY(startHelper(a, folder.path("Data"), {QString::number(first)}, {"1", "1500"}));
        QVERIFY(startHelper(b, folder.path("Data"), {QString::number(second)}));
        QCOMPARE(finish(a).trimmed(), QString("POSTED %1").arg(first));
        QCOMPARE(finish(b).trimmed(), QString("REFUSED %1").arg(second));
        QCOMPARE(QueryStr("SELECT keszlet || '/' || CAST(kiadva AS INTEGER) FROM cikkszam WHERE cikkszam='N1'"),
                 QString("1/4"));
    }

    // Two seats posting many small issues of one scarce item at once.
    void racingSeatsNeverTakeMoreThanThereIs()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        PostingFixture f;
        f.createItems();
        f.setup("B - N1:15 C1:15");
        QStringList docsA, docsB;
        for (int i = 0; i < 8; ++i) {
            docsA << QString::number(f.document("K W1 N1:2 C1:2"));
            docsB << QString::number(f.document("K W2 C1:2 N1:2"));
        }
        QProcess a, b;
        QVERIFY(startHelper(a, folder.path("Data"), docsA));
        QVERIFY(startHelper(b, folder.path("Data"), docsB));
        const QString out = finish(a) + finish(b);
        QVERIFY2(!out.contains("ERROR"), qPrintable(out));
        QCOMPARE(int(out.count("POSTED")), 7); // 7 x 2 of 15
        QCOMPARE(int(out.count("REFUSED")), 9);
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='N1'"), 1);
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='C1'"), 1);
        const QStringList broken = f.invariantViolations();
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestPostingProcesses)
#include "tst_PostingProcesses.moc"
