// The planning calendar's title at the window's narrow widths (the 860 px minimum, a 1,366 px
// laptop) as at the desktop's and the phone's: the longest week title, a week across New Year, is
// drawn whole inside its row in English and in Finnish, the row's buttons beside it in the window.
#include <gtest/gtest.h>

#include <QDate>
#include <QFontMetrics>
#include <QLabel>

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/screens/multi_level_calendar_widget.h"
#include "features/planning/screens/planning_page.h"
#include "journeys/language_steps.h"
#include "journeys/planning_steps.h"
#include "l10n/texts/planning_texts.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

// Whether `widget` lies wholly inside the window.
bool insideWindow(QWidget* widget) {
  const QRect box(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
  return widget->window()->rect().contains(box);
}

class PlanningTitleFitJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(PlanningTitleFitJourney, TheWeekAcrossNewYearIsTitledWholeInBothLanguages) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  for (const char* language : {"en", "fi"}) {
    SCOPED_TRACE(language);
    if (QLatin1String(language) == QLatin1String("fi")) {
      ASSERT_TRUE(restartInFinnish(app));
      app.settle();
    }
    const bool finnish = QLatin1String(language) == QLatin1String("fi");
    const ::testing::AssertionResult went =
        app.isPhone() ? app.goByPagesSheet(finnish ? "Suunnittelu" : "Planning")
                      : app.goBySidebar({finnish ? "Suunnittelu" : "Planning"});
    ASSERT_TRUE(went);
    auto* page = app.waitForFirst<planning::PlanningPage>();
    ASSERT_TRUE(page);
    app.settle();
    ASSERT_TRUE(app.click("modeWeek"));
    app.settle();
    auto* title = app.find<planning::CalendarTitleLabel>("calendarTitle");
    ASSERT_TRUE(title);
    // On by weeks to the next week whose Sunday lies in another year: up to two years ahead,
    // since a year that starts on a Monday has no such week before it.
    QDate monday = page->findChild<planning::CalendarState*>()->currentWeek().date();
    for (int k = 0; k < 110 && monday.year() == monday.addDays(6).year(); ++k) {
      ASSERT_TRUE(app.click(l10n::uiText(l10n::PlanningText::planningNext)));
      monday = monday.addDays(7);
    }
    app.settle();
    ASSERT_NE(monday.year(), monday.addDays(6).year());
    ASSERT_TRUE(app.waitFor([&] { return page->findChild<planning::CalendarState*>()->currentWeek().date() == monday; }));
    app.settle();
    const QString text = title->text();
    ASSERT_TRUE(text.contains(QString::number(monday.addDays(6).year()))) << text.toStdString();
    EXPECT_EQ(title->shownTitle(), text) << "the title is shortened at " << GetParam().width() << " px";
    EXPECT_LE(QFontMetrics(title->shownFont()).horizontalAdvance(text), title->contentsRect().width())
        << "\"" << text.toStdString() << "\" is cut at its ends at " << GetParam().width() << " px";
    EXPECT_TRUE(insideWindow(title)) << "the title runs out of the window";
    for (const QString& button :
         {l10n::uiText(l10n::PlanningText::planningPrevious), l10n::uiText(l10n::PlanningText::planningNext)}) {
      QWidget* b = app.find(button);
      ASSERT_TRUE(b) << button.toStdString();
      EXPECT_TRUE(insideWindow(b)) << button.toStdString() << " runs out of the window";
      EXPECT_FALSE(b->geometry().intersects(title->geometry())) << button.toStdString() << " lies over the title";
    }
  }
}

std::string sizeName(const ::testing::TestParamInfo<QSize>& info) {
  return std::to_string(info.param.width()) + "px";
}

INSTANTIATE_TEST_SUITE_P(Widths, PlanningTitleFitJourney,
                         ::testing::Values(JourneyDriver::desktop(), QSize(1366, 768), QSize(860, 800), JourneyDriver::phone()),
                         sizeName);

}  // namespace
}  // namespace vadavuv::test
