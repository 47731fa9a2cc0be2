/*
 * Builds a fixed-size question dialog by hand, without layouts, and can run it modally. Positions
 * follow from the font and from each other: the wrapped prompt sets the top of the edit, the edit
 * that of the buttons, and these the height of the dialog. The edit is found again by its object
 * name, so that name must stay in step with MaskedTextEdit.
 */
#include "base/ui/MaskedTextDialog.h"

#include "base/ui/DialogBehaviour.h"
#include "base/ui/Tfrm_InpStr.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
// Multiplies before dividing to keep the fraction as long as possible: 164 units at a letter width
// of 7 give 1148 / 4 = 287, while 7 / 4 first would give 164.
int units(int n, int unitTimes, int divisor)
{
    return n * unitTimes / divisor;
}
}

QDialog* BuildMaskedTextDialog(const QString& caption, const QString& prompt, const QString& editMask,
                               const QString& text, QWidget* parent)
{
    auto* dlg = new QDialog(parent);
    dlg->setObjectName(QStringLiteral("frm_InputMaskedText"));
    dlg->setWindowTitle(caption);
    DialogBehaviour::applyFontSize(dlg);

    // Dialog units: a quarter of the average letter width across, an eighth
    // of the letter height down.
    const QFontMetrics fm(dlg->font());
    const int avgX = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    const int avgY = fm.height();
    auto dx = [&](int n) { return units(n, avgX, 4); };
    auto dy = [&](int n) { return units(n, avgY, 8); };

    auto* label = new QLabel(prompt, dlg);
    label->setObjectName(QStringLiteral("Prompt"));
    label->setWordWrap(true);
    label->setMaximumWidth(dx(164));
    label->move(dx(8), dy(8));
    label->setFixedWidth(dx(164));
    // The fallback of one text line serves when the label reports no height for the width.
    label->setFixedHeight(label->heightForWidth(dx(164)) > 0 ? label->heightForWidth(dx(164)) : fm.height());

    auto* edit = new QLineEdit(dlg);
    edit->setObjectName(QStringLiteral("Edit"));
    edit->setMaxLength(255);
    if (editMask.size() == 1)
        SetMaskCharacter(edit, editMask.at(0));
    else if (!editMask.isEmpty())
        edit->setInputMask(editMask);
    // Set after the mask, so that the starting text is fitted to it.
    edit->setText(text);
    edit->selectAll();
    edit->setGeometry(dx(8), label->y() + label->height() + 5, dx(164), edit->sizeHint().height());

    const int buttonTop = edit->y() + edit->height() + 15;
    auto* ok = new QPushButton(QStringLiteral("OK"), dlg);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    // The buttons span units 38 to 88 and 92 to 142 of 180, which leaves 38 on either side.
    ok->setGeometry(dx(38), buttonTop, dx(50), dy(14));
    auto* cancel = new QPushButton(QStringLiteral("Mégsem"), dlg);
    cancel->setObjectName(QStringLiteral("btnMegsem"));
    cancel->setGeometry(dx(92), buttonTop, dx(50), dy(14));
    QObject::connect(ok, &QPushButton::clicked, dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);

    dlg->setFixedSize(dx(180), buttonTop + dy(14) + 13);
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        dlg->move(area.center() - QPoint(dlg->width() / 2, dlg->height() / 2));
    }
    // False, because the font was applied before measuring and the fixed geometry depends on it.
    DialogBehaviour::install(dlg, false);
    edit->setFocus();
    return dlg;
}

QLineEdit* MaskedTextEdit(QDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("Edit"));
}

bool RunMaskedTextDialog(const QString& caption, const QString& prompt, const QString& editMask, QString& text,
                         QWidget* parent)
{
    QDialog* dlg = BuildMaskedTextDialog(caption, prompt, editMask, text, parent);
    const bool ok = dlg->exec() == QDialog::Accepted;
    // The caller's text changes only on OK, and it is read before the dialog is deleted.
    if (ok)
        text = MaskedTextEdit(dlg)->text();
    delete dlg;
    return ok;
}
