/*
 * Checks the calendar card's colour and text functions on their own, then the card built from
 * them. The card's lines depend on its current height and on which values the session has, so the
 * tests resize one card and read its lines again.
 */
#include <gtest/gtest.h>

#include "l10n/app_localizations.h"

#include "vadavuv_ui_library/vadavuv_widgets/training_session_calendar/training_session_calendar_widget.h"
#include <QTest>

namespace vadavuv::ui {
namespace {

TEST(TrainingSessionCalendarCard, IntensityColours) {
  struct Case {
    std::optional<int> hr;
    QString type;
    QRgb colour;
  };
  // A heart rate decides the colour and the type is used only without one: Yoga at 119 is teal,
  // without a rate grey. A rate of 0 counts as missing, so Ride gets its colour by type. The
  // colour changes between 119 and 120, and again between 174 and 175.
  const std::vector<Case> cases = {
      {119, "Yoga", 0xFF2B8C7A},     {120, "", 0xFF2C6FB3},          {159, "", 0xFF6B4FA8},
      {174, "", 0xFFC28A2C},         {175, "", 0xFFB84B4B},          {std::nullopt, "Trail Running", 0xFF2C6FB3},
      {0, "Ride", 0xFF2C6FB3},       {std::nullopt, "Yoga", 0xFF6C6C76}, {std::nullopt, "Gym", 0xFFC28A2C},
      {std::nullopt, "Pool swim", 0xFF2B8C7A},
  };
  for (const auto& c : cases) EXPECT_EQ(calendarCardIntensityColor(c.hr, c.type).rgba(), c.colour) << c.type.toStdString();
}

TEST(TrainingSessionCalendarCard, DurationAndMetricsTexts) {
  // Seconds show only below one minute; after that they are dropped, so 3659 seconds is "1h".
  const std::vector<std::pair<qint64, QString>> durations = {
      {45, "45s"}, {0, "0s"}, {59 * 60, "59m"}, {60 * 60, "1h"}, {95 * 60, "1h 35m"}, {3600 + 59, "1h"}};
  for (const auto& [s, text] : durations) EXPECT_EQ(calendarCardDurationText(s), text) << s;
  l10n::AppLocalizations::setCurrentLocale("fi");
  const std::vector<std::pair<qint64, QString>> finnish = {
      {45, "45 s"}, {59 * 60, "59 min"}, {60 * 60, "1 h"}, {95 * 60, "1 h 35 min"}};
  for (const auto& [s, text] : finnish) EXPECT_EQ(calendarCardDurationText(s), text) << s;
  // 4530 seconds reads as 1 h 15 min. The zero distance and missing heart rate add nothing to the
  // line.
  TrainingSessionCalendarWidget pool({"pool swimming", QDateTime(QDate(2025, 3, 4), QTime(7, 5)), 75 * 60 + 30, std::nullopt, 0.0, "km"});
  pool.resize(200, 80);
  EXPECT_EQ(pool.lines(), (QStringList{"Allasuinti", QString::fromUtf8("07:05 · 1 h 15 min")}));
  // Back to the default locale before the checks below, which expect its formats.
  l10n::AppLocalizations::clearCurrent();
  // The text starts with its own separator so it can follow the duration directly, and it is empty
  // when there is nothing to add.
  EXPECT_EQ(calendarCardMetricsText(10.5, "km", 152), QString::fromUtf8(" • 10.5km • 152bpm"));
  EXPECT_EQ(calendarCardMetricsText(0.0, "km", std::nullopt), "");
  EXPECT_EQ(calendarCardMetricsText(std::nullopt, "km", 140), QString::fromUtf8(" • 140bpm"));
}

TEST(TrainingSessionCalendarCard, LayoutFollowsHeightAndTapCalls) {
  TrainingSessionCalendarCardData d{"Run", QDateTime(QDate(2025, 3, 4), QTime(7, 5)), 95 * 60, 152, 10.5, "km"};
  int taps = 0;
  TrainingSessionCalendarWidget card(d, [&taps] { ++taps; });
  card.resize(200, 80);
  EXPECT_FALSE(card.isCompact());
  // The type reads by the sport's one shown name.
  EXPECT_EQ(card.lines(), (QStringList{"Running", QString::fromUtf8("07:05 · 1h 35m • 10.5km • 152bpm"), "152 bpm"}));
  // The card is not shown yet, and Qt holds back a hidden widget's resize event, so the layout has
  // to follow the current height.
  card.resize(200, 40);
  EXPECT_TRUE(card.isCompact());
  EXPECT_EQ(card.lines(), QStringList{QString::fromUtf8("Running · 07:05 · 1h 35m • 10.5km • 152bpm")});

  TrainingSessionCalendarWidget blank({"  ", d.start, 45, std::nullopt, 0.0, "km"});
  blank.resize(200, 40);
  EXPECT_EQ(blank.lines(), QStringList{QString::fromUtf8("Session · 07:05 · 45s")});
  blank.resize(200, 80);
  // Without a heart rate the tall layout has no third line.
  EXPECT_EQ(blank.lines().size(), 2);

  card.show();
  QTest::mouseClick(&card, Qt::LeftButton);
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace vadavuv::ui
