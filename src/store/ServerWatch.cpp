#include "store/ServerWatch.h"

#include "platform/SocketShutdown.h"
#include "store/Database.h"
#include "store/SqlDialect.h"

#include <QSqlDriver>

#include <libpq-fe.h>

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

namespace {
int g_limitSeconds = 120;

// One watcher thread for the process, armed by one statement at a time.
// Qt's thread and wait condition: the Windows toolchain's C++ library may
// lack std::thread.
class Watcher : public QThread
{
public:
    QMutex mutex;
    QWaitCondition wake;
    quint64 armedTicket = 0;
    quint64 firedTicket = 0;
    quint64 nextTicket = 0;
    qintptr socket = -1;
    QDeadlineTimer deadline;

    Watcher() { start(); }

protected:
    void run() override
    {
        QMutexLocker lock(&mutex);
        for (;;) {
            if (armedTicket == 0) {
                wake.wait(&mutex);
                continue;
            }
            const quint64 ticket = armedTicket;
            if (!wake.wait(&mutex, deadline) && armedTicket == ticket && deadline.hasExpired()) {
                firedTicket = ticket;
                ShutdownSocket(socket);
                armedTicket = 0;
            }
        }
    }
};

Watcher& watcher()
{
    static Watcher* w = new Watcher; // runs as long as the process
    return *w;
}

qintptr socketOf(const QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0))
        return -1;
    PGconn* conn = *static_cast<PGconn* const*>(v.constData());
    return conn ? qintptr(PQsocket(conn)) : -1;
}
} // namespace

ServerWatch::ServerWatch(const QSqlDatabase& db)
{
    if (!SqlDialect::isServer(db) || db.connectionName() != Database::connectionName())
        return;
    const qintptr socket = socketOf(db);
    if (socket < 0)
        return;
    Watcher& w = watcher();
    QMutexLocker lock(&w.mutex);
    if (w.armedTicket != 0)
        return; // a statement of another thread is watched already
    m_ticket = ++w.nextTicket;
    w.armedTicket = m_ticket;
    w.socket = socket;
    w.deadline = QDeadlineTimer(qint64(hungAfterSeconds()) * 1000);
    w.wake.wakeOne();
}

ServerWatch::~ServerWatch()
{
    if (m_ticket == 0)
        return;
    Watcher& w = watcher();
    QMutexLocker lock(&w.mutex);
    if (w.armedTicket == m_ticket) {
        w.armedTicket = 0;
        w.wake.wakeOne();
    }
}

bool ServerWatch::fired() const
{
    if (m_ticket == 0)
        return false;
    Watcher& w = watcher();
    QMutexLocker lock(&w.mutex);
    return w.firedTicket == m_ticket;
}

int ServerWatch::timeLimitSeconds()
{
    return g_limitSeconds;
}

void ServerWatch::setTimeLimitSeconds(int seconds)
{
    g_limitSeconds = qMax(1, seconds);
}

int ServerWatch::hungAfterSeconds()
{
    // A live server has ended the statement by its limit; one that has not
    // answered a while later is not working at all.
    return g_limitSeconds + qMax(3, g_limitSeconds / 4);
}

QString ServerWatch::hungText()
{
    return QStringLiteral("Az adatbázis-kiszolgáló %1 másodpercig nem válaszolt, ezért a program bontotta vele a "
                          "kapcsolatot. Amit a művelet írt volna, az vagy egészében megtörtént, vagy semmi sem "
                          "változott; a következő műveletnél a program újra kapcsolódik.")
        .arg(hungAfterSeconds());
}
