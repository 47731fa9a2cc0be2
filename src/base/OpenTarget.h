#pragma once

#include <QString>

// Opens a file or an address with the system's handler (OpenWithShell) and,
// when nothing could open it, tells the user so in Hungarian, naming it.
// Returns whether the system took it.
bool OpenOrTell(const QString& target, const QString& workingFolder = QString());
// The message OpenOrTell shows: a missing file is named as missing.
QString CannotOpenText(const QString& target, const QString& workingFolder = QString());
