/*
 * Draws a flag cell in two steps: the base delegate paints the cell, then a green tick or a red
 * dash goes over its middle, depending on the cell's text.
 */
#include "users/ui/FlagPictureDelegate.h"

#include <QPainter>
#include <QPainterPath>

void FlagPictureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool on = opt.text == QLatin1String("I");
    opt.text.clear();
    QStyledItemDelegate::paint(painter, opt, index);

    // The mark keeps 4 pixels free in height and stops growing at 14: a 16 pixel row gives 12, a
    // 30 pixel row gives 14.
    const int s = qMin(option.rect.height() - 4, 14);
    const QRectF box(option.rect.center().x() - s / 2.0, option.rect.center().y() - s / 2.0, s, s);
    // The view uses one painter for its cells, so pen and antialiasing must be put back.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (on) {
        painter->setPen(QPen(QColor(0, 128, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(box.left() + s * 0.15, box.top() + s * 0.55);
        tick.lineTo(box.left() + s * 0.42, box.top() + s * 0.82);
        tick.lineTo(box.left() + s * 0.88, box.top() + s * 0.2);
        painter->drawPath(tick);
    } else {
        painter->setPen(QPen(QColor(160, 0, 0), 2.0, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(QPointF(box.left() + s * 0.25, box.center().y()), QPointF(box.right() - s * 0.25, box.center().y()));
    }
    painter->restore();
}
