// A session's details page opened through the started application's shell: it lays out for
// the window it lands in and for every later width, follows the athlete settings saved at
// Settings › General, and its tag menu opens with no tag types stored.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>

#include "navigation/commands/command_services.h"
#include "common_components/input/tag_input_field/tag_input_field.h"
#include "data/vadavuv_database.h"
#include "vadavuv_app/athlete_settings_wiring.h"
#include "vadavuv_app/app_services.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "features/tags/screens/assign_tag_dialog.h"
#include "features/training/screens/components/graph/graph_time_span_listener.h"
#include "features/training/screens/components/graph/session_chart_rows.h"
#include "features/training/screens/components/session_page_actions.h"
#include "features/training/screens/components/session_title_and_tags.h"
#include "features/training/screens/components/zone_graph/zone_graphs.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "l10n/locale_provider.h"
#include "navigation/page_navigator.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "support/training_session_fixtures.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/startup_fakes.h"
#include "features/explorer/training/session_explorer_page.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;

void settleDetails() {
  for (int i = 0; i < 4; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The started application with stored athlete settings and a database, at a window width.
class DetailsPageShellTest : public ::testing::Test {
 protected:
  void start(int width) {
    AppServices& rootServices = appServices();
    app::registerAthleteSettingsServices(rootServices, env.dir.filePath("settings"));
    rootServices.database = std::make_shared<db::VadavuvDatabase>(env.dir.filePath("vadavuv.sqlite"));
    root = std::make_unique<VadavuvApp>(std::nullopt, std::nullopt, [&rootServices](const std::optional<QString>&) {
      AppInitializationData data;
      data.settingsNotifier = std::make_shared<settings::SettingsNotifier>(
          settings::SettingsModel(), app::createSettingsRepository(appServices()));
      data.themeNotifier = std::make_shared<ui::VadavuvThemeNotifier>(std::vector<ui::VadavuvTheme>{}, std::nullopt);
      data.athleteSettingsNotifier =
          athlete::AthleteSettingsNotifier::withDefaults(rootServices.settings.athleteSettingsRepository);
      data.athleteSettingsNotifier->initialize();
      data.localeProvider = std::make_shared<l10n::LocaleProvider>(platform::preferencesStore());
      data.authNotifier = std::make_shared<QObject>();
      return data;
    });
    root->resize(width, 900);
    root->show();
    root->start();
    ASSERT_TRUE(waitUntil([&] { return root->isInitialized(); }));
    settleDetails();
  }
  void resizeTo(int width) {
    root->resize(width, 900);
    settleDetails();
  }
  training::TrainingSessionDetails* openDetails() {
    session = fixtures::multiSportSession();
    app::trainingSessionScreens(appServices()).openDetails(session);
    settleDetails();
    return root->findChild<training::TrainingSessionDetails*>();
  }
  void TearDown() override {
    ui::setContextMenuOpenHookForTesting(nullptr);
    root.reset();
    settleDetails();
  }

  StartupEnvironment env;
  std::unique_ptr<VadavuvApp> root;
  training::TrainingSession session;
};

class DetailsPageLaysOutForItsWindow : public DetailsPageShellTest, public ::testing::WithParamInterface<int> {};

// Opened on a phone-sized window the page takes the phone layout (full-width body, three lap
// columns), on a wide one the desktop layout; a resize across 850 px lays it out again.
TEST_P(DetailsPageLaysOutForItsWindow, AndAgainWhenTheWindowCrossesThePhoneWidth) {
  const int width = GetParam();
  const bool phone = width < 850;
  start(width);
  training::TrainingSessionDetails* page = openDetails();
  ASSERT_NE(page, nullptr);
  auto* body = page->findChild<QWidget*>(QStringLiteral("detailsBody"));
  ASSERT_NE(body, nullptr);
  // The phone layout's body spans the page; the desktop one keeps to its reading width.
  EXPECT_EQ(body->maximumWidth() == QWIDGETSIZE_MAX, phone);
  EXPECT_EQ(body->maximumWidth() == training::kDetailsBodyMaxWidth, !phone);

  resizeTo(phone ? 1600 : 500);
  page = root->findChild<training::TrainingSessionDetails*>();
  ASSERT_NE(page, nullptr);
  body = page->findChild<QWidget*>(QStringLiteral("detailsBody"));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->maximumWidth() == QWIDGETSIZE_MAX, !phone) << "the page kept the layout of its first width";
  EXPECT_EQ(body->maximumWidth() == training::kDetailsBodyMaxWidth, phone);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, DetailsPageLaysOutForItsWindow, ::testing::Values(1600, 849, 500));

QString figureUnit(QWidget* page, const QString& label) {
  auto* figure = page->findChild<QWidget*>(QStringLiteral("figure_") + label);
  if (!figure) return QStringLiteral("none");
  const auto labels = figure->findChildren<QLabel*>();
  return labels.size() >= 3 ? labels[2]->text() : QString();
}

// The zone whose bar holds most of the session's time.
QString busiestPowerZone(QWidget* page) {
  auto* graph = page->findChild<training::PowerZoneGraph*>();
  if (!graph) return QStringLiteral("none");
  QString best;
  Duration most{-1};
  for (const auto& bar : graph->bars()) {
    if (bar.duration > most) {
      most = bar.duration;
      best = bar.label;
    }
  }
  return best;
}

// Saving the athlete settings at Settings › General rebuilds the open page: the distance turns to
// miles and the power zones count against the new FTP.
TEST_F(DetailsPageShellTest, SettingsSavedAtGeneralReachAnOpenDetailsPage) {
  start(1600);
  training::TrainingSessionDetails* page = openDetails();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(figureUnit(page, "Distance"), "km");
  const QString zoneBefore = busiestPowerZone(page);
  ASSERT_NE(zoneBefore, "none") << "the power zones are missing from the page";

  app::appServices().shell.commandPages->show(ui::components::RequiredPage::settings);
  settleDetails();
  auto* form = root->content()->findChild<athlete::AthleteSettingsView*>();
  ASSERT_NE(form, nullptr);
  auto* miles = form->findChild<QAbstractButton*>(QStringLiteral("speedUnitMiles"));
  auto* ftp = form->findChild<ui::OutlinedTextFieldBase*>(QStringLiteral("ftpField"));
  ASSERT_TRUE(miles && ftp);
  miles->click();
  ftp->setText("500");
  ui::VadavuvButton* save = nullptr;
  for (auto* button : form->findChildren<ui::VadavuvButton*>()) {
    if (button->text() == "Save") save = button;
  }
  ASSERT_NE(save, nullptr);
  save->click();
  settleDetails();

  page = root->findChild<training::TrainingSessionDetails*>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->controller()->athleteSettings());
  EXPECT_EQ(page->controller()->athleteSettings()->ftp, 500);
  EXPECT_EQ(figureUnit(page, "Distance"), "mi");
  EXPECT_NE(busiestPowerZone(page), zoneBefore) << "the power zones kept the old FTP";
}

// With no tag type stored the "Tag options" menu still opens with "Tag session", which opens the
// assign dialog for the session; the page's tag field opens from its own "Add tag".
TEST_F(DetailsPageShellTest, TagMenuWithoutTagTypesOpensAndTagsTheSession) {
  start(1600);
  training::TrainingSessionDetails* page = openDetails();
  ASSERT_NE(page, nullptr);
  auto* button = page->actions()->findChild<ui::VadavuvIconButton*>(QStringLiteral("tagOptionsButton"));
  ASSERT_NE(button, nullptr);
  QStringList shown;
  ui::setContextMenuOpenHookForTesting([&shown](QWidget* w) {
    auto* menu = qobject_cast<QMenu*>(w);
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) shown << a->text();
    for (QAction* a : menu->actions())
      if (a->text() == "Tag session") a->trigger();
    menu->close();
  });
  QStringList dialogs;
  ui::VadavuvDialog::setOpenHookForTesting([&dialogs](QDialog* dialog) {
    if (dialog->findChild<tags::AssignTagView*>()) dialogs << tags::AssignTagDialog::title(true);
    dialog->reject();
  });
  button->click();
  settleDetails();
  ui::VadavuvDialog::setOpenHookForTesting(nullptr);
  ui::setContextMenuOpenHookForTesting(nullptr);
  EXPECT_EQ(shown, QStringList{"Tag session"});
  EXPECT_EQ(dialogs, QStringList{"Assign Tag To Session"});
  auto* title = page->findChild<training::SessionTitleAndTags*>();
  ASSERT_NE(title, nullptr);
  auto* tagField = title->findChild<ui::components::TagInputField*>(QStringLiteral("tagInput"));
  ASSERT_NE(tagField, nullptr);
  EXPECT_FALSE(tagField->isExpanded()) << "\"Tag session\" opened the inline field";
  tagField->addButton()->click();
  EXPECT_TRUE(tagField->isExpanded());
}

struct RecordedSpans : training::GraphTimeSpanListener {
  QHash<QString, QDateTime> starts, ends;
  void setSessionStartTime(const QString& chartId, const QDateTime& time) override { starts.insert(chartId, time); }
  void setSessionEndTime(const QString& chartId, const QDateTime& time) override { ends.insert(chartId, time); }
};

// The page's sample graph tells an open explorer (whoever listens) its first and last sample
// time under its chart id, the session's id, once drawn; without a listener only a debug line.
TEST_F(DetailsPageShellTest, TheSampleGraphReportsItsTimeSpanToTheExplorer) {
  start(1600);
  app::trainingSessionScreens(appServices()).openDetails(fixtures::multiSportSession());
  settleDetails();
  EXPECT_TRUE(env.logged(QStringLiteral("SessionExplorerState not available for graph coordination")));

  auto spans = std::make_shared<RecordedSpans>();
  app::graphTimeSpanSlot(appServices())->use(spans);
  training::TrainingSessionDetails* page = openDetails();
  ASSERT_NE(page, nullptr);
  const auto rows = training::prepareChartData(session);
  ASSERT_FALSE(rows.empty());
  ASSERT_TRUE(spans->starts.contains(session.id));
  EXPECT_EQ(spans->starts.value(session.id), rows.front().timestamp.toQDateTime());
  EXPECT_EQ(spans->ends.value(session.id), rows.back().timestamp.toQDateTime());
}

// The explorer's listener raises once its page is closed: a page opened after that still shows,
// with the debug line only.
TEST_F(DetailsPageShellTest, AClosedExplorerLeavesTheSampleGraphAlone) {
  start(1600);
  app::graphTimeSpanSlot(appServices())->use(std::make_shared<explorer::ExplorerGraphTimeSpans>(nullptr));
  ASSERT_NE(openDetails(), nullptr);
  EXPECT_TRUE(env.logged(QStringLiteral("SessionExplorerState not available for graph coordination")));
}

}  // namespace
}  // namespace vadavuv::app
