#pragma once

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <stdexcept>

#include "store/Database.h"

class ServerRows;

class QSqlError;

// A failed database operation. Callers catch it where the operation began,
// show the message in an error box and abandon the operation.
class SqlError : public std::runtime_error
{
public:
    explicit SqlError(const QString& message, const QString& sql = QString());
    // The engine's failure, told in Hungarian (EngineErrorText).
    SqlError(const QSqlError& error, const QString& sql);
    static SqlError fromEngine(int code, const QString& engineText, const QString& sql);
    // A statement the lost server connection cut off (connectionLostText).
    // told replaces that text (a server that stopped answering).
    static SqlError lostConnection(const QString& engineText, const QString& sql, const QString& told = QString());

    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    // The engine's own (English) text, kept for support; the message says
    // the same in Hungarian wherever the cause is known.
    QString engineText() const { return m_engineText.isEmpty() ? m_message : m_engineText; }
    // The field whose unique value the row repeated ("mert" of a unit that
    // exists); empty for any other failure or when the engine does not say.
    QString duplicateField() const;
    // SQLite's primary result code; 0 when the failure is not the engine's.
    int code() const { return m_code; }
    // The cause lies outside the user's input (another seat's lock, a
    // read-only folder, a full disk, a damaged file, an older structure):
    // windows do not blame the input for it, and keep it.
    bool isEnvironmental() const;

private:
    QString m_message;
    QString m_sql;
    QString m_engineText;
    int m_code = 0;
};

// The engine's failure explained in Hungarian (a lock, a full disk, a value
// already taken, ...); a text the program does not know (a rule of its own
// raised in the engine) is returned as it stands.
QString EngineErrorText(int code, const QString& engineText);
// The Hungarian explanation alone; empty for the texts kept as they stand.
QString EngineExplanation(int code, const QString& engineText);
// "Már van ilyen mértékegység: „db”." when the save repeated a unique value
// the row holds (captions name the fields; the field's name otherwise);
// empty for any other failure.
QString DuplicateValueText(const SqlError& error, const QVariantMap& values,
                           const QHash<QString, QString>& captions = {});
inline QString OutdatedStructureText()
{
    return QStringLiteral("Az adatbázis szerkezete régebbi, mint a programé. "
                          "Futtassa a karbantartó program Verzióváltás funkcióját.");
}
// The message of a failed save in an editor: "Hiányos, vagy hibás
// adatmegadás" before the reason, unless the cause lies outside the input.
QString SaveErrorText(const SqlError& error);
// The primary result code of a failure of the Qt driver.
int EngineErrorCode(const QSqlError& error);

// --- SQL literals: the only way user text enters SQL besides bound parameters.
// The text in apostrophes, every apostrophe inside doubled.
QString SqlQuote(const QString& text);
// A LIKE pattern that finds the text anywhere, as a quoted literal with its
// ESCAPE clause: "%" and "_" typed in the text are plain letters, control
// characters are dropped. Compare it with the column in capitals
// (UPPER(col) LIKE ...); the text is put in capitals here.
QString SqlLikeContains(const QString& text);
// A text column's SQL expression folded as NormalizeKeyText folds typed
// search words (capitals, quotes to blanks, Hungarian accents off), so that
// SqlKeyText(col) LIKE SqlLikeContains(NormalizeKeyText(typed)) finds
// "Fúrógép" for "fúró" and "FURO" alike, on both engines.
QString SqlKeyText(const QString& column);
// A date as a quoted literal in the form the store keeps: '2024-03-15'.
QString SqlDateLiteral(const QDate& date);
// The shortest decimal form with "." as decimal point: 2.5, 3, -0.25.
QString SqlNumberText(double number);
// A Logical value as the SQL literal True or False.
inline QString SqlBool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
// A date as the store keeps it in a field or a bound parameter.
inline QString DateValue(const QDate& date) { return date.toString(Qt::ISODate); }
// A moment (a day with its time) as both engines keep it: the text
// "yyyy-MM-dd HH:mm:ss", from a QDateTime, a QDate (midnight) or such a
// text (a bare day gets midnight); null when it is none of these.
QVariant MomentValue(const QVariant& value);

// --- Clause rewriting on statements kept as lines.
// Replaces the first line that starts (in its first column) with WHERE by
// "WHERE " + condition; returns the whole statement. No such line: unchanged.
QString SetWhereClause(QStringList& lines, const QString& condition);
// Likewise for the ORDER line: "ORDER BY " + order + ";".
QString SetOrderByClause(QStringList& lines, const QString& order);

// --- Running statements. Every one throws SqlError on failure.
void ExecSql(const QString& sql, QSqlDatabase db = Database::connection());
// A statement with bound parameters (positional "?" or named ":name").
// A failed statement's error: the lost connection told as such.
// hung: the seat ended a connection the server no longer answered on.
SqlError StatementError(const QSqlError& error, const QString& sql, const QSqlDatabase& db, bool hung = false);
// True when a statement that just failed may run once more on a remade
// connection: a read, outside any transaction, cut off by the lost
// connection.
bool MayRunAgainOnLostConnection(const QString& sql, const QSqlDatabase& db);
// Makes a lost server connection anew before an operation's statement
// (not inside a write transaction); throws SqlError when it cannot.
void RestoreLostConnection(QSqlDatabase db, const QString& sql);
QSqlQuery RunSql(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = Database::connection());
void QueryToList(const QString& sql, const QString& field, QStringList& list, QSqlDatabase db = Database::connection());
int QueryInt(const QString& sql, int fallback = 0, QSqlDatabase db = Database::connection());
double QueryReal(const QString& sql, double fallback = 0, QSqlDatabase db = Database::connection());
bool QueryBool(const QString& sql, bool fallback = false, QSqlDatabase db = Database::connection());
QString QueryStr(const QString& sql, QSqlDatabase db = Database::connection());
// The first row's first value with bound parameters; an invalid QVariant when no row.
QVariant QueryValue(const QString& sql, const QVariantList& params = {}, QSqlDatabase db = Database::connection());

// A write transaction taken at once (BEGIN IMMEDIATE): another seat's
// writer waits for it, so a check and the update after it see the same
// stock. Rolled back on destruction unless committed.
class WriteTransaction
{
public:
    explicit WriteTransaction(QSqlDatabase db = Database::connection());
    // On a server, thenRead (a statement that reads) goes in the same
    // exchange as BEGIN and the writer lock; its rows land in *rows when the
    // lock was had at once (SqlDialect::beginWrite).
    WriteTransaction(QSqlDatabase db, const QString& thenRead, ServerRows* rows);
    ~WriteTransaction();
    void commit();
    void rollback();
    // The caller sent COMMIT itself, at the end of its last statements (on a
    // server, one exchange instead of two) and it succeeded.
    void committedByCaller();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};
