#pragma once

#include "app/DetailedSearch.h"

#include <QDialog>

class DataGrid;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QueryModel;

// The detailed item search ("Termék keresése"): finds items by their name,
// anywhere in it, at its beginning or as the whole name, and returns the
// chosen item number.
class Tfrm_Keres : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Keres(QWidget* parent = nullptr);

    // Opens the window modally; the chosen item number, or empty text.
    static QString execute(QWidget* parent);

    QLineEdit* searchText() const { return m_text; }
    DetailedSearch::Method method() const;
    void setMethod(DetailedSearch::Method method);
    QueryModel* results() const { return m_model; }
    DataGrid* resultGrid() const { return m_grid; }
    QTabWidget* pages() const { return m_pages; }
    QString chosenItem() const { return m_chosen; }

public Q_SLOTS:
    // "Keres": true when rows were found and the result page is shown.
    bool search();
    // "Megvan": takes the current result row.
    void acceptCurrent();

private:
    QTabWidget* m_pages;
    QLineEdit* m_text;
    QButtonGroup* m_methods;
    QueryModel* m_model;
    DataGrid* m_grid;
    QPushButton* m_megvan;
    QString m_chosen;
};
