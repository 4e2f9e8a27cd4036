// Settings › Custom Metrics (the palette's "Custom metrics" on a phone): a formula metric typed
// with the help of the suggestions, a manual-input metric, and a value typed for it; each ends
// in the store. The settings page at phone width: a metric added and edited in the sheet, and
// deleted from the list.
#include <gtest/gtest.h>

#include <QAbstractItemView>

#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

#include "data/vadavuv_database.h"
#include "features/metrics/custom_metrics/manually_inputable/custom_metric_manual_input_value.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/metrics/screens/custom_metrics/custom_metric_screens.h"
#include "features/metrics/screens/custom_metrics/custom_metric_text_input.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/metrics/screens/metrics_explorer_page.h"
#include "features/settings_pages/settings_custom_metrics_page.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "common_components/graph/multidata/graph_frame_actions.h"
#include "common_components/graph/multidata/graph_frame_chart.h"
#include "common_components/graph/multidata/graph_with_control_buttons.h"
#include "support/drawn_icon.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/utils/formatters.h"

namespace vadavuv::test {
namespace {

// Where the metrics are edited: the settings page (its form beside the list) or the palette's
// list dialog (its form in place of the list).
// The rows of the suggestion box open now; none while none is.
QStringList openSuggestions() {
  QStringList rows;
  if (auto* box = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget())) {
    for (int r = 0; r < box->model()->rowCount(); ++r) rows << box->model()->index(r, 0).data().toString();
  }
  return rows;
}

struct MetricsScreen {
  QWidget* root = nullptr;
  // The shown "Add Metric" or the dialog's header button.
  std::function<QWidget*()> addButton;
  std::function<bool()> formClosed;
  // Opens the row's "Add manual input value", runs `steps` on the scope holding the value form
  // and waits for it to close.
  std::function<void(const std::function<void(QWidget*)>&)> typeValue;
};

class CustomMetricsJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // Goes to the custom metrics screen as a user of this form does and runs `steps` on it.
  void onTheScreen(JourneyDriver& app, const std::function<void(MetricsScreen&)>& steps) {
    if (!app.isPhone()) {
      ASSERT_TRUE(app.goBySidebar({"Settings", "Custom Metrics"}));
      auto* page = qobject_cast<settings::SettingsCustomMetricsPage*>(app.waitForWidget("settingsCustomMetricsPage"));
      ASSERT_TRUE(page) << "Settings › Custom Metrics shows no custom metrics";
      EXPECT_TRUE(page->isWideLayout());
      MetricsScreen screen;
      screen.root = page;
      screen.addButton = [&app, page] { return app.find("Add Metric", page); };
      screen.formClosed = [page] { return !page->controller()->formShown(); };
      screen.typeValue = [&app, page](const std::function<void(QWidget*)>& inside) {
        ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(app.waitForWidget("Add manual input value", page))); },
                                  [&](QWidget* dialog) { inside(dialog); }));
      };
      steps(screen);
      return;
    }
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.goByPalette("Custom", "Custom metrics")); },
                              [&](QWidget* dialog) {
                                auto* list = dialog->findChild<metrics::CustommetricListDialog*>();
                                EXPECT_TRUE(list) << "the palette's Custom metrics opened something else";
                                if (list) {
                                  EXPECT_EQ(list->title(), "Custom Metrics");
                                  MetricsScreen screen;
                                  screen.root = list;
                                  screen.addButton = [&app, list] { return app.find(QStringLiteral("customMetricsHeaderButton"), list); };
                                  screen.formClosed = [list] { return list->view() == metrics::CustomMetricView::list; };
                                  screen.typeValue = [&app, list](const std::function<void(QWidget*)>& inside) {
                                    ASSERT_TRUE(app.click(app.waitForWidget("Add manual input value", list)));
                                    inside(list);
                                    ASSERT_TRUE(app.waitFor([&] { return list->view() == metrics::CustomMetricView::list; }));
                                  };
                                  steps(screen);
                                }
                                // Done: a tap on the barrier above the sheet closes it.
                                if (dialog->isVisible()) {
                                  EXPECT_TRUE(app.clickAt(dialog, QPoint(dialog->width() / 2, 3)));
                                }
                              }));
  }
  std::vector<metrics::CustomMetric> stored(JourneyDriver& app) {
    auto repository = app.objects().customMetricRepository();
    return repository->getCustomMetrics();
  }
  // custom_metrics.json as a new start would read it (names without their "custom." prefix).
  QString fileText(JourneyDriver& app) {
    auto local = std::dynamic_pointer_cast<metrics::LocalCustomMetricRepository>(
        app.objects().customMetricRepository());
    if (!local) return {};
    QFile file(local->filePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
  }
};

TEST_P(CustomMetricsJourney, AFormulaAndAManualValueAreTypedAndStored) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  onTheScreen(app, [&](MetricsScreen& screen) {
    // "Add Metric" opens the form for a new metric.
    ASSERT_TRUE(app.click(screen.addButton()));
    metrics::AddOrUpdateCustomMetricView* form = nullptr;
    ASSERT_TRUE(app.waitFor([&] { return (form = app.first<metrics::AddOrUpdateCustomMetricView>(screen.root)) != nullptr; }));
    ASSERT_TRUE(app.type(app.waitForWidget("Metric name", form), "half_sleep"));
    auto* formula = app.find<metrics::CustomMetricTextInput>(QStringLiteral("metricFormula"), form);
    ASSERT_TRUE(formula);
    ASSERT_TRUE(app.type(app.find("Metric expression", form), "sleep.t"));
    // The suggestion box offers the sleep names; a press puts one in the text.
    ASSERT_TRUE(app.waitFor([] { return QApplication::activePopupWidget() != nullptr; }))
        << "no suggestions while typing a metric name; the field holds \"" << formula->text().toStdString()
        << "\", the keys go to "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    auto* box = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
    ASSERT_TRUE(box);
    ASSERT_GT(box->model()->rowCount(), 0);
    const QString name = box->model()->index(0, 0).data().toString();
    ASSERT_TRUE(name.startsWith("sleep.t")) << name.toStdString();
    ASSERT_TRUE(app.clickItem(box, name));
    EXPECT_EQ(formula->text(), name);
    // A word no name starts with says so instead of closing the box.
    ASSERT_TRUE(app.click(formula->editor()));
    ASSERT_TRUE(app.press(Qt::Key_End, Qt::ControlModifier));
    ASSERT_TRUE(app.typeHere(" /"));
    EXPECT_EQ(openSuggestions(), QStringList{metrics::CustomMetricTextInput::noItemsFoundText()});
    ASSERT_TRUE(app.typeHere(" 2"));
    if (QApplication::activePopupWidget()) {
      ASSERT_TRUE(app.press(Qt::Key_Escape));
    }
    EXPECT_FALSE(QApplication::activePopupWidget());
    ASSERT_TRUE(app.click("Save", form));
    ASSERT_TRUE(app.waitFor(screen.formClosed)) << "Save left the form open: " << form->errorText().toStdString();
    const auto metrics = stored(app);
    ASSERT_EQ(metrics.size(), 1u);
    EXPECT_EQ(metrics[0].name, "custom.half_sleep");
    EXPECT_EQ(metrics[0].type, metrics::CustomMetricType::calculation);
    EXPECT_EQ(metrics[0].expression, name + " / 2");
    EXPECT_TRUE(app.waitForWidget("custom.half_sleep", screen.root));
    EXPECT_TRUE(fileText(app).contains("\"half_sleep\"")) << fileText(app).toStdString();

    // A manual-input metric: the kind is chosen in its list.
    ASSERT_TRUE(app.waitFor([&] { return screen.addButton() != nullptr; }));
    ASSERT_TRUE(app.click(screen.addButton()));
    form = nullptr;
    ASSERT_TRUE(app.waitFor([&] { return (form = app.first<metrics::AddOrUpdateCustomMetricView>(screen.root)) != nullptr; }));
    ASSERT_TRUE(app.type(app.waitForWidget("Metric name", form), "weight"));
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(app.find<QComboBox>(QStringLiteral("metricType"), form))); },
                              [&](QWidget*) {
                                // The list ignores a press that comes sooner than a double click
                                // after it opened; the keys pick the next kind at once.
                                EXPECT_TRUE(app.press(Qt::Key_Down));
                                EXPECT_TRUE(app.press(Qt::Key_Return));
                              }));
    EXPECT_EQ(app.find<QComboBox>(QStringLiteral("metricType"), form)->currentText(), "Manual Input");
    ASSERT_TRUE(app.click("Save", form));
    ASSERT_TRUE(app.waitFor([&] { return stored(app).size() == 2; })) << form->errorText().toStdString();
    ASSERT_TRUE(app.waitFor(screen.formClosed));

    // Its row's "Add manual input value" opens the value form; the value is stored for today.
    screen.typeValue([&](QWidget* within) {
      auto* values = app.first<metrics::AddManualInputView>(within);
      ASSERT_TRUE(values);
      ASSERT_TRUE(app.type(app.find(QStringLiteral("manualInputValue_custom.weight"), values), "71.5"));
      ASSERT_TRUE(app.click("Save", values));
    });
    const auto typed = metrics::getCustomMetricManualInputValues(*app.database())({"custom.weight"});
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].value, "71.5");
    EXPECT_TRUE(fileText(app).contains("\"weight\"")) << fileText(app).toStdString();
  });
  if (app.isPhone()) return;

  // Charted on the metrics page: a graph of the manual metric shows the value typed today.
  ASSERT_TRUE(app.goBySidebar({"Explore", "Metrics"}));
  auto* page = app.first<metrics::MetricsExplorerPage>();
  ASSERT_TRUE(page) << "Metrics shows no metrics page";
  const std::size_t before = page->frames().size();
  ASSERT_TRUE(app.click("Add graph", page));
  ASSERT_TRUE(app.waitFor([&] { return page->frames().size() == before + 1; }));
  app.settle();
  auto* frame = page->frames().back();
  if (app.findAll("metricField", frame).isEmpty()) {
    ASSERT_TRUE(app.click("graphFrameAddMetric", frame));
  }
  ASSERT_TRUE(app.waitForWidget("metricField", frame));
  ASSERT_TRUE(app.click(app.findAll("metricField", frame).back()));
  ASSERT_TRUE(app.waitForWidget("metricPickerSearch"));
  ASSERT_TRUE(app.type(app.find("metricPickerSearch"), "custom.weight"));
  auto* list = app.find<QAbstractItemView>("metricPickerList");
  ASSERT_TRUE(list) << "the metric picker shows no list";
  ASSERT_TRUE(app.clickItem(list, ui::metricDisplayName("custom.weight") + "\ncustom.weight"));
  ASSERT_TRUE(app.waitFor([&] {
    const auto graph = page->controller()->graph(frame->objectName().mid(QStringLiteral("metricsGraph_").size()));
    if (!graph) return false;
    const auto names = ui::components::distinctGraphMetrics(graph->metrics);
    return std::find(names.begin(), names.end(), QStringLiteral("custom.weight")) != names.end();
  })) << "the graph does not chart custom.weight";
  EXPECT_TRUE(app.waitFor([&] {
    frame = page->frames().back();
    return frame->chart() && !frame->chart()->showsEmptyState();
  })) << "the graph of custom.weight shows no data";

  // The formula metric joins it as a second series; the frame's controls were built again for
  // the new series.
  app.settle();
  frame = page->frames().back();
  ASSERT_TRUE(app.waitForWidget("graphFrameAddMetric", frame));
  ASSERT_TRUE(app.click("graphFrameAddMetric", frame));
  ASSERT_TRUE(app.waitFor([&] { return app.findAll("metricField", frame).size() >= 2; }));
  // The rows are built again once the new series is in the graph.
  app.settle();
  frame = page->frames().back();
  ASSERT_TRUE(app.click(app.findAll("metricField", frame).back()));
  ASSERT_TRUE(app.waitForWidget("metricPickerSearch"));
  ASSERT_TRUE(app.type(app.find("metricPickerSearch"), "custom.half"));
  list = app.find<QAbstractItemView>("metricPickerList");
  ASSERT_TRUE(list);
  ASSERT_TRUE(app.clickItem(list, ui::metricDisplayName("custom.half_sleep") + "\ncustom.half_sleep"));
  EXPECT_TRUE(app.waitFor([&] {
    const auto graph = page->controller()->graph(frame->objectName().mid(QStringLiteral("metricsGraph_").size()));
    if (!graph) return false;
    const auto names = ui::components::distinctGraphMetrics(graph->metrics);
    return names == std::vector<QString>{QStringLiteral("custom.weight"), QStringLiteral("custom.half_sleep")};
  })) << "the graph does not chart both custom metrics";
}

// The settings page itself in both layouts: added, renamed under the same id, deleted.
TEST_P(CustomMetricsJourney, TheSettingsPageAddsEditsAndDeletes) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar("Settings"));
    ASSERT_TRUE(app.click("Custom Metrics"));
  } else {
    ASSERT_TRUE(app.goBySidebar({"Settings", "Custom Metrics"}));
  }
  auto* page = qobject_cast<settings::SettingsCustomMetricsPage*>(app.waitForWidget("settingsCustomMetricsPage"));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->isWideLayout(), !app.isPhone());
  // The form beside the list, or in a sheet over it.
  const auto inForm = [&](const std::function<void()>& open, const std::function<void(QWidget*)>& steps) {
    if (page->isWideLayout()) {
      open();
      QWidget* panel = app.find("customMetricFormPanel", page);
      ASSERT_TRUE(app.waitFor([&] { return app.first<metrics::AddOrUpdateCustomMetricView>(panel) != nullptr; }));
      steps(panel);
      ASSERT_TRUE(app.waitFor([&] { return !page->controller()->formShown(); })) << "the form stays open";
    } else {
      ASSERT_TRUE(app.withModal(open, [&](QWidget* sheet) { steps(sheet); }));
    }
  };
  EXPECT_TRUE(app.find("No custom metrics found", page));
  // The empty list's button carries its icon beside "Add Metric", as the header's does.
  auto* first = app.find<ui::VadavuvButton>("addFirstMetricButton", page);
  ASSERT_TRUE(first);
  EXPECT_EQ(drawnIcon(*first), ui::LucideIcon::plus);
  inForm([&] { ASSERT_TRUE(app.click("addFirstMetricButton", page)); },
         [&](QWidget* within) {
           auto* form = app.first<metrics::AddOrUpdateCustomMetricView>(within);
           ASSERT_TRUE(form);
           EXPECT_TRUE(app.find("Add Custom Metric", form));
           ASSERT_TRUE(app.type(form->nameField(), "vo2 trend"));
           ASSERT_TRUE(app.type(app.find("Metric expression", form), "1"));
           if (QApplication::activePopupWidget()) {
             ASSERT_TRUE(app.press(Qt::Key_Escape));
           }
           ASSERT_TRUE(app.click("Save", form));
         });
  ASSERT_TRUE(app.waitFor([&] { return stored(app).size() == 1; }));
  // The space was refused as it was typed.
  EXPECT_EQ(stored(app)[0].name, "custom.vo2trend");
  const QString id = stored(app)[0].id;

  ASSERT_TRUE(app.waitForWidget("custom.vo2trend", page));
  inForm([&] { ASSERT_TRUE(app.click(app.find("custom.vo2trend", page))); },
         [&](QWidget* within) {
           auto* form = app.first<metrics::AddOrUpdateCustomMetricView>(within);
           ASSERT_TRUE(form);
           EXPECT_TRUE(app.find("Edit Custom Metric", form));
           EXPECT_EQ(form->nameField()->text(), "vo2trend");
           ASSERT_TRUE(app.type(form->nameField(), "vo2_trend"));
           ASSERT_TRUE(app.click("Save", form));
         });
  ASSERT_TRUE(app.waitFor([&] { return !stored(app).empty() && stored(app)[0].name == "custom.vo2_trend"; }));
  EXPECT_EQ(stored(app).size(), 1u);
  EXPECT_EQ(stored(app)[0].id, id);

  ASSERT_TRUE(app.waitForWidget("custom.vo2_trend", page));
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("deleteMetric", page)); },
                            [&](QWidget* dialog) { ASSERT_TRUE(app.click("Delete", dialog)); }));
  ASSERT_TRUE(app.waitFor([&] { return stored(app).empty(); }));
  EXPECT_TRUE(app.waitForWidget("No custom metrics found", page));
  EXPECT_TRUE(fileText(app).contains("[]")) << fileText(app).toStdString();
}

// The palette's "Custom metrics" dialog on either form: its header button, the form's fields and
// Save lie whole inside the dialog, and the form's name shows once, in the header.
// At the widths where its "+", Save and fields' right edge were once cut off, and on the phone.
class CustomMetricsListDialogJourney : public CustomMetricsJourney {};

TEST_P(CustomMetricsListDialogJourney, ThePalettesListDialogShowsItsWholeFormAndNamesItOnce) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // The widget lies inside the dialog's panel, nothing of it cut off on either side.
  const auto whole = [](QWidget* widget, QWidget* panel) {
    if (!widget || !panel) return ::testing::AssertionFailure() << "missing";
    const QRect r(widget->mapTo(panel, QPoint(0, 0)), widget->size());
    if (panel->rect().contains(r)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << widget->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                                         << r.width() << "x" << r.height() << " in a panel of " << panel->width() << "x"
                                         << panel->height();
  };
  const auto shownLabels = [](QWidget* within, const QString& text) {
    int n = 0;
    for (auto* label : within->findChildren<QLabel*>())
      if (label->text() == text && JourneyDriver::isShown(label)) ++n;
    return n;
  };
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.goByPalette("Custom", "Custom metrics")); },
                            [&](QWidget* dialog) {
                              auto* list = dialog->findChild<metrics::CustommetricListDialog*>();
                              ASSERT_TRUE(list) << "the palette's Custom metrics opened something else";
                              auto* kit = qobject_cast<ui::VadavuvDialog*>(dialog);
                              QWidget* panel = kit && kit->panel() ? kit->panel() : dialog;
                              app.settle();
                              EXPECT_TRUE(whole(app.find(QStringLiteral("customMetricsHeaderButton"), list), panel));
                              EXPECT_EQ(shownLabels(panel, "Custom Metrics"), 1);
                              ASSERT_TRUE(app.click(app.find(QStringLiteral("customMetricsHeaderButton"), list)));
                              metrics::AddOrUpdateCustomMetricView* form = nullptr;
                              ASSERT_TRUE(app.waitFor([&] { return (form = app.first<metrics::AddOrUpdateCustomMetricView>(list)) != nullptr; }));
                              app.settle();
                              EXPECT_EQ(shownLabels(panel, "Add Custom Metric"), 1) << "the form is named twice";
                              EXPECT_TRUE(whole(app.find(QStringLiteral("customMetricsHeaderButton"), list), panel));
                              EXPECT_TRUE(whole(form->nameField(), panel));
                              EXPECT_TRUE(whole(app.find("Metric expression", form), panel));
                              EXPECT_TRUE(whole(app.find("Save", form), panel));
                              ASSERT_TRUE(app.type(form->nameField(), "whole"));
                              ASSERT_TRUE(app.type(app.find("Metric expression", form), "1"));
                              if (QApplication::activePopupWidget()) {
                                ASSERT_TRUE(app.press(Qt::Key_Escape));
                              }
                              ASSERT_TRUE(app.click("Save", form));
                              ASSERT_TRUE(app.waitFor([&] { return list->view() == metrics::CustomMetricView::list; }))
                                  << form->errorText().toStdString();
                              EXPECT_TRUE(app.waitForWidget("custom.whole", list));
                              // Done: Escape closes it.
                              EXPECT_TRUE(app.press(Qt::Key_Escape));
                            }));
  const auto metrics = stored(app);
  ASSERT_EQ(metrics.size(), 1u);
  EXPECT_EQ(metrics[0].name, "custom.whole");
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, CustomMetricsJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);
INSTANTIATE_TEST_SUITE_P(Widths, CustomMetricsListDialogJourney,
                         ::testing::Values(QSize(1920, 1080), JourneyDriver::desktop(), QSize(1366, 768), JourneyDriver::phone()),
                         [](const ::testing::TestParamInfo<QSize>& info) { return std::to_string(info.param.width()) + "px"; });

}  // namespace
}  // namespace vadavuv::test
