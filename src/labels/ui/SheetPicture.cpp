/*
 * Paints a small A4 page with its grid of labels from the measures last given to setSheet(), which
 * stores them and asks for a repaint.
 */
#include "labels/ui/SheetPicture.h"

#include "labels/LabelSheet.h"

#include <QPainter>

SheetPicture::SheetPicture(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("imgLap"));
    setFixedSize(148, 210);
    setToolTip(QStringLiteral("Lap"));
}

void SheetPicture::setSheet(double left, double top, int columns, double height, int start)
{
    m_left = left;
    m_top = top;
    m_columns = columns;
    m_height = height;
    m_start = start;
    update();
}

void SheetPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // With 148 pixels this is 147 / 210 = 0.7 pixels per mm, so the page's 297 mm take 207.9 of
    // the 210 pixels.
    const double scale = (width() - 1) / 210.0;
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(QRectF(0, 0, 210 * scale, 297 * scale));
    const double w = LabelSheet::labelWidth(m_left, m_columns);
    const int rows = int(LabelSheet::rowsPerSheet(m_top, m_height));
    // Measures that give no label, or a grid too dense to draw, leave the bare page outline.
    if (w <= 0 || rows <= 0 || rows > 200 || m_columns > 50)
        return;
    p.setPen(Qt::gray);
    // Positions are numbered down each column, then across, as the sheet
    // is filled.
    for (int c = 0; c < m_columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const QRectF cell((m_left + c * w) * scale, (m_top + r * m_height) * scale, w * scale, m_height * scale);
            // With 9 rows, the top of the second column is 1 x 9 + 0 + 1 = position 10; a start of
            // 10 shades positions 1 to 9.
            if (c * rows + r + 1 < m_start)
                p.fillRect(cell, QColor(220, 220, 220));
            p.drawRect(cell);
        }
}
