// Metrics › Save View: the page's graphs saved under a typed name into the saved views file,
// brought back from the view picker after the page changed, and deleted from it again. And a new
// user's Metrics page: its two graphs, with nothing stored, say so in the user's language instead
// of drawing empty plots with a legend of zeros.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include <algorithm>

#include "journeys/dropdown_steps.h"
#include "journeys/language_steps.h"
#include "common_components/graph/multidata/graph_frame_chart.h"
#include "common_components/graph/multidata/graph_with_control_buttons.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/metrics/screens/metrics_explorer_page.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"
#include "utils/json.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

namespace vadavuv::test {
namespace {

// The views the saved views file holds under the home: name and number of graphs of each.
std::vector<std::pair<QString, std::size_t>> storedViews(JourneyDriver& app) {
  std::vector<std::pair<QString, std::size_t>> out;
  QDirIterator files(app.home(), {QStringLiteral("saved_views.json")}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly)) continue;
    const Json list = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (!list.is_array()) continue;
    for (const Json& view : list) {
      if (!view.is_object() || !view.contains("name")) continue;
      out.emplace_back(QString::fromStdString(view["name"].get<std::string>()),
                       view.contains("graphs") && view["graphs"].is_array() ? view["graphs"].size() : 0u);
    }
  }
  return out;
}

// The view picker set to `label`.
::testing::AssertionResult pickView(JourneyDriver& app, QWidget* page, const QString& label) {
  return pickFromDropdown(app, app.find<ui::VadavuvDropdownButton>("metricsViewPicker", page), label, "the view picker");
}

class MetricsSavedViewJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(MetricsSavedViewJourney, AViewIsSavedBroughtBackAndDeleted) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet("Metrics") : app.goBySidebar({"Explore", "Metrics"}));
  auto* page = app.first<metrics::MetricsExplorerPage>();
  ASSERT_TRUE(page) << "the metrics page did not open";
  const auto graphsNow = [&] { return page->controller()->graphs().size(); };

  ASSERT_TRUE(app.click("Add graph", page));
  app.settle();
  const std::size_t saved = graphsNow();
  ASSERT_GE(saved, 1u);
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Save View", page)); },
                            [&](QWidget* dialog) {
                              ASSERT_TRUE(app.type(app.find("viewName", dialog), "Long runs"));
                              ASSERT_TRUE(app.click("Save", dialog));
                            }));
  ASSERT_TRUE(app.waitFor([&] { return !storedViews(app).empty(); })) << "no saved views file was written";
  const auto views = storedViews(app);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].first, QStringLiteral("Long runs"));
  EXPECT_EQ(views[0].second, saved);

  // Another graph, then the view chosen again: the page holds what was saved.
  ASSERT_TRUE(app.click("Add graph", page));
  ASSERT_TRUE(app.waitFor([&] { return graphsNow() == saved + 1; }));
  app.settle();
  ASSERT_TRUE(pickView(app, page, "Long runs"));
  EXPECT_TRUE(app.waitFor([&] { return graphsNow() == saved; }))
      << "the chosen view left " << graphsNow() << " graphs on the page, " << saved << " were saved";
  app.settle();

  // The chosen view deleted by its trash button, confirmed.
  QWidget* remove = app.waitForWidget("Delete selected view", page);
  ASSERT_TRUE(remove) << "a chosen view offers no delete";
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(remove)); },
                            [&](QWidget* dialog) { ASSERT_TRUE(app.click("Delete", dialog)); }));
  EXPECT_TRUE(app.waitFor([&] { return storedViews(app).empty(); })) << "the deleted view is still stored";
}

// Each graph of the page reached by the sidebar or the pages sheet, in the language chosen: its
// empty state once its fetch has come back without rows, and no chart drawn.
void expectGraphsSayTheyHaveNoData(JourneyDriver& app) {
  const QString metrics = l10n::uiText(l10n::ShellText::pageMetrics);
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(metrics)
                            : app.goBySidebar({l10n::uiText(l10n::ShellText::pageExplore), metrics}));
  auto* page = app.waitForFirst<metrics::MetricsExplorerPage>();
  ASSERT_TRUE(page);
  const QString noData = l10n::uiText(l10n::GraphText::graphModifyMetrics);
  auto saysNoData = [&] {
    if (page->frames().size() != 2u) return false;
    for (auto* frame : page->frames()) {
      auto* chart = app.first<ui::components::GraphFrameChart>(frame);
      if (!chart || !chart->showsEmptyState() || chart->emptyText() != noData) return false;
    }
    return true;
  };
  EXPECT_TRUE(app.waitFor(saysNoData)) << "the graphs do not say " << noData.toStdString();
  QWidget* text = app.find(noData, page);
  EXPECT_TRUE(text && JourneyDriver::isShown(text));
  for (auto* frame : page->frames())
    EXPECT_EQ(app.first<ui::ChartView>(frame), nullptr) << "an empty chart is drawn beside the message";
}

TEST_P(MetricsSavedViewJourney, ANewUsersGraphsSayTheyHaveNoDataInBothLanguages) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  expectGraphsSayTheyHaveNoData(app);
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  EXPECT_EQ(l10n::uiText(l10n::GraphText::graphModifyMetrics),
            QStringLiteral("Valituille mittareille ei ole vielä tietoja tällä aikavälillä"));
  expectGraphsSayTheyHaveNoData(app);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, MetricsSavedViewJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
