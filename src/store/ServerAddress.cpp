/*
 * Turns the address text of a PostgreSQL server into its parts and back, and derives from them
 * what a connection needs. parse() cuts the text at its separators first and percent-decodes each
 * piece afterwards, so an encoded separator stays inside its piece. sslMode() and connectOptions()
 * then work on the options parse() collected, falling back on isLocal() where the address names no
 * TLS mode. withOption() edits the text itself without parsing it, leaving the other options as
 * they were written.
 */
#include "store/ServerAddress.h"

#include <QStringList>
#include <QUrl>

bool ServerAddress::isServerAddress(const QString& text)
{
    const QString t = text.trimmed();
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

bool ServerAddress::parse(const QString& text, ServerAddress* out)
{
    if (!isServerAddress(text))
        return false;
    const QString t = text.trimmed();
    const QString rest = t.mid(t.indexOf(QLatin1String("://")) + 3);
    const int slash = rest.indexOf(QLatin1Char('/'));
    // The first slash ends the host part, which is why a socket folder must come encoded. Zero
    // means nothing stands before the slash, -1 that no database follows; both are refused.
    if (slash <= 0)
        return false;
    QString authority = rest.left(slash);
    QString database = rest.mid(slash + 1);
    const int query = database.indexOf(QLatin1Char('?'));
    ServerAddress a;
    if (query >= 0) {
        // The libpq options an administrator may write after the database:
        // TLS and certificates, timeouts. A password is never among them.
        static const QStringList known = {
            QStringLiteral("sslmode"), QStringLiteral("sslrootcert"), QStringLiteral("sslcert"), QStringLiteral("sslkey"),
            QStringLiteral("sslcrl"), QStringLiteral("sslcrldir"), QStringLiteral("sslsni"),
            QStringLiteral("ssl_min_protocol_version"), QStringLiteral("channel_binding"), QStringLiteral("gssencmode"),
            QStringLiteral("target_session_attrs"), QStringLiteral("connect_timeout"), QStringLiteral("tcp_user_timeout"),
            QStringLiteral("keepalives_idle"), QStringLiteral("keepalives_interval"), QStringLiteral("keepalives_count"),
            QStringLiteral("krbsrvname")};
        for (const QString& pair : database.mid(query + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            // The pair is cut at its first equals sign before decoding, and the value is
            // everything after it, so a value may itself hold equals signs or an encoded "&".
            const QString key = QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 0, 0).toUtf8()).trimmed();
            const QString value = QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
            if (!known.contains(key)) {
                if (out)
                    out->problem = QStringLiteral("Ismeretlen kapcsolati beállítás a címben: %1").arg(key);
                return false;
            }
            // The driver takes its options separated by semicolons.
            if (value.contains(QLatin1Char(';'))) {
                if (out)
                    out->problem = QStringLiteral("A(z) %1 beállítás értékében nem lehet pontosvessző.").arg(key);
                return false;
            }
            a.options.append({key, value});
        }
        database.truncate(query);
    }
    // The last @ separates user and host, so "anna@corp@db1" gives the user anna@corp.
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
    // A closing bracket at the end means the last colon belongs to an IPv6 address such as [::1],
    // not to a port; [::1]:5433 still has its port read.
    if (colon >= 0 && !authority.endsWith(QLatin1Char(']'))) {
        bool ok = false;
        a.port = authority.mid(colon + 1).toInt(&ok);
        // A colon with nothing after it fails here too, since toInt() refuses an empty text.
        if (!ok || a.port <= 0 || a.port > 65535)
            return false;
        authority.truncate(colon);
    }
    a.host = QUrl::fromPercentEncoding(authority.toUtf8());
    // The brackets only serve the address text; without them isLocal() can recognise ::1.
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
    // A socket folder is encoded again, otherwise its first slash would end the host when the text
    // is parsed.
    QString host_ = host.startsWith(QLatin1Char('/')) ? QString::fromUtf8(QUrl::toPercentEncoding(host)) : host;
    QString u = user.isEmpty() ? QString() : QString::fromUtf8(QUrl::toPercentEncoding(user)) + QLatin1Char('@');
    // Concatenated, not arg(): an encoded socket folder holds "%2F".
    return QStringLiteral("postgresql://") + u + host_ + QLatin1Char(':') + QString::number(port) + QLatin1Char('/')
        + database;
}

bool ServerAddress::isLocal() const
{
    return host.startsWith(QLatin1Char('/')) || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

QString ServerAddress::sslMode() const
{
    // The first sslmode wins if the address repeats it.
    for (const auto& [key, value] : options)
        if (key == QLatin1String("sslmode"))
            return value;
    return isLocal() ? QStringLiteral("prefer") : QStringLiteral("require");
}

QString ServerAddress::connectOptions() const
{
    // Each value quoted as libpq's connection string quotes it, so that a
    // path with blanks or quotes stays one value.
    const auto quoted = [](QString v) {
        // Backslashes are doubled before quotes are escaped; in the other order the backslash
        // added in front of a quote would be doubled as well and the quote would end the value.
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        v.replace(QLatin1Char('\''), QLatin1String("\\'"));
        return QLatin1Char('\'') + v + QLatin1Char('\'');
    };
    // sslmode is written even when the address has none, so the default of sslMode() takes effect.
    // The loop below skips the key to avoid sending it twice.
    QStringList out{QStringLiteral("sslmode=") + quoted(sslMode())};
    for (const auto& [key, value] : options)
        if (key != QLatin1String("sslmode"))
            out << key + QLatin1Char('=') + quoted(value);
    return out.join(QLatin1Char(';'));
}

QString ServerAddress::withOption(const QString& text, const QString& key, const QString& value)
{
    const QString t = text.trimmed();
    const int query = t.indexOf(QLatin1Char('?'));
    const QString base = query < 0 ? t : t.left(query);
    QStringList pairs = query < 0 ? QStringList() : t.mid(query + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    // Slashes, colons and backslashes stay readable for file paths; characters such as "&" or "%"
    // are encoded, so the value cannot split into another option.
    const QString encoded = key + QLatin1Char('=') + QString::fromUtf8(QUrl::toPercentEncoding(value, "/:\\"));
    bool placed = false;
    // Going backwards keeps the remaining indexes valid after a removal. The last occurrence of
    // the key takes the new value and earlier ones are dropped: setting sslmode to verify-full in
    // "sslmode=require&connect_timeout=5&sslmode=prefer" leaves
    // "connect_timeout=5&sslmode=verify-full".
    for (int i = pairs.size() - 1; i >= 0; --i) {
        if (QUrl::fromPercentEncoding(pairs.at(i).section(QLatin1Char('='), 0, 0).toUtf8()) != key)
            continue;
        if (value.isEmpty() || placed)
            pairs.removeAt(i);
        else
            pairs[i] = encoded;
        placed = true;
    }
    if (!placed && !value.isEmpty())
        pairs << encoded;
    return pairs.isEmpty() ? base : base + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}
