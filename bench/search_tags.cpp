// Tag writes on the application's store, and prints the times (median of 7 runs after one
// warm-up):
//   - Oura: 300 tags in 3 pages from the loopback fake, into an empty store   (target < 500 ms)
//   - the same range again, which writes nothing                              (target < 500 ms)
//   - 2 tags onto 20 sessions, one transaction, pairs already held left out   (target < 300 ms)
#include "data/vadavuv_database.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/data/tag_queries.h"
#include "features/tags/oura/oura_tag_sync.h"
#include "http/backend_client.h"
#include "support/fake_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace vadavuv {
namespace {

constexpr int kRuns = 7;

qint64 medianUs(const std::function<void()>& before, const std::function<std::size_t()>& run, std::size_t& count) {
  before();
  count = run();  // warm-up
  std::vector<qint64> times;
  for (int i = 0; i < kRuns; ++i) {
    before();
    QElapsedTimer t;
    t.start();
    count = run();
    times.push_back(t.nsecsElapsed() / 1000);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void printFigure(const char* what, qint64 us, qint64 targetMs, std::size_t count) {
  std::printf("%-56s %8.2f ms (target < %lld ms)  %zu rows%s\n", what, us / 1000.0, static_cast<long long>(targetMs),
              count, us < targetMs * 1000 ? "" : "  OVER");
}

Json ouraPage(int page) {
  Json data = Json::array();
  for (int i = 0; i < 100; ++i) {
    const int n = page * 100 + i;
    const QString day = QDate(2024, 5, 1).addDays(n % 28).toString(Qt::ISODate);
    data.push_back(Json{{"id", "oura-" + std::to_string(n)},
                        {"tag_type_code", "tag_generic_" + std::to_string(n % 12)},
                        {"custom_name", nullptr},
                        {"start_time", (day + QStringLiteral("T07:30:00+03:00")).toStdString()},
                        {"start_day", day.toStdString()},
                        {"comment", n % 3 ? Json(nullptr) : Json("note")}});
  }
  return Json{{"data", data}, {"next_token", page < 2 ? Json("page-" + std::to_string(page + 1)) : Json(nullptr)}};
}

int run() {
  QTemporaryDir dir;
  db::VadavuvDatabase database(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  database.open();
  test::FakeHttpServer server;
  if (!server.start()) return 1;
  server.route(QStringLiteral("/api/oura/proxy/v2/usercollection/enhanced_tag"), [](const test::FakeHttpRequest& r) {
    const int page = r.path.contains(QStringLiteral("page-2")) ? 2 : r.path.contains(QStringLiteral("page-1")) ? 1 : 0;
    return test::FakeHttpResponse{200, QByteArray::fromStdString(ouraPage(page).dump())};
  });
  http::BackendClientOptions options;
  options.baseUrl = server.baseUrl();
  http::BackendClient backend(options, nullptr, nullptr);
  const QDateTime first(QDate(2024, 5, 1), QTime(0, 0));
  const QDateTime last(QDate(2024, 5, 28), QTime(0, 0));
  const auto empty = [&] {
    database.execute(QStringLiteral("DELETE FROM tags"), {}, {QStringLiteral("tags")});
    database.execute(QStringLiteral("DELETE FROM abstract_tags"), {}, {QStringLiteral("abstract_tags")});
  };
  const auto sync = [&] { return static_cast<std::size_t>(tags::syncOuraTagsForRange(backend, database, first, last).saved); };
  std::size_t count = 0;
  qint64 us = medianUs(empty, sync, count);
  printFigure("Oura: 300 tags in 3 pages into an empty store", us, 500, count);
  us = medianUs([] {}, sync, count);
  printFigure("Oura: the same range again (writes nothing)", us, 500, count);

  tags::AbstractTag type;
  type.tagTypeCode = QStringLiteral("tempo");
  type.integration = QStringLiteral("vadavuv");
  type.color = QStringLiteral("#ff2196f3");
  for (const char* id : {"custom_a", "custom_b"}) {
    type.id = QString::fromLatin1(id);
    tags::insertAbstractTag(database, type);
  }
  int next = 0;
  const auto assign = [&] {
    std::vector<tags::Tag> rows;
    for (int s = 0; s < 20; ++s)
      for (const char* id : {"custom_a", "custom_b"}) {
        tags::Tag t;
        t.id = QStringLiteral("assigned-%1").arg(++next);
        t.abstractTagId = QString::fromLatin1(id);
        t.startTime = t.endTime = first.addDays(s);
        t.startDay = t.endDay = tags::tagDay(t.startTime);
        t.sessionId = QStringLiteral("session-%1").arg(s);
        t.integration = QStringLiteral("vadavuv");
        rows.push_back(t);
      }
    return tags::assignTags(database, rows).size();
  };
  const auto clearAssigned = [&] {
    database.execute(QStringLiteral("DELETE FROM tags WHERE session_id IS NOT NULL"), {}, {QStringLiteral("tags")});
  };
  us = medianUs(clearAssigned, assign, count);
  printFigure("2 tags onto 20 sessions", us, 300, count);
  database.close();
  return 0;
}

}  // namespace
}  // namespace vadavuv

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return vadavuv::run();
}
