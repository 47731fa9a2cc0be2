#pragma once

#include <QStyledItemDelegate>

// Draws a yes/no flag column as a picture: a tick for exactly "I", a
// dash for anything else.
class FlagPictureDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
