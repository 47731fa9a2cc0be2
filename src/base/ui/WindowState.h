#pragma once

#include <QString>

class QWidget;

// Window placement on real windows, kept in the settings file under the
// window's section (its object name, "frm_Valaszt" for Tfrm_Valaszt).

// The desktop work area from the primary screen; called once at start.
void SetWorkArea();

// Moves the window to its remembered left and top (10, 10 by default).
void RestoreWindowPos(QWidget* window, const QString& section = QString());
void SaveWindowPos(const QWidget* window, const QString& section = QString());
// Position and size, kept inside the work area; the window's current size
// is the default size.
void RestoreWindowBounds(QWidget* window, const QString& section = QString());
void SaveWindowBounds(const QWidget* window, const QString& section = QString());

// Ties the placement to the window's life: restored when it is first shown,
// saved whenever it is hidden (closed, accepted or rejected).
void KeepWindowPos(QWidget* window, const QString& section = QString());
void KeepWindowBounds(QWidget* window, const QString& section = QString());
