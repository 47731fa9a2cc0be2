/*
 * Moves an old Paradox folder into a new store, either an empty folder or an empty server
 * database. run() leads the way: the source is checked whole, Target takes the destination for
 * itself, fill() creates the tables and lets Copier convert and insert the rows in one
 * transaction, and Target::publish() makes a folder's store visible. A row the store can't take is
 * listed in the Result and left out, while a damaged table, a database error or a cancel throws
 * and ends in Target::discard(). The checks of the books only add findings to the Result. The
 * report is written last, and its failure doesn't undo the store.
 */
#include "maintenance/ParadoxTakeover.h"

#include "base/HuFormat.h"
#include "base/TextHelpers.h"
#include "maintenance/MaintenanceProgress.h"
#include "maintenance/MaintenanceSession.h"
#include "maintenance/ParadoxTable.h"
#include "maintenance/SchemaUpgrade.h"
#include "platform/FileLock.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>
#include <memory>

#include <sqlite3.h>

namespace ParadoxTakeover {
namespace {

using FT = Schema::FieldType;

// Kept apart from SqlError so that run() can report a stop the user asked for differently from a
// failure. It is thrown through Paradox::Table::read() as well, which needs no cleaning up.
struct Cancelled {};

// Serial numbers are kept in the form the text input gives them.
bool isSerialField(const QString& table, const QString& field)
{
    // Copier::value() passes these four columns through NormalizeKeyText(). If one were missed,
    // the same serial number could be spelled differently in two tables and no longer match.
    return (table == QLatin1String("gysz") && field == QLatin1String("gysz"))
        || (table == QLatin1String("mozgas_sorok") && (field == QLatin1String("gysz") || field == QLatin1String("vgysz")))
        || (table == QLatin1String("cikkkarton") && field == QLatin1String("gysz"));
}

// Accepts a source type only where the value fits the column as it is: a Short goes into a
// LongInt, but a Number doesn't, as its fraction would be lost. A plain Date may fill a DateTime
// and gets midnight in Copier::value().
bool compatible(FT type, quint8 px)
{
    using namespace Paradox;
    switch (type) {
    case FT::Alpha: return px == Alpha;
    case FT::LongInt: return px == Long || px == Short || px == AutoInc;
    case FT::Number: return px == Number || px == Currency || px == Long || px == Short;
    case FT::AutoInc: return px == AutoInc || px == Long;
    case FT::Date: return px == Date;
    case FT::DateTime: return px == Date || px == Timestamp;
    case FT::Logical: return px == Logical;
    case FT::Memo: return px == MemoBlob || px == FmtMemo || px == Alpha;
    }
    return false;
}

// Compares names without regard to case, because the old folder may now lie on a file system that
// tells case apart. An empty result means the file is absent.
QString findFile(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

// One store table with its opened source. The table stays open from the check to the copy. schema
// points into the list from Schema::tables(), which must outlive it. For an absent table, columns
// stays empty, so table must be tested first.
struct Source {
    const Schema::Table* schema = nullptr;
    std::shared_ptr<Paradox::Table> table; // none: the older folder lacks it
    QList<int> columns;                    // per schema field, its Paradox field or -1
};

QString layoutError(const QString& path, const QString& why)
{
    return QStringLiteral("A Paradox tábla szerkezete nem megfelelő: %1\r\n%2").arg(QDir::toNativeSeparators(path), why);
}

// Opens and checks every table before anything is written.
bool openSources(const QString& folder, QList<Source>& sources, QStringList& lacking, QString* error)
{
    const QStringList addedFields = SchemaUpgrade::addedFields();
    const QStringList addedTables = SchemaUpgrade::addedTables();
    for (const Schema::Table& t : Schema::tables()) {
        Source s;
        s.schema = &t;
        const QString path = findFile(folder, t.name + QStringLiteral(".DB"));
        if (path.isEmpty()) {
            // Only a table that a later schema added may be absent; a missing older one means an
            // incomplete or wrong folder.
            if (!addedTables.contains(t.name)) {
                *error = QStringLiteral("A Paradox mappából hiányzik a(z) %1 tábla: %2")
                             .arg(t.name, QDir::toNativeSeparators(QDir(folder).filePath(t.name + QStringLiteral(".DB"))));
                return false;
            }
            // Tables are noted by name and fields as table.field. fill() hands this list to
            // SchemaUpgrade::valueStatements(), so the form matters beyond the report.
            lacking << t.name;
            sources << s;
            continue;
        }
        s.table = std::make_shared<Paradox::Table>();
        if (!s.table->open(path, error))
            return false;
        // Marks the Paradox fields that found a column; whatever stays unmarked is refused below.
        QList<bool> used(s.table->fields().size(), false);
        for (const Schema::Field& f : t.fields) {
            const int i = s.table->fieldIndex(f.name);
            if (i < 0) {
                const QString name = t.name + QLatin1Char('.') + f.name;
                if (!addedFields.contains(name, Qt::CaseInsensitive)) {
                    *error = layoutError(path, QStringLiteral("hiányzik a(z) %1 mező.").arg(f.name));
                    return false;
                }
                lacking << name;
            } else {
                if (!compatible(f.type, s.table->fields().at(i).type)) {
                    *error = layoutError(path, QStringLiteral("a(z) %1 mező típusa nem megfelelő.").arg(f.name));
                    return false;
                }
                used[i] = true;
            }
            // Added for absent fields too, as -1, so that columns keeps the same positions as the
            // schema's field list.
            s.columns << i;
        }
        // A field the store has no place for would be lost.
        for (int i = 0; i < used.size(); ++i)
            if (!used.at(i)) {
                *error = layoutError(path, QStringLiteral("ismeretlen mező: %1.").arg(s.table->fields().at(i).name));
                return false;
            }
        sources << s;
    }
    return true;
}

// The new store: a folder made for it (or found empty), or an empty server
// database; discard() leaves nothing of it behind.
class Target
{
public:
    // Closes but deletes nothing. A run that fails must call discard() itself, or the half-filled
    // file stays in the folder.
    ~Target() { close(); }

    bool open(const QString& target, QString* error)
    {
        m_server = Database::isServer(target);
        if (m_server) {
            m_db = Database::openExtra(target.trimmed(), m_name, error);
            if (!m_db.isOpen()) {
                *error = QStringLiteral("A kiszolgáló nem érhető el.\r\n") + *error;
                return false;
            }
            // The store is taken before it is tested for being empty, so no other program can
            // write to it between the test and the filling.
            if (!MaintenanceSession::takeServerStore(m_db, error))
                return false;
            if (!Database::isEmpty(m_db)) {
                *error = QStringLiteral("A kiszolgálón lévő adatbázis nem üres; csak üres adatbázisba lehet átvenni.");
                return false;
            }
            return true;
        }
        m_folder = QDir::cleanPath(target.trimmed());
        const QFileInfo fi(m_folder);
        if (m_folder.isEmpty() || (fi.exists() && !fi.isDir())) {
            *error = QStringLiteral("A cél nem mappa: %1").arg(QDir::toNativeSeparators(m_folder));
            return false;
        }
        // Hidden and system entries count as well, so a folder that only looks empty is refused.
        if (fi.exists()
            && !QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty()) {
            *error = QStringLiteral("A cél mappa nem üres; az átvétel csak új vagy üres mappába történhet: %1")
                         .arg(QDir::toNativeSeparators(m_folder));
            return false;
        }
        // Remembered before mkpath(), because afterwards there is no telling whether the folder
        // was there already.
        m_made = !fi.exists();
        if (m_made && !QDir().mkpath(m_folder)) {
            *error = QStringLiteral("A cél mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(m_folder));
            return false;
        }
        // From here on discard() may delete files. Set any earlier, a refused folder could lose a
        // store that was there before the run.
        m_touched = true;
        // No seat may open (and so make) a store there while it is filled.
        if (m_lock.tryLock(QDir(m_folder).filePath(Database::seatLockFileName()), FileLock::Mode::Exclusive)
            != FileLock::Result::Locked) {
            *error = QStringLiteral("A cél mappa nem zárolható: %1").arg(QDir::toNativeSeparators(m_folder));
            return false;
        }
        // Filled under a name of its own and renamed when whole, so that no
        // seat ever finds a store half taken over, whatever stops the run.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        // The final name stays free until publish() renames the file.
        m_db.setDatabaseName(fillingPath());
        if (!m_db.open()) {
            *error = SqlError(m_db.lastError(), QString()).message();
            return false;
        }
        if (!Database::configure(m_db, error))
            return false;
        // No journal while filling: a failure discards the whole file, and
        // the one commit is written through to the disk.
        ExecSql(QStringLiteral("PRAGMA journal_mode=OFF"), m_db);
        // A negative number is in KiB, so this allows 64 MB of pages in memory while the rows go
        // in.
        ExecSql(QStringLiteral("PRAGMA cache_size=-65536"), m_db);
        return true;
    }

    // After the commit: the file synced to the disk and given its name.
    bool publish(QString* error)
    {
        // On a server the commit alone makes the rows visible; no file has to be renamed.
        if (m_server)
            return true;
        // The connection must let go of the file first, since Windows doesn't rename a file that
        // is open in SQLite. close() gives up the seat lock too.
        close();
        if (!QFile::rename(fillingPath(), Database::filePath(m_folder))) {
            *error = QStringLiteral("Az új adatbázis file nem nevezhető át: %1").arg(QDir::toNativeSeparators(fillingPath()));
            return false;
        }
        return true;
    }

    // discard() spells this name out again, together with its journal; a change here must be made
    // there as well.
    QString fillingPath() const { return QDir(m_folder).filePath(QStringLiteral("kelvora_atvetel.sqlite")); }

    QSqlDatabase db() const { return m_db; }
    bool server() const { return m_server; }
    QString folder() const { return m_folder; }

    // May be called more than once. m_db must be emptied before removeDatabase(), because Qt wants
    // no copy of the connection left when it is removed. Copies handed out by db(), such as the
    // one in Copier, must be gone by then.
    void close()
    {
        if (QSqlDatabase::contains(m_name)) {
            m_db.close();
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
        }
        m_lock.unlock();
    }

    // Only what this run made goes: the files of the store, and the folder
    // when it was made here.
    void discard()
    {
        // Files are closed before they are removed, as Windows keeps an open file from being
        // deleted.
        close();
        // A server has no files here, and its rows were never committed. A folder refused before
        // m_touched was set is left as found.
        if (m_server || !m_touched)
            return;
        const QDir dir(m_folder);
        for (const QString& f : {Database::fileName(), Database::fileName() + QStringLiteral("-journal"),
                                 QStringLiteral("kelvora_atvetel.sqlite"), QStringLiteral("kelvora_atvetel.sqlite-journal"),
                                 Database::seatLockFileName()})
            QFile::remove(dir.filePath(f));
        // rmdir() removes only an empty folder, so anything else put there meanwhile keeps it.
        // Parent folders made by mkpath() stay.
        if (m_made)
            QDir().rmdir(m_folder);
    }

private:
    // Qt finds connections by name, so two targets can't be open at the same time in one program.
    const QString m_name = QStringLiteral("KelvoraParadoxAtvetel");
    bool m_server = false;
    bool m_made = false;
    bool m_touched = false;
    QString m_folder;
    FileLock m_lock;
    QSqlDatabase m_db;
};

// yyyy-MM-dd without the locale machinery: millions of dates pass here.
QString isoDate(const QDate& d)
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    // Each digit is cut out by division: 2024 gives 2024 / 1000 % 10 = 2, then 0, 2 and 4, and
    // month 3 gives 03. The date must be valid with a year of up to four digits; callers check the
    // first and Paradox::Table sees to the second.
    const char16_t text[10] = {char16_t('0' + y / 1000 % 10), char16_t('0' + y / 100 % 10), char16_t('0' + y / 10 % 10),
                               char16_t('0' + y % 10),        u'-',
                               char16_t('0' + m / 10),        char16_t('0' + m % 10), u'-',
                               char16_t('0' + day / 10),      char16_t('0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

// Text for the list of rejected rows only, never for the store. An invalid date gets a mark so it
// isn't taken for an empty field.
QString shown(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy.MM.dd")) : QStringLiteral("(érvénytelen)");
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("igaz") : QStringLiteral("hamis");
    case QMetaType::Double: return SqlNumberText(v.toDouble());
    case QMetaType::QByteArray: return QStringLiteral("(%1 bájt)").arg(v.toByteArray().size());
    default: {
        QString s = v.toString();
        // Line breaks become spaces so that each rejected row keeps to one line of the report.
        s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s;
    }
    }
}

// One prepared INSERT: on a folder straight through SQLite (ten years of
// documents are millions of rows), on a server through the driver.
class Insert
{
public:
    Insert(QSqlDatabase db, const QString& sql) : m_query(db)
    {
        // Qt's SQLite driver hands out its connection under this type name; with another driver
        // m_handle stays null and the statement goes through QSqlQuery. The handle still belongs
        // to the connection, so an Insert must be destroyed before that is closed.
        const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            m_handle = *static_cast<sqlite3* const*>(h.constData());
        if (m_handle) {
            const QByteArray text = sql.toUtf8();
            if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
                throw SqlError(QString::fromUtf8(sqlite3_errmsg(m_handle)), sql);
        } else if (!m_query.prepare(sql)) {
            throw SqlError(m_query.lastError(), sql);
        }
    }
    ~Insert()
    {
        if (m_statement)
            sqlite3_finalize(m_statement);
    }

    // i counts from 0 as in Qt, while SQLite numbers its parameters from 1. Bindings stay in the
    // statement after exec(), so every column must be bound again for each row, nulls included.
    void bind(int i, const QVariant& v)
    {
        if (!m_statement) {
            m_query.bindValue(i, v);
            return;
        }
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(m_statement, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Bool: rc = sqlite3_bind_int64(m_statement, i + 1, v.toLongLong()); break;
            case QMetaType::Double: rc = sqlite3_bind_double(m_statement, i + 1, v.toDouble()); break;
            // SQLITE_TRANSIENT makes SQLite take its own copy; the bytes here are gone before
            // exec() runs.
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            throw SqlError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
    }

    // The rows written (0: the key was there already), -1 on failure.
    int exec(QString* failure)
    {
        if (!m_statement) {
            if (!m_query.exec()) {
                *failure = SqlError(m_query.lastError(), m_query.lastQuery()).message();
                return -1;
            }
            return m_query.numRowsAffected();
        }
        const int rc = sqlite3_step(m_statement);
        // The statement must be reset before the next row can be bound. Resetting after a failed
        // step keeps the error, so the message read below is still the right one.
        sqlite3_reset(m_statement);
        if (rc != SQLITE_DONE) {
            *failure = QString::fromUtf8(sqlite3_errmsg(m_handle));
            return -1;
        }
        return sqlite3_changes(m_handle);
    }

private:
    QSqlQuery m_query;
    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

// On a server every statement is an exchange: rows go in batches, and the
// keys the server gives back tell which rows it had already (a duplicate
// key, also one twice in the same batch, is left out, not an error).
class ServerBatch
{
public:
    // A batch holds up to 500 rows but about 20000 parameters at most, well below PostgreSQL's
    // limit of 65535 per statement. Ten columns give 500 rows; 80 columns give 20000 / 80 = 250.
    // The keys are positions in names, not in the schema's field list.
    ServerBatch(QSqlDatabase db, const QString& table, const QStringList& names, const QList<int>& keys)
        : m_db(db), m_table(table), m_names(names), m_keys(keys),
          m_size(qBound(1, 20000 / int(qMax<qsizetype>(1, names.size())), 500)), m_full(db)
    {
    }

    bool full() const { return m_pending.size() >= m_size; }
    // Only collects; the caller must flush when full() says so and once more after the last row.
    // The source row is kept beside the converted one so that a rejection can show what the old
    // table held.
    void add(const QVariantList& values, const QVariantList& source, qint64 number)
    {
        m_pending << Row{values, source, number};
    }

    // outcome(inserted, source row, its number) for every row added since
    // the last flush.
    void flush(const std::function<void(bool, const QVariantList&, qint64)>& outcome)
    {
        if (m_pending.isEmpty())
            return;
        const int n = int(m_pending.size());
        QSqlQuery partial(m_db);
        // The statement for a full batch is prepared once and used again. The last, shorter batch
        // of a table has another number of marks and gets a query of its own.
        QSqlQuery& q = n == m_size ? m_full : partial;
        if (n != m_size || !m_fullPrepared) {
            const QString sql = statement(n);
            if (!q.prepare(sql))
                throw SqlError(q.lastError(), sql);
            m_fullPrepared = m_fullPrepared || n == m_size;
        }
        // Parameters run on from row to row: with 10 columns, the third row starts at parameter
        // 20.
        int at = 0;
        for (const Row& r : std::as_const(m_pending))
            for (const QVariant& v : r.values)
                q.bindValue(at++, v);
        if (!q.exec())
            throw SqlError(QStringLiteral("%1 tábla: %2").arg(m_table, SqlError(q.lastError(), q.lastQuery()).message()));
        // Counts how often each key came back. The separator character keeps the two-part keys 1,
        // 23 and 12, 3 apart.
        QHash<QString, int> returned;
        while (q.next()) {
            QStringList key;
            for (int i = 0; i < m_keys.size(); ++i)
                key << q.value(i).toString();
            ++returned[key.join(QChar(0x1F))];
        }
        for (const Row& r : std::as_const(m_pending)) {
            QStringList key;
            for (int k : m_keys)
                key << r.values.at(k).toString();
            // Rows with keys 7, 8, 7 bring back 7 and 8 once each: the first 7 uses up its count
            // and is taken, the second finds 0 and is a duplicate. This relies on a key having the
            // same text here and in the server's answer; a difference would list an inserted row
            // as rejected.
            int& left = returned[key.join(QChar(0x1F))];
            outcome(left > 0, r.source, r.number);
            if (left > 0)
                --left;
        }
        m_pending.clear();
    }

private:
    // values are what was bound, in the order of m_names; source is the row as read, in the order
    // of the Paradox fields.
    struct Row {
        QVariantList values;
        QVariantList source;
        qint64 number;
    };

    QString statement(int rows) const
    {
        QStringList marks(m_names.size(), QStringLiteral("?"));
        const QString one = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        QStringList all(rows, one);
        QStringList keyNames;
        for (int k : m_keys)
            keyNames << m_names.at(k);
        // Two rows of three columns give (?, ?, ?), (?, ?, ?). RETURNING names the keys in the
        // order of m_keys, as flush() reads them back.
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3 ON CONFLICT DO NOTHING RETURNING %4")
            .arg(m_table, m_names.join(QStringLiteral(", ")), all.join(QStringLiteral(", ")), keyNames.join(QStringLiteral(", ")));
    }

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_names;
    QList<int> m_keys;
    int m_size;
    QSqlQuery m_full;
    bool m_fullPrepared = false;
    QList<Row> m_pending;
};

// One Copier serves all tables of a run, since its count of rows done drives a single progress bar
// and its counters are needed together afterwards.
class Copier
{
    struct Column {
        bool key;
        bool serial;
    };

public:
    // The total is at least 1, so showTable() can divide by it even when every table is empty.
    Copier(Target& target, MaintenanceProgress& progress, Result& result, qint64 totalRows)
        : m_target(target), m_db(target.db()), m_progress(progress), m_result(result), m_total(qMax<qint64>(1, totalRows))
    {
    }

    void copy(const Source& s)
    {
        const Schema::Table& t = *s.schema;
        if (!s.table) {
            // An absent table is still listed with 0 rows, so the report names every table of the
            // store.
            m_result.taken << qMakePair(t.name, qint64(0));
            return;
        }
        QStringList names, marks;
        // Fields the old table lacks are left out of the statement. Their columns get the table's
        // defaults, and fill() sets their values after the copy.
        for (int i = 0; i < t.fields.size(); ++i)
            if (s.columns.at(i) >= 0) {
                names << t.fields.at(i).name;
                marks << QStringLiteral("?");
            }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
                                .arg(t.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        const bool server = m_target.server();
        std::unique_ptr<Insert> insert;
        std::unique_ptr<ServerBatch> batch;
        // Positions among the names actually inserted. Schema positions would be off as soon as an
        // absent field comes before a key.
        QList<int> keyPositions;
        for (const QString& k : t.primaryKey)
            keyPositions << int(names.indexOf(k));
        if (server)
            batch = std::make_unique<ServerBatch>(m_db, t.name, names, keyPositions);
        else
            insert = std::make_unique<Insert>(m_db, sql);
        const QList<Paradox::Field>& pxFields = s.table->fields();
        QList<Column> cols;
        for (const Schema::Field& f : t.fields)
            cols << Column{t.primaryKey.contains(f.name), isSerialField(t.name, f.name)};
        const qint64 expected = s.table->recordCount();
        qint64 taken = 0, read = 0;
        QString why;
        const QString duplicate = QStringLiteral("ismétlődő kulcs (%1)").arg(t.primaryKey.join(QStringLiteral(", ")));
        // Marks where this table's rejections begin, so the sort at the end leaves those of
        // earlier tables alone.
        const qsizetype firstRejected = m_result.rejected.size();
        // Shared by the batch and the single insert, so both count and report in the same way.
        const auto outcome = [&](bool inserted, const QVariantList& row, qint64 number) {
            if (inserted)
                ++taken;
            else
                reject(t.name, duplicate, pxFields, row, number);
        };
        showTable(t.name, 0, expected);
        // Asked before each table, because one of fewer than 2000 rows never reaches the check
        // inside the loop.
        if (m_progress.cancelRequested())
            throw Cancelled();
        QString error;
        QVariantList values;
        const bool ok = s.table->read(
            [&](const QVariantList& row) {
                ++read;
                values.clear();
                why.clear();
                // Stops at the first field that can't be taken, so a rejected row names one
                // reason. Absent fields are skipped just as they were in names, which keeps values
                // and parameters in step.
                for (int i = 0; i < t.fields.size() && why.isEmpty(); ++i) {
                    const int c = s.columns.at(i);
                    if (c >= 0)
                        values << value(cols.at(i), t.fields.at(i), pxFields.at(c), row.at(c), why);
                }
                if (!why.isEmpty()) {
                    // read counts from 1 in the order of the data blocks; this is the row number
                    // given in the report.
                    reject(t.name, why, pxFields, row, read);
                } else if (batch) {
                    batch->add(values, row, read);
                    if (batch->full())
                        batch->flush(outcome);
                } else {
                    for (int i = 0; i < values.size(); ++i)
                        insert->bind(i, values.at(i));
                    QString failure;
                    const int added = insert->exec(&failure);
                    if (added < 0)
                        throw SqlError(QStringLiteral("%1 tábla: %2").arg(t.name, failure), sql);
                    outcome(added > 0, row, read);
                }
                ++m_done; // the bar moves by the rows of every table
                if (read % 2000 == 0) {
                    showTable(t.name, read, expected);
                    if (m_progress.cancelRequested())
                        throw Cancelled();
                }
                // The reading is never stopped by returning false: a cancel or failure throws
                // instead, so a true result means the whole table was read and its row count
                // agreed with the header.
                return true;
            },
            &error);
        if (!ok)
            throw SqlError(error);
        // Sends the rows left over from the last full batch; without it, up to a batch less one of
        // the table's rows would be lost.
        if (batch)
            batch->flush(outcome);
        // A batch tells its duplicates at its end: the list keeps the
        // table's order.
        std::stable_sort(m_result.rejected.begin() + firstRejected, m_result.rejected.end(),
                         [](const Rejected& a, const Rejected& b) { return a.number < b.number; });
        m_result.taken << qMakePair(t.name, taken);
        // The table's own counter, not the highest key found; continueKeys() compares the two.
        m_maxKeys[t.name] = s.table->autoIncrement();
    }

    const QHash<QString, qint64>& counters() const { return m_maxKeys; }

private:
    void showTable(const QString& table, qint64 read, qint64 expected)
    {
        // The bar has 1000 steps, as run() starts it. With 40000 rows in all, 10000 done gives
        // 250.
        m_progress.setPosition(int(qMin<qint64>(1000, m_done * 1000 / m_total)));
        m_progress.status(QStringLiteral("Átvétel: %1 (%2 / %3 sor)")
                              .arg(table, HuFormat::grouped(read),
                                   HuFormat::grouped(expected)));
    }

    // Lists the row as it was read, before any conversion, so that it can be found again in the
    // old table.
    void reject(const QString& table, const QString& why, const QList<Paradox::Field>& fields, const QVariantList& row,
                qint64 number)
    {
        QStringList cells;
        for (int i = 0; i < fields.size(); ++i) {
            // A password stays out of the report.
            const bool secret = fields.at(i).name.compare(QLatin1String("jelszo"), Qt::CaseInsensitive) == 0
                || fields.at(i).name.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0;
            cells << fields.at(i).name + QLatin1Char('=')
                    + (secret && !row.at(i).isNull() ? QStringLiteral("***") : shown(row.at(i)));
        }
        m_result.rejected << Rejected{table, why, cells.join(QStringLiteral("; ")), number};
    }

    // The value as the store's column takes it; why tells when it cannot.
    QVariant value(const Column& col, const Schema::Field& f, const Paradox::Field& pf, const QVariant& v, QString& why)
    {
        const bool server = m_target.server();
        if (v.isNull()) {
            // An empty key is stopped here because SQLite would give an empty integer key a number
            // of its own instead of refusing it.
            if (col.key)
                why = QStringLiteral("üres kulcs (%1)").arg(f.name);
            return QVariant();
        }
        switch (f.type) {
        case FT::Alpha: {
            QString s = v.toString();
            if (col.serial)
                s = NormalizeKeyText(s);
            // Measured after the serial number is normalized, as that is the text to be stored.
            // SQLite doesn't hold a text column to a width, so too long a text would go in
            // unnoticed. Width 0 means no limit.
            if (f.width > 0 && s.size() > f.width)
                why = QStringLiteral("a(z) %1 mező %2 karakter, legfeljebb %3 lehet").arg(f.name).arg(s.size()).arg(f.width);
            return s;
        }
        case FT::LongInt:
        case FT::AutoInc: return QVariant(qint64(v.toLongLong()));
        case FT::Number: return QVariant(v.toDouble());
        case FT::Date: {
            const QDate d = v.toDate();
            if (!d.isValid()) {
                why = QStringLiteral("a(z) %1 mező nem érvényes dátum").arg(f.name);
                return QVariant();
            }
            // The server's driver takes a QDate. SQLite has no date type, so the folder's store
            // gets text, which in this form also sorts by date.
            return server ? QVariant(d) : QVariant(isoDate(d));
        }
        case FT::DateTime: {
            // The source type decides, not the column: a value from a Date field has no time to
            // check, and gets midnight below.
            const bool valid = pf.type == Paradox::Timestamp ? v.toDateTime().isValid() : v.toDate().isValid();
            if (!valid) {
                why = QStringLiteral("a(z) %1 mező nem érvényes dátum").arg(f.name);
                return QVariant();
            }
            if (pf.type == Paradox::Timestamp)
                return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return isoDate(v.toDate()) + QStringLiteral(" 00:00:00");
        }
        // Insert writes whole numbers, so false and true are 0 and 1 in the folder's store.
        case FT::Logical: return server ? QVariant(v.toBool()) : QVariant(int(v.toBool()));
        case FT::Memo: return v.toString();
        }
        return v;
    }

    Target& m_target;
    QSqlDatabase m_db;
    MaintenanceProgress& m_progress;
    Result& m_result;
    qint64 m_total;
    qint64 m_done = 0;
    QHash<QString, qint64> m_maxKeys;
};

// The next key of an Autoincrement table follows the highest key taken, or
// the table's own counter when that went further (rows deleted at the end),
// so that no key of a deleted row is given again.
void continueKeys(QSqlDatabase db, const QHash<QString, qint64>& counters)
{
    const bool server = SqlDialect::isServer(db);
    QString error;
    // The server's own key counters are brought in line first; the loop then only has to raise
    // those whose old counter went further.
    if (server && !Database::syncKeys(db, &error))
        throw SqlError(error);
    for (const Schema::Table& t : Schema::tables())
        for (const Schema::Field& f : t.fields) {
            if (f.type != FT::AutoInc)
                continue;
            // An absent table has no entry and counts as 0, which can't exceed the highest key, so
            // it is skipped.
            const qint64 counter = counters.value(t.name, 0);
            const qint64 highest = QueryValue(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(f.name, t.name), {}, db).toLongLong();
            // With 120 as the highest key and a counter of 135, the next key becomes 136. With a
            // counter of 118 nothing is done, since keys after 120 are free anyway.
            if (counter <= highest)
                continue;
            if (server) {
                // The last argument says the number has been used, so the next key is the counter
                // plus one.
                RunSql(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), %3, true)").arg(t.name, f.name).arg(counter),
                       {}, db);
            } else if (RunSql(QStringLiteral("SELECT 1 FROM sqlite_sequence WHERE name = ?"), {t.name}, db).next()) {
                // SQLite adds a table's line to sqlite_sequence with its first insert, so a table
                // that got no rows has none to update and needs the INSERT below. The name column
                // isn't unique there, so inserting without looking could leave two lines.
                RunSql(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"), {counter, t.name}, db);
            } else {
                RunSql(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {t.name, counter}, db);
            }
        }
}

QString number(const QVariant& v)
{
    return SqlNumberText(v.toDouble());
}

// The rules of the books checked on what was taken; broken ones are listed.
QStringList checkBooks(QSqlDatabase db, MaintenanceProgress& progress)
{
    // Only reads and lists; a finding doesn't stop the takeover. Each query returns just the rows
    // that disagree, in a fixed order so that reports can be compared.
    QStringList out;
    progress.status(QStringLiteral("A könyvek ellenőrzése: kiadott mennyiségek"));
    // The LEFT JOIN keeps items no worker holds, whose sum then counts as 0. An item with kiadva 5
    // and holdings of 3 and 1 is listed as 5 against 4. Items marked fogyo aren't compared.
    QSqlQuery q = RunSql(QStringLiteral("SELECT c.cikkszam, COALESCE(c.kiadva, 0), COALESCE(h.s, 0) FROM cikkszam c\n"
                                        "LEFT JOIN (SELECT cikkszam, SUM(db) AS s FROM dolgozo_cikkszam GROUP BY cikkszam) h\n"
                                        "ON h.cikkszam = c.cikkszam\n"
                                        "WHERE (c.fogyo IS NULL OR c.fogyo = False) AND COALESCE(c.kiadva, 0) <> COALESCE(h.s, 0)\n"
                                        "ORDER BY c.cikkszam"),
                         {}, db);
    while (q.next())
        out << QStringLiteral("Kiadva eltér a dolgozóknál lévők összegétől: cikkszám %1, kiadva %2, a dolgozóknál %3")
                   .arg(q.value(0).toString(), number(q.value(1)), number(q.value(2)));
    progress.status(QStringLiteral("A könyvek ellenőrzése: készletkartonok"));
    // The card with the highest cikkkarton is taken as the last one, and its zaro must equal the
    // stock. An item without a card drops out of the join and isn't checked.
    q = RunSql(QStringLiteral("SELECT c.cikkszam, COALESCE(c.keszlet, 0), COALESCE(k.zaro, 0) FROM cikkszam c\n"
                              "JOIN (SELECT cikkszam, MAX(cikkkarton) AS m FROM cikkkarton GROUP BY cikkszam) l\n"
                              "ON l.cikkszam = c.cikkszam\n"
                              "JOIN cikkkarton k ON k.cikkkarton = l.m\n"
                              "WHERE COALESCE(k.zaro, 0) <> COALESCE(c.keszlet, 0)\n"
                              "ORDER BY c.cikkszam"),
               {}, db);
    while (q.next())
        out << QStringLiteral("A készletkarton záró készlete eltér a raktárkészlettől: cikkszám %1, készlet %2, karton %3")
                   .arg(q.value(0).toString(), number(q.value(1)), number(q.value(2)));
    progress.status(QStringLiteral("A könyvek ellenőrzése: gyári számok"));
    q = RunSql(QStringLiteral("SELECT g.dolgozo, g.cikkszam, g.n, COALESCE(h.s, 0) FROM\n"
                              "(SELECT dolgozo, cikkszam, COUNT(*) AS n FROM gysz\n"
                              " WHERE COALESCE(torolve, 'N') <> 'I' AND dolgozo > 0 GROUP BY dolgozo, cikkszam) g\n"
                              "LEFT JOIN (SELECT dolgozo, cikkszam, SUM(db) AS s FROM dolgozo_cikkszam GROUP BY dolgozo, cikkszam) h\n"
                              "ON h.dolgozo = g.dolgozo AND h.cikkszam = g.cikkszam\n"
                              "WHERE g.n <> COALESCE(h.s, 0)\n"
                              "ORDER BY g.dolgozo, g.cikkszam"),
               {}, db);
    while (q.next())
        out << QStringLiteral("A dolgozónál lévő gyári számos darabok száma eltér a nála lévő mennyiségtől: dolgozó %1, "
                              "cikkszám %2, darab %3, mennyiség %4")
                   .arg(q.value(0).toString(), q.value(1).toString(), number(q.value(2)), number(q.value(3)));
    q = RunSql(QStringLiteral("SELECT h.dolgozo, h.cikkszam, h.db FROM dolgozo_cikkszam h\n"
                              "JOIN cikkszam c ON c.cikkszam = h.cikkszam\n"
                              "WHERE c.vangysz = 'I' AND NOT EXISTS (SELECT 1 FROM gysz g WHERE g.dolgozo = h.dolgozo\n"
                              " AND g.cikkszam = h.cikkszam AND COALESCE(g.torolve, 'N') <> 'I')\n"
                              "ORDER BY h.dolgozo, h.cikkszam"),
               {}, db);
    while (q.next())
        out << QStringLiteral("A dolgozónál lévő gyári számos tételhez nincs gyári szám: dolgozó %1, cikkszám %2, mennyiség %3")
                   .arg(q.value(0).toString(), q.value(1).toString(), number(q.value(2)));
    // A serial number with dolgozo -1 lies in the store, so their number must equal the item's
    // stock. With no such serial number the count is 0, and an item with stock is still listed.
    q = RunSql(QStringLiteral("SELECT c.cikkszam, COALESCE(c.keszlet, 0), COALESCE(g.n, 0) FROM cikkszam c\n"
                              "LEFT JOIN (SELECT cikkszam, COUNT(*) AS n FROM gysz\n"
                              " WHERE COALESCE(torolve, 'N') <> 'I' AND dolgozo = -1 GROUP BY cikkszam) g\n"
                              "ON g.cikkszam = c.cikkszam\n"
                              "WHERE c.vangysz = 'I' AND COALESCE(c.keszlet, 0) <> COALESCE(g.n, 0)\n"
                              "ORDER BY c.cikkszam"),
               {}, db);
    while (q.next())
        out << QStringLiteral("A raktárban lévő gyári számos darabok száma eltér a készlettől: cikkszám %1, készlet %2, darab %3")
                   .arg(q.value(0).toString(), number(q.value(1)), number(q.value(2)));
    // A serial number can't be in the store and marked as given out, nor with a worker and marked
    // as not. An empty kiadva meets neither condition and isn't listed.
    q = RunSql(QStringLiteral("SELECT gysz, dolgozo, kiadva FROM gysz\n"
                              "WHERE COALESCE(torolve, 'N') <> 'I' AND ((dolgozo = -1 AND kiadva = 'I') OR (dolgozo > 0 AND kiadva = 'N'))\n"
                              "ORDER BY gysz"),
               {}, db);
    while (q.next())
        out << QStringLiteral("A gyári szám helye és kiadva jelzője ellentmond egymásnak: %1, dolgozó %2, kiadva %3")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return out;
}

// A failure is kept in reportError for summaryText() and goes no further, because the new store is
// already finished by now.
bool writeReport(Result& r, const QString& source, const QString& target, const QString& folder)
{
    const QString path = QDir(folder).filePath(reportFileName());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        r.reportError = QStringLiteral("Az átvételi jelentés nem írható: %1\r\n%2").arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    // The three bytes mark the text as UTF-8, so Windows editors show the accented letters
    // rightly.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += reportText(r, source, target).toUtf8();
    // write() may only have filled the buffer, and a full disk can show first at flush(), so both
    // are tested before reportFile is set.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        r.reportError = QStringLiteral("Az átvételi jelentés nem írható: %1\r\n%2").arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    r.reportFile = path;
    return true;
}


// Everything in one transaction; a cancel or failure throws before the
// commit.
void fill(Target& store, const QList<Source>& sources, Result& r, MaintenanceProgress& progress, qint64 total)
{
    QSqlDatabase db = store.db();
    WriteTransaction tx(db);
    QString error;
    // A folder's indexes are built once its rows are in: one sort
    // instead of millions of ordered inserts.
    if (store.server()) {
        if (!Database::createTables(db, &error))
            throw SqlError(error);
    } else {
        // Only tables are made here. During the copy, a duplicate can be caught just by the keys
        // that createTableSql() declares.
        for (const Schema::Table& t : Schema::tables())
            ExecSql(Schema::createTableSql(t), db);
    }
    Copier copier(store, progress, r, total);
    for (const Source& s : sources)
        copier.copy(s);
    if (!store.server()) {
        // Each index a moment of its own, so that the window keeps answering.
        for (const Schema::Table& t : Schema::tables())
            for (const QString& ix : Schema::createIndexSql(t)) {
                progress.status(QStringLiteral("Indexek készítése: %1").arg(t.name));
                ExecSql(ix, db);
            }
    }
    progress.status(QStringLiteral("A hiányzó mezők kitöltése"));
    // Runs after the copy, as it changes rows that must already be there. r.lacking limits it to
    // what the old folder didn't have.
    for (const QString& sql : SchemaUpgrade::valueStatements(r.lacking))
        ExecSql(sql, db);
    ExecSql(QStringLiteral("UPDATE cikkszam SET kiadva=0\nWHERE kiadva IS NULL;"), db);
    // Needs all rows in place, since it asks each table for its highest key.
    continueKeys(db, copier.counters());
    progress.status(QStringLiteral("A könyvek ellenőrzése"));
    r.faults = checkBooks(db, progress);
    // The last moment to cancel. After the commit the run goes on to the end, even if the user
    // asks to stop.
    if (progress.cancelRequested())
        throw Cancelled();
    tx.commit();
}

}

bool folderFree(const QString& source, QString* error)
{
    // Goes by names alone: any .LCK file or PDOXUSRS.NET counts as use, even one left by a crash,
    // which is why the message tells how to deal with that. All of them are collected so that the
    // user sees the full list at once.
    QStringList locks;
    for (const QString& name : QDir(source).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.endsWith(QLatin1String(".LCK"), Qt::CaseInsensitive)
            || name.compare(QLatin1String("PDOXUSRS.NET"), Qt::CaseInsensitive) == 0)
            locks << name;
    if (locks.isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("A Paradox mappát egy másik program használja (zárolási file: %1).\r\n"
                                "Zárja be a régi raktár programot minden gépen, és próbálja újra. Ha már egyik gépen "
                                "sem fut, a zárolási file egy korábbi leállásból maradt: törölje, és próbálja újra.")
                     .arg(locks.join(QStringLiteral(", ")));
    return false;
}

QString reportFileName()
{
    return QStringLiteral("paradox_atvetel_%1.txt").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

Result run(const QString& source, const QString& target, const QString& reportFolder, MaintenanceProgress& progress)
{
    // Every early return leaves done unset and error filled.
    Result r;
    const QString folder = QDir::cleanPath(source.trimmed());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        r.error = QStringLiteral("Nem létező Paradox mappa: %1").arg(QDir::toNativeSeparators(source));
        return r;
    }
    if (!folderFree(folder, &r.error))
        return r;
    progress.status(QStringLiteral("A Paradox táblák ellenőrzése"));
    QList<Source> sources;
    // The source is checked in full before the target is touched, so a wrong folder or a damaged
    // header leaves nothing behind.
    if (!openSources(folder, sources, r.lacking, &r.error))
        return r;

    Target store;
    if (!store.open(target, &r.error)) {
        // open() can fail with the folder already made or the file begun; discard() works out how
        // much there is to remove.
        store.discard();
        return r;
    }
    // Taken from the headers, for the progress bar only; Paradox::Table::read() checks each count
    // against the rows found.
    qint64 total = 0;
    for (const Source& s : sources)
        if (s.table)
            total += s.table->recordCount();
    progress.start(1000);
    try {
        fill(store, sources, r, progress, total);
        QString error;
        // Inside the try, so that a failed rename is cleaned up and reported like any other
        // failure.
        if (!store.publish(&error))
            throw SqlError(error);
    } catch (const Cancelled&) {
        store.discard();
        // Counts, rejections and faults gathered so far describe a store that no longer exists, so
        // they are dropped and only the outcome is kept.
        r = Result();
        r.cancelled = true;
        r.error = QStringLiteral("Az átvétel megszakítva; új adatbázis nem készült.");
        progress.finish();
        return r;
    } catch (const SqlError& e) {
        store.discard();
        const QString why = e.message();
        r = Result();
        r.error = QStringLiteral("Az átvétel nem sikerült, új adatbázis nem készült.\r\n") + why;
        progress.finish();
        return r;
    }
    r.done = true;
    // Lets go of a server's store before the report is written; a folder's was closed by
    // publish(), and a second close does no harm.
    store.close();
    // For a folder the report goes beside the new store; a server has no folder, so the caller's
    // is used. The result is not looked at: done stays set, and reportError tells the user.
    writeReport(r, folder, target.trimmed(), store.server() ? reportFolder : store.folder());
    progress.finish();
    return r;
}

QString reportText(const Result& r, const QString& source, const QString& target)
{
    QStringList lines;
    const QString nl = QStringLiteral("\r\n");
    lines << QStringLiteral("Paradox adatbázis átvétele, %1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")));
    lines << QStringLiteral("Forrás: %1").arg(QDir::toNativeSeparators(source));
    lines << QStringLiteral("Új adatbázis: %1").arg(Database::isServer(target) ? target : QDir::toNativeSeparators(target));
    lines << QString() << QStringLiteral("Átvett sorok táblánként:");
    // Counted once up front, so the list of rejections isn't walked again for every table.
    QHash<QString, int> rejectedPer;
    for (const Rejected& x : r.rejected)
        ++rejectedPer[x.table];
    for (const auto& [table, count] : r.taken) {
        QString line = QStringLiteral("  %1: %2").arg(table, HuFormat::grouped(count));
        if (rejectedPer.value(table))
            line += QStringLiteral(" (nem átvett: %1)").arg(rejectedPer.value(table));
        lines << line;
    }
    lines << QString();
    if (r.lacking.isEmpty())
        lines << QStringLiteral("A mappában minden tábla és mező megvolt.");
    else
        lines << QStringLiteral("A régebbi mappából hiányzott, a verzióváltás értékeivel készült: %1")
                     .arg(r.lacking.join(QStringLiteral(", ")));
    lines << QString();
    if (r.rejected.isEmpty()) {
        lines << QStringLiteral("Minden sor átkerült.");
    } else {
        lines << QStringLiteral("Nem átvett sorok (%1):").arg(r.rejected.size());
        // Reason and row go in through one call with two arguments. Given one after the other, a
        // %1 or the like inside the reason would be taken as a place to fill in.
        for (const Rejected& x : r.rejected)
            lines << QStringLiteral("  %1, %2. sor: %3: %4").arg(x.table).arg(x.number).arg(x.reason, x.row);
    }
    lines << QString();
    if (r.faults.isEmpty()) {
        lines << QStringLiteral("Az ellenőrzés nem talált eltérést a könyvekben.");
    } else {
        lines << QStringLiteral("Eltérések a könyvekben (a sorok úgy kerültek át, ahogy voltak) (%1):").arg(r.faults.size());
        for (const QString& f : r.faults)
            lines << QStringLiteral("  ") + f;
    }
    return lines.join(nl) + nl;
}

QString summaryText(const Result& r)
{
    // The short message for the screen: totals only, with the path of the report for the details.
    // A report that couldn't be written is mentioned too, beside the news that the takeover itself
    // is done.
    qint64 taken = 0;
    for (const auto& [table, count] : r.taken)
        taken += count;
    QString text = QStringLiteral("A Paradox adatbázis átvétele kész: %1 sor átkerült.")
                       .arg(HuFormat::grouped(taken));
    text += QStringLiteral("\r\nNem átvett sorok: %1.").arg(r.rejected.size());
    text += r.faults.isEmpty() ? QStringLiteral("\r\nAz ellenőrzés nem talált eltérést a könyvekben.")
                               : QStringLiteral("\r\nEltérések a könyvekben: %1.").arg(r.faults.size());
    if (!r.reportFile.isEmpty())
        text += QStringLiteral("\r\nA részletek: ") + QDir::toNativeSeparators(r.reportFile);
    if (!r.reportError.isEmpty())
        text += QStringLiteral("\r\n") + r.reportError;
    return text;
}

}
