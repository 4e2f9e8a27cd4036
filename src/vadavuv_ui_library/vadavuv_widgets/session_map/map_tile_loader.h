#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vadavuv::ui {

class TileDiskCache;

// Fetches raster tiles for the maps of one run and keeps them in memory and on disk. Several
// maps share one loader; each asks for the tiles it shows and drops the ones it no longer needs,
// and a request nobody needs any more is cancelled. A tile that fails (404, no network, a server
// that never answers within the time-out) is simply missing: the map draws its background there.
class MapTileLoader : public QObject {
  Q_OBJECT

 public:
  // `cacheDirectory` empty: memory only.
  MapTileLoader(const QString& cacheDirectory, qint64 maxDiskBytes, QObject* parent = nullptr);
  ~MapTileLoader() override;

  // A tile already in memory or on disk (decoded into memory on the way).
  std::optional<QImage> cachedTile(const QString& url);
  // Starts a request for `owner` unless one is running or the tile failed before.
  void request(const QString& url, const QString& userAgent, const void* owner);
  // `owner` needs only `wanted` now; requests no owner needs any more are aborted.
  void keepOnly(const void* owner, const QSet<QString>& wanted);

  bool isPending(const QString& url) const { return pending_.contains(url); }
  int pendingCount() const { return int(pending_.size()); }

 Q_SIGNALS:
  void tileReady(const QString& url);

 private:
  struct Pending {
    QNetworkReply* reply = nullptr;
    QSet<const void*> owners;
  };
  void finished(const QString& url, QNetworkReply* reply);

  QNetworkAccessManager* network_;
  std::unique_ptr<TileDiskCache> disk_;
  QCache<QString, QImage> memory_;
  QHash<QString, Pending> pending_;
  QSet<QString> failed_;
  int transferTimeoutMs_ = 15000;
};

}  // namespace vadavuv::ui
