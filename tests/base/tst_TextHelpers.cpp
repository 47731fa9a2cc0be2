/*
 * Pins down the results of small text, number and date helpers with fixed examples. Most checks
 * are tables: a data slot lists inputs and expected results, and the slot of the same name runs
 * once per row. The search for numbers by shown prefix is instead compared with a brute-force scan
 * of the formatted numbers. The tests pass no results to each other.
 */
#include "base/HuFormat.h"
#include "base/QtTranslations.h"
#include "platform/FileErrorText.h"
#include "base/TextHelpers.h"
#include "base/ValueHelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Qt Test pairs a slot with its "_data" slot by name, and QFETCH finds a column by variable name
// and type, so renaming either means changing both.
class TestTextHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt's own dialogs and a file's failure speak Hungarian.
    void hungarianSystemTexts()
    {
        QVERIFY2(InstallHungarianQtTranslations(*QCoreApplication::instance()), "qtbase_hu.qm not found");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Mégse"));
        QTemporaryDir dir;
        // The folder "nincs" does not exist. WriteOnly would create a missing file but not a
        // missing folder, so the open must fail.
        QFile missing(dir.filePath("nincs/ilyen.csv"));
        QVERIFY(!missing.open(QIODevice::WriteOnly));
        QCOMPARE(FileErrorText(missing), QStringLiteral("Nincs ilyen fájl vagy könyvtár"));
        QCOMPARE(FileErrorText(QStringLiteral("Read-only file system")), QStringLiteral("A fájlrendszer csak olvasható"));
        // A message without a translation comes back unchanged, so the user still sees some
        // reason.
        QCOMPARE(FileErrorText(QStringLiteral("Valami egészen más")), QStringLiteral("Valami egészen más"));
    }

    void nthField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name") << "1. Teszt adatbázis;/tmp/Data;" << 1 << "1. Teszt adatbázis";
        QTest::newRow("folder") << "1. Teszt adatbázis;/tmp/Data;" << 2 << "/tmp/Data";
        // Fields count from 1. The closing separator leaves an empty third piece, and a field
        // beyond the end is empty too, so a caller cannot tell the two apart.
        QTest::newRow("after last") << "1. Teszt adatbázis;/tmp/Data;" << 3 << "";
        QTest::newRow("missing") << "a;b" << 5 << "";
        QTest::newRow("empty piece counts") << "a;;c" << 3 << "c";
    }
    void nthField()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(NthField(QStringLiteral(";"), text, n), expected);
    }

    void keyAndFileNames_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // In keys ö turns into the digit 0, while ó and ő turn into the letter O; apostrophes and
        // quotes become blanks, and a letter without a mapping becomes one "#".
        QTest::newRow("normalize sör'ös") << "key" << QString::fromUtf8("sör'ös") << "S0R 0S";
        QTest::newRow("normalize ab-ü") << "key" << QString::fromUtf8("ab-ü") << "AB-U";
        QTest::newRow("normalize accents") << "key" << QString::fromUtf8("áéíóőúű\"x") << "AEIOOUU X";
        QTest::newRow("normalize other letters") << "key" << QString::fromUtf8("čš") << "##";
        // File names go to lower case, with "_" for an accented letter and "-" for a blank or
        // mark, one for one, so the length stays the same.
        QTest::newRow("safe file name") << "file" << QString::fromUtf8("Kinél van?") << "kin_l-van-";
        QTest::newRow("safe file marks") << "file" << QString::fromUtf8("a!b\"c#d%e&f'g*h+i/j:k@l\\m") << "a-b-c-d-e-f-g-h-i-j-k-l-m";
        QTest::newRow("safe file report") << "file" << QString::fromUtf8("Raktári készletek") << "rakt_ri-k_szletek";
    }
    void keyAndFileNames()
    {
        QFETCH(QString, op);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(op == "key" ? NormalizeKeyText(input) : SafeFileName(input), expected);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<double>("asFloat");
        QTest::newRow("-12") << "-12" << 12 << -12.0;
        // A comma or a point is accepted as the decimal sign, but such a text gives 0 as a whole
        // number, not 1.
        QTest::newRow("1,5") << "1,5" << 0 << 1.5;
        QTest::newRow("1.5") << "1.5" << 0 << 1.5;
        QTest::newRow("empty") << "" << 0 << 0.0;
        QTest::newRow("with unit") << " 42 db " << 42 << 42.0;
        QTest::newRow("garbage") << "abc" << 0 << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(int, asInt);
        QFETCH(double, asFloat);
        QCOMPARE(TextToInt(text), asInt);
        QCOMPARE(TextToFloat(text), asFloat);
    }

    void smallHelpers()
    {
        QCOMPARE(RemoveSubstring("&", QString::fromUtf8("&Fájl && mentés")), QString::fromUtf8("Fájl  mentés"));
        QCOMPARE(CountChar(';', "a;b;c;"), 3);
        QCOMPARE(RemoveBlanks(" 1 234 "), QString("1234"));
        // CR LF counts as one break, and the break at the end adds no separator after "z".
        QCOMPARE(JoinLines("x,y\r\nz\r\n", "|"), QString("x,y|z"));
        QCOMPARE(JoinLines("x\ny", " "), QString("x y"));
        QCOMPARE(KeepNumberChars("a-1.2,3b"), QString("-1.2,3"));
        // The divisor comes first: (2, 5) is 5 / 2 = 2.5, and a zero divisor gives 0 instead of
        // infinity.
        QCOMPARE(SafeRatio(0, 5), 0.0);
        QCOMPARE(SafeRatio(2, 5), 2.5);
        // Each channel loses 30 and stops at 0: 255 gives 225, 20 gives 0, 185 gives 155.
        QCOMPARE(DarkenColor(QColor(255, 20, 185), 30), QColor(225, 0, 155));
        QCOMPARE(ToCodePage852(QString::fromUtf8("Ő\tű")), QByteArray("\x8A \xFB"));
        QCOMPARE(ToCodePage852(QString::fromUtf8("Árvíztűrő")), QByteArray("\xB5rv\xA1zt\xFBr\x8B"));
    }

    void values()
    {
        QCOMPARE(ValueToText(QVariant(), "x"), QString("x"));
        // A null that still carries a type counts as null, so the default 7 wins over the 0 that a
        // plain conversion would give.
        QCOMPARE(ValueToInt(QVariant(QMetaType(QMetaType::Int)), 7), 7);
        // Dates become day numbers counted from 1899-12-30, so 1900-01-01 is day 2.
        QCOMPARE(ValueToFloat(QDate(1900, 1, 1)), 2.0);
        QCOMPARE(FixedWidthText("abcdef", 3), QString("abc"));
        QCOMPARE(FixedWidthText("ab", 4), QString("ab  "));
        QCOMPARE(FixedWidthText(QVariant(), 2), QString("  "));
        QVERIFY(IsFlagI(QString("I")));
        QVERIFY(!IsFlagI(QString("i")));
        QVERIFY(!IsFlagI(QString("I ")));
        QCOMPARE(FlagToIN(true), QString("I"));
        QCOMPARE(ChooseValue(false, 1, 2), 2);
    }

    void huFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // "#" shows a digit only if there is one, "0" always shows one, and a group blank appears
        // only with digits to its left.
        QTest::newRow("grouped") << 1234567.0 << "### ### ##0" << "1 234 567";
        QTest::newRow("small") << 5.0 << "### ### ##0" << "5";
        QTest::newRow("zero") << 0.0 << "### ### ##0" << "0";
        QTest::newRow("negative") << -1234.0 << "### ### ##0" << "-1 234";
        QTest::newRow("one decimal") << 3.0 << "### ### ##0.0" << "3,0";
        QTest::newRow("padded") << 12.0 << "00000" << "00012";
        QTest::newRow("two decimals") << 1234.567 << "### ### ##0.00" << "1 234,57";
    }
    void huFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(HuFormat::number(value, pattern), expected);
    }

    // The stretches of numbers shown with a prefix hold exactly the numbers
    // whose shown text begins with it: every number up to 1 300 000 is
    // written out and compared, and one far number per stretch width.
    void numbersShownWith_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("prefixes");
        // Some prefixes fit one pattern only: "1 234 5" needs grouping and "05" needs padding.
        // "x", " 1" and "1  2" fit no number and must give stretches that hold none.
        const QStringList common{"1", "12", "0", "00", "9", "99999", "1 2", "12 3", "123 4", "1 234 5", "1 ", "12 ",
                                 "1234", "x", " 1", "1  2", "05"};
        QTest::newRow("grouped") << QStringLiteral("### ### ##0") << common;
        // Padding stops at five digits: "00012" is the number 12 alone, "000123" fits nothing, and
        // "123456" is shown unpadded.
        QTest::newRow("padded") << QStringLiteral("00000") << (common + QStringList{"000", "00012", "000123", "123456"});
        QTest::newRow("plain") << QString() << common;
    }
    void numbersShownWith()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, prefixes);
        auto shown = [&](qint64 n) { return pattern.isEmpty() ? QString::number(n) : HuFormat::number(double(n), pattern); };
        QList<HuFormat::NumberStretches> all;
        for (const QString& prefix : prefixes) {
            const auto stretches = HuFormat::numbersShownWith(prefix, pattern);
            QVERIFY(stretches.has_value());
            all << *stretches;
            // Stretches must ascend without overlap; the early break below relies on this order.
            for (int i = 1; i < stretches->size(); ++i)
                QVERIFY(stretches->at(i - 1).second < stretches->at(i).first);
            for (const auto& [low, high] : *stretches) {
                if (high > (qint64(1) << 52))
                    break; // beyond what a double (the shown text's source) holds exactly
                QVERIFY2(shown(low).startsWith(prefix) && shown(high).startsWith(prefix), qPrintable(prefix));
            }
        }
        // The limit passes the seven-digit stretch of "12" in the plain pattern, 1200000 to
        // 1299999. Grouped, that prefix means 12, 120 to 129, 12000 to 12999 and so on, but not
        // 1200, shown as "1 200".
        for (qint64 n = 0; n <= 1300000; ++n) {
            const QString text = shown(n);
            for (int p = 0; p < prefixes.size(); ++p) {
                bool inside = false;
                for (const auto& [low, high] : all.at(p))
                    inside = inside || (n >= low && n <= high);
                // Fails both ways: for a number inside a stretch that lacks the prefix, and for
                // one with the prefix that no stretch holds.
                if (inside != text.startsWith(prefixes.at(p)))
                    QFAIL(qPrintable(QStringLiteral("'%1' and %2 (%3)").arg(prefixes.at(p)).arg(n).arg(text)));
            }
        }
        // No value means the question cannot be answered with stretches, as for a minus sign or a
        // pattern with decimals. That differs from stretches that match nothing.
        QVERIFY(!HuFormat::numbersShownWith(QStringLiteral("-1"), pattern).has_value());
        QVERIFY(!HuFormat::numbersShownWith(QStringLiteral("1"), QStringLiteral("### ##0.00")).has_value());
    }

    void huDates()
    {
        QCOMPARE(HuFormat::date(QDate(2024, 3, 5)), QString("2024.03.05"));
        QCOMPARE(HuFormat::value(QString("2024-03-05")), QString("2024.03.05"));
        // The closing point is accepted when reading, though date() writes none.
        QCOMPARE(HuFormat::parseDate("2024.03.05."), QDate(2024, 3, 5));
    }
};

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_TextHelpers.moc"
