#include "support/KeyringDaemon.h"

#include <QElapsedTimer>
#include <QThread>

#ifndef Q_OS_WIN
#include <signal.h>
#endif

KeyringDaemon::KeyringDaemon()
{
#ifdef Q_OS_WIN
    m_failure = QStringLiteral("the Secret Service daemons are Linux programs");
#else
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--fork"), QStringLiteral("--print-address=1"),
               QStringLiteral("--print-pid=1")});
    if (!bus.waitForFinished(10000) || bus.exitCode() != 0) {
        m_failure = QStringLiteral("dbus-daemon did not start: ") + QString::fromLocal8Bit(bus.readAllStandardError());
        return;
    }
    const QStringList lines = QString::fromLocal8Bit(bus.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 2) {
        m_failure = QStringLiteral("dbus-daemon gave no address");
        return;
    }
    const QString address = lines.at(0).trimmed();
    m_busPid = lines.at(1).trimmed().toLongLong();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    m_keyring.setProcessEnvironment(env);
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                    {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted(10000)) {
        m_failure = QStringLiteral("gnome-keyring-daemon did not start");
        return;
    }
    // The login keyring's password, read once from standard input.
    m_keyring.write("kelvora-teszt");
    m_keyring.waitForBytesWritten(5000);
    m_keyring.closeWriteChannel();
    // Ready once it owns the Secret Service's name on the bus; asking the
    // store before would have the bus start a keyring of its own.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        QProcess ask;
        ask.setProcessEnvironment(env);
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
                   QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                   QStringLiteral("string:org.freedesktop.secrets")});
        if (ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true"))
            return;
        QThread::msleep(100);
    }
    m_failure = QStringLiteral("gnome-keyring-daemon did not come onto the bus: ")
        + QString::fromLocal8Bit(m_keyring.readAllStandardError() + m_keyring.readAllStandardOutput())
        + QStringLiteral(" (state %1, exit %2, bus %3)").arg(int(m_keyring.state())).arg(m_keyring.exitCode()).arg(address);
#endif
}

KeyringDaemon::~KeyringDaemon()
{
#ifndef Q_OS_WIN
    if (m_keyring.state() != QProcess::NotRunning) {
        m_keyring.terminate();
        if (!m_keyring.waitForFinished(5000))
            m_keyring.kill();
        m_keyring.waitForFinished(5000);
    }
    if (m_busPid > 0)
        ::kill(pid_t(m_busPid), SIGTERM);
#endif
}
