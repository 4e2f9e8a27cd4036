/*
 * Checks that the widget state notifiers mirror a registered controller and emit changed only when
 * a value really differs. A controller is registered under an id first, then a notifier built from
 * a spec with the same id finds it in the registry, and each later set, update or refresh on the
 * controller is weighed against the number of signals counted. The controllers override fetchData
 * so that values change only where a test changes them.
 */
#include <gtest/gtest.h>

#include "common_components/controller_utils/widget_controller_registry.h"
#include "common_components/data_table/list_widget_state_notifier.h"
#include "common_components/progress_bar/progress_bar_widget_state_notifier.h"
#include "common_components/stat_card/query_value_widget_state_notifier.h"
#include "support/signal_count.h"

#include <cmath>
#include <limits>

namespace vadavuv::ui::components {
namespace {

using testing::SignalCount;

ui::VadavuvWidgetSpecV2 specWithId(const QString& id) {
  ui::VadavuvWidgetSpecV2 s;
  s.id = id;
  s.title = "Weekly distance";
  return s;
}

// Counts fetches instead of running a query, which lets a test see whether a notifier passes
// refresh() on to its controller.
class TableController : public DataTableWithDataQueryController {
 public:
  using DataTableWithDataQueryController::DataTableWithDataQueryController;
  void fetchData() override { ++fetches; }
  int fetches = 0;
};

class ProgressController : public ProgressBarController {
 public:
  using ProgressBarController::ProgressBarController;
  void fetchData() override {}
};

class StatController : public TextQueryWidgetController {
 public:
  using TextQueryWidgetController::TextQueryWidgetController;
  void fetchData() override {}
};

// The id is both the registry key and the id in the controller's own spec. A notifier looks its
// controller up by the id of the spec it is given, so tests must use the same text in both places.
template <class T>
std::shared_ptr<T> registerController(WidgetControllerRegistry& registry, const QString& id) {
  return getOrCreateWidgetController<T>(registry, id, [&] { return std::make_shared<T>(specWithId(id)); });
}

core::QueryTag tag(const QString& id, const QString& color) {
  core::QueryTag t;
  t.id = id;
  t.color = color;
  return t;
}

TEST(ListWidgetStateNotifier, NotifiesOnlyForRealChanges) {
  WidgetControllerRegistry registry;
  auto controller = registerController<TableController>(registry, "table");
  controller->rows.set({Json{{"a", 1}, {"b", 2}}, Json{{"a", 3}, {"b", 4}}});
  controller->columns.set({"a", "b"});

  ListWidgetStateNotifier notifier(registry, specWithId("table"));
  SignalCount changes(&notifier, &ListWidgetStateNotifier::changed);
  // Construction copies the current values and tells nobody.
  ASSERT_EQ(notifier.rows().size(), 2u);
  EXPECT_EQ(notifier.columns(), (QStringList{"a", "b"}));
  EXPECT_EQ(changes.count(), 0);

  // Steps run in order against one controller, each starting from the state the previous one left,
  // so moving or removing a step can change what the later ones should do.
  struct Step {
    const char* name;
    std::function<void()> change;
    bool notifies;
  };
  // The cases fix what counts as equal: rows compare by content whatever their key order, but the
  // order of the rows matters; tags compare by their sequence of ids, so new colours alone stay
  // silent while swapped ids notify.
  const std::vector<Step> steps = {
      {"rows refreshed with the same contents", [&] { controller->rows.refresh(); }, false},
      {"same rows, keys in another order",
       [&] { controller->rows.set({Json{{"b", 2}, {"a", 1}}, Json{{"b", 4}, {"a", 3}}}); }, false},
      {"one cell from 3 to 2", [&] { controller->rows.update([](auto& rows) { rows[1]["a"] = 2; }); }, true},
      {"the same rows in another order",
       [&] { controller->rows.update([](auto& rows) { std::swap(rows[0], rows[1]); }); }, true},
      {"a row gains a key", [&] { controller->rows.update([](auto& rows) { rows[0]["c"] = nullptr; }); }, true},
      {"flag set to what it is", [&] { controller->showTags.set(true); }, false},
      {"flag changed", [&] { controller->showTags.set(false); }, true},
      {"tags added", [&] { controller->tags.set({tag("t1", "#ff0000"), tag("t2", "#00ff00")}); }, true},
      {"same tag ids, other colours",
       [&] { controller->tags.set({tag("t1", "#0000ff"), tag("t2", "#000000")}); }, false},
      {"tag ids swapped", [&] { controller->tags.set({tag("t2", "#0000ff"), tag("t1", "#000000")}); }, true},
      {"columns appended in place", [&] { controller->columns.update([](QStringList& c) { c.append("d"); }); }, true},
      {"same date range", [&] { controller->dateRange.set(controller->dateRange()); }, false},
      {"date range end moved",
       [&] {
         auto r = controller->dateRange();
         // One second is enough to count as a different range.
         r.end = r.end.addSecs(1);
         controller->dateRange.set(r);
       },
       true},
  };
  int expected = 0;
  for (const auto& step : steps) {
    step.change();
    expected += step.notifies ? 1 : 0;
    // The running total is checked after every step, so a surplus or lost signal first shows under
    // the name of the step that caused it.
    EXPECT_EQ(changes.count(), expected) << step.name;
  }
  // The second row {a:3, b:4} had a set to 2, was swapped to the front and then gained c, which
  // gives {a:2, b:4, c:null}.
  EXPECT_EQ(notifier.rows()[0], (Json{{"b", 4}, {"a", 2}, {"c", nullptr}}));
  EXPECT_FALSE(notifier.showTags());
  EXPECT_EQ(notifier.tags()[0].id, "t2");
  EXPECT_EQ(notifier.columns().size(), 3);

  notifier.refresh();
  // Exactly one fetch also shows that neither building the notifier nor any of the steps above
  // started one.
  EXPECT_EQ(controller->fetches, 1);
}

TEST(ProgressBarWidgetStateNotifier, NotANumberAlwaysNotifiesAndBarDataNeedsAMetric) {
  WidgetControllerRegistry registry;
  auto controller = registerController<ProgressController>(registry, "bar");
  ProgressBarWidgetStateNotifier notifier(registry, specWithId("bar"));
  SignalCount changes(&notifier, &ProgressBarWidgetStateNotifier::changed);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN never equals itself, so two sets of the same NaN count as two changes.
  controller->progress.set(nan);
  controller->progress.set(nan);
  EXPECT_EQ(changes.count(), 2);
  EXPECT_TRUE(std::isnan(notifier.progress()));
  // The controller starts with 0.0 here, so this set is no change.
  controller->currentValue.set(0.0);  // unchanged
  EXPECT_EQ(changes.count(), 2);

  controller->target.set(100.0);
  EXPECT_FALSE(notifier.progressBarData().has_value());
  // A metric without a name gives no bar data either, even though the target is already set.
  controller->metric.set(QString());
  EXPECT_FALSE(notifier.progressBarData().has_value());
  controller->metric.set(QString("training.distance"));
  controller->currentValue.set(42.5);
  const auto data = notifier.progressBarData();
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->value, 42.5);
  EXPECT_EQ(data->target, 100.0);
  EXPECT_EQ(data->label, "training.distance");
  EXPECT_EQ(data->title, "Weekly distance");
}

TEST(WidgetStateNotifier, AfterDisposeNobodyIsToldAndTheControllerStays) {
  WidgetControllerRegistry registry;
  auto controller = registerController<StatController>(registry, "stat");
  // Held by pointer so that the test can destroy the notifier while the controller lives on.
  auto notifier = std::make_unique<QueryValueWidgetStateNotifier>(registry, specWithId("stat"));
  SignalCount changes(notifier.get(), &QueryValueWidgetStateNotifier::changed);
  controller->result.set(TextQueryVariableResult{Json(12.5), 3});
  EXPECT_EQ(changes.count(), 1);
  // A separately built result with equal contents is no change, so the count stays at 1.
  controller->result.set(TextQueryVariableResult{Json(12.5), 3});
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(notifier->result()->itemCountForResult, 3);

  notifier->dispose();
  controller->isLoading.set(true);
  controller->result.set(std::nullopt);
  EXPECT_EQ(changes.count(), 1);
  // dispose() itself detaches the listeners; the notifier object still exists at this point.
  EXPECT_EQ(controller->isLoading.listenerCount(), 0u);
  notifier.reset();
  controller->hasError.set(true);  // no one left to tell, and no error
  // The registry still hands out the same controller, so a notifier's end does not take the shared
  // controller with it.
  EXPECT_EQ(getWidgetController<StatController>(registry, "stat"), controller);
}

TEST(WidgetStateNotifier, ConstructionNeedsAControllerOfItsKind) {
  WidgetControllerRegistry registry;
  // An unknown id and an id registered with another kind of controller are told apart by the
  // exception type.
  EXPECT_THROW(ListWidgetStateNotifier(registry, specWithId("missing")), WidgetControllerNotFoundError);
  registerController<StatController>(registry, "stat");
  EXPECT_THROW(ProgressBarWidgetStateNotifier(registry, specWithId("stat")), WidgetControllerTypeError);
}

}  // namespace
}  // namespace vadavuv::ui::components
