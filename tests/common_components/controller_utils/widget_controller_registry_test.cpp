/*
 * Checks a registry that keeps controllers under string tags, then the update path of a single
 * controller, then the observable value that listeners subscribe to. Both controller classes
 * append a line to a shared Log from their overridden hooks, so the tests compare the exact order
 * of calls as well as the results. Reuse, replacement, lookup by type and removal are each read
 * off that one list of events.
 */
#include <gtest/gtest.h>

#include "common_components/controller_utils/widget_controller_registry.h"

namespace vadavuv::ui::components {
namespace {

struct Log {
  std::vector<std::string> events;
};

class ChartLikeController : public AbstractVadavuvWidgetController {
 public:
  ChartLikeController(Log& log, ui::VadavuvWidgetSpecV2 s) : AbstractVadavuvWidgetController(std::move(s)), log_(log) {}
  void fetchData() override { log_.events.push_back("chart fetch " + spec().title.toStdString()); }
  void onInit() override { log_.events.push_back("chart init"); }
  void onClose() override { log_.events.push_back("chart close"); }

 private:
  Log& log_;
};

class TableLikeController : public AbstractVadavuvWidgetController {
 public:
  TableLikeController(Log& log, ui::VadavuvWidgetSpecV2 s) : AbstractVadavuvWidgetController(std::move(s)), log_(log) {}
  void fetchData() override { log_.events.push_back("table fetch"); }
  void onInit() override { log_.events.push_back("table init"); }

 private:
  Log& log_;
};

ui::VadavuvWidgetSpecV2 specNamed(const QString& id, const QString& title) {
  ui::VadavuvWidgetSpecV2 s;
  s.id = id;
  s.title = title;
  return s;
}

// The factory runs when the tag is empty or holds a controller of another type; otherwise the
// stored object comes back and the factory is left alone.
TEST(WidgetControllerRegistry, SameTypeIsReusedAndAnotherTypeReplacesTheOld) {
  WidgetControllerRegistry registry;
  Log log;
  int created = 0;
  // Counting the runs shows that the second request built nothing, which comparing the returned
  // pointers alone would not prove.
  auto makeChart = [&] {
    ++created;
    return std::make_shared<ChartLikeController>(log, specNamed("w1", "a"));
  };

  auto first = getOrCreateWidgetController<ChartLikeController>(registry, "w1", makeChart);
  auto second = getOrCreateWidgetController<ChartLikeController>(registry, "w1", makeChart);
  EXPECT_EQ(first, second);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"chart init"}));

  // Another tag gets its own.
  auto other = getOrCreateWidgetController<ChartLikeController>(registry, "preview_w1", makeChart);
  EXPECT_NE(other, first);

  auto table = getOrCreateWidgetController<TableLikeController>(
      registry, "w1", [&] { return std::make_shared<TableLikeController>(log, specNamed("w1", "a")); });
  // The two chart inits belong to "w1" and "preview_w1". Asking for a table under "w1" closes the
  // old chart before the table is initialised, so the two are not active under one tag together.
  // The chart under "preview_w1" gets no close, because replacement touches one tag.
  EXPECT_EQ(log.events, (std::vector<std::string>{"chart init", "chart init", "chart close", "table init"}));
  EXPECT_EQ(getWidgetController<TableLikeController>(registry, "w1"), table);
  EXPECT_EQ(getWidgetController<ChartLikeController>(registry, "preview_w1"), other);
}

TEST(WidgetControllerRegistry, LookupFailsWithoutAControllerOrForAnotherType) {
  WidgetControllerRegistry registry;
  Log log;
  // An empty tag and a tag with the wrong type raise different errors, so a caller can tell the
  // two apart.
  EXPECT_THROW(getWidgetController<ChartLikeController>(registry, "w1"), WidgetControllerNotFoundError);
  getOrCreateWidgetController<ChartLikeController>(
      registry, "w1", [&] { return std::make_shared<ChartLikeController>(log, specNamed("w1", "a")); });
  EXPECT_THROW(getWidgetController<TableLikeController>(registry, "w1"), WidgetControllerTypeError);
  // A lookup by the base class succeeds on a stored chart, so the type check accepts a base type
  // and does not demand the exact class.
  EXPECT_NO_THROW(getWidgetController<AbstractVadavuvWidgetController>(registry, "w1"));
}

// The first controller put under a tag stays; removing closes it once, and a second removal
// finds nothing.
TEST(WidgetControllerRegistry, TheFirstPutStaysAndRemovingClosesIt) {
  WidgetControllerRegistry registry;
  Log log;
  auto first = std::make_shared<ChartLikeController>(log, specNamed("w1", "a"));
  auto second = std::make_shared<ChartLikeController>(log, specNamed("w1", "b"));
  EXPECT_EQ(registry.put(first, "w1"), first);
  // put() returns the controller that holds the tag, which need not be the one passed in, so a
  // caller must go on with the returned pointer. The rejected one is not initialised: the log at
  // the end holds a single "chart init".
  EXPECT_EQ(registry.put(second, "w1"), first);
  EXPECT_EQ(registry.find("w1"), first);
  EXPECT_EQ(registry.find("w2"), nullptr);
  EXPECT_TRUE(registry.remove("w1"));
  EXPECT_FALSE(registry.remove("w1"));
  EXPECT_FALSE(registry.contains("w1"));
  EXPECT_EQ(log.events, (std::vector<std::string>{"chart init", "chart close"}));
}

// The order matters: the new document is stored first, observers hear of it next, and the fetch
// comes last. The title in "chart fetch new" shows that the fetch reads the new document and not
// "old".
TEST(WidgetController, UpdateStoresTheDocumentTellsObserversThenFetches) {
  Log log;
  ChartLikeController controller(log, specNamed("w1", "old"));
  std::vector<QString> seen;
  auto subscription = controller.spec.listen([&](const ui::VadavuvWidgetSpecV2& s) {
    seen.push_back(s.title);
    log.events.push_back("observer");
  });
  controller.updateWidget(specNamed("w1", "new"));
  EXPECT_EQ(seen, (std::vector<QString>{"new"}));
  // The fetch sees the new widget document.
  EXPECT_EQ(log.events, (std::vector<std::string>{"observer", "chart fetch new"}));
}

TEST(Observable, ListenersRunInOrderAndCancelledOnesAreNotCalled) {
  Observable<int> value{1};
  std::vector<std::string> calls;
  // Declared before the first listener so that its lambda can capture it by reference; it is
  // filled in further down, before the first set().
  Subscription second;
  auto first = value.listen([&](int v) {
    calls.push_back("first " + std::to_string(v));
    second.cancel();  // cancelling another listener mid-report skips it
  });
  second = value.listen([&](int v) { calls.push_back("second " + std::to_string(v)); });
  value.set(2);
  value.set(2);  // reported again: deciding what is a change is the listener's business
  // Listening does not report the starting value, so there is no "first 1". The second listener
  // was cancelled by the first before its turn came, so it has no entry even for the report that
  // was under way.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "first 2"}));
  EXPECT_EQ(value.listenerCount(), 1u);

  auto survivor = std::make_unique<Observable<int>>(0);
  Subscription dangling = survivor->listen([](int) {});
  survivor.reset();
  dangling.cancel();  // the observable is gone: harmless
}

}  // namespace
}  // namespace vadavuv::ui::components
