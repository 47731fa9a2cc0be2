#pragma once

#include <QDialog>

class DatabaseListModel;
class QAction;
class QLabel;
class DataGrid;

// The database list window ("Adatbázisok"): edits the list of known data
// folders kept in the settings file. However the window closes, the list is
// written back in the order it shows. The open database is not affected;
// the new list is offered at the next start.
class Tfrm_AdatbazisokBDE : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_AdatbazisokBDE(QWidget* parent = nullptr);

    // Opens the window modally; the main window's aAdatbazis calls this.
    static void execute(QWidget* parent = nullptr);

    DatabaseListModel* model() const { return m_model; }
    DataGrid* grid() const { return m_grid; }
    int currentRow() const;
    void setCurrentRow(int row);
    QString statusText() const;

public Q_SLOTS:
    void newEntry();
    void editEntry();
    void deleteEntry();
    void testEntry();
    void sortByColumn(int column);
    void done(int result) override;

private:
    QAction* addListAction(const QString& name, const QString& caption, const QKeySequence& key);
    void updateStatus();
    void writeBack();

    DatabaseListModel* m_model;
    DataGrid* m_grid;
    QLabel* m_status;
};
