/*
 * Tests the custom metrics settings page against a repository on a temporary folder, so that saves
 * and deletes go through a real store. PageFixture gives one store to both the notifier and the
 * page controller, and open() shows the page at a chosen width. The tests then act through the
 * store, the controller or the page, let pending events run, and look up the widgets that should
 * have appeared or gone.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>

#include <stdexcept>

#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/metrics/custom_metrics/repository/custom_metric_use_cases.h"
#include "features/settings_pages/settings_custom_metrics_page.h"
#include "support/event_driving.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::settings {
namespace {

using metrics::CustomMetric;
using metrics::CustomMetricType;

// A store whose deletes fail, as a full disk or a read-only folder makes them.
class RefusingDeleteStore : public metrics::LocalCustomMetricRepository {
 public:
  using LocalCustomMetricRepository::LocalCustomMetricRepository;
  // Saving still works as in the base class, so a test can store a metric first and then see its
  // delete fail.
  void deleteCustomMetric(const CustomMetric&) override { throw std::runtime_error("disk full"); }
};

CustomMetric metric(const QString& id, const QString& name, CustomMetricType type) {
  CustomMetric m;
  m.id = id;
  m.name = name;
  m.type = type;
  // Only a calculation gets an expression; a script metric is left with an empty one.
  m.expression = type == CustomMetricType::calculation ? QStringLiteral("1") : QString();
  return m;
}

struct PageFixture {
  // The parameter has been moved from by the time the body runs, so the body has to use the
  // member.
  explicit PageFixture(std::shared_ptr<metrics::AbstractCustomMetricRepository> s) : store(std::move(s)) {
    services.notifier = std::make_shared<metrics::CustomMetricsNotifier>(store);
    controller = std::make_shared<SettingsMetricsPageController>(store);
  }
  SettingsCustomMetricsPage* open(int width) {
    window.resize(width, 900);
    // The window owns the page, so callers must not delete it. As the last member, the window is
    // destroyed first, which takes the page down while the services and the controller still
    // exist.
    auto* page = new SettingsCustomMetricsPage(services, controller, &window);
    page->resize(width, 900);
    window.show();
    vadavuv::test::processPendingEvents();
    return page;
  }
  std::shared_ptr<metrics::AbstractCustomMetricRepository> store;
  metrics::CustomMetricScreenServices services;
  std::shared_ptr<SettingsMetricsPageController> controller;
  QWidget window;
};

TEST(SettingsCustomMetricsPage, TheFormStandsBesideTheListFromExactly1500) {
  const struct {
    int width;
    // 1499 and 1500 pin the limit: the wide layout includes 1500 itself.
    bool wide;
  } cases[] = {{1499, false}, {1500, true}, {500, false}, {1600, true}};
  for (const auto& c : cases) {
    // Declared before the fixture so that the folder is still there when the store goes away.
    QTemporaryDir dir;
    PageFixture f(std::make_shared<metrics::LocalCustomMetricRepository>(dir.path()));
    auto* page = f.open(c.width);
    EXPECT_EQ(page->isWideLayout(), c.wide) << c.width;
    EXPECT_EQ(f.window.findChild<QWidget*>("customMetricFormPanel") != nullptr, c.wide) << c.width;
  }
}

TEST(SettingsCustomMetricsPage, TheListFollowsTheStoreAndTheFormSwitchesBetweenEditAndAdd) {
  QTemporaryDir dir;
  PageFixture f(std::make_shared<metrics::LocalCustomMetricRepository>(dir.path()));
  auto* page = f.open(1600);
  EXPECT_TRUE(f.window.findChild<QWidget*>("noCustomMetrics"));
  EXPECT_FALSE(f.window.findChild<QWidget*>("addMetricButton")) << "the header button waits for a first metric";
  // A metric stored elsewhere (a script, the palette's dialog) appears without a reload.
  f.store->saveCustomMetric(metric("a", "custom.vo2_trend", CustomMetricType::calculation));
  vadavuv::test::processPendingEvents();
  ASSERT_EQ(f.controller->metrics().size(), 1u);
  EXPECT_TRUE(f.window.findChild<QWidget*>("addMetricButton"));

  f.controller->startEditing(f.controller->metrics()[0]);
  vadavuv::test::processPendingEvents();
  auto* form = page->findChild<metrics::AddOrUpdateCustomMetricView*>();
  ASSERT_TRUE(form);
  // The field leaves out the "custom." prefix, and saving puts it back, as the stored name at the
  // end of this test shows.
  EXPECT_EQ(form->nameField()->text(), "vo2_trend");
  // Editing then adding gives an empty form for a new metric.
  f.controller->startAdding();
  vadavuv::test::processPendingEvents();
  EXPECT_FALSE(f.controller->editedMetric());
  // The page may hold more than one form after the switch, so the visible one is looked up again
  // instead of trusting the earlier pointer.
  form = nullptr;
  for (auto* shown : page->findChildren<metrics::AddOrUpdateCustomMetricView*>())
    if (shown->isVisible()) form = shown;
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->nameField()->text().isEmpty());
  // Deleting the metric open in the form keeps the form; saving stores it again under its id.
  f.controller->startEditing(f.controller->metrics()[0]);
  ASSERT_TRUE(page->deleteMetric(f.controller->metrics()[0]));
  vadavuv::test::processPendingEvents();
  EXPECT_TRUE(f.controller->formShown());
  EXPECT_TRUE(f.store->getCustomMetrics().empty());
  form = nullptr;
  for (auto* shown : page->findChildren<metrics::AddOrUpdateCustomMetricView*>())
    if (shown->isVisible()) form = shown;
  ASSERT_TRUE(form);
  // Nothing was typed since the delete, so this shows that the form itself still holds all it
  // needs to store the metric again, id "a" included.
  form->save();
  vadavuv::test::processPendingEvents();
  ASSERT_EQ(f.store->getCustomMetrics().size(), 1u);
  EXPECT_EQ(f.store->getCustomMetrics()[0].id, "a");
  EXPECT_EQ(f.store->getCustomMetrics()[0].name, "custom.vo2_trend");
  EXPECT_FALSE(f.controller->formShown()) << "a save closes the form";
}

TEST(SettingsCustomMetricsPage, AFailedDeleteSaysSoAndKeepsTheMetric) {
  QTemporaryDir dir;
  auto store = std::make_shared<RefusingDeleteStore>(dir.path());
  // Stored before the page opens, so that metrics()[0] exists when the delete is tried.
  store->saveCustomMetric(metric("a", "custom.load", CustomMetricType::calculation));
  PageFixture f(store);
  // The toaster has to be on the window before the delete, or the error would have nowhere to
  // show.
  ui::VadavuvToaster::install(&f.window);
  auto* page = f.open(1600);
  // The store's exception does not leave deleteMetric(): it comes back as false, and its text
  // becomes the toast's message.
  EXPECT_FALSE(page->deleteMetric(f.controller->metrics()[0]));
  const auto toast = vadavuv::test::shownToast(&f.window);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->border, ui::snackbarBorderColor(ui::SnackbarType::error));
  EXPECT_EQ(toast->title, "Failed to delete metric");
  EXPECT_EQ(toast->message, "disk full");
  EXPECT_EQ(f.controller->metrics().size(), 1u);
}

// A script owns its metric: the page's form shows the name and no actions; the list dialog's
// only says why.
TEST(SettingsCustomMetricsPage, AScriptMetricOpensWithoutTypeChoiceOrButtons) {
  using Variant = metrics::AddOrUpdateCustomMetricView::Variant;
  const struct {
    Variant variant;
    bool nameShown;
  } cases[] = {{Variant::page, true}, {Variant::dialog, false}};
  for (const auto& c : cases) {
    metrics::AddOrUpdateCustomMetricView form({}, metric("s", "custom.from_script", CustomMetricType::script), {}, {},
                                              nullptr, c.variant);
    EXPECT_EQ(form.nameField() != nullptr, c.nameShown);
    // The dialog variant has no name field, so nameField() is null there and must be checked
    // before it is read.
    if (form.nameField()) {
      EXPECT_EQ(form.nameField()->text(), "from_script");
    }
    EXPECT_FALSE(form.findChild<QComboBox*>(QStringLiteral("metricType")));
    EXPECT_FALSE(form.findChild<QAbstractButton*>()) << "a script metric's form offers no button";
  }
}

}  // namespace
}  // namespace vadavuv::settings
