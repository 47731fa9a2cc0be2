/*
 * Runs an SQL text and serves its rows to Qt views as a flat table. A read goes from beginRead
 * through prepareStatement to stepRows, which puts fixed-size cells into m_cells and their text
 * and blob bytes into m_text; a server connection takes the same path through a QSqlQuery in place
 * of the SQLite statement. The read may stop after some rows and go on through readMore. Views ask
 * data(), which maps the column to a result field and turns the cell into a value. Closing can set
 * the rows aside, and the next full open takes them back if signature and data stamp still match.
 */
#include "store/QueryModel.h"
#include "store/ServerWatch.h"
#include "store/QueryModelParts.h"

#include "base/HuFormat.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"
#include "base/ValueHelpers.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cstring>

QueryModel::QueryModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void QueryModel::setSql(const QString& sql)
{
    // The text is stored here and nothing runs: rows already read stay until the next open.
    m_lines = sql.split(QLatin1Char('\n'));
}

void QueryModel::setColumns(const QList<GridColumn>& columns)
{
    // New titles for the same columns (the language file) keep the rows and
    // the grid's current row.
    bool titlesOnly = !m_columns.isEmpty() && columns.size() == m_columns.size();
    // Everything but the title is compared, and the loop ends at the first difference. A first
    // call, with no columns set yet, goes the full way with a reset.
    for (int i = 0; titlesOnly && i < columns.size(); ++i) {
        const GridColumn& a = columns.at(i);
        const GridColumn& b = m_columns.at(i);
        titlesOnly = a.field == b.field && a.format == b.format && a.width == b.width && a.alignment == b.alignment;
    }
    if (titlesOnly) {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).title != m_columns.at(i).title) {
                m_columns[i].title = columns.at(i).title;
                Q_EMIT headerDataChanged(Qt::Horizontal, i, i);
            }
        }
        return;
    }
    beginResetModel();
    m_columns = columns;
    // The map must fit the new columns before the reset ends, because views ask for data as soon
    // as it does.
    mapColumnFields();
    endResetModel();
}

// Keeps for each column the place of its field in the result, so that painting a cell needs no
// search by name. It has to run again whenever the columns or the field names change. A column
// whose field the result lacks gets -1, which value() answers with an empty QVariant.
void QueryModel::mapColumnFields()
{
    m_columnFields.clear();
    for (const GridColumn& c : m_columns)
        m_columnFields << fieldIndex(c.field);
}

int QueryModel::columnOfField(const QString& field) const
{
    // Without columns set, each result field is a column of its own, so the two numbers are the
    // same.
    if (m_columns.isEmpty())
        return fieldIndex(field);
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Names are compared without regard to case, and of two fields with the same name the first is
// found.
int QueryModel::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// The type a declared column type gives, as Qt's SQLite driver reads it.
QMetaType::Type declaredType(const char* decl)
{
    // Apart from the numeric prefix the whole name must match: "NUMERIC(10,2)" gives Double, while
    // "BIGINT" and "VARCHAR(20)" fall through to QString. For BIGINT, inferComputedTypes puts that
    // right later from the values.
    const QString t = QString::fromUtf8(decl).toLower();
    if (t == QLatin1String("integer") || t == QLatin1String("int"))
        return QMetaType::Int;
    if (t == QLatin1String("double") || t == QLatin1String("float") || t == QLatin1String("real")
        || t.startsWith(QLatin1String("numeric")))
        return QMetaType::Double;
    if (t == QLatin1String("blob"))
        return QMetaType::QByteArray;
    if (t == QLatin1String("boolean") || t == QLatin1String("bool"))
        return QMetaType::Bool;
    return QMetaType::QString;
}

// A null in the first row tells nothing about its column, so it gives UnknownType and leaves the
// column to inferComputedTypes.
QMetaType::Type storedType(int sqliteType)
{
    switch (sqliteType) {
    case SQLITE_INTEGER:
        return QMetaType::Int;
    case SQLITE_FLOAT:
        return QMetaType::Double;
    case SQLITE_BLOB:
        return QMetaType::QByteArray;
    case SQLITE_TEXT:
        return QMetaType::QString;
    default:
        return QMetaType::UnknownType;
    }
}

void bind(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (IsNullValue(v)) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, index, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // The bytes belong to a local that is gone before the statement is stepped;
        // SQLITE_TRANSIENT makes SQLite take its own copy. The same holds for the text cases
        // below.
        sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}



}

// Gives two numbers that takeKept compares to learn whether rows read earlier are still current.
// Where the database can't be asked, the stamp goes back as it was constructed.
DataStamp CurrentDataStamp()
{
    DataStamp s;
    QSqlDatabase db = Database::connection();
    if (SqlDialect::isServer(db)) {
        // The server's snapshot (oldest running, next to come, those
        // running) moves with every transaction that ends anywhere: the
        // same text means the same committed rows.
        try {
            QSqlQuery q = RunSql(QStringLiteral("SELECT CAST(pg_current_snapshot() AS TEXT)"), {}, db);
            if (q.next()) {
                const QString snapshot = q.value(0).toString();
                // The text has the form oldest:next:running. From "100:105:100,102" the version is
                // 105, and the hash covers the whole text, so the end of transaction 102 changes
                // the stamp even while 105 stays. The mask clears the top bit, which keeps the
                // number from being negative.
                s.version = snapshot.section(QLatin1Char(':'), 1, 1).toLongLong();
                s.changes = qint64(qHash(snapshot) & 0x7fffffffffffffffULL);
            }
        } catch (const SqlError&) {
        }
        return s;
    }
    sqlite3* h = SqliteExtensions::nativeHandle(db);
    if (!h)
        return s;
    sqlite3_stmt* st = nullptr;
    // data_version moves when another connection commits but not for this connection's own
    // changes; the total change count below covers those. Either number alone would miss half of
    // the changes.
    if (sqlite3_prepare_v2(h, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        s.version = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    s.changes = sqlite3_total_changes64(h);
    return s;
}

qint64 OtherSeatsDataVersion()
{
    return CurrentDataStamp().version;
}

// Runs the statement at most twice. The second try comes only after a failure outside a
// transaction, for a statement that may be repeated, and once the connection is restored;
// otherwise the first error goes on to the caller unchanged.
void QueryModel::prepareServerStatement(const QString& text)
{
    QSqlDatabase db = Database::connection();
    RestoreLostConnection(db, text);
    // Asked before the statement runs, since a lost connection takes its transaction with it.
    // Repeating one statement of such a transaction would leave out whatever went before it.
    const bool outside = !SqlDialect::insideTransaction(db);
    for (int attempt = 0;; ++attempt) {
        try {
            runServerStatement(db, text);
            return;
        } catch (const SqlError&) {
            QString error;
            if (attempt > 0 || !outside || !MayRunAgainOnLostConnection(text, db)
                || !Database::restoreLostConnection(db, &error))
                throw;
        }
    }
}

void QueryModel::runServerStatement(QSqlDatabase db, const QString& text)
{
    // The query belongs to this method until it has run. m_serverReading is then set without
    // deleting an earlier query, so finishStatement must have been called before, as beginRead
    // does.
    auto* q = new QSqlQuery(db);
    q->setForwardOnly(SqlDialect::readsForwardOnly(db));
    if (!q->prepare(text)) {
        // The error is built before the query is deleted, because lastError() is read from it.
        const SqlError e = StatementError(q->lastError(), text, db);
        delete q;
        throw e;
    }
    // Only the parameters the statement names are bound: the driver counts
    // every bound value as a placeholder.
    for (auto it = m_params.constBegin(); it != m_params.constEnd(); ++it) {
        const QString mark = QLatin1Char(':') + it.key();
        // A mark counts when no letter, digit or underscore follows it. For the key id in "a =
        // :idx AND b = :id" the first hit is followed by x, so the search goes on behind it and
        // finds the second, which ends the text.
        qsizetype at = text.indexOf(mark);
        bool found = false;
        while (at >= 0 && !found) {
            const qsizetype end = at + mark.size();
            found = end >= text.size() || !(text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_'));
            at = found ? at : text.indexOf(mark, end);
        }
        if (found)
            q->bindValue(mark, IsNullValue(it.value()) ? QVariant() : it.value());
    }
    bool ran = false, hung = false;
    {
        // The watch covers exec() alone and ends with this block, so fired() has to be read inside
        // it.
        const ServerWatch watch(db);
        ran = q->exec();
        hung = !ran && watch.fired();
    }
    if (!ran) {
        const SqlError e = StatementError(q->lastError(), text, db, hung);
        delete q;
        throw e;
    }
    m_serverReading = q;
    const QSqlRecord rec = q->record();
    m_fieldNames.clear();
    m_fieldTypes.clear();
    for (int i = 0; i < rec.count(); ++i) {
        m_fieldNames << rec.fieldName(i);
        // Dates and moments count as text here because stepServerRows stores them as ISO text; a
        // null in such a column then has the same type as its other values.
        const int t = rec.field(i).metaType().id();
        m_fieldTypes << (t == QMetaType::QDate || t == QMetaType::QDateTime ? QMetaType::QString
                         : t == QMetaType::UnknownType                      ? QMetaType::UnknownType
                                                                            : QMetaType::Type(t));
    }
    m_firstRow = true;
}

// The server's counterpart of stepRows, with the same contract: a negative maxRows reads to the
// end, and the number of rows appended is returned without touching m_rowCount.
int QueryModel::stepServerRows(int maxRows)
{
    QSqlQuery* q = m_serverReading;
    if (!q)
        return 0;
    const int n = int(m_fieldNames.size());
    int read = 0;
    while (maxRows < 0 || read < maxRows) {
        if (!q->next()) {
            // This deletes the query q points to, so the loop has to be left at once.
            finishStatement();
            break;
        }
        for (int i = 0; i < n; ++i) {
            const QVariant v = q->value(i);
            Cell c;
            if (v.isNull()) {
                c.offset = 0;
            } else {
                switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                    c.kind = Cell::Integer;
                    c.integer = v.toLongLong();
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    c.kind = Cell::Real;
                    c.real = v.toDouble();
                    break;
                default: {
                    // Dates and moments as the folder store keeps them: ISO
                    // text, a moment with its time of day.
                    const bool blob = v.typeId() == QMetaType::QByteArray;
                    const QByteArray bytes = blob                               ? v.toByteArray()
                        : v.typeId() == QMetaType::QDate                        ? DateValue(v.toDate()).toUtf8()
                        : v.typeId() == QMetaType::QDateTime                    ? MomentValue(v).toString().toUtf8()
                                                                                : v.toString().toUtf8();
                    c.kind = blob ? Cell::Blob : Cell::Text;
                    c.length = quint32(bytes.size());
                    // The cell notes a position, not a pointer, because m_text may move in memory
                    // as it grows. The position is its size before the append.
                    c.offset = quint64(m_text.size());
                    m_text.append(bytes);
                }
                }
            }
            m_cells.append(c);
        }
        m_firstRow = false;
        ++read;
    }
    return read;
}

void QueryModel::prepareStatement(const QString& statement)
{
    if (SqlDialect::isServer(Database::connection())) {
        prepareServerStatement(statement);
        return;
    }
    // Straight from SQLite: a list of many thousand rows opens at the pace
    // of the engine's own reading, without a driver between.
    m_handle = SqliteExtensions::nativeHandle(Database::connection());
    if (!m_handle)
        throw SqlError(QStringLiteral("Az adatbázis nincs megnyitva."), sql());
    const QByteArray text = statement.toUtf8();
    sqlite3_stmt* st = nullptr;
    // A text with nothing to run in it, such as a lone comment, prepares without an error but
    // gives no statement, hence the second test.
    if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK || !st) {
        // Code and message are copied out first, as a later call on the same handle can replace
        // them.
        const int code = sqlite3_errcode(m_handle);
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_handle));
        sqlite3_finalize(st);
        throw SqlError::fromEngine(code, message, statement);
    }
    m_reading = st;
    for (auto it = m_params.constBegin(); it != m_params.constEnd(); ++it) {
        // The index is 0 for a name the statement doesn't use, so m_params may hold more than this
        // statement needs.
        const int index = sqlite3_bind_parameter_index(st, (QLatin1Char(':') + it.key()).toUtf8().constData());
        if (index > 0)
            bind(st, index, it.value());
    }
    const int n = sqlite3_column_count(st);
    m_fieldNames.clear();
    m_fieldTypes.clear();
    for (int i = 0; i < n; ++i) {
        m_fieldNames << QString::fromUtf8(sqlite3_column_name(st, i));
        // SQLite gives a declared type only for a plain table column; for an expression such as a
        // sum it is null, and the type is left to the first row.
        const char* decl = sqlite3_column_decltype(st, i);
        m_fieldTypes << (decl && *decl ? declaredType(decl) : QMetaType::UnknownType);
    }
    m_firstRow = true;
}

// Appends up to maxRows rows to the cells, or all that are left when maxRows is negative. The
// caller adds the returned count to m_rowCount; until then m_rowCount must still be the number
// before this call, since the error branch reckons with it.
int QueryModel::stepRows(int maxRows)
{
    if (m_serverReading)
        return stepServerRows(maxRows);
    sqlite3_stmt* st = m_reading;
    if (!st)
        return 0;
    const int n = int(m_fieldNames.size());
    int read = 0;
    while (maxRows < 0 || read < maxRows) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) {
            finishStatement();
            break;
        }
        if (rc != SQLITE_ROW) {
            // Copied before finishStatement, whose finalize call works on the same handle.
            const int code = sqlite3_errcode(m_handle);
            const QString message = QString::fromUtf8(sqlite3_errmsg(m_handle));
            // The rows read so far stay; the statement does not.
            m_cells.resize(qsizetype(m_rowCount + read) * n);
            finishStatement();
            throw SqlError::fromEngine(code, message, sql());
        }
        for (int i = 0; i < n; ++i) {
            const int type = sqlite3_column_type(st, i);
            if (m_firstRow && m_fieldTypes[i] == QMetaType::UnknownType)
                m_fieldTypes[i] = storedType(type);
            Cell c;
            switch (type) {
            case SQLITE_INTEGER:
                c.kind = Cell::Integer;
                c.integer = sqlite3_column_int64(st, i);
                break;
            case SQLITE_FLOAT:
                c.kind = Cell::Real;
                c.real = sqlite3_column_double(st, i);
                break;
            case SQLITE_NULL:
                c.offset = 0;
                break;
            default: {
                const bool blob = type == SQLITE_BLOB;
                // The bytes have to be fetched before their length is asked: column_text may
                // convert the value, and column_bytes then counts the converted form. An empty
                // blob comes as a null pointer with length 0, and nothing is appended.
                const char* bytes = blob ? static_cast<const char*>(sqlite3_column_blob(st, i))
                                         : reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                c.kind = blob ? Cell::Blob : Cell::Text;
                c.length = quint32(sqlite3_column_bytes(st, i));
                c.offset = quint64(m_text.size());
                m_text.append(bytes, c.length);
            }
            }
            m_cells.append(c);
        }
        m_firstRow = false;
        ++read;
    }
    return read;
}

// Can be called at any time and more than once. An unfinished SQLite SELECT holds its read
// transaction open, so a read in parts keeps it until the last row or until this call.
void QueryModel::finishStatement()
{
    if (m_reading) {
        sqlite3_finalize(m_reading);
        m_reading = nullptr;
    }
    delete m_serverReading;
    m_serverReading = nullptr;
}

void QueryModel::inferComputedTypes(int rows)
{
    // Computed columns have no declared type: take it from the values.
    const int n = int(m_fieldNames.size());
    // Only columns still typed as text or unknown are looked at, and the first value that isn't
    // null decides. A BIGINT column with the values null, 7 becomes LongLong at its second row;
    // text or a blob there leaves the type as it was.
    for (int i = 0; i < n; ++i) {
        if (m_fieldTypes[i] != QMetaType::QString && m_fieldTypes[i] != QMetaType::UnknownType)
            continue;
        for (int r = 0; r < rows; ++r) {
            const Cell& c = m_cells.at(qsizetype(r) * n + i);
            if (c.kind == Cell::Null)
                continue;
            if (c.kind == Cell::Integer)
                m_fieldTypes[i] = QMetaType::LongLong;
            else if (c.kind == Cell::Real)
                m_fieldTypes[i] = QMetaType::Double;
            break;
        }
    }
}

QueryModel::~QueryModel()
{
    finishStatement();
}


void QueryModel::open()
{
    start(-1);
}

void QueryModel::openIncremental(int firstRows)
{
    // At least one row is asked for: a negative number would mean all rows to stepRows.
    start(qMax(1, firstRows));
}

// When true is returned, the model reset is still open and the caller must end it on every path,
// failure included. False means the kept rows are in place and the reset is already closed.
bool QueryModel::beginRead(const QString& keptSignature, bool mayKeep)
{
    beginResetModel();
    finishStatement();
    if (mayKeep && takeKept(keptSignature)) {
        m_open = true;
        endResetModel();
        return false;
    }
    clearWindow();
    m_cells.clear();
    m_text.clear();
    m_rowCount = 0;
    m_open = false;
    return true;
}

void QueryModel::start(int firstRows)
{
    // Only a full read may take kept rows. The signature is made without a key order, so rows kept
    // from a window don't match it.
    if (!beginRead(signature(nullptr), firstRows < 0))
        return;
    try {
        // The stamp is taken before the rows. If another seat commits in between, the stamp is
        // merely too old and the kept rows are refused later; taken afterwards, it could pass old
        // rows off as current.
        const DataStamp stamp = CurrentDataStamp();
        m_readVersion = stamp.version;
        m_readChanges = stamp.changes;
        prepareStatement();
        m_rowCount = stepRows(firstRows);
        inferComputedTypes(m_rowCount);
        mapColumnFields();
        m_open = true;
    } catch (...) {
        // The reset begun in beginRead must end here too, or the views would stay in the middle of
        // it. The model is left closed and without rows.
        finishStatement();
        m_cells.clear();
        m_text.clear();
        m_rowCount = 0;
        endResetModel();
        throw;
    }
    endResetModel();
}

// Rows that arrived before a failure are still shown: they are inserted first and the error is
// thrown after. The result tells whether there is more to read.
bool QueryModel::readMore(int rows)
{
    if (!isReading())
        return false;
    int read = 0;
    QString failure;
    try {
        read = stepRows(rows);
    } catch (const SqlError& e) {
        failure = e.message();
        // stepRows threw before returning its count, so it is worked out from the cells it left:
        // with 3 fields, 321 cells and 100 rows known before, 321 / 3 - 100 gives 7 new rows. qMax
        // avoids a division by zero.
        read = int(m_cells.size() / qMax<qsizetype>(1, m_fieldNames.size())) - m_rowCount;
    }
    if (read > 0) {
        // The cells are already in m_cells, but views go by m_rowCount, so that is what has to
        // change between the begin and end calls.
        beginInsertRows(QModelIndex(), m_rowCount, m_rowCount + read - 1);
        m_rowCount += read;
        endInsertRows();
    }
    if (!isReading())
        inferComputedTypes(m_rowCount);
    if (!failure.isEmpty())
        throw SqlError(failure, sql());
    return isReading();
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && isReading();
}

void QueryModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    // Views call this from within Qt, which an exception must not pass through, so the failure
    // goes out as a signal.
    try {
        readMore(2000);
    } catch (const SqlError& e) {
        Q_EMIT readFailed(e.message());
    }
}

void QueryModel::close()
{
    beginResetModel();
    finishStatement();
    if (m_keepWhenClosed && m_open) {
        m_kept = std::make_unique<Kept>();
        // The signature reads the window's order, so it must be made before m_window is moved away
        // below.
        m_kept->signature = signature(m_window ? &m_window->order : nullptr);
        // The stamp is the one from the time of reading, not of now; a change made while the rows
        // were open thus makes takeKept refuse them.
        m_kept->stamp = DataStamp{m_readVersion, m_readChanges};
        m_kept->fieldNames = m_fieldNames;
        m_kept->fieldTypes = m_fieldTypes;
        m_kept->cells = std::move(m_cells);
        m_kept->text = std::move(m_text);
        m_kept->rowCount = m_rowCount;
        m_kept->window = std::move(m_window);
    }
    clearWindow();
    m_cells.clear();
    // Clearing alone may hold on to the memory, and a closed model of a long list should give it
    // back.
    m_cells.squeeze();
    m_text.clear();
    m_text.squeeze();
    m_rowCount = 0;
    m_open = false;
    endResetModel();
}

// Works inside the reset begun by its caller, as it replaces rows without telling the views.
bool QueryModel::takeKept(const QString& wanted)
{
    // The kept rows are moved out first, so they serve at most one open, and a refusal below frees
    // them.
    std::unique_ptr<Kept> kept = std::move(m_kept);
    if (!kept || kept->signature != wanted)
        return false;
    const DataStamp now = CurrentDataStamp();
    // A negative version is refused even when both stamps are equal.
    if (!(now == kept->stamp) || now.version < 0)
        return false;
    clearWindow();
    m_fieldNames = kept->fieldNames;
    m_fieldTypes = kept->fieldTypes;
    m_cells = std::move(kept->cells);
    m_text = std::move(kept->text);
    m_rowCount = kept->rowCount;
    m_window = std::move(kept->window);
    m_readVersion = now.version;
    m_readChanges = now.changes;
    mapColumnFields();
    return true;
}

void QueryModel::forgetKept()
{
    m_kept.reset();
    m_marks.clear();
    m_sorted.clear();
}

// Joins everything that decides which rows come and in what order. Another parameter value gives
// another signature, and the keys line sets a windowed read apart from a plain one with the same
// SQL.
QString QueryModel::signature(const KeyOrder* order) const
{
    QString s = sql();
    for (auto it = m_params.constBegin(); it != m_params.constEnd(); ++it)
        s += QLatin1Char('\n') + it.key() + QLatin1Char('=') + ValueToText(it.value());
    if (order)
        s += QStringLiteral("\nkeys:") + order->keyField + QLatin1Char('/') + order->rankedBy + QLatin1Char('/')
            + order->rankSql + QLatin1Char('/') + order->rowField + QLatin1Char('/') + order->indexedWhere + QLatin1Char('/') + order->memberSql;
    return s;
}

QVariant QueryModel::value(int row, int field) const
{
    // A row or field out of range, including the -1 of an unknown name, gives an invalid QVariant;
    // a null cell gives a null one of the column's type.
    if (row < 0 || row >= m_rowCount || field < 0 || field >= m_fieldNames.size())
        return {};
    const QByteArray* text = nullptr;
    const Cell& c = cell(row, field, &text);
    return toVariant(c, field, *text);
}

// The text must be the buffer the cell was stored with, since its offset has no meaning in
// another. The result holds its own copy of the bytes.
QVariant QueryModel::toVariant(const Cell& c, int field, const QByteArray& text) const
{
    switch (c.kind) {
    case Cell::Integer:
        return QVariant(c.integer);
    case Cell::Real:
        return QVariant(c.real);
    case Cell::Text:
        return QVariant(QString::fromUtf8(text.constData() + c.offset, c.length));
    case Cell::Blob:
        return QVariant(QByteArray(text.constData() + c.offset, c.length));
    case Cell::Null:
        break;
    }
    return QVariant(QMetaType(m_fieldTypes.value(field, QMetaType::UnknownType)));
}

QVariant QueryModel::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
}

// Cells lie row after row: with 4 fields, row 2 and field 1 are at 2 * 4 + 1 = 9. There is no
// range check here, so callers have to make it.
const QueryModel::Cell& QueryModel::cell(int row, int field, const QByteArray** text) const
{
    if (!m_window) {
        if (text)
            *text = &m_text;
        return m_cells.at(qsizetype(row) * m_fieldNames.size() + field);
    }
    // With a window the rows come in pages, each with a text buffer of its own. If a page had 100
    // rows, row 250 would be row 50 of page 2.
    const Page& p = page(row / kWindowRows);
    if (text)
        *text = &p.text;
    return p.cells.at(qsizetype(row % kWindowRows) * m_fieldNames.size() + field);
}

int QueryModel::fieldOfColumn(int column) const
{
    if (m_columns.isEmpty())
        return column;
    return m_columnFields.value(column, -1);
}

QString QueryModel::displayText(int row, int column) const
{
    const QString format = m_columns.isEmpty() ? QString() : m_columns.value(column).format;
    return HuFormat::value(value(row, fieldOfColumn(column)), format);
}

// Finds the first row whose value has the same text as v, so the number 5 and the text "5" find
// the same row. Null cells don't match anything, and during a read in parts only the rows read so
// far are searched.
int QueryModel::locate(const QString& field, const QVariant& v) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        return -1;
    if (m_window)
        return windowLocate(field, v);
    // The wanted value is converted once, before the loop, in both forms the comparisons need.
    const QString wanted = ValueToText(v);
    const QByteArray wantedBytes = wanted.toUtf8();
    for (int r = 0; r < m_rowCount; ++r) {
        const Cell& c = cell(r, f);
        if (c.kind == Cell::Null)
            continue;
        // Text is compared as stored, without making a string of every row.
        if (c.kind == Cell::Text) {
            if (c.length == quint32(wantedBytes.size())
                && memcmp(m_text.constData() + c.offset, wantedBytes.constData(), c.length) == 0)
                return r;
        } else if (ValueToText(toVariant(c, f, m_text)) == wanted) {
            return r;
        }
    }
    return -1;
}

// Compares with the text as shown in the grid, not as stored, and without regard to case: "kov"
// finds "Kovács". An empty prefix finds the first row. Each row up to the match is formatted,
// which costs more than locate.
int QueryModel::locatePrefix(const QString& field, const QString& prefix) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        return -1;
    if (m_window)
        return windowLocatePrefix(field, prefix);
    const int col = columnOfField(field);
    const QString p = prefix.toUpper();
    for (int r = 0; r < m_rowCount; ++r) {
        const QString text = col >= 0 && !m_columns.isEmpty() ? displayText(r, col) : HuFormat::value(value(r, f));
        if (text.toUpper().startsWith(p))
            return r;
    }
    return -1;
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows. During a read in parts the
    // number grows with each readMore.
    return parent.isValid() ? 0 : m_rowCount;
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_columns.isEmpty() ? int(m_fieldNames.size()) : int(m_columns.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int field = fieldOfColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    // Both roles give the stored value, without the column's format.
    case Qt::EditRole:
    case Qt::UserRole:
        return value(index.row(), field);
    case Qt::TextAlignmentRole:
        if (!m_columns.isEmpty())
            return int(m_columns.at(index.column()).alignment);
        return {};
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (!m_styler)
            return {};
        // The styler fills both colours at each call and the one not asked for is dropped, so it
        // runs twice for a cell that asks for both. A colour it leaves unset keeps the view's own.
        QVariant bg, fg;
        m_styler(*this, index.row(), index.column(), bg, fg);
        return role == Qt::BackgroundRole ? bg : fg;
    }
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Until columns are set, the result's field names serve as titles.
    if (role == Qt::DisplayRole)
        return m_columns.isEmpty() ? m_fieldNames.value(section) : m_columns.value(section).title;
    if (role == Qt::TextAlignmentRole && !m_columns.isEmpty())
        return int(m_columns.at(section).alignment);
    return {};
}
