#include <gtest/gtest.h>

#include "support/fake_http_server.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_loader.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/tile_disk_cache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace vadavuv::ui {
namespace {

using test::FakeHttpResponse;
using test::FakeHttpServer;

// Runs the event loop until `done` (the loopback server answers within milliseconds; the cap
// only ends a broken test).
bool waitFor(const std::function<bool()>& done, int capMs = 60000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > capMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

QByteArray pngTile(QColor color) {
  QImage image(256, 256, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(TileDiskCacheTest, StoresReadsAndSurvivesARestart) {
  QTemporaryDir dir;
  {
    TileDiskCache cache(dir.path(), 1000);
    EXPECT_FALSE(cache.read("http://t/1/0/0.png"));
    cache.write("http://t/1/0/0.png", QByteArray(100, 'a'));
    EXPECT_EQ(cache.read("http://t/1/0/0.png"), QByteArray(100, 'a'));
    EXPECT_EQ(cache.totalBytes(), 100);
  }
  TileDiskCache again(dir.path(), 1000);
  EXPECT_EQ(again.read("http://t/1/0/0.png"), QByteArray(100, 'a'));
  EXPECT_EQ(again.fileCount(), 1u);
}

TEST(TileDiskCacheTest, StaysUnderItsBudgetDroppingTheLeastRecentlyUsed) {
  QTemporaryDir dir;
  TileDiskCache cache(dir.path(), 300);
  cache.write("a", QByteArray(100, 'a'));
  cache.write("b", QByteArray(100, 'b'));
  cache.write("c", QByteArray(100, 'c'));
  ASSERT_TRUE(cache.read("a"));  // "b" is now the oldest in use
  cache.write("d", QByteArray(100, 'd'));
  EXPECT_LE(cache.totalBytes(), 300);
  EXPECT_FALSE(cache.read("b"));
  EXPECT_TRUE(cache.read("a"));
  EXPECT_TRUE(cache.read("c"));
  EXPECT_TRUE(cache.read("d"));
  // A tile larger than the whole budget is not kept and evicts nothing.
  cache.write("huge", QByteArray(301, 'h'));
  EXPECT_FALSE(cache.read("huge"));
  EXPECT_EQ(cache.fileCount(), 3u);
  // A smaller budget on the next start trims what the last run left.
  TileDiskCache smaller(dir.path(), 150);
  EXPECT_LE(smaller.totalBytes(), 150);
  EXPECT_EQ(smaller.fileCount(), 1u);
}

class MapTilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    server.route("/3/4/2.png", FakeHttpResponse{200, pngTile(Qt::red), "image/png"});
    settings.lightUrlTemplate = settings.darkUrlTemplate = server.baseUrl().toString() + "/{z}/{x}/{y}.png";
    settings.userAgentPackageName = "com.vadavuv.test";
    settings.attributionText = "OpenStreetMap contributors";
  }
  // A 256 px view on exactly tile 3/4/2.
  std::unique_ptr<MapView> viewOnOneTile(std::shared_ptr<MapTileLoader> loader) {
    auto view = std::make_unique<MapView>();
    view->resize(256, 256);
    view->setTileLoader(std::move(loader));
    view->setTileSettings(settings);
    view->setTileUrlTemplate(settings.lightUrlTemplate);
    // The tile's centre in projected space, so the view shows it alone.
    view->moveTo(mercator::unproject(QPointF(4.5 * 256, 2.5 * 256), 3), 3);
    return view;
  }
  // The one tile that view shows.
  QString tileUrl() const { return server.baseUrl().toString() + "/3/4/2.png"; }
  FakeHttpServer server;
  MapTileSettings settings;
  QTemporaryDir dir;
};

TEST_F(MapTilesTest, FetchesOnceThenPaintsFromMemoryAndLaterRunsFromDisk) {
  auto loader = std::make_shared<MapTileLoader>(dir.path(), 1 << 20);
  auto view = viewOnOneTile(loader);
  (void)view->grab();
  EXPECT_EQ(view->paintedTileCount(), 0);
  const QString url = tileUrl();
  ASSERT_TRUE(waitFor([&] { return !server.requestsTo("/3/4/2.png").empty() && !loader->isPending(url); }));
  EXPECT_EQ(server.requests().size(), 1u);  // the view's one tile, nothing else
  ASSERT_EQ(server.requestsTo("/3/4/2.png").size(), 1u);
  EXPECT_EQ(server.requestsTo("/3/4/2.png").front().headers.value("user-agent"), "Vadavuv (com.vadavuv.test)");
  const QImage shot = view->grab().toImage();
  EXPECT_EQ(view->paintedTileCount(), 1);
  EXPECT_EQ(QColor(shot.pixel(20, 20)), QColor(Qt::red));
  (void)view->grab();
  EXPECT_EQ(server.requestsTo("/3/4/2.png").size(), 1u);

  // A new run with the same cache folder paints without asking the server.
  auto nextRun = std::make_shared<MapTileLoader>(dir.path(), 1 << 20);
  auto second = viewOnOneTile(nextRun);
  (void)second->grab();
  EXPECT_EQ(second->paintedTileCount(), 1);
  EXPECT_EQ(server.requestsTo("/3/4/2.png").size(), 1u);
}

TEST_F(MapTilesTest, AMissingTileLeavesTheBackgroundAndIsNotAskedForAgain) {
  server.route("/3/4/2.png", FakeHttpResponse{404, "not here", "text/plain"});
  auto loader = std::make_shared<MapTileLoader>(QString(), 0);
  auto view = viewOnOneTile(loader);
  (void)view->grab();
  const QString url = tileUrl();
  ASSERT_TRUE(waitFor([&] { return !server.requestsTo("/3/4/2.png").empty() && !loader->isPending(url); }));
  const QImage shot = view->grab().toImage();
  EXPECT_EQ(view->paintedTileCount(), 0);
  EXPECT_EQ(QColor(shot.pixel(20, 20)), MapView::kBackground);
  (void)view->grab();
  QCoreApplication::processEvents();
  EXPECT_EQ(server.requestsTo("/3/4/2.png").size(), 1u);
}

TEST_F(MapTilesTest, ASlowServerDoesNotHoldUpPaintingAndUnneededRequestsAreCancelled) {
  FakeHttpResponse hang;
  hang.hang = true;
  server.route("/3/4/2.png", hang);
  auto loader = std::make_shared<MapTileLoader>(QString(), 0);
  auto view = viewOnOneTile(loader);
  MapLine line;
  line.points = {view->camera().center, GeoPoint{view->camera().center.lat + 5, view->camera().center.lng}};
  line.color = Qt::blue;
  line.width = 6;
  view->setLineLayer(0, {line});
  (void)view->grab();
  const QString url = tileUrl();
  ASSERT_TRUE(waitFor([&] { return server.requestsTo("/3/4/2.png").size() == 1; }));
  // Painting goes on with the line on the background while the tile is outstanding.
  const QImage shot = view->grab().toImage();
  EXPECT_TRUE(loader->isPending(url));
  EXPECT_EQ(QColor(shot.pixel(128, 128)), QColor(Qt::blue));
  EXPECT_EQ(QColor(shot.pixel(20, 20)), MapView::kBackground);
  // Once no view needs the tile, its request goes.
  view.reset();
  EXPECT_FALSE(loader->isPending(url));
  EXPECT_EQ(loader->pendingCount(), 0);
}

TEST_F(MapTilesTest, WithoutALoaderTheMapDrawsItsLayersOnThePlainBackground) {
  auto view = viewOnOneTile(nullptr);
  ui::MapMarker marker;
  marker.position = view->camera().center;
  marker.size = QSizeF(20, 20);
  marker.fill = Qt::green;
  view->setMarkerLayer(1, {marker});
  const QImage shot = view->grab().toImage();
  EXPECT_EQ(view->paintedTileCount(), 0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(QColor(shot.pixel(128, 128)), QColor(Qt::green));
  EXPECT_EQ(QColor(shot.pixel(20, 20)), MapView::kBackground);
}


// Offline a reply reports its error before it finishes. A map that lets go of the tile in that
// moment (it scrolled away) must not fail the reply a second time.
TEST(MapTileLoaderTest, ATileLetGoAfterItsErrorIsNotFailedTwice) {
  quint16 closedPort = 0;
  {
    FakeHttpServer probe;
    ASSERT_TRUE(probe.start());
    closedPort = probe.port();
  }
  static QStringList qtWarnings;
  qtWarnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) qtWarnings << text;
  });
  MapTileLoader loader(QString(), 0);
  const QString url = QStringLiteral("http://127.0.0.1:%1/1/0/0.png").arg(closedPort);
  const int owner = 0;
  loader.request(url, QStringLiteral("test"), &owner);
  const auto replies = loader.findChildren<QNetworkReply*>();
  ASSERT_EQ(replies.size(), 1);
  bool errored = false;
  QObject::connect(replies[0], &QNetworkReply::errorOccurred, [&] {
    errored = true;
    loader.keepOnly(&owner, {});
  });
  const bool reported = waitFor([&] { return errored; });
  QCoreApplication::processEvents();
  qInstallMessageHandler(previous);
  ASSERT_TRUE(reported);
  EXPECT_EQ(loader.pendingCount(), 0);
  for (const QString& w : qtWarnings) EXPECT_FALSE(w.contains("must only be called once")) << w.toStdString();
}

}  // namespace
}  // namespace vadavuv::ui
