#include "utils/stored_json_file.h"

#include "utils/regular_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>
#include <string_view>

namespace vadavuv {

namespace {

QString mebibytes(qint64 bytes) { return QString::number(bytes >> 20) + QStringLiteral(" MiB"); }

// The link's end when it is a file of the link's own folder; none otherwise.
std::optional<QString> targetWithinFolder(const QString& path) {
  const QFileInfo link(path);
  const QString target = link.canonicalFilePath();
  if (target.isEmpty()) return std::nullopt;
  const QString folder = QDir(link.absolutePath()).canonicalPath();
  if (folder.isEmpty() || QFileInfo(target).absolutePath() != folder) return std::nullopt;
  return target;
}

}  // namespace

Result<std::optional<QByteArray>, QString> readRegularFile(const QString& path, qint64 maxBytes, FileLinks links) {
  QString opened = path;
  if (links == FileLinks::withinFolder && QFileInfo(path).isSymLink()) {
    const auto target = targetWithinFolder(path);
    if (!target) return Failure{QStringLiteral("it is a link out of its folder")};
    opened = *target;
  }
  // A link swapped in after the look above is refused by the open itself.
  RegularFile file = RegularFile::open(opened, links == FileLinks::followed);
  switch (file.refusal()) {
    case RegularFile::Refusal::none: break;
    case RegularFile::Refusal::missing: return Success{std::optional<QByteArray>()};
    case RegularFile::Refusal::link: return Failure{QStringLiteral("it is a link, not a file")};
    case RegularFile::Refusal::notRegular: return Failure{QStringLiteral("it is not a regular file")};
    case RegularFile::Refusal::unreadable: return Failure{file.systemError()};
  }
  if (file.size() > maxBytes) return Failure{QStringLiteral("it is larger than ") + mebibytes(maxBytes)};
  bool tooLarge = false;
  QString error;
  auto bytes = file.readAll(maxBytes, &tooLarge, &error);
  if (!bytes) {
    if (tooLarge) return Failure{QStringLiteral("it grew past ") + mebibytes(maxBytes) + QStringLiteral(" while read")};
    return Failure{error};
  }
  return Success{std::optional<QByteArray>(std::move(*bytes))};
}

std::optional<Json> readStoredJsonFile(const QString& path, JsonLimits limits) {
  auto read = readRegularFile(path, static_cast<qint64>(limits.maxBytes), FileLinks::withinFolder);
  if (read.isFailure()) throw std::runtime_error(read.error().toStdString());
  if (!read.value() || read.value()->trimmed().isEmpty()) return std::nullopt;
  const QByteArray& bytes = *read.value();
  auto doc = readJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), limits);
  if (doc.isFailure()) throw std::runtime_error(doc.error().message);
  return std::move(doc.value());
}

void checkStorableSize(const QByteArray& bytes, JsonLimits limits) {
  if (static_cast<std::size_t>(bytes.size()) > limits.maxBytes)
    throw std::runtime_error("it would be larger than " + mebibytes(static_cast<qint64>(limits.maxBytes)).toStdString());
}

QByteArray storableJsonText(const Json& value, JsonLimits limits) {
  // The reader counts the outermost value as one level, as jsonDepthWithin does.
  if (!jsonDepthWithin(value, limits.maxDepth))
    throw std::runtime_error("it would be nested deeper than " + std::to_string(limits.maxDepth) + " levels");
  QByteArray bytes = QByteArray::fromStdString(value.dump());
  checkStorableSize(bytes, limits);
  return bytes;
}

bool keepFileAs(const QString& path, const QString& kept) {
  const QFileInfo info(path);
  // A folder in the file's place is the user's: left where it is, and no write goes over it.
  if (info.isDir() && !info.isSymLink()) return false;
  // A pipe, a device or a link is moved aside, never opened: copying would read it.
  if (info.isSymLink() || !info.isFile()) return QFile::rename(path, kept);
  return QFile::copy(path, kept);
}

QString keepDatedCopy(const QString& path, const QString& tag, const std::string& failure) {
  const QString kept = path + QLatin1Char('.') + tag + QLatin1Char('-') +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  if (!QFileInfo::exists(kept) && !QFileInfo(kept).isSymLink() && !keepFileAs(path, kept)) throw std::runtime_error(failure);
  return kept;
}

}  // namespace vadavuv
