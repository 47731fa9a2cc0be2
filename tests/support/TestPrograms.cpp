/*
 * Builds the path of a helper program from KELVORA_TEST_HELPER_DIR or, when unset, the
 * application's own folder.
 */
#include "support/TestPrograms.h"

#include <QCoreApplication>
#include <QDir>

QString TestHelperProgram(const QString& name)
{
    const QDir dir(qEnvironmentVariable("KELVORA_TEST_HELPER_DIR", QCoreApplication::applicationDirPath()));
#ifdef Q_OS_WIN
    return dir.filePath(name + QStringLiteral(".exe"));
#else
    return dir.filePath(name);
#endif
}
