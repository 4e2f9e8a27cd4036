/*
 * Checks the helpers that turn stored athlete values into row texts, typed texts into values, and
 * saved values into picker starts. Each is called directly, without building a screen.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/settings_pages/mobile/athlete_settings_mobile.h"

namespace vadavuv::settings {
namespace {

TEST(AthleteSettingsMobileTexts, FtpaRowIsMinutesAndTwoDigitSecondsPerKilometre) {
  const struct {
    std::optional<std::int64_t> ftpa;
    const char* shown;
  } cases[] = {{std::nullopt, "Not set"}, {245, "4:05 /km"}, {270, "4:30 /km"}, {315, "5:15 /km"}, {59, "0:59 /km"}};
  for (const auto& c : cases) EXPECT_EQ(ftpaRowText(c.ftpa), QString::fromUtf8(c.shown));
  // In miles the same stored pace reads per mile.
  EXPECT_EQ(ftpaRowText(245, athlete::SpeedUnit::miles), QStringLiteral("6:34 /mi"));
  // 270 seconds times 1.609344 is 434.5, shown rounded as 7:15; the 245 above gives 394.3, shown
  // as 6:34.
  EXPECT_EQ(ftpaRowText(270, athlete::SpeedUnit::miles), QStringLiteral("7:15 /mi"));
  EXPECT_EQ(ftpaRowText(std::nullopt, athlete::SpeedUnit::miles), QStringLiteral("Not set"));
}

TEST(AthleteSettingsMobileTexts, PaceEntries) {
  const struct {
    const char* typed;
    // Minutes times 60 plus seconds, and seconds above 59 carry over: "4:75" is 240 + 75 = 315.
    // Signs, missing parts and minutes too large to hold give nullopt.
    std::optional<std::int64_t> seconds;
  } cases[] = {
      {"4:05", 245}, {" 4 : 05 ", 245}, {"4:5", 245},       {"4:75", 315},         {"4:30", 270},
      {"4", std::nullopt}, {"1:2:3", std::nullopt}, {"a:b", std::nullopt}, {"", std::nullopt}, {"4:", std::nullopt},
      {"-1:30", std::nullopt}, {"99999999999999:0", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parsePaceEntry(QString::fromUtf8(c.typed)), c.seconds) << c.typed;
}

TEST(AthleteSettingsMobileTexts, Vo2MaxEntriesTakeAPointOnly) {
  const struct {
    const char* typed;
    // A decimal comma is refused, as are "nan" and "inf", which many number parsers accept.
    std::optional<double> value;
  } cases[] = {{"52.0", 52.0}, {"52.25", 52.25}, {" 48 ", 48.0}, {"52,5", std::nullopt}, {"", std::nullopt},
               {"abc", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(parseVo2MaxEntry(QString::fromUtf8(c.typed)), c.value) << c.typed;
}

TEST(AthleteSettingsMobileTexts, PickersStartRoundedAndInsideTheirRanges) {
  const struct {
    double weight;
    // Halves round up, so 70.5 starts at 71; values outside 20 to 300 start at the nearer end.
    int start;
  } weights[] = {{70.4, 70}, {70.5, 71}, {72.0, 72}, {5.0, 20}, {999.0, 300}};
  for (const auto& w : weights) EXPECT_EQ(weightPickerStart(w.weight), w.start) << w.weight;
  // Without a stored value the picker starts at 165; stored ones are held within 100 to 220.
  EXPECT_EQ(lthrPickerStart(std::nullopt), 165);
  EXPECT_EQ(lthrPickerStart(90), 100);
  EXPECT_EQ(lthrPickerStart(230), 220);
  EXPECT_EQ(lthrPickerStart(171), 171);
}

}  // namespace
}  // namespace vadavuv::settings
