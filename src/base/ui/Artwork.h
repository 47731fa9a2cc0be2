#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's own pictures, drawn in code so that they stay sharp at any
// size: the tool bar and menu images, the two marks of the store grid's
// warning column, and the logo of the splash and about windows.
namespace Artwork {

// An action image by its name ("refresh", "print", ...); an empty icon for
// an unknown name.
QIcon icon(const QString& name);
// The store grid's warning mark, or the plain mark of a row without warning.
QPixmap warningMark(bool warning, int size = 14);
// The logo: a tool box with the program's name beside it.
QPixmap logo(const QSize& size);
// The program's icon: the logo's tool box alone on its square (the Windows
// programs' Kelvora.ico is made from it, see src/app/win).
QPixmap programIcon(int size);
// The same at the sizes title bars and task bars ask for.
QIcon programIcons();

}
