#pragma once

#include <QStyledItemDelegate>

// The editor of the label count: digits only, 0 to 9999. Remembers whether
// the edit ended with Enter, after which the window goes back to its
// search field.
class CountDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // The text the next editor starts with instead of the stored count
    // (the digit that started the edit).
    void setStartText(const QString& text) { m_startText = text; }

Q_SIGNALS:
    void enterPressed();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    mutable QString m_startText;
};
