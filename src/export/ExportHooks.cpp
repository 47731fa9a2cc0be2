#include "export/ExportHooks.h"

#include "platform/ShellOpen.h"

#include <QUrl>
#include <QUrlQuery>

namespace ExportHooks {

namespace {
OpenFileFn& openFn()
{
    static OpenFileFn fn;
    return fn;
}
MailFileFn& mailFn()
{
    static MailFileFn fn;
    return fn;
}
} // namespace

void setOpenFile(OpenFileFn fn)
{
    openFn() = std::move(fn);
}

void setHtmlMail(MailFileFn fn)
{
    mailFn() = std::move(fn);
}

void openFile(const QString& fileName)
{
    if (openFn()) {
        openFn()(fileName);
        return;
    }
    OpenWithShell(fileName);
}

void mailFile(const QString& subject, const QString& body, const QString& attachment)
{
    if (mailFn()) {
        mailFn()(subject, body, attachment);
        return;
    }
    // Without the mail hand-off only a compose window can be asked for; a
    // mailto address carries no attachment, so the body names the file.
    QUrl url(QStringLiteral("mailto:"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("subject"), subject);
    q.addQueryItem(QStringLiteral("body"), body + QStringLiteral("\n") + attachment);
    url.setQuery(q);
    OpenWithShell(url.toString(QUrl::FullyEncoded));
}

}
