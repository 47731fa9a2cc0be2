#pragma once

#include <QDir>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// The words of a PDF as pdftotext places them (-bbox): per page, each word
// with its box in points from the page's top left corner. Empty when
// pdftotext cannot run.
struct PdfWord {
    QRectF box;
    QString text;
};

inline QList<QList<PdfWord>> PdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
            {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<QList<PdfWord>> pages;
    static const QRegularExpression page(QStringLiteral("<page "));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (const QString& part : html.split(page).mid(1)) {
        QList<PdfWord> words;
        for (auto it = word.globalMatch(part); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString text = m.captured(5);
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            words << PdfWord{QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                             text};
        }
        pages << words;
    }
    return pages;
}

// Words that print over each other: their boxes share a good part of their
// height and any of their width (neighbouring lines only touch).
inline QStringList PdfOverprints(const QList<QList<PdfWord>>& pages)
{
    QStringList out;
    for (int n = 0; n < pages.size(); ++n) {
        const QList<PdfWord>& words = pages.at(n);
        for (int i = 0; i < words.size(); ++i)
            for (int j = i + 1; j < words.size(); ++j) {
                const QRectF a = words.at(i).box, b = words.at(j).box;
                const QRectF both = a.intersected(b);
                if (both.width() > 0.3 && both.height() > 0.3 * qMin(a.height(), b.height()))
                    out << QStringLiteral("page %1: \"%2\" over \"%3\"").arg(n + 1).arg(words.at(i).text, words.at(j).text);
            }
    }
    return out;
}
