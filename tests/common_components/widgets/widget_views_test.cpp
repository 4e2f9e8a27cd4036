/*
 * Checks that widget views follow their controllers: records from a fake reader pass through a
 * query engine into a controller, and the view built on it changes its state, texts and colours
 * without being told to refresh. The usual order is engine, controller, view, then updateWidget,
 * which makes the controller fetch. A reader's fail flag leads into the error paths. Value
 * formatting and the lookup of display names are also checked directly, without a view, and the
 * note widget works without an engine.
 */
#include <gtest/gtest.h>

#include "common_components/data_table/data_table_with_data_query.h"
#include "common_components/data_table/data_table_with_data_query_controller.h"
#include "common_components/note/note_widget_content.h"
#include "common_components/note/note_widget_controller.h"
#include "common_components/progress_bar/progress_bar_controller.h"
#include "common_components/progress_bar/progress_bar_with_query.h"
#include "common_components/stat_card/query_value_with_query.h"
#include "common_components/stat_card/text_query_widget_controller.h"
#include "fake_engine.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/display_unit_system.h"
#include "vadavuv_ui_library/vadavuv_widgets/circular_progress/circular_progress_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"
#include "vadavuv_ui_library/vadavuv_widgets/note/note_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/progress_bar/progress_bar_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/query_value/query_value_widget.h"
#include "widget_specs.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace vadavuv::ui::components {
namespace {

using testing::localTime;
using testing::makeEngine;
using testing::querySpec;
using testing::when;
using State = WidgetStateView::State;

// The fixed moment, noon on 20 March 2024, lies inside the range querySpec sets, so the
// controllers built with it do not depend on the day the tests run.
const WidgetQueryOptions kViewInPlace{false, QDateTime(QDate(2024, 3, 20), QTime(12, 0))};

// Two nights inside March 2024, with durations in seconds. Their sum is 54000 s (15:00:00) and
// their mean 27000 s (07:30:00); the expected texts below rest on these two figures, so changing a
// duration means changing those too.
std::vector<Json> sleepRecords() {
  return {
      Json{{"sleep.id", "n1"}, {"sleep.start_time", when(localTime(2024, 3, 2, 23))}, {"sleep.duration", 28000}},
      Json{{"sleep.id", "n2"}, {"sleep.start_time", when(localTime(2024, 3, 3, 23))}, {"sleep.duration", 26000}},
  };
}

TEST(QueryValueWithQuery, ShowsTheStatesOfItsController) {
  auto e = makeEngine("sleep", sleepRecords());
  StatCardPresentation card;
  // With average the card shows (28000 + 26000) / 2 = 27000 s, written 07:30:00. The progress bar
  // test takes the sum of the same records.
  card.calculationType = CalculationType::average;
  auto c = std::make_shared<TextQueryWidgetController>(querySpec("card", "sleep.duration", card), e.engine, kViewInPlace);
  QueryValueWithQuery view(c);
  // Before any fetch: the card shows "--".
  EXPECT_EQ(view.state(), State::data);
  // Having no value yet counts as data, not as empty or loading; the placeholder text is what
  // tells the user that nothing has been read.
  EXPECT_EQ(view.display()->valueLabel()->text(), "--");

  // Setting the flag by hand holds the loading state still long enough to look at it, which a
  // fetch that finishes within the call would not allow.
  c->isLoading.set(true);
  EXPECT_EQ(view.state(), State::loading);
  c->isLoading.set(false);

  // Handing the controller its own spec back changes nothing in the document but runs the fetch,
  // so the view has values on the next line.
  c->updateWidget(c->spec());
  EXPECT_EQ(view.state(), State::data);
  EXPECT_EQ(view.display()->valueText(), "07:30:00");
  EXPECT_EQ(view.display()->countText(), "(2 data points)");

  // The engine shares this reader, so the flag takes effect on the next fetch. The values read
  // earlier do not keep the view in the data state once that fetch fails.
  e.reader->fail = true;
  c->fetchData();
  EXPECT_EQ(view.state(), State::error);
  EXPECT_EQ(view.message(), "Failed to load data. Please try again.");
}

// Formatting is checked through a static function, so no widget is built. A missing value gives
// "--" while a real 0.0 gives "0 m", so the two must stay distinct. Without a metric name the
// number has no unit and is cut to one decimal, 12.34 becoming "12.3".
TEST(QueryValueWidget, ValueTexts) {
  using V = ui::QueryValueWidget::Values;
  struct Case {
    V values;
    QString text;
  };
  const std::vector<Case> cases = {
      {V{std::nullopt, "sleep.duration", "", std::nullopt, false}, "--"},
      {V{0.0, "training.distance", "", 0, false}, "0 m"},
      {V{12.34, "", "", std::nullopt, false}, "12.3"},
      // Speeds are stored in km/h.
      {V{12.6, "training.speed_avg", "", std::nullopt, false}, "12.6 km/h"},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::QueryValueWidget::valueTextFor(c.values), c.text) << c.text.toStdString();
}

TEST(ProgressBarWithQuery, DrawsBarOrRingFromEngineRows) {
  auto e = makeEngine("sleep", sleepRecords());
  ProgressBarPresentation p;
  // The target is in the metric's stored unit, here seconds: 60000 s is 16:40:00, and the summed
  // 54000 s is 90% of it.
  p.target = 60000;
  auto c = std::make_shared<ProgressBarController>(querySpec("bar", "sleep.duration", p), e.engine, kViewInPlace);
  ProgressBarWithQuery view(c);
  c->updateWidget(c->spec());
  // Fatal on purpose: the lines after it go through view.bar(), which is of use only once the view
  // has data.
  ASSERT_EQ(view.state(), State::data);
  EXPECT_FALSE(view.showsRing());
  EXPECT_EQ(view.bar()->valueText(), "15:00:00 / 16:40:00");
  EXPECT_EQ(view.bar()->percentageText(), "90%");
  EXPECT_EQ(view.bar()->color(), ui::ProgressColor::lightGreen);

  p.circular = true;
  // The same 90% now counts against a limit to stay under, so being close to it turns the colour
  // from light green to orange. The percentage itself does not change.
  p.limitType = LimitType::lessThan;
  // The same view object swaps its bar for a ring when the new presentation arrives; neither the
  // view nor the controller is rebuilt.
  c->updateWidget(querySpec("bar", "sleep.duration", p));
  ASSERT_TRUE(view.showsRing());
  EXPECT_EQ(view.ring()->percentageText(), "90%");
  EXPECT_EQ(view.ring()->color(), ui::ProgressColor::orange);
  // The percentage stands written in the ring's middle, in the text colour.
  ui::CircularProgressWidget* ring = view.ring();
  // The ring is not laid out by a parent window here, so it needs a size of its own before it is
  // drawn.
  ring->resize(ring->sizeHint());
  // grab() paints the widget into a pixmap without showing it on screen, and the image form allows
  // single pixels to be read.
  const QImage shown = ring->grab().toImage();
  const QColor text = ui::currentTheme().colorScheme.onSurface;
  const QPoint middle = ring->ringRect().center().toPoint();
  // Counts the pixels close to the text colour in a box of 41 by 21 around the centre, 861 in all.
  // A pixel counts when its red, green and blue differences add up to less than 24, which leaves
  // room for smoothed glyph edges.
  int ink = 0;
  for (int y = middle.y() - 10; y <= middle.y() + 10; ++y) {
    for (int x = middle.x() - 20; x <= middle.x() + 20; ++x) {
      const QColor c = shown.pixelColor(x, y);
      ink += std::abs(c.red() - text.red()) + std::abs(c.green() - text.green()) + std::abs(c.blue() - text.blue()) < 24;
    }
  }
  // More than 20 matching pixels are asked for, so a few stray ones do not pass as text, while the
  // exact font and glyph shapes stay free.
  EXPECT_GT(ink, 20) << "no percentage in the ring";
}

// The goal's sum and target are stored metres: the bar writes them in the user's unit.
TEST(ProgressBarWithQuery, WritesValueAndTargetInTheChosenUnit) {
  auto e = makeEngine("training", {Json{{"id", "s1"}, {"training.start_time", when(localTime(2024, 3, 18, 8))},
                                        {"training.distance", 42000.0}},
                                   Json{{"id", "s2"}, {"training.start_time", when(localTime(2024, 3, 19, 8))},
                                        {"training.distance", 1200.0}}});
  ProgressBarPresentation p;
  // In metres, like the records: 42000 + 1200 = 43200 m against 100000 m gives 43.2%, shown as
  // 43%.
  p.target = 100000;
  auto c = std::make_shared<ProgressBarController>(querySpec("goal", "training.distance", p), e.engine, kViewInPlace);
  ProgressBarWithQuery view(c);
  c->updateWidget(c->spec());
  ASSERT_EQ(view.state(), State::data);
  EXPECT_EQ(view.bar()->valueText(), "43.2 km / 100.0 km");
  EXPECT_EQ(view.bar()->percentageText(), "43%");
  // The switch takes no widget, so it applies to the whole process. The bar rewrites its text from
  // the stored metres without a new fetch: 43200 / 1609.344 is about 26.8 mi and 100000 / 1609.344
  // about 62.1 mi.
  ui::setDisplayImperialUnits(true);
  EXPECT_EQ(view.bar()->valueText(), "26.8 mi / 62.1 mi");
  // Puts the setting back for the tests that run later. The check before it is an EXPECT, which
  // does not leave the test on failure, so this line is still reached; an ASSERT there could skip
  // it.
  ui::setDisplayImperialUnits(false);
}

TEST(ProgressBarWithQuery, WithoutMetricShowsNoData) {
  auto e = makeEngine("sleep", sleepRecords());
  ProgressBarPresentation p;
  p.target = 100;
  // The empty metric gives a query without metrics, so the view reports no data even though the
  // reader has records and a target is set.
  auto c = std::make_shared<ProgressBarController>(querySpec("bar", "", p), e.engine, kViewInPlace);
  ProgressBarWithQuery view(c);
  c->updateWidget(c->spec());
  EXPECT_EQ(view.state(), State::empty);
  EXPECT_EQ(view.message(), "No progress data available");
}

TEST(DataTableWithDataQuery, ShowsRowsTagsAndTheEmptyState) {
  core::QueryTag race;
  race.id = "t1";
  race.tagTypeCode = "race";
  // This text cannot be read as a colour, so the table must fall back to the grey 0x9E9E9E checked
  // below.
  race.color = "not a colour";
  // Ties the tag to the first session; the table config then carries it under that row's id.
  race.sessionId = "s1";
  auto e = makeEngine("training",
                      {Json{{"id", "s1"}, {"training.start_time", when(localTime(2024, 3, 2, 8))},
                            {"training.distance", 5000.0}},
                       Json{{"id", "s2"}, {"training.start_time", when(localTime(2024, 3, 2, 18))},
                            {"training.distance", 30000.0}}},
                      {race});
  TablePresentation t;
  // A bare name. It comes out as "training.distance" in the table's config, followed by a "tags"
  // column that is not asked for here.
  t.columns = {"distance"};
  auto c = std::make_shared<DataTableWithDataQueryController>(querySpec("table", "", t), e.engine, kViewInPlace);
  int menus = 0;
  DataTableWithDataQuery view(c, [&](const Json&) {
    ++menus;
    return std::vector<ui::VadavuvMenuItem>{};
  });
  c->updateWidget(c->spec());
  ASSERT_EQ(view.state(), State::data);
  auto* table = view.table();
  EXPECT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->config().columns, (QStringList{"training.distance", "tags"}));
  ASSERT_EQ(table->config().tags.size(), 1u);
  EXPECT_EQ(table->config().tags[0].rowId, "s1");
  EXPECT_EQ(table->config().tags[0].color, QColor(0x9E, 0x9E, 0x9E));
  // Sorting the view sorts its own copy, never the controller's rows.
  table->sortByColumn(1, false);
  // After the sort the table starts with s2 while the controller still starts with s1, so code
  // reading the controller's rows must not assume the order on screen.
  EXPECT_EQ(c->rows()[0]["id"], "s1");
  EXPECT_EQ(table->rowAt(0)["id"], "s2");

  // Only the range changes. Both sessions are from March 2024, so a range in January 2025 finds
  // neither and the same view goes from data to empty.
  c->updateWidget(querySpec("table", "", t).copyWith({.timeRange = testing::customRange(
                                                          localTime(2025, 1, 1), localTime(2025, 1, 2))}));
  EXPECT_EQ(view.state(), State::empty);
  EXPECT_EQ(view.message(), "No training sessions, try to change time range, filters or columns to see data");
}

// An empty table names its own domain's records.
TEST(DataTableWithDataQuery, AnEmptySleepTableSaysSo) {
  auto e = makeEngine("sleep", sleepRecords());
  TablePresentation t;
  t.columns = {"sleep.duration"};
  const auto outside = testing::customRange(localTime(2025, 1, 1), localTime(2025, 1, 2));
  auto c = std::make_shared<DataTableWithDataQueryController>(
      querySpec("table", "", t, QStringLiteral("sleep")).copyWith({.timeRange = outside}), e.engine, kViewInPlace);
  // The domain is already settled at construction, before any fetch. It is asserted first because
  // the empty message is worded by domain.
  ASSERT_EQ(c->domain, db::DomainType::sleep);
  DataTableWithDataQuery view(c, [](const Json&) { return std::vector<ui::VadavuvMenuItem>{}; });
  c->updateWidget(c->spec());
  EXPECT_EQ(view.state(), State::empty);
  EXPECT_EQ(view.message(), "No sleep records");
}

// The cells standing for names: a session's sport and any domain's integration key read by their
// display names; other cells, and values that are not texts, keep the usual formatting.
TEST(DataTableWithDataQuery, IntegrationAndSportCellsReadByTheirNames) {
  const struct {
    const char* key;
    Json value;
    // No value means that the cell is not a name and gets the usual formatting. A key without a
    // display name is still a name and is shown as it stands, as with "whoop".
    std::optional<QString> shown;
  } cases[] = {{"training.integration", "polar", QStringLiteral("Polar")},
               {"integration", "garmin", QStringLiteral("Garmin")},
               {"sleep.integration", "oura", QStringLiteral("Oura")},
               {"training.integration", "intervals", QStringLiteral("Intervals.icu")},
               {"training.integration", "apple_health", QStringLiteral("Apple Health")},
               {"training.integration", "whoop", QStringLiteral("whoop")},
               {"training.integration", 3, std::nullopt},
               {"training.integration_id", "polar", std::nullopt},
               {"training.device_name", "polar", std::nullopt},
               {"training.type", "run", QStringLiteral("Running")}};
  const ui::DataTableValueReader reader = queryRowDateReader();
  // The free function and the table's reader must agree on each case. The near misses matter most:
  // the same text "polar" under "training.integration_id" or "training.device_name" is not
  // translated, so the match is on the column and not on the value.
  for (const auto& c : cases) {
    EXPECT_EQ(queryNameCellText(QString::fromLatin1(c.key), c.value), c.shown) << c.key;
    EXPECT_EQ(reader.cellText(QString::fromLatin1(c.key), c.value), c.shown) << c.key << " in the table's reader";
  }
}

TEST(WidgetViews, ADomainThatCannotBeReadIsNamedAndTheOtherDomainsRowsStand) {
  // The readers are built by hand because two domains are needed and because the sleep reader is
  // kept, so that its failure can be switched on and off while the engine uses it.
  auto training = std::make_shared<testing::FakeDomainReader>(
      "training", std::vector<Json>{Json{{"id", "s1"}, {"training.start_time", when(localTime(2024, 3, 2, 8))},
                                         {"training.distance", 5000.0}, {"training.type", "running"}},
                                    Json{{"id", "s2"}, {"training.start_time", when(localTime(2024, 3, 4, 8))},
                                         {"training.distance", 7000.0}, {"training.type", 7}},
                                    Json{{"id", "s3"}, {"training.start_time", when(localTime(2024, 3, 6, 8))},
                                         {"training.distance", 9000.0}, {"training.type", "cycling"}}});
  auto sleep = std::make_shared<testing::FakeDomainReader>("sleep", sleepRecords());
  sleep->fail = true;
  auto engine = std::make_shared<const core::VadavuvMetricQuery>(
      std::vector<std::shared_ptr<core::DomainReader>>{training, sleep}, nullptr);

  TablePresentation t;
  t.columns = {"training.distance", "sleep.duration"};
  auto table = std::make_shared<DataTableWithDataQueryController>(querySpec("table", "", t), engine, kViewInPlace);
  DataTableWithDataQuery tableView(table, [](const Json&) { return std::vector<ui::VadavuvMenuItem>{}; });
  table->updateWidget(table->spec());
  // A failure in one of two domains is not an error state: the three training rows stand, and the
  // failure appears only as a notice.
  ASSERT_EQ(tableView.state(), State::data);
  EXPECT_EQ(tableView.table()->rowCount(), 3);
  EXPECT_EQ(tableView.notice(), "Could not read the sleep data");
  sleep->fail = false;
  // A fetch that succeeds must clear the notice of the one before.
  table->fetchData();
  EXPECT_EQ(tableView.notice(), "");

  // Rows whose sort key cannot be ordered with the others' are left out; the rest stand, in order.
  t.columns = {"training.distance", "training.type"};
  // The types are "running", 7 and "cycling". The number cannot be ordered with the texts, so s2
  // drops out, and ascending order puts s3 (cycling) before s1 (running).
  t.orderBy = "training.type";
  t.orderType = OrderType::ascending;
  table->updateWidget(querySpec("table", "", t));
  ASSERT_EQ(tableView.state(), State::data);
  ASSERT_EQ(table->rows().size(), 2u);
  EXPECT_EQ(table->rows()[0]["id"], "s3");
  EXPECT_EQ(table->rows()[1]["id"], "s1");

  // Only the failing domain asked for: the card says it failed.
  sleep->fail = true;
  auto card = std::make_shared<TextQueryWidgetController>(querySpec("card", "sleep.duration", StatCardPresentation{}),
                                                          engine, kViewInPlace);
  QueryValueWithQuery cardView(card);
  card->updateWidget(card->spec());
  EXPECT_EQ(cardView.state(), State::error);
}

TEST(NoteWidgetContent, ShowsTheTextOrADash) {
  VadavuvWidgetSpecV2 spec;
  spec.id = "note";
  spec.presentation = NotePresentation{};
  auto c = std::make_shared<NoteWidgetController>(spec);
  NoteWidgetContent view(c);
  // A spec without content shows a dash, while content that is present but empty shows an empty
  // text; the two cases must not be merged.
  EXPECT_EQ(view.note()->text(), "-");
  spec.content = WidgetContent{};
  c->updateWidget(spec);
  EXPECT_EQ(view.note()->text(), "");
  spec.content = WidgetContent{"<b>one</b>\ntwo"};
  c->updateWidget(spec);
  EXPECT_EQ(view.note()->text(), "<b>one</b>\ntwo");
  // Plain text keeps the tags visible as typed. With Qt's automatic format the label could take
  // "<b>" as markup and alter the user's note.
  EXPECT_EQ(view.note()->label()->textFormat(), Qt::PlainText);
  EXPECT_TRUE(view.note()->label()->wordWrap());
}

}  // namespace
}  // namespace vadavuv::ui::components
