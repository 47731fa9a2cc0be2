#pragma once

#include <QColor>
#include <QTableView>
#include <QVector>

#include <functional>

class QueryModel;

// The pale yellow of the column a list is sorted or searched by.
inline QColor HighlightColor() { return QColor(255, 255, 185); }

// The read-only grid every list shows: whole rows selected, the selection
// kept visible when the grid loses the focus, per-column background colours
// (the sort column in HighlightColor keeps it over row colours), type-ahead
// handed to the list's search box, and column shares on resize.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setQueryModel(QueryModel* model);
    QueryModel* queryModel() const { return m_model; }

    int currentRow() const;
    void setCurrentRow(int row);
    // Moves to the row whose field equals value; false when there is none.
    bool locate(const QString& field, const QVariant& value);
    QVariant currentValue(const QString& field) const;
    // "%d / %d": the row count first, then the current position.
    QString rowCounterText() const;

    void setColumnColor(int column, const QColor& colour);
    QColor columnColor(int column) const;
    // Shares (fractions of the grid's width less reserve pixels) that the
    // columns take whenever the grid is resized; empty to keep widths.
    void setColumnShares(const QList<double>& shares, int reserve = 40);
    void fitColumns();
    // The text colour of a row while it is selected (invalid: the
    // selection's own), as the main window's grids keep a row's type
    // readable on the selection colour.
    using SelectedTextFn = std::function<QColor(int row)>;
    void setSelectedTextColour(SelectedTextFn fn) { m_selectedText = std::move(fn); }
    QColor selectedTextColour(int row) const { return m_selectedText ? m_selectedText(row) : QColor(); }
    // One row per wheel notch instead of a page of rows.
    void setWheelMovesOneRow(bool on) { m_wheelOneRow = on; }

    // True for a key that starts a search: a digit, a letter a to z or a
    // Hungarian accented vowel, once lower-cased.
    static bool isTypeAheadChar(const QString& text);

Q_SIGNALS:
    void typeAhead(const QString& lowerCaseChar);
    void titleClicked(int column);
    void rowActivated(int row);
    void currentRowChanged(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QueryModel* m_model = nullptr;
    QVector<QColor> m_columnColors;
    QList<double> m_shares;
    int m_reserve = 40;
    bool m_wheelOneRow = false;
    SelectedTextFn m_selectedText;
};

// Every column gets the window colour, then the given column HighlightColor.
void HighlightColumn(DataGrid* grid, int column);
// Each column whose field equals the name exactly (case counts) gets
// HighlightColor, every other the window colour.
void HighlightColumnByField(DataGrid* grid, const QString& fieldName);
