/*
 * Gives callers plain functions over PostingEngine, each working on a fresh engine for the given
 * connection, and turns the messages the engine returns into error boxes.
 */
#include "movements/Posting.h"

#include "movements/PostingEngine.h"
#include "base/Prompter.h"

// Neither this nor the engine reads the posted mark, so the caller must know the document is
// unposted; PostIfUnposted() checks it first.
bool PostDocument(int document, QSqlDatabase db)
{
    PostingEngine engine(db);
    const PostingResult result = engine.post(document);
    ShowPostingMessages(result);
    return result.posted;
}

void ShowPostingMessages(const PostingResult& result)
{
    for (const QString& message : result.shortMessages)
        ShowError(message);
    // Serial failures do not mean a refusal: they come from a receipt that was posted without
    // registering those numbers.
    if (!result.serialFailures.isEmpty())
        ShowError(result.serialFailures.join(QStringLiteral("\r\n")));
}

bool CheckSufficiency(int document, QSqlDatabase db)
{
    PostingEngine engine(db);
    const QStringList messages = engine.sufficiencyMessages(document);
    for (const QString& message : messages)
        ShowError(message);
    return messages.isEmpty();
}

QString ShortItemList(int document, QSqlDatabase db)
{
    return PostingEngine(db).shortItemList(document);
}

void WriteStockCardRow(const QString& item, int document, int line, int documentNumber, const QString& type,
                       const QString& partner, int quantity, const QString& serial, QSqlDatabase db)
{
    PostingEngine(db).writeStockCardRow(item, document, line, documentNumber, type, partner, quantity, serial);
}

int StockOrHolding(const QString& item, int holder, QSqlDatabase db)
{
    return PostingEngine(db).stockOrHolding(item, holder);
}
