#include "export/ExportHooks.h"

#include "base/Services.h"
#include "base/OpenTarget.h"

#include <QUrl>
#include <QUrlQuery>

namespace ExportHooks {

void openFile(const QString& fileName)
{
    if (const auto& open = services().openFile) {
        open(fileName);
        return;
    }
    OpenOrTell(fileName);
}

void mailFile(const QString& subject, const QString& body, const QString& attachment)
{
    if (const auto& mail = services().mailFile) {
        mail(subject, body, attachment);
        return;
    }
    // Without the mail hand-off only a compose window can be asked for; a
    // mailto address carries no attachment, so the body names the file.
    QUrl url(QStringLiteral("mailto:"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("subject"), subject);
    q.addQueryItem(QStringLiteral("body"), body + QStringLiteral("\n") + attachment);
    url.setQuery(q);
    OpenOrTell(url.toString(QUrl::FullyEncoded));
}

}
