#pragma once

#include <QString>

// The one-character codes of the movement documents (mozgas.prntip). The
// code decides which editor opens a document, what posting it does to stock
// and holdings, which checks run before posting and how it is numbered.
namespace MovementType {

inline const QString Kiadas = QStringLiteral("K");    // issue to a worker or group
inline const QString Visszavet = QStringLiteral("V"); // return from a worker or group
inline const QString Csere = QStringLiteral("C");     // exchange at the holder
inline const QString Atadas = QStringLiteral("A");    // transfer between holders
inline const QString Bevetel = QStringLiteral("B");   // receipt into the store
inline const QString Selejt = QStringLiteral("S");    // scrapping from the store
inline const QString Leltar = QStringLiteral("L");    // inventory correction, stock card only

// One of the six document codes (L is not a document).
bool isDocumentType(const QString& code);
// Documents of these types open in the issue and return window; the others
// (B, S) in the store document editor.
bool isHolderType(const QString& code);

}

// A document as printed and mailed: the type code and the number in five
// digits (K and 12 give "K00012").
QString DocumentIdentifier(const QString& type, int number);

// A transfer from a holder to the same holder would move nothing and yet
// write a return and an issue: refused by the window and by the posting.
QString SameHolderMessage();
