/*
 * Edits one label count in the grid: createEditor makes a number field, setEditorData fills it,
 * and setModelData checks the text and stores it. The field starts with the stored count or with
 * the digit that began the edit, left beforehand by setStartText. Enter also sends enterPressed,
 * so that the window can move on.
 */
#include "labels/ui/CountDelegate.h"

#include "labels/LabelItemModel.h"
#include "base/Prompter.h"
#include "store/SqlHelpers.h"

#include "base/ui/NumberEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

QWidget* CountDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Whole labels: a typed "1.5" is refused, never read as 15.
    auto* edit = new NumberEdit(QStringLiteral("címke darabszám"), 0, parent);
    edit->setObjectName(QStringLiteral("edCimkeDb"));
    edit->setRange(0, LabelItemModel::kMaxCount);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

void CountDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = static_cast<QLineEdit*>(editor);
    // Filled once: the view asks again while the editor is open, and the
    // digits typed so far must stay.
    if (edit->property("filled").toBool())
        return;
    edit->setProperty("filled", true);
    // The start text serves one editor only: once it is cleared, the next edit begins with the
    // stored count again.
    if (!m_startText.isEmpty()) {
        edit->setText(m_startText);
        edit->deselect();
        edit->end(false);
        m_startText.clear();
        return;
    }
    edit->setText(index.data(Qt::EditRole).toString());
    edit->selectAll();
}

void CountDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* edit = static_cast<NumberEdit*>(editor);
    // An unchanged text is not saved again; a refused one is reported and the stored count stays.
    if (edit->text() == index.data(Qt::EditRole).toString())
        return;
    if (const QString problem = edit->problem(); !problem.isEmpty()) {
        ShowError(problem);
        return;
    }
    try {
        model->setData(index, edit->text().trimmed().isEmpty() ? QString() : QString::number(edit->intValue()),
                       Qt::EditRole);
    } catch (const SqlError& e) {
        ShowError(QStringLiteral("A címke darabszám mentése nem sikerült: ") + e.message());
    }
}

bool CountDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The base class queues its commit and close here, so a slot joined to enterPressed by
            // a queued connection runs after them.
            const bool handled = QStyledItemDelegate::eventFilter(object, event);
            Q_EMIT enterPressed();
            return handled;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
