#include "reports/FreeQuery.h"

#include "store/Database.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace FreeQuery {

bool IsQuery(const QString& text)
{
    // Only the first six letters count, so a query opening with WITH or with a comment is treated
    // as a script.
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
    // For "$body$" at i = 0 the scan stops at j = 5 and the six characters up to there are the
    // tag. For "$1" the digit ends the matter at once.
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

namespace {

// PRAGMAs the free query may run to read: without an argument they only
// tell a value; those marked take a table's or index's name (or a count of
// errors to list) and still only describe.
struct ReadingPragma {
    const char* name;
    bool describesWithArgument;
};
constexpr ReadingPragma kReadingPragmas[] = {
    {"application_id", false}, {"auto_vacuum", false}, {"automatic_index", false}, {"busy_timeout", false},
    {"cache_size", false}, {"cache_spill", false}, {"cell_size_check", false}, {"collation_list", false},
    {"compile_options", false}, {"data_version", false}, {"database_list", false}, {"defer_foreign_keys", false},
    {"encoding", false}, {"foreign_key_check", true}, {"foreign_key_list", true}, {"foreign_keys", false},
    {"freelist_count", false}, {"function_list", false}, {"index_info", true}, {"index_list", true},
    {"index_xinfo", true}, {"integrity_check", true}, {"journal_mode", false}, {"journal_size_limit", false},
    {"locking_mode", false}, {"max_page_count", false}, {"module_list", false}, {"page_count", false},
    {"page_size", false}, {"pragma_list", false}, {"query_only", false}, {"quick_check", true},
    {"recursive_triggers", false}, {"schema_version", false}, {"secure_delete", false}, {"synchronous", false},
    {"table_info", true}, {"table_list", true}, {"table_xinfo", true}, {"temp_store", false},
    {"user_version", false}, {"wal_autocheckpoint", false},
};

// Functions that load code or reach past the database: refused whether or
// not this build of the engine has them switched on.
constexpr const char* kRefusedFunctions[] = {"load_extension", "fts3_tokenizer", "readfile", "writefile", "edit"};

QString lowerName(const char* s)
{
    return s ? QString::fromUtf8(s).toLower() : QString();
}

}

QString Sandbox::refusedAction(int action, const char* a, const char* b)
{
    const QString reach = QStringLiteral(" (más adatbázis-file-t ér el)");
    switch (action) {
    case SQLITE_ATTACH:
        // VACUUM works by attaching a file of its own: an empty name.
        if (!a || !*a)
            return QStringLiteral("VACUUM vagy ATTACH DATABASE ''") + QStringLiteral(" (más adatbázis-file-t csatol)");
        return QStringLiteral("ATTACH DATABASE '") + QString::fromUtf8(a) + QLatin1Char('\'') + reach;
    case SQLITE_DETACH:
        return QStringLiteral("DETACH DATABASE ") + QString::fromUtf8(a ? a : "") + reach;
    case SQLITE_PRAGMA: {
        const QString name = lowerName(a);
        for (const ReadingPragma& p : kReadingPragmas) {
            if (name == QLatin1String(p.name) && (!b || p.describesWithArgument))
                return {};
        }
        // user_version is the application's own number in the file header;
        // setting it changes nothing of how the file is kept.
        if (name == QLatin1String("user_version"))
            return {};
        return QStringLiteral("PRAGMA ") + name + (b ? QStringLiteral(" = ") + QString::fromUtf8(b) : QString())
            + QStringLiteral(" (az adatbázis-file kezelését vagy a kapcsolatot állítja)");
    }
    case SQLITE_FUNCTION: {
        const QString name = lowerName(b);
        for (const char* f : kRefusedFunctions)
            if (name == QLatin1String(f))
                return QStringLiteral("a(z) ") + name + QStringLiteral(" függvény (külső kódot vagy file-t ér el)");
        return {};
    }
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (lowerName(a) == QLatin1String("sqlite_dbpage"))
            return QStringLiteral("a sqlite_dbpage tábla (az adatbázis-file nyers lapjai)");
        return {};
    default:
        return {};
    }
}

int Sandbox::authorize(void* self, int action, const char* a, const char* b, const char*, const char*)
{
    auto* sandbox = static_cast<Sandbox*>(self);
    const QString refused = refusedAction(action, a, b);
    if (refused.isEmpty())
        return SQLITE_OK;
    if (sandbox->m_refusal.isEmpty())
        sandbox->m_refusal = QStringLiteral("Nem futtatható a szabad lekérdezésben: ") + refused + QLatin1Char('.');
    return SQLITE_DENY;
}

Sandbox::Sandbox()
{
    if (SqlDialect::isServer(Database::connection()))
        return;
    sqlite3* h = SqliteExtensions::nativeHandle(Database::connection());
    if (!h)
        return;
    m_handle = h;
    sqlite3_set_authorizer(h, &Sandbox::authorize, this);
}

Sandbox::~Sandbox()
{
    if (m_handle)
        sqlite3_set_authorizer(static_cast<sqlite3*>(m_handle), nullptr, nullptr);
}

bool InsideTransaction()
{
    return SqlDialect::insideTransaction(Database::connection());
}

void EndTransaction(bool commit)
{
    if (!InsideTransaction())
        return;
    try {
        ExecStatement(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    } catch (const SqlError&) {
        // A COMMIT that failed (a deferred key, a lock) leaves the
        // transaction open: it is undone rather than left to hold the file.
        if (InsideTransaction()) {
            try {
                ExecStatement(QStringLiteral("ROLLBACK"));
            } catch (const SqlError&) {
            }
        }
        throw;
    }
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
    // The statement runs under the rules too, not only its preparing:
    // VACUUM attaches its file only when it runs.
    Sandbox sandbox;
    const auto refused = [&](const QString& engineText) {
        if (sandbox.refusal().isEmpty())
            return SqlError(engineText, statement);
        if (statement.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).compare(
                QLatin1String("VACUUM"), Qt::CaseInsensitive) == 0)
            return SqlError(QStringLiteral("Nem futtatható a szabad lekérdezésben: VACUUM (az adatbázis-file-t "
                                           "újraírja, INTO-val más file-ba is)."),
                            statement);
        return SqlError(sandbox.refusal(), statement);
    };
    while (rest < end) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(h, rest, int(end - rest), &st, &tail) != SQLITE_OK) {
            sqlite3_finalize(st);
            throw refused(QString::fromUtf8(sqlite3_errmsg(h)));
        }
        if (!st)
            break; // only blanks or a comment left
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(h));
            sqlite3_finalize(st);
            throw refused(message);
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
