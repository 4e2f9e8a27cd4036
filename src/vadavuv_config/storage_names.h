#pragma once

#include <QString>

namespace vadavuv {

// Prefix that keeps files, folders and preference keys of builds installed side by side apart.
QString storageNamespacePrefix();

// The prefix followed by `name`, nothing else changed.
QString namespacedStorageName(const QString& name);

// Name of the application folder under the documents folder or a chosen folder.
QString vadavuvStorageDirectoryName();

}  // namespace vadavuv
