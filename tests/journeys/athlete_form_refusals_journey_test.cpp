// Settings › General, the athlete form, in English and then in Finnish: "Calculate Zones" makes the
// five heart-rate zones of the maximum typed (60, 70, 80 and 90 per cent, each zone a beat above
// the one before); a pace bound typed with a point ("5.30") is refused on Save with a notice in
// the form's language and nothing is written; typed as 5:30 it is saved as 5.5 minutes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>

#include <cmath>

#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/notice_texts.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::test {
namespace {

using l10n::CommonText;
using l10n::SettingsText;
using l10n::ShellText;
using l10n::uiText;

// Heart-rate zones of a maximum m as the published rule has them: upper bounds round(0.6 m),
// round(0.7 m), round(0.8 m), round(0.9 m) and m; each lower bound one beat above the zone before.
QStringList zonesOf(int m) {
  const int uppers[] = {int(std::lround(0.6 * m)), int(std::lround(0.7 * m)), int(std::lround(0.8 * m)),
                        int(std::lround(0.9 * m)), m};
  QStringList out;
  int lower = 0;
  for (int upper : uppers) {
    out << QStringLiteral("%1-%2").arg(lower).arg(upper);
    lower = upper + 1;
  }
  return out;
}

// The texts of the fields labelled `label` inside the form, top to bottom.
QList<ui::OutlinedTextFieldBase*> fieldsLabelled(JourneyDriver& app, const QString& label, QWidget* form) {
  QList<ui::OutlinedTextFieldBase*> out;
  for (QWidget* w : app.findAll(label, form)) {
    if (auto* field = qobject_cast<ui::OutlinedTextFieldBase*>(w); field && JourneyDriver::isShown(field)) out << field;
  }
  std::sort(out.begin(), out.end(), [form](QWidget* a, QWidget* b) { return a->mapTo(form, QPoint()).y() < b->mapTo(form, QPoint()).y(); });
  return out;
}

class AthleteFormRefusalsJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(AthleteFormRefusalsJourney, CalculatedZonesFollowTheRuleAndARefusedPaceReadsInTheFormsLanguage) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app.objects().athleteSettingsRepository());
  ASSERT_TRUE(repository);
  athlete::FileAthleteSettingsRepository onDisk(repository->settingsDirectory());
  QSet<QString> toasts;
  const auto noteToasts = [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (auto* toast : top->findChildren<ui::VadavuvToast*>()) toasts.insert(toastTitle(toast) + " | " + toastMessage(toast));
  };

  for (const char* locale : {"en", "fi"}) {
    SCOPED_TRACE(locale);
    if (QLatin1String(locale) == QLatin1String("fi")) {
      ASSERT_TRUE(restartInFinnish(app));
    }
    const int maximum = QLatin1String(locale) == QLatin1String("fi") ? 193 : 150;
    athlete::AthleteSettingsView* form = nullptr;
    if (app.isPhone()) {
      // The phone's settings hold the same zones in their sheets; the desktop form is not shown.
      ASSERT_TRUE(app.goByTabBar(uiText(ShellText::navSettings)));
      ASSERT_TRUE(app.click(uiText(SettingsText::settingsAthlete)));
      ASSERT_TRUE(app.waitForWidget("athleteSettingsMobile"));
      EXPECT_FALSE(app.first<athlete::AthleteSettingsView>());
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(uiText(SettingsText::athleteHeartRateZones))); },
                                [&](QWidget* sheet) {
                                  ASSERT_TRUE(app.type(app.find(uiText(SettingsText::zoneSheetMaxHr), sheet), QString::number(maximum)));
                                  ASSERT_TRUE(app.click("zoneCalculateButton", sheet));
                                  ASSERT_TRUE(app.click("zoneSheetSave", sheet));
                                }));
      ASSERT_TRUE(app.waitFor([&] {
        const auto stored = onDisk.loadStoredAthleteSettings();
        return stored && stored->maxHeartRate == maximum;
      }));
      // The settings are held for the loop: a zone list read through a temporary would dangle.
      const auto settings = onDisk.loadStoredAthleteSettings();
      ASSERT_TRUE(settings);
      QStringList stored;
      for (const auto& zone : settings->heartRateZones)
        stored << QStringLiteral("%1-%2").arg(zone.lowerBound).arg(zone.upperBound);
      EXPECT_EQ(stored, zonesOf(maximum));
      continue;
    }

    ASSERT_TRUE(app.goBySidebar({uiText(ShellText::navSettings), uiText(SettingsText::settingsGeneral)}));
    form = app.first<athlete::AthleteSettingsView>();
    ASSERT_TRUE(form) << "Settings shows no athlete form";
    app.settle();

    // Calculate Zones from the maximum typed.
    ASSERT_TRUE(app.type(app.find(uiText(SettingsText::athleteMaxHeartRate), form), QString::number(maximum)));
    ASSERT_TRUE(app.click(app.find(QStringLiteral("calculateZonesButton"), form)));
    app.settle();
    QStringList shown;
    const auto lowers = fieldsLabelled(app, uiText(SettingsText::athleteLower), form);
    const auto uppers = fieldsLabelled(app, uiText(SettingsText::athleteUpper), form);
    ASSERT_EQ(lowers.size(), uppers.size());
    for (qsizetype i = 0; i < lowers.size(); ++i) shown << lowers[i]->text() + "-" + uppers[i]->text();
    EXPECT_EQ(shown, zonesOf(maximum));

    // A pace bound with a point in place of the colon: refused, in the form's language.
    const auto paceLowers = fieldsLabelled(app, uiText(SettingsText::athleteLowerPace), form);
    ASSERT_FALSE(paceLowers.isEmpty());
    const auto before = onDisk.loadStoredAthleteSettings();
    ASSERT_TRUE(app.type(paceLowers.first(), QStringLiteral("5.30")));
    ASSERT_TRUE(app.click(uiText(CommonText::saveLabel), form));
    const QString refusal = uiText(CommonText::errorTitle) + " | " +
                            uiText(l10n::NoticeText::failureSaveSettings).arg(uiText(SettingsText::athleteInvalidPaceFormat));
    EXPECT_TRUE(app.waitFor([&] {
      noteToasts();
      return !toasts.isEmpty();
    }));
    EXPECT_TRUE(toasts.contains(refusal)) << QStringList(toasts.values()).join(" ; ").toStdString();
    if (QLatin1String(locale) == QLatin1String("en")) {
      EXPECT_TRUE(toasts.contains("Error | Failed to save settings: Invalid pace format"));
    } else {
      for (const QString& toast : toasts) EXPECT_TRUE(englishIn(toast).isEmpty()) << toast.toStdString();
    }
    const auto after = onDisk.loadStoredAthleteSettings();
    EXPECT_EQ(after.has_value(), before.has_value());
    if (before && after) {
      EXPECT_EQ(after->maxHeartRate, before->maxHeartRate) << "the refused save wrote the form";
    }

    // Typed with the colon it is saved, with the zones calculated above.
    ASSERT_TRUE(app.type(paceLowers.first(), QStringLiteral("5:30")));
    ASSERT_TRUE(app.click(uiText(CommonText::saveLabel), form));
    ASSERT_TRUE(app.waitFor([&] {
      const auto stored = onDisk.loadStoredAthleteSettings();
      return stored && stored->maxHeartRate == maximum && !stored->paceZones.empty() &&
             std::abs(stored->paceZones.front().lowerBound - 5.5) < 1e-9;
    })) << "5:30 was not saved as 5.5";
    toasts.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AthleteFormRefusalsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
