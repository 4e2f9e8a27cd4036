#pragma once

#include <QString>

namespace vadavuv::platform {

// The user's documents folder. Order: the override set below, VADAVUV_DOCUMENTS_DIR, the
// platform's documents location. Under the test runner without either, a per-process folder
// in the temporary folder, so tests never touch the real documents. Empty when unavailable.
QString documentsDirectory();

// The temporary folder: the override, VADAVUV_TEMP_DIR, then the platform's temporary folder.
QString temporaryDirectory();

// Empty text clears the override.
void setDocumentsDirectoryOverride(const QString& path);
void setTemporaryDirectoryOverride(const QString& path);

}  // namespace vadavuv::platform
