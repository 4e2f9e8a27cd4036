#include "features/planning/repositories/planning_record_file.h"

#include "utils/json_reader.h"
#include "utils/refused_documents.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace vadavuv::planning {

namespace {

std::shared_ptr<std::recursive_mutex> planningFileLock(const QString& path) {
  static std::mutex registryMutex;
  static std::map<QString, std::shared_ptr<std::recursive_mutex>> locks;
  std::lock_guard guard(registryMutex);
  auto& lock = locks[QDir::cleanPath(path)];
  if (!lock) lock = std::make_shared<std::recursive_mutex>();
  return lock;
}

}  // namespace

PlanningJsonFile::PlanningJsonFile(QString directory, QString fileName)
    : directory_(std::move(directory)), fileName_(std::move(fileName)), mutex_(planningFileLock(path())) {}

QString PlanningJsonFile::path() const { return directory_ + QLatin1Char('/') + fileName_; }

void PlanningJsonFile::refuse(const QString& reason) const {
  throw PlanningFileError(RefusedDocument{fileName_, reason}.text().toStdString());
}

PlanningJsonFile::Content PlanningJsonFile::read() const {
  Content out;
  if (!hasDirectory()) return out;
  QFile file(path());
  if (!file.exists()) return out;
  if (!file.open(QIODevice::ReadOnly)) {
    out.refusal = file.errorString();
    return out;
  }
  // The size first, and never more read than the limit allows: a huge file is refused unread.
  const auto maxBytes = static_cast<qint64>(kDefaultJsonLimits.maxBytes);
  const QString tooLarge = QStringLiteral("it is larger than 64 MiB");
  if (file.size() > maxBytes) {
    out.refusal = tooLarge;
    return out;
  }
  const QByteArray bytes = file.read(maxBytes + 1);
  if (bytes.size() > maxBytes) {
    out.refusal = tooLarge;
    return out;
  }
  if (file.error() != QFileDevice::NoError) {
    out.refusal = file.errorString();
    return out;
  }
  if (bytes.isEmpty()) return out;
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString decoded = decoder.decode(bytes);  // the decoding runs only when its result is taken
  (void)decoded;
  if (decoder.hasError()) {
    out.refusal = QStringLiteral("it is not UTF-8 text");
    return out;
  }
  auto doc = readJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (doc.isFailure()) {
    out.refusal = QStringLiteral("it is ") + QString::fromStdString(doc.error().message);
    return out;
  }
  if (!doc.value().is_array()) {
    out.refusal = QStringLiteral("it does not hold a list");
    return out;
  }
  out.array = std::move(doc.value());
  return out;
}

void PlanningJsonFile::writeAtomically(const Json& array) const {
  if (!hasDirectory()) refuse(QStringLiteral("there is no settings folder to keep it in"));
  if (!QDir().mkpath(directory_)) throw PlanningFileError("cannot create the folder of " + fileName_.toStdString());
  const QByteArray bytes = QByteArray::fromStdString(array.dump());
  QSaveFile file(path());
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw PlanningFileError("cannot write " + fileName_.toStdString() + ": " + file.errorString().toStdString());
  }
}

}  // namespace vadavuv::planning
