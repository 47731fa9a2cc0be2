/*
 * Turns the user's label template into the bytes of one item's print job. Each value passes
 * through eplText first, so that it stays inside the quoted text of its command. fill works on
 * text in which one character stands for one byte, so template bytes and code page 1250 values can
 * be joined and turned back into bytes at the end.
 */
#include "labels/ZebraJob.h"

#include "base/CodePage.h"

#include <QRegularExpression>

namespace ZebraJob {

QString eplText(const QString& value)
{
    // A line break would end the command and start one of the item's
    // making; a quote would end the command's text early.
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Other_Control || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph)
            out += QLatin1Char(' ');
        else if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}

QByteArray fill(const QByteArray& templ, const LabelCounts::Item& item, const QString& owner)
{
    // Latin-1 carries every byte of the template through unchanged.
    const QString text = QString::fromLatin1(templ);
    static const QRegularExpression placeholder(QStringLiteral("\\[([A-Za-z0-9_]+)\\]"));
    QString filled;
    qsizetype at = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        filled += text.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QString name = m.captured(1).toLower();
        QString value;
        bool known = true;
        if (name == QLatin1String("tulajdonos"))
            value = owner;
        else if (item.fields.contains(name))
            value = LabelCounts::displayText(name, item.fields.value(name));
        else
            known = false;
        // The 1250 bytes are widened to one character each, which the final toLatin1 turns back
        // into the same bytes. A bracketed name that is no field stays as written.
        filled += known ? QString::fromLatin1(CodePage::toCp1250(eplText(value))) : m.captured(0);
    }
    filled += text.mid(at);

    QStringList lines = filled.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A template that ends in a line break would otherwise put a blank line before the count; a
    // count of 3 gives the last line P3.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    lines << QStringLiteral("P") + QString::number(item.count);
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

}
