#include "utils/stored_json_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>
#include <string_view>

namespace vadavuv {

std::optional<Json> readStoredJsonFile(const QString& path, JsonLimits limits) {
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
  if (static_cast<std::size_t>(file.size()) > limits.maxBytes)
    throw std::runtime_error("larger than " + std::to_string(limits.maxBytes >> 20) + " MiB");
  // One byte past the bound tells a file that grew since its size was read.
  const QByteArray bytes = file.read(static_cast<qint64>(limits.maxBytes) + 1);
  if (bytes.trimmed().isEmpty()) return std::nullopt;
  auto doc = readJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), limits);
  if (doc.isFailure()) throw std::runtime_error(doc.error().message);
  return std::move(doc.value());
}

QString keepDatedCopy(const QString& path, const QString& tag, const std::string& failure) {
  const QString kept = path + QLatin1Char('.') + tag + QLatin1Char('-') +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  if (!QFileInfo::exists(kept) && !QFile::copy(path, kept)) throw std::runtime_error(failure);
  return kept;
}

}  // namespace vadavuv
