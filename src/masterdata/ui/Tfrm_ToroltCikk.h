#pragma once

#include <QDialog>

class DataGrid;
class QStatusBar;
class QTabWidget;
class QueryModel;

// Deleted items and holders ("Törölt cikkek"): two lists, each row of which
// can be restored.
class Tfrm_ToroltCikk : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_ToroltCikk(QWidget* parent = nullptr);

    // Opens both lists; throws SqlError.
    void openList();

    QTabWidget* pages() const { return m_pages; }
    DataGrid* itemGrid() const { return m_itemGrid; }
    DataGrid* holderGrid() const { return m_holderGrid; }
    QueryModel* items() const { return m_items; }
    QueryModel* holders() const { return m_holders; }
    QString statusText() const;

public Q_SLOTS:
    // Restores the current row of the shown page after a question.
    void restoreRow();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void sortBy(DataGrid* grid, int column);
    void reopen(DataGrid* grid);
    void showCounter(DataGrid* grid);

    QTabWidget* m_pages;
    QueryModel* m_items;
    QueryModel* m_holders;
    DataGrid* m_itemGrid;
    DataGrid* m_holderGrid;
    QStatusBar* m_status;
    bool m_closed = false;
};

// Opens the window of deleted items and holders; administrators only
// ("Nincs jogosultság a művelethez." otherwise).
void ShowToroltCikk();
