// HU_CI reads SQLite's UTF-8 through a weight table, and the in-memory
// sorts read QStrings through the same table; both must order every pair of
// texts exactly as the letter-by-letter rule does, or an index built by one
// seat would be out of order for another.
#include "store/SqliteExtensions.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

int utf8(const QByteArray& a, const QByteArray& b)
{
    return SqliteExtensions::compareHungarianUtf8(a.constData(), int(a.size()), b.constData(), int(b.size()));
}

// Texts where a table or a UTF-8 reader could go wrong: case and accents,
// ö/ő and ü/ű, letters with no accent-free base, titlecase and dotted I,
// signs whose lower case is a Latin letter (Kelvin, Ångström), combining
// marks, other scripts, characters beyond the table, prefixes, NUL,
// long shared starts.
QStringList trickyTexts()
{
    QStringList t{QString(), "a", "A", "b", "z", "Z", "0", "9", " ", "!", "~", "{", "_", "-", "'",
                  "ab", "aB", "Ab", "a b", "a-b", "a1", "a10", "a2", "ab ", "abc", "abd", "abC"};
    for (const char* s : {"á", "Á", "áb", "Áb", "ab á", "é", "e", "ë", "ê", "í", "ó", "o", "ö", "Ö", "ő", "Ő", "oz",
                          "öa", "őa", "őz", "ú", "u", "ü", "Ü", "ű", "Ű", "üa", "űa", "uz", "ß", "ss", "æ", "ø", "Ø",
                          "ð", "þ", "ÿ", "y", "İ", "ı", "i", "ǅ", "ǆ", "Ω", "ω", "Я", "я", "ç", "ñ", "µ", "°",
                          "²", "×", "÷", "\u212a", "\u212b", "é", "e\u0301", "\u037e", "\u00a0", "\u0301",
                          "\u07ff", "\u0800", "\ufeffa", "a\U0001F600", "a\U0001F600b", "\U0001F600", "Fúrószár",
                          "fúrószár", "FÚRÓSZÁR", "fúrószár 10", "fúrószár 9", "Öntő", "Ontó", "Őr", "Ör"})
        t << QString::fromUtf8(s);
    t << QString("a") + QChar(0) + "b" << QString(QChar(0)) << QString("\ta");
    // Long shared starts that part only at the end, at every length around
    // the eight-byte steps the UTF-8 path reads in.
    for (int n = 1; n <= 25; ++n)
        for (const char* last : {"a", "b", "A", "á", "ő"})
            t << QString(n, QChar(n % 2 ? u'x' : u'é')) + QString::fromUtf8(last);
    return t;
}

// Hungarian-ish names: words of letters with and without accents in any
// case, digits, spaces and punctuation, now and then a rarer letter; with
// their copies in other case, their prefixes and accent swaps beside them.
QStringList randomTexts(int count)
{
    const QString letters = QString::fromUtf8("abcdefghijklmnopqrstuvwxyzáéíóöőúüűABCDEFGHIJKLMNOPQRSTUVWXYZÁÉÍÓÖŐÚÜŰ");
    const QString others = QString::fromUtf8("0123456789 -./,()'\"ßçñØøÆäëÿİıΩωЯжǅ\u20ac\u00a0");
    QRandomGenerator rng(20141215);
    QStringList out;
    while (out.size() < count) {
        QString s;
        const int length = int(rng.bounded(14));
        for (int i = 0; i < length; ++i) {
            const bool rare = rng.bounded(6) == 0;
            const QString& from = rare ? others : letters;
            s += from.at(int(rng.bounded(quint32(from.size()))));
        }
        out << s;
        switch (rng.bounded(4)) {
        case 0: out << s.toUpper(); break;
        case 1: out << s.left(int(rng.bounded(quint32(s.size() + 1)))); break;
        case 2: out << QString(s).replace(QChar(u'o'), QChar(u'ő')).replace(QChar(u'a'), QChar(u'á')); break;
        default: out << s + QStringLiteral(" 2"); break;
        }
    }
    return out;
}

} // namespace

class TestHungarianCollation : public QObject
{
    Q_OBJECT

private slots:
    void tableAgreesWithTheRule()
    {
        const QStringList texts = trickyTexts() + randomTexts(1000);
        QList<QByteArray> bytes;
        for (const QString& s : texts)
            bytes << s.toUtf8();
        int mismatches = 0;
        for (int i = 0; i < texts.size(); ++i) {
            for (int j = 0; j < texts.size(); ++j) {
                const int rule = sign(SqliteExtensions::compareHungarianByRule(texts.at(i), texts.at(j)));
                const int fromBytes = sign(utf8(bytes.at(i), bytes.at(j)));
                const int fromText = sign(SqliteExtensions::compareHungarian(texts.at(i), texts.at(j)));
                if ((fromBytes != rule || fromText != rule) && ++mismatches <= 5)
                    qWarning() << texts.at(i) << texts.at(j) << "rule" << rule << "UTF-8" << fromBytes << "text"
                               << fromText;
            }
        }
        QCOMPARE(mismatches, 0);
    }

    // What SQLite may hand over is not always valid UTF-8 (a blob cast to
    // text, a file written by another program): the collation must read it as
    // QString does, not past its end.
    void brokenUtf8ReadsAsQStringReadsIt()
    {
        const QList<QByteArray> raw{"", "a", "\xc3", "\xc3(", "a\xc3", "\xc3\xa1", "\xc0\x80", "\xc1\xbf", "\xed\xa0\x80",
                                    "\xf0\x9f\x98", "\xf0\x9f\x98\x80", "a\xff", "\xff", "\x80", "a\x80z", "\xef\xbb\xbf",
                                    "\xef\xbb\xbf" "a", "\xef\xbb\xbf" "b", "\xdf\xbf", "\xe0\xa0\x80",
                                    QByteArray("a\0b", 3), QByteArray("\0", 1), "b", "B", "(", "\xc3\xa9", "\xc5\x91",
                                    "\xc5\x90", "\xdf\xbe"};
        // Behind a start both share, broken or not: the shared start is
        // passed over by bytes and the first letters that differ decide,
        // which must not change the answer either.
        QList<QByteArray> texts;
        for (const QByteArray& start : {QByteArray(), QByteArray("ab"), QByteArray("\xc3"), QByteArray("\xe2\x82"),
                                        QByteArray("\xe2\x82\xac"), QByteArray("\xef\xbb\xbf"), QByteArray("Fu\xcc")})
            for (const QByteArray& r : raw)
                texts << start + r;
        for (const QByteArray& a : texts)
            for (const QByteArray& b : texts) {
                const int rule = sign(SqliteExtensions::compareHungarianByRule(QString::fromUtf8(a), QString::fromUtf8(b)));
                if (sign(utf8(a, b)) != rule)
                    QFAIL(qPrintable(QString("%1 vs %2").arg(QString(a.toHex()), QString(b.toHex()))));
            }
    }

    void orderByFollowsTheRule()
    {
        QStringList texts = randomTexts(3000) + trickyTexts();
        texts.removeIf([](const QString& s) { return s.contains(QChar(0)); });
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "collation");
            db.setDatabaseName(":memory:");
            QVERIFY(db.open());
            QVERIFY(SqliteExtensions::registerOn(db));
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE t (nev TEXT)"));
            QVERIFY(db.transaction());
            QVERIFY(q.prepare("INSERT INTO t VALUES (?)"));
            for (const QString& s : texts) {
                q.bindValue(0, s);
                QVERIFY(q.exec());
            }
            QVERIFY(db.commit());
            QVERIFY(q.exec("SELECT nev FROM t ORDER BY nev COLLATE HU_CI"));
            QStringList sorted;
            while (q.next())
                sorted << q.value(0).toString();
            QCOMPARE(sorted.size(), texts.size());
            for (int i = 1; i < sorted.size(); ++i)
                if (SqliteExtensions::compareHungarianByRule(sorted.at(i - 1), sorted.at(i)) > 0)
                    QFAIL(qPrintable(sorted.at(i - 1) + " before " + sorted.at(i)));
            std::sort(texts.begin(), texts.end());
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(sorted, texts);
        }
        QSqlDatabase::removeDatabase("collation");
    }
};

QTEST_GUILESS_MAIN(TestHungarianCollation)
#include "tst_HungarianCollation.moc"
