/*
 * Checks a typed name and password against the stored users and opens the session on success. Both
 * commands first wait according to the failures counted so far in this dialog, then ask
 * Login::check. "OK" goes on to log the attempt, apply the rights and accept; "Új jelszó" goes on
 * to ask for the new password twice and store it, leaving the dialog open for the login itself.
 */
#include "users/ui/Tfrm_Login.h"

#include "base/Prompter.h"
#include "base/TBeall.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "users/Login.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

Tfrm_Login::Tfrm_Login(QWidget* parent)
    : QDialog(parent)
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frm_Login"));
    setWindowTitle(QStringLiteral("Belépés azonosítás"));
    m_user->setObjectName(QStringLiteral("EditFelhasznalo"));
    m_password->setObjectName(QStringLiteral("EditJelszo"));
    m_user->setMaxLength(Schema::fieldWidth(QStringLiteral("felhasznalo"), QStringLiteral("felhasznalo")));
    m_password->setMaxLength(Schema::fieldWidth(QStringLiteral("felhasznalo"), QStringLiteral("jelszo")));
    m_password->setEchoMode(QLineEdit::Password);

    // Named, as every text of a window, so a language file can address it.
    auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    auto* form = new QFormLayout;
    form->addRow(label(QStringLiteral("Label1"), QStringLiteral("Felhasználó")), m_user);
    form->addRow(label(QStringLiteral("Label2"), QStringLiteral("Jelszó")), m_password);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_newPassword = buttons->addButton(QStringLiteral("Új jelszó"), QDialogButtonBox::ActionRole);
    m_cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_newPassword->setObjectName(QStringLiteral("btnUjJelszo"));
    m_cancel->setObjectName(QStringLiteral("btnMegsem"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &Tfrm_Login::okClicked);
    connect(m_newPassword, &QPushButton::clicked, this, &Tfrm_Login::newPasswordClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    DialogBehaviour::install(this);
    KeepWindowPos(this);
}

void Tfrm_Login::pause(int seconds)
{
    // The usual case for the first tries: no wait, and the buttons are not touched.
    if (seconds <= 0)
        return;
    // A wait function that was set replaces the whole default, the switching of the buttons
    // included, so a test need not spend real time.
    if (m_wait) {
        m_wait(seconds);
        return;
    }
    // With the buttons off, no second try can start inside the nested loop below.
    for (QPushButton* b : {m_ok, m_newPassword, m_cancel})
        b->setEnabled(false);
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    // The nested loop still handles paint and timer events, which a plain sleep would block; the
    // timer ends it, 4 seconds being 4000 ms.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    for (QPushButton* b : {m_ok, m_newPassword, m_cancel})
        b->setEnabled(true);
}

void Tfrm_Login::okClicked()
{
    // Taken once before the pause, so the check, the log and the session all use the same name.
    const QString user = m_user->text();
    // The wait comes before the check, so a right password is answered as late as a wrong one.
    pause(Login::delayBeforeAnswer(m_failures));
    Login::Rights rights;
    Login::Result result;
    try {
        result = Login::check(user, m_password->text(), &rights);
        // Inside the same try as the check: when the attempt cannot be logged, the login is
        // refused even with the right password, and counts as a failure.
        Login::logAttempt(user, result == Login::Result::Ok);
    } catch (const SqlError& e) {
        ++m_failures;
        ShowError(e.message());
        return;
    }
    Beall().felhasznalo = user;
    if (result != Login::Result::Ok) {
        ++m_failures;
        ShowError(Login::failureMessage(result));
        // The name stays, so only the password has to be typed again.
        m_password->clear();
        m_password->setFocus();
        return;
    }
    // Reached only with Result::Ok, and done before accept so that the caller finds the rights in
    // place.
    Login::applyRights(Beall(), user, rights);
    accept();
}

void Tfrm_Login::newPasswordClicked()
{
    const QString user = m_user->text();
    pause(Login::delayBeforeAnswer(m_failures));
    Login::Result result;
    try {
        // The typed password must be the current one. No rights are asked for, as changing the
        // password does not log the user in.
        result = Login::check(user, m_password->text());
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    if (result != Login::Result::Ok) {
        // The same counter as for "OK", so failures at either button lengthen the wait of both.
        ++m_failures;
        ShowError(Login::failureMessage(result));
        return;
    }
    QString first;
    // Leaving either prompt ends the change with nothing stored.
    if (!InputMaskedText(QStringLiteral("Jelszó megadása"), QStringLiteral("Add meg az új jelszót"), QStringLiteral("*"), first))
        return;
    QString second;
    if (!InputMaskedText(QStringLiteral("Megerősítés"), QStringLiteral("Add újra az új jelszót"), QStringLiteral("*"), second))
        return;
    if (first != second) {
        ShowError(QStringLiteral("A megadott jelszavak nem egyezőek"));
        return;
    }
    // An empty password would lock the user out for good.
    if (first.isEmpty()) {
        ShowError(QStringLiteral("Hiányos adat megadás"));
        return;
    }
    try {
        Login::setPassword(user, first);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    ShowInfo(QStringLiteral("Jelszó változtatás kész."));
    // The field still holds the old password, which no longer fits; the user now logs in with the
    // new one.
    m_password->clear();
    m_password->setFocus();
}

bool Tfrm_Login::execute(QWidget* parent)
{
    Tfrm_Login dlg(parent);
    return dlg.exec() == QDialog::Accepted;
}
