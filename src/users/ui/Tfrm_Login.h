#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

// "Belépés azonosítás": the login at start. "OK" checks the typed name and
// password, logs the attempt and, on success, gives the session the user's
// rights; a failed try leaves the dialog open. After the third failure each
// further try waits 1, 2, 4 ... (at most 30) seconds before its answer.
// "Új jelszó" changes the typed user's password.
class Tfrm_Login : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Login(QWidget* parent = nullptr);

    // How a pause is made; the default keeps the window painted, with its
    // buttons off, while the time passes.
    void setWaitFunction(std::function<void(int seconds)> wait) { m_wait = std::move(wait); }

    QLineEdit* userEdit() const { return m_user; }
    QLineEdit* passwordEdit() const { return m_password; }

    // True when a user logged in; false when the dialog was left.
    static bool execute(QWidget* parent = nullptr);

public Q_SLOTS:
    void okClicked();
    void newPasswordClicked();

private:
    void pause(int seconds);

    QLineEdit* m_user;
    QLineEdit* m_password;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_newPassword;
    int m_failures = 0;
    std::function<void(int)> m_wait;
};
