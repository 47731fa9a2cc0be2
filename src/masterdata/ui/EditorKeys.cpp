/*
 * Gives the inputs of a window their Enter key and focus colour through one shared event filter.
 * Installation picks the inputs once, and from then on the filter sees their events before they
 * do. Focus events only recolour and pass on; a plain Enter is replaced by a Tab and goes no
 * further.
 */
#include "masterdata/ui/EditorKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Owned by the window, so one filter serves all its inputs and is destroyed with it.
class EditorKeyFilter : public QObject
{
public:
    explicit EditorKeyFilter(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            paint(w, true);
            break;
        case QEvent::FocusOut:
            paint(w, false);
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter with Ctrl or Alt passes through untouched. Shift is not excluded, and still
            // moves forward because the Tab is sent without modifiers.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // While the drop-down list is open, Enter belongs to it and must choose the entry.
                if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view() && combo->view()->isVisible())
                    return false;
                // As a Tab press would: the widget's own focus chain decides.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                // The Tab passes through this same filter, matches no Enter test and so reaches
                // the widget. Returning true then stops the original Enter from reaching the
                // dialog's default button.
                QCoreApplication::sendEvent(w, &tab);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // An editable combo box shows its text in an inner line edit, so that is what gets coloured.
    // On leaving, the Base colour is taken from the window's palette, not from a remembered value.
    static void paint(QWidget* w, bool focused)
    {
        QWidget* target = w;
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
            target = combo->lineEdit();
        QPalette pal = target->palette();
        pal.setColor(QPalette::Base, focused ? FocusedInputColor() : w->window()->palette().color(QPalette::Base));
        target->setPalette(pal);
    }

    QWidget* m_window;
};

}

QColor FocusedInputColor()
{
    return QColor(166, 202, 240);
}

void InstallEditorKeys(QWidget* window)
{
    auto* filter = new EditorKeyFilter(window);
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        // Multi-line texts are left out, as Enter has to start a new line there.
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            continue;
        }
        const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QCheckBox*>(w);
        // Line edits inside combo and spin boxes are reached through their owner.
        if (!input || qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        w->installEventFilter(filter);
    }
}
