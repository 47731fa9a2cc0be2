#include "support/TestFolder.h"

#include "base/Services.h"
#include "movements/DemoMovements.h"
#include "base/AppPaths.h"
#include "store/Database.h"

#include <QDir>
#include <QTest>

TestFolder::TestFolder()
{
    qputenv("KELVORA_ROOT", m_dir.path().toUtf8());
    AppPaths::locate(QDir(m_dir.path()).filePath(QStringLiteral("bin/Kelvora")));
}

TestFolder::~TestFolder()
{
    Database::close();
}

QString TestFolder::path(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

bool TestFolder::openDatabase(const QString& subfolder, bool demo)
{
    const QString folder = path(subfolder);
    QDir().mkpath(folder);
    services().demoMovements = PostDemoMovements;
    QString error;
    if (!Database::open(folder, &error, demo)) {
        QTest::qFail(qPrintable(QStringLiteral("Database::open: ") + error), __FILE__, __LINE__);
        return false;
    }
    return true;
}
