// A ride at a steady 200 W whose heart rate climbs, imported as a user imports it, by an athlete
// with an FTP of 250 W and a maximum heart rate of 190: its page's EFFICIENCY & PACING block shows
// the relative drift card, whose final power and heart-rate percentages and drift are computed
// here from the file's samples by the published definition (a trailing minute's mean of power as
// a share of FTP and of heart rate as a share of the maximum, the drift their difference at the
// end) and read as the card writes them, in English and in Finnish.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QTableView>

#include <cmath>

#include "journeys/language_steps.h"
#include "features/athlete_settings/model/athlete_settings.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "l10n/texts/explorer_texts.h"
#include "support/journey_driver.h"
#include "training_file_steps.h"

namespace vadavuv::test {
namespace relative_drift_journey {

constexpr int kSeconds = 1200;
constexpr int kFtp = 250;
constexpr int kMaxHr = 190;
constexpr int kWatts = 200;

int heartRateAt(int k) { return 130 + (45 * k) / (kSeconds - 1); }

QString writeRide(const QString& folder) {
  using namespace training::testing;
  const std::int64_t start = (QDateTime::currentDateTimeUtc().addDays(-1).toSecsSinceEpoch() / 60) * 60 * 1000;
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)},
              {fid::timeCreated, i(start + kSeconds * 1000)}});
  for (int k = 0; k < kSeconds; ++k)
    fit.record({{rec::timestamp, i(start + k * 1000)}, {rec::heartRate, i(heartRateAt(k))}, {rec::distance, r(k * 8.0)},
                {rec::speed, r(8.0)}, {rec::power, i(kWatts)}});
  fit.lap({{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(kSeconds)}, {lapf::totalDistance, r(kSeconds * 8.0)}});
  fit.session({{ses::startTime, i(start)}, {ses::totalElapsedTime, r(kSeconds)}, {ses::sport, i(2)},
               {ses::totalDistance, r(kSeconds * 8.0)}});
  return writeFitFile(fit, folder, QStringLiteral("drift_ride.fit"));
}

// The published figures at the ride's end: the means over the trailing minute, its last sample
// and the 60 before it.
struct Reference {
  double power;
  double hr;
  double drift() const { return hr - power; }
};

Reference reference() {
  double power = 0, hr = 0;
  int n = 0;
  for (int k = kSeconds - 61; k < kSeconds; ++k, ++n) {
    power += 100.0 * kWatts / kFtp;
    hr += 100.0 * heartRateAt(k) / kMaxHr;
  }
  return {power / n, hr / n};
}

QString oneDecimal(double v, QChar point) { return QString::number(v, 'f', 1).replace(QLatin1Char('.'), point); }

QString labelText(JourneyDriver& app, const char* name, QWidget* within) {
  auto* label = app.find<QLabel>(QString::fromLatin1(name), within);
  return label ? label->text() : QStringLiteral("<none>");
}

void setAthlete(JourneyDriver& app) {
  auto notifier = app.objects().athleteSettingsNotifier();
  ASSERT_TRUE(notifier);
  athlete::AthleteSettings kept = notifier->settings();
  kept.ftp = kFtp;
  kept.maxHeartRate = kMaxHr;
  notifier->updateSettings(kept);
  app.settle();
}

QWidget* driftCard(JourneyDriver& app, QWidget* details) {
  QWidget* card = nullptr;
  app.waitFor([&] {
    card = app.find("relativeDriftDecoupling", details);
    return card != nullptr;
  });
  return card;
}

class RelativeDriftJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(RelativeDriftJourney, TheRidesDriftCardReadsThePublishedFigures) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  setAthlete(app);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(importTrainingFile(app, writeRide(app.home())));
  auto* details = viewImportedSession(app);
  ASSERT_TRUE(details) << "the ride's page did not open";
  QWidget* card = driftCard(app, details);
  ASSERT_TRUE(card) << "the ride's page shows no relative drift card";
  const Reference ref = reference();
  ASSERT_GT(ref.drift(), 5.0);
  EXPECT_EQ(labelText(app, "finalPowerPercent", card), oneDecimal(ref.power, '.') + "%");
  EXPECT_EQ(labelText(app, "finalHrPercent", card), oneDecimal(ref.hr, '.') + "%");
  EXPECT_EQ(labelText(app, "driftText", card), "Drift: " + oneDecimal(ref.drift(), '.') + " percentage points");
  EXPECT_EQ(labelText(app, "driftNote", card), "(significant cardiac drift)");
  EXPECT_TRUE(app.find("Relative Drift Decoupling", card));
}

TEST_P(RelativeDriftJourney, InFinnishTheCardReadsFinnishWithDecimalCommas) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  setAthlete(app);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(importTrainingFile(app, writeRide(app.home())));
  ASSERT_TRUE(importNoticeGone(app));
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  setAthlete(app);
  if (HasFatalFailure()) return;
  // Explore › Sessions, the row's menu, the session's page.
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(QStringLiteral("Harjoitukset"))
                            : app.goBySidebar({QStringLiteral("Tutki"), QStringLiteral("Harjoitukset")}));
  QWidget* table = app.waitForWidget("explorerTable");
  ASSERT_TRUE(table);
  auto* view = table->findChild<QTableView*>();
  ASSERT_TRUE(view && app.waitFor([&] { return view->model()->rowCount() > 0; })) << "the explorer lists no session";
  app.settle();
  const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
  ASSERT_TRUE(app.withModal(
      [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &event);
      },
      [&](QWidget* menu) { EXPECT_TRUE(app.click(l10n::uiText(l10n::ExplorerText::explorerOpenDetails), menu)); }));
  training::TrainingSessionDetails* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (details = app.first<training::TrainingSessionDetails>(app.window())) != nullptr; }));
  QWidget* card = driftCard(app, details);
  ASSERT_TRUE(card) << "the ride's page shows no relative drift card";
  const Reference ref = reference();
  const QChar comma(QLatin1Char(','));
  EXPECT_TRUE(labelText(app, "finalPowerPercent", card).startsWith(oneDecimal(ref.power, comma)))
      << labelText(app, "finalPowerPercent", card).toStdString();
  EXPECT_TRUE(labelText(app, "driftText", card).startsWith("Ryömintä: " + oneDecimal(ref.drift(), comma)))
      << labelText(app, "driftText", card).toStdString();
  EXPECT_EQ(labelText(app, "driftNote", card), QStringLiteral("(merkittävä sykkeen ryömintä)"));
  EXPECT_TRUE(app.find(QStringLiteral("Suhteellinen ryömintä"), card));
}

INSTANTIATE_TEST_SUITE_P(Forms, RelativeDriftJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace relative_drift_journey
}  // namespace vadavuv::test
