#pragma once

#include <QDialog>

class DataGrid;
class QStatusBar;
class QueryModel;

// "Belépési napló": every login attempt in key order; print the log and
// delete the entries 30 days old or older.
class Tfrm_Naplo : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Naplo(QWidget* parent = nullptr);

    // Opens the list; throws SqlError.
    void openList();

    DataGrid* grid() const { return m_grid; }
    QueryModel* model() const { return m_model; }
    QAction* action(const QString& name) const;

public Q_SLOTS:
    void printLog();
    void deleteOld();

protected:
    void done(int result) override;

private:
    QueryModel* m_model;
    DataGrid* m_grid;
    QStatusBar* m_status;
};

// Opens the login log (the caller has checked the administrator right).
void ShowBelepesiNaplo(QWidget* parent = nullptr);
