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
