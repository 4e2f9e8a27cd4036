// A saved route sent to Garmin Connect as a course from its page, with the user signed in and
// Garmin connected: the first press creates the course through the backend (the route's name,
// sport, every stored point and its length go), the toast says so and the route keeps the
// course's id; the button then offers the update, which goes to that course. When Garmin no
// longer knows the course, the next press makes a new one and the route keeps its new id. A
// refused create shows the backend's reason and leaves the stored id alone.
#include <gtest/gtest.h>

#include <QDate>

#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/routes/screens/route_detail_page.h"
#include "http/backend_client.h"
#include "route_steps.h"
#include "support/fake_http_server.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "support/manual_http_timers.h"
#include "support/toast_reading.h"
#include "training_file_steps.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace {

using Json = nlohmann::json;

const QString kCourses = QStringLiteral("/api/garmin/course-api/course");

QString storedValue(JourneyDriver& app, const QString& sql) {
  const auto rows = app.database()->select(sql);
  return rows.empty() ? QStringLiteral("<no row>") : db::sqlValueToString(rows[0].value(u"v"));
}

routes::RouteDetailPage* shownRoutePage(JourneyDriver& app) {
  routes::RouteDetailPage* page = nullptr;
  app.waitFor([&] {
    for (auto* p : app.window()->findChildren<routes::RouteDetailPage*>())
      if (JourneyDriver::isShown(p)) page = p;
    return page != nullptr;
  });
  return page;
}

// The toast that came last, as "title | message"; empty until one shows.
QString lastToast(JourneyDriver& app) {
  const auto toast = test::shownToast(app.window());
  if (!toast) return QString();
  return toast->title + QStringLiteral(" | ") + toast->message;
}

class RouteGarminExportJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(RouteGarminExportJourney, TheRouteGoesToGarminAsACourseAndLaterPressesUpdateIt) {
  JourneyDriver app(GetParam());
  // A 429 without Retry-After is tried again after the client's default wait: on the test's clock.
  auto timers = std::make_shared<ManualHttpTimers>();
  timers->setFireAtOnce([](ManualHttpTimers::Delay delay) { return delay == http::BackendClientOptions{}.defaultRetryAfter; });
  app.objects().useHttpTimers(timers);
  app.backend().addAccount(QStringLiteral("aino@example.com"), QStringLiteral("secret-pass-1"), QStringLiteral("Aino"))
      .integrations = {QStringLiteral("garmin")};
  ASSERT_TRUE(app.start());

  // Garmin Connect's courses as the backend keeps them for the account.
  struct Sent {
    QByteArray method;
    QString path;
    QByteArray contentType;
    Json body;
  };
  std::vector<Sent> sent;
  QStringList known;
  int nextId = 501;
  FakeHttpResponse refuseCreate;  // status 0: answer
  FakeHttpServer& server = app.backend().backend();
  server.route(kCourses, [&](const FakeHttpRequest& request) {
    sent.push_back({request.method, request.path, request.headers.value("content-type"),
                    Json::parse(request.body.toStdString(), nullptr, false)});
    if (request.method != "POST") return FakeHttpResponse{405, "{}"};
    if (refuseCreate.status != 0) return refuseCreate;
    const QString id = QStringLiteral("c-%1").arg(nextId++);
    known << id;
    return FakeHttpResponse{201, QByteArray::fromStdString(Json{{"courseId", id.toStdString()}}.dump())};
  });
  server.routePrefix(kCourses + QStringLiteral("/"), [&](const FakeHttpRequest& request) {
    sent.push_back({request.method, request.path, request.headers.value("content-type"),
                    Json::parse(request.body.toStdString(), nullptr, false)});
    if (request.method != "PUT") return FakeHttpResponse{405, "{}"};
    return known.contains(request.path.section(QLatin1Char('/'), -1)) ? FakeHttpResponse{200, "{}"}
                                                                     : FakeHttpResponse{404, "{}"};
  });
  refuseCreate.status = 0;
  ASSERT_TRUE(app.signIn(QStringLiteral("aino@example.com"), QStringLiteral("secret-pass-1")));

  const QString start = QDate::currentDate().addDays(-3).toString(Qt::ISODate) + QStringLiteral("T08:00:00Z");
  ASSERT_TRUE(importTrainingFile(app, writeTrackRunFit(app.home(), "loop.fit", start.toLatin1().constData())));
  auto* details = viewImportedSession(app);
  ASSERT_TRUE(details) << "the run's page did not open";
  ASSERT_TRUE(saveSessionAsRoute(app, details, QStringLiteral("Harbour loop")));
  ASSERT_TRUE(app.waitFor([&] { return app.find("viewMyRouteButton", details) != nullptr; }))
      << "the saved route's page offers no way to it";
  ASSERT_TRUE(importNoticeGone(app));
  ASSERT_TRUE(app.click("viewMyRouteButton", details));
  auto* page = shownRoutePage(app);
  ASSERT_TRUE(page) << "\"View My Route\" opened no route page";

  auto* button = qobject_cast<ui::VadavuvIconButton*>(app.waitForWidget("garminExportButton", page));
  ASSERT_TRUE(button) << "the route page offers no export with Garmin connected";
  EXPECT_EQ(button->accessibleName(), QStringLiteral("Export to Garmin"));
  const QString routeId = storedValue(app, "SELECT id AS v FROM saved_routes");
  ASSERT_TRUE(app.waitFor([&] { return page->routePoints().size() > 1; })) << "the route page holds no points";
  const qint64 points = static_cast<qint64>(page->routePoints().size());

  // The first press creates the course.
  ASSERT_TRUE(app.click(button));
  ASSERT_TRUE(app.waitFor([&] { return lastToast(app).startsWith("Exported to Garmin"); }))
      << "the toast reads \"" << lastToast(app).toStdString() << "\"";
  EXPECT_EQ(lastToast(app), QStringLiteral("Exported to Garmin | Route \"Harbour loop\" synced to Garmin Connect"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].contentType, "application/json");
  const Json& course = sent[0].body;
  ASSERT_TRUE(course.is_object()) << "the course is not JSON";
  EXPECT_EQ(course.value("courseName", ""), "Harbour loop");
  EXPECT_FALSE(course.value("sportType", "").empty());
  ASSERT_TRUE(course.contains("coursePoints") && course["coursePoints"].is_array());
  EXPECT_EQ(static_cast<qint64>(course["coursePoints"].size()), points) << "not every stored point went";
  const double stored = storedValue(app, "SELECT total_distance AS v FROM saved_routes").toDouble();
  EXPECT_GT(stored, 0.0);
  EXPECT_DOUBLE_EQ(course.value("distanceInMeters", -1.0), stored);
  const Json& first = course["coursePoints"][0];
  EXPECT_TRUE(first.contains("latitude") && first.contains("longitude"));
  EXPECT_TRUE(app.waitFor([&] { return storedValue(app, "SELECT garmin_course_id AS v FROM saved_routes") == "c-501"; }))
      << "the route keeps " << storedValue(app, "SELECT garmin_course_id AS v FROM saved_routes").toStdString();

  // Now the button updates that course.
  button = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    button = qobject_cast<ui::VadavuvIconButton*>(app.find("garminExportButton", page));
    return button && JourneyDriver::isShown(button) && button->accessibleName() == QStringLiteral("Update on Garmin");
  })) << "the page does not offer the update of the sent course";
  app.fireTimers(ui::VadavuvToaster::of(app.window()));
  ASSERT_TRUE(app.waitFor([&] { return lastToast(app).isEmpty(); }));
  ASSERT_TRUE(app.click(button));
  ASSERT_TRUE(app.waitFor([&] { return !lastToast(app).isEmpty(); }));
  EXPECT_TRUE(lastToast(app).startsWith("Exported to Garmin")) << lastToast(app).toStdString();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].method, "PUT");
  EXPECT_EQ(sent[1].path, kCourses + QStringLiteral("/c-501"));
  EXPECT_EQ(sent[1].body.value("courseName", ""), "Harbour loop");
  EXPECT_EQ(storedValue(app, "SELECT garmin_course_id AS v FROM saved_routes"), "c-501");

  // The course was deleted on Garmin Connect: the next press makes a new one.
  known.clear();
  app.fireTimers(ui::VadavuvToaster::of(app.window()));
  ASSERT_TRUE(app.waitFor([&] { return lastToast(app).isEmpty(); }));
  button = qobject_cast<ui::VadavuvIconButton*>(app.find("garminExportButton", page));
  ASSERT_TRUE(button);
  ASSERT_TRUE(app.click(button));
  ASSERT_TRUE(app.waitFor([&] { return !lastToast(app).isEmpty(); }));
  EXPECT_TRUE(lastToast(app).startsWith("Exported to Garmin")) << lastToast(app).toStdString();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[2].method, "PUT");
  EXPECT_EQ(sent[3].method, "POST");
  EXPECT_TRUE(app.waitFor([&] { return storedValue(app, "SELECT garmin_course_id AS v FROM saved_routes") == "c-502"; }))
      << "the route keeps " << storedValue(app, "SELECT garmin_course_id AS v FROM saved_routes").toStdString();

  // Garmin refuses: the backend's reason shows and the stored course stays.
  known.clear();
  refuseCreate = FakeHttpResponse{429, "{}"};
  app.fireTimers(ui::VadavuvToaster::of(app.window()));
  ASSERT_TRUE(app.waitFor([&] { return lastToast(app).isEmpty(); }));
  button = qobject_cast<ui::VadavuvIconButton*>(app.find("garminExportButton", page));
  ASSERT_TRUE(button);
  ASSERT_TRUE(app.click(button));
  ASSERT_TRUE(app.waitFor([&] { return !lastToast(app).isEmpty(); }));
  EXPECT_EQ(timers->startedCount(http::BackendClientOptions{}.defaultRetryAfter), http::BackendClientOptions{}.rateLimitRetries);
  EXPECT_EQ(lastToast(app),
            QStringLiteral("Export Failed | Too many requests to Garmin. Please wait a few minutes and try again."));
  EXPECT_EQ(storedValue(app, "SELECT garmin_course_id AS v FROM saved_routes"), "c-502");
  EXPECT_EQ(storedValue(app, "SELECT id AS v FROM saved_routes"), routeId);
}

INSTANTIATE_TEST_SUITE_P(Forms, RouteGarminExportJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
