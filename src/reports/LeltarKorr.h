#pragma once

#include <QDate>
#include <QString>

// The inventory correction: the difference a count found, booked into the
// store stock with a stock card entry of type "L" and a note in leltarkorr.
struct LeltarKorrNote {
    QString cikkszam;
    QDate datum;
    int db = 1;            // the quantity as typed, without the direction
    QString megjegyzes;
    int mozgas = 0;        // the correction's number once booked
    int direction = 1;     // +1 receipt, -1 issue (view: the sign of the card entry)
};

// Books a correction in one write transaction: the next "L" number (read
// inside it, so two seats never share one), the card entry continuing the
// item's last closing stock, the store stock and the note are written
// together or not at all. Returns the correction's number; throws SqlError,
// or RuleRefusal when the correction would leave the store stock below zero.
int BookLeltarKorr(const LeltarKorrNote& note, int direction);

// The note of a booked correction with the direction of its card entry;
// false when there is none.
bool ReadLeltarKorr(int mozgas, LeltarKorrNote& note);

// The window caption of a direction.
QString LeltarKorrCaption(int direction);
