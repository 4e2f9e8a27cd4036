#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vadavuv {

// The folders the stores and files of this run live in (the application folder and the settings
// folder), established at start. A write that finds one of them gone fails and says so: making
// it again would put an empty folder where the user's was (an unmounted drive, a folder moved
// away) and what was written there later would be lost when the real one came back.
void setStorageRoots(const QStringList& roots);
QStringList storageRoots();

// The established storage folder that holds `path` and no longer exists (or was made again: a
// folder counts by its device and inode, not its name); none when `path` lies in none of them or
// its storage folder is there.
std::optional<QString> missingStorageRootOf(const QString& path);
// An established storage folder that is `folder` or lies inside it and no longer exists: then
// `folder` is not made again.
std::optional<QString> missingStorageRootWithin(const QString& folder);
// The first established storage folder that no longer exists.
std::optional<QString> missingStorageRoot();

// Makes `path` (a folder) unless its storage folder is gone; `error` then says which one.
bool makeFolderInStorage(const QString& path, QString* error = nullptr);

// The words for a write refused because the storage folder `root` is gone.
QString storageFolderGoneText(const QString& root);

}  // namespace vadavuv
