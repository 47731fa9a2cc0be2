#pragma once

#include <QString>
#include <QStringList>

// The statements of the holdings and history inquiries, kept as lines so
// that the windows can rewrite their WHERE and ORDER BY lines.
namespace InquiryQueries {

// The rows an inquiry window reads before it shows: more than a screen
// holds, so the window opens at once however long the list.
constexpr int kFirstScreenRows = 200;

// "Kinél van?" window: the holders of :pcikkszam, one row per serial
// number a holder keeps of it, by holder name.
QStringList kinelVanWindow();
// The printed "Kinél van?": one row per holding, serial numbers not joined.
QStringList kinelVanReport();
// A worker's booked documents (:pdolgozo as first worker), a row per line.
QStringList tortenet();
// The ORDER BY expression of a history column's field (qualified: the
// joined tables share field names).
QString tortenetOrder(const QString& field);
// The stock card of an item, in ledger order, with the note of the
// document line behind each entry. A correction's number is no document
// number, so an "L" entry takes no line note.
QStringList cikkKarton(const QString& cikkszam);
// The card's WHERE condition for an item (SetWhereClause).
QString cikkKartonCondition(const QString& cikkszam);
// The ORDER BY expression of a card column's field.
QString cikkKartonOrder(const QString& field);
// The printed card: :pcikkszam between :d1 and :d2, both days included.
QStringList cikkKartonReport();
// The documents, booked or not, that moved :pcikkszam between :d1 and :d2.
QStringList egyCikkMozgasai();

}
