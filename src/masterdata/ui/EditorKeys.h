#pragma once

#include <QColor>
#include <QList>

class QWidget;

// The keyboard and colour habits of the record editors: Enter moves to the
// next input (not inside a multi-line text, not on a button), and the
// input that has the focus is painted sky blue, back to the window colour
// when left. Installed on every input the window holds when called.
void InstallEditorKeys(QWidget* window);

// The sky blue of a focused input.
QColor FocusedInputColor();
