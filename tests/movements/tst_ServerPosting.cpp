// Seats posting at once, each in a process of its own, on the store the
// test runs against (a folder, or the test server): the one-writer rule
// must hold on either engine.
#include "PostingFixture.h"

#include "store/Database.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {
QString helperPath()
{
    return TestHelperProgram(QStringLiteral("posting_helper"));
}
}

class TestServerPosting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(helperPath()), qPrintable(helperPath()));
    }

    // Three seats issue one scarce item (and a second one in the other
    // order, so that each document needs both) until it runs out. The race
    // is run a few times: one run alone may happen not to overlap.
    void threeSeatsNeverTakeMoreThanThereIs_data()
    {
        QTest::addColumn<int>("round");
        for (int r = 1; r <= 3; ++r)
            QTest::addRow("round %d", r) << r;
    }
    void threeSeatsNeverTakeMoreThanThereIs()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        PostingFixture f;
        f.createItems();
        f.setup("B - N1:15 C1:15");
        QList<QStringList> docs(3);
        for (int i = 0; i < 10; ++i)
            for (int s = 0; s < 3; ++s)
                docs[s] << QString::number(f.document(s == 1 ? "K W2 C1:2 N1:2" : "K W1 N1:2 C1:2"));
        std::vector<std::unique_ptr<QProcess>> seats;
        for (int s = 0; s < 3; ++s) {
            seats.push_back(std::make_unique<QProcess>());
            seats.back()->start(helperPath(), {Database::dataFolder(), docs.at(s).join(',')});
            QVERIFY(seats.back()->waitForStarted(10000));
        }
        QString out;
        for (auto& p : seats) {
            QVERIFY(p->waitForFinished(120000));
            out += QString::fromUtf8(p->readAllStandardOutput()) + QString::fromUtf8(p->readAllStandardError());
        }
        QVERIFY2(!out.contains("ERROR"), qPrintable(out));
        QCOMPARE(int(out.count("POSTED")), 7); // 7 x 2 of 15
        QCOMPARE(int(out.count("REFUSED")), 23);
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='N1'"), 1);
        QCOMPARE(QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam='C1'"), 1);
        QCOMPARE(QueryInt("SELECT COALESCE(SUM(db),0) FROM dolgozo_cikkszam WHERE cikkszam='N1'"), 14);
        const QStringList broken = f.invariantViolations();
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestServerPosting)
#include "tst_ServerPosting.moc"
