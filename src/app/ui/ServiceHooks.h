#pragma once

#include <QStringList>

// Fills every slot of the services record that is not a window's (the
// main window fills its own when it is built): the database list's archive
// and the archive save dialog, report CSV output to the delimited export,
// the export's file opening and mail through the system, the report
// language (a no-op until language files exist) and the demo movements.
void InstallServices();

// After the main window exists: a missing service is written to the error
// stream; in a debug build it is also shown and false is returned (the
// start ends), so it cannot slip into a release unnoticed.
bool CheckServices();
