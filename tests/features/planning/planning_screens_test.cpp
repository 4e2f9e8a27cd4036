/*
 * Runs the planning widgets and their helper functions against small tables of inputs and checks
 * what a user would see: texts, colours, positions, icons and opacities. The pure helpers are
 * called directly, while the widgets are built on in-memory records or on repositories in a
 * temporary directory. Later tests share a fixture that wires one planned-session repository into
 * both the planning and the calendar state, and holds animation time still until a test advances
 * it. There the order matters: send the input, process pending events so that animations start,
 * advance the clock, then read the result. Child widgets are found by object name, so those names
 * are part of what is tested.
 */
#include <gtest/gtest.h>
#include "vadavuv_ui_library/vadavuv_icon/sport_type_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/screens/month_calendar_view.h"
#include "features/planning/screens/multi_level_calendar_widget.h"
#include "features/planning/screens/planned_session_hover_overlay.h"
#include "features/planning/screens/planning_mobile_layout.h"
#include "features/planning/screens/planning_screen_context.h"
#include "features/planning/screens/planning_settings_dialog.h"
#include "features/planning/screens/template_assignment_dialog.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/planning/screens/week_calendar_view.h"
#include "features/planning/state/planning_state.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantAnimation>
#include <QApplication>
#include <QEnterEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QImage>
#include <QTest>

#include "support/event_driving.h"

#include <map>
#include <set>

namespace vadavuv::planning {
namespace {

// The date is fixed, so cases differ by time alone; a case on another day has to build its own
// QDateTime.
QDateTime slotAt(int h, int m) { return QDateTime(QDate(2025, 3, 12), QTime(h, m)); }

// A slot includes its start and runs for the given minutes on its own day. 08:40 is past the half
// hour that starts at 08:00, but inside the one from 08:30 to 09:00. 07:10 on the 13th fits the
// hour by clock time and still fails, because the date counts too.
TEST(PlanningSlotsTest, TimesFallInTheirSlotAndTheTimelineFollowsTheHeight) {
  struct Case {
    const char* label;
    QDateTime time;
    QDateTime slot;
    int minutes;
    bool in;
  };
  const std::vector<Case> cases{
      {"07:45 in the hourly 07:00 slot", slotAt(7, 45), slotAt(7, 0), 60, true},
      {"08:40 not in 08:00 of half hours", slotAt(8, 40), slotAt(8, 0), 30, false},
      {"08:40 in 08:30", slotAt(8, 40), slotAt(8, 30), 30, true},
      {"08:30 starts the 08:30 slot", slotAt(8, 30), slotAt(8, 30), 30, true},
      {"another day", QDateTime(QDate(2025, 3, 13), QTime(7, 10)), slotAt(7, 0), 60, false},
  };
  for (const auto& c : cases) EXPECT_EQ(fallsInSlot(c.time, c.slot, c.minutes), c.in) << c.label;
  // The two heights sit on either side of the switch to half hours. 48 rows of 80 make exactly
  // 3840, so one pixel less falls back to 24 hourly rows. Both layouts cover the whole day, as 24
  // x 60 and 48 x 30 are each 1440 minutes.
  EXPECT_EQ(TimeSlotInfo::forAvailableHeight(3839), (TimeSlotInfo{24, 60, 60}));
  EXPECT_EQ(TimeSlotInfo::forAvailableHeight(3840), (TimeSlotInfo{48, 30, 80}));
}

TEST(PlanningSlotsTest, TheHoverCardStaysInsideTheWindow) {
  struct Case {
    const char* label;
    QPoint anchor;
    int width;
    QSize window;
    QPoint expected;
  };
  // The expected points agree with a gap of 8, a card of 260 x 350 and a margin of 16. To the
  // right, x is 100 + 80 + 8 = 188. From 1300 the card would end at 1648, past 1600, so it goes
  // left to 1300 - 8 - 260 = 1032. Near the bottom y is 1000 - 350 - 16 = 634. In a window 300
  // high the same sum gives -66, and the top margin of 16 wins.
  const std::vector<Case> cases{
      {"right of the block", {100, 200}, 80, {1600, 1000}, {188, 200}},
      {"left when the right edge is near", {1300, 200}, 80, {1600, 1000}, {1032, 200}},
      {"lifted near the bottom", {100, 900}, 80, {1600, 1000}, {188, 634}},
      {"a short window keeps the top at 16", {100, 100}, 80, {1600, 300}, {188, 16}},
  };
  for (const auto& c : cases) EXPECT_EQ(PlannedSessionHoverOverlay::placement(c.anchor, c.width, c.window), c.expected) << c.label;
}

TEST(PlanningSlotsTest, DurationsAndColoursAsTheCalendarsShowThem) {
  // Seconds are cut down to whole minutes, not rounded: 3599 s is 59 full minutes and one second
  // short of an hour. A zero part is dropped beside a non-zero one, but a zero duration still
  // reads "0m".
  const std::vector<std::pair<qint64, QString>> strips{{3599, "59m"}, {7200, "2h"}, {0, "0m"}, {5400, "1h 30m"}};
  for (const auto& [seconds, text] : strips) EXPECT_EQ(formatStripDuration(seconds), text) << seconds;
  // The hover card takes hours as a fraction, so 1.25 becomes 1h 15m. The compare is exact, and
  // for whole hours it includes the space after the "h".
  const std::vector<std::pair<double, QString>> card{{0.5, "30m"}, {1.25, "1h 15m"}, {3.0, "3h "}, {0.0, "0m"}};
  for (const auto& [hours, text] : card) EXPECT_EQ(PlannedSessionHoverOverlay::durationText(hours), text) << hours;
  // The month view finds a colour for longer names such as "Trail Running", and gives "Yoga" the
  // same grey that the week view gives to names it has no colour for.
  const std::vector<std::pair<QString, QRgb>> month{
      {"Trail Running", 0xFFE53935}, {"Rowing", 0xFF00897B}, {"Nordic Walking", 0xFF43A047}, {"Yoga", 0xFF757575}};
  for (const auto& [type, rgb] : month) EXPECT_EQ(monthTypeColorFromString(type).rgba(), rgb) << type.toStdString();
  // The week view keeps its own colours: here "Trail Running" is grey and "yoga" has a colour, the
  // reverse of the month view. The mtb type differs between the two as well, so one function can't
  // replace the other without changing what is shown.
  EXPECT_EQ(weekTrainingTypeColor(QStringLiteral("Trail Running")).rgba(), 0xFF757575u);
  EXPECT_EQ(weekTrainingTypeColor(QStringLiteral("yoga")).rgba(), 0xFF8E24AAu);
  EXPECT_EQ(weekWorkoutTypeColor(WorkoutType::mtb).rgba(), 0xFF757575u);
  EXPECT_EQ(monthWorkoutTypeColor(WorkoutType::mtb).rgba(), 0xFF6D4C41u);
}

TEST(PlanningSidebarTest, SearchMatchesTitleSportNameAndDescription) {
  std::vector<TrainingSessionTemplate> all;
  all.emplace_back(QStringLiteral("1"), QStringLiteral("Morning"), WorkoutType::run, QDateTime());
  all.emplace_back(QStringLiteral("2"), QStringLiteral("Long Classic"), WorkoutType::xcSki, QDateTime());
  all.emplace_back(QStringLiteral("3"), QStringLiteral("Hills"), WorkoutType::bike, QDateTime());
  // The space at the end is part of the test data: the query "repeats " matches only if neither
  // side is trimmed.
  all.back().description = QStringLiteral("Bike repeats ");
  struct Case {
    QString query;
    QStringList ids;
  };
  // The query must occur inside a field, not the other way round, so "run" finds the run sport and
  // "running" finds nothing. "ski" finds the second template through its sport, as its title has
  // no such text. "hills " fails because the title "Hills" has no space after it. An empty query
  // keeps the full list in its order.
  const std::vector<Case> cases{{"", {"1", "2", "3"}}, {"run", {"1"}},     {"ski", {"2"}},
                                {"running", {}},        {"bike", {"3"}},    {"repeats ", {"3"}},
                                {"hills ", {}}};
  for (const auto& c : cases) {
    QStringList got;
    for (const auto& t : filterTemplates(all, c.query)) got << t.id;
    EXPECT_EQ(got, c.ids) << c.query.toStdString();
  }
}

TEST(PlanningSettingsDialogTest, SavesTheOfferedSwitchesAndKeepsTheOthers) {
  QTemporaryDir dir;
  auto repository = std::make_shared<PlanningSettingsRepository>(dir.path());
  PlanningSettings stored;
  // Neither form's switches are touched for this value, so it shows whether a save starts from the
  // loaded settings or from defaults.
  stored.garminApiExportEnabled = true;
  repository->savePlanningSettings(stored);
  // The desktop form must come first. Its save turns garminExportEnabled on, and the phone round,
  // which has no switch for it, then checks that the stored value survives.
  for (auto form : {PlanningSettingsForm::Form::desktop, PlanningSettingsForm::Form::phoneSheet}) {
    PlanningSettingsForm dialog(repository->loadPlanningSettings(), {}, repository, QStringLiteral("/x/GarminPlannedWorkoutFitFiles"), form);
    auto* fitSwitch = dialog.findChild<QAbstractButton*>(QStringLiteral("planningFitSwitch"));
    auto* intervalsSwitch = dialog.findChild<QAbstractButton*>(QStringLiteral("planningIntervalsSwitch"));
    // The phone sheet leaves the FIT switch out, so a missing one is right there and wrong on the
    // desktop.
    EXPECT_EQ(fitSwitch != nullptr, form == PlanningSettingsForm::Form::desktop);
    ASSERT_NE(intervalsSwitch, nullptr);
    intervalsSwitch->setChecked(true);
    if (fitSwitch) fitSwitch->setChecked(true);
    dialog.save();
    ASSERT_TRUE(dialog.savedSettings());
    // Settings are read back through the repository, so the checks cover what was stored and not
    // just what the form holds.
    const auto read = repository->loadPlanningSettings();
    EXPECT_TRUE(read.intervalsPlannedSessionSyncEnabled);
    EXPECT_TRUE(read.garminApiExportEnabled);
    EXPECT_TRUE(read.garminExportEnabled);
  }
}

TEST(PlanningSettingsDialogTest, UnreadableSettingsShowWhyAndOfferNoSave) {
  QTemporaryDir dir;
  // QFile does not create missing directories, so the settings folder has to exist before the file
  // is opened for writing.
  QDir(dir.path()).mkpath(QStringLiteral("settings"));
  QFile file(QDir(dir.path()).filePath(QStringLiteral("settings/planning_settings.json")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{ broken");
  // Closing flushes the text to disk before the repository reads it. The file has to be in place
  // before the repository is made, since its problem is asked for right afterwards.
  file.close();
  auto repository = std::make_shared<PlanningSettingsRepository>(dir.path());
  const QString problem = repository->problem();
  ASSERT_FALSE(problem.isEmpty());
  PlanningSettingsDialog dialog(repository->loadPlanningSettings(), problem, repository, {});
  QStringList buttons;
  for (auto* b : dialog.findChildren<QAbstractButton*>()) buttons << b->text();
  EXPECT_FALSE(buttons.contains(QStringLiteral("Save")));
  QStringList texts;
  for (auto* l : dialog.findChildren<QLabel*>()) texts << l->text();
  // The label must carry the repository's own text unchanged, so the user reads the actual reason.
  EXPECT_TRUE(texts.contains(problem));
  // Opening the dialog must leave the unreadable file byte for byte as it was, so that its content
  // can still be rescued by hand.
  QFile again(file.fileName());
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), QByteArray("{ broken"));
}

}  // namespace
}  // namespace vadavuv::planning

namespace vadavuv::planning {
namespace {

// The card's header holds the sport's icon in a tinted box; the schedule has its clock and status
// icons; each planned figure is a chip of its own, in the card's order.
TEST(PlanningHoverCardTest, TheCardShowsItsSportBoxScheduleIconsAndMetricChips) {
  QWidget window;
  window.resize(1200, 800);
  TrainingSessionTemplate t(QStringLiteral("t"), QStringLiteral("Tempo"), WorkoutType::bike, QDateTime());
  // These values pin the formatting of the chips: 2.0 hours reads "2h", 12500 becomes "12.5 km",
  // 84.6 rounds to 85 and 0.8 is padded to "0.80".
  t.totalTimePlanned = 2.0;
  t.distancePlanned = 12500;
  t.tssPlanned = 84.6;
  t.ifPlanned = 0.8;
  t.structure = {WorkoutStep(), WorkoutStep()};
  PlannedTrainingSession s(QStringLiteral("p"), QStringLiteral("t"), QDateTime(QDate(2025, 3, 12), QTime(9, 0)), QDateTime());
  s.status = PlannedSessionStatus::completed;
  auto* anchor = new QWidget(&window);
  anchor->setGeometry(100, 100, 120, 50);
  window.show();
  // The card lives on the stack with the window as its parent. It is declared after the window and
  // so destroyed first, which takes it off the parent's child list before the window deletes its
  // children.
  PlannedSessionHoverOverlay card(anchor, s, t, nullptr, &window);
  auto* box = card.findChild<QWidget*>(QStringLiteral("hoverCardSportBox"));
  // Assert and not expect, because the next lines dereference the box.
  ASSERT_TRUE(box) << "no tinted box holds the sport icon";
  EXPECT_EQ(box->size(), QSize(40, 40));
  EXPECT_TRUE(box->findChild<ui::SportTypeIcon*>());
  EXPECT_TRUE(card.findChild<ui::VadavuvIcon*>(QStringLiteral("hoverCardClock")));
  auto* status = card.findChild<ui::VadavuvIcon*>(QStringLiteral("hoverCardStatusIcon"));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->effectiveColor(), QColor::fromRgba(0xFF43A047));
  EXPECT_EQ(status->icon(), ui::LucideIcon::circleCheck);
  QStringList chips;
  // Children come back in the order they were added to their parent, so comparing the whole list
  // checks the order of the chips as well as their texts.
  for (auto* c : card.findChildren<QWidget*>(QStringLiteral("hoverCardMetricChip"))) chips << c->accessibleName();
  EXPECT_EQ(chips, (QStringList{QStringLiteral("2h Duration"), QStringLiteral("12.5 km Distance"), QStringLiteral("85 TSS"),
                                QStringLiteral("0.80 IF"), QStringLiteral("2 Steps")}));
}

TEST(PlanningHoverCardTest, ARestOpensTheCardALeaveCancelsItAndATapOutsideClosesIt) {
  QWidget window;
  window.resize(1200, 800);
  PlanningScreenContext ctx;
  TrainingSessionTemplate t(QStringLiteral("t"), QStringLiteral("Tempo"), WorkoutType::run, QDateTime());
  t.totalTimePlanned = 1.5;
  t.structure.resize(1);
  const PlannedTrainingSession s(QStringLiteral("p"), QStringLiteral("t"), QDateTime(QDate(2025, 3, 12), QTime(9, 0)), QDateTime());
  // The window is the parent and deletes the block, so the test holds a plain pointer.
  auto* block = new HoverableSessionWidget(s, t, false, 12, TimeSlotInfo{}, ctx, &window);
  block->setGeometry(100, 100, 120, 50);
  window.show();
  // The events are made by hand and sent straight to the block, so the test doesn't depend on
  // where the real pointer is. The local point (5, 5) in a block at (100, 100) is (105, 105) in
  // the window.
  QEnterEvent enter(QPointF(5, 5), QPointF(105, 105), QPointF(105, 105));
  QEvent leave(QEvent::Leave);
  // A pointer that leaves before the timer fires opens nothing.
  auto* rest = block->findChild<QTimer*>(QStringLiteral("hoverRest"));
  ASSERT_NE(rest, nullptr);
  QApplication::sendEvent(block, &enter);
  EXPECT_TRUE(rest->isActive());
  EXPECT_EQ(rest->interval(), 400);
  QApplication::sendEvent(block, &leave);
  EXPECT_FALSE(rest->isActive());
  EXPECT_EQ(block->openCard(), nullptr);
  // A rest opens the card beside the block, with the planned hours.
  QApplication::sendEvent(block, &enter);
  test::fireTimers(block);
  ASSERT_NE(block->openCard(), nullptr);
  // 100 + 120 + 8 = 228: the block's left edge, its width and the gap, with the top edges level.
  EXPECT_EQ(block->openCard()->card()->pos(), QPoint(228, 100));
  QStringList chips;
  for (auto* c : block->openCard()->findChildren<QWidget*>(QStringLiteral("hoverCardMetricChip"))) chips << c->accessibleName();
  // One step is "1 Step".
  EXPECT_EQ(chips, (QStringList{QStringLiteral("1h 30m Duration"), QStringLiteral("1 Step")}));
  // A press outside the card closes it; a new rest opens a fresh one.
  QPointer<PlannedSessionHoverOverlay> first = block->openCard();
  // The overlay receives the press itself. Its point (5, 5) lies well outside the card, which
  // starts at (228, 100).
  QTest::mouseClick(first.data(), Qt::LeftButton, {}, QPoint(5, 5));
  test::processPendingEvents();
  EXPECT_EQ(block->openCard(), nullptr);
  QApplication::sendEvent(block, &leave);
  QApplication::sendEvent(block, &enter);
  test::fireTimers(block);
  EXPECT_NE(block->openCard(), nullptr);
}

}  // namespace
}  // namespace vadavuv::planning

namespace vadavuv::planning {
namespace {

// The calendar's fades and the block's hover scale, driven by the test's clock.
class PlanningAnimationsTest : public ::testing::Test {
 protected:
  // Both states get the same planned-session repository, so they work on the same stored sessions.
  // The templates repository is kept as a member because tests save into it directly, and then
  // have to call refresh on the planning state before they use the result. The calendar's time is
  // fixed at 10:00 on 12 March 2025, so its periods don't depend on the day of the run.
  void SetUp() override {
    templates = std::make_shared<FileTrainingSessionTemplateRepository>(dir.path());
    auto planned = std::make_shared<FilePlannedTrainingSessionRepository>(dir.path());
    PlanningStateServices services;
    services.templates = templates;
    services.plannedSessions = planned;
    planning = std::make_unique<PlanningState>(std::move(services));
    CalendarState::Sources sources;
    sources.plannedSessions = planned;
    sources.now = [] { return QDateTime(QDate(2025, 3, 12), QTime(10, 0)); };
    calendar = std::make_unique<CalendarState>(std::move(sources));
    ctx.planning = planning.get();
    ctx.calendar = calendar.get();
  }
  // Members are destroyed in reverse order, so the context with its raw pointers goes first, then
  // the states it points to, and the directory and the clock outlast them. Widgets made inside a
  // test are gone before any of these.
  test::FrozenAnimationClock clock;
  QTemporaryDir dir;
  std::shared_ptr<FileTrainingSessionTemplateRepository> templates;
  std::unique_ptr<PlanningState> planning;
  std::unique_ptr<CalendarState> calendar;
  PlanningScreenContext ctx;
};

// The month or week view the calendar shows now: one it replaced is hidden until deleted, one
// just made shows from the next turn of the event loop.
QWidget* shownView(const QWidget& calendar) {
  // The search stays with direct children, so a widget deeper inside a view can't be taken for the
  // view.
  for (QWidget* view : calendar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QString name = view->objectName();
    if (name != QStringLiteral("monthCalendarView") && name != QStringLiteral("weekCalendarView")) continue;
    // Qt reports a new child of a visible parent as hidden until it is shown, just like one that
    // was hidden by a call. The explicit show/hide attribute tells them apart: it is unset on the
    // new view and set on the replaced one.
    if (!view->isHidden() || !view->testAttribute(Qt::WA_WState_ExplicitShowHide)) return view;
  }
  return nullptr;
}

// The shown view's opacity as painted: its opacity effect's, or whole without one.
qreal shownOpacity(const QWidget& calendar) {
  QWidget* view = shownView(calendar);
  // No opacity is negative, so -1 marks a missing view and can't be mistaken for one that is fully
  // faded.
  if (!view) return -1.0;
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
  return effect ? effect->opacity() : 1.0;
}

TEST_F(PlanningAnimationsTest, AModeButtonFadesTheViewOutSwitchesAndFadesTheNewOneIn) {
  MultiLevelCalendarWidget widget(ctx, false);
  widget.resize(1200, 800);
  widget.show();
  test::processPendingEvents();
  // The first view fades in over 140 ms, then paints without an effect.
  EXPECT_LT(shownOpacity(widget), 0.5);
  // A finished fade also removes its effect, which is why the view must have no graphics effect
  // two lines below, and not merely an opacity of 1.
  clock.advance(MultiLevelCalendarWidget::kViewFadeMs);
  EXPECT_DOUBLE_EQ(shownOpacity(widget), 1.0);
  EXPECT_EQ(shownView(widget)->graphicsEffect(), nullptr);

  auto* week = widget.findChild<QAbstractButton*>(QStringLiteral("modeWeek"));
  ASSERT_TRUE(week);
  QTest::mouseClick(week, Qt::LeftButton);
  // A started animation runs from the next turn of the event loop.
  test::processPendingEvents();
  // Half way out the month is still shown and the mode unchanged.
  clock.advance(70);
  EXPECT_TRUE(qobject_cast<MonthCalendarView*>(shownView(widget)));
  EXPECT_EQ(calendar->viewMode(), CalendarViewMode::month);
  EXPECT_GT(shownOpacity(widget), 0.1);
  EXPECT_LT(shownOpacity(widget), 0.9);
  // Gone: the week is set and its view starts faded.
  clock.advance(70);
  EXPECT_EQ(calendar->viewMode(), CalendarViewMode::week);
  auto* weekView = qobject_cast<WeekCalendarView*>(shownView(widget));
  ASSERT_TRUE(weekView);
  EXPECT_LT(shownOpacity(widget), 0.5);
  // The fade in was only just started, so the event loop has to turn before the clock moves;
  // otherwise the advance would not count towards it.
  test::processPendingEvents();
  clock.advance(MultiLevelCalendarWidget::kViewFadeMs);
  EXPECT_DOUBLE_EQ(shownOpacity(widget), 1.0);
  // The mode already shown: no fade, same view.
  QTest::mouseClick(week, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(shownOpacity(widget), 1.0);
  // Comparing pointers shows that the view was kept, not replaced by an equal one.
  EXPECT_EQ(shownView(widget), weekView);

  // A new period's title fades in over the old one in 300 ms.
  const QString before = widget.titleText();
  calendar->navigateNext();
  test::processPendingEvents();
  // The text changes at once and only the painting is blended, so code that reads the title during
  // the fade gets the new period.
  EXPECT_NE(widget.titleText(), before);
  auto* crossFade = widget.title()->findChild<QVariantAnimation*>(QStringLiteral("titleCrossFade"));
  ASSERT_TRUE(crossFade);
  EXPECT_EQ(crossFade->state(), QAbstractAnimation::Running);
  EXPECT_DOUBLE_EQ(crossFade->currentValue().toDouble(), 0.0);
  clock.advance(CalendarTitleLabel::kCrossFadeMs / 2);
  EXPECT_NEAR(crossFade->currentValue().toDouble(), 0.5, 0.01);
  clock.advance(CalendarTitleLabel::kCrossFadeMs / 2);
  EXPECT_EQ(crossFade->state(), QAbstractAnimation::Stopped);
  EXPECT_DOUBLE_EQ(crossFade->currentValue().toDouble(), 1.0);
}

// The mode buttons trade their looks over 200 ms once the mode has changed (after the fade out).
TEST_F(PlanningAnimationsTest, TheModeButtonsTradeTheirLooksOverTwoHundredMilliseconds) {
  MultiLevelCalendarWidget widget(ctx, false);
  widget.resize(1200, 800);
  widget.show();
  test::processPendingEvents();
  // Ends the first view's fade in, so that the later advances measure only what the click starts.
  clock.advance(MultiLevelCalendarWidget::kViewFadeMs);
  const auto& cs = ui::currentTheme().colorScheme;
  auto* month = widget.findChild<CalendarModeButton*>(QStringLiteral("modeMonth"));
  auto* week = widget.findChild<CalendarModeButton*>(QStringLiteral("modeWeek"));
  ASSERT_TRUE(month && week);
  struct Look {
    const char* when;
    double monthLow, monthHigh, weekLow, weekHigh;
  };
  // Each selection runs from 0 for the plain look to 1 for the chosen one. The 1e-9 absorbs
  // rounding, so equal bounds such as 1, 1 still demand the end value.
  const auto check = [&](const Look& look) {
    EXPECT_GE(month->selection(), look.monthLow - 1e-9) << look.when;
    EXPECT_LE(month->selection(), look.monthHigh + 1e-9) << look.when;
    EXPECT_GE(week->selection(), look.weekLow - 1e-9) << look.when;
    EXPECT_LE(week->selection(), look.weekHigh + 1e-9) << look.when;
  };
  // The shown mode's button stands in its look from the start, without a transition.
  check({"at the start", 1, 1, 0, 0});
  EXPECT_EQ(month->textColor(), cs.primary);
  EXPECT_EQ(month->textWeight(), 600);
  EXPECT_EQ(month->backgroundColor().rgba(), ui::withOpacity(cs.primary, 0.1).rgba());
  EXPECT_EQ(week->textColor(), cs.onSurface);
  EXPECT_EQ(week->textWeight(), 400);
  EXPECT_EQ(week->backgroundColor().alpha(), 0);

  QTest::mouseClick(week, Qt::LeftButton);
  test::processPendingEvents();
  clock.advance(MultiLevelCalendarWidget::kViewFadeMs);
  ASSERT_EQ(calendar->viewMode(), CalendarViewMode::week);
  test::processPendingEvents();
  // The fade out has just ended and set the mode, yet both buttons still have their old looks:
  // their transition begins here and does not overlap the fade.
  check({"as the mode changes", 1, 1, 0, 0});
  clock.advance(CalendarModeButton::kLookMs / 2);
  // The range around one half is wide so that an easing curve fits as well as a straight line.
  check({"half way", 0.3, 0.7, 0.3, 0.7});
  // Half way through, the text colour must be a blend, so it equals neither end.
  EXPECT_NE(week->textColor(), cs.onSurface);
  EXPECT_NE(week->textColor(), cs.primary);
  clock.advance(CalendarModeButton::kLookMs / 2);
  check({"after 200 ms", 0, 0, 1, 1});
  EXPECT_EQ(week->textColor(), cs.primary);
  EXPECT_EQ(week->textWeight(), 600);
  EXPECT_EQ(month->textColor(), cs.onSurface);
  EXPECT_EQ(month->textWeight(), 400);
  EXPECT_EQ(month->backgroundColor().alpha(), 0);
}

TEST_F(PlanningAnimationsTest, ABlockGrowsWhileThePointerIsOnItAndShrinksBack) {
  QWidget window;
  window.resize(600, 400);
  TrainingSessionTemplate t(QStringLiteral("t"), QStringLiteral("Tempo"), WorkoutType::run, QDateTime());
  const PlannedTrainingSession s(QStringLiteral("p"), QStringLiteral("t"), QDateTime(QDate(2025, 3, 12), QTime(9, 0)), QDateTime());
  auto* block = new HoverableSessionWidget(s, t, false, 12, TimeSlotInfo{}, ctx, &window);
  block->setGeometry(100, 100, 120, 50);
  window.show();
  QEnterEvent enter(QPointF(5, 5), QPointF(105, 105), QPointF(105, 105));
  QEvent leave(QEvent::Leave);
  // A null event lets time pass without input; low and high bound the scale after the advance.
  struct Step {
    QEvent* event;
    int advance;
    double low;
    double high;
  };
  // Qt's animation driver takes its start from the real clock, so a loaded machine lets a
  // millisecond or so in before the frozen one: at the entry the block has not visibly grown.
  const Step steps[] = {
      {&enter, 0, 1.0, 1.002},
      {nullptr, 75, 1.005, 1.025},
      {nullptr, 75, HoverableSessionWidget::kHoverScale, HoverableSessionWidget::kHoverScale},
      {&leave, 75, 1.005, 1.025},
      {nullptr, 75, 1.0, 1.0},
  };
  // The scale the block is drawn at, as its hover animation set it.
  auto* grow = block->findChild<QVariantAnimation*>(QStringLiteral("hoverScale"));
  ASSERT_TRUE(grow);
  // Growth takes 150 ms each way, checked in two halves of 75. After the entry the scale is near
  // 1, then between the ends, then at kHoverScale; the leave brings it back through the same
  // middle range to exactly 1.
  for (const Step& step : steps) {
    if (step.event) QApplication::sendEvent(block, step.event);
    test::processPendingEvents();
    clock.advance(step.advance);
    EXPECT_GE(grow->currentValue().toDouble(), step.low - 1e-9);
    EXPECT_LE(grow->currentValue().toDouble(), step.high + 1e-9);
  }
  // Hovering changes the scale alone; the fade belongs to dragging.
  EXPECT_DOUBLE_EQ(block->dragOpacity(), 1.0);
}

// What follows the pointer in a drag is styled for the drag, not a picture of the widget: a
// block's card at most 120 x 40 with its status border, a template's card 280 px wide, both
// raised and held where they were grabbed.
TEST_F(PlanningAnimationsTest, DraggedBlocksAndTemplatesShowTheirOwnRaisedCards) {
  const auto& cs = ui::currentTheme().colorScheme;
  // The grab point is where the pointer took hold in the block, and held is that point on the card
  // that follows it.
  struct Case {
    const char* label;
    bool linked;
    QSize block;
    QPoint grab;
    QSize card;
    QPoint held;
  };
  const std::vector<Case> cases{
      {"a wide block is cut to 120 x 40", false, {200, 60}, {150, 50}, {120, 40}, {119, 39}},
      {"a small block keeps its size", true, {90, 30}, {10, 12}, {90, 30}, {10, 12}},
  };
  for (const auto& c : cases) {
    // A block of 200 x 60 is cut to 120 x 40, so a grab at (150, 50) would lie off the card and is
    // moved to its last pixel, (119, 39). A block of 90 x 30 is under both limits, so size and
    // grab stay as they were.
    const auto feedback = plannedBlockDragFeedback(QStringLiteral("Tempo"), c.linked, 12, c.block, c.grab);
    EXPECT_EQ(feedback.card.size(), c.card) << c.label;
    EXPECT_TRUE(QRect(QPoint(0, 0), feedback.pixmap.size()).contains(feedback.card)) << c.label;
    EXPECT_GT(feedback.pixmap.width(), c.card.width()) << c.label << ": no room for the shadow";
    // The hot spot counts from the pixmap's corner, and the pixmap has room for a shadow around
    // the card, so the card's offset has to be added to the held point.
    EXPECT_EQ(feedback.hotSpot, feedback.card.topLeft() + c.held) << c.label;
    const QImage image = feedback.pixmap.toImage();
    // One pixel in from the left edge at mid height hits the border and keeps clear of the rounded
    // corners.
    const QColor edge = image.pixelColor(feedback.card.left() + 1, feedback.card.center().y());
    const QColor status = c.linked ? kLinkedColor : kUnlinkedColor;
    // The three channel differences are summed, and less than 60 leaves room for smoothing at the
    // edge.
    EXPECT_LT(std::abs(edge.red() - status.red()) + std::abs(edge.green() - status.green()) + std::abs(edge.blue() - status.blue()), 60)
        << c.label << ": the border is not in the status colour";
    // Outside the card only the shadow: faint, never opaque.
    EXPECT_LT(image.pixelColor(feedback.card.center().x(), feedback.card.bottom() + 3).alpha(), 128) << c.label;
  }

  TrainingSessionTemplate t(QStringLiteral("t"), QStringLiteral("Tempo"), WorkoutType::run, QDateTime());
  t.totalTimePlanned = 1.0;
  TemplateListItem item(t, ctx, {}, true);
  item.resize(276, 200);
  const auto feedback = item.dragFeedback(QPoint(20, 30));
  // The card has its own fixed width of 280, although the list item it comes from is 276 wide
  // here.
  EXPECT_EQ(feedback.card.width(), TemplateListItem::kDragFeedbackWidth);
  EXPECT_GT(feedback.card.height(), 40);
  EXPECT_EQ(feedback.hotSpot, feedback.card.topLeft() + QPoint(20, 30));
  const QImage image = feedback.pixmap.toImage();
  // Rounded corners: the card's very corner is the shadow's, its inside the card's own colour.
  EXPECT_LT(image.pixelColor(feedback.card.topLeft()).alpha(), 200);
  // Four pixels in from both edges is past the rounding. QColor's rgb() leaves alpha out, so only
  // the colour is compared.
  EXPECT_EQ(image.pixelColor(feedback.card.left() + 4, feedback.card.bottom() - 4).rgb(), cs.surfaceContainerLow.rgb());
}

// While a block is dragged, a faded copy stays in its slot; afterwards the block is itself again.
TEST_F(PlanningAnimationsTest, ADraggedBlockLeavesAFadedCopyInItsSlot) {
  TrainingSessionTemplate t(QStringLiteral("t"), QStringLiteral("Tempo"), WorkoutType::run, QDateTime());
  const PlannedTrainingSession s(QStringLiteral("p"), QStringLiteral("t"), QDateTime(QDate(2025, 3, 12), QTime(9, 0)), QDateTime());
  HoverableSessionWidget block(s, t, false, 12, TimeSlotInfo{}, ctx);
  block.resize(120, 56);
  // Taken before the drag as the reference; without it the test could not tell that the slot's
  // copy is drawn differently and not merely faded.
  const QImage before = block.grab().toImage();
  block.setDragging(true);
  EXPECT_DOUBLE_EQ(block.dragOpacity(), 0.3);
  // Qt deletes the installed effect when it is set to null, so ending the drag below has to work
  // without it.
  block.setGraphicsEffect(nullptr);  // the copy's own look, without the fade over it
  const QImage copy = block.grab().toImage();
  EXPECT_NE(copy, before);
  // The left border at mid height. More red than blue is enough to tell orange from a cooler
  // status colour without fixing an exact shade.
  const QColor edge = copy.pixelColor(2, copy.height() / 2);
  EXPECT_GT(edge.red(), edge.blue()) << "the copy's border is not the orange of an unlinked session";
  block.setDragging(false);
  EXPECT_DOUBLE_EQ(block.dragOpacity(), 1.0);
  EXPECT_FALSE(block.isDragging());
}

// The templates the sheet lists: a place each, its card built or not (places it replaced are
// hidden until deleted).
int listedTemplates(const QWidget& sheet) {
  int listed = 0;
  // The same test as in shownView: a place just made counts even if it isn't shown yet, while one
  // hidden by a call doesn't.
  for (const QWidget* place : sheet.findChildren<TemplateCardSlot*>())
    if (!place->isHidden() || !place->testAttribute(Qt::WA_WState_ExplicitShowHide)) ++listed;
  return listed;
}

// The phone's templates sheet builds the cards in view (and one below); the others are built as a
// scroll brings them in, and a search lists its matches the same way.
TEST_F(PlanningAnimationsTest, ThePhoneTemplatesSheetBuildsItsCardsAsTheyComeIntoView) {
  // Odd numbers are bike and even ones run, which gives 20 of each. The titles hold no sport name,
  // so the search for "bike" further down can match by sport alone.
  for (int i = 0; i < 40; ++i)
    templates->saveTemplate(TrainingSessionTemplate(QStringLiteral("t-%1").arg(i), QStringLiteral("Session %1").arg(i),
                                                    i % 2 ? WorkoutType::bike : WorkoutType::run, QDateTime()));
  // The templates went straight into the repository, so the planning state has to load them before
  // the sheet is made.
  planning->refresh();
  PlanningTemplatesSheet sheet(ctx, {}, {});
  sheet.resize(500, 800);
  sheet.show();
  test::processPendingEvents();
  test::processPendingEvents();
  EXPECT_EQ(listedTemplates(sheet), 40);
  const int first = sheet.builtCards();
  EXPECT_GT(first, 0) << "nothing in view was built";
  // The limit is loose because the number of cards that fit into 800 px depends on their height.
  // What matters is that it stays far below 40.
  EXPECT_LT(first, 12) << "cards out of view were built up front";
  // Scrolled to the end, the last cards are built too.
  sheet.list()->verticalScrollBar()->setValue(sheet.list()->verticalScrollBar()->maximum());
  test::processPendingEvents();
  test::processPendingEvents();
  EXPECT_GT(sheet.builtCards(), first);
  // Collects the titles of cards that are really in the list. Cards marked as leaving are passed
  // over, and isVisibleTo asks about the state within the sheet, so a card that is merely scrolled
  // out of sight still counts.
  const auto built = [&sheet] {
    QStringList titles;
    for (auto* card : sheet.findChildren<TemplateListItem*>())
      if (!card->property("leaving").toBool() && card->isVisibleTo(&sheet)) titles << card->templateRecord().title;
    return titles;
  };
  EXPECT_TRUE(built().contains(QStringLiteral("Session 39")));
  // A search lists its matches and builds those in view.
  sheet.setSearchText(QStringLiteral("bike"));
  test::processPendingEvents();
  test::processPendingEvents();
  // Places exist for all 20 matches, while the checks below expect cards for just the few in view.
  EXPECT_EQ(listedTemplates(sheet), 20);
  EXPECT_GT(sheet.builtCards(), 0);
  EXPECT_LT(sheet.builtCards(), 12);
}

// The scheduling dialog's rows and its fixed template carry the sport's icon in the dialog's
// colours: five sports have their own glyph, the other five share one.
TEST_F(PlanningAnimationsTest, SchedulingRowsAndTheFixedTemplateShowTheSportIcon) {
  // The order matters: the loop below pairs row i of the dialog with entry i here, so the dialog
  // has to list the templates in the order they were saved.
  const WorkoutType all[] = {WorkoutType::swim,     WorkoutType::bike,  WorkoutType::run,    WorkoutType::xTrain,
                             WorkoutType::mtb,      WorkoutType::strength, WorkoutType::xcSki, WorkoutType::rowing,
                             WorkoutType::walk,     WorkoutType::other};
  for (const WorkoutType type : all)
    templates->saveTemplate(TrainingSessionTemplate(QStringLiteral("t-") + enumName(type), enumName(type), type, QDateTime()));
  planning->refresh();
  TemplateAssignmentDialog pick(QDateTime(QDate(2025, 3, 12), QTime(9, 0)), *planning, std::nullopt, std::nullopt, [] {});
  ASSERT_TRUE(pick.templateList());
  ASSERT_EQ(pick.templateList()->count(), 10);
  std::map<WorkoutType, int> glyphs;
  for (int i = 0; i < 10; ++i) {
    auto* row = pick.templateList()->item(i);
    EXPECT_FALSE(row->icon().isNull()) << row->text().toStdString();
    // A missing value would read as 0. If the rows carried no glyph at all, they would all be
    // equal and the set below would have one entry instead of six.
    glyphs[all[i]] = row->data(kSportGlyphRole).toInt();
  }
  // A set drops duplicates, so six entries prove that the five own glyphs differ from each other
  // and from the shared one, for which "other" stands. The loop after it ties the remaining four
  // sports to that same glyph.
  const std::set<int> own{glyphs[WorkoutType::swim], glyphs[WorkoutType::bike], glyphs[WorkoutType::run],
                          glyphs[WorkoutType::strength], glyphs[WorkoutType::walk], glyphs[WorkoutType::other]};
  EXPECT_EQ(own.size(), 6u) << "the five sports and the shared glyph differ";
  for (const WorkoutType shared : {WorkoutType::xTrain, WorkoutType::mtb, WorkoutType::xcSki, WorkoutType::rowing})
    EXPECT_EQ(glyphs[shared], glyphs[WorkoutType::other]) << enumName(shared).toStdString();

  // The id is the prefix "t-" and the sport's name, as saved above.
  const auto swim = planning->templateById(QStringLiteral("t-swim"));
  ASSERT_TRUE(swim);
  TemplateAssignmentDialog fixed(QDateTime(QDate(2025, 3, 12), QTime(9, 0)), *planning, swim, std::nullopt, [] {});
  auto* icon = fixed.findChild<QLabel*>(QStringLiteral("assignmentSportIcon"));
  ASSERT_TRUE(icon);
  // The dialog with a fixed template shows a label instead of choosing from rows, and must use the
  // same glyph number as the swim row in the list.
  EXPECT_EQ(icon->property("sportGlyph").toInt(), glyphs[WorkoutType::swim]);
  EXPECT_FALSE(icon->pixmap().isNull());
}

}  // namespace
}  // namespace vadavuv::planning
