#include "base/TBeall.h"

TBeall& Beall()
{
    static TBeall b;
    return b;
}

void GrantAllRights(TBeall& b)
{
    b.rendszergazda = true;
    b.iras = true;
    b.lehetb = true;
    b.lehets = true;
    b.felhasznalo = QStringLiteral("Rendszergazda");
}
