/*
 * Checks the archiving of a data folder from the reminder date up to the windows that start it,
 * and the opening of help, links and files. Archives are made from real folders and read back with
 * outside programs (unzip, python3), so the packing code is not judged by itself. Where a user
 * would choose a file or read a message, a replaced service hook or a scripted prompter answers.
 * The hooks, the working folder and PATH belong to the whole process, so a test that changes one
 * puts it back before the next runs.
 */
#include "app/ui/ServiceHooks.h"
#include "base/Services.h"
#include "base/TBeall.h"
#include "periphery/Archive.h"
#include "periphery/Links.h"
#include "periphery/ui/ArchiveDatabase.h"
#include "periphery/ui/Tfrm_Nevjegy.h"
#include "base/AppPaths.h"
#include "base/OpenTarget.h"
#include "platform/ShellOpen.h"
#include "store/DatabaseList.h"
#include "store/ui/Tfrm_AdatbazisokBDE.h"
#include "store/Database.h"
#include "base/IniFile.h"
#include "movements/PostingFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/TestPrograms.h"

#include <utility>
#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates the parent folders first, so "regi/cikkszam.db" can be written in one call. Existing
// content is replaced.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Lists files by their path below the folder, with "/" between the parts as in a zip, hidden ones
// included. Folders are walked but not listed, so an empty one leaves no trace. The list is sorted
// to compare directly with zipEntries().
QStringList filesUnder(const QString& folder)
{
    QStringList out;
    QDir base(folder);
    const QFileInfoList all = base.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::Dirs);
    for (const QFileInfo& fi : all) {
        if (fi.isDir())
            for (const QString& sub : filesUnder(fi.absoluteFilePath()))
                out << fi.fileName() + QLatin1Char('/') + sub;
        else
            out << fi.fileName();
    }
    out.sort();
    return out;
}

// What unzip reports of an archive: its entries, and whether its test passes.
QStringList zipEntries(const QString& zip)
{
    // -Z1 prints bare entry names, one a line. Without unzip the list would be empty, so the
    // callers look for the program first.
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    p.waitForFinished();
    QStringList names = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    names.sort();
    return names;
}

// unzip -t unpacks each entry in memory and compares its checksum; the exit code is 0 when they
// match. The code means something only after a normal exit, so that is asked first.
bool zipTestPasses(const QString& zip)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-qq"), zip});
    p.waitForFinished();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}

// There is no common init(): each test makes the folders it needs as local objects, which are
// removed when it returns, also after a failed check.
class TestArchive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The reminder is due from the fifth day: with today at 20 June, an archive of the 15th is due
    // and one of the 16th is not. A missing date and one that cannot be read both count as due,
    // while "2024. 06. 17." is understood despite its blanks and is three days old.
    void reminder_data()
    {
        QTest::addColumn<QString>("lastArchive"); // "-" for no key
        QTest::addColumn<bool>("due");
        const QDate today(2024, 6, 20);
        QTest::newRow("five days old") << today.addDays(-5).toString(QStringLiteral("yyyy.MM.dd")) << true;
        QTest::newRow("four days old") << today.addDays(-4).toString(QStringLiteral("yyyy.MM.dd")) << false;
        QTest::newRow("today") << today.toString(QStringLiteral("yyyy.MM.dd")) << false;
        QTest::newRow("no key") << QStringLiteral("-") << true;
        QTest::newRow("unreadable") << QStringLiteral("tegnap") << true;
        QTest::newRow("desk spelling with blanks") << QStringLiteral("2024. 06. 17.") << false;
    }
    // Today's date is passed in, so the result does not depend on the day the test runs.
    void reminder()
    {
        QFETCH(QString, lastArchive);
        QTemporaryDir dir;
        IniFile ini(QDir(dir.path()).filePath(QStringLiteral("Kelvora.ini")));
        if (lastArchive != QLatin1String("-"))
            ini.writeString(QStringLiteral("Archive"), QStringLiteral("LastArchive"), lastArchive);
        QTEST(Archive::reminderDue(ini, QDate(2024, 6, 20)), "due");
    }

    // Writes and reads must agree on the date format; the leap day is read back on the day after
    // it.
    void recordedDateIsReadBack()
    {
        QTemporaryDir dir;
        IniFile ini(QDir(dir.path()).filePath(QStringLiteral("Kelvora.ini")));
        Archive::recordArchive(ini, QDate(2024, 2, 29));
        QCOMPARE(Archive::lastArchive(ini, QDate(2024, 3, 1)), QDate(2024, 2, 29));
    }

    // Each file stands for a case of its own: a large one, a name with accents, a hidden file, a
    // file in a subfolder and an empty one. The entry list must equal the folder's, so neither a
    // missing nor an extra entry passes.
    void zipHoldsEveryFileAndPassesItsTest()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        QTemporaryDir data;
        QTemporaryDir out;
        writeFile(QDir(data.path()).filePath(QStringLiteral("kelvora.sqlite")), QByteArray(200000, 'x'));
        writeFile(QDir(data.path()).filePath(QStringLiteral("Árvíztűrő tükörfúrógép.txt")), "ékezet");
        writeFile(QDir(data.path()).filePath(QStringLiteral(".rejtett")), "hidden");
        writeFile(QDir(data.path()).filePath(QStringLiteral("regi/cikkszam.db")), "sub");
        writeFile(QDir(data.path()).filePath(QStringLiteral("ures.dat")), QByteArray());
        const QString zip = Archive::proposedFile(out.path(), QDate(2024, 6, 20));
        // The proposed name ends in the date as yyyyMMdd.
        QVERIFY(zip.endsWith(QStringLiteral("20240620.zip")));
        QString error;
        QVERIFY2(Archive::zipFolder(data.path(), zip, &error), qPrintable(error));
        QVERIFY(zipTestPasses(zip));
        QCOMPARE(zipEntries(zip), filesUnder(data.path()));
        // 200000 equal bytes shrink to very little when compressed; stored as they are, they alone
        // would exceed this limit tenfold.
        QVERIFY(QFileInfo(zip).size() < 20000); // packed, not stored

        // The same name again replaces the archive.
        QFile::remove(QDir(data.path()).filePath(QStringLiteral("ures.dat")));
        // With ures.dat gone from the folder, an archive that had merely been added to would still
        // list it.
        QVERIFY(Archive::zipFolder(data.path(), zip, &error));
        QVERIFY(zipTestPasses(zip));
        QCOMPARE(zipEntries(zip), filesUnder(data.path()));
    }

    // An older store's mail password still in table mail stays out of the
    // archive (the live store keeps it until a seat moves it); python's
    // zipfile and sqlite3 read the archive back.
    void archiveHoldsNoSecret()
    {
#ifdef Q_OS_WIN
        QSKIP("reads the archive back with python3, a Linux program here");
#else
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        RunSql(QStringLiteral("UPDATE mail SET username = 'raktar', pwd = 'titok-8472-levél'"));
        // Closed first, so that the update is in the store's files when they are archived.
        Database::close();
        QTemporaryDir out;
        const QString zip = QDir(out.path()).filePath(QStringLiteral("a.zip"));
        QString error;
        QVERIFY2(Archive::zipFolder(folder.path(QStringLiteral("Data")), zip, &error), qPrintable(error));
        QProcess python;
        // Looks for the password twice: first as raw bytes in the whole database file, where
        // deleted text may survive in unused space, then as a value in table mail. Decoding as
        // latin-1 accepts any byte, and only the plain ASCII start of the password is searched
        // for, because its accented letter would read differently.
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import zipfile,sqlite3,sys,os; z=zipfile.ZipFile(sys.argv[1]); b=z.read('kelvora.sqlite'); "
                                     "print('titok-8472' in b.decode('latin-1')); p=os.path.join(sys.argv[2],'x.sqlite'); "
                                     "open(p,'wb').write(b); c=sqlite3.connect(p); "
                                     "print(repr(c.execute('select username, pwd from mail').fetchone()))"),
                      zip, out.path()});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardError()), QString());
        // "False" says the bytes are not in the file; the row shows that the user name is kept and
        // just the password emptied.
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()), QStringLiteral("False\n('raktar', '')\n"));
        QVERIFY(folder.openDatabase());
        // The original store must be untouched: the password is removed from the archived copy
        // alone.
        QCOMPARE(QueryStr(QStringLiteral("SELECT pwd FROM mail")), QStringLiteral("titok-8472-levél"));
#endif
    }

    // Archives taken while another seat posts in a loop: each one restores
    // to a database that passes the engine's check and the books'
    // invariants, holds the database under its own name and no journal;
    // also when the folder is named relative to the working folder.
    void archiveWhileAnotherSeatPosts_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::newRow("absolute") << "absolute";
        QTest::newRow("relative") << "Data";
        QTest::newRow("relative, dotted") << "./Data/";
    }
    // Another process posts without pause while twelve archives are made, and each one is
    // unpacked, opened and checked. A plain copy of a database file under writing could mix old
    // and new pages; the engine's check and the fixture's invariants would show that.
    void archiveWhileAnotherSeatPosts()
    {
        QFETCH(QString, spelling);
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        const QString helper = TestHelperProgram(QStringLiteral("posting_helper"));
        QVERIFY2(QFile::exists(helper), qPrintable(helper));
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        int holder = 0;
        {
            // The fixture lives in its own block so that it is gone before the database is closed
            // below.
            PostingFixture f;
            f.createItems();
            holder = f.holder(QStringLiteral("W1"));
            // A store of some size: packing it takes long enough for the
            // other seat to commit meanwhile.
            WriteTransaction tx;
            // The 20000 rows go in under one transaction; a commit for each would take far longer.
            for (int i = 0; i < 20000; ++i)
                RunSql(QStringLiteral("INSERT INTO naplo (felhasznalo, datum, sikeres) VALUES (?, '2024-01-01', ?)"),
                       {QStringLiteral("Töltelék %1 ").arg(i) + QString(80, QLatin1Char('x')), QStringLiteral("I")});
            tx.commit();
        }
        writeFile(folder.path(QStringLiteral("Data/jegyzet.txt")), "a raktár jegyzetei");
        Database::close();

        QProcess seat;
        seat.start(helper, {folder.path(QStringLiteral("Data")), QStringLiteral("loop"), QString::number(holder),
                            QStringLiteral("1000000")});
        QVERIFY(seat.waitForStarted(10000));
        // Waits for the helper's first output, not just for its start, so that the archives are
        // not taken before it has got going.
        QVERIFY(seat.waitForReadyRead(30000));
        // A failed check returns from the test at once, so stopping the helper is left to the
        // guard. Guards run in reverse order of declaration: the working folder is restored first,
        // then the helper stopped, and the test folder is removed last.
        auto stop = qScopeGuard([&] {
            seat.kill();
            seat.waitForFinished(10000);
        });

        QTemporaryDir out;
        const QString working = QDir::currentPath();
        auto back = qScopeGuard([&] { QDir::setCurrent(working); });
        QVERIFY(QDir::setCurrent(folder.root()));
        // The two relative spellings resolve against the folder's root, made the working folder
        // just above.
        const QString data = spelling == QLatin1String("absolute") ? folder.path(QStringLiteral("Data")) : spelling;
        int lastPosted = -1;
        int growing = 0;
        for (int i = 0; i < 12; ++i) {
            const QString zip = QDir(out.path()).filePath(QStringLiteral("%1.zip").arg(i));
            QString error;
            QVERIFY2(Archive::zipFolder(data, zip, &error), qPrintable(error));
            // Exactly two entries: the database under its own name and the note. A journal, a lock
            // file or a temporary copy beside them would fail here.
            QCOMPARE(zipEntries(zip), (QStringList{QStringLiteral("jegyzet.txt"), QStringLiteral("kelvora.sqlite")}));

            const QString restored = QDir(out.path()).filePath(QStringLiteral("r%1").arg(i));
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-qq"), zip, QStringLiteral("-d"), restored});
            QVERIFY(unzip.waitForFinished(60000) && unzip.exitCode() == 0);
            {
                QString openError;
                // A second, named connection, so the restored copy is opened apart from the
                // default database. The block ends before removeDatabase(), because Qt wants no
                // QSqlDatabase object of that name left when the connection is removed.
                QSqlDatabase db = Database::openExtra(restored, QStringLiteral("restored"), &openError);
                QVERIFY2(db.isOpen(), qPrintable(openError));
                QCOMPARE(QueryStr(QStringLiteral("PRAGMA integrity_check"), db), QStringLiteral("ok"));
                PostingFixture check(db);
                const QStringList broken = check.invariantViolations();
                QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
                const int posted = QueryInt(QStringLiteral("SELECT count(*) FROM mozgas WHERE konyvelve=True"), 0, db);
                // Counts the rounds that saw more posted documents than the one before. The first
                // always counts, as lastPosted starts at -1. Of 12 rounds 10 must have grown, so
                // two may pass without a new posting.
                if (posted > lastPosted)
                    ++growing;
                lastPosted = posted;
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("restored"));
            // A pause of 10 to 59 milliseconds, so that the archives start at varying points of
            // the other seat's writing.
            QTest::qWait(QRandomGenerator::global()->bounded(10, 60));
        }
        QVERIFY(seat.state() == QProcess::Running); // it posted all along
        QVERIFY2(growing >= 10, qPrintable(QString::number(growing)));
    }

    // The target's folder does not exist, so the zip cannot be created. The failure must be told,
    // no file may remain, and no archive date may be recorded, or the reminder would stay silent
    // without an archive.
    void failureLeavesNoDateAndNoHalfArchive()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        ScriptedPrompter prompter;
        const QString target = folder.path(QStringLiteral("nincs/ilyen/mappa/x.zip"));
        // std::exchange() installs the scripted chooser and hands back the old one. It is put back
        // below, since the new one refers to the local target.
        const auto previous = std::exchange(services().archiveFileChooser, [&](QWidget*, const QString&) { return target; });
        AppPaths::ini().deleteKey(QStringLiteral("Archive"), QStringLiteral("LastArchive"));
        Beall().archivePath = folder.path(QStringLiteral("Archiv"));
        int reopened = 0;
        prompter.expectError(QStringLiteral("Hiba az archiválás közben\r\n"));
        // The first callback closes the database before archiving, the second opens it again; the
        // count shows that the second runs exactly once even when archiving fails.
        QVERIFY(!ArchiveDatabase(nullptr, folder.path(QStringLiteral("Data")),
                                 {[] { Database::close(); }, [&] { ++reopened; }}));
        services().archiveFileChooser = previous;
        QVERIFY(prompter.verify());
        QCOMPARE(reopened, 1);
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!AppPaths::ini().hasKey(QStringLiteral("Archive"), QStringLiteral("LastArchive")));
    }

    // Both callers replace a missing archive folder with the default "Archiv", but only the
    // database list tells the user.
    void missingArchiveFolders()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        ScriptedPrompter prompter;
        QString proposed;
        // Keeps the file that is proposed and returns an empty name, which counts as cancelling,
        // so the call below gives false.
        const auto previous = std::exchange(services().archiveFileChooser, [&](QWidget*, const QString& file) {
            proposed = file;
            return QString(); // cancelled
        });
        // The main archive replaces a missing folder without a word...
        Beall().archivePath = folder.path(QStringLiteral("elveszett"));
        QVERIFY(!ArchiveDatabase(nullptr, folder.path(QStringLiteral("Data")), {}));
        QCOMPARE(QDir::fromNativeSeparators(QFileInfo(proposed).absolutePath()), folder.path(QStringLiteral("Archiv")));
        // The default folder is created before the chooser opens, so it is there although the user
        // cancelled.
        QVERIFY(QFileInfo(folder.path(QStringLiteral("Archiv"))).isDir());
        // ...the database list's says so first.
        Beall().archivePath = folder.path(QStringLiteral("elveszett"));
        prompter.expectError(QStringLiteral("Nem létező mentési útvonal, alapértelmezés visszaállítva."));
        const QString target = folder.path(QStringLiteral("Archiv/lista.zip"));
        services().archiveFileChooser = [&](QWidget*, const QString&) { return target; };
        QVERIFY(ArchiveListedDatabase(nullptr, folder.path(QStringLiteral("Data"))));
        services().archiveFileChooser = previous;
        QVERIFY(prompter.verify());
        QVERIFY(QFileInfo::exists(target));
        // The default has also replaced the lost folder in the settings, and the finished archive
        // has recorded today's date.
        QCOMPARE(QDir::fromNativeSeparators(Beall().archivePath), folder.path(QStringLiteral("Archiv")));
        QCOMPARE(Archive::lastArchive(AppPaths::ini(), QDate::currentDate()), QDate::currentDate());
    }

    // "Bizt.mentés" of the database list archives the current entry's folder.
    void databaseListArchivesItsEntry()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase(QStringLiteral("Masik")));
        ScriptedPrompter prompter;
        InstallServices();
        // The archive folder is set and created beforehand, so the message about a missing one
        // does not come up.
        Beall().archivePath = folder.path(QStringLiteral("Archiv"));
        QDir().mkpath(Beall().archivePath);
        // The list holds a single entry, which is therefore the one the window's action works on.
        DatabaseList::write(AppPaths::ini(), {{QStringLiteral("Másik cég"), folder.path(QStringLiteral("Masik"))}});
        const QString target = folder.path(QStringLiteral("Archiv/masik.zip"));
        const auto previous = std::exchange(services().archiveFileChooser, [&](QWidget*, const QString&) { return target; });
        {
            Tfrm_AdatbazisokBDE w;
            QAction* a = w.findChild<QAction*>(QStringLiteral("aArchival"));
            QVERIFY(a->isEnabled());
            a->trigger();
            w.reject();
        }
        services().archiveFileChooser = previous;
        QVERIFY(QFileInfo::exists(target));
        // Without unzip the test still proves that the archive was made, just not what is in it.
        if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
            QStringList data = filesUnder(folder.path(QStringLiteral("Masik")));
            data.removeAll(Database::seatLockFileName()); // the seats' lock file is no data
            QCOMPARE(zipEntries(target), data);
        }
    }

    void aboutBoxAndLinks()
    {
        TestFolder folder;
        Tfrm_Nevjegy about;
        QCOMPARE(about.productLabel()->text(), QStringLiteral("Kelvora\r\nV11.8.1.357"));
        QCOMPARE(about.windowTitle(), QStringLiteral("Névjegy"));
        QVERIFY(Links::mailLink(QString()).isEmpty());
        // The subject is percent-encoded as UTF-8: a blank becomes %20 and "é" the two bytes
        // %C3%A9. An empty address gives no link at all.
        QCOMPARE(Links::mailLink(QStringLiteral("tamogatas@ceg.example")),
                 QStringLiteral("mailto:tamogatas@ceg.example?subject=Kelvora%20V11%20-%20%C3%A9szrev%C3%A9tel"));
        // The readme shown to users must not carry a password label, in capitals or not.
        QVERIFY(!Links::readmeText().contains(QStringLiteral("jelszó:"), Qt::CaseInsensitive));
    }

    // Help, a link or an exported file that nothing on the machine can open
    // is told to the user, naming it, instead of nothing happening.
    void nothingToOpenWithIsTold_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("told");
        // This file is never created, so the message is about the file; lista.csv does exist, so
        // there it is about the missing program.
        QTest::newRow("missing help file") << "Help/index.htm" << "A fájl nem található: ";
        QTest::newRow("file, no program") << "lista.csv" << "Nem sikerült megnyitni, nincs hozzá program ezen a gépen: ";
        QTest::newRow("address, no program") << "https://www.pelda.hu"
                                             << "Nem sikerült megnyitni, nincs hozzá program ezen a gépen: https://www.pelda.hu";
    }
    void nothingToOpenWithIsTold()
    {
        QFETCH(QString, target);
        QFETCH(QString, told);
#ifdef Q_OS_WIN
        // The shell finds its handlers in the registry, not on the PATH,
        // and Wine's gives every web address to a browser of its own.
        if (target.startsWith(QLatin1String("http")))
            QSKIP("Wine's shell always has a program for a web address; the Linux run checks the message");
#endif
        QTemporaryDir dir;
        writeFile(QDir(dir.path()).filePath(QStringLiteral("lista.csv")), "a;b\r\n");
        // No xdg-open to be found, as on a machine without xdg-utils.
        const QByteArray path = qgetenv("PATH");
        // An empty PATH hides the programs of the machine running the test; the guard restores it,
        // as later tests look for unzip there.
        qputenv("PATH", QByteArray());
        auto back = qScopeGuard([&] { qputenv("PATH", path); });
        ScriptedPrompter prompter;
        prompter.expectError(told);
        QVERIFY(!OpenOrTell(target, dir.path()));
        QVERIFY(prompter.verify());
        const QString text = prompter.prompts().last().text;
        // The message may name the target by its full path in the system's spelling or just as it
        // was given; a web address is never joined to the folder.
        QVERIFY(text.contains(QDir::toNativeSeparators(target.startsWith(QLatin1String("http")) ? target : QDir(dir.path()).filePath(target)))
                || text.contains(target));
        // The hint on how to get files opened belongs to the missing program; for a missing file
        // it would not help, so that case is left out.
        if (!told.startsWith(QStringLiteral("A fájl")))
            QVERIFY(text.endsWith(ShellOpenHint()));
    }
};

// The about box and the database list are widgets, so a QApplication is needed here too.
QTEST_MAIN(TestArchive)
#include "tst_Archive.moc"
