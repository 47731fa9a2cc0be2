#include "reports/FreeQuery.h"

#include "store/Database.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"

#include <sqlite3.h>

namespace FreeQuery {

bool IsQuery(const QString& text)
{
    return text.trimmed().toUpper().startsWith(QLatin1String("SELECT"));
}

namespace {
// Whether a text holds anything besides blanks and comments.
bool hasStatementText(const QString& text)
{
    QString t = text;
    for (qsizetype i = t.indexOf(QLatin1String("--")); i >= 0; i = t.indexOf(QLatin1String("--"), i)) {
        const qsizetype end = t.indexOf(QLatin1Char('\n'), i);
        t.remove(i, end < 0 ? t.size() - i : end - i);
    }
    for (qsizetype i = t.indexOf(QLatin1String("/*")); i >= 0; i = t.indexOf(QLatin1String("/*"), i)) {
        const qsizetype end = t.indexOf(QLatin1String("*/"), i + 2);
        t.remove(i, end < 0 ? t.size() - i : end + 2 - i);
    }
    return !t.trimmed().isEmpty() && t.trimmed() != QLatin1String(";");
}
}

QStringList SplitStatements(const QString& script)
{
    // SQLite's own tokenizer decides whether a ";" closes a statement: the
    // text up to a ";" is a statement only when sqlite3_complete says so.
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = script.indexOf(QLatin1Char(';')); i >= 0; i = script.indexOf(QLatin1Char(';'), i + 1)) {
        const QString candidate = script.mid(start, i - start + 1);
        if (!sqlite3_complete(candidate.toUtf8().constData()))
            continue;
        QString trimmed = candidate.trimmed();
        trimmed.chop(1);
        if (!trimmed.trimmed().isEmpty())
            out << candidate.trimmed();
        start = i + 1;
    }
    // The last statement typed without its ";" is meant all the same (the
    // sqlite3 shell runs it at the end of its input too): left out, it
    // would be reported done without having run.
    const QString tail = script.mid(start);
    if (hasStatementText(tail))
        out << tail.trimmed();
    return out;
}

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The dollar quote's tag opening at i ("$$", "$body$"), or empty when
// the "$" opens none (a parameter such as $1).
QString dollarTag(const QString& s, qsizetype i)
{
    qsizetype j = i + 1;
    if (j < s.size() && (s.at(j).isDigit()))
        return {};
    while (j < s.size() && s.at(j) != QLatin1Char('$')) {
        if (!(s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_')))
            return {};
        ++j;
    }
    return j < s.size() ? s.mid(i, j - i + 1) : QString();
}
}

QStringList SplitServerStatements(const QString& script)
{
    QStringList out;
    const qsizetype n = script.size();
    qsizetype start = 0;
    bool content = false; // anything besides blanks and comments so far
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        const bool tokenStart = i == 0 || !isNameChar(script.at(i - 1));
        const QString tag = c == QLatin1Char('$') && tokenStart ? dollarTag(script, i) : QString();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int depth = 1;
            for (i += 2; i < n && depth > 0; ++i) {
                if (script.at(i) == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*'))
                    ++depth, ++i;
                else if (script.at(i) == QLatin1Char('*') && i + 1 < n && script.at(i + 1) == QLatin1Char('/'))
                    --depth, ++i;
            }
            --i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')
                   || (tokenStart && (c == QLatin1Char('E') || c == QLatin1Char('e')) && next == QLatin1Char('\''))) {
            content = true;
            const bool escapes = c != QLatin1Char('\'') && c != QLatin1Char('"');
            const QChar quote = escapes ? QLatin1Char('\'') : c;
            for (i += escapes ? 2 : 1; i < n; ++i) {
                if (escapes && script.at(i) == QLatin1Char('\\')) {
                    ++i;
                } else if (script.at(i) == quote) {
                    if (i + 1 < n && script.at(i + 1) == quote)
                        ++i; // a doubled quote stays inside
                    else
                        break;
                }
            }
        } else if (!tag.isEmpty()) {
            content = true;
            const qsizetype close = script.indexOf(tag, i + tag.size());
            i = close < 0 ? n : close + tag.size() - 1;
        } else if (c == QLatin1Char(';')) {
            if (content)
                out << script.mid(start, i - start + 1).trimmed();
            start = i + 1;
            content = false;
        } else if (!c.isSpace()) {
            content = true;
        }
    }
    // As psql does at the end of its input: the last statement runs without
    // its ";" too.
    if (content)
        out << script.mid(start).trimmed();
    return out;
}

QStringList SplitForStore(const QString& script)
{
    return SqlDialect::isServer(Database::connection()) ? SplitServerStatements(script) : SplitStatements(script);
}

QString StatementErrorText(const SqlError& error)
{
    if (error.isEnvironmental() && !error.message().startsWith(OutdatedStructureText()))
        return error.message();
    return error.engineText();
}

void ExecStatement(const QString& statement)
{
    // A server store runs the statement through its driver, as it stands.
    if (SqlDialect::isServer(Database::connection())) {
        if (SqlDialect::isSqliteSetting(statement))
            throw SqlError(PragmaOnServerText(), statement);
        ExecSql(statement);
        return;
    }
    sqlite3* h = SqliteExtensions::nativeHandle(Database::connection());
    if (!h)
        throw SqlError(QStringLiteral("Az adatbázis nincs megnyitva."), statement);
    const QByteArray text = statement.toUtf8();
    const char* rest = text.constData();
    const char* end = text.constData() + text.size();
    // One statement normally; a statement the splitter kept whole (a
    // trigger) is still run to its end.
    while (rest < end) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(h, rest, int(end - rest), &st, &tail) != SQLITE_OK) {
            sqlite3_finalize(st);
            throw SqlError(QString::fromUtf8(sqlite3_errmsg(h)), statement);
        }
        if (!st)
            break; // only blanks or a comment left
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(h));
            sqlite3_finalize(st);
            throw SqlError(message, statement);
        }
        sqlite3_finalize(st);
        rest = tail;
    }
}

ScriptResult RunScript(const QStringList& statements, const std::function<bool(int, int)>& beforeEach,
                       const std::function<void(const QString&)>& onError)
{
    ScriptResult result;
    const int total = int(statements.size());
    for (int i = 0; i < total; ++i) {
        if (beforeEach && !beforeEach(i, total)) {
            result.stopped = true;
            break;
        }
        ++result.run;
        try {
            ExecStatement(statements.at(i));
        } catch (const SqlError& e) {
            result.errors << QStringLiteral("SQL hiba: ") + StatementErrorText(e);
            if (onError)
                onError(result.errors.last());
        }
    }
    if (beforeEach && !result.stopped)
        beforeEach(total, total);
    return result;
}

}
