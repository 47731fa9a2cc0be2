#include "store/ui/Tfrm_AdatbazisokBDE_Szerkeszt.h"

#include "store/ui/DatabaseListModel.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

Tfrm_AdatbazisokBDE_Szerkeszt::Tfrm_AdatbazisokBDE_Szerkeszt(const QString& name, const QString& path, QWidget* parent)
    : QDialog(parent)
    , m_name(new QLineEdit(this))
    , m_path(new QLineEdit(this))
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
    auto* browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("btnTallozas"));
    browseButton->setText(QStringLiteral("..."));
    connect(browseButton, &QToolButton::clicked, this, &Tfrm_AdatbazisokBDE_Szerkeszt::browse);

    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this);

    auto* grid = new QGridLayout;
    grid->addWidget(nameLabel, 0, 0, 1, 2);
    grid->addWidget(m_name, 1, 0, 1, 2);
    grid->addWidget(pathLabel, 2, 0, 1, 2);
    grid->addWidget(m_path, 3, 0);
    grid->addWidget(browseButton, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(460, 160);
    m_name->setFocus();

    DialogBehaviour::install(this);
    KeepWindowPos(this);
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
