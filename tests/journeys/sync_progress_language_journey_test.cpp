// A sync's progress in Finnish: with Garmin connected, the palette's refresh runs its sync
// against the backend; every line of progress the top bar and the end notice read (the status
// line, each kind of data synced or failed) is Finnish, and the notice names what was synced in
// Finnish. The lines and the status were English whatever the language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include <set>

#include "integrations/sync_loading_controller.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "l10n/texts/integration_texts.h"
#include "l10n/texts/planning_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/time_range_picker/time_range_presets.h"

namespace vadavuv::test {
namespace {

using l10n::IntegrationText;
using l10n::uiText;

constexpr auto kEmail = "sanna@example.com";
constexpr auto kPassword = "lenkki-7";

class SyncProgressLanguageJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(SyncProgressLanguageJourney, AGarminRefreshReportsItsProgressInFinnish) {
  JourneyDriver app(GetParam());
  app.backend().addAccount(kEmail, kPassword, "Sanna");
  app.backend().account(kEmail)->integrations = {"garmin"};
  app.backend().backend().route("/api/garmin/data",
                                [](const FakeHttpRequest&) { return FakeHttpResponse{200, R"({"data":[]})"}; });
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  ASSERT_TRUE(app.signIn(kEmail, kPassword));
  auto status = app.objects().syncStatus();
  ASSERT_TRUE(status);
  ASSERT_TRUE(app.waitFor([&] { return !status->isSyncing(); }));

  // Every status and progress line the sync shows while it runs, as the top bar reads them.
  QStringList lines;
  const auto note = [&] {
    if (const QString s = status->statusText(QStringLiteral("garmin")); !s.isEmpty() && !lines.contains(s)) lines << s;
    for (const auto& [name, entries] : status->getAllSyncProgress())
      for (const auto& entry : entries)
        if (const QString s = entry.getDisplayText(); !lines.contains(s)) lines << s;
  };
  QObject::connect(status.get(), &integrations::SyncLoadingController::progressChanged, status.get(), note);

  const QString refresh = uiText(l10n::ShellText::refreshIntegration).arg(QStringLiteral("Garmin"));
  ASSERT_TRUE(app.goByPalette(QStringLiteral("Garmin"), refresh));
  ASSERT_TRUE(app.waitFor([&] { return !status->isSyncing(); }));
  note();
  // The end notice: its title and what it says was synced.
  ui::VadavuvToast* done = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (auto* toast : top->findChildren<ui::VadavuvToast*>())
        if (toastTitle(toast) == uiText(IntegrationText::refreshSyncCompleteTitle) ||
            toastTitle(toast) == uiText(IntegrationText::refreshSyncFailedTitle))
          done = toast;
    return done != nullptr;
  })) << "the refresh told no end";
  lines << toastMessage(done);

  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.contains(uiText(IntegrationText::syncFetchingFileList))) << lines.join(" | ").toStdString();
  // An empty listing still walks the kinds of data: none of the night's records, all synced.
  EXPECT_TRUE(lines.contains(uiText(IntegrationText::syncProgressDone)
                                 .arg(QStringLiteral("0/0"), uiText(IntegrationText::syncKindSleep))))
      << lines.join(" | ").toStdString();
  for (const QString& line : lines) EXPECT_TRUE(englishIn(line).isEmpty()) << line.toStdString();
  // The kinds of data read as Finnish words, where the notice names them.
  for (const QString& english : {QStringLiteral("training sessions"), QStringLiteral("sleep records"),
                                 QStringLiteral("activity summaries"), QStringLiteral("synced")})
    for (const QString& line : lines) EXPECT_FALSE(line.contains(english)) << line.toStdString();
}


// Garmin's connection gone at the backend: the sync after the sign-in ends in the reconnect
// notice, its title and its request in Finnish (both were English whatever the language).
TEST_P(SyncProgressLanguageJourney, AConnectionToRenewIsToldInFinnish) {
  JourneyDriver app(GetParam());
  app.backend().addAccount(kEmail, kPassword, "Sanna");
  app.backend().account(kEmail)->integrations = {"garmin"};
  app.backend().backend().route("/api/garmin/data", [](const FakeHttpRequest&) {
    return FakeHttpResponse{403, R"({"errorCode":"integrationNotActive","message":"Garmin is not connected"})"};
  });
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  ASSERT_TRUE(app.signIn(kEmail, kPassword));
  const QString title = uiText(IntegrationText::syncErrorTitle).arg(QStringLiteral("garmin"));
  ui::VadavuvToast* notice = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (auto* toast : top->findChildren<ui::VadavuvToast*>())
        if (toastTitle(toast) == title) notice = toast;
    return notice != nullptr;
  })) << "no reconnect notice";
  const QString message = toastMessage(notice);
  EXPECT_EQ(message, uiText(IntegrationText::proxyConnectFirst).arg(QStringLiteral("garmin")));
  EXPECT_TRUE(englishIn(title + QLatin1Char(' ') + message).isEmpty()) << title.toStdString() << " | " << message.toStdString();
}

// Polar's connection expired at the provider, met on a range of older dates (where no exercise
// list is asked): the range refresh ends in the reconnect notice, in English and then in Finnish.
// Such a run ended as a plain failure, with no word of reconnecting.
TEST_P(SyncProgressLanguageJourney, AnExpiredPolarConnectionOnOlderDatesAsksToReconnect) {
  for (const bool finnish : {false, true}) {
    SCOPED_TRACE(finnish ? "in Finnish" : "in English");
    JourneyDriver app(GetParam());
    app.backend().addAccount(kEmail, kPassword, "Sanna");
    app.backend().account(kEmail)->integrations = {"polar"};
    ASSERT_TRUE(app.start());
    if (finnish) {
      ASSERT_TRUE(restartInFinnish(app));
    }
    ASSERT_TRUE(app.signIn(kEmail, kPassword));
    const auto polarAsked = [&](const QString& path) {
      std::size_t n = 0;
      for (const auto& r : app.backend().backend().requests())
        if (r.path.startsWith(path)) ++n;
      return n;
    };
    // The sync after the sign-in (of the recent month, exercises too) ends before the connection
    // expires.
    auto status = app.objects().syncStatus();
    ASSERT_TRUE(status);
    ASSERT_TRUE(app.waitFor([&] {
      return polarAsked(QStringLiteral("/api/polar/proxy/v3/exercises")) > 0 && !status->isSyncing();
    }));
    app.backend().expiredConnections.insert(QStringLiteral("polar"));
    ToastLog toasts;
    const std::size_t exercisesAsked = polarAsked(QStringLiteral("/api/polar/proxy/v3/exercises"));
    const std::size_t polarRequests = polarAsked(QStringLiteral("/api/polar/proxy/"));

    // A week a year back, from the range picker's quick choices.
    const QString command = uiText(l10n::ShellText::refreshIntegrationForRange).arg(QStringLiteral("Polar"));
    ASSERT_TRUE(app.withModal([&] { EXPECT_TRUE(app.goByPalette(QStringLiteral("Polar"), command)); },
                              [&](QWidget* dialog) {
                                app.settle();
                                const QString weekAYearBack = ui::quickSelectionLabel(
                                    ui::VadavuvTimeRangeQuickSelection::previousYearCurrentCalendarWeek);
                                if (app.isPhone()) {
                                  ASSERT_TRUE(app.click("quickMenuButton", dialog));
                                  app.settle();
                                  ASSERT_TRUE(app.click(weekAYearBack));
                                } else {
                                  auto* select = app.find<QComboBox>("quickSelectionSelect", dialog);
                                  ASSERT_TRUE(select);
                                  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(select)); }, [&](QWidget*) {
                                    // From the list's first row down to the choice.
                                    EXPECT_TRUE(app.press(Qt::Key_Home));
                                    for (int i = 0; i < select->findText(weekAYearBack); ++i)
                                      EXPECT_TRUE(app.press(Qt::Key_Down));
                                    EXPECT_TRUE(app.press(Qt::Key_Return));
                                  }));
                                  ASSERT_EQ(select->currentText(), weekAYearBack);
                                }
                                app.settle();
                                ASSERT_TRUE(app.click(app.isPhone() ? QStringLiteral("manualSyncStart")
                                                                    : uiText(l10n::PlanningText::manualSyncStart),
                                                      dialog));
                              }));
    // The refresh tells its end after the run's own notice.
    const QString failed = uiText(IntegrationText::refreshSyncFailedTitle);
    ASSERT_TRUE(app.waitFor([&] {
      for (const QString& seen : toasts.seen())
        if (seen.startsWith(failed + " | ")) return true;
      return false;
    })) << toasts.seen().join("\n").toStdString();
    EXPECT_GT(polarAsked(QStringLiteral("/api/polar/proxy/")), polarRequests) << "the refresh asked Polar nothing";
    EXPECT_EQ(polarAsked(QStringLiteral("/api/polar/proxy/v3/exercises")), exercisesAsked)
        << "a year back lies before the exercises' 28 days";
    const QString title = uiText(IntegrationText::syncErrorTitle).arg(QStringLiteral("polar"));
    const QString message = uiText(IntegrationText::proxyConnectionExpired).arg(QStringLiteral("polar"));
    EXPECT_TRUE(toasts.saw(title, message)) << toasts.seen().join("\n").toStdString();
    if (finnish) {
      EXPECT_TRUE(englishIn(title + QLatin1Char(' ') + message).isEmpty()) << message.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SyncProgressLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
