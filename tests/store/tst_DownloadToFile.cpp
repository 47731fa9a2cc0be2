/*
 * Checks that DownloadToFile() either gives the target the whole new content or leaves the old
 * content as it was. Each data row holds an address with placeholders, which download() fills with
 * the temporary folder, the port of a LoopbackServer or a port where nobody listens. The server
 * passes its port to the test through a semaphore and is stopped by its destructor when the row
 * ends.
 */
#include "platform/Download.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <atomic>

namespace {

// A tiny HTTP server on the loopback interface, in a thread of its own
// because the download blocks the test's thread.
class LoopbackServer : public QThread
{
public:
    // Stops the loop and waits for it while the members run() uses still exist; a QThread must not
    // be destroyed while running. For a thread that was never started wait() returns at once.
    ~LoopbackServer() override
    {
        m_stop = true;
        wait();
    }
    // Blocks until run() is listening, so the port is already set when it is read and a client can
    // connect straight away.
    quint16 start()
    {
        QThread::start();
        m_ready.acquire();
        return m_port;
    }

protected:
    void run() override
    {
        // Created inside run() so that it belongs to this thread. No event loop runs here, hence
        // the waitFor calls.
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        m_ready.release();
        while (!m_stop) {
            // The short timeout lets an idle server look at m_stop about ten times a second.
            if (!server.waitForNewConnection(100))
                continue;
            QTcpSocket* s = server.nextPendingConnection();
            QByteArray request;
            // A request may arrive in pieces; the blank line marks the end of its headers.
            while (!request.contains("\r\n\r\n") && s->waitForReadyRead(2000))
                request += s->readAll();
            // "GET /ok HTTP/1.1" gives "/ok"; a request with no second word gives an empty path
            // and so the 404.
            const QByteArray path = request.split(' ').value(1);
            QByteArray reply;
            if (path == "/ok")
                reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
            else if (path == "/redirect")
                reply = "HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            else
                reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope";
            s->write(reply);
            s->waitForBytesWritten(2000);
            s->disconnectFromHost();
            // waitForDisconnected() is not allowed on a socket that is already unconnected.
            if (s->state() != QAbstractSocket::UnconnectedState)
                s->waitForDisconnected(2000);
            delete s;
        }
    }

private:
    QSemaphore m_ready;
    std::atomic<bool> m_stop{false};
    quint16 m_port = 0;
};

// Lets the system pick a free port, then gives it up, so that a connection to it is refused.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

class TestDownloadToFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void download_data()
    {
        QTest::addColumn<QString>("address"); // {dir} the source folder, {port} the server
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("content"); // of the target afterwards
        QTest::newRow("local file") << "file://{dir}/forras.txt" << true << QByteArray("forras");
        QTest::newRow("missing local file") << "file://{dir}/nincs.txt" << false << QByteArray("regi");
        QTest::newRow("http") << "http://127.0.0.1:{port}/ok" << true << QByteArray("hello");
        QTest::newRow("redirect followed") << "http://127.0.0.1:{port}/redirect" << true << QByteArray("hello");
        QTest::newRow("error status") << "http://127.0.0.1:{port}/missing" << false << QByteArray("regi");
        QTest::newRow("nobody listening") << "http://127.0.0.1:{closed}/ok" << false << QByteArray("regi");
        QTest::newRow("not an address") << "::nonsense" << false << QByteArray("regi");
    }
    void download()
    {
        QFETCH(QString, address);
        QFETCH(bool, ok);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile source(dir.filePath("forras.txt"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("forras");
        source.close();
        const QString target = dir.filePath("cel.txt");
        // The old content makes a failed download visible: "regi" must survive it.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("regi");
        old.close();

        LoopbackServer server;
        // Rows without {port} never start the thread.
        const quint16 port = address.contains("{port}") ? server.start() : 0;
        address.replace("{dir}", QUrl::fromLocalFile(dir.path()).path())
            .replace("{port}", QString::number(port))
            .replace("{closed}", QString::number(closedPort()));

        QCOMPARE(DownloadToFile(address, target), ok);
        QFile result(target);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), content);
        // No partial or temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }
};

QTEST_MAIN(TestDownloadToFile)
#include "tst_DownloadToFile.moc"
