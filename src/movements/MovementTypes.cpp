/*
 * Sorts type codes into groups and builds the texts that the window and the posting share.
 */
#include "movements/MovementTypes.h"

namespace MovementType {

bool isDocumentType(const QString& code)
{
    return code == Kiadas || code == Visszavet || code == Csere || code == Atadas || code == Bevetel
        || code == Selejt;
}

bool isHolderType(const QString& code)
{
    return code == Kiadas || code == Visszavet || code == Csere || code == Atadas;
}

}

QString DocumentIdentifier(const QString& type, int number)
{
    // Five digits is a minimum: 123456 gives "K123456", not a cut number.
    return type + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

QString SameHolderMessage()
{
    return QStringLiteral("Az átadó és az átvevő nem lehet ugyanaz.");
}
