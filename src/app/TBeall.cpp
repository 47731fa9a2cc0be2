/*
 * Holds the one settings record, built on the first Beall() call.
 */
#include "app/TBeall.h"

TBeall& Beall()
{
    static TBeall b;
    return b;
}
