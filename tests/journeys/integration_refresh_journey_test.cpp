// Palette refreshes: with Polar, Oura and Garmin connected the palette offers each one's refresh,
// and Polar's and Oura's over a chosen range; a refresh runs the integration's sync against the
// backend and tells its start and its end in snack bars.
#include <gtest/gtest.h>

#include <QApplication>

#include <set>

#include "integrations/sync_loading_controller.h"
#include "navigation/commands/command_dialog.h"
#include "navigation/commands/command_row.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::test {
namespace {

constexpr auto kEmail = "sanna@example.com";
constexpr auto kPassword = "lenkki-7";

// Notes every snack bar as it is shown: a new one replaces the one on screen, so a sync that ends
// at once takes its "Syncing" bar away before a look at the window would find it.
class ToastWatch : public QObject {
 public:
  explicit ToastWatch(std::set<QString>& seen) : seen_(seen) { qApp->installEventFilter(this); }
  ~ToastWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* toast = qobject_cast<ui::VadavuvToast*>(watched)) seen_.insert(toastTitle(toast) + " | " + toastMessage(toast));
    return false;
  }

 private:
  std::set<QString>& seen_;
};

class IntegrationRefreshJourney : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    app.backend().addAccount(kEmail, kPassword, "Sanna");
    app.backend().account(kEmail)->integrations = {"polar", "oura", "garmin"};
    app.backend().backend().route("/api/garmin/data", [](const FakeHttpRequest&) {
      return FakeHttpResponse{200, R"({"data":[]})"};
    });
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.signIn(kEmail, kPassword));
    // The first syncs after the sign-in end before the user asks for more.
    auto status = app.objects().syncStatus();
    ASSERT_TRUE(app.waitFor([&] { return !status->isSyncing(); }));
    seen.clear();
  }

  // The names of the palette's rows for `search`; the palette is closed again.
  QStringList paletteRows(const QString& search) {
    QStringList names;
    if (!app.openPaletteAndSearch(search)) return names;
    if (auto* palette = app.shownPalette()) {
      for (auto* row : palette->rows())
        if (JourneyDriver::isShown(row)) names << row->name();
      palette->close();
    }
    app.settle();
    return names;
  }

  // Waits until a snack bar with that title (and message, when given) has been shown since the
  // set-up.
  bool sawToast(const QString& title, const QString& message = {}) {
    return app.waitFor([&] {
      toastShown(title, message);
      for (const QString& entry : seen)
        if (entry.section(QStringLiteral(" | "), 0, 0) == title &&
            (message.isEmpty() || entry.section(QStringLiteral(" | "), 1) == message))
          return true;
      return false;
    });
  }
  bool toastShown(const QString& title, const QString& message = {}) {
    bool shown = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      for (auto* toast : top->findChildren<ui::VadavuvToast*>()) {
        seen.insert(toastTitle(toast) + " | " + toastMessage(toast));
        if (toastTitle(toast) == title && (message.isEmpty() || toastMessage(toast) == message)) shown = true;
      }
    }
    return shown;
  }
  std::string seenText() const {
    QStringList all(seen.begin(), seen.end());
    return all.join("\n").toStdString();
  }
  std::size_t requestsUnder(const QString& prefix) {
    std::size_t n = 0;
    for (const auto& r : app.backend().backend().requests())
      if (r.path.startsWith(prefix)) ++n;
    return n;
  }

  std::set<QString> seen;
  ToastWatch watch{seen};
  JourneyDriver app{GetParam()};
};

TEST_P(IntegrationRefreshJourney, ThePaletteRefreshesEachConnectedIntegration) {
  const QStringList rows = paletteRows("Refresh");
  for (const char* name : {"Refresh Polar integration", "Refresh Oura integration", "Refresh Garmin integration",
                           "Refresh Polar for time range", "Refresh Oura for time range"}) {
    EXPECT_TRUE(rows.contains(name)) << name << " missing from: " << rows.join(", ").toStdString();
  }
  EXPECT_FALSE(rows.contains("Refresh Garmin for time range"));

  const std::size_t listings = app.backend().backend().requestsTo("/api/garmin/data").size();
  ASSERT_TRUE(app.goByPalette("Refresh Garmin", "Refresh Garmin integration"));
  EXPECT_TRUE(sawToast("Syncing Garmin", "Starting sync for all available data...")) << seenText();
  ASSERT_TRUE(app.waitFor([&] { return app.backend().backend().requestsTo("/api/garmin/data").size() > listings; }))
      << "the refresh asked the backend nothing";
  // Its end is said: "Sync Complete", or the warning of a step that failed (a sync still running
  // from the sign-in may join the run on a busy machine, and its own warning then ends it).
  // That warning may have come and gone before the wait begins: what was seen counts.
  const auto ended = [&] {
    toastShown(QString());
    for (const QString& entry : seen) {
      const QString title = entry.section(QStringLiteral(" | "), 0, 0);
      if (title == "Sync Complete" || title == "Sync Failed" || title == "Error") return true;
    }
    return false;
  };
  EXPECT_TRUE(app.waitFor(ended)) << seenText();
}

TEST_P(IntegrationRefreshJourney, ARangeRefreshAsksForTheRangeThenSyncsIt) {
  const std::size_t before = requestsUnder("/api/polar/");
  ASSERT_TRUE(app.withModal([&] { EXPECT_TRUE(app.goByPalette("Polar for time", "Refresh Polar for time range")); },
                            [&](QWidget* dialog) {
                              app.settle();
                              EXPECT_TRUE(app.find("Manual Sync Range — Polar", dialog));
                              QWidget* body = app.find("Select the date range to manually sync from Polar.", dialog);
                              EXPECT_TRUE(body);
                              // The text and the range stand in from the sheet's edge, as its title does.
                              QWidget* title = app.find("Manual Sync Range — Polar", dialog);
                              QWidget* picker = app.find("manualSyncPicker", dialog);
                              if (body && title && picker) {
                                const int titleLeft = title->mapTo(dialog, QPoint(0, 0)).x();
                                EXPECT_EQ(body->mapTo(dialog, QPoint(0, 0)).x(), titleLeft);
                                EXPECT_GE(picker->mapTo(dialog, QPoint(0, 0)).x(), titleLeft);
                              }
                              EXPECT_TRUE(app.click(app.isPhone() ? "manualSyncStart" : "Start Sync", dialog));
                            }));
  EXPECT_TRUE(sawToast("Syncing Polar", "Starting sync for selected date range...")) << seenText();
  ASSERT_TRUE(app.waitFor([&] { return requestsUnder("/api/polar/") > before; })) << "the refresh asked Polar nothing";
  // The backend's fake knows few of Polar's paths: the run ends either way, and says how.
  EXPECT_TRUE(app.waitFor([&] { return toastShown("Sync Complete") || toastShown("Sync Failed"); })) << seenText();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, IntegrationRefreshJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
