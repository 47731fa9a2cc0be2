#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class SqlError;

// The free query window's work without the window: what a text is, how a
// script falls into statements and how a script runs.
namespace FreeQuery {

// A text whose trimmed, upper-cased form begins with "SELECT" is opened as
// one query; anything else runs as a script.
bool IsQuery(const QString& text);

// The complete statements of a script, each with its closing ";", in order.
// A ";" inside a quoted string, a quoted name, a comment or a trigger's
// body does not end a statement; text after the last complete statement is
// a statement too (it runs without its ";"), as in the sqlite3 shell;
// statements with nothing but blanks or comments are left out.
QStringList SplitStatements(const QString& script);
// The same by a PostgreSQL server's rules: a ";" inside a string ('..',
// E'..' with its backslash escapes), a quoted name, a dollar-quoted body
// ($$..$$, $tag$..$tag$) or a comment (--, nested /* */) does not end a
// statement; a statement of nothing but comments is left out too, and the
// text after the last ";" is a statement as it is for psql.
QStringList SplitServerStatements(const QString& script);
// The script split by the rules of the engine the shared connection is on.
QStringList SplitForStore(const QString& script);

// Why a PRAGMA does not run on a server store.
inline QString PragmaOnServerText()
{
    return QStringLiteral("A PRAGMA utasítás az SQLite adatbázis-file beállítása; kiszolgálón tárolt adatbázison "
                          "nem futtatható, ezért nem futott le.");
}

// While a Sandbox lives, statements prepared on the shared connection of a
// folder store are held to the free query's rules by the engine's
// authorizer: nothing that reaches another file (ATTACH, DETACH and VACUUM,
// which attaches, load_extension, fts3_tokenizer, the raw page table
// sqlite_dbpage) and no PRAGMA that sets or acts (journal_mode = ...,
// writable_schema, wal_checkpoint, optimize ...): a PRAGMA runs only to
// read a value or describe a table. A refused statement fails to prepare
// (VACUUM, which attaches as it runs, fails to run); refusal() says in
// Hungarian what was refused. Only the free query's own statements run
// under it (the program's own PRAGMAs stay free); a server store has no
// such authorizer and runs as the program's role.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // "Nem futtatható a szabad lekérdezésben: ..." for the first refusal,
    // or empty.
    QString refusal() const { return m_refusal; }

    // The authorizer's verdict on one action (SQLITE_ATTACH ...): empty
    // when allowed, else what was refused.
    static QString refusedAction(int action, const char* a, const char* b);

private:
    static int authorize(void* self, int action, const char* a, const char* b, const char* db, const char* trigger);
    void* m_handle = nullptr;
    QString m_refusal;
};

// A failure of a typed statement as the list shows it: the engine's own
// words (they name the table, the column, the token), except for a cause
// outside the statement (a lock, a full disk), told in Hungarian.
QString StatementErrorText(const SqlError& error);

// Runs one statement on the shared connection to its end, under the
// Sandbox; throws SqlError (also for a PRAGMA on a server store, which has
// no such settings, and for a refused statement, naming what was refused).
void ExecStatement(const QString& statement);

struct ScriptResult {
    int run = 0;        // statements run, failed ones included
    QStringList errors; // one "SQL hiba: ..." line per failed statement
    bool stopped = false;
};

// Runs the statements one after the other; a failing one is listed and
// the next runs. beforeEach(done, total) is called before every statement
// (the window steps its progress bar and lets events through); returning
// false stops the script there. onError gets each failure's line as soon
// as the statement fails, so the window lists it while the script goes on.
ScriptResult RunScript(const QStringList& statements,
                       const std::function<bool(int done, int total)>& beforeEach = {},
                       const std::function<void(const QString& line)>& onError = {});

// True while the free query's statements have left a transaction open on
// the shared connection (BEGIN, SAVEPOINT without RELEASE ...).
bool InsideTransaction();
// Ends that transaction: COMMIT, or ROLLBACK. Throws SqlError; a failed
// COMMIT is rolled back, so no transaction is left open either way.
void EndTransaction(bool commit);
inline QString OpenTransactionQuestion()
{
    return QStringLiteral("A parancsfájl egy tranzakció közepén ért véget, a módosításai még nincsenek véglegesítve.\n"
                          "Véglegesítsem őket (COMMIT)? A „Nem” visszavonja őket (ROLLBACK).");
}
inline QString RolledBackAtCloseText()
{
    return QStringLiteral("A szabad lekérdezés nyitva maradt tranzakcióját az ablak bezárásakor visszavontam (ROLLBACK); "
                          "a benne végzett módosítások nem maradtak meg.");
}


}
