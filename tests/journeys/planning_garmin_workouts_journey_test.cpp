// Planning with Garmin connected: the sidebar lists the workouts of the user's Garmin Connect
// account under the templates. A workout's menu shows its details; the one this app sent can be
// deleted from Garmin (the backend is asked, the row goes), one made on Garmin cannot.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDialog>
#include <QLabel>

#include "features/planning/export/garmin_workout_model_mapper.h"
#include "features/planning/screens/planning_page.h"
#include "journeys/planning_steps.h"
#include "support/fake_http_server.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace {

using Json = nlohmann::ordered_json;

const QString kWorkouts = QStringLiteral("/api/garmin/workout-api/workout");

// The workout Garmin Connect keeps for a template this app sent: the app's own mapping of the
// template, with the id and dates Garmin gives it.
Json sentWorkout(const planning::TrainingSessionTemplate& t, std::int64_t id) {
  planning::GarminWorkout w = planning::GarminWorkoutModelMapper::convertTemplateToGarminWorkout(t);
  w.createdDate = QStringLiteral("2026-12-01T08:00:00.0");
  Json json = w.toJson();
  json["workoutId"] = id;
  json["ownerId"] = 88123;
  json["updatedDate"] = "2026-12-01T08:00:00.0";
  return json;
}

// One the user made on Garmin Connect: no provider.
Json garminMadeWorkout() {
  return Json{{"workoutId", 202},
              {"ownerId", 88123},
              {"workoutName", "Morning Yoga"},
              {"description", "Stretch and breathe"},
              {"updatedDate", "2026-11-20T07:00:00.0"},
              {"createdDate", "2026-11-20T07:00:00.0"},
              {"sport", "YOGA"},
              {"estimatedDurationInSecs", 1800},
              {"isSessionTransitionEnabled", false},
              {"segments", Json::array({Json{{"segmentOrder", 1}, {"sport", "YOGA"}, {"steps", Json::array()}}})}};
}

QWidget* rowOf(JourneyDriver& app, const QString& name) {
  for (QWidget* row : app.findAll("garminWorkoutRow"))
    if (row->accessibleName() == name && JourneyDriver::isShown(row)) return row;
  return nullptr;
}

TEST(PlanningGarminWorkoutsJourney, TheAccountsWorkoutsAreListedTheirDetailsShownAndTheAppsOwnDeleted) {
  JourneyDriver app(JourneyDriver::desktop());
  app.backend().addAccount(QStringLiteral("aino@example.com"), QStringLiteral("secret-pass-1"), QStringLiteral("Aino"))
      .integrations = {QStringLiteral("garmin")};
  ASSERT_TRUE(app.start());
  const auto tempo = storeTemplate(app, QStringLiteral("tpl-tempo"), QStringLiteral("Tempo Intervals"), planning::WorkoutType::run);

  // Garmin Connect's list as the backend proxies it; a delete takes the workout out of it.
  Json workouts = Json::array({sentWorkout(tempo, 101), garminMadeWorkout()});
  QStringList deletes;
  FakeHttpServer& server = app.backend().backend();
  server.route(kWorkouts, [&](const FakeHttpRequest& request) {
    if (request.method != "GET") return FakeHttpResponse{405, "{}"};
    return FakeHttpResponse{200, QByteArray::fromStdString(workouts.dump())};
  });
  server.routePrefix(kWorkouts + QStringLiteral("/"), [&](const FakeHttpRequest& request) {
    if (request.method != "DELETE") return FakeHttpResponse{405, "{}"};
    const QString id = request.path.section(QLatin1Char('/'), -1);
    deletes << id;
    Json kept = Json::array();
    for (const auto& w : workouts)
      if (QString::number(w["workoutId"].get<std::int64_t>()) != id) kept.push_back(w);
    workouts = kept;
    return FakeHttpResponse{204, {}};
  });
  ASSERT_TRUE(app.signIn(QStringLiteral("aino@example.com"), QStringLiteral("secret-pass-1")));
  ASSERT_TRUE(goToPlanning(app));

  ASSERT_TRUE(app.waitFor([&] { return rowOf(app, "Tempo Intervals") && rowOf(app, "Morning Yoga"); }))
      << "the sidebar does not list the account's Garmin workouts";

  // A workout made on Garmin: its details, and no Delete.
  QWidget* yoga = rowOf(app, "Morning Yoga");
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("garminWorkoutMenuButton", yoga)); },
                             {[&](QWidget* menu) {
                                EXPECT_FALSE(app.find("Delete", menu)) << "a workout made on Garmin offers Delete";
                                ASSERT_TRUE(app.click("View Details", menu));
                              },
                              [&](QWidget* dialog) {
                                EXPECT_EQ(dialog->windowTitle(), "Morning Yoga");
                                EXPECT_TRUE(app.find("Stretch and breathe", dialog));
                                EXPECT_TRUE(app.find("YOGA", dialog));
                                EXPECT_TRUE(app.find("30m", dialog)) << "the duration is not shown";
                                ASSERT_TRUE(app.click("Close", dialog));
                              }}));
  EXPECT_TRUE(deletes.isEmpty());

  // The workout this app sent: deleted from Garmin after the question.
  QWidget* sent = rowOf(app, "Tempo Intervals");
  ASSERT_TRUE(sent);
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("garminWorkoutMenuButton", sent)); },
                             {[&](QWidget* menu) { ASSERT_TRUE(app.click("Delete", menu)); },
                              [&](QWidget* dialog) {
                                EXPECT_TRUE(app.find("Delete Garmin Workout", dialog) || dialog->windowTitle() == "Delete Garmin Workout");
                                ASSERT_TRUE(app.click("Delete", dialog));
                              }}));
  ASSERT_TRUE(app.waitFor([&] { return deletes == QStringList{"101"}; })) << deletes.join(", ").toStdString();
  EXPECT_TRUE(app.waitFor([&] { return !rowOf(app, "Tempo Intervals"); })) << "the deleted workout stays listed";
  EXPECT_TRUE(rowOf(app, "Morning Yoga"));

  // The header's reload asks Garmin again and shows what it holds.
  workouts.push_back(garminMadeWorkout());
  workouts.back()["workoutId"] = 203;
  workouts.back()["workoutName"] = "Evening Yoga";
  ASSERT_TRUE(app.click("refreshGarminWorkouts"));
  EXPECT_TRUE(app.waitFor([&] { return rowOf(app, "Evening Yoga") != nullptr; })) << "the reload shows no new workout";
}

}  // namespace
}  // namespace vadavuv::test
