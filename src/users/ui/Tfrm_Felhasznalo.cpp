#include "users/ui/Tfrm_Felhasznalo.h"

#include "base/Prompter.h"
#include "base/ValueHelpers.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowAction.h"
#include "base/ui/WindowState.h"
#include "store/QueryModel.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "users/Users.h"
#include "users/ui/FlagPictureDelegate.h"
#include "users/ui/Tfrm_FelhasznaloSzerkeszt.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
GridColumn column(const QString& field, const QString& title, int width = 0)
{
    return GridColumn{field, title, QString(), width, Qt::AlignLeft | Qt::AlignVCenter};
}
const QString kOrderBy = QStringLiteral("ORDER BY ");
}

Tfrm_Felhasznalo::Tfrm_Felhasznalo(QWidget* parent)
    : QDialog(parent)
    , m_model(new QueryModel(this))
    , m_grid(new DataGrid(this))
    , m_status(new QStatusBar(this))
{
    setObjectName(QStringLiteral("frm_Felhasznalo"));
    setWindowTitle(QStringLiteral("Felhasználók adatai"));
    setSizeGripEnabled(true);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_model->setSqlLines({QStringLiteral("SELECT felhasznalo, iras, rendszergazda FROM felhasznalo"),
                          kOrderBy + QStringLiteral("felhasznalo COLLATE ") + Schema::huCollation() + QLatin1Char(';')});
    m_model->setColumns({column(QStringLiteral("felhasznalo"), QStringLiteral("felhasználó")),
                         column(QStringLiteral("iras"), QStringLiteral("törzsadat"), 97),
                         column(QStringLiteral("rendszergazda"), QStringLiteral("rendszergazda"), 97)});
    m_grid->setQueryModel(m_model);
    auto* flags = new FlagPictureDelegate(m_grid);
    m_grid->setItemDelegateForColumn(1, flags);
    m_grid->setItemDelegateForColumn(2, flags);
    m_grid->setColumnShares({1.0}, 194);
    HighlightColumn(m_grid, 0);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    const struct {
        const char* name;
        QString caption;
        QKeySequence key;
        void (Tfrm_Felhasznalo::*slot)();
    } defs[] = {
        {"aUj", QStringLiteral("Új Felhasználó"), QKeySequence(Qt::Key_Insert), &Tfrm_Felhasznalo::newUser},
        {"aSzerkeszt", QStringLiteral("Szerkeszt"), QKeySequence(Qt::Key_F2), &Tfrm_Felhasznalo::editUser},
        {"aTorol", QStringLiteral("Töröl"), QKeySequence(Qt::CTRL | Qt::Key_Delete), &Tfrm_Felhasznalo::deleteUser},
        {"aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape), nullptr},
    };
    for (const auto& d : defs) {
        QAction* a = AddWindowAction(this, QString::fromLatin1(d.name), d.caption, d.key, toolBar);
        if (d.slot) {
            menu->addAction(a);
            connect(a, &QAction::triggered, this, d.slot);
        } else {
            connect(a, &QAction::triggered, this, &QDialog::reject);
        }
    }
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& pos) { menu->popup(m_grid->viewport()->mapToGlobal(pos)); });
    connect(m_grid, &DataGrid::rowActivated, this, &Tfrm_Felhasznalo::editUser);
    connect(m_grid, &DataGrid::titleClicked, this, &Tfrm_Felhasznalo::sortBy);
    connect(m_grid, &DataGrid::currentRowChanged, this, [this] { m_status->showMessage(m_grid->rowCounterText()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);
    resize(420, 320);
    DialogBehaviour::applyFontSize(this);
    KeepWindowBounds(this);
}

QAction* Tfrm_Felhasznalo::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

void Tfrm_Felhasznalo::openList(const QString& current)
{
    m_model->open();
    if (current.isEmpty() || !m_grid->locate(QStringLiteral("felhasznalo"), current))
        m_grid->setCurrentRow(0);
    m_status->showMessage(m_grid->rowCounterText());
}

void Tfrm_Felhasznalo::reopen(const QString& current)
{
    try {
        openList(current);
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}

void Tfrm_Felhasznalo::sortBy(int column)
{
    if (column < 0 || column >= m_model->columns().size())
        return;
    const QString field = m_model->columns().at(column).field;
    const QString current = ValueToText(m_grid->currentValue(QStringLiteral("felhasznalo")));
    // The flag columns keep the names in order among equal flags.
    QString order = field + QStringLiteral(" COLLATE ") + Schema::huCollation();
    if (field != QLatin1String("felhasznalo"))
        order += QStringLiteral(", felhasznalo COLLATE ") + Schema::huCollation();
    SetOrderByClause(m_model->sqlLines(), order);
    HighlightColumn(m_grid, column);
    reopen(current);
}

void Tfrm_Felhasznalo::newUser()
{
    Tfrm_FelhasznaloSzerkeszt editor(QString(), Users::User(), this);
    if (editor.exec() == QDialog::Accepted)
        reopen(editor.storedName());
}

void Tfrm_Felhasznalo::editUser()
{
    const QString name = ValueToText(m_grid->currentValue(QStringLiteral("felhasznalo")));
    if (m_grid->currentRow() < 0)
        return;
    Users::User user;
    try {
        user = Users::read(name);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    Tfrm_FelhasznaloSzerkeszt editor(name, user, this);
    if (editor.exec() == QDialog::Accepted)
        reopen(editor.storedName());
}

void Tfrm_Felhasznalo::deleteUser()
{
    if (m_grid->currentRow() < 0)
        return;
    const QString name = ValueToText(m_grid->currentValue(QStringLiteral("felhasznalo")));
    if (!AskYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés")))
        return;
    try {
        Users::remove(name);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    const int row = m_grid->currentRow();
    reopen(QString());
    m_grid->setCurrentRow(qMin(row, m_model->rowCount() - 1));
}

void Tfrm_Felhasznalo::done(int result)
{
    m_model->close();
    QDialog::done(result);
}

void ShowFelhasznalok(QWidget* parent)
{
    Tfrm_Felhasznalo dlg(parent);
    try {
        dlg.openList();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    dlg.exec();
}
