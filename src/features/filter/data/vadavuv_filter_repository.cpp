/*
 * Keeps the saved filter sets as one JSON list in a single file and rewrites that whole list on a
 * change. The public operations take the mutex and then call read() and write(), which take no
 * lock themselves. A change reads the stored list, edits it in memory and writes it back, so a
 * file that read() refuses stops the change before anything is written. Failures reach the caller
 * as exceptions.
 */
#include "features/filter/data/vadavuv_filter_repository.h"

#include "utils/stored_file_writer.h"
#include "utils/storage_folder.h"
#include "utils/json_reader.h"
#include "utils/refused_documents.h"
#include "utils/stored_json_file.h"
#include "utils/uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>

namespace vadavuv::filter {

FileVadavuvFilterRepository::FileVadavuvFilterRepository(QString settingsDirectory)
    : directory_(std::move(settingsDirectory)), mutex_(std::make_unique<QMutex>()) {}

FileVadavuvFilterRepository::~FileVadavuvFilterRepository() = default;

QString FileVadavuvFilterRepository::filePath() const {
  return directory_ + QLatin1Char('/') + QString::fromLatin1(kFileName);
}

namespace {

// The user is told which file and why in plain words; the path and the decoder's own texts
// go to nobody.
[[noreturn]] void refuseSavedFilterFile(const QString& reason) {
  throw SavedFilterFileError(
      RefusedDocument{QString::fromLatin1(FileVadavuvFilterRepository::kFileName), reason}.text().toStdString());
}

}  // namespace

std::vector<SavedVadavuvFilter> FileVadavuvFilterRepository::read() const {
  // The size first, never more read than the reader's limit, never a pipe or a device.
  auto read = readRegularFile(filePath(), static_cast<qint64>(kDefaultJsonLimits.maxBytes), FileLinks::withinFolder);
  if (read.isFailure()) refuseSavedFilterFile(read.error());
  if (!read.value()) return {};
  const QByteArray& bytes = *read.value();
  // The decoded text serves only the UTF-8 check and the empty test; the parser below gets the raw
  // bytes.
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) refuseSavedFilterFile(QStringLiteral("it is not UTF-8 text"));
  if (text.isEmpty()) return {};
  auto doc = readJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (doc.isFailure()) refuseSavedFilterFile(QStringLiteral("it is ") + QString::fromStdString(doc.error().message));
  if (!doc.value().is_array()) refuseSavedFilterFile(QStringLiteral("it does not hold a list of saved filters"));
  std::vector<SavedVadavuvFilter> out;
  out.reserve(doc.value().size());
  // One bad entry refuses the whole file: a shortened list would lose that entry for good at the
  // next write.
  try {
    for (const Json& item : doc.value()) out.push_back(SavedVadavuvFilter::fromMap(item));
  } catch (const std::exception&) {
    refuseSavedFilterFile(QStringLiteral("a saved filter in it is not in the expected form"));
  }
  return out;
}

void FileVadavuvFilterRepository::write(const std::vector<SavedVadavuvFilter>& filters) const {
  Json list = Json::array();
  for (const auto& f : filters) list.push_back(f.toMap());
  // What the reader would refuse is not written.
  QByteArray bytes;
  // The text is built before the folder or the file is touched, so a list that cannot be stored
  // changes nothing on disk.
  try {
    bytes = storableJsonText(list);
  } catch (const std::exception& e) {
    throw SavedFilterFileError(std::string(kFileName) + " was not changed: " + e.what());
  }
  if (QString why; !makeFolderInStorage(directory_, &why)) throw SavedFilterFileError(why.toStdString());
  if (const auto written = writeStoredFile(filePath(), bytes); written.isFailure())
    throw SavedFilterFileError("cannot write " + filePath().toStdString() + ": " + written.error().toStdString());
}

std::vector<SavedVadavuvFilter> FileVadavuvFilterRepository::getFilters() {
  QMutexLocker lock(mutex_.get());
  return read();
}

void FileVadavuvFilterRepository::saveFilter(const QString& name, const std::vector<ui::VadavuvFilter>& filters) {
  // Held across both the read and the write; otherwise two threads could start from the same list
  // and the later write would drop the other's set. QMutex is not recursive here, so calling
  // getFilters() under this lock would deadlock.
  QMutexLocker lock(mutex_.get());
  auto list = read();
  list.emplace_back(Uuid().v1(), name, filters);
  write(list);
}

void FileVadavuvFilterRepository::deleteFilter(const QString& id) {
  QMutexLocker lock(mutex_.get());
  // Without a file there is nothing to remove, and none is created just to hold an empty list.
  if (!QFileInfo::exists(filePath())) return;
  auto list = read();
  std::vector<SavedVadavuvFilter> kept;
  for (auto& f : list)
    if (f.id() != id) kept.push_back(std::move(f));
  write(kept);
}

}  // namespace vadavuv::filter
