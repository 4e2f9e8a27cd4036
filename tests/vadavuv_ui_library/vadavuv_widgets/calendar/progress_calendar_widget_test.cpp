/*
 * Checks the progress calendar on three levels: the functions that lay out year columns and month
 * sheets, the input record with its colours, and the widget as a user sees and clicks it. The
 * widget tests find child widgets by object name and read what the day grid draws through
 * test::drawnBy, so they compare recorded shapes and not pixels. drawnSquares puts those shapes in
 * reading order, which lets a test reach a day of the month by index, day minus one. Widgets are
 * sized and shown before their geometry or drawing is read.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/vadavuv_widgets/progress_calendar/progress_calendar_widget.h"

#include "l10n/app_localizations.h"
#include "support/drawn_items.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace vadavuv::ui {
namespace {

// The day squares the calendar draws, in the order a reader takes them: row by row, each from
// the left (a month's first square is its 1st).
std::vector<test::DrawnItems::Shape> drawnSquares(const ProgressCalendarWidget& calendar) {
  // The lookup goes by object name: if the widget's grid were renamed, this list would be empty,
  // and the tests assert 31 squares before they index into it.
  auto* grid = calendar.findChild<QWidget*>(QStringLiteral("progressCalendarDayGrid"));
  std::vector<test::DrawnItems::Shape> squares;
  if (!grid) return squares;
  // Only an outlined shape counts as a day square; whatever is drawn without a pen is skipped.
  for (const auto& shape : test::drawnBy(*grid).shapes)
    if (shape.pen.style() != Qt::NoPen) squares.push_back(shape);
  // Rows are told apart by the centre's y rounded to whole pixels, so a fraction of a pixel does
  // not split a row: centres at 40.1 and 40.3 both round to 40 and are then ordered by x. A
  // centre, unlike an edge, stays put when a hovered square grows evenly.
  std::stable_sort(squares.begin(), squares.end(), [](const auto& a, const auto& b) {
    const QPointF p = a.outerRect().center(), q = b.outerRect().center();
    return std::lround(p.y()) != std::lround(q.y()) ? p.y() < q.y() : p.x() < q.x();
  });
  return squares;
}

// The -1 for a missing grid matches no expected count, so a failed lookup cannot pass for a month
// without filled days.
int filledDays(const ProgressCalendarWidget& calendar) {
  auto* grid = calendar.findChild<QWidget*>(QStringLiteral("progressCalendarDayGrid"));
  return grid ? test::drawnBy(*grid).filledOutlines() : -1;
}

TEST(ProgressCalendarGrids, YearColumnsOfTheExampleYears) {
  // The dates are the starts of week columns, and the first may lie in the year before. 1 January
  // 2025 is a Wednesday, so its Monday week starts on 30 December 2024 and its Sunday week on 29
  // December.
  struct Case {
    int year;
    bool monday;
    QDate first, second, last;
  };
  // 2024 starts on a Monday itself, so its first column borrows no days. Each last date is the
  // last week start inside the year.
  const std::vector<Case> cases = {
      {2025, true, QDate(2024, 12, 30), QDate(2025, 1, 6), QDate(2025, 12, 29)},
      {2024, true, QDate(2024, 1, 1), QDate(2024, 1, 8), QDate(2024, 12, 30)},
      {2025, false, QDate(2024, 12, 29), QDate(2025, 1, 5), QDate(2025, 12, 28)},
  };
  for (const auto& c : cases) {
    const auto cols = yearWeekColumns(c.year, c.monday);
    // Stops the test before front(), [1] and back() could read beyond a short list.
    ASSERT_GE(cols.size(), 3u);
    EXPECT_EQ(cols.front(), c.first) << c.year;
    EXPECT_EQ(cols[1], c.second) << c.year;
    EXPECT_EQ(cols.back(), c.last) << c.year;
  }
}

TEST(ProgressCalendarGrids, MonthSheetsAndCellSizes) {
  struct Case {
    QDate first;
    bool monday;
    int blanks, items;
  };
  // The item count is blanks plus days, rounded up to whole weeks. March 2025 starts on a
  // Saturday: 5 blanks in a Monday week, 5 + 31 = 36, hence 42. February 2026 starts on a Sunday
  // and fills exactly 28 in a Sunday week, while a Monday week gives 6 + 28 = 34, hence 35.
  const std::vector<Case> cases = {{QDate(2025, 3, 1), true, 5, 42},
                                   {QDate(2025, 3, 1), false, 6, 42},
                                   {QDate(2026, 2, 1), false, 0, 28},
                                   {QDate(2026, 2, 1), true, 6, 35},
                                   {QDate(2024, 2, 1), true, 3, 35}};
  for (const auto& c : cases) {
    EXPECT_EQ(monthLeadingBlanks(c.first, c.monday), c.blanks) << c.first.toString().toStdString();
    EXPECT_EQ(monthItemCount(c.first, c.monday), c.items) << c.first.toString().toStdString();
  }
  // With 5 blanks a day's index is its number plus 4: index 4 is the last blank, 5 the 1st, 35 the
  // 31st, and 36 is already padding after the month.
  EXPECT_EQ(monthDateForIndex(QDate(2025, 3, 1), true, 4), std::nullopt);
  EXPECT_EQ(monthDateForIndex(QDate(2025, 3, 1), true, 5), QDate(2025, 3, 1));
  EXPECT_EQ(monthDateForIndex(QDate(2025, 3, 1), true, 36), std::nullopt);
  EXPECT_EQ(weekdayInitials(true).front(), "M");
  EXPECT_EQ(weekdayInitials(false).front(), "S");

  // The arguments are width, height and number of columns; -1 leaves a side out of the sum. The
  // result is held between 8 and 16, and 16 is also the answer when both sides are left out.
  EXPECT_DOUBLE_EQ(yearCellSize(-1, 400, 53), 16);   // height alone: (400 - 40) / 9 = 40, clamped
  EXPECT_DOUBLE_EQ(yearCellSize(-1, 130, 53), 10);   // (130 - 40) / 9
  EXPECT_DOUBLE_EQ(yearCellSize(-1, -1, 53), 16);
  EXPECT_DOUBLE_EQ(yearCellSize(700, 300, 50), 12);  // wide: (700 - 100) / 50
  EXPECT_DOUBLE_EQ(yearCellSize(300, 600, 53), 8);   // narrow, clamped up
}

TEST(ProgressCalendarGrids, DayColoursAndInputRecord) {
  // The hue is 1.2 times the value, so 25 gives 30 and 50 gives 60, and it is clamped at both
  // ends: 130 stays at 120 (green), -5 at 0 (red). Exactly 0 is a case of its own, fully
  // transparent, while -5 gives an opaque red.
  EXPECT_EQ(progressDayColor(0).alpha(), 0);
  EXPECT_EQ(progressDayColor(130), QColor::fromHslF(120.0f / 360, 1, 0.5f));
  EXPECT_EQ(progressDayColor(-5), QColor::fromHslF(0, 1, 0.5f));
  EXPECT_EQ(progressDayColor(25).hslHue(), 30);
  EXPECT_EQ(progressDayColor(50).hslHue(), 60);

  ProgressCalendarInput a{QDateTime(QDate(2025, 3, 7), QTime(0, 0)), 12, 10.0, QString("sleep.score"),
                          LimitType::moreThan, {{"Sick", "#ff0000"}}};
  // Tags take no part in equality or in the hash, so a comparison of two inputs does not notice
  // that only their tags changed.
  ProgressCalendarInput b = a;
  b.tags.clear();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  b.value = 13;
  EXPECT_NE(a, b);
  // The text is pinned to the character: milliseconds in the date, one decimal on whole numbers,
  // and a tag by its name without its colour.
  EXPECT_EQ(a.toString(), "CalendarInput(date: 2025-03-07 00:00:00.000, value: 12.0, target: 10.0, label: sleep.score, "
                          "limitType: LimitType.moreThan, tags: [Sick])");
}

TEST(ProgressCalendarWidget, MonthNavigationReportsRangesAndFillsDays) {
  ProgressCalendarConfiguration config;
  config.startOnMonday = true;
  // Three inputs but two filled days, since the value 0 is drawn transparent.
  std::vector<ProgressCalendarInput> inputs = {{QDateTime(QDate(2025, 12, 3), QTime(0, 0)), 80},
                                               {QDateTime(QDate(2025, 12, 4), QTime(0, 0)), 0},
                                               {QDateTime(QDate(2025, 12, 5), QTime(0, 0)), 40, {}, {}, {}, {{"x", "#fff"}}}};
  // Declared before both widgets, whose callbacks hold a reference to it, so that it outlives
  // them.
  std::vector<DateTimeRange> reported;
  // The range ends one second before midnight on the 31st, and that day still counts once: 31 days
  // are shown.
  ProgressCalendarWidget w(config, inputs, {QDateTime(QDate(2025, 12, 1), QTime(0, 0)), QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))},
                           [&](const QDateTime& s, const QDateTime& e) { reported.push_back({s, e}); });
  w.resize(400, 320);
  w.show();
  EXPECT_EQ(w.shownDays().size(), 31u);
  EXPECT_EQ(filledDays(w), 2);
  EXPECT_EQ(w.findChild<QLabel*>("progressCalendarTitle")->text(), "December 2025");
  EXPECT_EQ(w.tooltipFor(QDate(2025, 12, 3)), "Dec 03, 2025\nValue: 80.0");
  // The third square is the 3rd's, filled in its value's colour, and the day under its middle.
  const auto squares = drawnSquares(w);
  ASSERT_EQ(squares.size(), 31u);
  EXPECT_EQ(squares[2].brush.color(), progressDayColor(80));
  auto* grid = w.findChild<QWidget*>(QStringLiteral("progressCalendarDayGrid"));
  // dayAt takes the widget's coordinates while the recorded shapes are in the grid's, hence the
  // mapping.
  EXPECT_EQ(w.dayAt(grid->mapTo(&w, squares[2].outerRect().center().toPoint())), QDate(2025, 12, 3));

  QTest::mouseClick(w.findChild<QWidget*>("progressCalendarNext"), Qt::LeftButton);
  // One report after one click also shows that building and showing the widget reports nothing.
  // The reported end is midnight at the start of the last day, so a receiver has to count that day
  // in.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].start, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
  EXPECT_EQ(reported[0].end, QDateTime(QDate(2026, 1, 31), QTime(0, 0)));
  EXPECT_EQ(w.findChild<QLabel*>("progressCalendarTitle")->text(), "January 2026");

  config.calendarType = CalendarType::yearly;
  // The month's widget lives on and shares the list of reports, so from here the last entry is the
  // one to read.
  ProgressCalendarWidget year(config, inputs, {QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 12, 31), QTime(0, 0))},
                              [&](const QDateTime& s, const QDateTime& e) { reported.push_back({s, e}); });
  year.resize(900, 260);
  year.show();
  EXPECT_EQ(year.shownDays().size(), 365u);
  // Wider than tall: the arrows stand beside the calendar, the year turned next to the first.
  QApplication::processEvents();
  auto* previous = year.findChild<QWidget*>("progressCalendarPrevious");
  auto* next = year.findChild<QWidget*>("progressCalendarNext");
  auto* title = year.findChild<QLabel*>("progressCalendarTitle");
  // At 900 pixels wide these bounds are the outer 60 on either side. A title taller than it is
  // wide is one that stands turned.
  EXPECT_LT(previous->geometry().right(), 60);
  EXPECT_GT(next->geometry().left(), 840);
  EXPECT_GT(title->height(), title->width());
  year.resize(300, 600);
  QApplication::processEvents();
  EXPECT_LT(next->geometry().bottom(), 100) << "taller than wide: the arrows above";
  EXPECT_EQ(filledDays(year), 2);
  QTest::mouseClick(year.findChild<QWidget*>("progressCalendarPrevious"), Qt::LeftButton);
  EXPECT_EQ(reported.back().start, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
  EXPECT_EQ(reported.back().end, QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
  // 2024 is a leap year: a step back moves by a calendar year and not by a fixed 365 days.
  EXPECT_EQ(year.shownDays().size(), 366u);
}

// The month's title is whole in every shape of tile, in both languages: beside the days (turned)
// only where the tile's height holds it, else above them. In a short, wide tile it stood turned
// and taller than the tile, its start cut off at the foot.
TEST(ProgressCalendarWidget, TheMonthsTitleIsWholeInEveryShapeOfTile) {
  const QSize shapes[] = {{434, 238}, {434, 140}, {700, 110}, {1200, 150}, {300, 600}, {900, 400}};
  for (const char* language : {"en", "fi"}) {
    l10n::AppLocalizations::setCurrentLocale(QString::fromLatin1(language));
    for (const QSize shape : shapes) {
      SCOPED_TRACE(std::string(language) + " " + std::to_string(shape.width()) + "x" + std::to_string(shape.height()));
      // The longest month names of the two languages.
      const QDate month = QString::fromLatin1(language) == QLatin1String("fi") ? QDate(2025, 11, 1) : QDate(2025, 9, 1);
      QWidget tile;
      tile.resize(shape);
      // The tile owns the calendar and deletes it at the end of each round.
      auto* calendar = new ProgressCalendarWidget({}, {}, {QDateTime(month, QTime(0, 0)), QDateTime(month.addMonths(1), QTime(0, 0))},
                                                  {}, &tile);
      calendar->setGeometry(tile.rect());
      tile.show();
      QApplication::processEvents();
      auto* title = calendar->findChild<QLabel*>("progressCalendarTitle");
      ASSERT_TRUE(title);
      // The text's length is held against the side it runs along, the height when turned and the
      // width otherwise; the other side has to hold a line's height. The title is mapped into the
      // calendar's coordinates because its own geometry is relative to its direct parent.
      const int needed = title->fontMetrics().horizontalAdvance(title->text());
      const bool turned = title->height() > title->width();
      EXPECT_GE(turned ? title->height() : title->width(), needed) << title->text().toStdString() << " is cut";
      EXPECT_GE(turned ? title->width() : title->height(), title->fontMetrics().height());
      EXPECT_TRUE(calendar->rect().contains(QRect(title->mapTo(calendar, QPoint(0, 0)), title->size())))
          << "the title runs out of the tile";
    }
  }
  // The locale is set through static functions and not per widget; left alone, Finnish, the last
  // one set, would carry over to tests run later in this process.
  l10n::AppLocalizations::clearCurrent();
}

}  // namespace

// The square under the pointer grows to 1.1 over 150 ms and shrinks back when the pointer moves
// on; the test steps the animations itself.
TEST(ProgressCalendarWidget, AHoveredSquareGrowsOverItsAnimation) {
  ProgressCalendarConfiguration config;
  config.startOnMonday = true;
  ProgressCalendarWidget w(config, {{QDateTime(QDate(2025, 12, 3), QTime(0, 0)), 80}},
                           {QDateTime(QDate(2025, 12, 1), QTime(0, 0)), QDateTime(QDate(2025, 12, 31), QTime(0, 0))}, {});
  w.resize(400, 320);
  w.show();
  QApplication::processEvents();
  auto* grid = w.findChild<QWidget*>(QStringLiteral("progressCalendarDayGrid"));
  ASSERT_TRUE(grid);
  // Positions are taken once, before anything grows, so each simulated move aims at the centre of
  // a square at rest.
  const auto before = drawnSquares(w);
  ASSERT_EQ(before.size(), 31u);
  const auto moveTo = [&](const QDate& day) {
    const QPointF at = before[static_cast<std::size_t>(day.day() - 1)].outerRect().center();
    QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, so the hovered day and its animation can be checked right after
    // the call.
    QApplication::sendEvent(grid, &move);
  };
  // A day's square as drawn now, to the size of a square no pointer is near (the 20th).
  const auto scaleOf = [&](const QDate& day) {
    // Indexing by day still holds while a square is enlarged, because drawnSquares sorts by
    // centres.
    const auto squares = drawnSquares(w);
    return squares[static_cast<std::size_t>(day.day() - 1)].outerRect().width() / squares[19].outerRect().width();
  };
  // The animations have to stay children of the grid under this name to be found here.
  const auto hoverAnimations = [&] { return grid->findChildren<QVariantAnimation*>(QStringLiteral("progressDayHover")); };
  const QDate third(2025, 12, 3), fourth(2025, 12, 4);
  EXPECT_NEAR(scaleOf(third), 1.0, 1e-6);
  EXPECT_TRUE(hoverAnimations().empty());
  moveTo(third);
  EXPECT_EQ(w.hoveredDay(), third);
  ASSERT_EQ(hoverAnimations().size(), 1);
  QVariantAnimation* grow = hoverAnimations()[0];
  // Once paused, the animation no longer follows the clock and setCurrentTime alone decides what
  // is drawn; otherwise time passing between two checks would change the scale.
  grow->pause();
  EXPECT_EQ(grow->duration(), 150);
  struct Step {
    int ms;
    double scale;
  };
  // Half the time gives half the growth: 1 + 0.1 * 75 / 150 = 1.05.
  for (const Step& step : {Step{0, 1.0}, Step{75, 1.05}, Step{150, 1.1}}) {
    grow->setCurrentTime(step.ms);
    EXPECT_NEAR(scaleOf(third), step.scale, 1e-6) << step.ms << " ms";
  }
  // On to the next day: the first shrinks back from where it stands, the next grows.
  moveTo(fourth);
  EXPECT_EQ(w.hoveredDay(), fourth);
  // One animation per day, made as the day is first hovered.
  ASSERT_EQ(hoverAnimations().size(), 2);
  // Children are listed in the order they were added: index 0 is the third's animation, used again
  // for shrinking, and index 1 the fourth's.
  QVariantAnimation* shrink = hoverAnimations()[0];
  QVariantAnimation* next = hoverAnimations()[1];
  shrink->pause();
  next->pause();
  for (const Step& step : {Step{0, 1.1}, Step{75, 1.05}, Step{150, 1.0}}) {
    shrink->setCurrentTime(step.ms);
    EXPECT_NEAR(scaleOf(third), step.scale, 1e-6) << step.ms << " ms";
  }
  // The fourth is brought to full size first, so its way back after the leave event starts at 1.1.
  next->setCurrentTime(150);
  EXPECT_NEAR(scaleOf(fourth), 1.1, 1e-6);
  // Leaving the squares ends every hover.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(grid, &leave);
  EXPECT_FALSE(w.hoveredDay());
  // Still two: leaving sends the fourth's own animation back to 1.0 and makes no new one.
  ASSERT_EQ(hoverAnimations().size(), 2);
  next = hoverAnimations()[1];
  next->pause();
  next->setCurrentTime(150);
  EXPECT_NEAR(scaleOf(fourth), 1.0, 1e-6);
}

}  // namespace vadavuv::ui
