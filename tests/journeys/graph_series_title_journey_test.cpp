// Home › add widget › Graph: a series named at length keeps its compact row within the editor's
// width: the title is cut with an ellipsis where the row's buttons begin (its whole name in its
// tool tip), and the editor never scrolls sideways, at 1,600 px and at 500 px; the name is saved
// with the widget.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include "features/home/controllers/home_page_controller.h"
#include "journeys/dashboard_widget_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/input/vadavuv_saveable_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "widget_spec/widget_spec_v2/chart_presentation.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::test {
// Named: the journeys build as one unit, where file-local helpers of the same name meet.
namespace graph_series_title_journey {

class GraphSeriesTitleJourney : public ::testing::TestWithParam<QSize> {};

void settleEditor(JourneyDriver& app) {
  app.settle();
  app.fireTimers();
  app.settle();
}

// The scroll areas around `w` that scroll sideways now, named.
QStringList sidewaysScrolling(QWidget* w) {
  QStringList found;
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p); area && area->horizontalScrollBar()->maximum() > 0)
      found << QStringLiteral("%1 (%2 px)").arg(area->objectName()).arg(area->horizontalScrollBar()->maximum());
  return found;
}

TEST_P(GraphSeriesTitleJourney, ALongSeriesNameIsCutInItsRowAndTheEditorNeverScrollsSideways) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto controller = app.objects().homeController();
  ASSERT_TRUE(app.waitFor([&] { return !controller->dashboards().isLoading(); }));
  const QString name = QStringLiteral("Average heart rate of every long easy run over the whole winter season");
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, QStringLiteral("Graph"));
    if (HasFatalFailure()) return;
    QWidget* editor = app.waitForWidget("graphWidgetEditor", dialog);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(app.click("addMetric", editor));
    settleEditor(app);
    QWidget* row = app.waitForWidget("graphVariableSelectorCompact", editor);
    ASSERT_TRUE(row) << "the added series shows no compact row";
    ASSERT_TRUE(app.click("seriesExpand", row));
    settleEditor(app);
    row = app.waitForWidget("graphVariableSelectorCompact", editor);
    auto* field = app.first<ui::VadavuvSaveableTextField>(row);
    ASSERT_TRUE(field) << "the series shows no name field";
    QPointer<ui::VadavuvSaveableTextField> alive(field);
    // The name's tile, pressed where the user sees it, opens it for editing.
    ASSERT_TRUE(app.click(field->childAt(field->rect().center())));
    settleEditor(app);
    ASSERT_TRUE(alive) << "the row was drawn anew under the press";
    ASSERT_TRUE(field->isEditing()) << "the press did not open the name for editing";
    ASSERT_TRUE(app.type(field->field(), name));
    ASSERT_TRUE(app.press(Qt::Key_Return));
    settleEditor(app);

    QLabel* title = nullptr;
    ASSERT_TRUE(app.waitFor([&] {
      row = app.find("graphVariableSelectorCompact", editor);
      title = row ? app.find<QLabel>("seriesTitle", row) : nullptr;
      return title && title->toolTip() == name;
    })) << "the row's title does not carry the name";
    settleEditor(app);
    title = app.find<QLabel>("seriesTitle", row);
    ASSERT_TRUE(title);
    // Cut where its room ends, never past it; the whole name where there is room for it.
    const int room = title->contentsRect().width();
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), room) << title->text().toStdString();
    if (title->fontMetrics().horizontalAdvance(name) > room) {
      EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
    } else {
      EXPECT_EQ(title->text(), name);
    }
    // The row's buttons stand inside the row, the row inside the editor.
    QWidget* expand = app.find("seriesExpand", row);
    ASSERT_TRUE(expand);
    EXPECT_LE(expand->mapTo(editor, QPoint(expand->width(), 0)).x(), editor->width()) << "the row's last button stands past the editor";
    EXPECT_TRUE(sidewaysScrolling(row).isEmpty()) << sidewaysScrolling(row).join(", ").toStdString();
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.waitFor([&] { return controller->currentDashboardWidgets().size() == 1; }));
  const auto& widget = controller->currentDashboardWidgets().front();
  const auto* chart = widget.presentation.as<ui::ChartPresentation>();
  ASSERT_TRUE(chart) << "the saved widget is no chart";
  ASSERT_EQ(chart->series.size(), 1u);
  EXPECT_NE(widget.toMap().dump().find(name.toStdString()), std::string::npos) << "the name was not kept with the widget";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, GraphSeriesTitleJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace graph_series_title_journey
}  // namespace vadavuv::test
