#pragma once

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>

struct pg_conn;

// The wait for a server's answer to what was sent with libpq's
// asynchronous calls (PQsendQuery) on the main connection. For a few
// seconds it only waits on the socket, as a blocking call would; then the
// wait window (Services::waitForServer: "A kiszolgáló nem válaszol…", with
// "Mégsem") is kept painted. "Mégsem" asks the server to cancel the
// statement (PQcancel, from a thread of its own: it connects anew); a
// server that does not answer that either (its process stopped, the
// network gone) has the connection ended, and the operation is reported as
// cut off, never as done.
class ServerWait
{
public:
    ServerWait(pg_conn* conn, const QSqlDatabase& db);

    // Waits until the next result can be read without blocking (or the
    // connection failed: PQgetResult then tells). False when the user gave
    // up and the connection was ended: the caller throws givenUpText().
    bool next();

    // True once the user asked for the statement to be cancelled; a live
    // server then answers with the statement failed (cancelledText()).
    bool cancelled() const { return m_cancelledAt >= 0; }

    // The wait before the window is shown.
    static int windowDelayMs();
    static QString givenUpText();
    static QString cancelledText();

private:
    void cancel();

    pg_conn* m_conn;
    bool m_watched = false;
    QElapsedTimer m_clock;
    qint64 m_cancelledAt = -1;
};
