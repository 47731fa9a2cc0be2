/*
 * Fills the two tables the label tests start from and reads barcodes back from a finished PDF with
 * outside tools. The test's database must be open before the insert helpers run.
 */
#pragma once

#include "store/SqlHelpers.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

// Items for the label tests, straight into the item master.
inline void AddLabelItem(const QString& cikkszam, const QString& nev, int vkod, int nyilvAr = 0,
                         const QString& kategoria = QString(), bool torolve = false, const QString& mert = QStringLiteral("db"))
{
    // vkod is the number of labels wanted; a deleted item can carry one too.
    RunSql(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, kategoria, mert, nyilv_ar, keszlet, vkod, torolve) "
                          "VALUES (?, ?, ?, ?, ?, 0, ?, ?)"),
           {cikkszam, nev, kategoria, mert, nyilvAr, vkod, torolve});
}

inline void SetOwnerName(const QString& name)
{
    // Clearing first leaves exactly one owner name.
    ExecSql(QStringLiteral("DELETE FROM tulajdonos"));
    RunSql(QStringLiteral("INSERT INTO tulajdonos (tulajdonos) VALUES (?)"), {name});
}

// Every barcode zbarimg finds on the pages of a PDF file rendered by
// pdftoppm; an empty list when a tool is missing (the test then fails on
// the expected codes, it does not skip).
inline QStringList DecodeBarcodes(const QString& pdf, int dpi = 300)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (pdftoppm.isEmpty() || zbarimg.isEmpty()) {
        qWarning("pdftoppm or zbarimg is missing (poppler-utils, zbar-tools)");
        return {};
    }
    // pdftoppm adds the page number and .png to this prefix, which the wildcard below picks up
    // again. Sorted by name, the pages keep their order.
    const QString prefix = pdf + QStringLiteral("-page");
    if (QProcess::execute(pdftoppm, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), pdf, prefix}) != 0)
        return {};
    const QFileInfo info(pdf);
    QStringList images;
    for (const QString& name : QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral("-page*.png")},
                                                                   QDir::Files, QDir::Name))
        images << QDir(info.absolutePath()).filePath(name);
    QStringList codes;
    for (const QString& image : images) {
        QProcess p;
        // Other barcode kinds are switched off so bars cannot be misread as one of them, and --raw
        // prints only the text, one code a line.
        p.start(zbarimg, {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                          QStringLiteral("-Scode128.enable"), image});
        p.waitForFinished(60000);
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            codes << line.trimmed();
    }
    return codes;
}
