/*
 * Runs SQL through Qt on a SQLite file or a database server and turns a failed statement into an
 * SqlError with a Hungarian message. The query helpers end in RunSql, which first restores a lost
 * server connection, then executes under a ServerWatch, may repeat a read once, and otherwise
 * throws what StatementError builds. Server SQLSTATEs are translated to SQLite result codes, so
 * one set of explanations serves both engines. WriteTransaction and the reconnect logic share a
 * per-thread count of open writes: while it is above zero, a lost connection is not remade. The
 * rest builds SQL text: quoted literals, LIKE patterns, folded column expressions and replaced
 * clause lines.
 */
#include "store/SqlHelpers.h"

#include "base/TextHelpers.h"
#include "base/ValueHelpers.h"
#include "store/LockWait.h"
#include "store/SqlDialect.h"
#include "store/ServerWatch.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

// what() is fixed here as the UTF-8 of this message. The other constructor and the factories
// change members afterwards, so message() can differ from what(). The code stays 0 and
// engineText() falls back on the message until they set them.
SqlError::SqlError(const QString& message, const QString& sql)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_sql(sql)
{
}

SqlError::SqlError(const QSqlError& error, const QString& sql)
    : SqlError(error.text(), sql)
{
    // Must be set before the explanation below, which is chosen by this code.
    m_code = EngineErrorCode(error);
    // The explanation is matched against the database's own words where there are any, while
    // m_engineText keeps the full text with the driver's part.
    const QString engineText = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    m_engineText = error.text();
    // The server's causes that a folder's words would misname.
    const QString state = error.nativeErrorCode();
    // These states are tested before the general explanation because their translated codes would
    // give the wrong words: 57014 becomes SQLITE_BUSY, told as another machine's lock, and 42501
    // becomes SQLITE_READONLY, told as a read-only folder.
    const QString explanation = state == QLatin1String("57014")
        ? QStringLiteral("A kiszolgáló nem végzett a művelettel az időkorláton belül, ezért megszakította; semmi sem "
                         "változott.")
        : state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
            || state == QLatin1String("57P03")
        ? Database::connectionLostText()
        : state == QLatin1String("42501")
        ? QStringLiteral("A kiszolgáló megtagadta a műveletet: a bejelentkezésnek nincs hozzá joga.")
        : EngineExplanation(m_code, engineText);
    // An empty explanation means the cause is not known here, so the driver's text set by the
    // delegated constructor stays.
    if (!explanation.isEmpty())
        m_message = explanation;
    // A driver that failed without a word must not leave an empty box.
    if (m_message.trimmed().isEmpty())
        m_message = QStringLiteral("Az adatbázis-művelet nem sikerült (az adatbázis-kezelő nem adta meg az okát).");
}

SqlError SqlError::lostConnection(const QString& engineText, const QString& sql, const QString& told)
{
    SqlError e((told.isEmpty() ? Database::connectionLostText() : told) + QStringLiteral("\r\n") + engineText.trimmed(),
               sql);
    // SQLITE_IOERR makes isEnvironmental() true, so SaveErrorText does not blame the user's input
    // for a broken connection.
    e.m_code = SQLITE_IOERR;
    e.m_engineText = engineText.trimmed();
    return e;
}

SqlError SqlError::fromEngine(int code, const QString& engineText, const QString& sql)
{
    SqlError e(EngineErrorText(code, engineText), sql);
    // The low byte of an extended SQLite code is its primary code, which the other methods compare
    // with: 517 & 0xff = 5, SQLITE_BUSY.
    e.m_code = code & 0xff;
    e.m_engineText = engineText;
    return e;
}

QString SqlError::duplicateField() const
{
    // Serves both engines, since codeOfSqlState turns the SQLSTATEs that begin with 23 into
    // SQLITE_CONSTRAINT.
    if (m_code != SQLITE_CONSTRAINT)
        return QString();
    const QString text = engineText();
    // SQLite: "UNIQUE constraint failed: mert.mert" (one field; a key of
    // several names no single value).
    for (const char* head : {"UNIQUE constraint failed: ", "PRIMARY KEY constraint failed: "}) {
        const qsizetype at = text.indexOf(QLatin1String(head));
        if (at < 0)
            continue;
        QString fields = text.mid(at + qsizetype(qstrlen(head)));
        // Cuts off the driver's words that follow the field. A key of several fields, "t.a, t.b",
        // is cut to "t.a,", and the comma left behind still marks it for the test below.
        const qsizetype end = fields.indexOf(QLatin1Char(' '));
        if (end >= 0)
            fields.truncate(end);
        if (fields.contains(QLatin1Char(',')) || fields.endsWith(QLatin1Char(',')))
            return QString();
        // Takes what follows the last dot, so "mert.mert" gives "mert"; a name without a dot is
        // returned whole.
        return fields.section(QLatin1Char('.'), -1);
    }
    // The server: "Key (mert)=(db) already exists."
    const qsizetype key = text.indexOf(QLatin1String("Key ("));
    if (key >= 0) {
        const qsizetype close = text.indexOf(QLatin1Char(')'), key);
        // 5 is the length of "Key (". In "Key (mert)=(db)" key is 0 and close is 9, so four
        // characters from position 5 are taken: "mert".
        const QString field = text.mid(key + 5, close - key - 5);
        // close is -1 when the bracket is missing, and the text cut above is then meaningless, so
        // it is used only after this test. A comma means a key of several fields, which names no
        // single one.
        if (close > key && !field.contains(QLatin1Char(',')))
            return field.trimmed();
    }
    return QString();
}

QString DuplicateValueText(const SqlError& error, const QVariantMap& values, const QHash<QString, QString>& captions)
{
    const QString field = error.duplicateField();
    // The sentence quotes the repeated value, so it can be built only when the row holds that
    // field.
    if (field.isEmpty() || !values.contains(field))
        return QString();
    QString caption = captions.value(field, field);
    // The caption stands in the middle of the sentence, hence the small first letter. The test is
    // needed because an empty caption has no first character to change.
    if (!caption.isEmpty())
        caption[0] = caption.at(0).toLower();
    // Both texts go in with one arg() call: a "%2" inside the caption is then not taken for a
    // placeholder.
    return QStringLiteral("Már van ilyen %1: „%2”.").arg(caption, ValueToText(values.value(field)));
}

bool SqlError::isEnvironmental() const
{
    switch (m_code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
        return true;
    default:
        // An outdated structure has no code of its own, so it is recognised by how the message
        // starts. EngineExplanation must therefore keep OutdatedStructureText() at the front of
        // what it builds.
        return m_code == SQLITE_ERROR && m_message.startsWith(OutdatedStructureText());
    }
}

QString SaveErrorText(const SqlError& error)
{
    if (error.isEnvironmental())
        return error.message();
    return QStringLiteral("Hiányos, vagy hibás adatmegadás\r\n") + error.message();
}

namespace {
// A server's SQLSTATE told as the SQLite result code of the same cause, so
// that the explanations and isEnvironmental() serve both engines.
int codeOfSqlState(const QString& state)
{
    // Coded as a lock, these count as environmental, and a save stopped by one of them leaves the
    // input unblamed.
    if (state == QLatin1String("40P01") || state == QLatin1String("55P03") || state == QLatin1String("40001")
        || state == QLatin1String("57014"))
        return SQLITE_BUSY;
    if (state == QLatin1String("25006") || state == QLatin1String("42501"))
        return SQLITE_READONLY;
    if (state == QLatin1String("53100"))
        return SQLITE_FULL;
    if (state.startsWith(QLatin1String("XX")))
        return SQLITE_CORRUPT;
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")) || state.startsWith(QLatin1String("58")))
        return SQLITE_IOERR;
    if (state.startsWith(QLatin1String("23")))
        return SQLITE_CONSTRAINT;
    if (state == QLatin1String("42P01") || state == QLatin1String("42703"))
        return SQLITE_ERROR;
    // No state at all gives 0, meaning no engine failure; an unlisted one becomes the general
    // SQLITE_ERROR, whose explanation depends on the text alone.
    return state.isEmpty() ? 0 : SQLITE_ERROR;
}
}

int EngineErrorCode(const QSqlError& error)
{
    // SQLite's codes are numbers of at most four digits; a SQLSTATE has five
    // characters.
    const QString native = error.nativeErrorCode();
    if (native.size() == 5)
        return codeOfSqlState(native);
    bool ok = false;
    const int code = native.toInt(&ok);
    // Reduces an extended code to its primary one: 2067 & 0xff = 19, SQLITE_CONSTRAINT. A native
    // code that is not a number gives 0.
    return ok ? (code & 0xff) : 0;
}

QString EngineErrorText(int code, const QString& engineText)
{
    const QString text = EngineExplanation(code, engineText);
    return text.isEmpty() ? engineText : text;
}

namespace {
// What the engine found missing, named in Hungarian for the box.
QString missingPart(const QString& engineText)
{
    static const struct {
        const char* pattern;
        const char* what;
    } forms[] = {{R"(no such table: ([^\s]+))", "tábla"},
                 {R"(no such column: ([^\s]+))", "mező"},
                 {R"(table (\S+) has no column named (\S+))", "mező"},
                 {R"re(relation "([^"]+)" does not exist)re", "tábla"},
                 {R"re(column "([^"]+)" (?:of relation "([^"]+)" )?does not exist)re", "mező"}};
    // The first form that matches supplies the answer. A second captured name is optional in the
    // last form, so its presence is checked before it is used.
    for (const auto& f : forms) {
        const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(f.pattern)).match(engineText);
        if (!m.hasMatch())
            continue;
        QString name = m.captured(1);
        // The two engines name table and column in opposite order. "table t has no column named c"
        // captures t, then c; 'column "c" of relation "t" does not exist' captures c, then t. Both
        // come out as "t.c".
        if (m.lastCapturedIndex() >= 2 && !m.captured(2).isEmpty())
            name = QString::fromLatin1(f.pattern).startsWith(QLatin1String("table")) ? m.captured(1) + QLatin1Char('.') + m.captured(2)
                                                                                     : m.captured(2) + QLatin1Char('.') + m.captured(1);
        return QStringLiteral(" (Hiányzó %1: %2.)").arg(QString::fromUtf8(f.what), name);
    }
    return QString();
}
}

QString EngineExplanation(int code, const QString& engineText)
{
    QString text;
    // Masked here too, so that a caller may pass an extended code as it came from SQLite.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        text = LockWait::takeCancelled()
            ? QStringLiteral("A művelet megszakítva: az adatbázist egy másik gép írta. Semmi sem változott.")
            : QStringLiteral("Az adatbázist egy másik gép foglalta, ezért a művelet nem sikerült. "
                             "Próbálja újra egy kis idő múlva.");
        break;
    case SQLITE_READONLY:
        text = QStringLiteral("Az adatbázis nem írható: a mappa vagy a file csak olvasható, vagy nincs hozzá írási jog.");
        break;
    case SQLITE_FULL:
        text = QStringLiteral("Betelt a lemez, az adatbázisba nem fér több adat. A művelet nem sikerült.");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        text = QStringLiteral("Az adatbázis file sérült. Ne dolgozzon tovább vele; javítsa a karbantartó programmal, "
                              "vagy állítsa vissza egy mentésből.");
        break;
    case SQLITE_IOERR:
        text = QStringLiteral("Az adatbázis file olvasása vagy írása nem sikerült (lemez- vagy hálózati hiba).");
        break;
    case SQLITE_CANTOPEN:
        text = QStringLiteral("Az adatbázis file nem nyitható meg.");
        break;
    // The order of the tests matters: "UNIQUE constraint failed" also contains "constraint
    // failed", and the server's duplicate key text also contains "violates", so the general case
    // has to come last. When none matches, text stays empty and the callers keep the engine's
    // words.
    case SQLITE_CONSTRAINT:
        // Only the engine's own wording: a rule of the program raised in the
        // engine speaks Hungarian already.
        if (engineText.contains(QLatin1String("UNIQUE constraint failed"))
            || engineText.contains(QLatin1String("PRIMARY KEY constraint failed"))
            || engineText.contains(QLatin1String("duplicate key value")))
            text = QStringLiteral("Ez az érték már szerepel, kétszer nem vehető fel.");
        else if (engineText.contains(QLatin1String("NOT NULL constraint failed"))
                 || engineText.contains(QLatin1String("violates not-null constraint")))
            text = QStringLiteral("Egy kötelező adat hiányzik.");
        else if (engineText.contains(QLatin1String("constraint failed"))
                 || engineText.contains(QLatin1String("violates")))
            text = QStringLiteral("Az adat nem felel meg az adatbázis szabályainak.");
        break;
    default:
        // Decided by the wording alone. "does not exist" must come with "relation" or "column", so
        // that some other missing object is not told as an outdated structure.
        if (engineText.contains(QLatin1String("no such table")) || engineText.contains(QLatin1String("no such column"))
            || engineText.contains(QLatin1String("has no column named"))
            || (engineText.contains(QLatin1String("does not exist"))
                && (engineText.contains(QLatin1String("relation")) || engineText.contains(QLatin1String("column")))))
            text = OutdatedStructureText() + missingPart(engineText);
        break;
    }
    return text;
}

QString SqlQuote(const QString& text)
{
    QString t = text;
    // Doubling comes before the outer apostrophes are added, or those would be doubled as well:
    // O'Neil becomes 'O''Neil'.
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString SqlLikeContains(const QString& text)
{
    QString escaped;
    for (QChar c : SearchText(text).toUpper()) {
        // The backslash is the ESCAPE character, so one typed by the user needs escaping just like
        // the wildcards: a_b becomes '%A\_B%' ESCAPE '\'. The outer "%" signs are added after the
        // loop and so remain wildcards. If no text is left, the pattern is '%%', which matches any
        // text that is not NULL.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return SqlQuote(QLatin1Char('%') + escaped + QLatin1Char('%')) + QStringLiteral(" ESCAPE '\\'");
}

QString SqlKeyText(const QString& column)
{
    // Both cases of each letter: a server whose locale upper-cases ASCII
    // only leaves the small accented letters as they are.
    QString expr = QStringLiteral("UPPER(") + column + QLatin1Char(')');
    // Each fold wraps the expression built so far, so the first one is innermost and is applied
    // first. A fold of Á to A gives REPLACE(REPLACE(UPPER(col), 'Á', 'A'), 'á', 'A').
    for (const KeyTextFold& f : KeyTextFolds()) {
        const QString from(QChar(f.from));
        const QString to(QChar(f.to));
        expr = QStringLiteral("REPLACE(") + expr + QStringLiteral(", ") + SqlQuote(from) + QStringLiteral(", ")
            + SqlQuote(to) + QLatin1Char(')');
        const QString lower = from.toLower();
        // A sign without a small form, such as a quote, needs no second REPLACE.
        if (lower != from)
            expr = QStringLiteral("REPLACE(") + expr + QStringLiteral(", ") + SqlQuote(lower) + QStringLiteral(", ")
                + SqlQuote(to) + QLatin1Char(')');
    }
    return expr;
}

QString SqlDateLiteral(const QDate& date)
{
    // An invalid date has no text form and yields the empty literal ''.
    return QLatin1Char('\'') + date.toString(Qt::ISODate) + QLatin1Char('\'');
}

QString SqlNumberText(double number)
{
    // Whole numbers below 1e15 are written as integers, which also turns -0.0 into 0.
    if (number == qint64(number) && qAbs(number) < 1e15)
        return QString::number(qint64(number));
    // Fifteen significant digits hide the binary rounding: 0.1 + 0.2 is written as 0.3. From 1e15
    // on the text can have an exponent, as in 1e+15.
    return QString::number(number, 'g', 15);
}

namespace {
QString replaceLine(QStringList& lines, const QString& keyword, const QString& replacement)
{
    for (QString& line : lines) {
        // The keyword must be given in capitals, as the line is put in capitals for the
        // comparison. An indented line does not match, which leaves the clauses of an indented
        // subquery alone.
        if (line.toUpper().startsWith(keyword)) {
            // Changes the caller's list itself. The new line starts with the same keyword, so the
            // clause can be replaced again by a later call.
            line = replacement;
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}
}

QString SetWhereClause(QStringList& lines, const QString& condition)
{
    return replaceLine(lines, QStringLiteral("WHERE"), QStringLiteral("WHERE ") + condition);
}

QString SetOrderByClause(QStringList& lines, const QString& order)
{
    // The replacement closes the statement with ";", so the ORDER line has to be its last.
    return replaceLine(lines, QStringLiteral("ORDER"), QStringLiteral("ORDER BY ") + order + QLatin1Char(';'));
}

namespace {
// Write transactions open on this thread: a connection lost inside one is
// not made anew until it ends, so that no statement of it runs on a fresh
// session outside the transaction.
thread_local int t_openWrites = 0;
}

SqlError StatementError(const QSqlError& error, const QString& sql, const QSqlDatabase& db, bool hung)
{
    // Tested first: a connection ended by the watch could also look lost below, and the user would
    // be told the less exact reason.
    if (hung)
        return SqlError::lostConnection(error.text(), sql, ServerWatch::hungText());
    const QString state = error.nativeErrorCode();
    // Either sign is enough, the driver's view of the connection or a SQLSTATE, because a
    // connection can break without the server sending a state.
    if (SqlDialect::connectionLost(db) || state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
        || state == QLatin1String("57P02") || state == QLatin1String("57P03"))
        return SqlError::lostConnection(error.databaseText().isEmpty() ? error.text() : error.databaseText(), sql);
    return SqlError(error, sql);
}

void RestoreLostConnection(QSqlDatabase db, const QString& sql)
{
    // Inside a write transaction nothing is restored; the next statement then fails on the dead
    // connection and its error ends the operation.
    if (t_openWrites > 0 || !SqlDialect::isServer(db))
        return;
    QString error;
    if (!Database::restoreLostConnection(db, &error))
        throw SqlError(error, sql);
}

// Judged by the first word, so a read that begins with WITH is not repeated.
bool MayRunAgainOnLostConnection(const QString& sql, const QSqlDatabase& db)
{
    // A read that found the connection gone (the server restarted while the
    // seat was idle) did nothing: it runs once more on the new session. A
    // write is reported as not done instead; it is never sent twice.
    return t_openWrites == 0 && SqlDialect::connectionLost(db)
        && sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

QSqlQuery RunSql(const QString& sql, const QVariantList& params, QSqlDatabase db)
{
    RestoreLostConnection(db, sql);
    // A SQLite setting means nothing to a server. The query returned was never executed, so next()
    // is false on it and the callers see no row.
    if (SqlDialect::isServer(db) && SqlDialect::isSqliteSetting(sql))
        return QSqlQuery(db);
    // Asked before the first attempt, while the connection can still tell; after a failure the
    // transaction may be gone along with the session.
    const bool outside = !SqlDialect::insideTransaction(db);
    for (int attempt = 0;; ++attempt) {
        // Made anew for each attempt, since a query from before the reconnect belongs to the old
        // session.
        QSqlQuery q(db);
        q.setForwardOnly(SqlDialect::readsForwardOnly(db));
        bool ok = true;
        bool hung = false;
        {
            // The watch lives only in this block, so it covers the statement itself but neither
            // the reconnect nor the building of the error. Whether it fired has to be read before
            // the block ends.
            const ServerWatch watch(db);
            if (params.isEmpty()) {
                ok = q.exec(sql);
            } else {
                ok = q.prepare(sql);
                // Values are bound by position, so their order in params must follow the order of
                // the placeholders. A failed prepare skips both the binding and the execution.
                for (int i = 0; ok && i < params.size(); ++i)
                    q.bindValue(i, params.at(i));
                ok = ok && q.exec();
            }
            hung = !ok && watch.fired();
        }
        if (ok)
            return q;
        // The attempt count limits this to one repeat; a second failure is thrown.
        if (attempt == 0 && outside && MayRunAgainOnLostConnection(sql, db)) {
            QString error;
            // If the reconnect fails too, its own error is dropped and the statement's failure is
            // reported below.
            if (Database::restoreLostConnection(db, &error))
                continue;
        }
        throw StatementError(q.lastError(), sql, db, hung);
    }
}

void ExecSql(const QString& sql, QSqlDatabase db)
{
    RunSql(sql, {}, db);
}

QVariant QueryValue(const QString& sql, const QVariantList& params, QSqlDatabase db)
{
    QSqlQuery q = RunSql(sql, params, db);
    return q.next() ? q.value(0) : QVariant();
}

void QueryToList(const QString& sql, const QString& field, QStringList& list, QSqlDatabase db)
{
    // Emptied before the query runs, so a failure leaves an empty list rather than the earlier
    // rows.
    list.clear();
    QSqlQuery q = RunSql(sql, {}, db);
    const int col = q.record().indexOf(field);
    // A field name the result does not have falls back on the first column.
    while (q.next())
        list << ValueToText(q.value(col < 0 ? 0 : col));
}

int QueryInt(const QString& sql, int fallback, QSqlDatabase db)
{
    return ValueToInt(QueryValue(sql, {}, db), fallback);
}

double QueryReal(const QString& sql, double fallback, QSqlDatabase db)
{
    return ValueToFloat(QueryValue(sql, {}, db), fallback);
}

bool QueryBool(const QString& sql, bool fallback, QSqlDatabase db)
{
    return ValueToBool(QueryValue(sql, {}, db), fallback);
}

QString QueryStr(const QString& sql, QSqlDatabase db)
{
    return ValueToText(QueryValue(sql, {}, db));
}

QVariant MomentValue(const QVariant& value)
{
    if (IsNullValue(value))
        return QVariant();
    if (value.typeId() == QMetaType::QDateTime)
        return MomentText(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return MomentText(QDateTime(value.toDate(), QTime(0, 0)));
    const QString text = value.toString().trimmed();
    // The first 19 characters leave out fractions and a zone mark, and no time shift is made:
    // "2024-03-15T08:30:00.123Z" is read as 2024-03-15 08:30:00.
    QDateTime moment = QDateTime::fromString(text.left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
                                             QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Without a full time the first ten characters are read as a day at midnight, so "2024-03-15"
    // gives 2024-03-15 00:00:00.
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
    return moment.isValid() ? QVariant(MomentText(moment)) : QVariant();
}

WriteTransaction::WriteTransaction(QSqlDatabase db)
    : m_db(db)
{
    // A constructor that throws runs no destructor: beginWrite leaves no
    // transaction open when it fails.
    SqlDialect::beginWrite(m_db);
    // Set only once beginWrite has succeeded. If it throws, the count must not have risen, as no
    // destructor would run to lower it and this thread would stop restoring lost connections.
    m_open = true;
    ++t_openWrites;
}

WriteTransaction::WriteTransaction(QSqlDatabase db, const QString& thenRead, ServerRows* rows)
    : m_db(db)
{
    SqlDialect::beginWrite(m_db, thenRead, rows);
    m_open = true;
    ++t_openWrites;
}

void WriteTransaction::committedByCaller()
{
    if (!m_open)
        return;
    // Sends nothing; it just keeps the destructor from rolling back and lowers the count once,
    // even if called again.
    m_open = false;
    --t_openWrites;
}

WriteTransaction::~WriteTransaction()
{
    if (m_open) {
        --t_openWrites;
        // Executed directly and its result ignored: RunSql could throw, and an exception leaving a
        // destructor ends the program.
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void WriteTransaction::commit()
{
    if (!m_open)
        return;
    // The transaction counts as open until COMMIT succeeds. A connection lost before it is
    // therefore not remade, which would send COMMIT to a session without the transaction, and if
    // COMMIT throws, the destructor still rolls back.
    ExecSql(QStringLiteral("COMMIT"), m_db);
    m_open = false;
    --t_openWrites;
}

void WriteTransaction::rollback()
{
    if (!m_open)
        return;
    // Marked closed before the statement, the reverse of commit(): if ROLLBACK throws, the
    // destructor does not send a second one.
    m_open = false;
    --t_openWrites;
    ExecSql(QStringLiteral("ROLLBACK"), m_db);
}
