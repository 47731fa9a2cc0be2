#pragma once

#include "store/ui/ListWindow.h"

// "Felhasználók adatai": the users with their master-data and administrator
// flags; new, edit and delete.
class Tfrm_Felhasznalo : public ListWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Felhasznalo(QWidget* parent = nullptr);

    // Opens the list; throws SqlError.
    void openList(const QString& current = QString());

public Q_SLOTS:
    void newUser();
    void editUser();
    void deleteUser();
    // The flag columns keep the names in order among equal flags.
    void titleClicked(int column) override;

protected:
    void done(int result) override;

private:
    void showUser(const QString& name);
};

// Opens the user list (the caller has checked the administrator right).
void ShowFelhasznalok(QWidget* parent = nullptr);
