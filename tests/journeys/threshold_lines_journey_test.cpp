// A run imported as a user imports it and opened from its notice (in Finnish, at the next start
// from the sessions explorer's row menu): the sample graph's threshold
// lines panel (Thresholds › Manage Thresholds on a desktop, the Metrics sheet's manage row on a
// phone) starts empty, takes a line through its "Add Threshold Line" form and lists it with its
// variable and "Value: " and the value with one decimal, in the chosen language and its decimal
// mark; the bin asks before it deletes, naming the line, and the empty panel comes back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include <tuple>

#include "features/training/screens/components/graph/graph_toolbar.h"
#include "features/training/screens/components/graph/training_multi_value_graph.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/language_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/session_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

using l10n::uiText;

// The open popup menu holding an item whose text starts with `text`; null when none is shown.
QMenu* shownMenuStartingWith(const QString& text, QAction** item) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* menu = qobject_cast<QMenu*>(w);
    if (!menu || !menu->isVisible()) continue;
    for (QAction* a : menu->actions()) {
      if (a->text().startsWith(text)) {
        *item = a;
        return menu;
      }
    }
  }
  return nullptr;
}

// Presses what opens the threshold lines panel: the desktop's Thresholds › Manage Thresholds, a
// phone's Metrics button (its sheet's manage row is pressed in the sheet's own step).
void openThresholdsManage(JourneyDriver& app, training::TrainingMultiValueGraph* graph) {
  if (app.isPhone()) {
    ASSERT_TRUE(app.click(graph->findChild<QWidget*>(QStringLiteral("graphMobileSettingsButton"))));
    return;
  }
  QMenuBar* bar = graph->toolbar()->findChild<QMenuBar*>(QStringLiteral("graphMenuBar"));
  ASSERT_TRUE(bar);
  QAction* thresholds = nullptr;
  for (QAction* a : bar->actions())
    if (a->text() == uiText(l10n::GraphText::graphMenuThresholds)) thresholds = a;
  ASSERT_TRUE(thresholds) << "the graph's menubar has no Thresholds";
  ASSERT_TRUE(app.clickAt(bar, bar->actionGeometry(thresholds).center()));
  const QString manage = uiText(l10n::GraphText::graphManageThresholds).arg(0);
  QAction* item = nullptr;
  QMenu* menu = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (menu = shownMenuStartingWith(manage, &item)) != nullptr; }))
      << "Thresholds offers no " << manage.toStdString();
  ASSERT_TRUE(app.clickAt(menu, menu->actionGeometry(item).center()));
}

// The panel's own steps: empty, a line added through the form, listed, deleted after asking.
void useThresholdLinesPanel(JourneyDriver& app, QWidget* panel, const QString& valueLine, const QString& deleteQuestion) {
  QWidget* empty = app.waitForWidget("thresholdLinesEmpty", panel);
  ASSERT_TRUE(empty) << "a new graph's panel does not say it has no lines";
  EXPECT_EQ(static_cast<QLabel*>(empty)->text(), uiText(l10n::SessionText::thresholdNoneAdded));
  ASSERT_TRUE(app.withModal(
      [&] { ASSERT_TRUE(app.click(uiText(l10n::SessionText::thresholdAddLine), panel)); },
      [&](QWidget* form) {
        ASSERT_TRUE(app.type(uiText(l10n::SessionText::thresholdLabelHint), QStringLiteral("FTP"), form));
        ASSERT_TRUE(app.type(uiText(l10n::SessionText::thresholdEnterValue), QStringLiteral("150"), form));
        ASSERT_TRUE(app.click("thresholdSubmit", form));
      }));
  QLabel* tile = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (tile = app.find<QLabel>(QStringLiteral("thresholdTileText"), panel)) != nullptr; }))
      << "the added line is not listed";
  const QString shown = tile->text();
  EXPECT_TRUE(shown.contains(QStringLiteral("FTP"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(uiText(l10n::GraphText::graphVariableHeartRate))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(valueLine)) << shown.toStdString();
  QWidget* bin = nullptr;
  for (QWidget* w : panel->findChildren<QWidget*>())
    if (w->objectName().startsWith(QStringLiteral("thresholdDelete_")) && JourneyDriver::isShown(w)) bin = w;
  ASSERT_TRUE(bin) << "the listed line has no delete button";
  // Asked, then kept on Cancel; asked again and deleted.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(bin)); },
                            [&](QWidget* ask) {
                              EXPECT_TRUE(app.find(deleteQuestion, ask)) << "the question does not name the line";
                              ASSERT_TRUE(app.click(uiText(l10n::CommonText::cancelLabel), ask));
                            }));
  app.settle();
  ASSERT_TRUE(app.find("thresholdTileText", panel)) << "Cancel deleted the line";
  bin = nullptr;
  for (QWidget* w : panel->findChildren<QWidget*>())
    if (w->objectName().startsWith(QStringLiteral("thresholdDelete_")) && JourneyDriver::isShown(w)) bin = w;
  ASSERT_TRUE(bin);
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(bin)); },
                            [&](QWidget* ask) { ASSERT_TRUE(app.click(uiText(l10n::CommonText::commonDelete), ask)); }));
  EXPECT_TRUE(app.waitForWidget("thresholdLinesEmpty", panel)) << "the deleted line is still listed";
  EXPECT_TRUE(app.press(Qt::Key_Escape));
}

// The sessions explorer's first row opened by its menu's "Open Details", as the window system
// opens a row menu: a context-menu event on the row.
training::TrainingSessionDetails* openFirstSessionFromExplorer(JourneyDriver& app) {
  const auto went = app.isPhone() ? app.goByPagesSheet(uiText(l10n::ShellText::pageSessions))
                                  : app.goBySidebar({uiText(l10n::ShellText::pageExplore), uiText(l10n::ShellText::pageSessions)});
  if (!went) {
    ADD_FAILURE() << went.message();
    return nullptr;
  }
  QWidget* table = app.waitForWidget("explorerTable");
  auto* view = table ? table->findChild<QTableView*>() : nullptr;
  if (!view || !app.waitFor([&] { return view->model()->rowCount() > 0; })) return nullptr;
  app.settle();
  const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
  EXPECT_TRUE(app.withModal(
      [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &event);
      },
      [&](QWidget* menu) { EXPECT_TRUE(app.click(uiText(l10n::ExplorerText::explorerOpenDetails), menu)); }));
  training::TrainingSessionDetails* details = nullptr;
  app.waitFor([&] { return (details = app.first<training::TrainingSessionDetails>(app.window())) != nullptr; });
  return details;
}

class ThresholdLinesJourney : public ::testing::TestWithParam<std::tuple<QSize, const char*>> {};

TEST_P(ThresholdLinesJourney, APanelLineIsListedWithItsValueAndDeletedAfterAsking) {
  const auto [size, language] = GetParam();
  JourneyDriver app(size);
  ASSERT_TRUE(app.start());
  // A run of yesterday, inside the explorer's first time range.
  const QDateTime start(QDate::currentDate().addDays(-1), QTime(7, 0), Qt::UTC);
  const QString path = writeRunFit(app.home(), start.toMSecsSinceEpoch(), QStringLiteral("threshold_run.fit"));
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  const bool finnish = QLatin1String(language) == QLatin1String("fi");
  training::TrainingSessionDetails* details = nullptr;
  if (finnish) {
    // The next start in Finnish; the run opened from the sessions explorer's row menu.
    ASSERT_TRUE(restartInFinnish(app));
    details = openFirstSessionFromExplorer(app);
    ASSERT_TRUE(details) << "the explorer's row menu opens no details page";
  } else {
    details = viewImportedSession(app);
    ASSERT_TRUE(details) << "the import's notice opens no details page";
  }
  training::TrainingMultiValueGraph* graph = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (graph = app.first<training::TrainingMultiValueGraph>(details)) != nullptr; }))
      << "the details page shows no sample graph";
  app.settle();

  const QString valueLine = finnish ? QStringLiteral("Arvo: 150,0") : QStringLiteral("Value: 150.0");
  const QString deleteQuestion = finnish ? QStringLiteral("Poistetaanko \"FTP\"?") : QStringLiteral("Delete \"FTP\"?");
  const auto inPanel = [&](QWidget* panelWindow) {
    QWidget* panel = app.find("thresholdLinesPanel", panelWindow);
    ASSERT_TRUE(panel) << "no threshold lines panel opened";
    useThresholdLinesPanel(app, panel, valueLine, deleteQuestion);
  };
  if (app.isPhone()) {
    ASSERT_TRUE(app.withModals([&] { openThresholdsManage(app, graph); },
                               {[&](QWidget* sheet) { ASSERT_TRUE(app.click("manageThresholds", sheet)); }, inPanel}));
  } else {
    ASSERT_TRUE(app.withModal([&] { openThresholdsManage(app, graph); }, inPanel));
  }
}

std::string thresholdLinesCaseName(const ::testing::TestParamInfo<std::tuple<QSize, const char*>>& info) {
  return (std::get<0>(info.param).width() < 850 ? std::string("Phone") : std::string("Desktop")) +
         (QLatin1String(std::get<1>(info.param)) == QLatin1String("fi") ? "Finnish" : "English");
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, ThresholdLinesJourney,
                         ::testing::Combine(::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                                            ::testing::Values("en", "fi")),
                         thresholdLinesCaseName);

}  // namespace
}  // namespace vadavuv::test
