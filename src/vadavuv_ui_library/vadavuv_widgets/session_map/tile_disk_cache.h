#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace vadavuv::ui {

// Tiles on disk, one file per tile URL, kept under a byte budget: a write past the budget
// removes the least recently used files first. Failures to read or write only lose the tile.
class TileDiskCache {
 public:
  TileDiskCache(QString directory, qint64 maxBytes);

  std::optional<QByteArray> read(const QString& url);
  void write(const QString& url, const QByteArray& bytes);

  qint64 totalBytes() const { return totalBytes_; }
  qint64 maxBytes() const { return maxBytes_; }
  std::size_t fileCount() const { return entries_.size(); }
  const QString& directory() const { return directory_; }

 private:
  struct Entry {
    qint64 size = 0;
    qint64 lastUse = 0;
  };
  QString fileName(const QString& url) const;
  void evictTo(qint64 budget);

  QString directory_;
  qint64 maxBytes_;
  qint64 totalBytes_ = 0;
  qint64 useCounter_ = 0;
  std::map<QString, Entry> entries_;  // by file name
};

}  // namespace vadavuv::ui
