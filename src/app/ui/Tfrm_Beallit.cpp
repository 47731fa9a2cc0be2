/*
 * The settings dialog: it builds its tab pages in code, fills them from the settings rows, the
 * Beall() object and the ini file, and writes them back on OK. The helper methods create the input
 * fields and register them in m_fields under their object names; load, rowsFromFields and
 * okClicked find them again by the same names, so a name has to agree in all of these places. The
 * static-style entry is execute, which builds the dialog, loads it and runs it. Loading must come
 * before OK, because okClicked compares the typed password with the two passwords load remembered.
 */
#include "app/ui/Tfrm_Beallit.h"

#include "base/AppPaths.h"
#include "base/Prompter.h"
#include "base/TBeall.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"
#include "movements/MailPassword.h"
#include "periphery/Links.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// setLayout also makes the box the parent of the widgets in the layout. The fields are created as
// children of the dialog and move into their page this way.
QGroupBox* group(QWidget* parent, const QString& name, const QString& title, QLayout* layout)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(name);
    g->setLayout(layout);
    return g;
}

}

Tfrm_Beallit::Tfrm_Beallit(QWidget* parent)
    : QDialog(parent)
    , m_pages(new QTabWidget(this))
{
    setObjectName(QStringLiteral("frm_Beallit"));
    setWindowTitle(QStringLiteral("Beállítások"));
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    // Általános adatok
    QWidget* general = page(QStringLiteral("TabSheetAltalanos"), QStringLiteral("Általános adatok"));
    auto* opening = new QVBoxLayout;
    opening->addWidget(checkBox(QStringLiteral("cbTeljeskep"), QStringLiteral("Megnyitáskor teljes képernyő")));
    opening->addWidget(checkBox(QStringLiteral("cbVanbelep"), QStringLiteral("Megnyitáskor jelszót kér")));
    auto* database = new QFormLayout;
    database->addRow(QStringLiteral("Archiválás útvonala"),
                     withBrowseButton(lineEdit(QStringLiteral("edArchivPath")), QStringLiteral("btnArchivPath"), true,
                                      QStringLiteral("Mentés útvonal")));
    auto* common = new QVBoxLayout;
    common->addWidget(checkBox(QStringLiteral("cbMegjmodosit"), QStringLiteral("Megjegyzés szerkeszthető könyvelés után")));
    auto* inspection = new QFormLayout;
    // A row with a single widget spans both columns of the form, which leaves room for the long
    // caption.
    inspection->addRow(checkBox(QStringLiteral("cbBevizsgTilt"),
                                QStringLiteral("Lejárt bevizsgálású eszköz nem adható ki (csak figyelmeztet, ha nincs bejelölve)")));
    m_bevizsgNap = new QSpinBox(general);
    m_bevizsgNap->setObjectName(QStringLiteral("edBevizsgNap"));
    // The range also holds for values set by the program: a stored 400 would show as 365, and OK
    // would then write 365.
    m_bevizsgNap->setRange(0, 365);
    // Spin boxes and the printer list have no helper of their own, so they are registered by hand.
    // They are read and set through their member pointers, as text() and checked() know line edits
    // and check boxes alone.
    m_fields.insert(m_bevizsgNap->objectName(), m_bevizsgNap);
    inspection->addRow(QStringLiteral("Esedékes bevizsgálás jelzése ennyi nappal előtte"), m_bevizsgNap);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(group(general, QStringLiteral("gbMegnyitas"), QStringLiteral("Megnyitás"), opening));
    generalLayout->addWidget(group(general, QStringLiteral("gbAdatbazis"), QStringLiteral("Adatbázis"), database));
    generalLayout->addWidget(group(general, QStringLiteral("gbAltalanos"), QStringLiteral("Általános"), common));
    generalLayout->addWidget(group(general, QStringLiteral("gbBevizsgalas"), QStringLiteral("Bevizsgálás"), inspection));
    // The maker's addresses behind the help menu's links and in the about box.
    auto* contact = new QFormLayout;
    // No table is named for the two addresses: they are kept in the ini file, so no column width
    // limits them.
    contact->addRow(QStringLiteral("honlap"), lineEdit(QStringLiteral("edHonlap")));
    contact->addRow(QStringLiteral("támogatás e-mail címe"), lineEdit(QStringLiteral("edKapcsolatEmail")));
    generalLayout->addWidget(group(general, QStringLiteral("gbKapcsolat"), QStringLiteral("Kapcsolat"), contact));
    generalLayout->addStretch();

    // Levélküldés beállításai
    QWidget* mail = page(QStringLiteral("TabSheetLevel"), QStringLiteral("Levélküldés beállításai"));
    const QString mailTable = QStringLiteral("mail");
    auto* mailForm = new QFormLayout(mail);
    mailForm->addRow(QStringLiteral("kiszolgáló"), lineEdit(QStringLiteral("edHost"), mailTable, QStringLiteral("host")));
    // Table and field name are passed for the length limit; the value itself travels by way of
    // load and okClicked, where the password has rules of its own.
    QLineEdit* pwd = lineEdit(QStringLiteral("edPwd"), mailTable, QStringLiteral("pwd"));
    pwd->setEchoMode(QLineEdit::Password);
    mailForm->addRow(QStringLiteral("jelszó"), pwd);
    m_port = new QSpinBox(mail);
    m_port->setObjectName(QStringLiteral("edPort"));
    // The full range of a port number; 0 is accepted here, and a stored value outside the range is
    // pulled to the nearer end when loaded.
    m_port->setRange(0, 65535);
    m_fields.insert(m_port->objectName(), m_port);
    mailForm->addRow(QStringLiteral("port"), m_port);
    mailForm->addRow(QStringLiteral("felhasználónév"), lineEdit(QStringLiteral("edUsername"), mailTable, QStringLiteral("username")));
    mailForm->addRow(QStringLiteral("elektronikus levélcím"), lineEdit(QStringLiteral("edEmil"), mailTable, QStringLiteral("Emil")));
    // This seat's own: a company that signs its mail server's certificate
    // itself gives its authority's file here (PEM); the system's authorities
    // are trusted all the same.
    mailForm->addRow(QStringLiteral("tanúsítványkiadó (CA) fájlja"),
                     withBrowseButton(lineEdit(QStringLiteral("edCaFile")), QStringLiteral("btnCaFile"), false,
                                      QStringLiteral("Tanúsítványkiadó fájlja")));

    // Nyelvi beállítások
    QWidget* lang = page(QStringLiteral("TabSheetNyelv"), QStringLiteral("Nyelvi beállítások"));
    auto* langBox = new QVBoxLayout;
    auto* langForm = new QFormLayout;
    langForm->addRow(QStringLiteral("Nyelvi file"),
                     withBrowseButton(lineEdit(QStringLiteral("edLangFile")), QStringLiteral("btnLangFile"), false,
                                      QStringLiteral("Nyelvi file megnyitása")));
    langBox->addLayout(langForm);
    langBox->addWidget(checkBox(QStringLiteral("cbLangForms"), QStringLiteral("Feliratok frissítése űrlapokon")));
    langBox->addWidget(checkBox(QStringLiteral("cbLangReports"), QStringLiteral("Feliratok frissítése nyomtatásokon")));
    auto* langLayout = new QVBoxLayout(lang);
    langLayout->addWidget(group(lang, QStringLiteral("gbNyelviFile"), QStringLiteral("Nyelvi file"), langBox));
    langLayout->addStretch();

    // PDF nyomtatás
    QWidget* pdf = page(QStringLiteral("TabSheetPdf"), QStringLiteral("PDF nyomtatás"));
    m_pdfPrinter = new QComboBox(pdf);
    m_pdfPrinter->setObjectName(QStringLiteral("cbPdfPrinter"));
    // Editable, so that a printer saved earlier but not installed on this machine can still be
    // shown and kept, and a name can be typed in.
    m_pdfPrinter->setEditable(true);
    m_fields.insert(m_pdfPrinter->objectName(), m_pdfPrinter);
    auto* pdfForm = new QFormLayout;
    pdfForm->addRow(QStringLiteral("Elektronikus másolat nyomtatója"), m_pdfPrinter);
    pdfForm->addRow(QStringLiteral("Elektronikus másolatok mappája"),
                    withBrowseButton(lineEdit(QStringLiteral("edPdfPath")), QStringLiteral("btnPdfPath"), true,
                                     QStringLiteral("Elektronikus másolatok mappája")));
    auto* pdfLayout = new QVBoxLayout(pdf);
    pdfLayout->addWidget(group(pdf, QStringLiteral("gbElektronikus"), QStringLiteral("Elektronikus másolatok"), pdfForm));
    pdfLayout->addStretch();

    // Cég adatai: the owner block of every report and the window caption.
    QWidget* owner = page(QStringLiteral("TabSheetCeg"), QStringLiteral("Cég adatai"));
    const QString ownerTable = QStringLiteral("tulajdonos");
    auto* ownerForm = new QFormLayout(owner);
    // The column name does double duty: "telefon" makes the field ed_telefon and takes its length
    // limit from the column tulajdonos.telefon. A new row here also needs its line in load and in
    // rowsFromFields, or what is typed is not carried over.
    const struct {
        const char* field;
        QString caption;
    } ownerFields[] = {
        {"tulajdonos", QStringLiteral("Cég neve")},  {"telefon", QStringLiteral("Telefon")},
        {"mobil", QStringLiteral("Mobil")},          {"fax", QStringLiteral("Fax")},
        {"irsz", QStringLiteral("Irányítószám")},    {"varos", QStringLiteral("Város")},
        {"cim", QStringLiteral("Cím")},              {"adoszam", QStringLiteral("Adószám")},
        {"bankszamlaszam", QStringLiteral("Bankszámlaszám")},
    };
    for (const auto& f : ownerFields) {
        const QString fieldName = QString::fromLatin1(f.field);
        ownerForm->addRow(f.caption, lineEdit(QStringLiteral("ed_") + fieldName, ownerTable, fieldName));
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    cancel->setObjectName(QStringLiteral("btnMegsem"));
    // OK is not tied to accept() directly: okClicked closes the dialog itself once everything is
    // written, so a refused value or a failed write leaves it open with the typed text intact.
    connect(ok, &QPushButton::clicked, this, &Tfrm_Beallit::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(buttons);
    resize(520, 360);
    DialogBehaviour::install(this);
    KeepWindowPos(this);
}

// Measured here and not in the constructor, because font and captions may still change until the
// window is shown. Running again on a later show does no harm, as the sizes can only grow.
void Tfrm_Beallit::showEvent(QShowEvent* event)
{
    // Every page tab on view at the font and the texts the window shows
    // with: no arrows to find a page behind.
    const QMargins m = layout()->contentsMargins();
    // For example, a tab bar asking for 560 pixels with margins of 9 on both sides needs 560 + 9 +
    // 9 + 8 = 586, so a window 520 wide is widened to 586 and keeps its height.
    const int need = m_pages->tabBar()->sizeHint().width() + m.left() + m.right() + 8;
    setMinimumWidth(qMax(minimumWidth(), need));
    if (width() < need)
        resize(need, height());
    QDialog::showEvent(event);
}

// Pages appear in the order of these calls, which also fixes their indexes: the general page is
// made first and is therefore index 0, the one okClicked turns to after a refusal.
QWidget* Tfrm_Beallit::page(const QString& objectName, const QString& title)
{
    auto* w = new QWidget(m_pages);
    w->setObjectName(objectName);
    m_pages->addTab(w, title);
    return w;
}

// Creates a line edit and registers it under its name. With a table given, the column's width in
// the schema becomes the length limit, so the user cannot type more than the column holds; the
// limit also cuts longer text set by load.
QLineEdit* Tfrm_Beallit::lineEdit(const QString& name, const QString& table, const QString& fieldName)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    if (!table.isEmpty()) {
        const int width = Schema::fieldWidth(table, fieldName);
        // A width of zero or less means no limit to apply; passing 0 on would make a field that
        // takes no text at all.
        if (width > 0)
            e->setMaxLength(width);
    }
    // Names must be unique in the dialog: a second field with the same name would take the first
    // one's place in the lookup.
    m_fields.insert(name, e);
    return e;
}

// The check box counterpart of lineEdit; checked() and the setChecked helper in load find it by
// this name.
QCheckBox* Tfrm_Beallit::checkBox(const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(name);
    m_fields.insert(name, c);
    return c;
}

// Puts the edit and a "..." button side by side in one widget, so that a form row can take both.
// The layout makes the box the edit's new parent, while its entry in m_fields stays valid because
// that holds the pointer.
QWidget* Tfrm_Beallit::withBrowseButton(QLineEdit* edit, const QString& buttonName, bool folder, const QString& caption)
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* button = new QToolButton(box);
    button->setObjectName(buttonName);
    button->setText(QStringLiteral("..."));
    row->addWidget(edit, 1);
    row->addWidget(button);
    // The caption and the folder flag are copied into the handler, since the parameters are gone
    // by the time the button is clicked. The edit lives as long as the dialog, which is also the
    // context of the connection.
    connect(button, &QToolButton::clicked, this, [this, edit, folder, caption] { browse(edit, folder, caption); });
    return box;
}

void Tfrm_Beallit::browse(QLineEdit* edit, bool folder, const QString& caption)
{
    const QString current = edit->text().trimmed();
    QString chosen;
    if (folder) {
        chosen = QFileDialog::getExistingDirectory(this, caption, current);
    } else {
        // Starts at the current file when it exists.
        const QString start = QFileInfo::exists(current) ? current : QString();
        chosen = QFileDialog::getOpenFileName(this, caption, start);
    }
    // A cancelled chooser returns an empty string, and the field then keeps its text. Qt returns
    // paths with forward slashes; on Windows "C:/Mentes" is shown as "C:\Mentes".
    if (!chosen.isEmpty())
        edit->setText(QDir::toNativeSeparators(chosen));
}

// Gives the field's text without blanks at either end. An unknown name, or one belonging to
// another kind of widget, gives an empty string and no error, so a misspelt name would silently
// save a blank.
QString Tfrm_Beallit::text(const QString& name) const
{
    auto* e = qobject_cast<QLineEdit*>(m_fields.value(name));
    return e ? e->text().trimmed() : QString();
}

// As with text(), a name that is no check box reads as false.
bool Tfrm_Beallit::checked(const QString& name) const
{
    auto* c = qobject_cast<QCheckBox*>(m_fields.value(name));
    return c && c->isChecked();
}

// Fills the fields from three sources: the settings rows, the Beall() object and the ini file's
// addresses. It also notes the passwords okClicked needs. A SqlError is not caught here but in
// execute, which then does not show the dialog.
void Tfrm_Beallit::load()
{
    const SettingsRows::Rows rows = SettingsRows::read();
    const TBeall& b = Beall();
    // Like text() and checked(), these two helpers pass over a name they cannot find, leaving the
    // field as it was built.
    const auto setText = [this](const QString& name, const QString& value) {
        if (auto* e = qobject_cast<QLineEdit*>(m_fields.value(name)))
            e->setText(value);
    };
    const auto setChecked = [this](const QString& name, bool on) {
        if (auto* c = qobject_cast<QCheckBox*>(m_fields.value(name)))
            c->setChecked(on);
    };
    setChecked(QStringLiteral("cbTeljeskep"), rows.switches.teljeskep);
    setChecked(QStringLiteral("cbVanbelep"), rows.switches.vanbelep);
    setChecked(QStringLiteral("cbMegjmodosit"), rows.switches.megjmodosit);
    setChecked(QStringLiteral("cbBevizsgTilt"), rows.switches.bevizsgTilt);
    m_bevizsgNap->setValue(rows.switches.bevizsgNap);
    setText(QStringLiteral("edArchivPath"), b.archivePath);
    setText(QStringLiteral("edHonlap"), Links::webAddress(AppPaths::ini()));
    setText(QStringLiteral("edKapcsolatEmail"), Links::mailAddress(AppPaths::ini()));
    setText(QStringLiteral("edHost"), rows.mail.host);
    // The password is this seat's (its credential store); an older store's
    // still in the table shows until it is moved.
    SmtpSettings account;
    // Host, port and user name together say which account's password is wanted; okClicked fills
    // the same three before storing, so that the next load asks with the same values.
    account.host = rows.mail.host;
    account.port = rows.mail.port;
    account.username = rows.mail.username;
    // Two passwords are remembered, and they may differ. With "a" in the table and "b" at this
    // seat, the field shows "b", m_shownPassword is "b" and m_tablePassword stays "a". The first
    // tells whether the user changed the field, the second is what the table gets back if the seat
    // cannot store the password.
    m_tablePassword = rows.mail.pwd;
    const QString seat = MailPassword::readForThisSeat(account);
    m_shownPassword = seat.isEmpty() ? rows.mail.pwd : seat;
    setText(QStringLiteral("edPwd"), m_shownPassword);
    m_port->setValue(rows.mail.port);
    setText(QStringLiteral("edUsername"), rows.mail.username);
    setText(QStringLiteral("edEmil"), rows.mail.emil);
    setText(QStringLiteral("edCaFile"), b.mailCaFile);
    setText(QStringLiteral("edLangFile"), b.langFile);
    setChecked(QStringLiteral("cbLangForms"), b.langForms);
    setChecked(QStringLiteral("cbLangReports"), b.langReports);
    // Emptied first, so loading twice does not list the printers twice.
    m_pdfPrinter->clear();
    m_pdfPrinter->addItems(QPrinterInfo::availablePrinterNames());
    // Has to follow addItems, which selects the first printer when the list was empty. In an
    // editable list the saved name is shown even if no printer of that name is listed.
    m_pdfPrinter->setCurrentText(b.pdfPrinter);
    setText(QStringLiteral("edPdfPath"), b.pdfPath);
    const SettingsRows::Owner& o = rows.owner;
    setText(QStringLiteral("ed_tulajdonos"), o.tulajdonos);
    setText(QStringLiteral("ed_telefon"), o.telefon);
    setText(QStringLiteral("ed_mobil"), o.mobil);
    setText(QStringLiteral("ed_fax"), o.fax);
    setText(QStringLiteral("ed_irsz"), o.irsz);
    setText(QStringLiteral("ed_varos"), o.varos);
    setText(QStringLiteral("ed_cim"), o.cim);
    setText(QStringLiteral("ed_adoszam"), o.adoszam);
    setText(QStringLiteral("ed_bankszamlaszam"), o.bankszamlaszam);
}

// The counterpart of load for the part that goes to the tables. Fields kept elsewhere, such as
// paths, language and addresses, are read by okClicked itself. Nothing is checked here; the values
// are judged by SettingsRows::refusal afterwards.
SettingsRows::Rows Tfrm_Beallit::rowsFromFields() const
{
    SettingsRows::Rows r;
    r.switches.teljeskep = checked(QStringLiteral("cbTeljeskep"));
    r.switches.vanbelep = checked(QStringLiteral("cbVanbelep"));
    r.switches.megjmodosit = checked(QStringLiteral("cbMegjmodosit"));
    r.switches.bevizsgTilt = checked(QStringLiteral("cbBevizsgTilt"));
    r.switches.bevizsgNap = m_bevizsgNap->value();
    r.mail.host = text(QStringLiteral("edHost"));
    // A password may begin or end with a blank.
    r.mail.pwd = qobject_cast<QLineEdit*>(m_fields.value(QStringLiteral("edPwd")))->text();
    r.mail.port = m_port->value();
    r.mail.username = text(QStringLiteral("edUsername"));
    r.mail.emil = text(QStringLiteral("edEmil"));
    SettingsRows::Owner& o = r.owner;
    o.tulajdonos = text(QStringLiteral("ed_tulajdonos"));
    o.telefon = text(QStringLiteral("ed_telefon"));
    o.mobil = text(QStringLiteral("ed_mobil"));
    o.fax = text(QStringLiteral("ed_fax"));
    o.irsz = text(QStringLiteral("ed_irsz"));
    o.varos = text(QStringLiteral("ed_varos"));
    o.cim = text(QStringLiteral("ed_cim"));
    o.adoszam = text(QStringLiteral("ed_adoszam"));
    o.bankszamlaszam = text(QStringLiteral("ed_bankszamlaszam"));
    return r;
}

// Works in a fixed order: check, store the password, write the rows, then update the Beall()
// object and the ini file. A refusal or a SqlError returns before the last two, so the running
// program keeps its former settings and the dialog stays open.
void Tfrm_Beallit::okClicked()
{
    SettingsRows::Rows rows = rowsFromFields();
    QString notKept;
    const QString web = text(QStringLiteral("edHonlap"));
    const QString mail = text(QStringLiteral("edKapcsolatEmail"));
    try {
        // Both checks return the reason as text, or an empty string when there is nothing to
        // object to. The addresses are checked once the rows have passed, so the user sees one
        // message at a time.
        QString refused = SettingsRows::refusal(rows);
        if (refused.isEmpty())
            refused = Links::addressRefusal(web, mail);
        if (!refused.isEmpty()) {
            ShowError(refused);
            m_pages->setCurrentIndex(0);
            return;
        }
        // The password goes to this seat's credential store, not to the
        // shared table; where no store can keep it, the table keeps what it
        // had and the password is asked at sending.
        SmtpSettings account;
        account.host = rows.mail.host;
        account.port = rows.mail.port;
        account.username = rows.mail.username;
        // Copied out because rows.mail.pwd is replaced below, while the typed text is still needed
        // for the comparison.
        const QString typed = rows.mail.pwd;
        const QString why = MailPassword::storeForThisSeat(account, typed);
        // An emptied field clears the table's password too, whatever the store answered. Otherwise
        // the table is blanked only when the store has taken the password.
        if (why.isEmpty() || typed.isEmpty()) {
            rows.mail.pwd = QStringLiteral(""); // blank, as a new store has it; not NULL
        } else {
            // At this point the row still holds the typed password, so it must be set back or the
            // write would put it in the shared table. The warning is kept for a real change: if
            // "x" was shown and "x" is still there, nothing is said; if "y" was typed, the reason
            // is shown.
            rows.mail.pwd = m_tablePassword;
            if (typed != m_shownPassword)
                notKept = why;
        }
        SettingsRows::write(rows);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    // Told after the write, because the other settings are saved even when the password could not
    // be kept.
    if (!notKept.isEmpty())
        ShowWarning(notKept);
    TBeall& b = Beall();
    // The posting reads the refusal switch itself; the colours and the
    // filter follow the warning days at once.
    b.bevizsgNap = rows.switches.bevizsgNap;
    b.langFile = text(QStringLiteral("edLangFile"));
    b.langForms = checked(QStringLiteral("cbLangForms"));
    b.langReports = checked(QStringLiteral("cbLangReports"));
    b.pdfPath = text(QStringLiteral("edPdfPath"));
    b.mailCaFile = text(QStringLiteral("edCaFile"));
    b.pdfPrinter = m_pdfPrinter->currentText().trimmed();
    // An emptied field does not clear the path: the former archive folder stays in force.
    const QString archive = text(QStringLiteral("edArchivPath"));
    if (!archive.isEmpty())
        b.archivePath = archive;
    // Of the owner's data the name alone is copied to the running settings; the other owner fields
    // go into the rows.
    b.tulajdonos = rows.owner.tulajdonos;
    // The same two strings that addressRefusal let through above, so the ini file does not receive
    // an address that was refused.
    Links::setAddresses(AppPaths::ini(), web, mail);
    ShowWarning(QStringLiteral("Indítsa újra a programot a beállítások érvénybe léptetéséhez."));
    accept();
}

// Runs the whole dialog and returns true after a successful OK. False stands for a cancelled
// dialog and equally for settings that could not be read, in which case the error has already been
// shown and the dialog never appears.
bool Tfrm_Beallit::execute(QWidget* parent)
{
    Tfrm_Beallit dlg(parent);
    try {
        dlg.load();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
    return dlg.exec() == QDialog::Accepted;
}
