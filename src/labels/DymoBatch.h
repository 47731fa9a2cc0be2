#pragma once

#include "labels/LabelCounts.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct LabelSettings;

// The command lines for DYMO's printlabel program, one per item, as the
// batch file "dymo.bat" holds them (Windows only runs it).
namespace DymoBatch {

// A value made safe between double quotes on the Windows command line: a
// double quote becomes an apostrophe, so it cannot end the argument, and a
// percent sign is doubled, so a batch file prints it instead of expanding a
// variable.
QString safeValue(const QString& value);

// printlabel /printer "<printer>" /tray 0 /copies <n> /objdata "<object>=<value>" ... "<file>"
// in the DOS code page 852 the batch file is read in.
QByteArray commandLine(const LabelSettings& settings, const LabelCounts::Item& item, const QString& owner);

// Every line followed by CR LF.
QByteArray batch(const LabelSettings& settings, const QList<LabelCounts::Item>& items, const QString& owner);

// Writes "dymo.bat" in the folder; false (with the reason) when it fails.
bool write(const QString& folder, const QByteArray& content, QString* error = nullptr);
QString batchFileName();

}
