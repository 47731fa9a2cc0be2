/*
 * Recognises a PostgreSQL address by its scheme, splits it into user, host, port and database, and
 * writes it back for display. The parser cuts from the outside in: database after the first slash,
 * user before the last @, port after the last colon. Percent-decoding follows the cuts, so an
 * encoded slash or colon is not taken for a separator.
 */
#include "store/ServerAddress.h"

#include <QUrl>

bool ServerAddress::isServerAddress(const QString& text)
{
    const QString t = text.trimmed();
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// Fills a local address and copies it to out only at the end, so a false return leaves *out
// untouched; out may be null for a mere check.
bool ServerAddress::parse(const QString& text, ServerAddress* out)
{
    if (!isServerAddress(text))
        return false;
    const QString t = text.trimmed();
    const QString rest = t.mid(t.indexOf(QLatin1String("://")) + 3);
    const int slash = rest.indexOf(QLatin1Char('/'));
    if (slash <= 0)
        return false;
    QString authority = rest.left(slash);
    QString database = rest.mid(slash + 1);
    const int query = database.indexOf(QLatin1Char('?'));
    if (query >= 0)
        database.truncate(query);
    ServerAddress a;
    const int at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        QString user = authority.left(at);
        // A password written into the address is not taken: it would sit
        // in the settings file in the clear.
        const int colon = user.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            user.truncate(colon);
        a.user = QUrl::fromPercentEncoding(user.toUtf8());
        authority = authority.mid(at + 1);
    }
    const int colon = authority.lastIndexOf(QLatin1Char(':'));
    // An IPv6 host without a port ends in a bracket and its colons are its own: [::1] keeps port
    // 5432, [::1]:5433 is cut after the bracket.
    if (colon >= 0 && !authority.endsWith(QLatin1Char(']'))) {
        bool ok = false;
        a.port = authority.mid(colon + 1).toInt(&ok);
        if (!ok || a.port <= 0 || a.port > 65535)
            return false;
        authority.truncate(colon);
    }
    a.host = QUrl::fromPercentEncoding(authority.toUtf8());
    if (a.host.startsWith(QLatin1Char('[')) && a.host.endsWith(QLatin1Char(']')))
        a.host = a.host.mid(1, a.host.size() - 2);
    a.database = QUrl::fromPercentEncoding(database.toUtf8());
    if (a.host.isEmpty() || a.database.isEmpty())
        return false;
    if (out)
        *out = a;
    return true;
}

QString ServerAddress::display() const
{
    // A socket folder is encoded again, or its first slash would end the host.
    QString host_ = host.startsWith(QLatin1Char('/')) ? QString::fromUtf8(QUrl::toPercentEncoding(host)) : host;
    QString u = user.isEmpty() ? QString() : QString::fromUtf8(QUrl::toPercentEncoding(user)) + QLatin1Char('@');
    // Concatenated, not arg(): an encoded socket folder holds "%2F".
    return QStringLiteral("postgresql://") + u + host_ + QLatin1Char(':') + QString::number(port) + QLatin1Char('/')
        + database;
}
