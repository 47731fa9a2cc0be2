/*
 * Starts a private print scheduler, sends label jobs through the program's own printing code and
 * compares the bytes that come out at the far end. initTestCase() writes the configuration, starts
 * the scheduler and points libcups at its socket, and the tests rely on all of that. The bytes
 * travel from the print call through the queue to a shell backend, which appends them to the file
 * that waitForOutput() polls. cleanupTestCase() stops the scheduler at the end.
 */
#include "labels/LabelCounts.h"
#include "labels/LabelJobs.h"
#include "labels/LabelSettings.h"
#include "labels/ZebraJob.h"
#include "platform/RawPrinter.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"
#include "LabelTestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

// The raw Zebra jobs checked byte for byte at a real CUPS scheduler: a
// cupsd of the test's own, configured in a private folder, listening only
// on a private local socket, with one raw queue whose device is a small
// backend appending every job to a file.
class TestZebraCups : public QObject
{
    Q_OBJECT

private:
    // Declared before the process on purpose or not, the order matters: members are destroyed in
    // reverse, so the process object goes first and the folder is removed after it.
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_out;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // A short write counts as failure, not just a failed open. Permissions are set after closing,
    // and an empty value leaves the file with its default mode.
    static bool writeFile(const QString& name, const QByteArray& content, QFile::Permissions perms = {})
    {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return false;
        f.close();
        return perms == QFile::Permissions() || f.setPermissions(perms);
    }

    // The output file once it holds size bytes (the backend runs apart).
    QByteArray waitForOutput(qsizetype size)
    {
        // After 30 seconds whatever was read last is returned, so the caller's comparison can show
        // how much arrived.
        QDeadlineTimer deadline(30000);
        QByteArray data;
        while (!deadline.hasExpired()) {
            QFile f(m_out);
            if (f.open(QIODevice::ReadOnly)) {
                data = f.readAll();
                // Longer output also ends the wait. It is returned whole, so surplus bytes fail
                // the comparison instead of being cut off.
                if (data.size() >= size)
                    break;
            }
            QThread::msleep(100);
        }
        return data;
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_HOST_READER("cupsd");
        const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
        if (!QFileInfo::exists(cupsd))
            QSKIP("cupsd is missing (Debian package cups)");
        QVERIFY(m_dir.isValid());
        // The backend runs as the scheduler's unprivileged user when the
        // test runs as root: it must reach its program and the output folder.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        const QString etc = path(QStringLiteral("etc")), bin = path(QStringLiteral("bin")), out = path(QStringLiteral("out"));
        for (const QString& d : {etc, bin + QStringLiteral("/backend"), out, path(QStringLiteral("spool")),
                                 path(QStringLiteral("cache")), path(QStringLiteral("state")), path(QStringLiteral("log"))})
            QVERIFY(QDir().mkpath(d));
        // Mode 01777 lets the backend's user create the output file here, whichever user runs the
        // test. It is set with chmod() because QFile's permissions have no sticky bit, and as a
        // separate step so that the umask cannot reduce it.
        QVERIFY(::chmod(QFile::encodeName(out).constData(), 01777) == 0);
        // cupsd starts its programs through daemon/cups-exec of its ServerBin.
        QVERIFY(QFile::link(QStringLiteral("/usr/lib/cups/daemon"), bin + QStringLiteral("/daemon")));
        // ServerBin points at the private folder, so the system's helper programs are linked in,
        // while the backend folder is a real one that holds the test's own script.
        QVERIFY(QFile::link(QStringLiteral("/usr/lib/cups/filter"), bin + QStringLiteral("/filter")));
        // CUPS calls a backend without arguments to list devices, hence the early exit. For a job,
        // the sixth argument names the data file; without it the data comes on standard input. The
        // output path is the device URI minus its "kvfile:" prefix.
        QVERIFY(writeFile(bin + QStringLiteral("/backend/kvfile"),
                          "#!/bin/sh\n"
                          "[ $# -eq 0 ] && exit 0\n"
                          "out=\"${DEVICE_URI#kvfile:}\"\n"
                          "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                              | QFile::ReadOther | QFile::ExeOther));
        const QByteArray socket = QFile::encodeName(path(QStringLiteral("cups.sock")));
        // The socket is the only Listen line, so no network port is opened. No operation asks for
        // a login, so jobs can be submitted without a password prompt.
        QVERIFY(writeFile(etc + QStringLiteral("/cupsd.conf"),
                          "Listen " + socket + "\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"));
        QByteArray files;
        // Each entry is a directive and a relative name, and the name is made absolute inside the
        // private folder: "CacheDir cache" becomes CacheDir followed by the full path of cache. A
        // directive left out would fall back to the system's own location.
        for (const char* pair : {"RequestRoot spool", "TempDir spool", "CacheDir cache", "StateDir state",
                                 "ErrorLog log/error_log", "AccessLog log/access_log", "PageLog log/page_log",
                                 "ServerBin bin", "Printcap state/printcap"}) {
            const QList<QByteArray> kv = QByteArray(pair).split(' ');
            files += kv.at(0) + ' ' + QFile::encodeName(path(QString::fromLatin1(kv.at(1)))) + '\n';
        }
        QVERIFY(writeFile(etc + QStringLiteral("/cups-files.conf"), files));
        m_out = out + QStringLiteral("/zebra.prn");
        // The queue has no driver, so data passes through unconverted. The URI scheme must equal
        // the backend's file name, kvfile, because CUPS picks the backend by it.
        QVERIFY(writeFile(etc + QStringLiteral("/printers.conf"),
                          "<Printer Zebra_LP2844>\nDeviceURI kvfile:" + QFile::encodeName(m_out)
                              + "\nState Idle\nAccepting Yes\nShared No\n</Printer>\n"));

        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        // With -f the scheduler stays in the foreground. Otherwise it would detach, and the
        // process object could neither watch nor stop it.
        m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), etc + QStringLiteral("/cupsd.conf"),
                              QStringLiteral("-s"), etc + QStringLiteral("/cups-files.conf")});
        QVERIFY2(m_cupsd.waitForStarted(10000), qPrintable(m_cupsd.errorString()));
        QDeadlineTimer deadline(20000);
        bool up = false;
        // A started process is not yet a listening one, so the socket is tried until it accepts.
        // The loop also ends when cupsd exits early, for instance over a bad configuration, and
        // its merged output then becomes the failure message.
        while (!up && !deadline.hasExpired() && m_cupsd.state() == QProcess::Running) {
            QLocalSocket probe;
            probe.connectToServer(QString::fromLocal8Bit(socket));
            up = probe.waitForConnected(200);
            if (!up)
                QThread::msleep(100);
        }
        QVERIFY2(up, m_cupsd.readAll().constData());
        // libcups reads the server from the environment on its first use.
        qputenv("CUPS_SERVER", socket);
    }

    void cleanupTestCase()
    {
        // If the setup was skipped before the start, the process is not running and nothing is
        // done. Otherwise cupsd gets ten seconds to end by itself before it is killed.
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished(5000);
            }
        }
    }

    void zebraJobsArriveByteForByte()
    {
#ifndef KELVORA_HAVE_CUPS
        QSKIP("built without libcups");
#endif
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        ExecSql(QStringLiteral("DELETE FROM cikkszam"));
        SetOwnerName(QStringLiteral("Árvíztűrő Kft."));
        // The quotes in the name test the escaping, and the differing counts, 3 and 1, make the
        // two jobs tell apart by their last command.
        AddLabelItem(QStringLiteral("CS-100"), QStringLiteral("Csavarhúzó \"PH2\""), 3, 1500);
        AddLabelItem(QStringLiteral("K-7"), QStringLiteral("Kalapács"), 1, 4200);

        // The placeholders are written in mixed case on purpose of the checks below, and the
        // template has no P command: the filled job gets it from the item's count.
        const QByteArray templ = "\r\nN\r\nq400\r\nB20,10,0,1,2,4,60,B,\"[Cikkszam]\"\r\n"
                                 "A20,90,0,3,1,1,N,\"[CIKKSZAM_NEV]\"\r\nA20,120,0,2,1,1,N,\"[tulajdonos] [nyilv_ar] Ft\"\r\n";
        LabelSettings s;
        s.printer = QStringLiteral("Zebra_LP2844");
        s.file = folder.path(QStringLiteral("cimke.epl"));
        QVERIFY(writeFile(s.file, templ));

        // The result counts items, not labels: two items are sent, though they ask for 3 + 1 = 4
        // labels.
        QCOMPARE(LabelJobs::printZebra(s), 2);
        // The list is read after printing, so it also relies on printing leaving the counts in
        // place; with cleared counts there would be no items to index.
        const QList<LabelCounts::Item> items = LabelCounts::itemsToPrint();
        // The expected bytes come from the same fill function, so equality alone proves only the
        // transport. The literal checks that follow pin the content: one byte per accented letter,
        // P3 closing the first job right before the second begins, and P1 at the very end.
        const QByteArray expected = ZebraJob::fill(templ, items.at(0), LabelCounts::ownerName())
            + ZebraJob::fill(templ, items.at(1), LabelCounts::ownerName());
        // The name's quotes are escaped, so the command's text holds them.
        QVERIFY(expected.contains("\"CS-100\"\r\nA20,90,0,3,1,1,N,\"Csavarh\xfaz\xf3 \\\"PH2\\\"\"\r\n"));
        QVERIFY(expected.contains("P3\r\n\r\nN\r\n"));
        QVERIFY(expected.endsWith("P1\r\n"));
        QCOMPARE(waitForOutput(expected.size()), expected);
    }

    void unknownPrinterPrintsNothing()
    {
#ifndef KELVORA_HAVE_CUPS
        QSKIP("built without libcups");
#endif
        // A queue name the scheduler does not know must be reported as false to the caller, not
        // taken as a sent job.
        QVERIFY(!SendRawToPrinter(QStringLiteral("Nincs_ilyen"), "N\r\nP1\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestZebraCups)
#include "tst_ZebraCups.moc"
