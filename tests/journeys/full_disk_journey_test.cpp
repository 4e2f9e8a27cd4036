// The disk fills while the user works in the window and a program writes through the local API,
// then empties: every write answered as saved is there after the next start, every refused one
// said so (the API's 507, a notice on the window) and left no trace, and every stored file of
// the application folder still parses.
#include <gtest/gtest.h>

#include <QDirIterator>

#include "app_settings/settings_model/settings_model.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/data/dashboard.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/metrics/screens/metrics_explorer_page.h"
#include "features/planning/repositories/planning_repositories.h"
#include "local_http_api/local_http_api_server.h"
#include "support/full_disk.h"
#include "journeys/http_api_steps.h"
#include "support/journey_driver.h"
#include "support/loopback_http_client.h"
#include "support/toast_reading.h"
#include "utils/json_reader.h"
#include "utils/stored_json_file.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::test {
namespace {

// Drives the application through its window and its local HTTP API, and uses a FullDisk object's
// scope to make writes fail for part of a test. The first test writes before, during and after
// that scope by both routes, restarts the application, then compares the repositories and the
// files on disk with the answers it got. The second does one save twice from the metrics page,
// refused and then accepted, and reads the views file directly. The fixture's port_ ties the API
// helpers together: startApi has to run before post or postTemplate, which build their requests
// from it.
class FullDiskJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // A failed ASSERT_NE returns from this helper only, leaving port_ at 0; the test body carries
  // on, and its first postTemplate status check is what stops it.
  void startApi(JourneyDriver& app) {
    port_ = startLocalHttpApi(app);
    ASSERT_NE(port_, 0);
  }
  RawHttpReply post(const QByteArray& target, const QByteArray& body) {
    return sendRawHttp(port_, httpRequest("POST", target, port_, QPair<QByteArray, QByteArray>("me", "secret"), body));
  }
  // The title is pasted into the JSON as it stands, so pass only text that needs no escaping: a
  // quote or backslash would break the body.
  RawHttpReply postTemplate(const QString& title) {
    return post("/api/v1/training/templates",
                QByteArray(R"({"title":")") + title.toUtf8() +
                    R"(","workoutType":"run","structure":[{"length":{"unit":"second","value":600}}]})");
  }

  // Home › new dashboard › its name › Add, as the user adds one.
  void addDashboard(JourneyDriver& app, const QString& name) {
    // Shared by both forms: on the desktop it handles the only dialog, on the phone the second
    // one, after the sheet that offers the kinds of things to add.
    const auto fill = [&](QWidget* dialog) {
      ASSERT_TRUE(app.type("dashboardName", name, dialog));
      ASSERT_TRUE(app.click("Add", dialog));
    };
    app.settle();
    if (app.isPhone()) {
      QWidget* plus = app.find("phoneAddButton");
      ASSERT_TRUE(plus) << "the phone form shows no + button";
      ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click(plus)); },
                                 {[&](QWidget* sheet) { ASSERT_TRUE(app.click("addSheetDashboard", sheet)); }, fill}));
    } else {
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("createDashboardButton")); }, fill));
    }
  }

  // A missing repository gives an empty list, which would satisfy a check that a name is absent;
  // the checks after the restart also demand names that must be present.
  static QStringList storedDashboardNames(JourneyDriver& app) {
    QStringList names;
    if (auto dashboards = app.objects().dashboardRepository())
      for (const auto& d : dashboards->loadDashboards()) names << d.name;
    return names;
  }
  static QStringList storedTemplateTitles(JourneyDriver& app) {
    QStringList titles;
    if (auto templates = app.objects().templateRepository())
      for (const auto& t : templates->getTemplates()) titles << t.title;
    return titles;
  }

  quint16 port_ = 0;
};

TEST_P(FullDiskJourney, WhatWasAnsweredAsSavedIsThereAndWhatWasRefusedSaidSo) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  // The selected name is the baseline for later comparisons, so it is read only once loading has
  // ended and a dashboard is selected.
  ASSERT_TRUE(app.waitFor([&] { return !controller->dashboards().isLoading() && !controller->selectedDashboardName().isEmpty(); }));
  const QString firstDashboard = controller->selectedDashboardName();
  startApi(app);
  // A write accepted beforehand shows that the route, credentials and body are good, so the same
  // request's 507 below can be put down to the disk.
  ASSERT_EQ(postTemplate("Before").status, 200);

  {
    // The disk counts as full for as long as this object lives; the closing brace of the block
    // gives the room back.
    FullDisk full;
    const auto refused = postTemplate("During");
    EXPECT_EQ(refused.status, 507) << refused.body.left(300).toStdString();
    EXPECT_TRUE(refused.body.contains("No space left on device")) << refused.body.left(300).toStdString();
    // No template "x" is created here. Validation is switched off so that the answer expected is
    // the disk's 507 and not a complaint about the template.
    const auto scheduled = post("/api/v1/training/sessions/schedule",
                                R"({"templateId":"x","validateTemplate":false,"scheduledDate":"2025-01-15T09:00:00Z"})");
    EXPECT_EQ(scheduled.status, 507) << scheduled.body.left(300).toStdString();

    addDashboard(app, "Intervals");
    // An ASSERT inside addDashboard or its lambdas leaves only that function, so the test has to
    // ask for itself whether to stop.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    auto* toaster = ui::VadavuvToaster::of(app.window());
    ASSERT_TRUE(toaster);
    EXPECT_TRUE(app.waitFor([&] {
      const auto toast = test::shownToast(app.window());
      return toast && toast->message.contains("No space left on device");
    })) << "the window never said the dashboard was not saved";
    // The refused dashboard must not become the selected one either.
    EXPECT_EQ(controller->selectedDashboardName(), firstDashboard);
    // The notice goes when its time is up (on a phone it stands over the + button).
    app.fireTimers(toaster);
    EXPECT_TRUE(app.waitFor([&] {
      app.settle();
      return !test::shownToast(app.window());
    }));
  }
  EXPECT_FALSE(storedDashboardNames(app).contains("Intervals"));

  // The disk has room again.
  ASSERT_EQ(postTemplate("After").status, 200);
  addDashboard(app, "Tempo");
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // Waiting for the selection to move also lets the save finish before the restart below.
  EXPECT_TRUE(app.waitFor([&] { return controller->selectedDashboardName() == "Tempo"; }));

  ASSERT_TRUE(app.restart());
  // Exact equality covers order and absence together: "During" in the list, or a lost "Before",
  // fails here.
  EXPECT_EQ(storedTemplateTitles(app), (QStringList{"Before", "After"}));
  const QStringList dashboards = storedDashboardNames(app);
  EXPECT_TRUE(dashboards.contains("Tempo")) << dashboards.join(", ").toStdString();
  EXPECT_TRUE(dashboards.contains(firstDashboard)) << dashboards.join(", ").toStdString();
  EXPECT_FALSE(dashboards.contains("Intervals")) << dashboards.join(", ").toStdString();

  // Every stored file reads whole, and no half-written file is left beside one.
  QDirIterator it(app.appFolder(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  // Counts the files checked, since a loop over an empty folder would otherwise pass without
  // testing anything.
  int parsed = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = QFileInfo(path).fileName();
    // Stands before the suffix filter because a leftover such as ".views.json.Ab12" does not end
    // in ".json" and would be skipped by it.
    EXPECT_FALSE(name.startsWith('.') && name.contains(".json.")) << "left behind: " << path.toStdString();
    if (!name.endsWith(".json")) continue;
    // The size limit is 64 << 20 = 67,108,864 bytes, or 64 MiB.
    auto bytes = readRegularFile(path, 64LL << 20, FileLinks::refused);
    // A successful result can still hold no value, so both are tested before the dereferences
    // below.
    ASSERT_TRUE(bytes.isSuccess() && bytes.value()) << path.toStdString();
    EXPECT_FALSE(bytes.value()->isEmpty()) << path.toStdString() << " is empty";
    EXPECT_TRUE(readJson(std::string_view(bytes.value()->constData(), static_cast<std::size_t>(bytes.value()->size()))).isSuccess())
        << path.toStdString() << " does not parse";
    ++parsed;
  }
  EXPECT_GE(parsed, 3);
}

// Metrics › Save View while the disk is full: the page says so and the views file holds nothing
// of it; once the disk has room the same save is there.
TEST_P(FullDiskJourney, AViewSavedOntoAFullDiskIsSaidNotSavedAndSavesOnceThereIsRoom) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet("Metrics") : app.goBySidebar({"Explore", "Metrics"}));
  auto* page = app.first<metrics::MetricsExplorerPage>();
  ASSERT_TRUE(page) << "the metrics page did not open";
  ASSERT_TRUE(app.click("Add graph", page));
  app.settle();
  // Runs the whole dialog for a given name; both attempts go through it, so only the state of the
  // disk differs between them.
  const auto saveView = [&](const QString& name) {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Save View", page)); },
                              [&](QWidget* dialog) {
                                ASSERT_TRUE(app.type(app.find("viewName", dialog), name));
                                ASSERT_TRUE(app.click("Save", dialog));
                              }));
  };
  // The names the saved views file holds.
  const auto storedViewNames = [&] {
    QStringList names;
    app.quiet();
    // Searches the whole home folder, so names from several matching files would be joined; with
    // no such file the list is empty.
    QDirIterator files(app.home(), {QStringLiteral("saved_views.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      auto bytes = readRegularFile(files.next(), 64LL << 20, FileLinks::refused);
      if (!bytes.isSuccess() || !bytes.value()) continue;
      // With exceptions turned off, malformed text yields a discarded value instead of a throw,
      // and the is_array test then skips it.
      const Json list = Json::parse(bytes.value()->toStdString(), nullptr, false);
      if (!list.is_array()) continue;
      for (const Json& view : list)
        if (view.is_object() && view.contains("name") && view["name"].is_string()) names << QString::fromStdString(view["name"].get<std::string>());
    }
    return names;
  };
  // Fetched outside the block because its timers are fired after the disk has room again.
  auto* toaster = ui::VadavuvToaster::of(app.window());
  ASSERT_TRUE(toaster);
  {
    FullDisk full;
    saveView("Long runs");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(app.waitFor([&] {
      const auto toast = test::shownToast(app.window());
      return toast && toast->message.contains("No space left on device");
    })) << "the page never said the view was not saved";
  }
  // Holds both when the file was never created and when it exists without the view.
  EXPECT_FALSE(storedViewNames().contains("Long runs"));
  // Firing the toaster's timers ends the notice without waiting out its time, so the second save
  // starts with none showing.
  app.fireTimers(toaster);
  EXPECT_TRUE(app.waitFor([&] {
    app.settle();
    return !test::shownToast(app.window());
  }));

  saveView("Long runs");
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // Equality with a one-entry list also rules out a second copy left by the refused attempt; it is
  // polled because the file may be written after the dialog closes.
  EXPECT_TRUE(app.waitFor([&] { return storedViewNames() == QStringList{"Long runs"}; }));
}

// Each of the two tests runs once per window size, giving four runs named by form.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, FullDiskJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
