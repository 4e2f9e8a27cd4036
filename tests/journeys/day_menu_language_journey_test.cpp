// With Finnish chosen, a right click on a day of a Home graph opens the day's menu in Finnish; its
// "Määritä tunniste" opens the tag dialog for that day, in Finnish too, with its page for a new
// tag type. The type made there is assigned and the store holds the tag on that day.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDate>

#include "common_components/graph/graph_with_data_query.h"
#include "data/vadavuv_database.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/home_page.h"
#include "features/sleep/sleep_store_fixture.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "features/tags/data/tag_queries.h"
#include "features/tags/screens/add_tag_view.h"
#include "features/tags/screens/assign_tag_dialog.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/tag_texts.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

namespace vadavuv::test {
namespace {

using l10n::CommonText;
using l10n::TagText;
using l10n::uiText;

class DayMenuLanguageJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(DayMenuLanguageJourney, TheDayMenuAndItsTagDialogSpeakFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // Three nights of the last days, and a Home graph of their durations.
  const QDate today = QDate::currentDate();
  for (int d = 1; d <= 3; ++d) {
    const QDateTime bed(today.addDays(-d - 1), QTime(23, 0));
    sleep::savePolarEntity(*app.database(),
                           sleep::testing::polarNight(today.addDays(-d).toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)),
                           false);
  }
  addGraphWidget(app, QStringLiteral("sleep.duration"));
  if (HasFatalFailure()) return;
  // The desktop's board leaves its editing; the save waits on its timer.
  app.settle();
  if (!app.isPhone() && app.find("addWidgetButton")) {
    EXPECT_TRUE(app.click("editDashboardButton"));
  }
  for (int i = 0; i < 3; ++i) {
    app.fireTimers();
    app.settle();
  }
  ASSERT_TRUE(restartInFinnish(app));
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(app.waitFor([&] { return !controller->dashboards().isLoading() && controller->currentDashboardWidgets().size() == 1; }))
      << "the board does not hold the graph after the restart";
  app.settle();

  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home) << "the start page is not Home";
  ui::components::GraphWithDataQuery* graph = waitForGraphWithData(app, home);
  ASSERT_TRUE(graph) << "Home shows no sleep graph with data";
  app.settle();
  // Yesterday's bar, right-clicked.
  const QDate yesterday = today.addDays(-1);
  const auto open = [&] { ASSERT_TRUE(rightClickDay(graph, yesterday)) << "nothing under the chart's day"; };

  const QString typeName = QStringLiteral("Porrastreeni");
  const auto inDialog = [&](QWidget* dialog) {
    app.settle();
    auto* form = app.first<tags::AssignTagView>(dialog);
    ASSERT_TRUE(form) << "\"Määritä tunniste\" opened no tag dialog";
    EXPECT_TRUE(app.find(tags::AssignTagDialog::title(false), dialog)) << "the dialog is not the day's";
    expectNoEnglish(dialog, QStringLiteral("tunnisteen määritys"));
    // A new type on the dialog's own page, then back on the list.
    ASSERT_TRUE(app.click("createNewTag", dialog));
    app.settle();
    auto* create = app.first<tags::AddTagView>(dialog);
    ASSERT_TRUE(create) << "no page for a new tag type";
    expectNoEnglish(dialog, QStringLiteral("uusi tunniste"));
    ASSERT_TRUE(app.type(create->nameField(), typeName));
    ASSERT_TRUE(app.click("tagFormSave", create));
    ASSERT_TRUE(app.waitFor([&] { return !app.find(QStringLiteral("createTagPage"), form) && app.findAll(QStringLiteral("tagTypeCard"), form).size() == 1; }))
        << "the new type is not listed";
    app.settle();
    expectNoEnglish(dialog, QStringLiteral("tunnisteen määritys, tyyppi luotu"), {typeName});
    ASSERT_TRUE(app.click(typeName, dialog));
    ASSERT_TRUE(app.click(app.isPhone() ? QStringLiteral("confirmAssignTag") : uiText(TagText::assignTagAssign), dialog));
  };
  const auto inMenu = [&](QWidget* menu) {
    app.settle();
    expectNoEnglish(menu, QStringLiteral("päivän valikko"));
  };
  if (app.isPhone()) {
    // The phone's sheet closes before its row runs: the dialog follows it.
    ASSERT_TRUE(app.withModals(open, {[&](QWidget* sheet) {
                                        inMenu(sheet);
                                        ASSERT_TRUE(app.click(uiText(CommonText::dayMenuAssignTag), sheet));
                                      },
                                      inDialog}));
  } else {
    ASSERT_TRUE(app.withModal(open, [&](QWidget* menu) {
      inMenu(menu);
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(uiText(CommonText::dayMenuAssignTag), menu)); }, inDialog));
    }));
  }
  if (HasFatalFailure()) return;

  // The tag stands on yesterday, of the new type, with no session.
  ASSERT_TRUE(app.waitFor([&] {
    const auto stored =
        tags::getTagsForDateRange(*app.database(), QDateTime(yesterday, QTime(0, 0)), QDateTime(yesterday, QTime(23, 59, 59)));
    return stored.size() == 1 && stored.front().displayName() == typeName && !stored.front().sessionId;
  })) << "the day holds no tag of the new type";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, DayMenuLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
