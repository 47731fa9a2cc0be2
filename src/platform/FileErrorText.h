#pragma once

#include <QString>

class QFileDevice;

// Why a file could not be opened, read or written, in Hungarian. Windows
// words its reasons in the system's own language already; the C library of
// other systems answers in English, and Qt's Hungarian texts translate only
// the commonest reasons: the others are put in Hungarian here. A reason we
// have no words for is passed on as the system gave it.
QString FileErrorText(const QFileDevice& file);
QString FileErrorText(const QString& systemText);
