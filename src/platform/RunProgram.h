#pragma once

#include <QString>
#include <QStringList>

// Runs a program with its arguments as a list, never through a shell, and
// waits for it. Its standard output goes into outputFile; environment holds
// extra NAME=value settings for the child alone (a password must never be
// an argument: every user of the machine can read the command lines).
// Returns false with the reason (the program's own error output) in error.
bool RunProgram(const QString& program, const QStringList& arguments, const QStringList& environment,
                const QString& outputFile, QString* error, int timeoutMs = -1);

// The full path of a program found on PATH or in the usual places of the
// PostgreSQL client programs; empty when none.
QString FindPostgresProgram(const QString& name);
