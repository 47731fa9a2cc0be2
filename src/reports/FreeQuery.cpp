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
    return out;
}

void ExecStatement(const QString& statement)
{
    // A server store runs the statement through its driver, as it stands.
    if (SqlDialect::isServer(Database::connection())) {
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

ScriptResult RunScript(const QStringList& statements, const std::function<bool(int, int)>& beforeEach)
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
            result.errors << QStringLiteral("SQL hiba: ") + e.message();
        }
    }
    if (beforeEach && !result.stopped)
        beforeEach(total, total);
    return result;
}

}
