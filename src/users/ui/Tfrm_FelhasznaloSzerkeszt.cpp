/*
 * Builds the form for one user and, on "OK", passes its contents to Users::store. The empty or
 * filled m_original decides throughout whether this is a new row or a change to an existing one.
 * okClicked first lets Users::editorError judge the password fields, then stores, and closes the
 * dialog only after the store succeeded. The caller reads storedName after exec has returned
 * Accepted.
 */
#include "users/ui/Tfrm_FelhasznaloSzerkeszt.h"

#include "base/Prompter.h"
#include "base/RuleRefusal.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_FelhasznaloSzerkeszt::Tfrm_FelhasznaloSzerkeszt(const QString& original, const Users::User& user, QWidget* parent)
    : QDialog(parent)
    , m_original(original)
    , m_name(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_again(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frm_FelhasznaloSzerkeszt"));
    setWindowTitle(QStringLiteral("Felhasználó adatainak szerkesztése"));
    m_name->setObjectName(QStringLiteral("DBEditFelhasznalo"));
    m_password->setObjectName(QStringLiteral("DBEditJelszo"));
    m_again->setObjectName(QStringLiteral("EditJelszo2"));
    // The limits come from the schema, so the fields follow the table's widths.
    m_name->setMaxLength(Schema::fieldWidth(QStringLiteral("felhasznalo"), QStringLiteral("felhasznalo")));
    // The width limit applies to what is typed; the stored hash is longer.
    const int pwWidth = Schema::fieldWidth(QStringLiteral("felhasznalo"), QStringLiteral("jelszo"));
    // Both fields start empty and are not filled from the user, which is how "leave the password"
    // is told from "change it".
    for (QLineEdit* e : {m_password, m_again}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(pwWidth);
    }
    m_name->setText(user.felhasznalo);

    // Named, as every text of a window, so a language file can address it.
    auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    auto* form = new QFormLayout;
    form->addRow(label(QStringLiteral("Label1"), QStringLiteral("Felhasználó")), m_name);
    form->addRow(label(QStringLiteral("Label2"), QStringLiteral("Jelszó")), m_password);
    form->addRow(label(QStringLiteral("Label3"), QStringLiteral("Jelszó még egyszer")), m_again);
    // These three arrays and m_rights share one index: 0 rendszergazda, 1 iras, 2 lehetb, 3
    // lehets. okClicked reads the boxes back by the same numbers, so a reordering has to be made
    // there too.
    const char* names[4] = {"DBCheckBoxRendszergazda", "DBCheckBoxIras", "DBCheckBoxLehetB", "DBCheckBoxLehetS"};
    const QString captions[4] = {QStringLiteral("Rendszergazda"), QStringLiteral("Törzsadattárakat szerkesztheti"),
                                 QStringLiteral("Bevételezhet"), QStringLiteral("Selejtezhet")};
    const bool values[4] = {user.rendszergazda, user.iras, user.lehetb, user.lehets};
    for (int i = 0; i < 4; ++i) {
        m_rights[i] = new QCheckBox(captions[i], this);
        m_rights[i]->setObjectName(QString::fromLatin1(names[i]));
        m_rights[i]->setChecked(values[i]);
        // The empty label puts the box in the field column; its caption is its own text.
        form->addRow(QString(), m_rights[i]);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    cancel->setObjectName(QStringLiteral("btnMegsem"));
    ok->setDefault(true);
    // Connected to okClicked instead of accept, so a refused row leaves the window open with the
    // typed values.
    connect(ok, &QPushButton::clicked, this, &Tfrm_FelhasznaloSzerkeszt::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    DialogBehaviour::install(this);
    KeepWindowPos(this);
}

void Tfrm_FelhasznaloSzerkeszt::okClicked()
{
    // For an existing user two empty fields pass here, and store then leaves jelszo alone.
    const QString error = Users::editorError(m_original.isEmpty(), m_password->text(), m_again->text());
    if (!error.isEmpty()) {
        ShowError(error);
        return;
    }
    Users::User u;
    // Trimmed as store does it, so that m_stored below equals the name in the table and the list
    // can locate the row.
    u.felhasznalo = m_name->text().trimmed();
    u.rendszergazda = m_rights[0]->isChecked();
    u.iras = m_rights[1]->isChecked();
    u.lehetb = m_rights[2]->isChecked();
    u.lehets = m_rights[3]->isChecked();
    try {
        Users::store(m_original, u, m_password->text());
    } catch (const RuleRefusal& e) {
        // A refusal by rule carries its own explanation and is shown word for word, unlike the
        // SqlError below, which gets one fixed text.
        ShowError(e.message());
        return;
    } catch (const SqlError&) {
        // A name already used, or an empty one.
        ShowError(QStringLiteral("Hiányos adat megadás"));
        return;
    }
    // Set before accept, and left empty on each refusal above.
    m_stored = u.felhasznalo;
    accept();
}
