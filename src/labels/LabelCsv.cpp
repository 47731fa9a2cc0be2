/*
 * Builds the whole label file in memory with content, then puts it on disk with write. The two are
 * separate, so a database error while the items are gathered cannot touch an existing file.
 */
#include "labels/LabelCsv.h"
#include "platform/FileErrorText.h"

#include "labels/LabelSettings.h"
#include "base/CodePage.h"

#include <QSaveFile>

namespace LabelCsv {

QByteArray content(const LabelSettings& settings, const QList<LabelCounts::Item>& items, const QString& owner)
{
    QByteArray out;
    // The head and the item lines walk the fields in the same order with the same test, which
    // keeps the columns aligned. csvHead already ends with its semicolon.
    for (int f = 0; f < kLabelFieldCount; ++f)
        if (settings.used[f])
            out += labelFieldInfo(f).csvHead;
    out += "\r\n";
    for (const LabelCounts::Item& item : items) {
        QString line;
        for (int f = 0; f < kLabelFieldCount; ++f) {
            if (!settings.used[f])
                continue;
            // A line break inside a value would split the label in two.
            QString value = LabelCounts::fieldText(item, f, owner);
            value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            line += value + QLatin1Char(';');
        }
        // Converted once per item, then appended count times: a count of 3 gives three identical
        // lines.
        const QByteArray bytes = CodePage::toCp1250(line) + "\r\n";
        for (int i = 0; i < item.count; ++i)
            out += bytes;
    }
    return out;
}

bool write(const QString& fileName, const QByteArray& content, QString* error)
{
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only in commit. A failed open,
    // a short write or a failed commit therefore leaves an earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        if (error)
            *error = FileErrorText(file);
        return false;
    }
    return true;
}

}
