/*
 * Reduces, splits and converts short texts and guards a little arithmetic, mostly without keeping
 * state between calls. Input that can't be converted gives an empty text, a zero or a substitute
 * character instead of an error. The key, file name and label printer conversions ask CodePage for
 * a character's code and take a negative answer to mean that it has none.
 */
#include "base/TextHelpers.h"

#include "base/CodePage.h"

#include <QRegularExpression>

QString NthField(const QString& separators, const QString& text, int n)
{
    if (n < 1)
        return {};
    int piece = 1;
    qsizetype start = 0;
    // The loop runs one step past the last character so that the end of the text closes the last
    // piece: for "a;b" and n = 2 the match comes at i = 3 and yields "b". The size test must stay
    // first, as at(i) is out of range there.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separators.contains(text.at(i))) {
            if (piece == n)
                return text.mid(start, i - start);
            ++piece;
            start = i + 1;
        }
    }
    return {};
}

QString RemoveBlanks(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

QString RemoveSubstring(const QString& piece, const QString& text)
{
    // An empty piece is found at position 0 of any text, so the loop below would never end. With a
    // non-empty piece each pass shortens the text by one: "ab" in "aab" leaves "ab", then "b".
    if (piece.isEmpty())
        return text;
    QString out = text;
    qsizetype pos;
    while ((pos = out.indexOf(piece)) >= 0)
        out.remove(pos, 1);
    return out;
}

int CountChar(QChar ch, const QString& text)
{
    return int(text.count(ch));
}

const QList<KeyTextFold>& KeyTextFolds()
{
    static const QList<KeyTextFold> folds{
        {u'\'', u' '}, {u'"', u' '}, {u'Á', u'A'}, {u'É', u'E'}, {u'Í', u'I'}, {u'Ó', u'O'}, {u'Ő', u'O'},
        {u'Ú', u'U'}, {u'Ű', u'U'}, {u'Ü', u'U'}, {u'Ö', u'0'},
    };
    return folds;
}

QString NormalizeKeyText(const QString& text)
{
    // Upper-casing has to come first because the fold table lists only capitals: "ő1'a" becomes
    // "Ő1'A" and then "O1 A".
    QString out = text.toUpper();
    for (QChar& ch : out) {
        bool folded = false;
        for (const KeyTextFold& f : KeyTextFolds()) {
            if (ch.unicode() == f.from) {
                ch = QChar(f.to);
                folded = true;
                break;
            }
        }
        if (folded || ch.unicode() < 128)
            continue;
        const int code = CodePage::cp1250Code(ch);
        if (code < 0)
            ch = QLatin1Char('?'); // what an ANSI string makes of it
        else if (code > 128)
            ch = QLatin1Char('#');
    }
    return out;
}

QString SafeFileName(const QString& text)
{
    static const QString marks = QStringLiteral(" !\"#%&'*+/:?@\\");
    QString out = text;
    for (QChar& ch : out) {
        if (marks.contains(ch)) {
            ch = QLatin1Char('-');
            continue;
        }
        if (ch.unicode() < 128)
            continue;
        const int code = CodePage::cp1250Code(ch);
        if (code < 0)
            ch = QLatin1Char('-'); // an ANSI "?" is one of the marks
        else if (code >= 129)
            ch = QLatin1Char('_');
    }
    return out.toLower();
}

QString JoinLines(const QString& text, const QString& separator)
{
    // The two-character break stands first in the pattern, so "\r\n" counts as one break and not
    // as two with an empty line between.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // Drops just one empty line at the end, the one a closing line break leaves; further blank
    // lines stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(separator);
}

QByteArray ToCodePage852(const QString& text)
{
    static const QString hungarian = QStringLiteral("ÁÉÍÓŐÖÚŰÜáéíóőöúü");
    QByteArray out;
    // Each UTF-16 unit gives exactly one byte, so this is the final size.
    out.reserve(text.size());
    for (QChar ch : text) {
        if (ch.unicode() < 32) {
            out.append(' ');
            continue;
        }
        int code = hungarian.contains(ch) ? CodePage::cp852Code(ch) : CodePage::cp1250Code(ch);
        out.append(code < 0 ? '?' : char(code));
    }
    return out;
}

QString KeepNumberChars(const QString& text)
{
    QString out;
    for (QChar ch : text)
        if (ch == QLatin1Char(',') || ch == QLatin1Char('-') || ch == QLatin1Char('.')
            || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))
            out.append(ch);
    return out;
}

double TextToFloat(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // Units and blanks drop out and a decimal comma becomes a point: "12,5 kg" is read as 12.5.
    t = KeepNumberChars(t).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

int TextToInt(const QString& text)
{
    QString t;
    for (QChar ch : text)
        if (ch == QLatin1Char(',') || ch == QLatin1Char('.') || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))
            t.append(ch);
    t = t.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? v : 0;
}

double SafeRatio(double divisor, double dividend)
{
    // The divisor is the first argument: SafeRatio(4, 10) is 2.5.
    return divisor == 0 ? 0 : dividend / divisor;
}

QColor DarkenColor(const QColor& colour, int amount)
{
    // Stops each channel at 0: with amount 40, 100 becomes 60 and 30 becomes 0. Alpha is passed on
    // unchanged.
    auto down = [amount](int c) { return c > amount ? c - amount : 0; };
    return QColor(down(colour.red()), down(colour.green()), down(colour.blue()), colour.alpha());
}

QString SearchText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.category() != QChar::Other_Control)
            out += c;
    return out;
}
