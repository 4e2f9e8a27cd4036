#pragma once

#include "utils/json.h"
#include "utils/json_reader.h"

#include <QString>

#include <optional>

namespace vadavuv {

// The document of a settings file, read through the bounded reader; its size is checked before
// anything is read. None when the file is absent or holds only blanks. Throws
// std::runtime_error with the reason in plain words ("nested deeper than 64 levels").
std::optional<Json> readStoredJsonFile(const QString& path, JsonLimits limits = kDefaultJsonLimits);

// Copies the file beside itself as "<path>.<tag>-yyyyMMdd-HHmmss" before a write replaces it (a
// copy of the same second counts). Returns the copy's path; throws std::runtime_error with
// `failure` when no copy can be made.
QString keepDatedCopy(const QString& path, const QString& tag, const std::string& failure);

}  // namespace vadavuv
