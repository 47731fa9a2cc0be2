#pragma once

#include <QString>

// The room left on the disk that holds a path (a folder or a file in it),
// in bytes the user may still write; -1 when the system does not tell.
qint64 FreeDiskBytes(const QString& path);
// Whether two paths lie on one disk (their free room is shared).
bool SameDisk(const QString& a, const QString& b);
