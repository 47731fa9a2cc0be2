#pragma once

#include <QString>

// Asks the system to open the target (a file, a web or mailto address, a
// program) with its associated handler, without waiting for it. A relative
// file name is taken from the working folder (the program folder for the
// callers). True when the system accepted the request.
// A local file that does not exist is not handed over (false).
bool OpenWithShell(const QString& target, const QString& workingFolder = QString());
// What the user can do when the system has nothing to open a target with,
// in this system's terms.
QString ShellOpenHint();
