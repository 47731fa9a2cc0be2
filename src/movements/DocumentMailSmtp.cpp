/*
 * Builds a MIME message from a MailMessage and sends it through libcurl's SMTP client.
 * SendSmtpMail checks host, sender and recipient before it creates a curl handle, then puts the
 * ASCII forms of the addresses in a copy, so the envelope and the headers agree. The composed
 * message waits in an UploadState, from which readMessage feeds libcurl while curl_easy_perform
 * runs. A failed transfer is reported as a Hungarian explanation followed by libcurl's own text.
 */
#include "movements/DocumentMailSmtp.h"

#include "platform/CurlTrust.h"

#include <QLocale>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace {

// Printable ASCII goes into a header as it is; anything else turns the whole text into one Base64
// encoded word, so "É" becomes =?UTF-8?B?w4k=?=. Control characters count as not printable, so a
// line break in a subject is encoded too and cannot start a header of its own.
QByteArray encodedWord(const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126)
            ascii = false;
    if (ascii)
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// Quoted-printable (RFC 2045) of one line without its line end.
void appendQuotedPrintable(QByteArray& out, const QByteArray& line)
{
    // The work is done on UTF-8 bytes, not characters: "é" is the two bytes C3 A9 and comes out as
    // =C3=A9.
    static const char hex[] = "0123456789ABCDEF";
    int column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line.at(i));
        const bool last = i == line.size() - 1;
        QByteArray piece;
        // A blank or tab stays readable inside the line but is encoded in last place, where mail
        // transport may strip it: "a " becomes a=20.
        if ((c == ' ' || c == '\t') && !last)
            piece = QByteArray(1, char(c));
        else if (c >= 33 && c <= 126 && c != '=')
            piece = QByteArray(1, char(c));
        else {
            piece = "=";
            piece += hex[c >> 4];
            piece += hex[c & 15];
        }
        // An encoded line may have 76 characters, and the "=" of a soft break needs one of them,
        // which leaves 75. A piece is measured whole so that an =XX is never split: at column 73
        // an =C3 would reach 76 and moves to the next line, while a single letter still fits.
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += int(piece.size());
    }
}

// The message and how far libcurl has read it. SendSmtpMail keeps it on its stack, where it must
// stay until the transfer ends.
struct UploadState {
    QByteArray data;
    qsizetype position = 0;
};

// libcurl's read callback: copies as much as fits and moves the position on. Returning 0 tells
// libcurl that the message is complete. With a buffer of 65536 bytes, a message of 100000 bytes
// goes out as 65536, then 34464, then 0.
size_t readMessage(char* buffer, size_t size, size_t count, void* user)
{
    auto* state = static_cast<UploadState*>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype left = state->data.size() - state->position;
    const qsizetype n = qMin(room, left);
    if (n > 0) {
        std::memcpy(buffer, state->data.constData() + state->position, size_t(n));
        state->position += n;
    }
    return size_t(n);
}

void initCurl()
{
    // libcurl's global setup must run once per process, before the first handle. call_once also
    // makes a second thread wait until the first has finished it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool plainHost(const QString& host)
{
    // The host becomes part of a URL, where characters such as "/", "@" or "?" would change its
    // meaning, so only listed characters pass. Colon and brackets are there for IPv6 addresses,
    // and letters beyond ASCII pass as well.
    if (host.isEmpty())
        return false;
    for (QChar c : host)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_')
              || c == QLatin1Char(':') || c == QLatin1Char('[') || c == QLatin1Char(']')))
            return false;
    return true;
}

}

bool IsPlainMailAddress(const QString& address)
{
    return !AsciiMailAddress(address).isEmpty();
}

QString AsciiMailAddress(const QString& address)
{
    if (address.count(QLatin1Char('@')) != 1 || address.startsWith(QLatin1Char('@'))
        || address.endsWith(QLatin1Char('@')))
        return {};
    // A blank or control character could break a header line, and the listed punctuation could
    // turn one address into a list or a display name. What passes is a single bare address.
    for (QChar c : address)
        if (c.unicode() <= 32 || c.unicode() == 127 || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('"'))
            return {};
    const QString local = address.section(QLatin1Char('@'), 0, 0);
    const QString domain = address.section(QLatin1Char('@'), 1);
    // Only the domain has an ASCII form to convert to, so a local part with other characters is
    // refused. 127 was already refused above.
    for (QChar c : local)
        if (c.unicode() > 126)
            return {};
    // toAce gives an empty result for a domain it cannot convert, which makes the whole address
    // unusable. "példa.hu" becomes "xn--plda-bpa.hu".
    const QByteArray ace = QUrl::toAce(domain);
    if (ace.isEmpty())
        return {};
    return local + QLatin1Char('@') + QString::fromLatin1(ace);
}

QByteArray ComposeMailMessage(const MailMessage& message, const QDateTime& now)
{
    QByteArray out;
    // The offset is in minutes, and the sign is written separately so that division and remainder
    // work on a positive number: 120 gives +0200, -210 gives -0330.
    const int offset = now.offsetFromUtc() / 60;
    const QByteArray zone = QByteArray(offset < 0 ? "-" : "+")
        + QByteArray::number(qAbs(offset) / 60).rightJustified(2, '0')
        + QByteArray::number(qAbs(offset) % 60).rightJustified(2, '0');
    // The C locale gives the English day and month names that the Date header requires, whatever
    // language the seat uses.
    out += "Date: " + QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + ' ' + zone
        + "\r\n";
    // The addresses are written without any encoding or check. SendSmtpMail passes their ASCII
    // forms; another caller has to see to that itself.
    out += "From: " + message.from.toUtf8() + "\r\n";
    out += "To: " + message.to.toUtf8() + "\r\n";
    out += "Subject: " + encodedWord(message.subject) + "\r\n";
    // The sender's domain ends the Message-ID; a sender without "@" yields none, and the fixed
    // name stands in.
    QByteArray domain = message.from.section(QLatin1Char('@'), 1).toUtf8();
    if (domain.isEmpty())
        domain = "kelvora.local";
    out += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + domain + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n";
    out += "X-Mailer: " + encodedWord(message.mailer) + "\r\n";
    out += "\r\n";
    QString body = message.body;
    // Both kinds of line end are reduced to one before the split. A CR left in a line would
    // otherwise be encoded as =0D and arrive as text. Each line then gets its CR LF back outside
    // the encoding.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = body.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        appendQuotedPrintable(out, line.toUtf8());
        out += "\r\n";
    }
    return out;
}

bool SendSmtpMail(const SmtpSettings& settings, const MailMessage& message, QString* error)
{
    // Returns false in every case so that a check can end with "return fail(...)"; error may be
    // null.
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!plainHost(settings.host))
        return fail(QStringLiteral("Hibás vagy hiányzó levelezőkiszolgáló: ") + settings.host);
    // An empty sender would go as MAIL FROM:<>, a bounce, and be taken.
    if (message.from.trimmed().isEmpty())
        return fail(QStringLiteral("Nincs feladó e-mail cím megadva."));
    // The copy gets the converted addresses, while the error messages quote the address as it was
    // entered.
    MailMessage sent = message;
    sent.to = AsciiMailAddress(message.to);
    if (sent.to.isEmpty())
        return fail(QStringLiteral("Hibás címzett: ") + message.to);
    sent.from = AsciiMailAddress(message.from);
    if (sent.from.isEmpty())
        return fail(QStringLiteral("Hibás feladó: ") + message.from);

    initCurl();
    CURL* curl = curl_easy_init();
    if (!curl)
        return fail(QStringLiteral("A levelezés nem indítható."));

    const int port = settings.port > 0 ? settings.port : 25;
    QString host = settings.host;
    // An IPv6 address needs brackets, or its colons would run into the one before the port: ::1
    // becomes [::1]:25.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    // The path names us in the greeting; libcurl greets with EHLO and falls
    // back to HELO for servers that do not know it.
    const QByteArray url = (port == 465 ? QByteArray("smtps://") : QByteArray("smtp://")) + host.toUtf8() + ':'
        + QByteArray::number(port) + '/' + QUrl::toPercentEncoding(settings.heloName);
    const QByteArray from = '<' + sent.from.toLatin1() + '>';
    const QByteArray to = '<' + sent.to.toLatin1() + '>';
    const QByteArray user = settings.username.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    // libcurl copies most string options but not the upload state, the error buffer or the
    // recipient list. These three have to stay valid until curl_easy_perform returns.
    UploadState upload{ComposeMailMessage(sent), 0};
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_slist* recipients = curl_slist_append(nullptr, to.constData());

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its timeouts, which would not be safe with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(settings.connectTimeoutSeconds));
    // This limit covers the whole transfer, the connecting included.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(settings.timeoutSeconds));
    // A password never travels in clear: with a login the connection must
    // be encrypted (STARTTLS, or TLS from the start on 465), or nothing is
    // sent. Without one, encryption is taken when the server offers it.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(user.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    // A text here is the reason the trust settings failed. The transfer must not start then, and
    // the list and the handle are released before returning.
    const QString trust = SetCurlTrust(curl, settings.caFile);
    if (!trust.isEmpty()) {
        curl_slist_free_all(recipients);
        curl_easy_cleanup(curl);
        return fail(trust);
    }
    // A password without a user name is not given to libcurl.
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    // This pointer arrives in readMessage as its last parameter.
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);

    const CURLcode code = curl_easy_perform(curl);
    // The list remains the caller's own, and it may be freed only now that the transfer is over.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK)
        return true;
    // With a user name encryption was made a condition, so this code means it could not be had and
    // the login was not attempted.
    if (code == CURLE_USE_SSL_FAILED && !user.isEmpty())
        return fail(NoEncryptionMessage());
    // libcurl does not fill the buffer for every error; when it is empty, the general text for the
    // code is used.
    const QString engine = errorBuffer[0] ? QString::fromLocal8Bit(errorBuffer) : QString::fromUtf8(curl_easy_strerror(code));
    const QString told = SmtpFailureText(code, settings.host + QLatin1Char(':') + QString::number(port));
    return fail(told.isEmpty() ? engine : told + QStringLiteral("\r\n") + engine);
}

QString SmtpFailureText(int curlCode, const QString& server)
{
    // The code arrives as a plain int, so the header can do without curl's own header.
    switch (CURLcode(curlCode)) {
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("A levelezőkiszolgáló (%1) tanúsítványát ez a gép nem fogadja el: ismeretlen kiadó "
                              "írta alá, lejárt, vagy más névre szól. Ha a cég maga adja ki a tanúsítványt, adja meg "
                              "a kiadó fájlját a beállításokban (Levélküldés: tanúsítványkiadó fájlja).")
            .arg(server);
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("A tanúsítványkiadó fájlja nem használható.");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("A titkosított kapcsolat nem jött létre a levelezőkiszolgálóval (%1).").arg(server);
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("A levelezőkiszolgáló neve nem található (%1).").arg(server);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("A levelezőkiszolgáló nem érhető el (%1).").arg(server);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("A levelezőkiszolgáló nem válaszolt időben (%1).").arg(server);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("A levelezőkiszolgáló elutasította a bejelentkezést: hibás felhasználónév vagy jelszó.");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("A levelezőkiszolgáló megszakította a kapcsolatot vagy elutasította a levelet (%1).")
            .arg(server);
    default:
        return QStringLiteral("A levelezőkiszolgáló nem fogadta a levelet (%1).").arg(server);
    }
}
