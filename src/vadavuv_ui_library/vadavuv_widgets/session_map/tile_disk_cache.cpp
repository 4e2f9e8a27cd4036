#include "vadavuv_ui_library/vadavuv_widgets/session_map/tile_disk_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "utils/stored_file_writer.h"

#include <algorithm>
#include <vector>

namespace vadavuv::ui {

namespace {
constexpr const char* kSuffix = ".tile";
}

TileDiskCache::TileDiskCache(QString directory, qint64 maxBytes)
    : directory_(std::move(directory)), maxBytes_(std::max<qint64>(0, maxBytes)) {
  QDir dir(directory_);
  if (!dir.exists()) dir.mkpath(QStringLiteral("."));
  // Files left by an earlier run count in the order they were last written.
  auto files = dir.entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Time | QDir::Reversed);
  for (const QFileInfo& info : files) {
    entries_[info.fileName()] = Entry{info.size(), ++useCounter_};
    totalBytes_ += info.size();
  }
  evictTo(maxBytes_);
}

QString TileDiskCache::fileName(const QString& url) const {
  return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex()) + kSuffix;
}

std::optional<QByteArray> TileDiskCache::read(const QString& url) {
  const QString name = fileName(url);
  auto it = entries_.find(name);
  if (it == entries_.end()) return std::nullopt;
  QFile file(directory_ + QLatin1Char('/') + name);
  if (!file.open(QIODevice::ReadOnly)) {
    totalBytes_ -= it->second.size;
    entries_.erase(it);
    return std::nullopt;
  }
  it->second.lastUse = ++useCounter_;
  return file.readAll();
}

void TileDiskCache::write(const QString& url, const QByteArray& bytes) {
  if (bytes.size() > maxBytes_) return;
  const QString name = fileName(url);
  if (auto it = entries_.find(name); it != entries_.end()) {
    totalBytes_ -= it->second.size;
    entries_.erase(it);
  }
  evictTo(maxBytes_ - bytes.size());
  if (writeStoredFile(directory_ + QLatin1Char('/') + name, bytes).isFailure()) return;
  entries_[name] = Entry{bytes.size(), ++useCounter_};
  totalBytes_ += bytes.size();
}

void TileDiskCache::evictTo(qint64 budget) {
  if (totalBytes_ <= budget) return;
  std::vector<std::pair<qint64, QString>> byUse;
  byUse.reserve(entries_.size());
  for (const auto& [name, entry] : entries_) byUse.emplace_back(entry.lastUse, name);
  std::sort(byUse.begin(), byUse.end());
  for (const auto& [use, name] : byUse) {
    if (totalBytes_ <= budget) break;
    QFile::remove(directory_ + QLatin1Char('/') + name);
    totalBytes_ -= entries_[name].size;
    entries_.erase(name);
  }
}

}  // namespace vadavuv::ui
