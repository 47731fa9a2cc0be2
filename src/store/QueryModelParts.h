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
    QHash<qint64, int> positionOf;
    QString scanWhere;
    bool keysInMemory() const { return members != nullptr; }
    bool passes(qint64 key) const { return !members || members->contains(key); }
    std::shared_ptr<ServerList> server; // set on a server store
};

// The database's state when rows were read: another seat's commit changes
// data_version, this connection's writes its total of changes.
struct DataStamp {
    qint64 version = -1;
    qint64 changes = -1;
    bool operator==(const DataStamp&) const = default;
};
DataStamp CurrentDataStamp();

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
