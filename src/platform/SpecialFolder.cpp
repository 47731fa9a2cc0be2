/*
 * Each folder kind is mapped to a path from Qt's standard locations, except that on Windows the
 * ProgramData variable comes first for CommonAppData when it is set.
 */
#include "platform/SpecialFolder.h"

#include <QDir>
#include <QStandardPaths>

QString SpecialFolder(SpecialFolderKind kind)
{
    switch (kind) {
    case SpecialFolderKind::CommonAppData: {
#ifdef Q_OS_WIN
        const QString pd = qEnvironmentVariable("ProgramData");
        if (!pd.isEmpty())
            return QDir::cleanPath(pd);
#endif
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    case SpecialFolderKind::Documents:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    return {};
}
