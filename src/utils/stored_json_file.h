#pragma once

#include "utils/json.h"
#include "utils/json_reader.h"
#include "utils/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vadavuv {

// How a file's own name may be a link: refused, followed to a file of the same folder (the
// settings folder's own files), or followed anywhere (a file the user picked). Whatever it
// leads to must be a regular file.
enum class FileLinks { refused, withinFolder, followed };

// The bytes of a file read whole: only a regular file (a pipe would hold the reader for ever,
// a device would never end), opened without blocking, refused by its size before a byte is read
// and read to `maxBytes` at most. Nothing when there is no such file. The failure says why in
// plain words ("it is not a regular file", "it is larger than 64 MiB").
Result<std::optional<QByteArray>, QString> readRegularFile(const QString& path, qint64 maxBytes, FileLinks links);

// The document of a settings file, read through the bounded reader and readRegularFile (links
// only within its folder). None when the file is absent or holds only blanks. Throws
// std::runtime_error with the reason in plain words ("nested deeper than 64 levels").
std::optional<Json> readStoredJsonFile(const QString& path, JsonLimits limits = kDefaultJsonLimits);

// The compact text of `value` for a stored file, refused (std::runtime_error "it would be larger
// than 64 MiB", "it would be nested deeper than 64 levels") when the file's reader would refuse
// it: a writer never stores what its own reader cannot read back.
QByteArray storableJsonText(const Json& value, JsonLimits limits = kDefaultJsonLimits);
// The same check for text already made.
void checkStorableSize(const QByteArray& bytes, JsonLimits limits = kDefaultJsonLimits);

// Keeps `path` as `kept`: a regular file by a copy, anything else (a pipe, a device, a link) by
// moving it, as reading it to copy could block or never end. False when neither could be done,
// and for a folder in the file's place, which stays as it is.
bool keepFileAs(const QString& path, const QString& kept);

// Keeps the file beside itself as "<path>.<tag>-yyyyMMdd-HHmmss" (keepFileAs) before a write
// replaces it (a copy of the same second counts). Returns the copy's path; throws
// std::runtime_error with `failure` when no copy can be made.
QString keepDatedCopy(const QString& path, const QString& tag, const std::string& failure);

}  // namespace vadavuv
