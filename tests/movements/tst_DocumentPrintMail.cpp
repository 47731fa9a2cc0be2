/*
 * Sends document notifications through SendDocumentNotification to a live SMTP server running as a
 * Python child process, then checks both what the user was told and what the server received. One
 * server serves the whole test class, while each test gets a new database folder whose mail row
 * points at that server's port. The server stores mails as numbered JSON files that pile up across
 * tests, so a test counts them before it sends and reads the next number afterwards. Prompts are
 * scripted before the send, because the call shows them while it runs. The certificate test starts
 * a second server of its own, and the last test only compares command-line arguments.
 */
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/TBeall.h"
#include "movements/DocumentPrintFixture.h"
#include "movements/DocumentMail.h"
#include "platform/MailHandOff.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace DocumentFixture;

namespace {

// A real SMTP server on the loopback address (aiosmtpd): every mail it
// takes is written as JSON (greeting name, login, envelope, headers and the
// decoded body); recipients starting with "refuse" get a 550.
const char* kServerScript = R"PY(
import email, email.policy, json, os, socket, ssl, sys
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

outdir, portfile = sys.argv[1], sys.argv[2]
# With a certificate and its key the server offers STARTTLS.
tls = None
if len(sys.argv) > 4:
    tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    tls.load_cert_chain(sys.argv[3], sys.argv[4])
count = [0]

class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith('refuse'):
            return '550 5.1.1 Mailbox unavailable'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        msg = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        count[0] += 1
        data = {'helo': session.host_name, 'authenticated': bool(session.authenticated), 'tls': bool(session.ssl),
                'mail_from': envelope.mail_from, 'rcpt': envelope.rcpt_tos,
                'from': str(msg['From']), 'to': str(msg['To']), 'subject': str(msg['Subject']),
                'mailer': str(msg['X-Mailer']), 'body': msg.get_content()}
        with open(os.path.join(outdir, 'mail%d.json' % count[0]), 'w', encoding='utf-8') as f:
            json.dump(data, f, ensure_ascii=False)
        return '250 OK'

def authenticator(server, session, envelope, mechanism, auth_data):
    with open(os.path.join(outdir, 'auth.log'), 'a', encoding='utf-8') as f:
        f.write('AUTH tls=%s %r\n' % (bool(session.ssl), auth_data))
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == b'raktar' and auth_data.password == b'titok'
    return AuthResult(success=ok, handled=False)

s = socket.socket()
s.bind(('127.0.0.1', 0))
port = s.getsockname()[1]
s.close()
extra = {'tls_context': tls, 'auth_require_tls': True} if tls else {'auth_require_tls': False}
controller = Controller(Handler(), hostname='127.0.0.1', port=port, authenticator=authenticator,
                        auth_required=False, **extra)
controller.start()
with open(portfile + '.tmp', 'w') as f:
    f.write(str(port))
os.replace(portfile + '.tmp', portfile)
sys.stdin.read()
controller.stop()
)PY";

// Finds an interpreter by having it import aiosmtpd, because a python3 that exists may still lack
// the module. The absolute path is tried first and taken as it stands; the bare name is looked up
// on PATH. An empty result means that neither will do, and start() then returns false.
QString pythonWithAiosmtpd()
{
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        const QString exe = candidate.startsWith(QLatin1Char('/')) ? candidate : QStandardPaths::findExecutable(candidate);
        if (exe.isEmpty() || !QFile::exists(exe))
            continue;
        QProcess p;
        p.start(exe, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        // An exit code means something only after a normal exit, so both are checked. A program
        // that cannot start, or that is still running after 15 seconds, makes waitForFinished()
        // return false, and the next candidate gets its turn.
        if (p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return exe;
    }
    return {};
}

// Owns the server process and the temporary directory that holds its script, port file and
// received mails. start() must return true before port() is of use. The destructor ends the
// process while the directory still exists.
class SmtpServer
{
public:
    // certificate and key (PEM files): the server offers STARTTLS with them.
    bool start(const QString& certificate = QString(), const QString& key = QString())
    {
        const QString python = pythonWithAiosmtpd();
        if (python.isEmpty())
            return false;
        // The script is written out as a file so that its arguments land in sys.argv from index 1.
        QFile script(m_dir.filePath(QStringLiteral("server.py")));
        script.open(QIODevice::WriteOnly);
        script.write(kServerScript);
        script.close();
        // The script opens its mail files and auth.log in this directory without creating it, so
        // the directory has to exist before the first mail.
        QDir().mkpath(outDir());
        // The server picks its own free port and reports it through this file, which lets several
        // servers run side by side without a fixed number.
        const QString portFile = m_dir.filePath(QStringLiteral("port"));
        QStringList args{script.fileName(), outDir(), portFile};
        // The script turns on STARTTLS when sys.argv has more than four entries. Its own name and
        // the three basic arguments make four, the certificate and the key make six.
        if (!certificate.isEmpty())
            args << certificate << key;
        m_process.start(python, args);
        QElapsedTimer timer;
        timer.start();
        // Looks for the port file every 50 ms, for up to 20 seconds. The script writes it after
        // controller.start(), so once the file is there the server accepts connections.
        while (timer.elapsed() < 20000 && m_process.state() != QProcess::NotRunning) {
            QFile f(portFile);
            if (f.open(QIODevice::ReadOnly)) {
                // The script fills a .tmp file and renames it, so a file that opens here already
                // holds the whole number. Text that is not a number gives 0 and makes start()
                // return false.
                m_port = f.readAll().trimmed().toInt();
                return m_port > 0;
            }
            QThread::msleep(50);
        }
        return false;
    }
    ~SmtpServer()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        // The script sits in sys.stdin.read() while it serves; closing its input ends that read,
        // and it stops the controller and exits by itself.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            // A server that has not left after five seconds is killed, and the second wait lets
            // QProcess see it end before it is destroyed.
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    int port() const { return m_port; }
    QString outDir() const { return m_dir.filePath(QStringLiteral("out")); }
    // The *.json filter leaves out auth.log, which lies in the same directory. Names sort as text,
    // so mail10.json comes before mail2.json; use the size of this list as a count and mail() to
    // fetch a given one.
    QStringList mails() const { return QDir(outDir()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name); }
    // n starts at 1 and counts the mails of this server's whole life, not those of one test. A
    // missing or unreadable file gives an empty object, whose fields then compare as empty or
    // false instead of raising an error.
    QJsonObject mail(int n) const
    {
        QFile f(QDir(outDir()).filePath(QStringLiteral("mail%1.json").arg(n)));
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object();
    }

private:
    // Declared before m_process, so it is destroyed, and the files removed, after the process
    // object.
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

// Splits the body into lines whatever line ending it arrived with. Only one final newline is
// dropped, so blank lines at the end stay visible: "a\r\n\r\n" becomes "a\n\n", then "a\n", and
// gives the two lines "a" and "".
QStringList bodyLines(const QJsonObject& mail)
{
    QString body = mail.value(QStringLiteral("body")).toString().remove(QLatin1Char('\r'));
    if (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    return body.split(QLatin1Char('\n'));
}

// The end of each expected body: four blank lines, the generator line and the address that init()
// writes into the settings. Changing that setting means changing this list too.
const QStringList kClosing{QString(), QString(), QString(), QString(), QStringLiteral("Kelvora V11.8.1.357 generált üzenet."),
                           QStringLiteral("www.varnelt.hu")};

}

class TestDocumentPrintMail : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so a machine without the Python module
        // reports skipped tests and not failed ones.
        if (!m_server.start())
            QSKIP("python3 with aiosmtpd is not available");
    }

    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        // The database has to be open before the SQL and the add helpers below can run.
        QVERIFY(m_folder->openDatabase());
        // The maker's address the footer prints is the installation's setting.
        AppPaths::ini().writeString(QStringLiteral("Kapcsolat"), QStringLiteral("Honlap"), QStringLiteral("www.varnelt.hu"));
        // This is an UPDATE, so it relies on the new database already having a row in mail. The
        // empty user name means sending without a login, and Emil is the sender that arrives as
        // the envelope's mail_from. Tests that change the row need not put it back, because init()
        // sets these fields again.
        RunSql(QStringLiteral("UPDATE mail SET host = '127.0.0.1', port = ?, username = '', pwd = '', Emil = ?"),
               {m_server.port(), QStringLiteral("raktar@ceg.test")});
        addItem(QStringLiteral("UTVE-18"), QStringLiteral("Akkumulátoros ütvecsavarozó készlet 18 V"));
        addItem(QStringLiteral("KESZTYU"), QStringLiteral("Védőkesztyű"), QStringLiteral("pár"));
        // The usual recipient. Tests about a missing or odd address add a worker of their own.
        m_worker = addWorker(QStringLiteral("Kiss Péter"), QStringLiteral("kiss.peter@ceg.test"));
    }
    // The old folder goes before the next init() makes one. Without this, make_unique would build
    // the new TestFolder while the old one was still alive.
    void cleanup() { m_folder.reset(); }

    void notificationBody()
    {
        const int doc = addDocument(QStringLiteral("K"), 12, m_worker,
                                    {{QStringLiteral("UTVE-18"), 2}, {QStringLiteral("KESZTYU"), 1500}});
        // The server outlives the single tests, so earlier mails may already be there. The mail
        // sent below is number before + 1.
        const int before = int(m_server.mails().size());
        ScriptedPrompter prompter;
        prompter.expectInfo(QStringLiteral("Levél elküldve: kiss.peter@ceg.test"));
        SendDocumentNotification(doc);
        QVERIFY(prompter.verify());
        // The count is compared before the mail is read, because mail() would return an empty
        // object for a mail that never came.
        QCOMPARE(m_server.mails().size(), before + 1);
        const QJsonObject mail = m_server.mail(before + 1);
        QCOMPARE(mail.value("subject").toString(), QStringLiteral("Értesítés bizonylat kiadásáról"));
        QCOMPARE(mail.value("mail_from").toString(), QStringLiteral("raktar@ceg.test"));
        QCOMPARE(mail.value("rcpt").toVariant().toStringList(), QStringList{QStringLiteral("kiss.peter@ceg.test")});
        QCOMPARE(mail.value("helo").toString(), QStringLiteral("varnelt"));
        QCOMPARE(mail.value("mailer").toString(), QStringLiteral("Kelvora"));
        // The server offers AUTH even without encryption, so false here shows that an empty user
        // name keeps the program from logging in.
        QCOMPARE(mail.value("authenticated").toBool(), false);
        // Document number 12 is padded to five digits, 00012, and 1500 is grouped as 1 500. A line
        // starts with a two-digit number and a space, then the name in 33 characters and another
        // space, so both quantities begin at the 38th character. The item code follows on a line
        // of its own, and its trailing spaces are part of the comparison.
        const QStringList expected = QStringList{
            QStringLiteral("T. Kiss Péter!"), QString(), QStringLiteral("Értesítés Kiadás kibocsátásáról."), QString(),
            QStringLiteral("Bizonylatszám: 00012"), QStringLiteral("Kiadás dátuma: 2024.03.15"), QString(),
            // 40 characters cut to 33; a short name padded so the quantities line up.
            QStringLiteral("01 Akkumulátoros ütvecsavarozó készl 2"), QStringLiteral("   UTVE-18        "),
            QStringLiteral("02 Védőkesztyű                       1 500"), QStringLiteral("   KESZTYU        ")} + kClosing;
        QCOMPARE(bodyLines(mail), expected);
    }

    // With no lines the heading's closing blank line meets the four of kClosing, so five blank
    // lines stand between the date and the generator line. The type letter V also changes the word
    // in the sentence about the issue.
    void documentWithoutLines()
    {
        const int doc = addDocument(QStringLiteral("V"), 4, m_worker, {});
        const int before = int(m_server.mails().size());
        ScriptedPrompter prompter;
        prompter.expectInfo(QStringLiteral("Levél elküldve"));
        SendDocumentNotification(doc);
        QVERIFY(prompter.verify());
        QCOMPARE(bodyLines(m_server.mail(before + 1)),
                 (QStringList{QStringLiteral("T. Kiss Péter!"), QString(), QStringLiteral("Értesítés Visszavét kibocsátásáról."),
                              QString(), QStringLiteral("Bizonylatszám: 00004"), QStringLiteral("Kiadás dátuma: 2024.03.15"),
                              QString()}
                  + kClosing));
    }

    // The server offers AUTH but no STARTTLS: with a user name nothing is
    // sent, least of all the password; without one the mail goes as before.
    void noPasswordWithoutEncryption()
    {
        // This is the login that the server's authenticator accepts. An attempt to log in would
        // therefore succeed and leave a trace, so the error below can only come from the program's
        // own refusal.
        RunSql(QStringLiteral("UPDATE mail SET username = 'raktar', pwd = 'titok'"));
        const int doc = addDocument(QStringLiteral("K"), 5, m_worker, {{QStringLiteral("KESZTYU"), 1}});
        const int before = int(m_server.mails().size());
        ScriptedPrompter prompter;
        // This program has no credential store (its session bus leads
        // nowhere): that is said, and the password asked for the send.
        prompter.expectWarning(QStringLiteral("nem lehet megőrizni"));
        prompter.expect(PromptKind::Text, QStringLiteral("127.0.0.1 levelezőkiszolgáló jelszava"), true, QStringLiteral("titok"));
        prompter.expectError(QStringLiteral("Hiba levélküldés közben:\r\n")
                             + QStringLiteral("A levelezőkiszolgáló nem titkosít; a jelszót nem küldöm el titkosítatlanul."));
        SendDocumentNotification(doc);
        QVERIFY(prompter.verify());
        // The error text must not repeat the password that was just typed.
        QVERIFY(!prompter.prompts().last().text.contains(QStringLiteral("titok")));
        QCOMPARE(m_server.mails().size(), before);
        // The authenticator writes auth.log before it judges a login, right or wrong. With no such
        // file, no password has reached this server.
        QVERIFY(!QFile::exists(QDir(m_server.outDir()).filePath(QStringLiteral("auth.log"))));
    }

    // Runs one failing send after another with a single prompter. verify() follows each send, so
    // an expected message cannot be met by a later case. The mail count is taken once here and
    // compared once at the end, which covers the whole series.
    void failures()
    {
        const int before = int(m_server.mails().size());
        ScriptedPrompter prompter;

        const int noAddress = addDocument(QStringLiteral("K"), 6, addWorker(QStringLiteral("Cím Nélküli")),
                                          {{QStringLiteral("KESZTYU"), 1}});
        prompter.expectError(QStringLiteral("Nincs E-mail cím megadva."));
        SendDocumentNotification(noAddress);
        QVERIFY(prompter.verify());

        // The server answers 550 to recipients that begin with "refuse", so this failure comes
        // from the server in the middle of the SMTP dialogue.
        const int refused = addDocument(QStringLiteral("K"), 7, addWorker(QStringLiteral("Elutasított"),
                                                                          QStringLiteral("refuse@ceg.test")),
                                        {{QStringLiteral("KESZTYU"), 1}});
        prompter.expectError(QStringLiteral("Hiba levélküldés közben:\r\n"));
        SendDocumentNotification(refused);
        QVERIFY(prompter.verify());
        // The expected text above is just the opening of the message; the server's own reply code
        // has to be in it as well.
        QVERIFY(prompter.prompts().last().text.contains(QStringLiteral("550")));

        // Nobody listening on the port.
        QTcpServer probe;
        // Listening and closing again yields a port number that was free a moment ago, so the
        // connection is refused at once and no timeout is waited for.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int closedPort = probe.serverPort();
        probe.close();
        RunSql(QStringLiteral("UPDATE mail SET port = ?"), {closedPort});
        const int doc = addDocument(QStringLiteral("K"), 8, m_worker, {{QStringLiteral("KESZTYU"), 1}});
        prompter.expectError(QStringLiteral("Hiba levélküldés közben:\r\n"));
        SendDocumentNotification(doc);
        QVERIFY(prompter.verify());

        // A recipient address that would smuggle a header or a command.
        RunSql(QStringLiteral("UPDATE mail SET port = ?"), {m_server.port()});
        const int injected = addDocument(QStringLiteral("K"), 9,
                                         addWorker(QStringLiteral("Trükkös"), QStringLiteral("a@ceg.test\r\nBcc: b@ceg.test")),
                                         {{QStringLiteral("KESZTYU"), 1}});
        prompter.expectError(QStringLiteral("Hiba levélküldés közben:\r\n"));
        SendDocumentNotification(injected);
        QVERIFY(prompter.verify());

        // Accents in the local part cannot travel without SMTPUTF8.
        const int accented = addDocument(QStringLiteral("K"), 10,
                                         addWorker(QStringLiteral("Józsi"), QStringLiteral("józsef@ceg.test")),
                                         {{QStringLiteral("KESZTYU"), 1}});
        prompter.expectError(QStringLiteral("Hiba levélküldés közben:\r\nHibás címzett: józsef@ceg.test"));
        SendDocumentNotification(accented);
        QVERIFY(prompter.verify());

        // Without a sender the server would take a bounce (MAIL FROM:<>).
        RunSql(QStringLiteral("UPDATE mail SET Emil = ''"));
        // doc has a valid recipient and the port is right again, so the empty sender is the one
        // thing left to fail.
        prompter.expectError(QStringLiteral("Nincs feladó e-mail cím megadva."));
        SendDocumentNotification(doc);
        QVERIFY(prompter.verify());
        QCOMPARE(m_server.mails().size(), before);
    }

    // A server whose certificate the company's own authority signed: with the
    // system's authorities alone the mail is refused, saying why in
    // Hungarian; with the company's authority file set it goes, encrypted,
    // the login too. A file that cannot be used is told before connecting.
    void companyCertificateAuthority_data()
    {
        // caFile is a name inside the test's temporary directory, or empty for no extra authority.
        // expected is a part of the final message, and sent tells whether a mail must arrive.
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("sent");
        // The %1 stands for the server's port, which is not known until the test has started its
        // server.
        QTest::newRow("the system's authorities only") << QString()
            << QStringLiteral("Hiba levélküldés közben:\r\nA levelezőkiszolgáló (127.0.0.1:%1) tanúsítványát ez a gép "
                              "nem fogadja el") << false;
        QTest::newRow("the company's authority") << QStringLiteral("ca.pem") << QStringLiteral("Levél elküldve: ") << true;
        // No step of the test creates this file.
        QTest::newRow("a missing file") << QStringLiteral("nincs.pem")
            << QStringLiteral("Hiba levélküldés közben:\r\nA tanúsítványkiadó fájlja nem használható: ") << false;
        // ca.key is a real PEM file, but it holds a private key and no certificate. The row shows
        // that the contents are checked, not just that the file can be read.
        QTest::newRow("not a certificate") << QStringLiteral("ca.key")
            << QStringLiteral("Nincs benne PEM formátumú tanúsítvány.") << false;
    }
    void companyCertificateAuthority()
    {
        QFETCH(QString, caFile);
        QFETCH(QString, expected);
        QFETCH(bool, sent);
#ifdef Q_OS_WIN
        QSKIP("the test's SMTP server and openssl are Linux programs here");
#endif
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            QSKIP("openssl is not installed");
        QTemporaryDir pki;
        // Runs openssl inside the temporary directory, so the commands can use bare file names. A
        // step that takes over a minute or returns an error gives false and stops the test at its
        // QVERIFY.
        const auto run = [&](const QStringList& args) {
            QProcess p;
            p.setWorkingDirectory(pki.path());
            p.start(openssl, args);
            return p.waitForFinished(60000) && p.exitCode() == 0;
        };
        QFile ext(pki.filePath(QStringLiteral("ext.cnf")));
        QVERIFY(ext.open(QIODevice::WriteOnly));
        // The program connects to an IP address, so the certificate has to name that address as a
        // subject alternative name of type IP. The signing step reads this file through -extfile.
        ext.write("subjectAltName=IP:127.0.0.1\n");
        ext.close();
        // Makes the authority: a key and a certificate signed with it. -nodes leaves the keys
        // without a passphrase, so neither openssl nor the Python server stops to ask for one.
        QVERIFY(run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "3",
                     "-subj", "/CN=Teszt Kft. tanúsítványkiadó"}));
        QVERIFY(run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "srv.key", "-out", "srv.csr", "-subj", "/CN=127.0.0.1"}));
        // Signs the server's request with the authority's key. It needs the files of both earlier
        // steps, so the three commands have to stay in this order.
        QVERIFY(run({"x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                     "srv.pem", "-days", "3", "-extfile", "ext.cnf"}));
        // A server of its own for each row, so its mails count from zero and the one that arrives
        // is number 1.
        SmtpServer server;
        QVERIFY(server.start(pki.filePath(QStringLiteral("srv.pem")), pki.filePath(QStringLiteral("srv.key"))));
        RunSql(QStringLiteral("UPDATE mail SET port = ?, username = 'raktar', pwd = 'titok'"), {server.port()});
        const QString before = Beall().mailCaFile;
        // The setting is shared by the whole program. A failed QVERIFY or QCOMPARE returns from
        // the function early, and the guard restores the old value then too.
        auto back = qScopeGuard([&] { Beall().mailCaFile = before; });
        // An empty name must stay an empty setting; joined with the directory it would become a
        // path and no longer mean "none".
        Beall().mailCaFile = caFile.isEmpty() ? QString() : pki.filePath(caFile);

        const int doc = addDocument(QStringLiteral("K"), 12, m_worker, {{QStringLiteral("KESZTYU"), 1}});
        ScriptedPrompter prompter;
        // No credential store here: the password is asked for the send.
        prompter.expectWarning(QStringLiteral("nem lehet megőrizni"));
        prompter.expect(PromptKind::Text, QStringLiteral("127.0.0.1 levelezőkiszolgáló jelszava"), true, QStringLiteral("titok"));
        prompter.expect(sent ? PromptKind::Info : PromptKind::Error,
                        expected.contains(QStringLiteral("%1")) ? expected.arg(server.port()) : expected);
        SendDocumentNotification(doc);
        QVERIFY(prompter.verify());
        QVERIFY(!prompter.prompts().last().text.contains(QStringLiteral("titok")));
        QCOMPARE(server.mails().size(), sent ? 1 : 0);
        if (sent) {
            // The server records both flags from the session in which the mail came: it was
            // encrypted, and the login was accepted.
            QVERIFY(server.mail(1).value(QStringLiteral("tls")).toBool());
            QVERIFY(server.mail(1).value(QStringLiteral("authenticated")).toBool());
        }
    }

    // An accented domain travels in its IDNA form, in the envelope and in To.
    void accentedDomain()
    {
        const int doc = addDocument(QStringLiteral("K"), 11,
                                    addWorker(QStringLiteral("Cég Béla"), QStringLiteral("bela@cég.test")),
                                    {{QStringLiteral("KESZTYU"), 1}});
        const int before = int(m_server.mails().size());
        ScriptedPrompter prompter;
        // The user still sees the address as it was entered; the converted form is checked further
        // down, in what the server received.
        prompter.expectInfo(QStringLiteral("Levél elküldve: bela@cég.test"));
        SendDocumentNotification(doc);
        QVERIFY(prompter.verify());
        QCOMPARE(m_server.mails().size(), before + 1);
        const QJsonObject mail = m_server.mail(before + 1);
        // Only the domain is converted: "cég" becomes "xn--cg-bja", while "bela" and ".test" stay
        // as they are.
        QCOMPARE(mail.value("rcpt").toVariant().toStringList(), QStringList{QStringLiteral("bela@xn--cg-bja.test")});
        QCOMPARE(mail.value("to").toString(), QStringLiteral("bela@xn--cg-bja.test"));
    }

    void mailClientArguments()
    {
        // An address that starts with dashes looks like an option. Behind "mailto:" it is one
        // plain argument, and the real --attach keeps the PDF path as its value.
        QCOMPARE(MailHandOffArguments(QStringLiteral("Bizonylat küldés"), QStringLiteral("Bizonylat küldés"),
                                      QStringLiteral("/pdf/K00012.pdf"), QStringLiteral("--attach@x.hu")),
                 (QStringList{"--utf8", "--subject", "Bizonylat küldés", "--body", "Bizonylat küldés", "--attach",
                              "/pdf/K00012.pdf", "mailto:--attach@x.hu"}));
        // Empty values leave out their options altogether, so no --subject or --attach is left
        // without a value and no bare "mailto:" appears.
        QCOMPARE(MailHandOffArguments(QString(), QString(), QString(), QString()), QStringList{"--utf8"});
    }

private:
    // Lives as long as the test object, so the Python process ends after the last test.
    SmtpServer m_server;
    std::unique_ptr<TestFolder> m_folder;
    int m_worker = 0;
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included here, below the class.
QTEST_MAIN(TestDocumentPrintMail)
#include "tst_DocumentPrintMail.moc"
