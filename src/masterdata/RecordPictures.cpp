/*
 * Turns item numbers and worker numbers into picture file names and paths, copies and deletes
 * those files, and works out where a picture is drawn in a box. Characters a file name cannot hold
 * are written as percent codes, and "%" itself is coded too, so DecodePictureName can restore the
 * item number from a name made here.
 */
#include "masterdata/RecordPictures.h"

#include "base/AppPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtMath>

namespace {
const QString kExt = QStringLiteral(".jpg");

bool needsEscape(char32_t ch)
{
    return ch < 0x20 || ch == 0x7F || QStringView(u"<>:\"/\\|?*%").contains(QChar(ch));
}

QString escapeChar(const QString& ch)
{
    QString out;
    // One code for each UTF-8 byte, two hex digits in capitals: ":" becomes "%3A", and a character
    // of two bytes gives two codes.
    for (const char b : ch.toUtf8())
        out += QStringLiteral("%%1").arg(uint(uchar(b)), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

bool isReservedDeviceName(const QString& name)
{
    static const QStringList reserved{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL")};
    // Only the part before the first dot counts, in any letter case, so "con.v2" is reserved as
    // well.
    const QString base = name.section(QLatin1Char('.'), 0, 0).toUpper();
    if (reserved.contains(base))
        return true;
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))
        && base.at(3) >= QLatin1Char('1') && base.at(3) <= QLatin1Char('9');
}
}

QString ItemPictureName(const QString& cikkszam)
{
    QString out;
    // Going by code points keeps a character outside the basic plane in one piece, where single
    // QChars would split it.
    const QList<uint> codes = cikkszam.toUcs4();
    for (int i = 0; i < codes.size(); ++i) {
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t*>(&codes.at(i)), 1);
        const bool last = i == codes.size() - 1;
        // Windows drops a trailing blank or dot from a file name.
        if (needsEscape(codes.at(i)) || (last && (ch == QLatin1String(" ") || ch == QLatin1String("."))))
            out += escapeChar(ch);
        else
            out += ch;
    }
    // Coding the first letter is enough to break the device name and still decodes: "CON" becomes
    // "%43ON".
    if (isReservedDeviceName(out) && !out.isEmpty())
        out = escapeChar(out.left(1)) + out.mid(1);
    return out + kExt;
}

QString DecodePictureName(const QString& fileName)
{
    QString name = fileName;
    if (name.endsWith(kExt, Qt::CaseInsensitive))
        name.chop(kExt.size());
    return QString::fromUtf8(QByteArray::fromPercentEncoding(name.toUtf8()));
}

QString WorkerPictureName(int dolgozo)
{
    // Padded with zeros to seven digits: 42 gives "dk0000042.jpg".
    return QStringLiteral("dk%1").arg(dolgozo, 7, 10, QLatin1Char('0')) + kExt;
}

QString PictureFolder()
{
    return AppPaths::rootSubfolder(QStringLiteral("Kepek"));
}

QString ItemPictureFile(const QString& cikkszam)
{
    return QDir(PictureFolder()).filePath(ItemPictureName(cikkszam));
}

QString WorkerPictureFile(int dolgozo)
{
    return QDir(PictureFolder()).filePath(WorkerPictureName(dolgozo));
}

QString ExistingItemPictureFile(const QString& cikkszam)
{
    const QString file = ItemPictureFile(cikkszam);
    if (QFileInfo::exists(file))
        return file;
    // Before names were made safe, "%" was written as it stands; such a
    // name is usable when "%" is the only character that needed care.
    if (cikkszam.contains(QLatin1Char('%'))) {
        // "A%B" is tested as "AxB", which needs no coding, so "A%B.jpg" is tried. "A%:B" fails the
        // test because of its colon.
        const QString probe = QString(cikkszam).replace(QLatin1Char('%'), QLatin1Char('x'));
        if (ItemPictureName(probe) == probe + kExt) {
            const QString old = QDir(PictureFolder()).filePath(cikkszam + kExt);
            if (QFileInfo::exists(old))
                return old;
        }
    }
    // When neither file exists the coded path is returned, so the caller must still check that it
    // is there.
    return file;
}

bool CopyRecordPicture(const QString& source, const QString& target)
{
    // Without this test, copying a picture onto itself would remove the source in the step below.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return true;
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy does not overwrite, so an existing target has to go first.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    return QFile::copy(source, target);
}

void DeleteRecordPicture(const QString& target)
{
    if (QFileInfo::exists(target))
        QFile::remove(target);
}

QRect FitPictureRect(const QSize& picture, const QSize& box)
{
    if (picture.isEmpty())
        return QRect(QPoint(0, 0), QSize(0, 0));
    QSize size = picture;
    // Only a picture smaller than the box in both directions keeps its size. 800x600 in a 200x200
    // box takes the smaller scale, 0.25, and becomes 200x150, placed at 0,25.
    if (!(picture.width() < box.width() && picture.height() < box.height())) {
        const double scale = qMin(double(box.width()) / picture.width(), double(box.height()) / picture.height());
        size = QSize(qRound(picture.width() * scale), qRound(picture.height() * scale));
    }
    return QRect(QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size);
}
