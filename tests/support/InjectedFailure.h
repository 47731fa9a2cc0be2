#pragma once

#include <QString>

// A failure planted in the store for a test: a trigger named injected that
// fails every matching row change with message, on either engine.
// timing is "BEFORE INSERT", "BEFORE UPDATE OF keszlet", ...; when a
// condition on NEW (SQLite's WHEN syntax, which the server shares), or empty.
void InjectFailure(const QString& timing, const QString& table, const QString& when, const QString& message);
void RemoveInjectedFailure(const QString& table);
