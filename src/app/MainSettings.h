#pragma once

#include <QString>

class IniFile;
struct TBeall;

// The main window's share of the settings file and of table beallit.
namespace MainSettings {

// Visibility of the two picture strips of the main window.
struct PictureStrips {
    bool store = true;  // "Panel"/"Panel1", overridden by "Defaults"/"Picture"
    bool worker = true; // "Panel"/"Panel6"
};

// The chosen data folder as it is used: blanks and one trailing separator off.
QString trimDataFolder(const QString& folder);

// Reads the per-seat keys into the record (the database choice is made
// before, by the caller). rootFolder gives the defaults of the archive and
// HTML folders.
void loadIni(const IniFile& ini, const QString& rootFolder, TBeall& b, PictureStrips& strips);
// Writes the same keys back; "Archive"/"LastArchive" is left alone.
void saveIni(IniFile& ini, const TBeall& b, const PictureStrips& strips);

// Reads teljeskep, vanbelep and megjmodosit of table beallit; a switch is
// on only when its field holds exactly "I". Throws SqlError.
void loadDbSettings(TBeall& b);
// Why the start ends when those switches cannot be read (another seat's
// lock, "Mégsem" in the wait window): whether a login is needed is then
// unknown, and no right is granted on a guess.
inline QString SwitchesUnreadText()
{
    return QStringLiteral("A beállítások (belépés jelszóval) nem olvashatók ki az adatbázisból, ezért a program "
                          "nem indul el. Próbáld újra később.");
}

}
