/*
 * A message is passed to the mail client in one of two ways, chosen when the program is built. On
 * Windows MAPI32.DLL is loaded for the one call, the parts are converted to ANSI and linked into
 * MAPI structures. Elsewhere MailHandOffArguments turns the parts into a command line for
 * xdg-email, which is started detached. In both, an empty part is left out rather than sent as
 * empty text.
 */
#include "platform/MailHandOff.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#include <mapi.h>
#endif

QStringList MailHandOffArguments(const QString& subject, const QString& body, const QString& attachment,
                                 const QString& toAddress)
{
    QStringList args{QStringLiteral("--utf8")};
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    if (!attachment.isEmpty())
        args << QStringLiteral("--attach") << QDir::fromNativeSeparators(attachment);
    if (!toAddress.isEmpty())
        args << QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(toAddress, "@"));
    return args;
}

#ifdef Q_OS_WIN

int SendMapiMail(const QString& subject, const QString& body, const QString& attachment, const QString& toAddress,
                 const QString& toName, const QString& fromAddress, const QString& fromName)
{
    // Loading the library at run time lets the program start on a machine that has no MAPI.
    HMODULE library = LoadLibraryW(L"MAPI32.DLL");
    if (!library)
        return -1;
    auto send = reinterpret_cast<LPMAPISENDMAIL>(GetProcAddress(library, "MAPISendMail"));
    if (!send) {
        FreeLibrary(library);
        return 1;
    }
    // Simple MAPI speaks the system's ANSI code page.
    const QByteArray subjectA = subject.toLocal8Bit();
    const QByteArray bodyA = body.toLocal8Bit();
    const QByteArray fileA = QDir::toNativeSeparators(attachment).toLocal8Bit();
    // The prefix makes this array non-empty even without an address, so the tests below look at
    // the original strings, not at the converted ones.
    const QByteArray toAddressA = (QStringLiteral("SMTP:") + toAddress).toLocal8Bit();
    const QByteArray toNameA = (toName.isEmpty() ? toAddress : toName).toLocal8Bit();
    const QByteArray fromAddressA = (QStringLiteral("SMTP:") + fromAddress).toLocal8Bit();
    const QByteArray fromNameA = (fromName.isEmpty() ? fromAddress : fromName).toLocal8Bit();

    // These structures only point into the byte arrays above, which must therefore live until send
    // returns. Fields left at zero tell MAPI that the part is absent.
    MapiMessage message = {};
    MapiRecipDesc sender = {};
    MapiRecipDesc recipient = {};
    MapiFileDesc file = {};
    if (!subject.isEmpty())
        message.lpszSubject = const_cast<LPSTR>(subjectA.constData());
    if (!body.isEmpty())
        message.lpszNoteText = const_cast<LPSTR>(bodyA.constData());
    if (!fromAddress.isEmpty()) {
        sender.ulRecipClass = MAPI_ORIG;
        sender.lpszName = const_cast<LPSTR>(fromNameA.constData());
        sender.lpszAddress = const_cast<LPSTR>(fromAddressA.constData());
        message.lpOriginator = &sender;
    }
    if (!toAddress.isEmpty()) {
        recipient.ulRecipClass = MAPI_TO;
        recipient.lpszName = const_cast<LPSTR>(toNameA.constData());
        recipient.lpszAddress = const_cast<LPSTR>(toAddressA.constData());
        message.nRecipCount = 1;
        message.lpRecips = &recipient;
    }
    if (!attachment.isEmpty()) {
        // The value -1 means that the attachment has no given position within the text.
        file.nPosition = ULONG(-1);
        file.lpszPathName = const_cast<LPSTR>(fileA.constData());
        message.nFileCount = 1;
        message.lpFiles = &file;
    }
    // MAPI_DIALOG brings up the message window and MAPI_LOGON_UI allows a logon prompt if one is
    // needed. The active window becomes the parent of both.
    const ULONG result = send(0, ULONG_PTR(GetActiveWindow()), &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
    // The library may be released only after the call, since send points into its code.
    FreeLibrary(library);
    return int(result);
}

#else

int SendMapiMail(const QString& subject, const QString& body, const QString& attachment, const QString& toAddress,
                 const QString& toName, const QString& fromAddress, const QString& fromName)
{
    // The command line built below has no place for a sender or a recipient's name, so these are
    // dropped on this system.
    Q_UNUSED(toName);
    Q_UNUSED(fromAddress);
    Q_UNUSED(fromName);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return -1;
    // The client keeps running on its own; the program does not wait for it.
    return QProcess::startDetached(program, MailHandOffArguments(subject, body, attachment, toAddress)) ? 0 : -1;
}

#endif
