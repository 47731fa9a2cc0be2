#pragma once

#include <QSqlDatabase>
#include <QString>

// A seat's statement on a server that neither answers nor ends (the
// server's process stopped, the network silently gone): the session's own
// time limit cannot end it, so once that limit and a margin have passed the
// seat ends the connection itself. The blocked call then returns with the
// connection lost, told by hungText(), instead of a frozen seat. Only the
// main connection is watched: the maintenance tool's long work has no limit.
class ServerWatch
{
public:
    explicit ServerWatch(const QSqlDatabase& db);
    ~ServerWatch();
    ServerWatch(const ServerWatch&) = delete;
    ServerWatch& operator=(const ServerWatch&) = delete;

    // True when this watch ended the connection.
    bool fired() const;

    // The seat's statement time limit (the session's statement_timeout).
    static int timeLimitSeconds();
    static void setTimeLimitSeconds(int seconds);
    // How long a statement may go unanswered before the connection is ended.
    static int hungAfterSeconds();
    static QString hungText();

private:
    quint64 m_ticket = 0;
};
