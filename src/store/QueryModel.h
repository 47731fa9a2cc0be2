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
};
