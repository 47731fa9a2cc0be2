#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

struct sqlite3;
struct ServerList;
struct sqlite3_stmt;
class QSqlQuery;

// The count of commits other connections (other seats) made to the open
// database so far; it changes whenever one of them writes.
qint64 OtherSeatsDataVersion();

// One column a list shows: the field, its title, its display format
// ("### ### ##0", "00000", empty for plain) and its width in pixels
// (0 = let the view decide).
struct GridColumn {
    QString field;
    QString title;
    QString format;
    int width = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A read-only dataset behind every list, report and export: the rows of one
// SQL statement, read whole into memory when opened. The statement is kept
// as lines so that its WHERE and ORDER BY lines can be rewritten
// (SetWhereClause, SetOrderByClause) before the next open.
//
// The model's columns are the grid columns set with setColumns (all fields
// when none are set); every field of the statement stays readable by name.
class QueryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);
    ~QueryModel() override;

    void setSql(const QString& sql);
    void setSqlLines(const QStringList& lines) { m_lines = lines; }
    QStringList& sqlLines() { return m_lines; }
    QString sql() const { return m_lines.join(QLatin1Char('\n')); }
    // Named parameter (":pdolgozo" is bound by the name "pdolgozo").
    void setParam(const QString& name, const QVariant& value) { m_params.insert(name, value); }

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    int columnOfField(const QString& field) const;

    // Runs the statement and loads its rows; throws SqlError.
    void open();
    void close();
    bool isOpen() const { return m_open; }

    // A list shown again and again (the main window's panels) keeps its
    // rows when closed; the next open with the same statement takes them
    // back unread unless the database changed in between, on this
    // connection or at another seat. forgetKept() makes the next open read.
    void setKeepRowsWhenClosed(bool keep) { m_keepWhenClosed = keep; }
    void forgetKept();

    // For a list of any length that a view shows a screen at a time (the
    // movement documents): only the keys of the rows are read, in the
    // statement's order, and the rows themselves a window at a time as
    // they are looked at. keyField is the unique key's qualified name
    // ("mozgas.mozgas"), an integer. Where the order is by a field of a
    // joined table (rankedBy given), the engine would have to sort every
    // row: the keys are then ordered here by the rank that rankSql gives
    // each value of the joining field (rows without one first), ties by
    // key. Throws SqlError.
    struct KeyOrder {
        QString keyField;
        QString rankedBy; // "mozgas.dolgozo", or empty; needs an index of its own
        QString rankSql;  // rows of (joining value, rank, name); equal names share a rank
        // "FROM" and the joins that decide which rows there are: the
        // statement's own without its LEFT JOINs on a joined table's key,
        // which only add columns. Counting through them would cost a look-up
        // a row. Empty: the statement's own.
        QString keyFrom;
        // Where the key is not a field of the rows ("cikkszam.rowid"): the
        // unique field the rows are known by ("cikkszam.cikkszam"), which
        // locate() finds through the key.
        QString rowField;
        // Where keyFrom is one table and the statement's condition
        // (listWhere, "mozgas.mozgas>0") leaves out only rows an index finds
        // at once: those rows' condition (leftOut, "mozgas.mozgas<=0"). The
        // list is then counted as the table's count, which the engine takes
        // from its pages without visiting rows, less the rows left out.
        // Used only while the statement's condition is listWhere itself.
        QString listWhere;
        QString leftOut;
        // The condition every index of the list's orders is led by
        // ("cikkszam.torolve=False"). A statement whose condition adds a
        // filter to it (and implies it) has its rows chosen once through
        // the filter's own index and its order read through the order's
        // index, every key kept here: otherwise the engine either sorts
        // every row the filter passes at each window or visits each row
        // to test it. Empty: the statement's condition is used as it is.
        QString indexedWhere;
        // Where the condition adds to indexedWhere only a test of the key
        // that an index of its own answers (the item search index): the
        // statement giving the keys that pass it, read instead of the
        // condition itself. The condition must be indexedWhere and that.
        QString memberSql;
        // Orders by a computed value ("(keszlet+kiadva)") that an index
        // would keep only by being rewritten at every change of its
        // fields (every posting): the keys and values of indexedWhere's
        // rows are read once and sorted here (ties by key, as the
        // statement's order), kept until the data changes; windows,
        // positions and searches by the value are served from them.
        QStringList sortedHere;
    };
    void openWindowed(const KeyOrder& order);
    bool isWindowed() const { return m_window != nullptr; }
    // A windowed list in its own Hungarian text order: the first row whose
    // field's text begins with the prefix (case ignored), found through the
    // engine's order; -1 when none, kNotHere when the list is not so ordered.
    static constexpr int kNotHere = -2;
    int locateSorted(const QString& field, const QString& prefix) const;
    // Rows between the positions a windowed list remembers in its order
    // (every so many rows, found as far as a search or a window needed);
    // a row's position is counted from the one before it. Tests set few.
    static void setMarkStride(int rows);
    static int markStride();
    // Rereads the row of the key (windowed lists), as after a posting.
    void refreshRow(qint64 key);
    // The statements a server store's windowed list reads its rows' keys
    // with (the first windows, the last ones, a rank's), for checking that
    // each walks an index.
    static QStringList serverWindowStatements(const QStringList& lines, const KeyOrder& order);

    // For a result of any size (the free query): runs the statement and
    // reads only its first rows; the rest follow with readMore(), or when a
    // view scrolls to the end (fetchMore). Until the last row is read the
    // statement keeps a read lock on the database, so the caller reads on
    // steadily or closes. Throws SqlError.
    void openIncremental(int firstRows = 200);
    // Reads up to rows more rows (all when negative); true while rows are
    // left. Throws SqlError, and the reading stops.
    bool readMore(int rows);
    void readAll() { readMore(-1); }
    bool isReading() const { return m_reading != nullptr || m_serverReading != nullptr; }
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    int fieldCount() const { return int(m_fieldNames.size()); }
    QString fieldName(int field) const { return m_fieldNames.value(field); }
    int fieldIndex(const QString& name) const;
    // The field's type: from its declared type, or from the values read.
    QMetaType::Type fieldType(int field) const { return m_fieldTypes.value(field, QMetaType::QString); }
    QVariant value(int row, int field) const;
    QVariant value(int row, const QString& field) const;
    // The text a list shows for the value (Hungarian numbers and dates).
    QString displayText(int row, int column) const;

    // First row whose field equals value (text compared exactly), or -1.
    int locate(const QString& field, const QVariant& value) const;
    // First row whose field's shown text begins with prefix, case ignored.
    int locatePrefix(const QString& field, const QString& prefix) const;

    // Optional row colours: background and text colour of a cell.
    using CellStyler = std::function<void(const QueryModel& model, int row, int column, QVariant& background,
                                          QVariant& foreground)>;
    void setCellStyler(CellStyler styler) { m_styler = std::move(styler); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // A row read on a view's request failed; the reading has stopped.
    void readFailed(const QString& message);

private:
    struct Page;
    struct Marks;
    struct Window;
    struct Kept;
    struct Sorted;
    int fieldOfColumn(int column) const;
    // Which read field each column shows, after the columns or the fields change.
    void mapColumnFields();
    // One value as read: numbers in place, text as a stretch of m_text
    // (UTF-8, made a QString only when asked for), so that opening a long
    // list costs no allocation per value.
    struct Cell {
        enum Kind : quint8 { Null, Integer, Real, Text, Blob };
        Kind kind = Null;
        quint32 length = 0;
        union {
            qint64 integer;
            double real;
            quint64 offset;
        };
    };
    // The cell and the text it points into.
    const Cell& cell(int row, int field, const QByteArray** text = nullptr) const;
    QVariant toVariant(const Cell& c, int field, const QByteArray& text) const;
    // Runs the statement and reads firstRows rows (all when negative).
    void start(int firstRows);
    void prepareStatement(const QString& text);
    void prepareStatement() { prepareStatement(sql()); }
    // Windowed lists (QueryModelWindow.cpp).
    const Page& page(int number) const;
    int windowLocate(const QString& field, const QVariant& key) const;
    int windowLocatePrefix(const QString& field, const QString& prefix) const;
    int scanShownText(const QString& field, QString expression, const QString& format, const QString& prefix) const;
    // The row of a key in a windowed list, or -1.
    int keyPosition(qint64 key) const;
    QVector<qint64> pageKeys(int number) const;
    QVector<qint64> rowKeys(qint64 first, qint64 count) const;
    // Lists ordered by rank.
    void openRanked(sqlite3* db, Window& w);
    // Counts the ranks up to the given one, so that its first row is known;
    // false when there is no such rank.
    bool knowRankStart(int rank) const;
    QVector<qint64> rankKeys(int rank, qint64 offset, int count) const;
    int rankOfRow(qint64 row) const;
    int rankedPosition(qint64 key) const;
    void clearWindow();
    // Windowed lists on a server store (QueryModelServer.cpp).
    void openServerWindowed(const KeyOrder& order);
    static std::shared_ptr<ServerList> describeServerList(const QStringList& lines, const KeyOrder& order, Window& w);
    Page serverPage(int number) const;
    Page folderPage(int number) const;
    // A window's rows as read (m_cells, m_text) put in its keys' order.
    void placeRows(Page& p, const QHash<qint64, int>& rowOfKey, int count);
    // A window whose read failed: blank rows, the failure told once.
    void failPage(Page& p, const QString& message, int count);
    int serverLocate(const QString& field, const QVariant& key) const;
    int serverLocatePrefix(const QString& field, const QString& prefix) const;
    int serverLocateSorted(const QString& field, const QString& prefix) const;
    int serverKeyPosition(qint64 key) const;
    // A filtered list's members and keys in order (KeyOrder::indexedWhere).
    void readFilteredKeys(sqlite3* db, Window& w, const QString& body, qint64 version, qint64 changes);
    // The rows the filter passes, kept while the data stays.
    void readMembers(sqlite3* db, Window& w, const QString& body, qint64 version, qint64 changes);
    // The list in an order sorted here (KeyOrder::sortedHere), filtered
    // when members are set.
    void readSortedHere(sqlite3* db, Window& w, const QString& expression, bool descending);
    int locateSortedHere(const QString& format, const QList<std::pair<qint64, qint64>>* stretches, bool real,
                         const QString& prefix) const;
    // The list's rows that meet the condition (every row when empty),
    // ?2 bound to the key.
    static qint64 countRows(sqlite3* db, const Window& w, const QString& condition, qint64 key = 0);
    // A key order searched by the stretches of numbers shown so.
    int locateKeyStretches(const QList<std::pair<qint64, qint64>>& stretches) const;
    // A list ordered by a number searched by the stretches of its values
    // shown with the prefix.
    int locateSortedNumber(const QString& field, const QString& format, const QList<std::pair<qint64, qint64>>& stretches,
                           bool real, const QString& prefix) const;
    // Begins the reset of a new read. False when the rows kept under the
    // signature were taken instead: the reset is then already finished.
    bool beginRead(const QString& keptSignature, bool mayKeep);
    bool takeKept(const QString& signature);
    QString signature(const KeyOrder* order) const;
    // Appends up to maxRows rows (all when negative) to m_cells and returns
    // how many; ends the statement after its last row.
    int stepRows(int maxRows);
    void finishStatement();
    void inferComputedTypes(int rows);

    QStringList m_lines;
    QHash<QString, QVariant> m_params;
    QList<GridColumn> m_columns;
    QStringList m_fieldNames;
    QVector<QMetaType::Type> m_fieldTypes;
    // Every value of every row, row after row (m_fieldNames.size() a row).
    QVector<Cell> m_cells;
    QByteArray m_text;
    int m_rowCount = 0;
    QVector<int> m_columnFields;
    CellStyler m_styler;
    bool m_open = false;
    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_reading = nullptr; // the statement still being read
    // On a server store the statement is read through the Qt driver.
    QSqlQuery* m_serverReading = nullptr;
    void prepareServerStatement(const QString& text);
    void runServerStatement(QSqlDatabase db, const QString& text);
    int stepServerRows(int maxRows);
    bool m_firstRow = true;
    bool m_keepWhenClosed = false;
    qint64 m_readVersion = -1; // the database's state when the rows were read
    qint64 m_readChanges = -1;
    // The row count of a windowed list does not follow its order: a title
    // click counts again only when the data changed.
    QString m_countedBody;
    qint64 m_countedVersion = -1;
    qint64 m_countedChanges = -1;
    int m_countedRows = 0;
    // The keys of the rows a filter passes (KeyOrder::indexedWhere), kept
    // while the data stays as read: a title click under the filter reads
    // only the new order.
    QString m_memberBody;
    qint64 m_memberVersion = -1;
    qint64 m_memberChanges = -1;
    std::shared_ptr<const QSet<qint64>> m_members;
    // The orders sorted here, by statement, each for the data it was read from.
    QHash<QString, std::shared_ptr<const Sorted>> m_sorted;
    // The marks of the orders the list was opened in (Marks), by statement.
    QHash<QString, std::shared_ptr<Marks>> m_marks;
    // A server list's ranks as last counted, kept while the data stays.
    std::shared_ptr<ServerList> m_serverRanks;
    std::unique_ptr<Window> m_window; // set while the list is read a window at a time
    std::unique_ptr<Kept> m_kept;
};
