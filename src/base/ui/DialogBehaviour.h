#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QDialogButtonBox;

class QWidget;

// What the store keepers expect of every dialog: Enter moves to the next
// field (a multi-line editor keeps its Enter; on the last field, or on a
// button, Enter accepts as usual), the focused edit, combo or spin box is
// painted sky blue and gets the window colour back when left, and the
// dialog takes the program-wide font size. A read-only field shows the
// window's colour, is passed over by Enter, and the dialog opens on its
// first field that can be edited.
class DialogBehaviour : public QObject
{
    Q_OBJECT
public:
    // Installs the behaviour on the dialog (owned by it) and applies the
    // program-wide font size. Fields added later are covered too.
    static DialogBehaviour* install(QWidget* dialog, bool applyFont = true);
    // The program-wide font size (8 to 10) on a window and its children.
    static void applyFontSize(QWidget* window);
    // The OK / Mégsem row that ends a dialog: OK (okName) is the default
    // button and runs onOk, accept when none is given; Mégsem (cancelName)
    // rejects. The caller places the box in its layout.
    static QDialogButtonBox* addOkCancel(QDialog* dialog, const std::function<void()>& onOk = {},
                                         const QString& okName = QStringLiteral("btnOK"),
                                         const QString& cancelName = QStringLiteral("btnMegsem"));

    static QColor focusColour() { return QColor(0x87, 0xCE, 0xEB); }
    // An edit or spin box (or text editor) set read-only.
    static bool isReadOnlyField(QWidget* widget);

    // The field a focused widget belongs to (the combo or spin box around an
    // inner line edit), or null when it is no edit, combo or spin box.
    static QWidget* fieldOf(QWidget* widget);

    // Moves the focus as Enter does; false when Enter should accept instead.
    bool moveToNextField(QWidget* from);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DialogBehaviour(QWidget* dialog);
    void focusChanged(QWidget* old, QWidget* now);
    void paint(QWidget* field);
    void unpaint(QWidget* field);
    bool owns(QWidget* widget) const;
    void showReadOnly(QWidget* field);
    void watchReadOnlyFields();
    void focusFirstEditable();

    QWidget* m_dialog;
    QHash<QWidget*, QPalette> m_saved;
    QPointer<QWidget> m_painted;
    QHash<QWidget*, QColor> m_editableBase; // base colour of fields shown read-only
    bool m_shown = false;
};
