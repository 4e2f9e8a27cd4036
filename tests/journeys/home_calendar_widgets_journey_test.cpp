// Home › Add widget: with nights stored, the user adds a progress calendar of a sleep metric,
// picking the metric in its editor, presses Save and sees coloured days on the dashboard, which
// keeps the widget in its file; at the desktop size and on a phone.
#include <gtest/gtest.h>

#include <QPointer>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include "journeys/language_steps.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/data/dashboard.h"
#include "features/home/home_page.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/model/workout_step.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/sleep/sleep_store_fixture.h"
#include "l10n/calendar_names.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "support/drawn_items.h"
#include "support/journey_driver.h"
#include "training_file_steps.h"
#include "dashboard_widget_steps.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_month_day.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_widget.h"
#include "widget_spec/widget_spec_v2/calendar_configurations.h"
#include "vadavuv_ui_library/vadavuv_widgets/progress_calendar/progress_calendar_widget.h"

namespace vadavuv::test {
namespace {

// The month view's cell of a day (named by its date), the one a rebuild put in place.
ui::BasicCalendarMonthDay* dayCell(const QWidget* calendar, const QDate& day) {
  for (auto* cell : calendar->findChildren<ui::BasicCalendarMonthDay*>(QStringLiteral("monthDay_") + day.toString(Qt::ISODate))) {
    if (cell->isVisibleTo(calendar)) return cell;
  }
  return nullptr;
}


class HomeCalendarWidgetsJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // The nights of the current month so far (and last night, for the first of a month).
  static void storeFixture(JourneyDriver& app) {
    auto database = app.database();
    ASSERT_TRUE(database);
    const QDate today = QDate::currentDate();
    for (int d = 0; d <= std::max(1, today.day() - 1); ++d) {
      const QDate morning = today.addDays(-d);
      const QDateTime bed(morning.addDays(-1), QTime(23, 0));
      sleep::savePolarEntity(*database, sleep::testing::polarNight(morning.toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)),
                             false);
    }
  }
};

int filledDays(JourneyDriver& app, QWidget* within) {
  int best = 0;
  for (QWidget* w : app.findAll("progressCalendarWidget", within))
    if (auto* grid = w->findChild<QWidget*>(QStringLiteral("progressCalendarDayGrid")))
      best = std::max(best, drawnBy(*grid).filledOutlines());
  return best;
}

void fillProgressCalendar(JourneyDriver& app, QWidget* dialog) {
  chooseWidgetType(app, dialog, "Progress Calendar");
  if (::testing::Test::HasFatalFailure()) return;
  app.settle();
  auto* editor = app.waitForWidget("progressCalendarEditor", dialog);
  ASSERT_TRUE(editor) << "the Progress Calendar type shows no editor";
  auto* metric = app.find("progressCalendarMetric", editor);
  ASSERT_TRUE(metric);
  pickMetric(app, app.find("metricField", metric), "sleep.duration");
  if (::testing::Test::HasFatalFailure()) return;
  app.settle();
  EXPECT_TRUE(app.waitFor([&] {
    auto* preview = app.find("widgetPreview", dialog);
    return preview && filledDays(app, preview) > 0;
  })) << "the preview shows no coloured day";
  ASSERT_TRUE(app.click("widgetDialogSave", dialog));
}

TEST_P(HomeCalendarWidgetsJourney, AProgressCalendarOfSleepIsAddedAndColoursItsNights) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeFixture(app);
  if (HasFatalFailure()) return;
  addWidget(app, [&](QWidget* dialog) { fillProgressCalendar(app, dialog); });
  if (HasFatalFailure()) return;

  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  EXPECT_TRUE(app.waitFor([&] { return filledDays(app, home) > 0; })) << "the dashboard's calendar shows no night";
  EXPECT_TRUE(app.find("This widget type is not available yet.", home) == nullptr);

  // Leaving edit mode stores the dashboard (the desktop's Save); the phone's add sheet adds
  // outside edit mode and stores it at once.
  app.settle();
  if (!app.isPhone() && app.find("addWidgetButton")) {
    EXPECT_TRUE(app.click("editDashboardButton"));
  }
  // The dashboard file holds the calendar with its metric.
  auto dashboards = app.objects().dashboardRepository();
  ASSERT_TRUE(dashboards);
  const auto stored = [&] {
    app.fireTimers();
    for (const auto& d : dashboards->loadDashboards())
      for (const auto& w : d.widgets)
        if (w.view() == ui::WidgetView::progressCalendar && w.data.analyticsQuery() &&
            !w.data.analyticsQuery()->metrics.empty() && w.data.analyticsQuery()->metrics[0].metric == "sleep.duration")
          return true;
    return false;
  };
  app.settle();
  EXPECT_TRUE(stored()) << "no dashboard file holds the progress calendar\n"
                                   << app.log().filter(QStringLiteral("ashboard")).join(QLatin1Char('\n')).toStdString();
}

// Days of the shown calendars with a number for a daily metric.
int daysWithMetric(JourneyDriver& app, QWidget* within) {
  int best = 0;
  for (QWidget* w : app.findAll("basicCalendarWidget", within)) {
    auto* calendar = qobject_cast<ui::BasicCalendarWidget*>(w);
    if (!calendar) continue;
    int n = 0;
    for (const auto& [day, metrics] : calendar->metrics())
      for (const auto& m : metrics) n += m.value.typeId() == QMetaType::Double;
    best = std::max(best, n);
  }
  return best;
}

void fillBasicCalendar(JourneyDriver& app, QWidget* dialog) {
  chooseWidgetType(app, dialog, "Basic Calendar");
  if (::testing::Test::HasFatalFailure()) return;
  app.settle();
  auto* editor = app.waitForWidget("basicCalendarEditor", dialog);
  ASSERT_TRUE(editor) << "the Basic Calendar type shows no editor";
  auto* metric = app.find("basicCalendarMetric", editor);
  ASSERT_TRUE(metric);
  pickMetric(app, app.find("metricField", metric), "sleep.duration");
  if (::testing::Test::HasFatalFailure()) return;
  app.settle();
  EXPECT_TRUE(app.waitForWidget("basicCalendarMetricCard", dialog)) << "the picked metric shows no card";
  EXPECT_TRUE(app.waitFor([&] {
    auto* preview = app.find("widgetPreview", dialog);
    return preview && daysWithMetric(app, preview) > 0;
  })) << "the preview shows no night's value";
  ASSERT_TRUE(app.click("widgetDialogSave", dialog));
}

TEST_P(HomeCalendarWidgetsJourney, ABasicCalendarShowsTheNightsAndOpensADay) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeFixture(app);
  if (HasFatalFailure()) return;
  addWidget(app, [&](QWidget* dialog) { fillBasicCalendar(app, dialog); });
  if (HasFatalFailure()) return;
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return daysWithMetric(app, home) > 0; })) << "the dashboard's calendar shows no night";

  // Out of edit mode (the desktop's Save), today's cell opens its day.
  app.settle();
  if (!app.isPhone() && app.find("addWidgetButton")) {
    EXPECT_TRUE(app.click("editDashboardButton"));
  }
  app.quiet();
  ASSERT_TRUE(app.waitFor([&] { return daysWithMetric(app, home) > 0; }));
  // Home fetches its tiles again after background writes (an analysis finishing) and a fetch
  // replaces the calendar while no popup is open: each step looks it up again, as an eye would.
  const auto calendarNow = [&] { return app.first<ui::BasicCalendarWidget>(home); };
  ui::BasicCalendarWidget* calendar = calendarNow();
  ASSERT_TRUE(calendar);
  ui::BasicCalendarMonthDay* cell = dayCell(calendar, QDate::currentDate());
  ASSERT_TRUE(cell);
  EXPECT_FALSE(cell->metricTexts().isEmpty()) << "today's cell shows no night";
  QWidget* popup = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    calendar = calendarNow();
    cell = calendar ? dayCell(calendar, QDate::currentDate()) : nullptr;
    if (!cell) return false;
    if (!calendar->openOverlay()) {
      EXPECT_TRUE(app.clickAt(cell, QPoint(cell->width() - 5, cell->height() - 5)));
      app.settle();
    }
    calendar = calendarNow();
    popup = calendar ? calendar->openOverlay() : nullptr;
    return popup != nullptr;
  })) << "the day shows no popup";
  EXPECT_TRUE(app.find("calendarDayPopupMetric", popup));

  // A press beside the popup closes it; the arrow loads the next month.
  auto* catcher = app.find("calendarOverlayCatcher");
  ASSERT_TRUE(catcher);
  EXPECT_TRUE(app.clickAt(catcher, QPoint(4, catcher->height() - 4)));
  app.settle();
  // With no popup open a fetch may be replacing the calendar just now (its refresh timer runs on
  // the clock): the steps wait for the one shown, and press the arrow of the one shown until a
  // calendar shows another month.
  ASSERT_TRUE(app.waitFor([&] { return (calendar = calendarNow()) != nullptr; }));
  EXPECT_FALSE(calendar->openOverlay());
  const QString shown = calendar->title();
  EXPECT_TRUE(app.waitFor([&] {
    auto* now = calendarNow();
    if (now && now->title() == shown) {
      app.click("basicCalendarNext", now);
      now = calendarNow();
    }
    return now && now->title() != shown;
  })) << "the arrow shows no next month";
}

TEST_P(HomeCalendarWidgetsJourney, ATemplateTileExpandsIntoItsPhases) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto templates = app.objects().templateRepository();
  ASSERT_TRUE(templates);
  planning::TrainingSessionTemplate threshold("tpl-1", "Threshold intervals", planning::WorkoutType::bike,
                                              QDateTime::currentDateTime());
  threshold.totalTimePlanned = 1.0;
  for (const char* name : {"Warm up", "Intervals", "Cool down"}) {
    planning::WorkoutStep step;
    step.name = QString::fromLatin1(name);
    step.length = {planning::LengthUnit::second, 600};
    threshold.structure.push_back(step);
  }
  // Stored first, so the widget would show it unless the user chooses the other.
  templates->saveTemplate(planning::TrainingSessionTemplate("tpl-0", "Easy spin", planning::WorkoutType::bike,
                                                            QDateTime::currentDateTime()));
  templates->saveTemplate(threshold);

  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Training Session Template");
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    auto* choice = app.waitForWidget("templateChoice", dialog);
    ASSERT_TRUE(choice) << "the template widget offers no template choice";
    chooseInDropdown(app, choice, "Threshold intervals");
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    EXPECT_TRUE(app.waitFor([&] {
      auto* preview = app.find("widgetPreview", dialog);
      return preview && app.find("Threshold intervals", preview);
    })) << "the preview shows no template";
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  app.settle();
  if (!app.isPhone() && app.find("addWidgetButton")) {
    EXPECT_TRUE(app.click("editDashboardButton"));
  }
  app.settle();
  ASSERT_TRUE(app.waitFor([&] { return app.find("templateHeader", home) != nullptr; })) << "no template tile";
  QPointer<QWidget> pressed = app.find("templateHeader", home);
  ASSERT_TRUE(pressed) << "the dashboard has no template tile";
  EXPECT_TRUE(app.click(pressed));
  app.settle();
  int replaced = 0;
  EXPECT_TRUE(app.waitFor([&] {
    if (app.findAll("templatePhaseCard", home).size() == 3) return true;
    // The save's reload may build the tile anew after the press, folded: the user presses the
    // new one. A press the same tile drops is still a failure.
    if (!pressed) {
      pressed = app.find("templateHeader", home);
      if (pressed && replaced++ < 3) app.click(pressed);
    }
    return false;
  })) << "the tile shows no phase flow (tile built anew " << replaced << " times)";
}

// Home › new dashboard › Pre-made › Sleep Dashboard with nights of the last four weeks stored:
// its "Sleep Quality Calendar" colours those nights, and the dashboard file holds it.
TEST_P(HomeCalendarWidgetsJourney, ThePremadeSleepDashboardColoursItsQualityCalendar) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto database = app.database();
  ASSERT_TRUE(database);
  for (int d = 0; d <= 30; ++d) {
    const QDate morning = QDate::currentDate().addDays(-d);
    const QDateTime bed(morning.addDays(-1), QTime(23, 0));
    sleep::savePolarEntity(*database, sleep::testing::polarNight(morning.toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)),
                           false);
  }
  app.settle();
  addPremadeDashboard(app, 2);
  if (HasFatalFailure()) return;
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  EXPECT_TRUE(app.waitFor([&] { return filledDays(app, home) > 0; }))
      << "the Sleep Quality Calendar shows no night";
  EXPECT_TRUE(app.find("Sleep Quality Calendar", home) != nullptr);
  auto dashboards = app.objects().dashboardRepository();
  ASSERT_TRUE(dashboards);
  bool stored = false;
  for (const auto& d : dashboards->loadDashboards())
    for (const auto& w : d.widgets) stored |= w.view() == ui::WidgetView::progressCalendar && d.name == "Sleep Dashboard";
  EXPECT_TRUE(stored) << "no Sleep Dashboard file holds the calendar";
}

// The pre-made Sleep Dashboard's quality calendar in English and in Finnish: its month's title
// is whole, whether it stands above the days or turned beside them.
TEST_P(HomeCalendarWidgetsJourney, TheSleepQualityCalendarShowsItsWholeMonthTitleInBothLanguages) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  addPremadeDashboard(app, 2);
  if (HasFatalFailure()) return;
  for (const QString& language : {QStringLiteral("en"), QStringLiteral("fi")}) {
    SCOPED_TRACE(language.toStdString());
    if (language == QLatin1String("fi")) {
      ASSERT_TRUE(restartInFinnish(app));
    }
    auto* home = app.waitForFirst<home::HomePage>();
    ASSERT_TRUE(home);
    auto* calendar = app.waitForFirst<ui::ProgressCalendarWidget>(home);
    ASSERT_TRUE(calendar);
    app.settle();
    auto* title = calendar->findChild<QLabel*>(QStringLiteral("progressCalendarTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), l10n::monthName(QDate::currentDate().month()) + QLatin1Char(' ') +
                                 QString::number(QDate::currentDate().year()));
    const int needed = title->fontMetrics().horizontalAdvance(title->text());
    // Turned, the title's length runs along the label's height.
    const int room = title->height() > title->width() ? title->height() : title->width();
    EXPECT_GE(room, needed) << "the month's title is cut: " << room << " of " << needed << " px";
    // Inside the calendar, with nothing over it.
    EXPECT_TRUE(calendar->rect().contains(QRect(title->mapTo(calendar, QPoint(0, 0)), title->size())));
  }
}

// A basic calendar set to the week view, weeks from Monday: today's planned session shows as a
// block whose hover card names its template, the week's display menu hides and shows the planned
// sessions, and the dashboard file keeps the view mode and week start.
TEST_P(HomeCalendarWidgetsJourney, AWeekCalendarShowsAPlannedSessionsHoverCardAndItsMenuHidesThem) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto templates = app.objects().templateRepository();
  auto planned = app.objects().plannedSessionRepository();
  ASSERT_TRUE(templates && planned);
  planning::TrainingSessionTemplate tempo("tpl-tempo", "Tempo Run", planning::WorkoutType::run, QDateTime::currentDateTime());
  planning::WorkoutStep step;
  step.name = QStringLiteral("Tempo");
  step.length = {planning::LengthUnit::second, 2700};
  tempo.structure = {step};
  templates->saveTemplate(tempo);
  const QDateTime at(QDate::currentDate(), QTime(12, 0));
  planned->savePlannedSession(planning::PlannedTrainingSession("planned-tempo", tempo.id, at, at));

  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Basic Calendar");
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    auto* editor = app.waitForWidget("basicCalendarEditor", dialog);
    ASSERT_TRUE(editor) << "the Basic Calendar type shows no editor";
    chooseInDropdown(app, app.find("basicCalendarViewMode", editor), "WEEK");
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    auto* monday = app.find("basicCalendarStartOnMonday", editor);
    ASSERT_TRUE(monday);
    ASSERT_TRUE(app.click(monday));
    app.settle();
    EXPECT_TRUE(app.waitFor([&] {
      auto* preview = app.find("widgetPreview", dialog);
      return preview && app.find("basicCalendarWeekView", preview) && app.find("weekPlannedBlock", preview);
    })) << "the preview shows no week with the planned session";
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  app.settle();
  if (!app.isPhone() && app.find("addWidgetButton")) {
    EXPECT_TRUE(app.click("editDashboardButton"));
  }
  app.settle();

  ASSERT_TRUE(app.waitFor([&] { return app.find("weekPlannedBlock", home) != nullptr; }))
      << "the week shows no planned session";
  // Every answer of the new tile's queries in, so that the hover meets the calendar they built.
  app.quiet();
  // Held so that a tile built anew fails the test instead of a press on what has gone.
  QPointer<QWidget> block = app.find("weekPlannedBlock", home);
  ASSERT_TRUE(block) << "the reloaded week shows no planned session";
  QPointer<ui::BasicCalendarWidget> calendar;
  for (QWidget* w = block; w && !calendar; w = w->parentWidget()) calendar = qobject_cast<ui::BasicCalendarWidget*>(w);
  ASSERT_TRUE(calendar);
  EXPECT_FALSE(calendar->sessionsOn(QDate::currentDate()).empty());

  ASSERT_TRUE(app.moveMouseTo(block, block->rect().center()));
  app.settle();
  ASSERT_TRUE(app.waitFor([&] { return calendar && calendar->openOverlay() != nullptr; })) << "hovering shows no card";
  EXPECT_TRUE(app.find("Tempo Run", calendar->openOverlay())) << "the hover card does not name the template";
  EXPECT_TRUE(app.moveMouseTo(calendar, QPoint(2, 2)));
  app.settle();

  // The rest of the week's data may come in after the card closed and build the calendar anew:
  // the menu is pressed where it is, and what it hid stays hidden.
  auto weekMenu = [&] { return app.find("weekDisplayMenu", home); };
  ASSERT_TRUE(weekMenu());
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("weekDisplayMenu", home)); },
                            [&](QWidget* list) { ASSERT_TRUE(app.click("Hide Planned Sessions", list)); }));
  app.settle();
  app.fireTimers();
  app.settle();
  EXPECT_TRUE(app.find("weekPlannedBlock", home) == nullptr) << "the menu did not hide the planned session";
  ASSERT_TRUE(weekMenu());
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("weekDisplayMenu", home)); },
                            [&](QWidget* list) { ASSERT_TRUE(app.click("Show Planned Sessions", list)); }));
  app.settle();
  EXPECT_TRUE(app.find("weekPlannedBlock", home) != nullptr) << "the menu did not show the planned session again";

  auto dashboards = app.objects().dashboardRepository();
  ASSERT_TRUE(dashboards);
  app.fireTimers();
  app.settle();
  bool stored = false;
  for (const auto& d : dashboards->loadDashboards())
    for (const auto& w : d.widgets)
      if (w.view() == ui::WidgetView::basicCalendar) {
        const auto c = ui::BasicCalendarConfiguration::fromSpec(w);
        stored |= c.viewMode == ui::BasicCalendarViewMode::week && c.startOnMonday;
      }
  EXPECT_TRUE(stored) << "no dashboard file holds a week calendar starting on Monday";

  // In Finnish the week's display menu reads Finnish and still hides the planned session.
  ASSERT_TRUE(restartInFinnish(app));
  app.quiet();
  home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return app.find("weekPlannedBlock", home) != nullptr; }))
      << "the Finnish week shows no planned session";
  ASSERT_TRUE(app.find("weekDisplayMenu", home));
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("weekDisplayMenu", home)); },
                            [&](QWidget* list) { ASSERT_TRUE(app.click("Piilota suunnitellut harjoitukset", list)); }));
  app.settle();
  EXPECT_TRUE(app.find("weekPlannedBlock", home) == nullptr) << "the Finnish menu did not hide the planned session";
}

// Two runs and a ride imported as a user imports them, then two Basic Calendars (month and week):
// each session stands on its day of the month grid, in that day's popup and as a block of the
// week.
TEST_P(HomeCalendarWidgetsJourney, ImportedSessionsShowOnTheirDaysInTheirPopupsAndInTheWeek) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // Days of this week that are also in this month, so both calendars show them.
  const QDate today = QDate::currentDate();
  const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
  std::vector<QDate> days{today};
  for (const int step : {-1, 1, -2, 2, -3, 3})
    if (const QDate d = today.addDays(step); d >= sunday && d <= sunday.addDays(6) && d.month() == today.month() && days.size() < 3)
      days.push_back(d);
  struct Performed {
    QDateTime start;
    int sport;
  };
  const std::vector<Performed> performed{{QDateTime(days[0], QTime(7, 0)), 2},
                                         {QDateTime(days[1 % days.size()], QTime(12, 0)), 1},
                                         {QDateTime(days[2 % days.size()], QTime(17, 30)), 1}};
  QTemporaryDir files;
  for (std::size_t k = 0; k < performed.size(); ++k) {
    const QString path = writeSportFit(files.path(), performed[k].start.toMSecsSinceEpoch(),
                                       QStringLiteral("session_%1.fit").arg(k), performed[k].sport, 8000 + 1000.0 * k);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(importTrainingFile(app, path));
  }
  qint64 stored = 0;
  ASSERT_TRUE(app.waitFor([&] {
    auto rows = app.database()->select(QStringLiteral("SELECT COUNT(*) AS n FROM training_sessions"));
    stored = rows.empty() ? 0 : db::sqlValueToString(rows[0].value(u"n")).toLongLong();
    return stored == 3;
  })) << "the three files were not all imported: " << stored << "\n"
      << app.log().filter(QStringLiteral("mport")).join(QLatin1Char('\n')).toStdString();
  // The last import's notice would stand over the phone's + button.
  app.fireTimers();
  app.settle();
  // The sport names as the import stored them, which the calendar shows as titles.
  QStringList types;
  for (const auto& p : performed) {
    const auto rows = app.database()->select(QStringLiteral("SELECT type FROM training_sessions WHERE start_time = ?"),
                                             {p.start.toSecsSinceEpoch()});
    ASSERT_EQ(rows.size(), 1u);
    types << db::sqlValueToString(rows[0].value(u"type"));
  }

  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Basic Calendar");
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    ASSERT_TRUE(app.waitForWidget("basicCalendarEditor", dialog));
    EXPECT_TRUE(app.waitFor([&] {
      auto* preview = app.find("widgetPreview", dialog);
      auto* calendar = preview ? app.first<ui::BasicCalendarWidget>(preview) : nullptr;
      return calendar && !calendar->sessionsOn(days[0]).empty();
    })) << "the preview shows no performed session";
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  // A second calendar, in the week view.
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Basic Calendar");
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    auto* editor = app.waitForWidget("basicCalendarEditor", dialog);
    ASSERT_TRUE(editor);
    chooseInDropdown(app, app.find("basicCalendarViewMode", editor), "WEEK");
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  app.settle();
  if (!app.isPhone() && app.find("addWidgetButton")) {
    EXPECT_TRUE(app.click("editDashboardButton"));
  }
  // Home fetches its tiles again a moment after stored data changed (the imports): that reload
  // replaces the calendars, so it is let run before they are looked at, and each step looks the
  // month calendar up again rather than keeping one that a reload may have taken away.
  app.quiet();
  auto monthCalendar = [&]() -> ui::BasicCalendarWidget* {
    for (QWidget* w : app.findAll("basicCalendarWidget", home))
      if (auto* c = qobject_cast<ui::BasicCalendarWidget*>(w);
          c && c->configuration().viewMode == ui::BasicCalendarViewMode::month && !c->sessionsOn(days[0]).empty())
        return c;
    return nullptr;
  };
  ui::BasicCalendarWidget* month = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (month = monthCalendar()) != nullptr; })) << "the month grid shows no performed session; calendars: " << app.findAll("basicCalendarWidget", home).size()
      << ", in the whole app: " << app.findAll("basicCalendarWidget").size() << "\n"
      << app.log().filter(QStringLiteral("alendar")).join(QLatin1Char('\n')).toStdString();
  for (std::size_t k = 0; k < performed.size(); ++k) {
    SCOPED_TRACE(performed[k].start.toString(Qt::ISODate).toStdString());
    const QDate day = performed[k].start.date();
    const auto shown = month->sessionsOn(day);
    const bool onItsDay = std::any_of(shown.begin(), shown.end(), [&](const ui::CalendarSession& c) {
      return c.isCompleted && c.startTime == performed[k].start.time() && c.sportType == types[static_cast<int>(k)];
    });
    EXPECT_TRUE(onItsDay) << "the session is not on its day";
  }
  // Each day's cell holds a filled marker in its sport's colour for each session; a press on the
  // day opens its popup beside the cell, under the date, naming the sessions; the pointer on a row
  // marks it.
  for (const QDate& day : days) {
    SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
    month = monthCalendar();
    ASSERT_TRUE(month);
    auto* cell = dayCell(month, day);
    ASSERT_TRUE(cell);
    const auto markers = cell->findChildren<ui::SessionMarker*>(QStringLiteral("sessionMarker"), Qt::FindDirectChildrenOnly);
    for (std::size_t k = 0; k < performed.size(); ++k)
      if (performed[k].start.date() == day) {
        EXPECT_TRUE(std::any_of(markers.begin(), markers.end(), [&](ui::SessionMarker* m) {
          return app.isShown(m) && m->isFilled() && m->session().startTime == performed[k].start.time() &&
                 m->color() == ui::sessionMarkerColor(types[static_cast<int>(k)]) &&
                 cell->rect().contains(m->geometry());
        })) << "no marker of the " << types[static_cast<int>(k)].toStdString() << " session";
      }
    // Its bottom right, clear of the markers (which keep their own taps); pressed again should a
    // late reload have replaced the calendar and its popup.
    QWidget* popup = nullptr;
    ASSERT_TRUE(app.waitFor([&] {
      month = monthCalendar();
      cell = month ? dayCell(month, day) : nullptr;
      // A calendar a reload has just put in place shows on the next turn of the loop.
      if (!cell || !app.isShown(cell)) return false;
      if (!month->openOverlay()) {
        EXPECT_TRUE(app.clickAt(cell, QPoint(cell->width() - 5, cell->height() - 5)));
        app.settle();
      }
      popup = month->openOverlay();
      return popup != nullptr;
    }));
    ASSERT_TRUE(popup) << "the day shows no popup";
    auto* date = popup->findChild<QLabel*>(QStringLiteral("calendarDayPopupTitle"));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->text(), day.toString(QStringLiteral("yyyy-MM-dd")));
    const QRect inWindow(popup->mapTo(popup->window(), QPoint(0, 0)), popup->size());
    EXPECT_TRUE(QRect(QPoint(0, 0), popup->window()->size()).contains(QRect(inWindow.topLeft(), QSize(inWindow.width(), 168))))
        << "the popup leaves the window";
    EXPECT_FALSE(inWindow.intersects(QRect(cell->mapTo(cell->window(), QPoint(0, 0)), cell->size())))
        << "the popup covers its day";
    const auto rows = popup->findChildren<ui::DayPopupSessionRow*>(QStringLiteral("calendarDayPopupSession"));
    QStringList titles;
    for (auto* row : rows) titles << row->title();
    for (std::size_t k = 0; k < performed.size(); ++k)
      if (performed[k].start.date() == day) {
        EXPECT_TRUE(titles.contains(types[static_cast<int>(k)])) << titles.join(" | ").toStdString();
      }
    EXPECT_FALSE(app.find("No sessions", popup));
    ASSERT_FALSE(rows.empty());
    ASSERT_TRUE(app.moveMouseTo(rows.front(), QPoint(20, rows.front()->height() / 2)));
    EXPECT_TRUE(rows.front()->isHighlighted()) << "the row under the pointer is not marked";
    auto* catcher = app.find("calendarOverlayCatcher");
    ASSERT_TRUE(catcher);
    ASSERT_TRUE(app.clickAt(catcher, QPoint(4, catcher->height() - 4)));
    app.settle();
    month = monthCalendar();
    ASSERT_TRUE(month);
    EXPECT_FALSE(month->openOverlay());
  }
  // A day of the month without a session, the nearest to today, says so.
  for (int step = 1; step < 62; ++step) {
    const QDate d = today.addDays(step % 2 ? (step + 1) / 2 : -step / 2);
    if (d.month() != today.month() || std::find(days.begin(), days.end(), d) != days.end()) continue;
    month = monthCalendar();
    ASSERT_TRUE(month);
    auto* cell = dayCell(month, d);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->findChildren<ui::SessionMarker*>(QStringLiteral("sessionMarker"), Qt::FindDirectChildrenOnly).empty());
    ASSERT_TRUE(app.waitFor([&] {
      month = monthCalendar();
      cell = month ? dayCell(month, d) : nullptr;
      if (!cell) return false;
      if (!month->openOverlay()) {
        EXPECT_TRUE(app.clickAt(cell, QPoint(cell->width() - 5, cell->height() - 5)));
        app.settle();
      }
      return month->openOverlay() != nullptr;
    }));
    EXPECT_TRUE(app.find("No sessions", month->openOverlay()));
    ASSERT_TRUE(app.clickAt(app.find("calendarOverlayCatcher"), QPoint(4, 4)));
    app.settle();
    break;
  }

  // Each tile shows one calendar: a reloaded one leaves with its reload, not when its deletion runs.
  int shownWeeks = 0, shownMonths = 0;
  for (QWidget* w : app.findAll("basicCalendarWidget", home))
    if (auto* c = qobject_cast<ui::BasicCalendarWidget*>(w); c && app.isShown(c))
      ++(c->configuration().viewMode == ui::BasicCalendarViewMode::week ? shownWeeks : shownMonths);
  EXPECT_EQ(shownWeeks, 1) << "week calendars drawn one over another";
  EXPECT_EQ(shownMonths, 1) << "month calendars drawn one over another";
  // The week calendar shows the three as blocks.
  EXPECT_TRUE(app.waitFor([&] {
    for (QWidget* week : app.findAll("basicCalendarWeekView", home))
      if (app.findAll("weekCompletedBlock", week).size() == 3) return true;
    return false;
  })) << "the week shows not all three sessions";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeCalendarWidgetsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
