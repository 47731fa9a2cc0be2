#pragma once

class QCoreApplication;

// Makes Qt's own texts Hungarian (the file, print and colour dialogs, the
// overwrite question, the edit fields' menus): qtbase_hu from Qt's
// translations folder, else from "translations" beside the program. False
// when neither is found; Qt then speaks English.
bool InstallHungarianQtTranslations(QCoreApplication& app);
