#pragma once

// The parts of a QueryModel that its two source files share: the windows
// of a long list and the rows kept while it is closed.
#include "store/QueryModel.h"

#include <QHash>
#include <QList>
#include <QVariantList>

#include <memory>

// Rows a window of a long list holds, and how many windows are kept.
constexpr int kWindowRows = 64;
constexpr int kWindowsKept = 64;
// Windows whose keys are read at once when the list is read in order.
constexpr int kWindowsAhead = 256;
// Orders whose marks a list keeps while the data stays.
constexpr int kMarkedOrdersKept = 8;

// A server store's list: its statements and what is kept of it here
// (QueryModelServer.cpp).
struct ServerList;

// The statement's clauses, one a line as the list statements keep them:
// the selected lines, "FROM" and the joins, the condition and the order's
// terms (ties by the key).
void SplitListStatement(const QStringList& lines, const QueryModel::KeyOrder& order, QStringList& select,
                        QStringList& from, QString& where, QString& terms, QString& sortExpression,
                        bool& keyDescending, bool& keyAscending);

struct QueryModel::Page {
    QVector<qint64> keys;
    QVector<Cell> cells;
    QByteArray text;
};

// The database's state when rows were read: another seat's commit changes
// data_version, this connection's writes its total of changes.
struct DataStamp {
    qint64 version = -1;
    qint64 changes = -1;
    bool operator==(const DataStamp&) const = default;
};
DataStamp CurrentDataStamp();

// A value of a list's sort expression as the engine gave it (type as
// sqlite3_column_type tells it), bound back unchanged.
struct SortValue {
    int type = 5; // SQLITE_NULL
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
};
SortValue ReadSortValue(sqlite3_stmt* st, int column);

// Every stride-th row of a windowed list in its order (key and sort value),
// found from the list's start as far as a position or a window has needed,
// for the data as it was when found. A row's position is then the mark's
// plus the rows between the two, counted within one stride through the
// order's index, and a window's keys are read from the mark before it: the
// cost no longer grows with the rows before the row.
struct QueryModel::Marks {
    enum class Kind { Unknown, Key, Value, None };
    struct Mark {
        qint64 key = 0;
        SortValue value;
    };
    Kind kind = Kind::Unknown;
    bool hungarian = false; // the sort expression's texts compare by HU_CI
    QVector<Mark> marks;    // marks[j] is the row at j * stride
    bool complete = false;  // no row after the last stride's mark
    int stride = 0;
    DataStamp stamp;

    // Whether the list's order can be marked (its key, or one ascending
    // term of a known collation, ties by key).
    bool usable(const Window& w);
    // The row of the key, given its sort value, in a list that has it.
    qint64 position(const Window& w, qint64 key, const SortValue& value);
    // The keys of count rows from the first.
    QVector<qint64> keys(const Window& w, qint64 first, qint64 count);

private:
    struct Prepared;
    bool descending = false; // a key order, newest first
    int compare(const Mark& a, const Mark& b) const;
    int compareValues(const SortValue& a, const SortValue& b) const;
    bool allRows = false;    // the list's condition leaves out no row of the table
    void follow(const Window& w); // forgets the marks when the data changed
    // The list's condition and " AND ", or nothing when it leaves out no row.
    QString listCondition(const Window& w) const;
    bool extend(const Window& w, Prepared& p);
    // Up to limit rows from the mark on (the mark's own row first; the
    // list's first row without one), the first skip left out. Marks met
    // on the way are kept when firstPosition (the position of the first
    // row given) is known.
    QVector<qint64> rowsFrom(const Window& w, Prepared& p, const Mark* from, qint64 skip, qint64 limit,
                             qint64 firstPosition);
    qint64 countBetween(const Window& w, const Mark& from, const Mark& to) const;
};

struct QueryModel::Window {
    KeyOrder order;
    QStringList selectLines; // "SELECT" and the selected expressions
    QStringList fromLines;   // "FROM" and the joins
    QString keyFrom;         // the same for the keys and counts (KeyOrder::keyFrom), joined
    QString where;           // the condition, without "WHERE"
    QString orderTerms;      // the terms, without "ORDER BY", ties by key
    // The one term of the statement's own order (expression with its
    // collation) when it has one term, ascending, or the key itself.
    QString sortExpression;
    bool keyDescending = false; // ordered by the key alone, newest first
    bool keyAscending = false;
    // Ordered by rank: the first row of each rank counted so far (ranks
    // are counted in order as far as a window, search or jump needs), the
    // joining values the list has of each, their names, and the merged
    // keys of a rank several values share.
    QVector<qint64> rankStart;
    QVector<QVariantList> rankValues;
    QVector<QString> rankNames;
    QString rankNameField;
    QHash<int, QVector<qint64>> mixedKeys;
    QHash<int, QVector<qint64>> aheadKeys; // keys of the next windows, read in order
    int lastKeysPage = -2;
    QHash<int, Page> pages;
    QList<int> recent;       // page numbers, the last used last
    // Filtered beyond the orders' indexes (KeyOrder::indexedWhere): the
    // rows the filter passes, every key of the list in order and the
    // position of each. Statements that step through the list in its
    // order then run on scanWhere (the indexes' own condition) and pass
    // over the rows that are not members.
    std::shared_ptr<const QSet<qint64>> members;
    QVector<qint64> allKeys;
    // Sorted here (KeyOrder::sortedHere): the value of each key in allKeys.
    bool sortedHere = false;
    QString sortedExpression;
    QVector<SortValue> values;
    QHash<qint64, int> positionOf;
    QString scanWhere;
    bool keysInMemory() const { return members != nullptr || sortedHere; }
    bool passes(qint64 key) const { return !members || members->contains(key); }
    std::shared_ptr<Marks> marks = std::make_shared<Marks>();
    std::shared_ptr<ServerList> server; // set on a server store
};

// An order sorted here: every key of the rows the orders' indexes lead
// with, in the order, and its value, for the data as read.
struct QueryModel::Sorted {
    DataStamp stamp;
    QVector<qint64> keys;
    QVector<SortValue> values;
    // Or every row's values of all the orders sorted here, as one pass
    // over the table read them.
    struct Fields;
    std::shared_ptr<const Fields> fields;
};

struct QueryModel::Kept {
    QString signature;
    DataStamp stamp;
    QStringList fieldNames;
    QVector<QMetaType::Type> fieldTypes;
    QVector<Cell> cells;
    QByteArray text;
    int rowCount = 0;
    std::unique_ptr<Window> window;
};
