#pragma once

#include <QString>

// The zip archive of a whole data folder, used by the archive of the main
// program and by the maintenance tool before it changes anything.
namespace FolderZip {

// Packs every file of folder (subfolders included) into zipFile at maximum
// compression, with paths relative to folder. A file of that name is
// replaced only when the new archive is complete: on failure the previous
// file stays as it was, error receives the reason and false is returned.
bool zipFolder(const QString& folder, const QString& zipFile, QString* error);

}
