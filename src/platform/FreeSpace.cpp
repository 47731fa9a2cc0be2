#include "platform/FreeSpace.h"

#include <QStorageInfo>

qint64 FreeDiskBytes(const QString& path)
{
    // QStorageInfo asks statvfs or GetDiskFreeSpaceEx: the room left to
    // this user, not the root's reserve.
    const QStorageInfo info(path);
    return info.isValid() && info.isReady() ? info.bytesAvailable() : -1;
}

bool SameDisk(const QString& a, const QString& b)
{
    const QStorageInfo x(a);
    const QStorageInfo y(b);
    return x.isValid() && y.isValid() && x.rootPath() == y.rootPath() && x.device() == y.device();
}
