#include "features/planning/repositories/planning_record_file.h"

#include "utils/storage_folder.h"
#include "utils/json_reader.h"
#include "utils/refused_documents.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>


namespace vadavuv::planning {

struct PlanningJsonFile::Shared {
  std::recursive_mutex mutex;
};

namespace {

std::shared_ptr<PlanningJsonFile::Shared> sharedFileState(const QString& path) {
  static std::mutex registryMutex;
  static std::map<QString, std::shared_ptr<PlanningJsonFile::Shared>> states;
  std::lock_guard guard(registryMutex);
  auto& state = states[QDir::cleanPath(path)];
  if (!state) state = std::make_shared<PlanningJsonFile::Shared>();
  return state;
}

}  // namespace

PlanningJsonFile::PlanningJsonFile(QString directory, QString fileName)
    : directory_(std::move(directory)), fileName_(std::move(fileName)), shared_(sharedFileState(path())) {}

QString PlanningJsonFile::path() const { return directory_ + QLatin1Char('/') + fileName_; }

std::recursive_mutex& PlanningJsonFile::mutex() const { return shared_->mutex; }

std::optional<QString> readPlanningArray(std::string_view text, const std::function<void(const RecordValue&)>& onItem) {
  if (text.size() > kDefaultJsonLimits.maxBytes) return QStringLiteral("it is larger than 64 MiB");
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString decoded = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  (void)decoded;  // the decoding runs only when its result is taken
  if (decoder.hasError()) return QStringLiteral("it is not UTF-8 text");
  const auto outcome = readRecordArray(text, kDefaultJsonLimits.maxDepth, kPlanningRecordMaxValues, onItem);
  switch (outcome.kind) {
    case RecordArrayOutcome::Kind::read:
      return std::nullopt;
    case RecordArrayOutcome::Kind::tooDeep:
      return QStringLiteral("it is nested deeper than ") + QString::number(kDefaultJsonLimits.maxDepth) + QStringLiteral(" levels");
    case RecordArrayOutcome::Kind::tooLarge:
      return QStringLiteral("a record in it holds more than ") + QString::number(kPlanningRecordMaxValues) +
             QStringLiteral(" values");
    case RecordArrayOutcome::Kind::syntax:
      return QStringLiteral("it is not valid JSON (at byte ") + QString::number(outcome.position) + QLatin1Char(')');
    case RecordArrayOutcome::Kind::notAList:
      return QStringLiteral("it does not hold a list");
  }
  return std::nullopt;
}

void PlanningJsonFile::refuse(const QString& reason) const {
  throw PlanningFileError(RefusedDocument{fileName_, reason}.text().toStdString());
}

PlanningJsonFile::Bytes PlanningJsonFile::readBytes() const {
  Bytes out;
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
  QByteArray bytes = file.read(maxBytes + 1);
  if (bytes.size() > maxBytes) {
    out.refusal = tooLarge;
    return out;
  }
  if (file.error() != QFileDevice::NoError) {
    out.refusal = file.errorString();
    return out;
  }
  if (bytes.isEmpty()) return out;
  out.bytes = std::move(bytes);
  return out;
}

QByteArray PlanningJsonFile::writeAtomically(const Json& array) const {
  if (!hasDirectory()) refuse(QStringLiteral("there is no settings folder to keep it in"));
  if (QString why; !makeFolderInStorage(directory_, &why)) throw PlanningFileError(fileName_.toStdString() + ": " + why.toStdString());
  const QByteArray bytes = QByteArray::fromStdString(array.dump());
  QSaveFile file(path());
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw PlanningFileError("cannot write " + fileName_.toStdString() + ": " + file.errorString().toStdString());
  return bytes;
}

}  // namespace vadavuv::planning
