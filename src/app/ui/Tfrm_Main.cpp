#include "app/ui/Tfrm_Main.h"

#include "app/TBeall.h"
#include "store/AppPaths.h"
#include "store/Database.h"
#include "store/DatabaseList.h"
#include "store/IniFile.h"
#include "store/Prompter.h"
#include "store/SqlHelpers.h"
#include "store/TextHelpers.h"
#include "store/ui/Tfrm_AdatbazisNyitBDE.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>

Tfrm_Main::Tfrm_Main(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frm_Main"));
    resize(1000, 700);
}

bool Tfrm_Main::startUp()
{
    AppPaths::prepareFolders();

    IniFile& ini = AppPaths::ini();
    DatabaseList::prepare(ini, AppPaths::rootFolder());
    const QStringList entries = DatabaseList::rawEntries(ini);
    QStringList names;
    for (const QString& e : entries)
        names << NthField(QStringLiteral(";"), e, 1);
    const int chosen = Tfrm_AdatbazisNyitBDE::choose(names, entries, QStringLiteral("Kelvora program adatbázis választás"));
    if (chosen < 0) {
        m_startupFailed = true;
        return false;
    }
    const QString folder = DatabaseList::folderOf(entries.at(chosen));

    // Only the first-start test database gets the demo store.
    const bool demo = QDir::cleanPath(folder) == QDir::cleanPath(AppPaths::rootSubfolder(QStringLiteral("Data")));
    QString error;
    if (!Database::open(folder, &error, demo)) {
        ShowError(QStringLiteral("Adatbázis megnyitása sikertelen\r\n") + error);
        m_startupFailed = true;
        return false;
    }

    QString owner;
    try {
        owner = QueryStr(QStringLiteral("SELECT tulajdonos FROM tulajdonos"));
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    setWindowTitle(QStringLiteral("Kelvora: [") + owner + QLatin1Char(']'));
    setCentralWidget(new QLabel(this));
    return true;
}

void Tfrm_Main::closeEvent(QCloseEvent* event)
{
    if (!m_startupFailed)
        Database::close();
    event->accept();
}
