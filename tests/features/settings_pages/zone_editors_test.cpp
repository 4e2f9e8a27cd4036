/*
 * Tests the zone editors from stored athlete settings to edited texts and back, then the row
 * widget that edits one zone. A notifier is initialised once from the settings, holds the bounds
 * as texts while they are edited, and parses them when changes() is called, throwing if one can't
 * be read. Heart rate, power and pace share this path but differ in number format and in what the
 * threshold does. The row tests send mouse and focus events to a real widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "features/settings_pages/mobile/zone_editors/zone_input_row.h"
#include "features/settings_pages/mobile/zone_editors/zone_notifiers.h"
#include "l10n/app_localizations.h"
#include "support/event_driving.h"

namespace vadavuv::settings {
namespace {

using athlete::AthleteSettings;
using athlete::ZoneInputType;

// Reduces the zones to "lower-upper" texts for comparison; names are left out.
QStringList bounds(const ZoneEditorNotifier& n) {
  QStringList out;
  for (const auto& z : n.zones()) out << z.lower + "-" + z.upper;
  return out;
}

TEST(ZoneEditorNotifier, OpensWithTheBoundsAsTexts) {
  AthleteSettings s = AthleteSettings::defaultSettings();
  PaceZoneNotifier pace;
  pace.initialize(s);
  // A pace is a time, so the lower bound is the longer one: each zone runs from slower to faster.
  EXPECT_EQ(bounds(pace), (QStringList{"7:28-6:04", "6:05-5:01", "5:02-4:10", "4:11-3:26", "3:27-0:06"}));
  PowerZoneNotifier power;
  power.initialize(s);
  EXPECT_EQ(power.zones().front().lower + "-" + power.zones().front().upper, "0.0-55.0");
  HeartRateZoneNotifier hr;
  hr.initialize(s);
  EXPECT_EQ(hr.threshold(), "180");
  EXPECT_EQ(bounds(hr).front(), "0-117");
  // Only the first initialisation counts.
  s.maxHeartRate = 200;
  hr.initialize(s);
  EXPECT_EQ(hr.threshold(), "180");
}

TEST(ZoneEditorNotifier, CalculateFromTheThreshold) {
  const struct {
    // Heart rate zones end at 60, 70, 80, 90 and 100 percent of the threshold, with halves rounded
    // up, and each begins one above the previous end. For 185, 70 percent is 129.5, which gives
    // 130, so the third zone starts at 131. Power bounds are percentages: 250 and 1 give the same
    // zones, though the threshold must still be above 0. The last power zone, 84 to 97, overlaps
    // others, so zones can't be assumed to be disjoint.
    ZoneKind kind;
    const char* threshold;
    bool can;
    QStringList zones;  // empty: the calculation fails and the zones stay
  } cases[] = {
      {ZoneKind::heartRate, "190", true, {"0-114", "115-133", "134-152", "153-171", "172-190"}},
      {ZoneKind::heartRate, "185", true, {"0-111", "112-130", "131-148", "149-167", "168-185"}},
      {ZoneKind::heartRate, "", false, {}},
      {ZoneKind::heartRate, "abc", false, {}},
      {ZoneKind::power, "250", true, {"0.0-55.0", "56.0-75.0", "76.0-90.0", "91.0-105.0", "106.0-120.0", "121.0-150.0", "151.0-200.0", "84.0-97.0"}},
      {ZoneKind::power, "1", true, {"0.0-55.0", "56.0-75.0", "76.0-90.0", "91.0-105.0", "106.0-120.0", "121.0-150.0", "151.0-200.0", "84.0-97.0"}},
      {ZoneKind::power, "0", false, {}},
  };
  for (const auto& c : cases) {
    ZoneEditorNotifier n(c.kind);
    n.initialize(AthleteSettings::defaultSettings());
    // Kept so that a failed calculation can be shown to leave the zones as they were.
    const QStringList before = bounds(n);
    n.setThreshold(QString::fromUtf8(c.threshold));
    EXPECT_EQ(n.canCalculateZones(), c.can) << c.threshold;
    if (c.zones.isEmpty()) {
      EXPECT_THROW(n.calculateAutomaticZones(), std::runtime_error) << c.threshold;
      EXPECT_EQ(bounds(n), before);
    } else {
      n.calculateAutomaticZones();
      EXPECT_EQ(bounds(n), c.zones) << c.threshold;
    }
  }
  // Not initialised on purpose: the threshold alone is enough to stop the calculation.
  ZoneEditorNotifier zero(ZoneKind::power);
  zero.setThreshold(QStringLiteral("0"));
  // EXPECT_THROW checks just the type, so the exception is caught by hand to compare its message.
  try {
    zero.calculateAutomaticZones();
    FAIL() << "an FTP of 0 calculates nothing";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "FTP must be greater than 0");
  }
}

// In Finnish the power bounds show decimal commas and read back, typed with a comma or a point.
TEST(ZoneEditorNotifier, FinnishBoundsReadBackWithTheirCommas) {
  // Set before initialize(), which is where the bounds become texts.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  PowerZoneNotifier power;
  power.initialize(AthleteSettings::defaultSettings());
  EXPECT_EQ(bounds(power).front(), "0,0-55,0");
  EXPECT_DOUBLE_EQ(power.changes().powerZones->front().upperBound, 55.0);
  power.setUpper(0, QStringLiteral("60,5"));
  power.setLower(1, QStringLiteral("61.5"));
  const auto c = power.changes();
  EXPECT_DOUBLE_EQ(c.powerZones->at(0).upperBound, 60.5);
  EXPECT_DOUBLE_EQ(c.powerZones->at(1).lowerBound, 61.5);
  // The picker works in whole numbers, so 55,5 starts at 55; the comma must be understood here
  // too.
  EXPECT_EQ(zonePickerStart(ZoneInputType::decimal, QStringLiteral("55,5")), 55);
  l10n::AppLocalizations::clearCurrent();
}

TEST(ZoneEditorNotifier, ChangesReadTheTextsBackInTheKindsColour) {
  AthleteSettings s = AthleteSettings::defaultSettings();
  // 5.995 minutes is 5 minutes 59.7 seconds, which is shown as 6:00. The text is what gets read
  // back, so the bound returns as 6.0 and not 5.995. The black colour is there to be replaced by
  // the pace colour.
  s.paceZones = {athlete::PaceZone(QStringLiteral("Odd"), 5.995, 4.5, 0xFF000000)};
  PaceZoneNotifier pace;
  pace.initialize(s);
  EXPECT_EQ(bounds(pace), QStringList{"6:00-4:30"});
  const auto c = pace.changes();
  ASSERT_TRUE(c.paceZones);
  EXPECT_DOUBLE_EQ(c.paceZones->front().lowerBound, 6.0);
  EXPECT_DOUBLE_EQ(c.paceZones->front().upperBound, 4.5);
  EXPECT_EQ(c.paceZones->front().color, athlete::kPaceZoneColor);

  HeartRateZoneNotifier hr;
  hr.initialize(AthleteSettings::defaultSettings());
  hr.addNewZone();
  EXPECT_EQ(hr.zones().back(), (ZoneTexts{"New Zone", "0", "0"}));
  const auto withNew = hr.changes();
  // The five default zones and the new one, which is appended at the end.
  EXPECT_EQ(withNew.heartRateZones->size(), 6u);
  EXPECT_EQ(*withNew.maxHeartRate, 180);
  // Index 0 each time, because the remaining zones move up after a removal.
  for (int i = 0; i < 6; ++i) hr.removeZone(0);
  EXPECT_TRUE(hr.changes().heartRateZones->empty()) << "no zones is a list of its own";

  // One unreadable input per row: a missing heart rate threshold, a fraction where whole beats are
  // needed, a word, a pace without a colon, one with three parts, and one with a leading space. In
  // the first row the bound "1" is fine and the threshold is what fails.
  const struct {
    ZoneKind kind;
    const char* threshold;
    const char* lower;
  } bad[] = {{ZoneKind::heartRate, "", "1"},      {ZoneKind::heartRate, "180", "1.5"}, {ZoneKind::power, "250", "x"},
             {ZoneKind::pace, "", "5"},           {ZoneKind::pace, "", "1:2:3"},     {ZoneKind::pace, "", " 4:30"}};
  for (const auto& b : bad) {
    ZoneEditorNotifier n(b.kind);
    n.initialize(AthleteSettings::defaultSettings());
    n.setThreshold(QString::fromUtf8(b.threshold));
    n.setLower(0, QString::fromUtf8(b.lower));
    EXPECT_THROW(n.changes(), std::runtime_error) << b.threshold << " " << b.lower;
  }
}

TEST(ZoneInputRow, PickersStartAndWrite) {
  const struct {
    ZoneInputType type;
    const char* text;
    // Text that can't be read starts the picker at 0, or at 5 for a pace; "445" has no colon and
    // so counts as unreadable. A pace starts at its minutes, and choosing writes whole minutes, so
    // 4:45 changed to 5 becomes 5:00.
    int start;
    int chosen;
    const char* written;
  } cases[] = {
      {ZoneInputType::integer, "154", 154, 150, "150"}, {ZoneInputType::integer, "x", 0, 3, "3"},
      {ZoneInputType::decimal, "55.5", 55, 55, "55.0"}, {ZoneInputType::decimal, "", 0, 1, "1.0"},
      {ZoneInputType::pace, "4:45", 4, 5, "5:00"},      {ZoneInputType::pace, "445", 5, 6, "6:00"},
      {ZoneInputType::pace, "", 5, 5, "5:00"},          {ZoneInputType::pace, "x:30", 5, 4, "4:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zonePickerStart(c.type, QString::fromUtf8(c.text)), c.start) << c.text;
    EXPECT_EQ(zonePickerText(c.type, c.chosen), QString::fromUtf8(c.written));
  }
}

TEST(ZoneInputRow, LeftwardDragAcrossAThirdRemovesAndDeleteShowsOnHoverAndFocus) {
  // The row is 360 wide, so a third is 120: a drag of 40 stays under it and one of 200 goes past.
  for (int drag : {40, 200}) {
    int removed = 0;
    ZoneInputRow::Callbacks cb;
    cb.onRemove = [&] { ++removed; };
    ZoneInputRow row({"Zone 1", "0", "117"}, ZoneInputType::integer, QStringLiteral("bpm"), 1000, cb);
    row.resize(360, 48);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    const QPoint start(6, 24);
    QTest::mousePress(&row, Qt::LeftButton, Qt::NoModifier, start);
    // The longer drag ends at x = 6 - 200 = -194, outside the row, and must still count.
    QTest::mouseMove(&row, start - QPoint(drag, 0));
    QTest::mouseRelease(&row, Qt::LeftButton, Qt::NoModifier, start - QPoint(drag, 0));
    vadavuv::test::processPendingEvents();
    EXPECT_EQ(removed, drag >= 120 ? 1 : 0) << drag;
  }
  ZoneInputRow row({"Zone 1", "0", "117"}, ZoneInputType::integer, QStringLiteral("bpm"), 1000, {});
  row.resize(360, 48);
  row.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
  row.activateWindow();
  // Hover and focus each show the button, so both have to be gone before it can be expected
  // hidden.
  row.nameField()->clearFocus();
  // The pointer leaves the row (where the offscreen cursor stands is not this test's to know).
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&row, &leave);
  vadavuv::test::processPendingEvents();
  auto* remove = row.findChild<QWidget*>(QStringLiteral("zoneDeleteButton"));
  ASSERT_TRUE(remove);
  EXPECT_FALSE(remove->isVisible());
  row.nameField()->setFocus();
  vadavuv::test::processPendingEvents();
  EXPECT_TRUE(remove->isVisible()) << "keyboard focus shows the delete button";
}

}  // namespace
}  // namespace vadavuv::settings
