/*
 * Checks that settings survive the way between memory and the file on disk, whatever encoding,
 * damage or older layout the file has. Each test body makes its own temporary folder: a
 * QTemporaryDir when it opens an IniFile itself, a TestFolder when the code under test goes
 * through AppPaths and its shared IniFile. Files in a given state are written as raw bytes and
 * closed before an IniFile reads them. Where a change must have reached the disk, the test reads
 * it back through a second IniFile or as plain bytes, since the first object would also answer
 * from memory.
 */
#include "base/AppPaths.h"
#include "base/CodePage.h"
#include "store/DatabaseList.h"
#include "base/IniFile.h"
#include "base/TBeall.h"
#include "base/WindowPlacement.h"
#include "labels/LabelSettings.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>


namespace {

// Every per-seat field of the record, as "name=value", for comparing two.
QStringList seatFields(const TBeall& b)
{
    // Booleans become 1 or 0, so every field can be compared as text.
    const auto f = [](bool v) { return QString(v ? "1" : "0"); };
    // With the name in front of each value, a failed comparison of two lists shows which field
    // differs. A field added to the record is compared by the tests below only once it is listed
    // here too.
    return {"pdfPrinter=" + b.pdfPrinter, "pdfPath=" + b.pdfPath, "cfLocFile=" + b.cfLocFile, "cfHttp=" + b.cfHttp,
            "cfLocal=" + b.cfLocal, "cfSeparator=" + QString::number(b.cfSeparator), "htmlPath=" + b.htmlPath,
            "archivePath=" + b.archivePath, "csoportElol=" + f(b.csoportElol), "fontSize=" + QString::number(b.fontSize),
            "langForms=" + f(b.langForms), "langReports=" + f(b.langReports), "langFile=" + b.langFile,
            "showPicture=" + f(b.showPicture), "showWorkerPanel=" + f(b.showWorkerPanel),
            "inspectionColours=" + QStringList{b.overdueText, b.overdueBackground, b.overdueSelected, b.dueSoonText,
                                               b.dueSoonBackground, b.dueSoonSelected}.join(','),
            "mailCaFile=" + b.mailCaFile};
}

}

// The settings file and the database list kept in it.
class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rawValuesRoundTrip()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("Kelvora.ini");
        {
            // The inner block ends this object before the file is opened again, so the values
            // below come from the disk.
            IniFile ini(file);
            QCOMPARE(ini.readString("Adatbazis", "ConStr1", "def"), QString("def"));
            // The value itself holds semicolons and an equals sign. Only the first equals sign of
            // the line may split key from value, and a semicolon inside a value must not start a
            // comment.
            ini.writeString("Adatbazis", "ConStr1", QString::fromUtf8("1. Teszt adatbázis;C:\\x=y;"));
            // Blanks around a value do not survive: this one is read back as "kept".
            ini.writeString("Adatbazis", "ConStr2", "  kept  ");
            ini.writeBool("Main", "Group", true);
        }
        IniFile again(file);
        // Sections and keys are found whatever their case, and the deletion below relies on the
        // same rule.
        QCOMPARE(again.readString("ADATBAZIS", "constr1"), QString::fromUtf8("1. Teszt adatbázis;C:\\x=y;"));
        QCOMPARE(again.readString("Adatbazis", "ConStr2"), QString("kept"));
        QVERIFY(again.readBool("main", "group"));
        again.deleteKey("adatbazis", "CONSTR2");
        // A fresh object reads the file while the other is still alive, so the deletion must have
        // been written at once.
        QVERIFY(!IniFile(file).hasKey("Adatbazis", "ConStr2"));
    }

    void oldWindowsFileInCodePage1250()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("Kelvora.ini");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // In this code page É is the single byte C9. Followed by a plain l it is not valid UTF-8,
        // so the bytes themselves show that the file is not in UTF-8.
        f.write(CodePage::toCp1250(QString::fromUtf8("[Adatbazis]\r\nConStr1=1. Éles adatbázis;D:\\Szerszám;\r\n")));
        // Closing flushes the buffered bytes; without it the reader could find an empty file.
        f.close();
        IniFile ini(file);
        QCOMPARE(ini.readString("Adatbazis", "ConStr1"), QString::fromUtf8("1. Éles adatbázis;D:\\Szerszám;"));
    }

    // A file that is not read cleanly is never written back: its values are
    // read as far as they go, changes hold in memory, the bytes stay, and
    // the refusal is told once. A file of the 1250 code page is clean, a
    // stray pair of its accented letters that happens to be UTF-8 included.
    void fileReadCleanlyOrKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("clean");
        // The database entry stands before the damaged bytes in each row, so it must be readable
        // in all of them.
        const QByteArray list = QString::fromUtf8("[Adatbazis]\r\nConStr1=1. Éles adatbázis;D:\\Szerszám;\r\n").toUtf8();
        const QByteArray rest = "[Main]\r\nFontSize=9\r\n";
        // E9 is é in code page 1250, but in UTF-8 it opens a sequence of three bytes. The plain s
        // after it breaks that sequence, while the accents of the list are proper UTF-8.
        QTest::newRow("UTF-8, a damaged byte") << list + "; megjegyz\xE9s\r\n" + rest << false;
        // FF and FE occur nowhere in UTF-8, and 80 is a continuation byte with nothing to
        // continue.
        QTest::newRow("UTF-8, damaged bytes") << list + "; \xFF\xFE\x80 r\xE9gi\r\n" + rest << false;
        QTest::newRow("UTF-8 with mark, damaged") << "\xEF\xBB\xBF" + list + "; r\xE9gi\r\n" + rest << false;
        QTest::newRow("code page 1250")
            << CodePage::toCp1250(QString::fromUtf8("[Adatbazis]\r\nConStr1=1. Éles adatbázis;D:\\Szerszám;\r\n"
                                                    "; őrzött tűzoltó\r\n"))
                   + rest
            << true;
        // ÉŠ is C9 8A in code page 1250, which is also a valid UTF-8 pair. The other accents, such
        // as the é before a plain p, are not valid UTF-8, so one matching pair must not make the
        // file count as damaged UTF-8.
        QTest::newRow("code page 1250, a pair that reads as UTF-8")
            << CodePage::toCp1250(QString::fromUtf8("[Adatbazis]\r\nConStr1=1. Éles adatbázis;D:\\Szerszám;\r\n"
                                                    "; ÉŠ: szép, jó, tűrő\r\n"))
                   + rest
            << true;
    }
    void fileReadCleanlyOrKept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, clean);
        QTemporaryDir dir;
        const QString file = dir.filePath("Kelvora.ini");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        ScriptedPrompter prompter;
        // Set before the file is opened and verified after two writes, so a second warning for the
        // second write would not be covered.
        if (!clean)
            prompter.expectWarning("A beállítások fájlja nem olvasható be hibátlanul (sérült vagy ismeretlen kódolású "
                                   "karakterek): " + QDir::toNativeSeparators(file));
        IniFile ini(file);
        QCOMPARE(ini.readCleanly(), clean);
        QCOMPARE(ini.readString("Adatbazis", "ConStr1"), QString::fromUtf8("1. Éles adatbázis;D:\\Szerszám;"));
        ini.writeInteger("Main", "FontSize", 10);
        ini.writeString("Adatbazis", "ConStr2", "2. Telephely;E:\\Raktár;");
        QVERIFY(prompter.verify());
        // The new value is held in memory in both cases, even when the file is not touched.
        QCOMPARE(ini.readInteger("Main", "FontSize"), 10);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        if (!clean) {
            // Compared byte for byte: neither the changed font size nor the new entry may have
            // reached the damaged file.
            QCOMPARE(now, bytes);
        } else {
            // Both clean rows start in code page 1250, yet the result is read as UTF-8: the first
            // write converts the whole file, accents included.
            const QString back = QString::fromUtf8(now);
            QVERIFY(back.contains(QString::fromUtf8("ConStr1=1. Éles adatbázis;D:\\Szerszám;\r\n")));
            QVERIFY(back.contains("FontSize=10\r\n"));
            QCOMPARE(IniFile(file).readString("Adatbazis", "ConStr2"), QString::fromUtf8("2. Telephely;E:\\Raktár;"));
        }
    }

    // A boolean is read as a Windows profile reads it: a number, true when
    // it is not zero.
    void booleanKeys_data()
    {
        QTest::addColumn<QString>("value");
        // The opposite of the expected result wherever the value can be read, so a reader that
        // just returned the fallback would fail. In the last two rows the fallback itself is
        // expected.
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("2") << "2" << false << true;
        QTest::newRow("-1") << "-1" << false << true;
        QTest::newRow("blanks around 5") << " 5 " << false << true;
        // The dollar sign marks hexadecimal, so this is 16 and therefore true.
        QTest::newRow("hexadecimal $10") << "$10" << false << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("00") << "00" << true << false;
        // The words true and false are accepted beside numbers; another word, like the one further
        // down, gives the fallback.
        QTest::newRow("true") << "true" << false << true;
        QTest::newRow("False") << "False" << true << false;
        QTest::newRow("text gives the default") << "igen" << true << true;
        QTest::newRow("empty gives the default") << "" << true << true;
    }
    void booleanKeys()
    {
        QFETCH(QString, value);
        QFETCH(bool, fallback);
        QFETCH(bool, expected);
        QTemporaryDir dir;
        const QString file = dir.filePath("Kelvora.ini");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(("[Defaults]\r\nGroup=" + value + "\r\n").toUtf8());
        }
        QCOMPARE(IniFile(file).readBool("Defaults", "Group", fallback), expected);
    }

    // A real-valued key of the label settings stays real through a load and
    // a save, whichever decimal mark it was written with.
    void realKeysStayReal_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal comma") << "2,5" << 2.5;
        QTest::newRow("decimal point") << "3.75" << 3.75;
        QTest::newRow("whole") << "2" << 2.0;
    }
    void realKeysStayReal()
    {
        QFETCH(QString, written);
        QFETCH(double, value);
        QTemporaryDir dir;
        const QString file = dir.filePath("Kelvora.ini");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Written as raw text, so the decimal mark is exactly the one of the row and not the
            // one that save would choose.
            f.write(("[BarCode]\r\nVK_BcLeft=" + written + "\r\n").toUtf8());
        }
        IniFile ini(file);
        LabelSettings s;
        s.load(ini, dir.path());
        QCOMPARE(s.bcLeft, value);
        s.save(ini);
        LabelSettings again;
        // Loaded from the file into a new record: 2,5 must come back as 2.5, where a save through
        // whole numbers would give 2.
        again.load(IniFile(file), dir.path());
        QCOMPARE(again.bcLeft, value);
    }

    // A file saved as "Unicode" by Notepad keeps its database list, and a
    // change is written back in the file's own encoding.
    void fileWithByteOrderMark_data()
    {
        QTest::addColumn<QByteArray>("mark");
        // Carried as a plain int and cast back to the Qt encoding for both the encoder and the
        // decoder.
        QTest::addColumn<int>("encoding");
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE") << int(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF") << int(QStringConverter::Utf16BE);
        QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF") << int(QStringConverter::Utf8);
        // With no mark the encoding has to be told from the bytes alone: the opening bracket is 5B
        // 00 here and 00 5B in the next row.
        QTest::newRow("UTF-16 LE, no mark") << QByteArray() << int(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16 BE, no mark") << QByteArray() << int(QStringConverter::Utf16BE);
        QTest::newRow("UTF-8, no mark") << QByteArray() << int(QStringConverter::Utf8);
    }
    void fileWithByteOrderMark()
    {
        QFETCH(QByteArray, mark);
        QFETCH(int, encoding);
        TestFolder folder;
        const QString text = QString::fromUtf8("[Adatbazis]\r\nConStr1=1. Éles adatbázis;D:\\Szerszám;\r\n"
                                               "ConStr2=2. Telephely;\\\\szerver\\raktár;\r\n[Main]\r\nFontSize=9\r\n");
        // Made without the flag that writes a byte order mark, so the file gets just the mark of
        // the row, or none.
        QStringEncoder encoder{QStringConverter::Encoding(encoding)};
        {
            QFile f(folder.path("Kelvora.ini"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(mark + QByteArray(encoder.encode(text)));
        }
        IniFile& ini = AppPaths::ini();
        // The IniFile is shared and the file was written without it, so it has to read the file
        // anew before the list is prepared.
        ini.reload();
        DatabaseList::prepare(ini, AppPaths::rootFolder());
        QCOMPARE(DatabaseList::rawEntries(ini),
                 (QStringList{QString::fromUtf8("1. Éles adatbázis;D:\\Szerszám;"),
                              QString::fromUtf8("2. Telephely;\\\\szerver\\raktár;")}));
        // One changed key makes the file be written again, which is what the checks of its bytes
        // below need.
        ini.writeInteger("Main", "FontSize", 10);

        QFile f(folder.path("Kelvora.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith(mark));
        // Every byte array starts with an empty mark, so the check above proves nothing in these
        // rows. This one makes sure that no mark was added.
        if (mark.isEmpty())
            QVERIFY(!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF") && !bytes.startsWith("\xEF\xBB\xBF"));
        QStringDecoder decoder{QStringConverter::Encoding(encoding)};
        // The mark is cut off first, so the text starts at the bracket. Storing the result in a
        // QString runs the decoding, and only then can the decoder be asked for errors.
        const QString back = decoder.decode(bytes.mid(mark.size()));
        QVERIFY(!decoder.hasError());
        QVERIFY(back.contains(QString::fromUtf8("ConStr1=1. Éles adatbázis;D:\\Szerszám;\r\n")));
        QVERIFY(back.contains("FontSize=10\r\n"));
        // The list already had two entries, so preparing it must not have added a default one.
        QVERIFY(!back.contains("ConStr3"));
    }

    void firstStartWritesDefaultsAgainAfterAllDeleted()
    {
        TestFolder folder;
        IniFile& ini = AppPaths::ini();
        // There is no list yet, so two default entries are written, each as a name and a folder
        // closed by semicolons.
        DatabaseList::prepare(ini, AppPaths::rootFolder());
        const QString root = QDir::toNativeSeparators(folder.root());
        const QString sep = QDir::separator();
        QCOMPARE(ini.readString("Adatbazis", "ConStr1"), QString::fromUtf8("1. Teszt adatbázis;") + root + sep + "Data;");
        QCOMPARE(ini.readString("Adatbazis", "ConStr2"), QString::fromUtf8("2. Éles adatbázis;") + root + sep + "Data_eles;");
        QVERIFY(QFile::exists(folder.path("Kelvora.ini")));

        // An emptied list counts as a missing one: the next preparation writes both defaults
        // again.
        DatabaseList::write(ini, {});
        QVERIFY(DatabaseList::rawEntries(ini).isEmpty());
        DatabaseList::prepare(ini, AppPaths::rootFolder());
        QCOMPARE(DatabaseList::rawEntries(ini).size(), 2);
    }

    void oldPathKeyMovesToConStr1()
    {
        TestFolder folder;
        IniFile& ini = AppPaths::ini();
        // The older layout: a single folder under its own key and no numbered list.
        ini.writeString("database", "path", "/srv/szerszam");
        DatabaseList::prepare(ini, AppPaths::rootFolder());
        QCOMPARE(ini.readString("Adatbazis", "ConStr1"), QString::fromUtf8("1. Éles adatbázis;/srv/szerszam;"));
        // Read through a new object, so the old key must be gone from the file and not just from
        // memory.
        QVERIFY(!IniFile(AppPaths::settingsFile()).hasKey("database", "path"));
        // The moved folder is the whole list; the defaults are not added beside it.
        QCOMPARE(DatabaseList::rawEntries(ini).size(), 1);
    }

    void onlyKeysOneToTwentyFiveAreRead()
    {
        TestFolder folder;
        IniFile& ini = AppPaths::ini();
        QList<DatabaseList::Entry> list;
        for (int i = 1; i <= 27; ++i)
            list.append({QString("db %1").arg(i), QString("/d%1").arg(i)});
        DatabaseList::write(ini, list);
        ini.deleteKey("Adatbazis", "ConStr3"); // a gap is skipped
        const QStringList raw = DatabaseList::rawEntries(ini);
        // Of the 27 entries given, 26 and 27 are not read back and the third was deleted, which
        // leaves 24 with db 25 as the last.
        QCOMPARE(raw.size(), 24);
        QCOMPARE(raw.last(), QString("db 25;/d25;"));
    }

    // The folder of an entry: blanks and a trailing separator dropped, and a
    // relative one taken from the root folder whatever the working folder.
    void folderOfAnEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("underRoot"); // the expected path below the root, or "=" and the path itself
        QTest::newRow("absolute") << "x;  /srv/data/ ;" << "=/srv/data";
        QTest::newRow("drive") << "x;C:\\Data\\;" << "=C:\\Data";
        QTest::newRow("drive root") << "x;D:\\;" << "=D:";
        QTest::newRow("network") << "x;\\\\szerver\\raktar;" << "=\\\\szerver\\raktar";
        // A server address is kept as it stands and is not taken for a folder relative to the
        // root.
        QTest::newRow("server") << "x;postgresql://raktar@db.ceg.hu/kelvora;" << "=postgresql://raktar@db.ceg.hu/kelvora";
        QTest::newRow("relative") << "x;Data;" << "Data";
        QTest::newRow("relative, dotted") << "x; ./Adat/régi/ ;" << "Adat/régi";
        QTest::newRow("beside the root") << "x;../Közös;" << "../Közös";
        // Nothing follows the equals sign, so the expected path is empty: a blank folder does not
        // turn into the root folder.
        QTest::newRow("empty") << "x; ;" << "=";
    }
    void folderOfAnEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, underRoot);
        TestFolder folder;
        const QString working = QDir::currentPath();
        // Set up before the working folder changes, so it is put back even when a failed check
        // leaves the test early.
        auto back = qScopeGuard([&] { QDir::setCurrent(working); });
        // Moved away from the root folder, so a relative entry resolved against the working folder
        // would give a different path and fail.
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
        // After an equals sign the path is expected literally. Otherwise it is built from the
        // root, so ../Közös becomes a folder beside the root with the dots resolved.
        const QString expected = underRoot.startsWith('=')
            ? underRoot.mid(1)
            : QDir::toNativeSeparators(QDir::cleanPath(QDir(AppPaths::rootFolder()).filePath(underRoot)));
        QCOMPARE(DatabaseList::folderOf(entry), expected);
    }

    void workFoldersAreMade()
    {
        TestFolder folder;
        AppPaths::prepareFolders();
        // The name is passed as the message too, so a failure tells which folder is missing.
        for (const char* name : {"Data", "Archiv", "Lang", "Kepek"})
            QVERIFY2(QDir(folder.path(name)).exists(), name);
    }

    void aFileWithoutKeysGivesEveryDefault()
    {
        QTemporaryDir dir;
        IniFile ini(dir.filePath("Kelvora.ini"));
        TBeall b;
        // Values set before loading must give way to the defaults; skipping a missing key would
        // leave them in the record.
        b.pdfPrinter = "left over";
        b.fontSize = 8;
        LoadSettings(ini, dir.path(), b);
        // A freshly made record holds the defaults, apart from two folders that depend on where
        // the program's folder is.
        TBeall expected;
        expected.archivePath = QDir::toNativeSeparators(dir.filePath("Archiv"));
        expected.htmlPath = QDir::toNativeSeparators(dir.filePath("Html"));
        QCOMPARE(seatFields(b), seatFields(expected));
    }

    void everyKeyOfTheRecordRoundTrips()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("Kelvora.ini");
        QDir(dir.path()).mkdir("pdf");
        TBeall b;
        b.pdfPrinter = "PDF író";
        b.pdfPath = dir.filePath("pdf");
        b.cfLocFile = "c:\\cikk.txt";
        // Has both an equals sign and a semicolon inside the value, so it would be cut short if
        // either were taken as syntax.
        b.cfHttp = "https://example.org/cikk.txt?a=1;b=2";
        b.cfLocal = "c:\\letolt.txt";
        b.cfSeparator = 1;
        b.htmlPath = "h";
        b.mailCaFile = "/etc/ceg/ca.pem";
        b.archivePath = "a";
        b.csoportElol = true;
        b.fontSize = 10;
        b.langForms = b.langReports = true;
        b.langFile = "Lang/english.lng";
        b.showPicture = false;
        b.showWorkerPanel = false;
        b.overdueBackground = "#FF0000";
        b.dueSoonSelected = "#00FF00";
        {
            IniFile ini(file);
            SaveSettings(ini, b);
        }
        IniFile ini(file);
        // The fallback is true, so this passes only if the key was really written with a false
        // value.
        QVERIFY(!ini.readBool("Panel", "Panel6", true));
        QCOMPARE(ini.readString("CF", "CF_http"), QString("https://example.org/cikk.txt?a=1;b=2"));
        // Two keys carry the same setting and must agree after a save.
        QCOMPARE(ini.readString("Panel", "Panel1"), ini.readString("Defaults", "Picture"));
        QCOMPARE(ini.readString("Colors", "BevizsgLejartBack"), QString("#FF0000"));
        TBeall read;
        // The short relative paths h and a must come back as they were saved, not joined to the
        // folder passed here.
        LoadSettings(ini, dir.path(), read);
        QCOMPARE(seatFields(read), seatFields(b));
    }

    void restoreWindowBoundsClamps_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("expected");
        // A window starting past the right edge goes to 0, not to 880 where it would just fit.
        QTest::newRow("left beyond the right edge") << 3000 << 400 << QRect(0, 10, 400, 300);
        QTest::newRow("too wide") << 100 << 1500 << QRect(0, 10, 1280, 300);
        // 1000 + 400 reaches 1400 on an area 1280 wide, so the window moves left to 1280 - 400 =
        // 880 and keeps its width.
        QTest::newRow("sticks out") << 1000 << 400 << QRect(880, 10, 400, 300);
        QTest::newRow("fits") << 100 << 400 << QRect(100, 10, 400, 300);
    }
    void restoreWindowBoundsClamps()
    {
        QFETCH(int, left);
        QFETCH(int, width);
        QFETCH(QRect, expected);
        QTemporaryDir dir;
        IniFile ini(dir.filePath("k.ini"));
        // Only the left edge and the width are stored. The height therefore comes from the 300
        // passed below and the top falls back to 10, while the stored width takes the place of the
        // 200 passed.
        ini.writeInteger("frm_X", "Left", left);
        ini.writeInteger("frm_X", "Width", width);
        QCOMPARE(RestoreWindowBounds(ini, "frm_X", 200, 300, QRect(0, 0, 1280, 1024)), expected);
    }
};

// Starts a QCoreApplication only, so no test in this class may create a widget.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_Settings.moc"
