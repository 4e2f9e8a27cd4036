// Planning's week and month under the pointer: a planned block dragged by a slow hand moves to
// the hour it is dropped on, whether its hover card opened before the press or the hand rested
// while holding it; one hour at most shows the pointer's "+", also after the timeline scrolled
// under a resting pointer; the month's bars carry their sessions' titles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QPaintEngine>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <climits>

#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/screens/month_calendar_view.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/week_calendar_view.h"
#include "journeys/language_steps.h"
#include "journeys/planning_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

using planning::HoverableSessionWidget;
using planning::WeekCalendarView;
using planning::WeekSlot;

// The texts a widget draws, in order: its paint events played onto an engine that keeps them.
class DrawnTexts : public QPaintDevice {
 public:
  explicit DrawnTexts(QSize size) : size_(size) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  const QStringList& texts() const { return engine_.texts; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmWidthMM: return size_.width() * 254 / 960;
      case PdmHeightMM: return size_.height() * 254 / 960;
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 96;
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
  };
  QSize size_;
  mutable Engine engine_;
};

class PlanningWeekPointerJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // The week of today, its timeline scrolled so that `hour` stands a slot below its top.
  WeekCalendarView* openWeekAt(JourneyDriver& app, int hour) {
    auto* page = goToPlanning(app);
    if (!page) return nullptr;
    if (!app.click(app.find("modeWeek"))) return nullptr;
    app.settle();
    auto* week = app.first<WeekCalendarView>();
    if (!week || !app.waitFor([&] { return weekColumn(week, QDate::currentDate()) != nullptr; })) return nullptr;
    auto* timeline = week->findChild<QScrollArea*>(QStringLiteral("weekTimeline"));
    QWidget* above = weekSlot(weekColumn(week, QDate::currentDate()), QTime(hour - 1, 0));
    if (timeline && timeline->widget() && above) {
      timeline->verticalScrollBar()->setValue(above->mapTo(timeline->widget(), QPoint(0, 0)).y());
    }
    app.settle();
    return week;
  }
  HoverableSessionWidget* blockAt(WeekCalendarView* week, const QDate& day, int hour) {
    auto* column = weekColumn(week, day);
    auto blocks = column ? plannedBlocksIn(weekSlot(column, QTime(hour, 0))) : std::vector<HoverableSessionWidget*>{};
    return blocks.empty() ? nullptr : blocks.front();
  }
  std::vector<WeekSlot*> litSlots(WeekCalendarView* week) {
    std::vector<WeekSlot*> lit;
    for (auto* slot : week->findChildren<WeekSlot*>())
      if (slot->isHovered()) lit.push_back(slot);
    return lit;
  }
};

TEST_P(PlanningWeekPointerJourney, ABlockDraggedSlowlyMovesPastItsHoverCard) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeTemplate(app, "tpl-tempo", "Tempo Run", planning::WorkoutType::run);
  const QDate today = QDate::currentDate();
  app.objects().plannedSessionRepository()->savePlannedSession(
      planning::PlannedTrainingSession("plan-1", "tpl-tempo", QDateTime(today, QTime(10, 0)), QDateTime::currentDateTime()));
  auto* week = openWeekAt(app, 10);
  ASSERT_TRUE(week);
  HoverableSessionWidget* block = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (block = blockAt(week, today, 10)) != nullptr; }));
  // Dropped on the week's first day: on a phone the speed dial stands over the last days'
  // afternoons, where a user would not drop.
  QDate first = today;
  for (auto* column : week->findChildren<planning::WeekDayColumn*>()) first = std::min(first, column->date());

  // The card opened by a rest on the block, then the press and a slow pull: the drag wins.
  const QPoint grip(6, block->height() / 2);
  ASSERT_TRUE(app.moveMouseTo(block, grip));
  app.fireTimers(block);
  ASSERT_TRUE(block->openCard()) << "resting on the block opens no card";
  QPointer<HoverableSessionWidget> held = block;
  auto* noon = weekSlot(weekColumn(week, first), QTime(12, 0));
  ASSERT_TRUE(app.slowDrag(block, grip, noon, noon->rect().center(), [&] { app.fireTimers(held.data()); }))
      << "a slow drag from under the open card moves nothing";
  ASSERT_TRUE(app.waitFor([&] { return plannedFile(app)["plan-1"].scheduledDate.toLocalTime() == QDateTime(first, QTime(12, 0)); }))
      << "the planned-sessions file does not hold the move to 12:00";
  ASSERT_TRUE(app.waitFor([&] { return (block = blockAt(week, first, 12)) != nullptr; }));
  EXPECT_FALSE(block->openCard());

  // Pressed at once and held while the hand rests longer than the card's delay: no card comes
  // between, and the block goes where it is dropped.
  held = block;
  bool cardWhileHeld = false;
  auto* afternoon = weekSlot(weekColumn(week, first), QTime(14, 0));
  ASSERT_TRUE(app.slowDrag(block, grip, afternoon, afternoon->rect().center(), [&] {
    app.fireTimers(held.data());
    if (held && held->openCard()) cardWhileHeld = true;
  }));
  EXPECT_FALSE(cardWhileHeld) << "the hover card opened while the block was held";
  ASSERT_TRUE(app.waitFor([&] { return plannedFile(app)["plan-1"].scheduledDate.toLocalTime() == QDateTime(first, QTime(14, 0)); }))
      << "the planned-sessions file does not hold the move to 14:00";
  EXPECT_EQ(plannedFile(app).size(), 1u);
}

TEST_P(PlanningWeekPointerJourney, OneHourAtMostShowsThePointersPlus) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto* week = openWeekAt(app, 15);
  ASSERT_TRUE(week);
  auto* column = weekColumn(week, QDate::currentDate());
  auto* three = weekSlot(column, QTime(15, 0));
  auto* four = weekSlot(column, QTime(16, 0));
  ASSERT_TRUE(app.moveMouseTo(three, three->rect().center()));
  EXPECT_TRUE(three->isHovered()) << "the hour under the pointer shows no \"+\"";
  ASSERT_TRUE(app.moveMouseTo(four, four->rect().center()));
  EXPECT_EQ(litSlots(week), std::vector<WeekSlot*>{four});

  // The wheel scrolls the timeline under the resting pointer: the hour now under it is lit, the
  // one that went away is not.
  auto* timeline = week->findChild<QScrollArea*>(QStringLiteral("weekTimeline"));
  ASSERT_TRUE(timeline);
  const int before = timeline->verticalScrollBar()->value();
  ASSERT_TRUE(app.wheel(four, four->rect().center(), 2));
  app.settle();
  ASSERT_NE(timeline->verticalScrollBar()->value(), before) << "the wheel does not scroll the timeline";
  WeekSlot* under = nullptr;
  const QPoint pointer = app.window()->mapFromGlobal(QCursor::pos());
  for (QWidget* w = app.window()->childAt(pointer); w && !under; w = w->parentWidget()) under = qobject_cast<WeekSlot*>(w);
  ASSERT_TRUE(under) << "no hour lies under the pointer after the scroll";
  ASSERT_NE(under, four);
  EXPECT_EQ(litSlots(week), std::vector<WeekSlot*>{under}) << "a \"+\" stays on an hour the pointer has left";
}

TEST_P(PlanningWeekPointerJourney, MonthBarsCarryTheirSessionsTitles) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeTemplate(app, "tpl-tempo", "Tempo Run", planning::WorkoutType::run);
  storeTemplate(app, "tpl-long", "Long Ride Over The Hills And Far Away", planning::WorkoutType::bike);
  const QDate today = QDate::currentDate();
  auto repository = app.objects().plannedSessionRepository();
  repository->savePlannedSession(
      planning::PlannedTrainingSession("plan-1", "tpl-tempo", QDateTime(today, QTime(7, 0)), QDateTime::currentDateTime()));
  repository->savePlannedSession(
      planning::PlannedTrainingSession("plan-2", "tpl-long", QDateTime(today, QTime(17, 0)), QDateTime::currentDateTime()));
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page);
  auto* month = app.first<planning::MonthCalendarView>();
  ASSERT_TRUE(month);
  planning::MonthDayWidget* cell = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (cell = monthCell(month, today)) && monthStripTexts(cell).size() == 2; }));
  app.settle();
  DrawnTexts drawn(cell->size());
  cell->render(&drawn);
  // A title whole, or its start cut with an ellipsis where the cell is narrow.
  const auto drawsTitle = [&](const QString& title, bool mustBeCut) {
    return std::any_of(drawn.texts().begin(), drawn.texts().end(), [&](const QString& t) {
      if (t == title) return !mustBeCut;
      return t.size() > 2 && t.endsWith(QChar(0x2026)) && title.startsWith(t.chopped(1));
    });
  };
  EXPECT_TRUE(drawsTitle("Tempo Run", false)) << drawn.texts().join(" | ").toStdString();
  EXPECT_TRUE(drawsTitle("Long Ride Over The Hills And Far Away", true)) << drawn.texts().join(" | ").toStdString();
}

// A done session's month bar names its sport in the language in effect: "Uinti · 30 min", not the
// stored "swimming".
TEST_P(PlanningWeekPointerJourney, MonthBarsOfDoneSessionsNameTheSportInFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QDate today = QDate::currentDate();
  ASSERT_TRUE(importTrainingFile(
      app, writeSportFit(app.home(), QDateTime(today, QTime(6, 0)).toMSecsSinceEpoch(), QStringLiteral("swim.fit"), 5, 1500)));
  ASSERT_TRUE(restartInFinnish(app));
  const QString planning = l10n::uiText(l10n::ShellText::pagePlanning);
  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(planning) : app.goBySidebar({planning}));
  auto* month = app.first<planning::MonthCalendarView>();
  ASSERT_TRUE(month);
  planning::MonthDayWidget* cell = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (cell = monthCell(month, today)) && monthStripTexts(cell).size() == 1; }));
  EXPECT_EQ(monthStripTexts(cell), QStringList{QStringLiteral("Uinti · 30 min")});
}

INSTANTIATE_TEST_SUITE_P(Forms, PlanningWeekPointerJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
