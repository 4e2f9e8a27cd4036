// With Finnish chosen, the template editor reached from Planning's "Uusi pohja" (the speed dial
// on a phone) reads Finnish with a phase, its target choices and a sub-phase added by clicks; on a
// phone, Asetukset › Urheilija and its zone sheets read Finnish too, and so does Planning's
// settings dialog with its switches turned on, and the palette's custom metrics dialog with its
// form. Names (units, FIT, products) stay.
#include <gtest/gtest.h>

#include <QLabel>

#include <QComboBox>
#include <QMainWindow>

#include "features/metrics/screens/custom_metrics/custom_metric_screens.h"
#include "features/planning/calendar/calendar_state.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/planning_settings_dialog.h"
#include "features/planning/screens/template_editor/complex_template_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_editor.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/planning/state/planning_state.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/planning_texts.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/mobile/speed_dial_fab.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"

namespace vadavuv::test {
namespace {

using l10n::TextKey;
using l10n::ShellText;
using l10n::PlanningText;
using l10n::SettingsText;
using l10n::uiText;

// Suunnittelu › "Uusi pohja": the sidebar's button on a desktop, the speed dial's first item on
// a phone; the editor once it shows.
planning::ComplexTemplateEditor* openFinnishTemplateEditor(JourneyDriver& app) {
  EXPECT_TRUE(app.isPhone() ? app.goByPagesSheet(QStringLiteral("Suunnittelu"))
                            : app.goBySidebar({QStringLiteral("Suunnittelu")}));
  auto* page = app.first<planning::PlanningPage>();
  if (!page) return nullptr;
  app.waitFor([&] { return page->findChild<planning::CalendarState*>()->loadedRange(planning::CalendarViewMode::month).has_value(); });
  if (app.isPhone()) {
    auto* fab = app.first<navigation::SpeedDialFab>();
    if (!fab) return nullptr;
    EXPECT_TRUE(app.clickAt(fab, fab->mainButtonCentre().toPoint()));
    app.settle();
    EXPECT_TRUE(app.clickAt(fab, fab->itemCentre(0).toPoint()));
    app.fireTimers(fab);
  } else {
    EXPECT_TRUE(app.click(uiText(PlanningText::planningNewTemplate)));
  }
  if (!app.waitFor([&] { return page->templateEditor() && JourneyDriver::isShown(page->templateEditor()); }))
    return nullptr;
  return page->templateEditor();
}

// A kit drop-down's choices: on a desktop its list box, on a phone the picker sheet it opens.
void expectFinnishChoices(JourneyDriver& app, QWidget* dropdown, const QString& where) {
  ASSERT_TRUE(dropdown) << where.toStdString();
  if (app.isPhone()) {
    EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(dropdown)); },
                              [&](QWidget* picker) {
                                app.settle();
                                test::expectNoEnglish(picker, where);
                                EXPECT_TRUE(app.press(Qt::Key_Escape));
                              }));
    return;
  }
  auto* select = app.find<QComboBox>("dropdownSelect", dropdown);
  ASSERT_TRUE(select) << where.toStdString();
  test::expectNoEnglish(select, where);
}

class TemplateEditorLanguageJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(TemplateEditorLanguageJourney, TheEditorItsPhaseAndSubPhaseSpeakFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  planning::ComplexTemplateEditor* editor = openFinnishTemplateEditor(app);
  ASSERT_TRUE(editor) << "Uusi pohja opened no editor";
  app.settle();
  expectPageReadsFinnish(app.window(), QStringLiteral("uusi pohja"));
  expectFinnishChoices(app, app.find("workout_type_select", editor), QStringLiteral("uusi pohja › harjoituksen tyyppi"));
  if (HasFatalFailure()) return;

  ASSERT_TRUE(app.click(uiText(PlanningText::templateAddFirstPhase), editor));
  ASSERT_TRUE(app.waitFor([&] { return editor->phaseEditors().size() == 1; }));
  app.settle();
  planning::PhaseEditor* phase = editor->phaseEditors().front();
  expectPageReadsFinnish(app.window(), QStringLiteral("uusi pohja › vaihe"));
  expectFinnishChoices(app, app.find("intensity_class_", phase), QStringLiteral("vaihe › vaiheen tyyppi"));
  expectFinnishChoices(app, app.find("target_type_", phase), QStringLiteral("vaihe › tavoitteen tyyppi"));
  if (HasFatalFailure()) return;

  // A sub-phase, as the card's "Alivaihe" adds it; its default name is Finnish too.
  ASSERT_TRUE(app.click("addSubPhase", editor->phaseEditors().front()));
  ASSERT_TRUE(app.waitFor([&] {
    return !editor->phases().empty() && editor->phases().front().steps && editor->phases().front().steps->size() == 1;
  })) << "Alivaihe added no sub-phase";
  EXPECT_EQ(editor->phases().front().steps->front().name, uiText(PlanningText::phaseSubPhaseNumbered).arg(1));
  app.settle();
  phase = editor->phaseEditors().front();
  if (!app.find("subPhaseList", phase)) {
    ASSERT_TRUE(app.click("subPhasesToggle", phase));
  }
  ASSERT_TRUE(app.waitFor([&] {
    app.settle();
    phase = editor->phaseEditors().front();
    return app.find("subPhaseList", phase) != nullptr &&
           phase->findChild<planning::PhaseEditor*>(QStringLiteral("subphase_%1_0").arg(phase->depth())) != nullptr;
  })) << "the sub-phases do not open";
  expectPageReadsFinnish(app.window(), QStringLiteral("uusi pohja › alivaihe"));
  // The repetition the phase became: its condition's choices.
  if (QWidget* repeat = app.find("repeat_condition_", phase))
    expectFinnishChoices(app, repeat, QStringLiteral("vaihe › toistoehto"));
}

// Suunnittelu's Asetukset (the sidebar's gear on a desktop, the app bar's on a phone): the dialog,
// then with its switches turned on, their boxes shown; left unsaved.
TEST_P(TemplateEditorLanguageJourney, ThePlanningSettingsSpeakFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(QStringLiteral("Suunnittelu"))
                            : app.goBySidebar({QStringLiteral("Suunnittelu")}));
  auto* page = app.first<planning::PlanningPage>();
  ASSERT_TRUE(page);
  QWidget* within = app.isPhone() ? static_cast<QWidget*>(page) : static_cast<QWidget*>(page->sidebar());
  const auto inside = [&](QWidget* dialog) {
    app.settle();
    expectPageReadsFinnish(dialog, QStringLiteral("suunnittelun asetukset"));
    for (const TextKey name : {PlanningText::planningSettingsFitFiles, PlanningText::planningSettingsAppleWatchAuto}) {
      if (auto* on = app.find<ui::IosSwitch>(uiText(name), dialog)) {
        EXPECT_TRUE(app.click(on));
      }
    }
    app.settle();
    expectPageReadsFinnish(dialog, QStringLiteral("suunnittelun asetukset, kytkimet päällä"));
    if (QWidget* cancel = app.find(uiText(PlanningText::planningSettingsCancel), dialog)) {
      EXPECT_TRUE(app.click(cancel));
    } else {
      EXPECT_TRUE(app.press(Qt::Key_Escape));
    }
  };
  if (app.isPhone()) {
    // The phone's settings are a sheet inside the window.
    ASSERT_TRUE(app.click(uiText(ShellText::navSettings), within));
    QWidget* sheet = app.first<planning::PlanningSettingsSheet>();
    ASSERT_TRUE(sheet) << "Asetukset opened no settings sheet";
    inside(sheet);
    EXPECT_TRUE(app.waitFor([&] { return !app.first<planning::PlanningSettingsSheet>(); })) << "the sheet stays open";
  } else {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(uiText(ShellText::navSettings), within)); }, inside));
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, TemplateEditorLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

// Phone: Asetukset › Urheilija, then each zone sheet opened from its row: the page, the sheet with
// its rows, a zone added by "Lisää alue" (its name "Uusi alue") and Calculate's results.
TEST(ZoneSheetLanguageJourney, TheAthletePageAndItsZoneSheetsSpeakFinnish) {
  JourneyDriver app(JourneyDriver::phone());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  ASSERT_TRUE(app.goByTabBar(QStringLiteral("Asetukset")));
  ASSERT_TRUE(app.click(app.waitForWidget(uiText(SettingsText::settingsAthlete))));
  ASSERT_TRUE(app.waitForWidget("athleteSettingsMobile"));
  app.settle();
  expectPageReadsFinnish(app.window(), QStringLiteral("Asetukset › Urheilija"));
  for (const TextKey sheet : {SettingsText::zoneSheetHrZones, SettingsText::zoneSheetPowerZones, SettingsText::zoneSheetPaceZones}) {
    const QString where = QStringLiteral("Urheilija › ") + uiText(sheet);
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(uiText(sheet))); },
                              [&](QWidget* dialog) {
                                ASSERT_TRUE(app.waitFor([&] { return !app.findAll("zoneInputRow", dialog).isEmpty(); }));
                                app.settle();
                                expectPageReadsFinnish(dialog, where);
                                const auto rows = app.findAll("zoneInputRow", dialog).size();
                                ASSERT_TRUE(app.click("zoneAddButton", dialog));
                                ASSERT_TRUE(app.waitFor([&] { return app.findAll("zoneInputRow", dialog).size() == rows + 1; }));
                                app.settle();
                                expectPageReadsFinnish(dialog, where + QStringLiteral(" › uusi alue"));
                                if (QWidget* calculate = app.find("zoneCalculateButton", dialog)) {
                                  ASSERT_TRUE(app.click(calculate));
                                  app.settle();
                                  expectPageReadsFinnish(dialog, where + QStringLiteral(" › laske"));
                                }
                                EXPECT_TRUE(app.press(Qt::Key_Escape));
                              }));
    if (HasFatalFailure()) return;
  }
}

// Phone: the palette's "Mukautetut metriikat": the dialog's list, then its form for a new metric
// by the header's button, with the manual input's choices shown.
TEST(CustomMetricsLanguageJourney, ThePalettesCustomMetricsDialogSpeaksFinnish) {
  JourneyDriver app(JourneyDriver::phone());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  ASSERT_TRUE(app.withModal(
      [&] { ASSERT_TRUE(app.goByPalette(QStringLiteral("Mukautetut"), l10n::uiText(l10n::ShellText::customMetricsCommand))); },
      [&](QWidget* dialog) {
        auto* list = dialog->findChild<metrics::CustommetricListDialog*>();
        ASSERT_TRUE(list) << "the palette's Mukautetut metriikat opened something else";
        app.settle();
        expectPageReadsFinnish(dialog, QStringLiteral("mukautetut metriikat"));
        ASSERT_TRUE(app.click(app.find(QStringLiteral("customMetricsHeaderButton"), list)));
        ASSERT_TRUE(app.waitFor([&] { return list->view() != metrics::CustomMetricView::list; }));
        app.settle();
        expectPageReadsFinnish(dialog, QStringLiteral("mukautetut metriikat › uusi"));
        // The form is named once, in the header.
        int named = 0;
        for (auto* label : dialog->findChildren<QLabel*>())
          if (label->text() == l10n::uiText(l10n::MetricsText::customMetricAdd) && JourneyDriver::isShown(label)) ++named;
        EXPECT_EQ(named, 1) << l10n::uiText(l10n::MetricsText::customMetricAdd).toStdString();
        if (auto* type = app.find<QComboBox>("metricType", dialog)) test::expectNoEnglish(type, QStringLiteral("metriikan tyyppi"));
        if (dialog->isVisible()) {
          EXPECT_TRUE(app.clickAt(dialog, QPoint(dialog->width() / 2, 3)));
        }
      }));
}

}  // namespace
}  // namespace vadavuv::test
