// The mail password kept by each seat's credential store: the real Secret
// Service (a keyring daemon started for the test, read back by libsecret's
// own secret-tool), the move of an older store's password out of table
// `mail`, and the question asked once per seat.
#include "movements/DocumentMail.h"
#include "movements/MailPassword.h"
#include "platform/CredentialStore.h"
#include "store/Database.h"
#include "store/SqlHelpers.h"
#include "support/KeyringDaemon.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

class TestMailPassword : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_keyring = std::make_unique<KeyringDaemon>();
        if (!m_keyring->failure().isEmpty())
            QSKIP(qPrintable(m_keyring->failure()));
    }
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        QVERIFY(m_folder->openDatabase());
    }
    void cleanup() { m_folder.reset(); }
    void cleanupTestCase() { m_keyring.reset(); }

    // Written, read back by another reader, replaced, removed.
    void storeRoundTrip()
    {
        const QString key = QStringLiteral("smtp:próba@smtp.ceg.test:587");
        const QString secret = QStringLiteral("Árvíztűrő tükörfúrógép \"1\" ; $x");
        QString error;
        QCOMPARE(int(CredentialStore::read(key, nullptr, &error)), int(CredentialStore::Result::NotFound));
        QCOMPARE(int(CredentialStore::write(key, secret, &error)), int(CredentialStore::Result::Ok));
        QString back;
        QCOMPARE(int(CredentialStore::read(key, &back, &error)), int(CredentialStore::Result::Ok));
        QCOMPARE(back, secret);
        QCOMPARE(secretTool(key), secret);
        QCOMPARE(int(CredentialStore::write(key, QStringLiteral("új"), &error)), int(CredentialStore::Result::Ok));
        QCOMPARE(secretTool(key), QStringLiteral("új"));
        QCOMPARE(int(CredentialStore::remove(key, &error)), int(CredentialStore::Result::Ok));
        QCOMPARE(int(CredentialStore::read(key, &back, &error)), int(CredentialStore::Result::NotFound));
        QCOMPARE(int(CredentialStore::remove(key, &error)), int(CredentialStore::Result::NotFound));
    }

    // An older store's password leaves the shared table for the seat at
    // the first send, and the store's file no longer holds it.
    void olderPasswordMovesToTheSeat()
    {
        const QString secret = QStringLiteral("régi-titok-4711");
        RunSql(QStringLiteral("UPDATE mail SET host = 'smtp.ceg.test', port = 587, username = 'raktar', pwd = ?"), {secret});
        ScriptedPrompter prompter; // nothing is asked
        for (int i = 0; i < 2; ++i) {
            QString sender;
            SmtpSettings s = ReadMailSettings(&sender);
            QVERIFY(MailPassword::prepare(s, s.password));
            QCOMPARE(s.password, secret);
        }
        QVERIFY(prompter.verify());
        QCOMPARE(QueryStr(QStringLiteral("SELECT pwd FROM mail")), QString());
        QCOMPARE(secretTool(QStringLiteral("smtp:raktar@smtp.ceg.test:587")), secret);
        if (!TestFolder::onServer()) {
            const QString file = Database::filePath(Database::dataFolder());
            Database::close();
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(!f.readAll().contains(secret.toUtf8()));
        }
    }

    // A seat without the password asks once and keeps the answer; a
    // cancelled question sends nothing; no login, no question.
    void askedOncePerSeat()
    {
        RunSql(QStringLiteral("UPDATE mail SET host = 'mail.ceg.test', port = 25, username = 'iroda', pwd = ''"));
        ScriptedPrompter prompter;
        QString sender;
        SmtpSettings s = ReadMailSettings(&sender);
        prompter.expect(PromptKind::Text, QStringLiteral("mail.ceg.test levelezőkiszolgáló jelszava"), false);
        QVERIFY(!MailPassword::prepare(s, s.password));
        prompter.expect(PromptKind::Text, QStringLiteral("felhasználó: iroda"), true, QStringLiteral("kulcs 1"));
        QVERIFY(MailPassword::prepare(s, s.password));
        QCOMPARE(s.password, QStringLiteral("kulcs 1"));
        QVERIFY(prompter.verify());
        QVERIFY(prompter.prompts().last().extra.toList().value(0).toString() == QStringLiteral("*"));
        SmtpSettings again = ReadMailSettings(&sender);
        QVERIFY(MailPassword::prepare(again, again.password));
        QCOMPARE(again.password, QStringLiteral("kulcs 1"));
        // The settings window's word replaces it for this seat.
        QCOMPARE(MailPassword::storeForThisSeat(again, QStringLiteral("kulcs 2")), QString());
        QCOMPARE(MailPassword::readForThisSeat(again), QStringLiteral("kulcs 2"));
        SmtpSettings anonymous;
        anonymous.host = QStringLiteral("mail.ceg.test");
        QVERIFY(MailPassword::prepare(anonymous, QString()));
        QVERIFY(anonymous.password.isEmpty());
        QVERIFY(prompter.verify());
    }

private:
    // libsecret's own command-line reader, by the attribute alone.
    static QString secretTool(const QString& key)
    {
#ifdef Q_OS_WIN
        Q_UNUSED(key);
        return QString();
#else
        QProcess tool;
        tool.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("kulcs"), key});
        if (!tool.waitForFinished(15000))
            return QStringLiteral("(secret-tool did not answer)");
        return QString::fromUtf8(tool.readAllStandardOutput());
#endif
    }

    std::unique_ptr<KeyringDaemon> m_keyring;
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestMailPassword)
#include "tst_MailPassword.moc"
