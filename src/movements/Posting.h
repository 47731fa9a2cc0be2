#pragma once

#include "store/Database.h"

#include <QSqlDatabase>
#include <QString>

struct PostingResult;

// The posting operations the editors and the main window call. They show
// their messages through the prompter; a database failure is thrown as
// SqlError after the posting has been rolled back.

// Posts a saved, unposted document: true when it is posted. Refused for
// short stock (the boxes are shown, nothing changes): false.
bool PostDocument(int document, QSqlDatabase db = Database::connection());

// The boxes of a posting: one per short item, then the serial numbers that
// failed, in one box.
void ShowPostingMessages(const PostingResult& result);

// Shows one error box per short item; true when nothing is short.
bool CheckSufficiency(int document, QSqlDatabase db = Database::connection());

// The numbers of the short non-consumable items, each followed by "\r\n".
QString ShortItemList(int document, QSqlDatabase db = Database::connection());

void WriteStockCardRow(const QString& item, int document, int line, int documentNumber, const QString& type,
                       const QString& partner, int quantity, const QString& serial,
                       QSqlDatabase db = Database::connection());

// The line editor's quantity limit: the store stock (holder -1) or what
// the holder has of the item; 0 when there is no row.
int StockOrHolding(const QString& item, int holder, QSqlDatabase db = Database::connection());
