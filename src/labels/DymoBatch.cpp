/*
 * Turns label items and settings into a batch file of printlabel calls, one line per item, and
 * writes it to a folder. commandLine passes field values through safeValue before converting them
 * to code page 852, batch joins the lines, and write stores the finished bytes unchanged.
 */
#include "labels/DymoBatch.h"
#include "platform/FileErrorText.h"

#include "labels/LabelSettings.h"
#include "base/TextHelpers.h"

#include <QDir>
#include <QSaveFile>

namespace DymoBatch {

// A double quote would end the quoted argument, and a batch file reads a single % as the start of
// a variable: 5" 10% becomes 5' 10%%.
QString safeValue(const QString& value)
{
    QString out = value;
    out.replace(QLatin1Char('"'), QLatin1Char('\''));
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return out;
}

QByteArray commandLine(const LabelSettings& settings, const LabelCounts::Item& item, const QString& owner)
{
    QByteArray line = "printlabel /printer \"" + ToCodePage852(settings.printer) + "\" /tray 0 /copies "
        + QByteArray::number(item.count) + ' ';
    for (int f = 0; f < kLabelFieldCount; ++f) {
        if (!settings.used[f])
            continue;
        const QString value = safeValue(LabelCounts::fieldText(item, f, owner));
        line += "/objdata \"" + QByteArray(labelFieldInfo(f).object) + '=' + ToCodePage852(value) + "\" ";
    }
    line += '"' + ToCodePage852(QDir::toNativeSeparators(settings.file)) + '"';
    return line;
}

QByteArray batch(const LabelSettings& settings, const QList<LabelCounts::Item>& items, const QString& owner)
{
    QByteArray out;
    for (const LabelCounts::Item& item : items)
        out += commandLine(settings, item, owner) + "\r\n";
    return out;
}

QString batchFileName()
{
    return QStringLiteral("dymo.bat");
}

bool write(const QString& folder, const QByteArray& content, QString* error)
{
    QSaveFile file(QDir(folder).filePath(batchFileName()));
    // QSaveFile replaces the target only in commit(), so a failed open or write leaves an existing
    // file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        if (error)
            *error = FileErrorText(file);
        return false;
    }
    return true;
}

}
