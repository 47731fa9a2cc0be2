/*
 * Edits the display name and place of one database, where the place is a folder path or a server
 * address held in the same text field. That field alone gives the result: the TLS choice and CA
 * file are a view of the options inside the address. readTls() goes from the address to those
 * controls, writeTls() from the controls to the address, and showKind() enables what fits the
 * current choice. Neither direction may set off the other, which rests on textEdited being sent
 * for user input only and on a signal blocker.
 */
#include "store/ui/Tfrm_AdatbazisokBDE_Szerkeszt.h"

#include "store/ServerAddress.h"
#include "store/ui/DatabaseListModel.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QButtonGroup>
#include <QComboBox>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

Tfrm_AdatbazisokBDE_Szerkeszt::Tfrm_AdatbazisokBDE_Szerkeszt(const QString& name, const QString& path, QWidget* parent)
    : QDialog(parent)
    , m_name(new QLineEdit(this))
    , m_path(new QLineEdit(this))
    , m_folder(new QRadioButton(QStringLiteral("Mappa"), this))
    , m_server(new QRadioButton(QStringLiteral("Kiszolgáló"), this))
{
    setObjectName(QStringLiteral("frm_AdatbazisokBDE_Szerkeszt"));
    setWindowTitle(QStringLiteral("Adatbázis"));

    m_name->setObjectName(QStringLiteral("adatbazis_nev"));
    m_name->setMaxLength(DatabaseListModel::kNameWidth);
    m_name->setText(name);
    m_path->setObjectName(QStringLiteral("utvonal"));
    m_path->setMaxLength(DatabaseListModel::kPathWidth);
    m_path->setText(path);
    auto* nameLabel = new QLabel(QStringLiteral("megjelenített név"), this);
    nameLabel->setObjectName(QStringLiteral("Label1"));
    nameLabel->setBuddy(m_name);
    auto* pathLabel = new QLabel(QStringLiteral("elérési útvonal"), this);
    pathLabel->setObjectName(QStringLiteral("Label2"));
    pathLabel->setBuddy(m_path);
    m_pathLabel = pathLabel;
    auto* browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("btnTallozas"));
    browseButton->setText(QStringLiteral("..."));
    connect(browseButton, &QToolButton::clicked, this, &Tfrm_AdatbazisokBDE_Szerkeszt::browse);
    m_browse = browseButton;

    m_folder->setObjectName(QStringLiteral("rbMappa"));
    m_server->setObjectName(QStringLiteral("rbKiszolgalo"));
    auto* kind = new QButtonGroup(this);
    kind->addButton(m_folder);
    kind->addButton(m_server);
    (ServerAddress::isServerAddress(path) ? m_server : m_folder)->setChecked(true);
    // Connected after the first setChecked, which could otherwise swap the given path for the
    // empty m_otherText. The group is exclusive, so one switch toggles m_server once; listening to
    // both buttons would swap twice and undo the change. With D:\adat shown, the first switch to
    // the server empties the field and a switch back brings D:\adat again.
    connect(m_server, &QRadioButton::toggled, this, [this] {
        const QString shown = m_path->text();
        m_path->setText(m_otherText);
        m_otherText = shown;
        if (m_tls)
            readTls();
        showKind();
    });
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(m_folder);
    kindRow->addWidget(m_server);
    kindRow->addStretch();

    m_tls = new QComboBox(this);
    m_tls->setObjectName(QStringLiteral("cbTitkositas"));
    // The item data, not the caption, is the sslmode written to the address, and readTls() finds
    // the item by it; the first item's empty data stands for an address without sslmode.
    m_tls->addItem(QStringLiteral("alapértelmezés (másik gépen kötelező)"), QString());
    m_tls->addItem(QStringLiteral("kötelező"), QStringLiteral("require"));
    m_tls->addItem(QStringLiteral("kötelező, a tanúsítvány ellenőrzésével"), QStringLiteral("verify-full"));
    m_tls->addItem(QStringLiteral("nincs titkosítás"), QStringLiteral("disable"));
    m_tlsLabel = new QLabel(QStringLiteral("titkosítás (TLS)"), this);
    m_tlsLabel->setObjectName(QStringLiteral("Label3"));
    m_tlsLabel->setBuddy(m_tls);
    m_caFile = new QLineEdit(this);
    m_caFile->setObjectName(QStringLiteral("edCaFile"));
    m_caLabel = new QLabel(QStringLiteral("a kiszolgáló tanúsítványát aláíró CA file-ja"), this);
    m_caLabel->setObjectName(QStringLiteral("Label4"));
    m_caLabel->setBuddy(m_caFile);
    readTls();
    connect(m_tls, &QComboBox::currentIndexChanged, this, [this] { writeTls(); });
    connect(m_caFile, &QLineEdit::textEdited, this, [this] { writeTls(); });
    connect(m_path, &QLineEdit::textEdited, this, [this] { readTls(); });

    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this);

    auto* grid = new QGridLayout;
    grid->addWidget(nameLabel, 0, 0, 1, 2);
    grid->addWidget(m_name, 1, 0, 1, 2);
    grid->addLayout(kindRow, 2, 0, 1, 2);
    grid->addWidget(pathLabel, 3, 0, 1, 2);
    grid->addWidget(m_path, 4, 0);
    grid->addWidget(browseButton, 4, 1);
    grid->addWidget(m_tlsLabel, 5, 0, 1, 2);
    grid->addWidget(m_tls, 6, 0, 1, 2);
    grid->addWidget(m_caLabel, 7, 0, 1, 2);
    grid->addWidget(m_caFile, 8, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(460, 280);
    showKind();
    m_name->setFocus();

    DialogBehaviour::install(this);
    KeepWindowPos(this);
}

void Tfrm_AdatbazisokBDE_Szerkeszt::showKind()
{
    const bool server = m_server->isChecked();
    m_pathLabel->setText(server ? QStringLiteral("kiszolgáló címe") : QStringLiteral("elérési útvonal"));
    m_path->setPlaceholderText(server ? QStringLiteral("postgresql://felhasználó@gépnév[:port]/adatbázis") : QString());
    m_browse->setEnabled(!server);
    for (QWidget* w : {static_cast<QWidget*>(m_tls), static_cast<QWidget*>(m_tlsLabel)})
        w->setEnabled(server);
    const bool verified = server && m_tls->currentData().toString() == QLatin1String("verify-full");
    m_caFile->setEnabled(verified);
    m_caLabel->setEnabled(verified);
}

void Tfrm_AdatbazisokBDE_Szerkeszt::readTls()
{
    ServerAddress a;
    ServerAddress::parse(m_path->text(), &a);
    // Starting from empty strings clears what an earlier address left in the controls; if a key
    // occurs twice, the last value wins.
    QString mode, ca;
    for (const auto& [key, value] : a.options) {
        if (key == QLatin1String("sslmode"))
            mode = value;
        else if (key == QLatin1String("sslrootcert"))
            ca = value;
    }
    // setCurrentIndex would send currentIndexChanged and run writeTls(), rewriting the address
    // while the user is typing it. m_caFile needs no blocker, as setText does not send textEdited.
    const QSignalBlocker block(m_tls);
    // A value not in the list, such as sslmode=prefer, gives -1 and shows the first item; the
    // address text stays as it is.
    const int at = m_tls->findData(mode);
    m_tls->setCurrentIndex(at < 0 ? 0 : at);
    m_caFile->setText(ca);
}

void Tfrm_AdatbazisokBDE_Szerkeszt::writeTls()
{
    if (!m_server->isChecked())
        return;
    const QString mode = m_tls->currentData().toString();
    QString address = ServerAddress::withOption(m_path->text(), QStringLiteral("sslmode"), mode);
    // The second option is applied to the result of the first, so one address carries both.
    // Outside verify-full an empty value is passed, but m_caFile keeps its text, and choosing
    // verify-full again puts it back.
    address = ServerAddress::withOption(address, QStringLiteral("sslrootcert"),
                                        mode == QLatin1String("verify-full") ? m_caFile->text().trimmed() : QString());
    // setText sends no textEdited, so readTls() does not run and reset the CA field under the
    // user's cursor.
    m_path->setText(address);
    showKind();
}

void Tfrm_AdatbazisokBDE_Szerkeszt::browse()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("elérési útvonal"), m_path->text().trimmed());
    // A cancelled folder dialog returns an empty string, which leaves the typed path alone.
    if (!folder.isEmpty())
        m_path->setText(QDir::toNativeSeparators(folder));
}

QString Tfrm_AdatbazisokBDE_Szerkeszt::name() const
{
    return m_name->text();
}

QString Tfrm_AdatbazisokBDE_Szerkeszt::path() const
{
    return m_path->text();
}

bool Tfrm_AdatbazisokBDE_Szerkeszt::edit(QString& name, QString& path, QWidget* parent)
{
    Tfrm_AdatbazisokBDE_Szerkeszt dlg(name, path, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Reached only after OK, so a cancel leaves the caller's strings unchanged; the texts are
    // handed over untrimmed.
    name = dlg.name();
    path = dlg.path();
    return true;
}
