#pragma once

#include <QString>

class QDialog;
class QLineEdit;
class QWidget;

// InputMaskedText: a small dialog built when called, laid out in dialog
// units of its font. The edit mask is Qt's input mask; a mask of exactly one
// character instead hides the typed text behind that character (the new
// password questions pass "*").
QDialog* BuildMaskedTextDialog(const QString& caption, const QString& prompt, const QString& editMask,
                               const QString& text, QWidget* parent = nullptr);
// The edit box of a dialog built above.
QLineEdit* MaskedTextEdit(QDialog* dialog);

bool RunMaskedTextDialog(const QString& caption, const QString& prompt, const QString& editMask, QString& text,
                         QWidget* parent = nullptr);
