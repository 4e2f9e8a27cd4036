/*
 * Puts one fixed prefix before storage names, so the application folder is called "beta-vadavuv".
 */
#include "vadavuv_config/storage_names.h"

namespace vadavuv {

QString storageNamespacePrefix() { return QStringLiteral("beta-"); }

QString namespacedStorageName(const QString& name) { return storageNamespacePrefix() + name; }

QString vadavuvStorageDirectoryName() { return namespacedStorageName(QStringLiteral("vadavuv")); }

}  // namespace vadavuv
