#pragma once

#include "users/Users.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Felhasználó adatainak szerkesztése": the name, the password twice and the
// four rights. A stored password is never shown: for an existing user both
// password fields start empty, and leaving them so keeps the password.
// "OK" stores the row; the window stays open when it is refused.
class Tfrm_FelhasznaloSzerkeszt : public QDialog
{
    Q_OBJECT
public:
    // original: the user edited, empty for a new one.
    Tfrm_FelhasznaloSzerkeszt(const QString& original, const Users::User& user, QWidget* parent = nullptr);

    // The name stored by "OK".
    QString storedName() const { return m_stored; }

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* againEdit() const { return m_again; }
    QCheckBox* rightBox(int i) const { return m_rights[i]; }

public Q_SLOTS:
    void okClicked();

private:
    QString m_original;
    QString m_stored;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_again;
    QCheckBox* m_rights[4];
};
