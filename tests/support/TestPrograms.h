#pragma once

#include <QString>
#include <QtGlobal>

// The programs a test starts: our own helpers, built beside the test
// programs, and the independent readers of the host (pdftotext, xlrd, the
// sqlite3 shell, unzip, psql, zbarimg, cupsd, an SMTP server in Python).
//
// The readers are Linux programs. A Windows test program under Wine cannot
// count on starting one (Wine starts some, but pipes and exit codes do not
// come back reliably), so a check that needs one skips itself there with
// its reason; the Linux run of the same test makes the check.

// A helper program of the tests ("posting_helper", "seat_helper") by name.
QString TestHelperProgram(const QString& name);

#ifdef Q_OS_WIN
#define KELVORA_TEST_HOST_READER_SKIP 1
#define REQUIRE_HOST_READER(what) \
    QSKIP("the Linux reader " what " cannot be started from a Windows program under Wine; the Linux run checks it")
#else
#define REQUIRE_HOST_READER(what) \
    do {                          \
    } while (false)
#endif

// Wine has none of Windows' own fonts, so a check of what fits where (a
// column's width against its text) measures fonts no desk has; the Linux
// run checks the layout.
#ifdef Q_OS_WIN
#define SKIP_FONT_LAYOUT_UNDER_WINE() \
    QSKIP("Wine lacks the Windows fonts this layout is measured in; the Linux run checks it")
#else
#define SKIP_FONT_LAYOUT_UNDER_WINE() \
    do {                              \
    } while (false)
#endif

// A server store's archive and restore run PostgreSQL's pg_dump and psql;
// a Windows seat finds them where PostgreSQL's installer puts them, and
// under Wine there are none.
#define REQUIRE_PG_DUMP_ON_SERVER()                                                 \
    do {                                                                            \
        if (TestFolder::onServer() && FindPostgresProgram(QStringLiteral("pg_dump")).isEmpty()) \
            REQUIRE_HOST_READER("pg_dump");                                         \
    } while (false)
