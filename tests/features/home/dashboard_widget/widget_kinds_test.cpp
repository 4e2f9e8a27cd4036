#include "features/home/dashboard_widget/widget_kinds.h"

#include "common_components/controller_utils/widget_controller_registry.h"
#include "common_components/stat_card/query_value_with_query.h"
#include "common_components/stat_card/text_query_widget_controller.h"
#include "common_components/widgets/fake_engine.h"
#include "common_components/widgets/widget_specs.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/vadavuv_widgets/query_value/query_value_widget.h"
#include "widget_spec/widget_enums.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vadavuv::home {
namespace {

// The table is indexed by view: a row out of place, missing or without the parts its form
// names would give a kind another kind's controller or editor.
TEST(WidgetKinds, OneRowPerViewInItsOrderEachWithWhatItsFormNeeds) {
  const auto& kinds = widgetKinds();
  ASSERT_EQ(kinds.size(), static_cast<std::size_t>(ui::WidgetView::readiness) + 1);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const WidgetKindRow& kind = kinds[i];
    SCOPED_TRACE(kind.typeName);
    EXPECT_EQ(static_cast<std::size_t>(kind.view), i);
    EXPECT_EQ(&widgetKind(kind.view), &kind);
    EXPECT_FALSE(ui::enumTexts(kind.view).name(kind.view).isEmpty());
    EXPECT_EQ(kind.controller != nullptr, kind.canMakeController != nullptr);
    if (kind.editorForm == WidgetEditorForm::own) {
      EXPECT_NE(kind.editor, nullptr);
    }
    if (kind.editorForm == WidgetEditorForm::none) {
      EXPECT_EQ(kind.editor, nullptr);
    }
    // The phone's size switch steps to taller frames; a kind without it keeps one height.
    const auto& heights = kind.phoneFrame.heights;
    if (kind.phoneFrame.resizable) {
      EXPECT_LT(heights[0], heights[1]);
      EXPECT_LT(heights[1], heights[2]);
    } else {
      EXPECT_EQ(heights[0], heights[2]);
    }
    // An offered kind shows something of its own on the tile.
    if (kind.offered) {
      EXPECT_NE(kind.content, nullptr);
    }
  }
}

// A stat card follows the athlete's speed unit: the sum of 12,345.6 m reads in kilometres, and
// in miles as soon as the athlete switches, without a new query.
TEST(WidgetKinds, AStatCardReadsItsDistanceInTheAthletesUnitAsItChanges) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto store = std::make_shared<athlete::FileAthleteSettingsRepository>(dir.path());
  auto units = athlete::AthleteSettingsNotifier::withDefaults(store);
  units->initialize();
  auto reader = std::make_shared<testing::FakeDomainReader>(
      "training", std::vector<Json>{Json{{"training.id", "s1"},
                                         {"training.start_time", testing::when(testing::localTime(2024, 3, 5))},
                                         {"training.distance", 12345.6}}});
  DashboardWidgetServices services;
  services.engine = std::make_shared<core::VadavuvMetricQuery>(std::vector<std::shared_ptr<core::DomainReader>>{reader},
                                                               std::make_shared<testing::FakeTagSource>(std::vector<core::QueryTag>{}));
  services.athleteUnits = units;
  ui::StatCardPresentation card;
  card.calculationType = ui::CalculationType::sum;
  const auto spec = testing::querySpec("card", "training.distance", card);
  // The tile's controller, answering in place.
  ui::components::WidgetControllerRegistry controllers;
  auto controller = std::make_shared<ui::components::TextQueryWidgetController>(
      spec, services.engine, ui::components::WidgetQueryOptions{false, QDateTime(QDate(2024, 3, 20), QTime(12, 0))});
  controllers.put(controller, spec.id);

  QWidget parent;
  const WidgetContentCallbacks callbacks;
  const std::optional<QString> noTag;
  QWidget* content = widgetKind(ui::WidgetView::statCard).content({services, controllers, spec, callbacks, noTag, false, &parent});
  auto* view = qobject_cast<ui::components::QueryValueWithQuery*>(content);
  ASSERT_TRUE(view);
  ASSERT_TRUE(test::pumpUntil([&] { return controller->result().has_value(); }));
  EXPECT_EQ(view->display()->valueText(), "12.3 km");
  const int queries = static_cast<int>(reader->requests.size());

  athlete::AthleteSettings miles = units->settings();
  miles.speedUnit = athlete::SpeedUnit::miles;
  units->updateSettings(miles);
  EXPECT_EQ(view->display()->valueText(), "7.7 mi");
  miles.speedUnit = athlete::SpeedUnit::meters;
  units->updateSettings(miles);
  EXPECT_EQ(view->display()->valueText(), "12.3 km");
  EXPECT_EQ(static_cast<int>(reader->requests.size()), queries);
}

}  // namespace
}  // namespace vadavuv::home
