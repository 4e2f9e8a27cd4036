#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::licenses {

// One group of libraries that share a licence text.
struct LicenseEntry {
  QStringList packages;
  QStringList paragraphs;
};

// The libraries compiled into or shipped with this build, in registry order.
const std::vector<LicenseEntry>& licenseEntries();

// The export text: per entry "Package: " + names, a 40-character rule, the paragraphs, then an
// empty line, an 80-character double rule and another empty line.
QString licensesExportText(const std::vector<LicenseEntry>& entries);

// Asks for a folder; absent when the user cancels. The screens' picker is the platform's
// dialog (`pickFolderWithDialog`, licenses_page.h).
using FolderPicker = std::function<std::optional<QString>()>;

// Writes "licenses.txt" (UTF-8, replacing an earlier one) into the folder `picker` gives.
// Cancelling writes nothing. Raises std::runtime_error when the file cannot be written.
// Returns the written path, or absent when cancelled.
std::optional<QString> exportLicensesToFile(const FolderPicker& picker,
                                            const std::vector<LicenseEntry>& entries = licenseEntries());

}  // namespace vadavuv::licenses
