#include "features/home/layout/measure_child_size.h"
#include "features/home/layout/scroll_handoff_to_primary.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "support/event_driving.h"

namespace vadavuv::home {
namespace {

// A page scroll view 200 high over 1,000 of content (its range 0..800) holding one tile.
struct Page {
  explicit Page(bool wheel, bool primary = true, QWidget* content = nullptr) {
    area.setFixedSize(300, 200);
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget;
    column->setFixedSize(300, 1000);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    tileContent = content ? content : new QLabel(QStringLiteral("chart"));
    handoff = new ScrollHandoffToPrimary(tileContent, wheel);
    handoff->setFixedHeight(200);
    layout->addWidget(handoff);
    layout->addStretch(1);
    area.setWidget(column);
    if (primary) ScrollHandoffToPrimary::markPrimary(&area);
    area.show();
    test::processPendingEvents();
  }
  QScrollBar* page() { return area.verticalScrollBar(); }
  void wheel(double pixelsDown) {
    QWheelEvent event(QPointF(5, 5), tileContent->mapToGlobal(QPointF(5, 5)), QPoint(0, int(-pixelsDown)), QPoint(0, 0),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tileContent, &event);
  }
  QScrollArea area;
  QWidget* tileContent;
  ScrollHandoffToPrimary* handoff;
};

// The content's own vertical updates go to the page only at the content's edges, clamped to the
// page's extent; the rest of the time the page stays.
TEST(ScrollHandoffToPrimary, UpdatesAtTheContentsEdgesMoveThePage) {
  struct Case {
    const char* name;
    int pageAt;
    ScrollHandoffToPrimary::Metrics content;
    double delta;
    int pageAfter;
  };
  const Case cases[] = {
      {"at the bottom, moving down", 0, {499.5, 0, 500}, 30, 30},
      {"5 from the page's end", 795, {500, 0, 500}, 30, 800},
      {"at the page's end", 800, {500, 0, 500}, 30, 800},
      {"in the middle of the content", 100, {250, 0, 500}, 30, 100},
      {"half a pixel from the top, moving up", 100, {0.5, 0, 500}, -10, 90},
      {"at the top, moving down", 100, {0, 0, 500}, 10, 100},
      {"a move under 0.01 px", 100, {500, 0, 500}, 0.004, 100},
  };
  for (const Case& c : cases) {
    Page p(false);
    p.page()->setValue(c.pageAt);
    p.handoff->contentScrolled(c.content, c.delta);
    EXPECT_EQ(p.page()->value(), c.pageAfter) << c.name;
  }
  Page none(false, false);
  EXPECT_FALSE(none.handoff->resolveController());
  none.handoff->contentScrolled({500, 0, 500}, 30);
  EXPECT_EQ(none.page()->value(), 0);
}

// A chart tile that never scrolled by itself passes each wheel step to the page, once; after
// its own scroll left it in the middle, the steps stay with it. A stat card's tile does not
// listen to the wheel at all.
TEST(ScrollHandoffToPrimary, WheelStepsOfChartsGoToThePageAtTheirEdges) {
  Page chart(true);
  chart.wheel(40);
  EXPECT_EQ(chart.page()->value(), 40);
  test::processPendingEvents();
  chart.wheel(-15);
  EXPECT_EQ(chart.page()->value(), 25);
  test::processPendingEvents();
  chart.handoff->contentScrolled({200, 0, 500}, 10);
  EXPECT_FALSE(chart.handoff->pointerScrolled(40));
  chart.handoff->contentScrolled({500, 0, 500}, 10);
  EXPECT_TRUE(chart.handoff->pointerScrolled(40));

  Page stat(false);
  EXPECT_FALSE(stat.handoff->pointerScrolled(40));
  EXPECT_EQ(stat.page()->value(), 0);
}

// Content with a scroll view of its own reports its moves: reaching its end carries the page on.
TEST(ScrollHandoffToPrimary, AnInnerScrollViewReachingItsEndCarriesThePage) {
  auto* inner = new QScrollArea;
  auto* tall = new QWidget;
  tall->setFixedSize(200, 600);
  inner->setWidget(tall);
  Page p(true, true, inner);
  QScrollBar* own = inner->verticalScrollBar();
  ASSERT_GT(own->maximum(), 30);
  own->setValue(own->maximum() - 30);
  EXPECT_EQ(p.page()->value(), 0);  // not at its edge before the move
  own->setValue(own->maximum());
  EXPECT_EQ(p.page()->value(), 30);
  // Left at its end, the content hands a wheel step onwards to the page, and keeps one back.
  EXPECT_FALSE(p.handoff->pointerScrolled(-10));
  EXPECT_EQ(p.page()->value(), 30);
  EXPECT_TRUE(p.handoff->pointerScrolled(10));
  EXPECT_EQ(p.page()->value(), 40);

  // A scroll view the content adds later (a table that arrives with its rows) reports as well.
  auto* later = new QScrollArea(inner->widget());
  auto* rows = new QWidget;
  rows->setFixedSize(100, 500);
  later->setWidget(rows);
  later->setFixedSize(100, 100);
  later->show();
  test::processPendingEvents();
  p.page()->setValue(100);
  later->verticalScrollBar()->setValue(later->verticalScrollBar()->maximum());
  EXPECT_EQ(p.page()->value(), 100 + later->verticalScrollBar()->maximum());
}

// The measured child reports after each layout that changed its size, and only then.
TEST(MeasureChildSize, ReportsEachChangedSizeOnceAfterTheLayout) {
  std::vector<int> heights;
  auto* child = new QLabel(QStringLiteral("composer"));
  MeasureChildSize measure(child, [&](QSize size) { heights.push_back(size.height()); });
  measure.resize(300, 120);
  measure.show();
  for (const int h : {120, 160, 160, 120}) {
    measure.resize(300, h);
    // The report comes after the layout, not inside it.
    const std::size_t before = heights.size();
    test::processPendingEvents();
    EXPECT_LE(heights.size(), before + 1);
  }
  EXPECT_EQ(heights, (std::vector<int>{120, 160, 120}));
}

}  // namespace
}  // namespace vadavuv::home
