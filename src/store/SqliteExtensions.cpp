#include "store/SqliteExtensions.h"

#include <QString>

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

int compareTexts(const QString& a, const QString& b)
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

int huCollate(void*, int len1, const void* s1, int len2, const void* s2)
{
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), len1);
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), len2);
    return compareTexts(a, b);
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
sqlite3* handleOf(QSqlDatabase& db)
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

int compareHungarian(const QString& a, const QString& b)
{
    return compareTexts(a, b);
}

int compareHungarianPrefix(const QString& text, const QString& prefix)
{
    const qsizetype n = qMin(text.size(), prefix.size());
    for (qsizetype i = 0; i < n; ++i) {
        const uint a = weightOf(text.at(i)).primary;
        const uint b = weightOf(prefix.at(i)).primary;
        if (a != b)
            return a < b ? -1 : 1;
    }
    return text.size() < prefix.size() ? -1 : 0;
}

}

#endif
