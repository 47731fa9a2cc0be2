/*
 * Draws a picture file into a label as a pixmap of the label's contents area, or puts the label's
 * first text back when no image can be read.
 */
#include "masterdata/ui/RecordPictureBox.h"

#include "masterdata/RecordPictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {
const char* const kPlaceholder = "kelvoraPlaceholderText";
}

bool ShowRecordPicture(QLabel* box, const QString& file, int fitHeight)
{
    if (!box)
        return false;
    // The text the box shows without a picture is kept from the first call.
    if (!box->property(kPlaceholder).isValid())
        box->setProperty(kPlaceholder, box->text());
    QImage image;
    if (!file.isEmpty() && QFileInfo::exists(file))
        image = QImageReader(file).read();
    if (image.isNull()) {
        box->setPixmap(QPixmap());
        box->setText(box->property(kPlaceholder).toString());
        return false;
    }
    const QSize area = box->contentsRect().size();
    // With fitHeight 117 the rectangle is worked out for 117 rows, yet the canvas keeps the area's
    // height, so whatever falls outside it is cut off.
    const QRect r = FitPictureRect(image.size(), QSize(area.width(), fitHeight > 0 ? fitHeight : area.height()));
    QPixmap canvas(area);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(r, image);
    painter.end();
    box->setPixmap(canvas);
    return true;
}
