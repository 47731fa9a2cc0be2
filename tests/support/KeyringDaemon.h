#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private Secret Service for one test program: a D-Bus session bus and a
// gnome-keyring daemon with an unlocked keyring in a temporary folder, the
// program's DBUS_SESSION_BUS_ADDRESS pointed at it. Start it before the
// first use of the credential store (libsecret keeps its first bus).
// Every other test runs on a bus address that leads nowhere (CTest sets
// it), so no test reaches a desktop's own keyring.
class KeyringDaemon
{
public:
    KeyringDaemon();
    ~KeyringDaemon();
    // Empty when running, else why not (the caller skips).
    QString failure() const { return m_failure; }

private:
    QTemporaryDir m_dir;
    QProcess m_keyring;
    qint64 m_busPid = 0;
    QString m_failure;
};
