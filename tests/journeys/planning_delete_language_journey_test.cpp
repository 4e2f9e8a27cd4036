// With Finnish chosen, deleting on Planning asks and answers in Finnish: a planned session by its
// week block's menu ("Poista"), its confirmation naming it and the notice saying it went; a
// template by its card's "Toiminnot" menu on the desktop, by its trash button in the templates
// sheet on a phone. Both are gone from their files afterwards.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/screens/planning_mobile_layout.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/planning/screens/week_calendar_view.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "journeys/planning_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/planning_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

using l10n::PlanningText;
using l10n::uiText;

// Each test runs once per window size and builds its own JourneyDriver from that parameter, so no
// state passes between tests. After that, app.isPhone() decides which route through the pages is
// taken.
class PlanningDeleteLanguageJourney : public ::testing::TestWithParam<QSize> {};

// The confirmation reads Finnish and names what goes; its destructive button is pressed.
void confirmInFinnish(JourneyDriver& app, QWidget* dialog, const QString& question) {
  // Both checks are EXPECT, so a wrong text is reported and the button below is still pressed. A
  // return here would leave the confirmation unanswered.
  EXPECT_TRUE(app.find(question, dialog)) << "the confirmation does not ask " << question.toStdString();
  // "Tempo" and "Run" come from the stored template's own name, which the question quotes
  // unchanged in either language, so they go along with the check for English words.
  expectNoEnglish(dialog, QStringLiteral("poiston vahvistus"), {QStringLiteral("Tempo"), QStringLiteral("Run")});
  EXPECT_TRUE(app.click(uiText(l10n::CommonText::commonDelete), dialog));
}

TEST_P(PlanningDeleteLanguageJourney, DeletionsAskAndAnswerInFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // The restart comes before any uiText call and before any page or widget pointer is taken: the
  // labels looked up below are then the Finnish ones, and the pointers belong to the restarted
  // application.
  ASSERT_TRUE(restartInFinnish(app));
  storeTemplate(app, "tpl-tempo", "Tempo Run", planning::WorkoutType::run);
  const QDate today = QDate::currentDate();
  // The session carries only the template's id. The name "Tempo Run" expected in its confirmation
  // and notice is that of the template stored above, so both must exist before Planning opens.
  app.objects().plannedSessionRepository()->savePlannedSession(
      planning::PlannedTrainingSession("planned-tempo", "tpl-tempo", QDateTime(today, QTime(11, 0)), QDateTime::currentDateTime()));
  const QString planningName = uiText(l10n::ShellText::pagePlanning);
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(planningName) : app.goBySidebar({planningName}));
  auto* page = app.first<planning::PlanningPage>();
  ASSERT_TRUE(page);
  // The loaded range is an optional that is empty until the month has loaded. The view is switched
  // only after that.
  ASSERT_TRUE(app.waitFor([&] { return page->findChild<planning::CalendarState*>()->loadedRange(planning::CalendarViewMode::month).has_value(); }));

  // The planned session, from its block in the week.
  ASSERT_TRUE(app.click(app.find("modeWeek")));
  app.settle();
  auto* week = app.first<planning::WeekCalendarView>();
  ASSERT_TRUE(week);
  planning::HoverableSessionWidget* block = nullptr;
  // Column, slot and block are looked up afresh on each poll, since any of them may not be there
  // yet. The last result is kept in the outer pointer for the click below.
  ASSERT_TRUE(app.waitFor([&] {
    auto* column = weekColumn(week, today);
    auto blocks = column && weekSlot(column, QTime(11, 0)) ? plannedBlocksIn(weekSlot(column, QTime(11, 0)))
                                                         : std::vector<planning::HoverableSessionWidget*>{};
    block = blocks.empty() ? nullptr : blocks.front();
    return block != nullptr;
  }));
  // The handlers are given before the press and follow the order in which the popups open: first
  // the block's menu, then the confirmation that its delete entry brings up.
  ASSERT_TRUE(app.withModals(
      [&] {
        // Settling comes first, so the centre worked out for the click is that of the block in its
        // final layout.
        app.settle();
        QTest::mouseClick(block, Qt::RightButton, {}, block->rect().center());
      },
      {[&](QWidget*) { EXPECT_TRUE(app.click(uiText(l10n::CommonText::commonDelete))); },
       [&](QWidget* dialog) {
         confirmInFinnish(app, dialog, QStringLiteral("Haluatko varmasti poistaa suunnitellun harjoituksen \"Tempo Run\"?"));
       }}));
  // This was the only session stored, so an empty file means that it was deleted. The check reads
  // the file and not the screen, and it waits because the write may come after the dialog closes.
  ASSERT_TRUE(app.waitFor([&] { return plannedFile(app).empty(); })) << "the planned session is still in its file";
  EXPECT_TRUE(app.waitFor([&] { return app.find<QLabel>(QStringLiteral("Poistettiin \"Tempo Run\"")) != nullptr; }))
      << "no Finnish notice says the session was deleted";

  // The template, from the desktop card's actions or the phone's templates sheet.
  if (!app.isPhone()) {
    // The search is kept to the sidebar, where the single stored template has the only card.
    QWidget* actions = app.find(uiText(PlanningText::planningActions), page->sidebar());
    ASSERT_TRUE(actions) << "the template card offers no actions";
    // An ASSERT inside a lambda returns from that lambda alone. The outer ASSERT_TRUE around
    // withModals is what can end the test.
    ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click(actions)); },
                               {[&](QWidget*) { EXPECT_TRUE(app.click(uiText(l10n::CommonText::commonDelete))); },
                                [&](QWidget* dialog) {
                                  confirmInFinnish(app, dialog, QStringLiteral("Haluatko varmasti poistaa pohjan \"Tempo Run\"?"));
                                }}));
  } else {
    ASSERT_TRUE(app.click(uiText(PlanningText::planningTemplates)));
    // A QPointer turns null if the sheet is destroyed, where a plain pointer would dangle.
    QPointer<planning::PlanningTemplatesSheet> sheet = app.first<planning::PlanningTemplatesSheet>();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(app.waitForWidget("Tempo Run", sheet));
    // The trash button leads straight to the confirmation with no menu between, hence a single
    // handler. The sheet and the dialog both have a button with the same word, so each press names
    // the widget it searches in.
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(uiText(l10n::CommonText::commonDelete), sheet)); },
                              [&](QWidget* dialog) {
                                // The phone's question has a second sentence that the desktop's
                                // lacks, so each form passes its own full text.
                                confirmInFinnish(app, dialog,
                                                 QStringLiteral("Haluatko varmasti poistaa pohjan \"Tempo Run\"? Toimintoa ei voi perua."));
                              }));
  }
  EXPECT_TRUE(app.waitFor([&] { return templatesFile(app).empty(); })) << "the template is still in its file";
}

// A planned session whose template is gone stands in the week under the Finnish word for unknown;
// a template card opened in the list heads its steps in Finnish.
TEST_P(PlanningDeleteLanguageJourney, AMissingTemplateAndACardsStructureReadFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  const QDate today = QDate::currentDate();
  // No template with the id "tpl-gone" is ever stored, so the session is an orphan from the start
  // and nothing has to be deleted first.
  app.objects().plannedSessionRepository()->savePlannedSession(
      planning::PlannedTrainingSession("planned-orphan", "tpl-gone", QDateTime(today, QTime(11, 0)), QDateTime::currentDateTime()));
  const QString planningName = uiText(l10n::ShellText::pagePlanning);
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(planningName) : app.goBySidebar({planningName}));
  auto* page = app.first<planning::PlanningPage>();
  ASSERT_TRUE(page);
  ASSERT_TRUE(app.waitFor([&] { return page->findChild<planning::CalendarState*>()->loadedRange(planning::CalendarViewMode::month).has_value(); }));
  ASSERT_TRUE(app.click(app.find("modeWeek")));
  app.settle();
  auto* week = app.first<planning::WeekCalendarView>();
  ASSERT_TRUE(week);
  planning::HoverableSessionWidget* block = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    auto* column = weekColumn(week, today);
    auto blocks = column && weekSlot(column, QTime(11, 0)) ? plannedBlocksIn(weekSlot(column, QTime(11, 0)))
                                                         : std::vector<planning::HoverableSessionWidget*>{};
    block = blocks.empty() ? nullptr : blocks.front();
    return block != nullptr;
  }));
  EXPECT_TRUE(app.find("Tuntematon", block)) << "the block does not name its missing template in Finnish";
  EXPECT_FALSE(app.find("Unknown", block)) << "the block names its missing template in English";

  // This template is stored only after the orphan's block has been checked, with Planning already
  // open. Its one step, 600 seconds or ten minutes long, gives the card a structure to head.
  planning::TrainingSessionTemplate t("tpl-hills", "Hill Repeats", planning::WorkoutType::run, QDateTime::currentDateTime());
  planning::WorkoutStep step;
  step.name = "Climb";
  step.length = {planning::LengthUnit::second, 600};
  t.structure = {step};
  app.objects().templateRepository()->saveTemplate(t);
  // Each form sets its own container here, the phone's sheet list or the desktop's sidebar, and
  // the steps after it are the same for both.
  QWidget* list = nullptr;
  if (app.isPhone()) {
    ASSERT_TRUE(app.click(uiText(l10n::PlanningText::planningTemplates)));
    auto* sheet = app.first<planning::PlanningTemplatesSheet>();
    ASSERT_TRUE(sheet);
    list = app.find("templateSheetList", sheet);
  } else {
    list = page->sidebar();
  }
  ASSERT_TRUE(list);
  QWidget* header = nullptr;
  // The card is found by a name ending in the template's id. It may appear some time after the
  // save, so both card and header are sought again on each poll.
  ASSERT_TRUE(app.waitFor([&] {
    QWidget* card = app.find("templateCard_tpl-hills", list);
    header = card ? app.find("templateHeader", card) : nullptr;
    return header != nullptr;
  })) << "the stored template shows no card";
  ASSERT_TRUE(app.click(header));
  // The card is looked up by name again on each poll and not held from the wait above, so one
  // rebuilt on opening would still be found.
  EXPECT_TRUE(app.waitFor([&] { return app.find("Rakenne", app.find("templateCard_tpl-hills", list)) != nullptr; }))
      << "the card's steps are not headed in Finnish";
}

// Two tests on two window sizes make four runs, with formName supplying the suffix that tells them
// apart.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, PlanningDeleteLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
