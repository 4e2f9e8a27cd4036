/*
 * Checks that the stack calls a page's builder only when its index is first selected, that built
 * pages survive a longer list and go with a shorter one, and that a hidden page gets its new size
 * only on being shown. Counting hands out builders that tally their calls per index, so a kept
 * page can be told from a rebuilt one.
 */
#include "navigation/lazy_indexed_stack.h"

#include <gtest/gtest.h>

namespace vadavuv::navigation {
namespace {

struct Counting {
  std::vector<int> builds = std::vector<int>(6, 0);
  // The builders capture this, so the Counting object must outlive them; n may be at most 6, the
  // length of builds.
  std::vector<LazyIndexedStack::Builder> builders(int n) {
    std::vector<LazyIndexedStack::Builder> list;
    for (int i = 0; i < n; ++i) {
      list.push_back([this, i] {
        ++builds[static_cast<std::size_t>(i)];
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("page%1").arg(i));
        return page;
      });
    }
    return list;
  }
};

TEST(LazyIndexedStack, BuildsAPageOnceOnItsFirstSelectionAndKeepsIt) {
  Counting counting;
  LazyIndexedStack stack(0, counting.builders(4));
  stack.resize(800, 600);
  stack.show();
  EXPECT_EQ(counting.builds, (std::vector<int>{1, 0, 0, 0, 0, 0}));
  stack.setIndex(3);
  QWidget* third = stack.page(3);
  ASSERT_TRUE(third);
  EXPECT_TRUE(third->isVisible());
  EXPECT_FALSE(stack.page(0)->isVisible());
  stack.setIndex(0);
  stack.setIndex(3);
  EXPECT_EQ(stack.page(3), third);
  EXPECT_EQ(counting.builds, (std::vector<int>{1, 0, 0, 1, 0, 0}));
}

TEST(LazyIndexedStack, AGrowingListKeepsBuiltPagesAndLeavesTheNewOneUnbuilt) {
  Counting counting;
  LazyIndexedStack stack(1, counting.builders(3));
  QWidget* first = stack.page(1);
  stack.setChildren(counting.builders(4));
  EXPECT_EQ(stack.count(), 4);
  EXPECT_EQ(stack.page(1), first);
  EXPECT_EQ(stack.page(3), nullptr);
  EXPECT_EQ(counting.builds[1], 1);
  // Shrinking drops the pages past the new end.
  stack.setIndex(3);
  // Page 3 is built by now, so its null pointer after the shrink means a dropped page, not one
  // that was never selected.
  stack.setIndex(1);
  stack.setChildren(counting.builders(2));
  EXPECT_EQ(stack.count(), 2);
  EXPECT_EQ(stack.page(3), nullptr);
}

TEST(LazyIndexedStack, HiddenPagesKeepTheirSizeUntilShownAgain) {
  Counting counting;
  LazyIndexedStack stack(5, counting.builders(6));
  stack.resize(800, 600);
  stack.show();
  stack.setIndex(0);
  EXPECT_EQ(stack.page(0)->size(), QSize(800, 600));
  stack.resize(1000, 700);
  EXPECT_EQ(stack.page(0)->size(), QSize(1000, 700));
  EXPECT_EQ(stack.page(5)->size(), QSize(800, 600));  // hidden: not laid out again
  stack.setIndex(5);
  EXPECT_EQ(stack.page(5)->size(), QSize(1000, 700));
}

}  // namespace
}  // namespace vadavuv::navigation
