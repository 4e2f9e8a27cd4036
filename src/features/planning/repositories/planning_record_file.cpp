#include "features/planning/repositories/planning_record_file.h"

#include "utils/storage_folder.h"
#include "utils/json_reader.h"
#include "utils/refused_documents.h"
#include "utils/stored_file_writer.h"
#include "utils/stored_json_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStringDecoder>

#include <algorithm>
#include <string>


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
  // Never more read than the limit allows, and never a pipe or a device: a huge file is refused
  // unread, a pipe would hold the window (waiting on this file's lock) for ever.
  auto read = readRegularFile(path(), static_cast<qint64>(kDefaultJsonLimits.maxBytes), FileLinks::withinFolder);
  if (read.isFailure()) {
    out.refusal = read.error();
    return out;
  }
  if (read.value() && !read.value()->isEmpty()) out.bytes = std::move(*read.value());
  return out;
}

QByteArray fileDigest(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256); }

PlanningJsonFile::ListText::ListText(const PlanningJsonFile& file, std::size_t expectedSize) : file_(file) {
  text_.reserve(static_cast<qsizetype>(std::min(expectedSize, kDefaultJsonLimits.maxBytes + 1)));
}

void PlanningJsonFile::ListText::append(const Json& item) {
  // The list is the outermost level, so each item has one level less. Past either limit no more
  // text is made, but every item is still looked at: a deeper one is the reason given first.
  if (tooDeep_) return;
  if (!jsonDepthWithin(item, kDefaultJsonLimits.maxDepth - 1)) {
    tooDeep_ = true;
    text_ = QByteArray();
    return;
  }
  if (tooLarge_) return;
  if (!empty_) text_ += ',';
  empty_ = false;
  const std::string itemText = item.dump();
  text_.append(itemText.data(), static_cast<qsizetype>(itemText.size()));
  // With the closing bracket still to come.
  if (static_cast<std::size_t>(text_.size()) + 1 > kDefaultJsonLimits.maxBytes) {
    tooLarge_ = true;
    text_ = QByteArray();
  }
}

QByteArray PlanningJsonFile::ListText::finish() {
  // What the reader would refuse is not written: the file stays as it was.
  const std::string unchanged = file_.fileName().toStdString() + " was not changed: ";
  if (tooDeep_)
    throw PlanningFileError(unchanged + "it would be nested deeper than " + std::to_string(kDefaultJsonLimits.maxDepth) +
                            " levels");
  if (tooLarge_)
    throw PlanningFileError(unchanged + "it would be larger than " + std::to_string(kDefaultJsonLimits.maxBytes >> 20) +
                            " MiB");
  text_ += ']';
  return std::move(text_);
}

void PlanningJsonFile::writeAtomically(const QByteArray& bytes) const {
  if (!hasDirectory()) refuse(QStringLiteral("there is no settings folder to keep it in"));
  if (QString why; !makeFolderInStorage(directory_, &why)) throw PlanningFileError(fileName_.toStdString() + ": " + why.toStdString());
  if (const auto written = writeStoredFile(path(), bytes); written.isFailure())
    throw PlanningFileError("cannot write " + fileName_.toStdString() + ": " + written.error().toStdString());
}

}  // namespace vadavuv::planning
