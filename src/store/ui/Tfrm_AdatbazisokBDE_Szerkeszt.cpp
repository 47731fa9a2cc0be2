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
    connect(m_server, &QRadioButton::toggled, this, [this] {
        const QString shown = m_path->text();
        m_path->setText(m_otherText);
        m_otherText = shown;
        showKind();
    });
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(m_folder);
    kindRow->addWidget(m_server);
    kindRow->addStretch();

    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this);

    auto* grid = new QGridLayout;
    grid->addWidget(nameLabel, 0, 0, 1, 2);
    grid->addWidget(m_name, 1, 0, 1, 2);
    grid->addLayout(kindRow, 2, 0, 1, 2);
    grid->addWidget(pathLabel, 3, 0, 1, 2);
    grid->addWidget(m_path, 4, 0);
    grid->addWidget(browseButton, 4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(460, 190);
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
}

void Tfrm_AdatbazisokBDE_Szerkeszt::browse()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("elérési útvonal"), m_path->text().trimmed());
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
    name = dlg.name();
    path = dlg.path();
    return true;
}
