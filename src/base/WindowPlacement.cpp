/*
 * Stores window places in the program's settings file and fits them to the desktop when they are
 * read back. The work area is one value shared by the whole program, so SetWorkArea has to run
 * before the first RestoreWindowBounds that should respect it. The short form of
 * RestoreWindowBounds passes that value and the program's settings file to the long form, which
 * does the fitting.
 */
#include "base/WindowPlacement.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"

namespace {
// Stands in until SetWorkArea is called.
QRect g_workArea(0, 0, 1280, 1024);
}

QRect WorkArea() { return g_workArea; }
void SetWorkArea(const QRect& area) { g_workArea = area; }

QPoint RestoreWindowPos(const QString& section)
{
    const IniFile& ini = AppPaths::ini();
    return QPoint(ini.readInteger(section, QStringLiteral("Left"), 10), ini.readInteger(section, QStringLiteral("Top"), 10));
}

void SaveWindowPos(const QString& section, int left, int top)
{
    IniFile& ini = AppPaths::ini();
    ini.beginUpdate();
    ini.writeInteger(section, QStringLiteral("Left"), left);
    ini.writeInteger(section, QStringLiteral("Top"), top);
    ini.endUpdate();
}

// The given width and height count only while the section holds no saved size.
QRect RestoreWindowBounds(const IniFile& ini, const QString& section, int width, int height, const QRect& workArea)
{
    int left = ini.readInteger(section, QStringLiteral("Left"), 10);
    int top = ini.readInteger(section, QStringLiteral("Top"), 10);
    int w = ini.readInteger(section, QStringLiteral("Width"), width);
    int h = ini.readInteger(section, QStringLiteral("Height"), height);
    const int R = workArea.x() + workArea.width();
    const int B = workArea.y() + workArea.height();
    // Done before the width test, so a window that starts beyond the right edge returns to the
    // left side; otherwise the next step would push it against the right edge.
    if (left > R)
        left = 0;
    if (top > B)
        top = 0;
    // On a 1280 wide area, left 1000 with width 600 moves to 680, while a width of 1400 is cut to
    // 1280 at left 0.
    if (left + w > R) {
        if (w < R)
            left = R - w;
        else {
            left = 0;
            w = R;
        }
    }
    // The same by height: on 1024, top 200 with height 900 moves up to 124.
    if (top + h > B) {
        if (h < B)
            top = B - h;
        else {
            top = 0;
            h = B;
        }
    }
    return QRect(left, top, w, h);
}

QRect RestoreWindowBounds(const QString& section, int width, int height)
{
    return RestoreWindowBounds(AppPaths::ini(), section, width, height, g_workArea);
}

// Left and Top are the same keys SaveWindowPos writes, so the two share one stored place per
// section.
void SaveWindowBounds(const QString& section, int left, int top, int width, int height)
{
    IniFile& ini = AppPaths::ini();
    ini.beginUpdate();
    ini.writeInteger(section, QStringLiteral("Left"), left);
    ini.writeInteger(section, QStringLiteral("Top"), top);
    ini.writeInteger(section, QStringLiteral("Width"), width);
    ini.writeInteger(section, QStringLiteral("Height"), height);
    ini.endUpdate();
}

QString ReadWindowKey(const QString& section, const QString& key, const QString& fallback)
{
    return AppPaths::ini().readString(section, key, fallback);
}

void WriteWindowKey(const QString& section, const QString& key, const QString& value)
{
    AppPaths::ini().writeString(section, key, value);
}
