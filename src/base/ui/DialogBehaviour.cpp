#include "base/ui/DialogBehaviour.h"

#include "base/TBeall.h"
#include "base/ui/TextInputFilter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

bool isMultiLine(QWidget* w)
{
    // Text editors, QScintilla and item views are scroll areas; Enter is theirs.
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

// A widget Enter moves through: the input fields and the check boxes.
bool isStop(QWidget* w)
{
    return DialogBehaviour::fieldOf(w) == w || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
}

// isVisibleTo tells whether the widget would show once its window does, so the answer also holds
// before the window is on screen. A widget that takes focus by click alone lacks the TabFocus bit
// and is left out.
bool canTakeFocus(QWidget* w)
{
    return w->isEnabled() && w->isVisibleTo(w->window()) && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

DialogBehaviour::DialogBehaviour(QWidget* dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("DialogBehaviour"));
    // The signal covers the whole application, so focusChanged has to sort out the widgets of
    // other windows with owns.
    connect(qApp, &QApplication::focusChanged, this, &DialogBehaviour::focusChanged);
    dialog->installEventFilter(this);
}

bool DialogBehaviour::isReadOnlyField(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return s->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->isReadOnly();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->isReadOnly();
    return false;
}

// Runs at each Show, so fields created between two showings are picked up. Repeats change nothing:
// Qt keeps one filter per object, and showReadOnly acts only when the state differs.
void DialogBehaviour::watchReadOnlyFields()
{
    for (QWidget* w : m_dialog->findChildren<QWidget*>()) {
        // findChildren also descends into child windows, whose fields are not this object's
        // business.
        if (w->window() != m_dialog)
            continue;
        // The line edit inside a spin box follows its box.
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTextEdit*>(w)
            || qobject_cast<QPlainTextEdit*>(w)) {
            w->installEventFilter(this);
            showReadOnly(w);
        }
    }
}

void DialogBehaviour::showReadOnly(QWidget* field)
{
    if (m_painted == field)
        return; // the focus colour wins while it lasts
    const bool readOnly = isReadOnlyField(field);
    auto it = m_editableBase.find(field);
    // An entry in m_editableBase means the field already wears the window colour. Without this
    // check a second call would store that colour as the editable one, and the field would keep it
    // after becoming editable.
    if (readOnly && it == m_editableBase.end()) {
        m_editableBase.insert(field, field->palette().color(QPalette::Base));
        QPalette p = field->palette();
        p.setColor(QPalette::Base, m_dialog->palette().color(QPalette::Window));
        field->setPalette(p);
    } else if (!readOnly && it != m_editableBase.end()) {
        QPalette p = field->palette();
        p.setColor(QPalette::Base, *it);
        field->setPalette(p);
        m_editableBase.erase(it);
    }
}

void DialogBehaviour::focusFirstEditable()
{
    // The dialog's own choice wins: a field it focused in its constructor or
    // when shown is its focus child even before the window is active (the
    // application's focus may still be nowhere, or in the window below).
    QWidget* now = m_dialog->focusWidget();
    if (!now) {
        now = QApplication::focusWidget();
        if (now && now->window() != m_dialog)
            return;
    }
    QWidget* field = now ? (fieldOf(now) ? fieldOf(now) : now) : nullptr;
    if (field && !isReadOnlyField(field))
        return;
    for (QWidget* w = m_dialog->nextInFocusChain(); w && w != m_dialog; w = w->nextInFocusChain()) {
        if (w->window() != m_dialog || w->focusProxy() || !canTakeFocus(w))
            continue;
        QWidget* f = fieldOf(w) ? fieldOf(w) : w;
        if ((isStop(f) || isMultiLine(f)) && !isReadOnlyField(f)) {
            f->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

DialogBehaviour* DialogBehaviour::install(QWidget* dialog, bool applyFont)
{
    auto* b = new DialogBehaviour(dialog);
    TextInputFilter::watch(dialog);
    if (applyFont)
        applyFontSize(dialog);
    return b;
}

void DialogBehaviour::applyFontSize(QWidget* window)
{
    QFont f = window->font();
    // Sizes outside 6 to 24 are pulled to the nearer end: 4 becomes 6 and 30 becomes 24.
    f.setPointSize(qBound(6, Beall().fontSize, 24));
    window->setFont(f);
}

QDialogButtonBox* DialogBehaviour::addOkCancel(QDialog* dialog, const std::function<void()>& onOk,
                                               const QString& okName, const QString& cancelName)
{
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(okName);
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(cancelName);
    // A given onOk replaces accept, so the click does not close the dialog unless onOk does so
    // itself.
    if (onOk)
        QObject::connect(ok, &QPushButton::clicked, dialog, onOk);
    else
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

QWidget* DialogBehaviour::fieldOf(QWidget* widget)
{
    // The parent is tested before the widget: an inner edit is a QLineEdit too and would otherwise
    // be returned as a field of its own.
    if (!widget)
        return nullptr;
    // An inner line edit belongs to the combo or spin box around it.
    if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget()))
        return combo;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
        return spin;
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget))
        return widget;
    return nullptr;
}

bool DialogBehaviour::owns(QWidget* widget) const
{
    return widget && widget->window() == m_dialog;
}

void DialogBehaviour::focusChanged(QWidget* old, QWidget* now)
{
    QWidget* oldField = owns(old) ? fieldOf(old) : nullptr;
    QWidget* newField = owns(now) ? fieldOf(now) : nullptr;
    // Moving between a combo box and its own inner edit gives the same field twice, so the paint
    // stays.
    if (oldField && oldField != newField)
        unpaint(oldField);
    if (owns(now)) {
        // Key events reach the focused widget first: filter it (installing
        // twice keeps one filter).
        now->installEventFilter(this);
        if (newField && newField != now)
            newField->installEventFilter(this);
    }
    if (newField && !isReadOnlyField(newField))
        paint(newField);
}

void DialogBehaviour::paint(QWidget* field)
{
    if (m_painted == field)
        return;
    if (m_painted)
        unpaint(m_painted);
    // The whole palette is saved before the colours change, because unpaint restores it in one go.
    m_saved.insert(field, field->palette());
    QPalette p = field->palette();
    p.setColor(QPalette::Base, focusColour());
    p.setColor(QPalette::Button, focusColour());
    field->setPalette(p);
    m_painted = field;
}

void DialogBehaviour::unpaint(QWidget* field)
{
    auto it = m_saved.find(field);
    if (it != m_saved.end()) {
        field->setPalette(*it);
        m_saved.erase(it);
    }
    // This must be cleared before showReadOnly, which returns at once for the painted field. A
    // field set read-only while it had the focus gets its window colour here.
    if (m_painted == field)
        m_painted = nullptr;
    if (isReadOnlyField(field))
        showReadOnly(field);
}

// With fields A, B (read-only) and C, Enter on A passes B and focuses C. From C the walk finds
// nothing more and returns false.
bool DialogBehaviour::moveToNextField(QWidget* from)
{
    QWidget* field = fieldOf(from);
    QWidget* start = field ? field : from;
    // The fields after this one in tab order, buttons skipped; none left
    // means this is the last field and Enter accepts.
    bool after = false;
    for (QWidget* w = m_dialog->nextInFocusChain(); w && w != m_dialog; w = w->nextInFocusChain()) {
        if (w->window() != m_dialog || w->focusProxy())
            continue;
        // An inner line edit stands for its combo or spin box.
        QWidget* f = fieldOf(w) ? fieldOf(w) : w;
        // Children of the starting widget count as the start itself, so Enter cannot land inside
        // the field it is leaving.
        if (f == start || start->isAncestorOf(f)) {
            after = true;
            continue;
        }
        if (!after || !canTakeFocus(w) || isReadOnlyField(f))
            continue;
        if (isStop(f) || isMultiLine(f)) {
            f->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool DialogBehaviour::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialog && event->type() == QEvent::Show) {
        watchReadOnlyFields();
        TextInputFilter::watch(m_dialog);
        if (!m_shown) {
            m_shown = true;
            QMetaObject::invokeMethod(this, &DialogBehaviour::focusFirstEditable, Qt::QueuedConnection);
        }
        return false;
    }
    if (event->type() == QEvent::ReadOnlyChange) {
        if (auto* w = qobject_cast<QWidget*>(watched); w && w != m_dialog)
            showReadOnly(w);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w != QApplication::focusWidget() || !owns(w))
        return false;
    if (isMultiLine(w) || (qobject_cast<QAbstractButton*>(w) && !isStop(w)))
        return false;
    // An open completer or drop-down takes its Enter itself.
    if (auto* combo = qobject_cast<QComboBox*>(fieldOf(w)); combo && combo->view() && combo->view()->isVisible())
        return false;
    return moveToNextField(w);
}
