#include "store/SqliteExtensions.h"

#include <QString>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// Built twice: into the programs, and on its own as a loadable SQLite
// extension (kelvora_hu) so that the sqlite3 shell and database browsers can
// read a store whose indexes use HU_CI. In the extension every SQLite call
// goes through the routines the loading program hands over.
#ifdef KELVORA_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1
#else
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>
#endif

namespace {

struct Weight {
    uint primary;
    uint secondary;
};

// Letters sort in the Hungarian alphabet's order: the long and short vowel
// share a place (á with a), while ö/ő and ü/ű follow o and u.
Weight weightOf(QChar ch)
{
    QChar c = ch.toLower();
    uint secondary = 0;
    switch (c.unicode()) {
    case u'ö': return {1000u + (u'o' - u'a') * 4u + 2u, 0};
    case u'ő': return {1000u + (u'o' - u'a') * 4u + 2u, 1};
    case u'ü': return {1000u + (u'u' - u'a') * 4u + 2u, 0};
    case u'ű': return {1000u + (u'u' - u'a') * 4u + 2u, 1};
    default: break;
    }
    if (c.unicode() > 127 && c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        if (!d.isEmpty() && d.at(0).unicode() < 128) {
            c = d.at(0).toLower();
            secondary = 1;
        }
    }
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return {1000u + (u - u'a') * 4u, secondary};
    if (u < 128)
        return {u, 0};
    return {100000u + u, 0};
}

// The rule itself, a letter at a time: the first letter that differs
// decides; a text that is the start of the other comes first; texts equal
// but for accent marks order by the first mark. The faster paths below must
// give its answer for every pair of texts.
[[maybe_unused]] int compareByRule(const QString& a, const QString& b)
{
    const qsizetype n = qMin(a.size(), b.size());
    int secondary = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const Weight wa = weightOf(a.at(i));
        const Weight wb = weightOf(b.at(i));
        if (wa.primary != wb.primary)
            return wa.primary < wb.primary ? -1 : 1;
        if (secondary == 0 && wa.secondary != wb.secondary)
            secondary = wa.secondary < wb.secondary ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return secondary;
}

// weightOf packed into one number: the primary weight above, the accent
// bit below, so that equal packed weights mean equal letters.
inline uint packed(Weight w)
{
    return (w.primary << 1) | w.secondary;
}

// Every code point UTF-8 writes in one or two bytes (ASCII, the Latin
// letters with their accents, Greek, Cyrillic) weighed once by weightOf
// itself, so the table cannot drift from the rule it caches.
constexpr uint kTableSize = 0x800;

std::array<uint, kTableSize> buildWeightTable()
{
    std::array<uint, kTableSize> t{};
    for (uint u = 0; u < kTableSize; ++u)
        t[u] = packed(weightOf(QChar(char16_t(u))));
    return t;
}

// Filled when the program (or the extension) is loaded: the collation is
// called millions of times in one sort and asks no question each time.
const std::array<uint, kTableSize> kWeights = buildWeightTable();

inline const uint* weightTable()
{
    return kWeights.data();
}

inline uint packedWeight(QChar ch, const uint* table)
{
    const char16_t u = ch.unicode();
    return u < kTableSize ? table[u] : packed(weightOf(ch));
}

// compareByRule with the weights read from the table.
int compareTexts(const QString& a, const QString& b)
{
    const uint* table = weightTable();
    const qsizetype n = qMin(a.size(), b.size());
    int secondary = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (a.at(i) == b.at(i))
            continue;
        const uint wa = packedWeight(a.at(i), table);
        const uint wb = packedWeight(b.at(i), table);
        if ((wa >> 1) != (wb >> 1))
            return (wa >> 1) < (wb >> 1) ? -1 : 1;
        if (secondary == 0 && wa != wb)
            secondary = wa < wb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return secondary;
}

// Reads one code point of one or two bytes; false for anything else (three
// and four byte characters, broken sequences), which the slow path reads
// the way QString does.
inline bool nextShort(const unsigned char* s, int n, int& i, uint& out)
{
    const uint x = s[i];
    if (x < 0x80) {
        out = x;
        ++i;
        return true;
    }
    if (x >= 0xC2 && x <= 0xDF && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
        out = ((x & 0x1F) << 6) | (s[i + 1] & 0x3F);
        i += 2;
        return true;
    }
    return false;
}

// The first byte where a and b differ, n when the first n bytes agree.
// Names in a sorted list share long starts, so they are compared eight
// bytes at a time.
inline int firstDifference(const unsigned char* a, const unsigned char* b, int n)
{
    int k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        if (n >= 8) {
            // The last eight bytes are read overlapping the ones before, which
            // agree, rather than one at a time.
            for (;; k += 8) {
                if (k + 8 > n)
                    k = n - 8;
                std::uint64_t wa;
                std::uint64_t wb;
                std::memcpy(&wa, a + k, 8);
                std::memcpy(&wb, b + k, 8);
                if (wa != wb)
                    return k + (std::countr_zero(wa ^ wb) >> 3);
                if (k + 8 == n)
                    return n;
            }
        }
    }
    while (k < n && a[k] == b[k])
        ++k;
    return k;
}

// The collation straight on SQLite's UTF-8 from the start of the character
// at or before byte k where the two texts part, the same comparison as
// compareTexts: inside the table each code point is one UTF-16 unit, so
// positions and lengths agree. Returns false when a text leaves the table
// before the comparison is decided.
bool compareShortFrom(const unsigned char* a, int na, const unsigned char* b, int nb, int k, int& result)
{
    const uint* table = weightTable();
    while (k > 0 && ((k < na && (a[k] & 0xC0) == 0x80) || (k < nb && (b[k] & 0xC0) == 0x80)))
        --k;
    int i = k;
    int j = k;
    int secondary = 0;
    while (i < na && j < nb) {
        uint ca = a[i];
        uint cb = b[j];
        if (ca == cb && ca < 0x80) {
            ++i;
            ++j;
            continue;
        }
        if (!nextShort(a, na, i, ca) || !nextShort(b, nb, j, cb))
            return false;
        if (ca == cb)
            continue;
        const uint wa = table[ca];
        const uint wb = table[cb];
        if ((wa >> 1) != (wb >> 1)) {
            result = (wa >> 1) < (wb >> 1) ? -1 : 1;
            return true;
        }
        if (secondary == 0)
            secondary = wa < wb ? -1 : (wa > wb ? 1 : 0);
    }
    if (i == na && j == nb) {
        result = secondary;
        return true;
    }
    // One text is the start of the other; the rest must read inside the
    // table too, or its length in UTF-16 units is the slow path's to judge.
    const unsigned char* rest = i < na ? a : b;
    const int n = i < na ? na : nb;
    k = i < na ? i : j;
    uint c;
    while (k < n)
        if (!nextShort(rest, n, k, c))
            return false;
    result = i < na ? 1 : -1;
    return true;
}

// Everything but the first difference, kept out of line so that the path
// most comparisons take stays small.
Q_NEVER_INLINE int compareUtf8From(const char* s1, int len1, const char* s2, int len2, int k)
{
    int result = 0;
    if (compareShortFrom(reinterpret_cast<const unsigned char*>(s1), len1, reinterpret_cast<const unsigned char*>(s2),
                         len2, k, result))
        return result;
    return compareTexts(QString::fromUtf8(s1, len1), QString::fromUtf8(s2, len2));
}

// The code point of one or two bytes at s[i], kTableSize for anything else.
inline uint shortCharAt(const unsigned char* s, int n, int i)
{
    uint c;
    return nextShort(s, n, i, c) ? c : kTableSize;
}

inline int compareUtf8(const char* s1, int len1, const char* s2, int len2)
{
    const auto* a = reinterpret_cast<const unsigned char*>(s1);
    const auto* b = reinterpret_cast<const unsigned char*>(s2);
    // Equal bytes weigh equally and read as equal characters whatever they
    // are (a broken sequence too), so the shared start is passed over whole.
    const int shorter = qMin(len1, len2);
    const int k = firstDifference(a, b, shorter);
    if (k == shorter) {
        if (len1 == len2)
            return 0;
    } else {
        // Most pairs a sort meets are decided by the character where they
        // part. It starts one byte earlier when the first differing bytes
        // continue a sequence both texts share. A character of one or two
        // bytes ends any broken sequence before it alike in both texts, so
        // the two stand at the same place and a different letter decides
        // whatever follows.
        const int at = (a[k] & 0xC0) == 0x80 || (b[k] & 0xC0) == 0x80 ? k - 1 : k;
        if (at >= 0) {
            const uint ca = shortCharAt(a, len1, at);
            const uint cb = shortCharAt(b, len2, at);
            if (ca < kTableSize && cb < kTableSize) {
                const uint* table = weightTable();
                const uint pa = table[ca] >> 1;
                const uint pb = table[cb] >> 1;
                if (pa != pb)
                    return pa < pb ? -1 : 1;
            }
        }
    }
    return compareUtf8From(s1, len1, s2, len2, k);
}

int huCollate(void*, int len1, const void* s1, int len2, const void* s2)
{
    return compareUtf8(static_cast<const char*>(s1), len1, static_cast<const char*>(s2), len2);
}

void caseFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool upper)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QString s = QString::fromUtf8(text, bytes);
    const QByteArray out = (upper ? s.toUpper() : s.toLower()).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void upperFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    caseFunction(ctx, argc, argv, true);
}

void lowerFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    caseFunction(ctx, argc, argv, false);
}

bool registerOnHandle(sqlite3* h)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    bool ok = sqlite3_create_function(h, "upper", 1, flags, nullptr, upperFunction, nullptr, nullptr) == SQLITE_OK;
    ok = sqlite3_create_function(h, "lower", 1, flags, nullptr, lowerFunction, nullptr, nullptr) == SQLITE_OK && ok;
    ok = sqlite3_create_collation(h, "HU_CI", SQLITE_UTF8, nullptr, huCollate) == SQLITE_OK && ok;
    return ok;
}

#ifndef KELVORA_SQLITE_EXTENSION
sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}
#endif

} // namespace

#ifdef KELVORA_SQLITE_EXTENSION

// The entry point SQLite derives from the file name kelvora_hu, and the
// generic one for a loader that is told no name.
extern "C" Q_DECL_EXPORT int sqlite3_kelvorahu_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    if (!registerOnHandle(db)) {
        if (errorMessage)
            *errorMessage = sqlite3_mprintf("kelvora_hu: the functions could not be registered");
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

extern "C" Q_DECL_EXPORT int sqlite3_extension_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api)
{
    return sqlite3_kelvorahu_init(db, errorMessage, api);
}

#else

namespace SqliteExtensions {

bool registerOn(QSqlDatabase& db)
{
    sqlite3* h = handleOf(db);
    return h && registerOnHandle(h);
}

sqlite3* nativeHandle(const QSqlDatabase& db)
{
    return handleOf(db);
}

int compareHungarian(const QString& a, const QString& b)
{
    return compareTexts(a, b);
}

int compareHungarianUtf8(const char* a, int aBytes, const char* b, int bBytes)
{
    return compareUtf8(a, aBytes, b, bBytes);
}

int compareHungarianByRule(const QString& a, const QString& b)
{
    return compareByRule(a, b);
}

int compareHungarianPrefix(const QString& text, const QString& prefix)
{
    const uint* table = weightTable();
    const qsizetype n = qMin(text.size(), prefix.size());
    for (qsizetype i = 0; i < n; ++i) {
        const uint a = packedWeight(text.at(i), table) >> 1;
        const uint b = packedWeight(prefix.at(i), table) >> 1;
        if (a != b)
            return a < b ? -1 : 1;
    }
    return text.size() < prefix.size() ? -1 : 0;
}

}

#endif
