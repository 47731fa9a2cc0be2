#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;
class QSqlQuery;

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
    int fieldOfColumn(int column) const;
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
    const Cell& cell(int row, int field) const { return m_cells.at(qsizetype(row) * m_fieldNames.size() + field); }
    QVariant toVariant(const Cell& c, int field) const;
    // Runs the statement and reads firstRows rows (all when negative).
    void start(int firstRows);
    void prepareStatement();
    // Appends up to maxRows rows (all when negative) to m_cells and returns
    // how many; ends the statement after its last row.
    int stepRows(int maxRows);
    void finishStatement();
    void inferComputedTypes();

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
    void prepareServerStatement();
    int stepServerRows(int maxRows);
    bool m_firstRow = true;
};
