// With Finnish chosen, Home's widget editors read Finnish: the progress bar's, the table's, the
// clock graph's, the samples widget's and the progress calendar's, as Home › add widget opens them and again as a tile's
// actions menu's "Edit widget" opens them for the stored tile (the dashboard in edit mode); the
// tiles themselves too.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>

#include <set>

#include "common_components/widgets/column_chip/column_chip.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/home_page.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/texts/home_texts.h"
#include "navigation/sidebar/sidebar_item.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"

namespace vadavuv::test {
namespace {

// A session's sport is its stored type, shown as stored wherever sessions are listed.
void expectEditorReadsFinnish(QWidget* root, const QString& where) {
  expectPageReadsFinnish(root, where, {{QStringLiteral("running")}, {}});
}

class WidgetEditorsLanguageJourney : public ::testing::TestWithParam<QSize> {};

struct EditorKind {
  l10n::TextKey type;
  const char* editor;
};

// The editor's own object name, so a wrong type choice fails here and not in the text check.
constexpr EditorKind kKinds[] = {
    {l10n::HomeText::homeKindProgressBar, "progressBarEditor"},
    {l10n::HomeText::homeKindDataTable, "dataTableWidgetEditor"},
    {l10n::HomeText::homeKindClockGraph, "clockGraphEditor"},
    {l10n::HomeText::homeKindSessionSamples, "trainingSessionSamplesEditor"},
    {l10n::HomeText::homeKindProgressCalendar, "progressCalendarEditor"},
};

// The dialog once its editor, preview and their queries have settled.
void settleDialog(JourneyDriver& app) {
  app.settle();
  app.fireTimers();
  app.settle();
}

// The user turns the wheel over the page's margin until the tile's top, where its actions
// button sits, stands inside the page and clear of the phone's floating "+".
void scrollTileTopIntoView(JourneyDriver& app, QWidget* tile) {
  QScrollArea* area = nullptr;
  for (QWidget* w = tile->parentWidget(); w && !area; w = w->parentWidget()) area = qobject_cast<QScrollArea*>(w);
  if (!area) return;
  QWidget* port = area->viewport();
  QWidget* plus = app.isPhone() ? app.find("phoneAddButton") : nullptr;
  constexpr int kTop = 48;
  for (int i = 0; i < 80; ++i) {
    const int top = tile->mapTo(port, QPoint(0, 0)).y();
    const QRect band(tile->mapToGlobal(QPoint(0, 0)), QSize(tile->width(), kTop));
    const bool covered = plus && JourneyDriver::isShown(plus) && QRect(plus->mapToGlobal(QPoint(0, 0)), plus->size()).intersects(band);
    const int notches = top < 0 ? 1 : (top + kTop > port->height() || covered) ? -1 : 0;
    if (notches == 0 || !app.wheel(port, QPoint(2, port->height() / 2), notches)) return;
    app.settle();
  }
}

// What a press at the widget's centre would reach, as the driver's click asks it: a widget of its
// own window there, or another window over it.
bool coveredAtItsCentre(QWidget* widget) {
  QWidget* window = widget->window();
  const QPoint centre = widget->mapToGlobal(widget->rect().center());
  QWidget* at = window->childAt(window->mapFromGlobal(centre));
  if (at && at != widget && !widget->isAncestorOf(at)) return true;
  QWidget* top = QApplication::widgetAt(centre);
  return top && top->window() != window && top->window()->isVisible();
}

TEST_P(WidgetEditorsLanguageJourney, TheProgressBarTableClockSamplesAndCalendarEditorsSpeakFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // A run, so the samples editor offers a session and the table a row.
  const std::int64_t yesterday = QDateTime(QDate::currentDate().addDays(-1), QTime(7, 0)).toMSecsSinceEpoch();
  const QString run = writeRunFit(app.home(), yesterday, QStringLiteral("run.fit"));
  ASSERT_FALSE(run.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, run));
  ASSERT_TRUE(restartInFinnish(app));
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(app.waitFor([&] { return !controller->dashboards().isLoading(); }));
  settleDialog(app);

  for (const EditorKind& kind : kKinds) {
    const QString type = l10n::uiText(kind.type);
    const QString where = QStringLiteral("Koti › lisää widget › ") + type;
    addWidget(app, [&](QWidget* dialog) {
      chooseWidgetType(app, dialog, type);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(app.waitForWidget(kind.editor, dialog)) << type.toStdString() << " shows no " << kind.editor;
      settleDialog(app);
      expectEditorReadsFinnish(dialog, where);
      // The table's columns are named as its header names them, not by the catalogue's English.
      if (QLatin1String(kind.editor) == QLatin1String("dataTableWidgetEditor")) {
        QWidget* chips = app.find("columnChips", dialog);
        ASSERT_TRUE(chips) << "the table editor shows no column chips";
        QStringList labels;
        for (auto* chip : chips->findChildren<ui::components::ColumnChip*>())
          if (JourneyDriver::isShown(chip)) labels << chip->label();
        EXPECT_TRUE(labels.contains(QStringLiteral("Aloitusaika"))) << labels.join(", ").toStdString();
      }
      // The time range typed by hand, a row the desktop's toggle opens.
      if (QWidget* typed = app.find("textRowToggle", dialog); typed && JourneyDriver::isShown(typed)) {
        ASSERT_TRUE(app.click(typed));
        settleDialog(app);
        expectEditorReadsFinnish(dialog, where + QStringLiteral(" › päivämäärät"));
      }
      ASSERT_TRUE(app.click("widgetDialogSave", dialog));
    });
    if (HasFatalFailure()) return;
    app.settle();
  }
  // The desktop's dashboard stays in edit mode after an add, where each tile shows its actions;
  // on a phone the app bar's edit button turns it on.
  if (!controller->dashboards().isEditMode()) {
    ASSERT_TRUE(app.click(app.isPhone() ? "phoneEditButton" : "editDashboardButton"));
  }
  ASSERT_TRUE(app.waitFor([&] { return controller->dashboards().isEditMode(); }));
  ASSERT_TRUE(app.waitFor([&] { return controller->currentDashboardWidgets().size() == std::size(kKinds); }))
      << controller->currentDashboardWidgets().size() << " widgets on the dashboard";
  settleDialog(app);
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  expectEditorReadsFinnish(home, QStringLiteral("Koti, viisi widgettiä, muokkaustila"));

  // Each stored tile's editor, opened by its actions menu.
  QList<ui::DashboardWidgetWithActionButtons*> tiles;
  for (auto* tile : home->findChildren<ui::DashboardWidgetWithActionButtons*>())
    if (JourneyDriver::isShown(tile)) tiles << tile;
  ASSERT_EQ(tiles.size(), static_cast<int>(std::size(kKinds)));
  for (ui::DashboardWidgetWithActionButtons* tile : tiles) {
    scrollTileTopIntoView(app, tile);
    QWidget* actions = app.waitForWidget("widgetActionsButton", tile);
    ASSERT_TRUE(actions) << "tile " << tiles.indexOf(tile) << " shows no actions button";
    expectEditorReadsFinnish(tile, QStringLiteral("Koti › widgetin toiminnot"));
    // Tiles above may still grow as their data comes in (also while the press scrolls the button
    // into view) and push this one under the phone's "+": placed again until the button is free,
    // and pressed again when it was covered at the press, as a user would.
    const auto pressWhenFree = [&] {
      ::testing::AssertionResult pressed = ::testing::AssertionFailure() << "not pressed";
      for (int attempt = 0; attempt < 5 && !pressed; ++attempt) {
        EXPECT_TRUE(app.waitFor([&] {
          if (!coveredAtItsCentre(actions)) return true;
          QScrollArea* area = nullptr;
          for (QWidget* w = tile->parentWidget(); w && !area; w = w->parentWidget()) area = qobject_cast<QScrollArea*>(w);
          if (area) (void)app.wheel(area->viewport(), QPoint(2, area->viewport()->height() / 2), -1);
          app.settle();
          return false;
        })) << "tile " << tiles.indexOf(tile) << "'s actions stay covered";
        pressed = app.click(actions);
      }
      ASSERT_TRUE(pressed);
    };
    ASSERT_TRUE(app.withModals(
        pressWhenFree,
        {[&](QWidget* menu) {
           expectEditorReadsFinnish(menu, QStringLiteral("Koti › widgetin valikko"));
           ASSERT_TRUE(app.click(l10n::uiText(l10n::HomeText::homeMenuEditWidget), menu));
         },
         [&](QWidget* dialog) {
           settleDialog(app);
           expectEditorReadsFinnish(dialog, QStringLiteral("Koti › muokkaa widgettiä"));
           EXPECT_TRUE(app.press(Qt::Key_Escape));
         }}));
    if (HasFatalFailure()) return;
  }
}

// Home › add widget › Kaavio: the graph editor reads Finnish before a series is added (its empty
// series column too) and again with one series opened (its overlay check boxes too).
TEST_P(WidgetEditorsLanguageJourney, TheGraphEditorAndItsSeriesSpeakFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  settleDialog(app);
  const QString type = l10n::uiText(l10n::HomeText::homeKindGraph);
  ASSERT_EQ(type, QStringLiteral("Kaavio"));
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, type);
    if (HasFatalFailure()) return;
    QWidget* editor = app.waitForWidget("graphWidgetEditor", dialog);
    ASSERT_TRUE(editor) << "Kaavio shows no graph editor";
    settleDialog(app);
    auto* empty = app.find<QLabel>("noMetricsYet", editor);
    ASSERT_TRUE(empty) << "the graph editor says nothing of its missing series";
    EXPECT_EQ(empty->text(), QStringLiteral("Mittareita ei ole vielä lisätty. Aloita yllä olevasta \"Lisää mittari\" -painikkeesta."));
    expectEditorReadsFinnish(editor, QStringLiteral("Koti › lisää widget › Kaavio"));
    // A series added and opened: its settings read Finnish.
    ASSERT_TRUE(app.click("addMetric", editor));
    settleDialog(app);
    QWidget* row = app.waitForWidget("graphVariableSelectorCompact", editor);
    ASSERT_TRUE(row) << "the added series shows no compact row";
    ASSERT_TRUE(app.click("seriesExpand", row));
    settleDialog(app);
    row = app.waitForWidget("graphVariableSelectorCompact", editor);
    ASSERT_TRUE(row);
    // A limit's direction is shown by its own name, "lessThan" or "moreThan", in every language.
    expectPageReadsFinnish(row, QStringLiteral("Koti › lisää widget › Kaavio › sarja"),
                           {{QStringLiteral("lessThan"), QStringLiteral("moreThan")}, {}});
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
}

// Home › add widget › Kaavio › a series opened: two limits added one after the other (on a
// phone in the sheet the extra visualizations button opens, which stays open between them) both
// stay in the series, with the values typed.
TEST_P(WidgetEditorsLanguageJourney, TwoLimitsAddedInARowBothStayInTheSeries) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto controller = app.objects().homeController();
  ASSERT_TRUE(app.waitFor([&] { return !controller->dashboards().isLoading(); }));
  settleDialog(app);
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, QStringLiteral("Graph"));
    if (HasFatalFailure()) return;
    QWidget* editor = app.waitForWidget("graphWidgetEditor", dialog);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(app.click("addMetric", editor));
    settleDialog(app);
    QWidget* row = app.waitForWidget("graphVariableSelectorCompact", editor);
    ASSERT_TRUE(row) << "the added series shows no compact row";
    ASSERT_TRUE(app.click("seriesExpand", row));
    settleDialog(app);
    if (app.isPhone()) {
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("extraVisualizationsButton", editor)); },
                                [&](QWidget* sheet) {
                                  for (const char* value : {"12.5", "7"}) {
                                    SCOPED_TRACE(value);
                                    ASSERT_TRUE(app.type("sheetLimitValue", QString::fromLatin1(value), sheet));
                                    ASSERT_TRUE(app.click("sheetAddLimit", sheet));
                                    settleDialog(app);
                                  }
                                  EXPECT_EQ(app.findAll("sheetLimit", sheet).size(), 2u) << "the open sheet lists the limits added";
                                  ASSERT_TRUE(app.click("closeLimitSheet", sheet));
                                }));
    } else {
      for (const char* value : {"12.5", "7"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(app.type("newLimitValue", QString::fromLatin1(value), editor));
        ASSERT_TRUE(app.click("addLimit", editor));
        settleDialog(app);
      }
    }
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.waitFor([&] { return controller->currentDashboardWidgets().size() == 1; }));
  const auto* chart = controller->currentDashboardWidgets().front().presentation.as<ui::ChartPresentation>();
  ASSERT_TRUE(chart) << "the saved widget is no chart";
  ASSERT_EQ(chart->series.size(), 1u);
  std::vector<double> values;
  for (const auto& limit : chart->series.front().limits) values.push_back(limit.value);
  EXPECT_EQ(values, (std::vector<double>{12.5, 7.0}));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, WidgetEditorsLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
