#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class IniFile;

// Window positions and sizes kept in the settings file, one section per
// window ("frm_Valaszt") with the keys Left, Top, Width and Height.

// The desktop work area, fixed when the program starts.
QRect WorkArea();
void SetWorkArea(const QRect& area);

QPoint RestoreWindowPos(const QString& section);
void SaveWindowPos(const QString& section, int left, int top);
// Left, top, width and height kept inside the work area.
QRect RestoreWindowBounds(const QString& section, int width, int height);
void SaveWindowBounds(const QString& section, int left, int top, int width, int height);

// The same on a given settings file and work area.
QRect RestoreWindowBounds(const IniFile& ini, const QString& section, int width, int height, const QRect& workArea);

// A text key of a window's section, such as the pickers' "k1" ("I" opens in
// search mode, "N" in filter mode).
QString ReadWindowKey(const QString& section, const QString& key, const QString& fallback = QString());
void WriteWindowKey(const QString& section, const QString& key, const QString& value);
