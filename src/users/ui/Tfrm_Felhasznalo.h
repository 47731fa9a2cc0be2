#pragma once

#include <QDialog>

class DataGrid;
class QStatusBar;
class QueryModel;

// "Felhasználók adatai": the users with their master-data and administrator
// flags; new, edit and delete.
class Tfrm_Felhasznalo : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Felhasznalo(QWidget* parent = nullptr);

    // Opens the list; throws SqlError.
    void openList(const QString& current = QString());

    DataGrid* grid() const { return m_grid; }
    QueryModel* model() const { return m_model; }
    QAction* action(const QString& name) const;

public Q_SLOTS:
    void newUser();
    void editUser();
    void deleteUser();

protected:
    void done(int result) override;

private:
    void reopen(const QString& current);
    void sortBy(int column);

    QueryModel* m_model;
    DataGrid* m_grid;
    QStatusBar* m_status;
};

// Opens the user list (the caller has checked the administrator right).
void ShowFelhasznalok(QWidget* parent = nullptr);
