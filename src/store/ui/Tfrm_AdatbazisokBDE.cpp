/*
 * Shows the database list in a grid and lets the user add, change, delete, sort and test its
 * entries. The constructor loads the model from the settings file and ties toolbar, context menu
 * and shortcuts to the same actions. The slots work on the grid's current row and change only the
 * model; the file is written in done(), so there is no way to close the window normally and drop
 * the changes. The status line follows signals from the model and from the grid's selection.
 */
#include "store/ui/Tfrm_AdatbazisokBDE.h"

#include "base/AppPaths.h"
#include "base/Services.h"
#include "store/Database.h"
#include "store/DatabaseList.h"
#include "base/Prompter.h"
#include "store/ui/DatabaseListModel.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowAction.h"
#include "store/ui/DataGrid.h"
#include "store/ui/Tfrm_AdatbazisokBDE_Szerkeszt.h"
#include "base/ui/WindowState.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

Tfrm_AdatbazisokBDE::Tfrm_AdatbazisokBDE(QWidget* parent)
    : QDialog(parent)
    , m_model(new DatabaseListModel(this))
    , m_grid(new DataGrid(this))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("frm_AdatbazisokBDE"));
    setWindowTitle(QStringLiteral("Adatbázisok"));

    m_model->load(DatabaseList::entries(AppPaths::ini()));

    m_grid->setModel(m_model);
    m_grid->setColumnShares({0.23, 0.77}, 40);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_grid, &DataGrid::titleClicked, this, &Tfrm_AdatbazisokBDE::sortByColumn);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &Tfrm_AdatbazisokBDE::editEntry);
    // setModel has to come first: it gives the view a new selection model, and a connection made
    // to an earlier one would hear nothing of the current row.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &Tfrm_AdatbazisokBDE::updateStatus);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &Tfrm_AdatbazisokBDE::updateStatus);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &Tfrm_AdatbazisokBDE::updateStatus);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &Tfrm_AdatbazisokBDE::updateStatus);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* aUj = addListAction(QStringLiteral("aUj"), QStringLiteral("Új"), QKeySequence(Qt::Key_Insert));
    connect(aUj, &QAction::triggered, this, &Tfrm_AdatbazisokBDE::newEntry);
    auto* aSzerkeszt = addListAction(QStringLiteral("aSzerkeszt"), QStringLiteral("Szerkeszt"), QKeySequence(Qt::Key_F2));
    connect(aSzerkeszt, &QAction::triggered, this, &Tfrm_AdatbazisokBDE::editEntry);
    auto* aTorol = addListAction(QStringLiteral("aTorol"), QStringLiteral("Töröl"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connect(aTorol, &QAction::triggered, this, &Tfrm_AdatbazisokBDE::deleteEntry);
    auto* aTeszt = addListAction(QStringLiteral("aTeszt"), QStringLiteral("Teszt"), QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(aTeszt, &QAction::triggered, this, &Tfrm_AdatbazisokBDE::testEntry);
    auto* aArchival = addListAction(QStringLiteral("aArchival"), QStringLiteral("Bizt.mentés"), QKeySequence());
    // The work is done by a callback in services(); an unset one makes the action do nothing, as
    // does a list without a current row.
    connect(aArchival, &QAction::triggered, this, [this] {
        const int row = currentRow();
        if (row >= 0 && services().archiveListedDatabase)
            services().archiveListedDatabase(this, m_model->row(row).utvonal.trimmed());
    });
    auto* aBezar = addListAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);
    // The toolbar shows the actions as buttons; the same actions added to the grid form its
    // context menu, since the policy set above is ActionsContextMenu.
    for (QAction* a : {aUj, aSzerkeszt, aTorol, aTeszt, aArchival, aBezar}) {
        toolBar->addAction(a);
        m_grid->addAction(a);
    }

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    m_status->setObjectName(QStringLiteral("lPozicio"));
    statusBar->addWidget(m_status, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(statusBar);
    resize(600, 300);

    HighlightColumn(m_grid, m_model->sortColumn());
    if (m_model->rowCount() > 0)
        setCurrentRow(0);
    // An empty list has sent no currentChanged, so this call puts up the first text, "0: 0".
    updateStatus();
    m_grid->setFocus();

    DialogBehaviour::install(this);
    KeepWindowBounds(this);
}

QAction* Tfrm_AdatbazisokBDE::addListAction(const QString& name, const QString& caption, const QKeySequence& key)
{
    return AddWindowAction(this, name, caption, key, nullptr, Qt::WidgetWithChildrenShortcut);
}

void Tfrm_AdatbazisokBDE::execute(QWidget* parent)
{
    Tfrm_AdatbazisokBDE dlg(parent);
    dlg.exec();
}

int Tfrm_AdatbazisokBDE::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void Tfrm_AdatbazisokBDE::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_grid->setCurrentIndex(m_model->index(row, 0));
    m_grid->selectRow(row);
}

QString Tfrm_AdatbazisokBDE::statusText() const
{
    return m_status->text();
}

// The text is the row count, then the current row counted from 1: five entries with the second one
// current give "5: 2". Without a current row currentRow() is -1, which shows as 0.
void Tfrm_AdatbazisokBDE::updateStatus()
{
    m_status->setText(QString::number(m_model->rowCount()) + QStringLiteral(": ") + QString::number(currentRow() + 1));
}

void Tfrm_AdatbazisokBDE::sortByColumn(int column)
{
    m_model->sort(column);
    HighlightColumn(m_grid, m_model->sortColumn());
    if (currentRow() >= 0)
        m_grid->scrollTo(m_grid->currentIndex());
}

void Tfrm_AdatbazisokBDE::newEntry()
{
    QString name;
    QString path;
    if (!Tfrm_AdatbazisokBDE_Szerkeszt::edit(name, path, this))
        return;
    setCurrentRow(m_model->append(name, path));
}

void Tfrm_AdatbazisokBDE::editEntry()
{
    const int row = currentRow();
    if (row < 0)
        return;
    QString name = m_model->row(row).adatbazis_nev;
    QString path = m_model->row(row).utvonal;
    if (!Tfrm_AdatbazisokBDE_Szerkeszt::edit(name, path, this))
        return;
    // The row change() returns is used instead of the old number, which would point to another
    // entry if the model moved this one.
    setCurrentRow(m_model->change(row, name, path));
}

void Tfrm_AdatbazisokBDE::deleteEntry()
{
    const int row = currentRow();
    if (row < 0)
        return;
    if (!AskYesNo(QStringLiteral("Valóban töröljem az adatbázist a listából?"), QStringLiteral("Megerősítés")))
        return;
    m_model->remove(row);
    // The entry that moved up takes the deleted one's place; after the last of five (row 4) qMin
    // gives 3, and after the only entry -1, which setCurrentRow ignores.
    setCurrentRow(qMin(row, m_model->rowCount() - 1));
    updateStatus();
}

void Tfrm_AdatbazisokBDE::testEntry()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString place = m_model->row(row).utvonal.trimmed();
    if (Database::isServer(place)) {
        // A connection of its own: the one the program works on stays.
        QString error;
        const QString name = QStringLiteral("KelvoraTeszt");
        bool reached = false;
        {
            // The inner block ends the life of db before removeDatabase: Qt wants no QSqlDatabase
            // object left on a connection that is being removed. reached and error lie outside
            // because the messages below need them.
            QSqlDatabase db = Database::openExtra(place, name, &error, true);
            reached = db.isOpen();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        // A refused login still proves that the server answers, so it gets a message of its own
        // with the error text.
        if (reached)
            ShowInfo(QStringLiteral("Az adatbázis-kiszolgáló elérhető"));
        else if (Database::isLoginRefusal(error))
            ShowError(QStringLiteral("Az adatbázis-kiszolgáló elérhető, de a bejelentkezés nem sikerült.\r\n") + error);
        else
            ShowError(QStringLiteral("Az adatbázis-kiszolgáló nem érhető el\r\n") + error);
        return;
    }
    // isDir() is false for an ordinary file and for an empty path, so both give the error box.
    if (QFileInfo(place).isDir())
        ShowInfo(QStringLiteral("Adatbázis mappa elérhető"));
    else
        ShowError(QStringLiteral("Nem létező adatbázis mappa"));
}

void Tfrm_AdatbazisokBDE::writeBack()
{
    DatabaseList::write(AppPaths::ini(), m_model->entries());
}

void Tfrm_AdatbazisokBDE::done(int result)
{
    writeBack();
    QDialog::done(result);
}
