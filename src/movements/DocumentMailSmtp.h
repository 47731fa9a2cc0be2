#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The outgoing mail server as table `mail` holds it. The password must
// reach the server, so it is kept as entered; it is never logged or shown.
struct SmtpSettings {
    QString host;
    int port = 25;
    QString username; // empty: no login
    QString password;
    QString heloName = QStringLiteral("varnelt");
    // A certificate authority (PEM file) trusted besides the system's, for a
    // server whose certificate the company signs itself; empty: none.
    QString caFile;
    int connectTimeoutSeconds = 20;
    int timeoutSeconds = 60;
};

// A plain-text mail.
struct MailMessage {
    QString from;
    QString to;
    QString subject;
    QString body; // lines ended by CR LF
    QString mailer = QStringLiteral("Kelvora");
};

// The message as it travels: headers (the subject encoded for non-ASCII
// text), then the body as UTF-8 in quoted-printable form, so trailing
// blanks and accents arrive unchanged.
QByteArray ComposeMailMessage(const MailMessage& message, const QDateTime& now = QDateTime::currentDateTime());

// An address fit for the SMTP envelope and a header: no blanks, no control
// characters, no angle brackets, one "@", a local part in ASCII (a server
// without SMTPUTF8 cannot take more) and a domain that is ASCII or has an
// IDNA form.
bool IsPlainMailAddress(const QString& address);
// The address as it travels: the domain in its IDNA (ASCII) form; empty when
// the address is not plain.
QString AsciiMailAddress(const QString& address);

// Sends through the server: STARTTLS when the server offers it (port 465:
// TLS from the start), a login only when a user name is set. With a user
// name, a server that does not encrypt is refused (NoEncryptionMessage)
// before the password is sent. An empty sender is refused before any
// connection. false with the reason in error.
bool SendSmtpMail(const SmtpSettings& settings, const MailMessage& message, QString* error);
// What failed, in Hungarian, for libcurl's result code (the server as
// host:port); the engine's own text goes on the line after it.
QString SmtpFailureText(int curlCode, const QString& server);
inline QString NoEncryptionMessage()
{
    return QStringLiteral("A levelezőkiszolgáló nem titkosít; a jelszót nem küldöm el titkosítatlanul.");
}
