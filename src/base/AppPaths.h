#pragma once

#include <QString>

class IniFile;

// Where the program keeps its settings file and working folders, fixed once
// at start and never changed during the run.
namespace AppPaths {

// Computes program folder, root folder and settings file. The root is the
// program folder when Kelvora.ini lies there; otherwise the folder named by
// the environment variable KELVORA_ROOT (portable installs and tests), else
// the all-users application-data folder + "Kelvora".
void locate(const QString& programFile = QString());
QString programFolder();
QString rootFolder();
QString settingsFile();
// root + a subfolder name, in the platform's spelling.
QString rootSubfolder(const QString& name);

// A folder path of the settings as the program uses it: a relative one is
// taken from the root folder (never from the working folder, which the two
// programs and their file dialogs do not share), blanks and a trailing
// separator dropped. A drive or network path of Windows counts as absolute
// on every system; an empty path stays empty.
QString absoluteFolder(const QString& path, const QString& root = rootFolder());
// Whether absoluteFolder would take the path from the root.
bool isRelativeFolder(const QString& path);

// Makes Data, Archiv, Lang and Kepek under the root; failures are silent.
void prepareFolders();

// The user's documents folder, made when it does not exist yet (a fresh
// machine); the root folder when it cannot be made. Where files the user
// saves are first suggested.
QString documentsFolder();
// The "PdfPath" setting when it names a folder, else documentsFolder():
// where PDF files and printed files are first suggested.
QString pdfFolder();

// The settings file of the run.
IniFile& ini();

}
