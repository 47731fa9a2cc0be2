#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class IniFile;
struct TBeall;

// The language file: one section per window ("frm_Kiad") or report
// ("qrKiad"), keys named after the element and what of it they replace.
// Nothing is kept between uses: the file is opened for each window or
// report and closed again, so a change of the settings holds for the next
// window opened.
namespace Language {

// Started with the single argument "kiir": the loader writes the designed
// texts into the file instead of reading it.
void setWriteOut(bool on);
bool writeOut();
// True for exactly the one argument "kiir" after the program's name.
bool isWriteOutCommandLine(const QStringList& arguments);

enum class Target { Forms, Reports };

// The file to read for windows or reports, or null when the switch is off,
// the mode is write-out or the file does not exist (an absent file changes
// nothing).
std::unique_ptr<IniFile> openForReading(const TBeall& settings, Target target);
// The file to write the designed texts into, or null unless write-out is on,
// the switch is on and the file exists.
std::unique_ptr<IniFile> openForWriting(const TBeall& settings, Target target);

// In write-out mode, why nothing would be written (both switches off, no
// file set, the file missing), naming the file; empty when the write-out
// can run or the mode is off.
QString writeOutProblem(const TBeall& settings);

// A text under the key, or current when the key is absent. A text written
// with spaces at an end is kept in double quotes, which reading takes off,
// as Windows profile files do.
QString readText(const IniFile& file, const QString& section, const QString& key, const QString& current);
void writeText(IniFile& file, const QString& section, const QString& key, const QString& text);

// A number under the key, or current when the key is absent or its value is
// not a whole number.
int readInteger(const IniFile& file, const QString& section, const QString& key, int current);

// The windows that take the language file, by object name ("frm_Main").
// Other windows keep their designed texts.
const QStringList& windowSections();
bool appliesToWindow(const QString& objectName);

}
