#include "features/filter/data/vadavuv_filter_repository.h"

#include "utils/uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStringDecoder>

namespace vadavuv::filter {

FileVadavuvFilterRepository::FileVadavuvFilterRepository(QString settingsDirectory)
    : directory_(std::move(settingsDirectory)), mutex_(std::make_unique<QMutex>()) {}

FileVadavuvFilterRepository::~FileVadavuvFilterRepository() = default;

QString FileVadavuvFilterRepository::filePath() const {
  return directory_ + QLatin1Char('/') + QString::fromLatin1(kFileName);
}

std::vector<SavedVadavuvFilter> FileVadavuvFilterRepository::read(bool strict) const {
  QFile file(filePath());
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly)) {
    throw SavedFilterFileError("cannot read " + filePath().toStdString() + ": " + file.errorString().toStdString());
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    throw SavedFilterFileError("cannot read " + filePath().toStdString() + ": " + file.errorString().toStdString());
  }
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) throw SavedFilterFileError(filePath().toStdString() + " is not UTF-8 text");
  if (text.isEmpty()) return {};
  try {
    const Json doc = Json::parse(text.toStdString());
    if (!doc.is_array()) throw SavedFilterFileError("the content is not a list of saved filters");
    std::vector<SavedVadavuvFilter> out;
    out.reserve(doc.size());
    for (const Json& item : doc) out.push_back(SavedVadavuvFilter::fromMap(item));
    return out;
  } catch (const std::exception& e) {
    if (!strict) return {};
    throw SavedFilterFileError(filePath().toStdString() + " cannot be decoded (" + e.what() +
                               "); it is left as it is");
  }
}

void FileVadavuvFilterRepository::write(const std::vector<SavedVadavuvFilter>& filters) const {
  if (!QDir().mkpath(directory_)) throw SavedFilterFileError("cannot create the folder " + directory_.toStdString());
  Json list = Json::array();
  for (const auto& f : filters) list.push_back(f.toMap());
  const QByteArray bytes = QByteArray::fromStdString(list.dump());
  // Written beside the file and renamed over it, so a failure leaves the old file whole.
  QSaveFile file(filePath());
  if (!file.open(QIODevice::WriteOnly)) {
    throw SavedFilterFileError("cannot write " + filePath().toStdString() + ": " + file.errorString().toStdString());
  }
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    throw SavedFilterFileError("cannot write " + filePath().toStdString() + ": " + file.errorString().toStdString());
  }
}

std::vector<SavedVadavuvFilter> FileVadavuvFilterRepository::getFilters() {
  QMutexLocker lock(mutex_.get());
  return read(false);
}

void FileVadavuvFilterRepository::saveFilter(const QString& name, const std::vector<ui::VadavuvFilter>& filters) {
  QMutexLocker lock(mutex_.get());
  auto list = read(true);
  list.emplace_back(Uuid().v1(), name, filters);
  write(list);
}

void FileVadavuvFilterRepository::deleteFilter(const QString& id) {
  QMutexLocker lock(mutex_.get());
  if (!QFileInfo::exists(filePath())) return;
  auto list = read(true);
  std::vector<SavedVadavuvFilter> kept;
  for (auto& f : list)
    if (f.id() != id) kept.push_back(std::move(f));
  write(kept);
}

}  // namespace vadavuv::filter
