#include "store/ServerWait.h"

#include "base/Services.h"
#include "platform/SocketShutdown.h"
#include "store/Database.h"

#include <QThread>

#include <libpq-fe.h>

namespace {
// How long a cancelled statement may take to end before the connection is
// ended instead: a live server answers a cancel at once.
constexpr int kCancelGraceMs = 2000;
}

ServerWait::ServerWait(pg_conn* conn, const QSqlDatabase& db)
    : m_conn(conn)
    // The window is the seat's own: the maintenance tool's long work waits.
    , m_watched(db.connectionName() == Database::connectionName())
{
    m_clock.start();
}

int ServerWait::windowDelayMs()
{
    return 3000;
}

QString ServerWait::givenUpText()
{
    return QStringLiteral("A kiszolgáló nem válaszolt, ezért a program megszakította a műveletet és bontotta vele a "
                          "kapcsolatot. Amit a művelet írt volna, az vagy egészében megtörtént, vagy semmi sem "
                          "változott; a következő műveletnél a program újra kapcsolódik.");
}

QString ServerWait::cancelledText()
{
    return QStringLiteral("A műveletet a kérésére megszakítottam, mielőtt a kiszolgáló befejezte volna; semmi sem "
                          "változott.");
}

void ServerWait::cancel()
{
    PGcancel* request = PQgetCancel(m_conn);
    if (!request)
        return;
    // PQcancel connects to the server anew and waits for it: a network that
    // is gone must not freeze the seat in it.
    QThread* thread = QThread::create([request] {
        char error[256];
        PQcancel(request, error, int(sizeof error));
        PQfreeCancel(request);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

bool ServerWait::next()
{
    const qintptr socket = PQsocket(m_conn);
    for (;;) {
        if (!PQconsumeInput(m_conn) || !PQisBusy(m_conn))
            return true;
        const qint64 waited = m_clock.elapsed();
        if (m_cancelledAt >= 0) {
            if (waited - m_cancelledAt >= kCancelGraceMs) {
                ShutdownSocket(socket);
                PQconsumeInput(m_conn);
                return false;
            }
            WaitForSocketReadable(socket, 50);
            continue;
        }
        const auto& window = services().waitForServer;
        if (!m_watched || !window || waited < windowDelayMs()) {
            WaitForSocketReadable(socket, m_watched && window ? int(windowDelayMs() - waited) : 1000);
            continue;
        }
        if (!window(int(waited))) {
            cancel();
            m_cancelledAt = waited;
            continue;
        }
        WaitForSocketReadable(socket, 30);
    }
}
