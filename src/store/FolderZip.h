#pragma once

#include <QString>

#include <functional>

// The zip archive of a whole data folder, used by the archive of the main
// program and by the maintenance tool before it changes anything.
namespace FolderZip {

// Packs every file of folder (subfolders included) into zipFile at maximum
// compression, with paths relative to folder. A file of that name is
// replaced only when the new archive is complete: on failure the previous
// file stays as it was, error receives the reason and false is returned.
// progress, when given, hears the share done (0 to 1) while the archive is
// written; a large store takes a while at maximum compression.
bool zipFolder(const QString& folder, const QString& zipFile, QString* error,
               const std::function<void(double)>& progress = {});

}
