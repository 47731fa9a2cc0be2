#pragma once

#include <QString>

class QLabel;

// Shows a record's picture in a picture box of the main window's strips:
// the picture fitted into the box (at its own size when smaller both ways,
// else scaled by the smaller ratio) and centred; without a readable file
// the box shows its placeholder text again. fitHeight, when given, is the
// height the picture is fitted to instead of the box's own (the workers'
// box is treated as 117 pixels high). Returns true when a picture is shown.
bool ShowRecordPicture(QLabel* box, const QString& file, int fitHeight = 0);
