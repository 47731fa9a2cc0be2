#include "base/AppPaths.h"

#include "platform/SpecialFolder.h"
#include "base/IniFile.h"
#include "base/TBeall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace AppPaths {
namespace {
QString g_program;
QString g_root;
QString g_settings;
std::unique_ptr<IniFile> g_ini;

QString noTrailingSeparator(QString path)
{
    // The size test keeps a lone "/" whole; "/opt/app//" becomes "/opt/app".
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}
}

void locate(const QString& programFile)
{
    const QString file = programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile;
    g_program = noTrailingSeparator(QFileInfo(file).absolutePath());
#ifdef Q_OS_WIN
    // Only where the file system ignores case does lower-casing keep the path.
    g_program = g_program.toLower();
#endif
    // The settings file doubles as the marker: its presence beside the program outranks both
    // KELVORA_ROOT and the common folder.
    if (QFileInfo::exists(QDir(g_program).filePath(QStringLiteral("Kelvora.ini")))) {
        g_root = g_program;
    } else {
        const QString env = qEnvironmentVariable("KELVORA_ROOT");
        const QString common = SpecialFolder(SpecialFolderKind::CommonAppData);
        if (!env.isEmpty())
            g_root = noTrailingSeparator(QDir::cleanPath(env));
        else if (!common.isEmpty())
            g_root = QDir(common).filePath(QStringLiteral("Kelvora"));
        else
            g_root = g_program;
    }
    g_settings = QDir(g_root).filePath(QStringLiteral("Kelvora.ini"));
    // A repeated locate() destroys the previous IniFile, so references obtained from ini() before
    // it must not be used afterwards.
    g_ini = std::make_unique<IniFile>(g_settings);
}

QString programFolder() { return QDir::toNativeSeparators(g_program); }
QString rootFolder() { return QDir::toNativeSeparators(g_root); }
QString settingsFile() { return QDir::toNativeSeparators(g_settings); }

QString rootSubfolder(const QString& name)
{
    return QDir::toNativeSeparators(QDir(g_root).filePath(name));
}

bool isRelativeFolder(const QString& path)
{
    const QString typed = path.trimmed();
    if (typed.isEmpty())
        return false;
    const bool windowsAbsolute = typed.startsWith(QLatin1String("\\\\"))
        || (typed.size() >= 2 && typed.at(0).isLetter() && typed.at(1) == QLatin1Char(':')
            && (typed.size() == 2 || typed.at(2) == QLatin1Char('\\') || typed.at(2) == QLatin1Char('/')));
    return !windowsAbsolute && QDir::isRelativePath(QDir::fromNativeSeparators(typed));
}

QString absoluteFolder(const QString& path, const QString& root)
{
    const QString typed = path.trimmed();
    if (typed.isEmpty())
        return {};
    if (!isRelativeFolder(typed)) {
        // A drive's root keeps its separator.
        const bool driveRoot = typed.size() <= 3 && typed.size() >= 2 && typed.at(1) == QLatin1Char(':');
        return driveRoot ? typed : noTrailingSeparator(typed);
    }
    return QDir::toNativeSeparators(
        QDir::cleanPath(QDir(QDir::fromNativeSeparators(root)).absoluteFilePath(QDir::fromNativeSeparators(typed))));
}

QString documentsFolder()
{
    const QString documents = SpecialFolder(SpecialFolderKind::Documents);
    // mkpath also succeeds when the folder already exists.
    if (!documents.isEmpty() && QDir().mkpath(documents))
        return QDir::toNativeSeparators(documents);
    return rootFolder();
}

QString pdfFolder()
{
    const QString pdf = absoluteFolder(Beall().pdfPath);
    if (!pdf.isEmpty() && QFileInfo(pdf).isDir())
        return QDir::toNativeSeparators(pdf);
    return documentsFolder();
}

void prepareFolders()
{
    for (const char* name : {"Data", "Archiv", "Lang", "Kepek"})
        QDir().mkpath(QDir(g_root).filePath(QString::fromLatin1(name)));
}

IniFile& ini()
{
    if (!g_ini)
        locate();
    return *g_ini;
}

}
