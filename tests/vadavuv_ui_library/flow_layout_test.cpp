#include "vadavuv_ui_library/layout/flow_layout.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace vadavuv::ui {
namespace {

// A fixed-size box: its size hint is its size.
QWidget* flowBox(QWidget* parent, int w, int h) {
  auto* box = new QWidget(parent);
  box->setFixedSize(w, h);
  return box;
}

TEST(FlowLayout, WrapsWhereTheWidthRunsOutInsideItsMargins) {
  struct Case {
    int width;
    std::vector<QPoint> positions;
    int height;
  };
  // Three 40x20 boxes, 10 apart horizontally, 5 between lines, margins 2 left, 3 top, 4 right, 6 bottom.
  const Case cases[] = {
      {146, {{2, 3}, {52, 3}, {102, 3}}, 3 + 20 + 6},               // exactly one line: 2 + 40*3 + 10*2 + 4
      {145, {{2, 3}, {52, 3}, {2, 28}}, 3 + 20 + 5 + 20 + 6},       // one pixel short: the third wraps
      {30, {{2, 3}, {2, 28}, {2, 53}}, 3 + 20 * 3 + 5 * 2 + 6},     // narrower than a box: one per line
  };
  for (const Case& c : cases) {
    QWidget host;
    auto* flow = new FlowLayout(&host, 10, 5);
    flow->setContentsMargins(2, 3, 4, 6);
    std::vector<QWidget*> boxes;
    for (int i = 0; i < 3; ++i) {
      boxes.push_back(flowBox(&host, 40, 20));
      flow->addWidget(boxes.back());
    }
    EXPECT_EQ(flow->heightForWidth(c.width), c.height) << c.width;
    flow->setGeometry(QRect(0, 0, c.width, c.height));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(boxes[std::size_t(i)]->pos(), c.positions[std::size_t(i)]) << c.width << " " << i;
  }
}

TEST(FlowLayout, HiddenItemsTakeNoRoomAndTheHintsAreOneLineAndTheWidestItem) {
  QWidget host;
  auto* flow = new FlowLayout(&host, 8, 4);
  flow->setContentsMargins(1, 1, 1, 1);
  auto* a = flowBox(&host, 30, 10);
  auto* hidden = flowBox(&host, 200, 50);
  auto* b = flowBox(&host, 60, 12);
  for (QWidget* w : {a, hidden, b}) flow->addWidget(w);
  hidden->hide();
  EXPECT_EQ(flow->sizeHint(), QSize(1 + 30 + 8 + 60 + 1, 1 + 12 + 1));
  EXPECT_EQ(flow->minimumSize(), QSize(1 + 60 + 1, 1 + 12 + 1));
  flow->setGeometry(QRect(0, 0, 100, 14));
  EXPECT_EQ(b->pos(), QPoint(1 + 30 + 8, 1));
  EXPECT_EQ(flow->heightForWidth(100), 1 + 12 + 1);
}

}  // namespace
}  // namespace vadavuv::ui
