#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_loader.h"

#include "vadavuv_ui_library/vadavuv_widgets/session_map/tile_disk_cache.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vadavuv::ui {

namespace {
// Tiles kept decoded in memory (256 px tiles: about 64 MB at most).
constexpr int kMemoryTiles = 256;
// Failed addresses remembered so a map does not ask again on every paint.
constexpr int kMaxRememberedFailures = 4096;

// Ends a request nobody waits for. A reply that has already failed (offline its error comes
// before its finished signal) or finished is only let go: aborting it would fail it a second
// time, which Qt reports as an internal problem.
void releaseTileReply(QNetworkReply* reply, QObject* receiver) {
  reply->disconnect(receiver);
  if (!reply->isFinished() && reply->error() == QNetworkReply::NoError) reply->abort();
  reply->deleteLater();
}
}  // namespace

MapTileLoader::MapTileLoader(const QString& cacheDirectory, qint64 maxDiskBytes, QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), memory_(kMemoryTiles) {
  if (!cacheDirectory.isEmpty()) disk_ = std::make_unique<TileDiskCache>(cacheDirectory, maxDiskBytes);
}

MapTileLoader::~MapTileLoader() {
  for (auto& p : pending_) {
    if (p.reply) releaseTileReply(p.reply, this);
  }
}

std::optional<QImage> MapTileLoader::cachedTile(const QString& url) {
  if (const QImage* image = memory_.object(url)) return *image;
  if (!disk_) return std::nullopt;
  const auto bytes = disk_->read(url);
  if (!bytes) return std::nullopt;
  QImage image;
  if (!image.loadFromData(*bytes)) return std::nullopt;
  memory_.insert(url, new QImage(image));
  return image;
}

void MapTileLoader::request(const QString& url, const QString& userAgent, const void* owner) {
  if (failed_.contains(url) || memory_.contains(url)) return;
  if (auto it = pending_.find(url); it != pending_.end()) {
    it->owners.insert(owner);
    return;
  }
  QNetworkRequest request{QUrl(url)};
  request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
  request.setTransferTimeout(transferTimeoutMs_);
  QNetworkReply* reply = network_->get(request);
  pending_.insert(url, Pending{reply, {owner}});
  connect(reply, &QNetworkReply::finished, this, [this, url, reply] { finished(url, reply); });
}

void MapTileLoader::keepOnly(const void* owner, const QSet<QString>& wanted) {
  QStringList orphaned;
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (wanted.contains(it.key())) continue;
    it->owners.remove(owner);
    if (it->owners.isEmpty()) orphaned << it.key();
  }
  for (const QString& url : orphaned) {
    Pending p = pending_.take(url);
    releaseTileReply(p.reply, this);
  }
}

void MapTileLoader::finished(const QString& url, QNetworkReply* reply) {
  reply->deleteLater();
  auto it = pending_.find(url);
  if (it == pending_.end() || it->reply != reply) return;
  pending_.erase(it);
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  QImage image;
  const QByteArray bytes = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
  if (reply->error() != QNetworkReply::NoError || status != 200 || !image.loadFromData(bytes)) {
    if (failed_.size() >= kMaxRememberedFailures) failed_.clear();
    failed_.insert(url);
    return;
  }
  memory_.insert(url, new QImage(image));
  if (disk_) disk_->write(url, bytes);
  Q_EMIT tileReady(url);
}

}  // namespace vadavuv::ui

#include "moc_map_tile_loader.cpp"
