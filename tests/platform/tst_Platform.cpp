// The operating-system services as a Windows desk meets them: special
// folders, file names with Hungarian letters, network paths in the database
// list, the shell's file associations and the programs' version resource.
// The Linux run checks the same paths of its own branch where there is one.
#include "base/AppPaths.h"
#include "periphery/Archive.h"
#include "periphery/Links.h"
#include "platform/FileLock.h"
#include "platform/ShellOpen.h"
#include "platform/SpecialFolder.h"
#include "store/Database.h"
#include "store/DatabaseList.h"
#include "store/SqlHelpers.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
QStringList zipEntries(const QString& zipFile)
{
    QStringList out;
    int err = 0;
#ifdef Q_OS_WIN
    zip_source_t* src = zip_source_win32w_create(reinterpret_cast<const wchar_t*>(zipFile.utf16()), 0, -1, nullptr);
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY, nullptr) : nullptr;
    (void)err;
#else
    zip_t* z = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &err);
#endif
    if (!z)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        out << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
    zip_close(z);
    out.sort();
    return out;
}
}

class TestPlatform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void specialFolders()
    {
        const QString common = SpecialFolder(SpecialFolderKind::CommonAppData);
        const QString documents = SpecialFolder(SpecialFolderKind::Documents);
        QVERIFY(!common.isEmpty());
        QVERIFY(!documents.isEmpty());
#ifdef Q_OS_WIN
        // The known folder and the variable every Windows sets agree.
        QCOMPARE(QDir::cleanPath(common).toLower(),
                 QDir::cleanPath(QDir::fromNativeSeparators(qEnvironmentVariable("ProgramData"))).toLower());
        QVERIFY(QFileInfo(common).isDir());
#endif
    }

    // A store in a folder named with every Hungarian accent opens, is
    // locked by its seat, and zips under the same names.
    void hungarianFolderNames()
    {
        TestFolder root;
        const QString folder = root.path(QStringLiteral("Árvíztűrő tükörfúrógép/Őrség Kft"));
        QVERIFY(QDir().mkpath(folder));
        QString error;
        QVERIFY2(Database::open(folder, &error), qPrintable(error));
        QVERIFY(QueryInt(QStringLiteral("SELECT count(*) FROM beallit")) >= 0);
        FileLock other;
        QCOMPARE(other.tryLock(QDir(folder).filePath(QStringLiteral("kelvora.lock")), FileLock::Mode::Exclusive),
                 FileLock::Result::Busy);
        Database::close();
        QCOMPARE(other.tryLock(QDir(folder).filePath(QStringLiteral("kelvora.lock")), FileLock::Mode::Exclusive),
                 FileLock::Result::Locked);
        other.unlock();
        QFile picture(QDir(folder).filePath(QStringLiteral("fénykép ő.jpg")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write("x");
        picture.close();
        const QString zip = root.path(QStringLiteral("mentés ű.zip"));
        QVERIFY2(Archive::zipFolder(folder, zip, &error), qPrintable(error));
        QVERIFY(zipEntries(zip).contains(QStringLiteral("fénykép ő.jpg")));
        QVERIFY(zipEntries(zip).contains(QStringLiteral("kelvora.sqlite")));
    }

    // Network paths and drive letters as a store keeper types them into
    // the database list.
    void networkPathsInTheDatabaseList_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("folder");
        QTest::newRow("UNC") << "1. Éles;\\\\szerver\\raktar\\Kelvora\\Data;" << "\\\\szerver\\raktar\\Kelvora\\Data";
        QTest::newRow("UNC, trailing backslash, blanks") << "1. Éles; \\\\szerver\\raktar\\Kelvora\\Data\\ ;"
                                                         << "\\\\szerver\\raktar\\Kelvora\\Data";
        QTest::newRow("drive letter") << "2. Helyi;H:\\Kelvora\\Data;" << "H:\\Kelvora\\Data";
    }
    void networkPathsInTheDatabaseList()
    {
        QFETCH(QString, entry);
        QFETCH(QString, folder);
        QCOMPARE(DatabaseList::folderOf(entry), folder);
        QVERIFY(!Database::isServer(folder));
        // Never taken as relative to the root folder.
        QCOMPARE(QDir::toNativeSeparators(AppPaths::absoluteFolder(folder, QStringLiteral("/gyoker"))), folder);
#ifdef Q_OS_WIN
        QVERIFY(QDir::isAbsolutePath(folder));
#endif
    }

    // A data folder reached through a UNC-style path opens like any other.
    void storeThroughAnExtendedPath()
    {
#ifndef Q_OS_WIN
        QSKIP("a Windows path form");
#else
        TestFolder root;
        const QString folder = root.path(QStringLiteral("Data"));
        QVERIFY(QDir().mkpath(folder));
        const QString extended = QStringLiteral("\\\\?\\") + QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
        QVERIFY2(QFileInfo(extended).isDir(), qPrintable(extended));
        QString error;
        QVERIFY2(Database::open(extended, &error), qPrintable(error));
        Database::close();
        QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("kelvora.sqlite"))));
#endif
    }

    // The shell opens a file with the program associated with its type.
    void shellOpensAFileByItsAssociation()
    {
#ifndef Q_OS_WIN
        QSKIP("the association is set in the Windows registry");
#else
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("jelentés ő.kvteszt"));
        const QString copy = QDir(dir.path()).filePath(QStringLiteral("megnyitva.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("tartalom");
        f.close();
        // The user's classes, and the machine's where the shell reads only
        // those (Wine); a desk without the right to write them keeps the
        // user's.
        const QString command = QStringLiteral("cmd.exe /c copy \"%1\" \"") + QDir::toNativeSeparators(copy) + QStringLiteral("\"");
        const QStringList roots{QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"),
                                QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Classes")};
        for (const QString& root : roots) {
            QSettings classes(root, QSettings::NativeFormat);
            classes.setValue(QStringLiteral(".kvteszt/Default"), QStringLiteral("Kelvora.Teszt"));
            classes.setValue(QStringLiteral("Kelvora.Teszt/shell/open/command/Default"), command);
            classes.sync();
        }
        QVERIFY(OpenWithShell(QDir::toNativeSeparators(file)));
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(copy) && t.elapsed() < 30000)
            QTest::qWait(100);
        for (const QString& root : roots) {
            QSettings classes(root, QSettings::NativeFormat);
            classes.remove(QStringLiteral(".kvteszt"));
            classes.remove(QStringLiteral("Kelvora.Teszt"));
        }
        QVERIFY(QFile::exists(copy));
        QFile c(copy);
        QVERIFY(c.open(QIODevice::ReadOnly));
        QCOMPARE(c.readAll(), QByteArray("tartalom"));
        QVERIFY(!OpenWithShell(QDir(dir.path()).filePath(QStringLiteral("nincs ilyen.kvteszt"))));
#endif
    }

    // Explorer shows the version the about box shows.
    void programVersionResource()
    {
#ifndef Q_OS_WIN
        QSKIP("a Windows program's resource");
#else
        const QString exe = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Kelvora.exe"));
        QVERIFY(QFile::exists(exe));
        const std::wstring name = QDir::toNativeSeparators(exe).toStdWString();
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(name.c_str(), &ignored);
        QVERIFY(size > 0);
        QByteArray data(int(size), '\0');
        QVERIFY(GetFileVersionInfoW(name.c_str(), 0, size, data.data()));
        VS_FIXEDFILEINFO* info = nullptr;
        UINT len = 0;
        QVERIFY(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) && info);
        const QString version = QStringLiteral("%1.%2.%3.%4")
                                    .arg(HIWORD(info->dwFileVersionMS))
                                    .arg(LOWORD(info->dwFileVersionMS))
                                    .arg(HIWORD(info->dwFileVersionLS))
                                    .arg(LOWORD(info->dwFileVersionLS));
        QVERIFY2(Links::productLabel().endsWith(QStringLiteral("V") + version), qPrintable(version));
#endif
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_Platform.moc"
