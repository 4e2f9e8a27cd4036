/*
 * Opens a night's details from the sleep explorer by presses alone: on the month header if no
 * night is listed, then on the row's menu button and on the menu's entry. A failed step is
 * returned to the caller.
 */
#include "journeys/sleep_explorer_steps.h"

#include <QListView>

#include "features/explorer/sleep/sleep_explorer_page.h"
#include "features/explorer/sleep/sleep_explorer_side_list.h"
#include "support/journey_driver.h"
#include "support/sleep_side_list_parts.h"

namespace vadavuv::test {

::testing::AssertionResult openFirstNightsDetails(JourneyDriver& app, explorer::SleepExplorerPageWithDrawer* page,
                                                  const QString& openDetails, int* row) {
  QListView* list = test::sleepNightsView(*page->findChild<explorer::SleepExplorerSideList*>());
  // Looks at the rows afresh on each call, as opening a month changes them; -1 means only headers
  // or nothing.
  const auto firstNight = [&] {
    const auto& rows = test::sleepNightRows(*page->findChild<explorer::SleepExplorerSideList*>())->rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!rows[i].header) return int(i);
    }
    return -1;
  };
  if (firstNight() < 0) {
    if (auto pressed = app.clickAt(list->viewport(), list->visualRect(test::sleepNightRows(*page->findChild<explorer::SleepExplorerSideList*>())->index(0)).center());
        !pressed)
      return pressed;
    app.settle();
  }
  if (!app.waitFor([&] { return firstNight() >= 0; }))
    return ::testing::AssertionFailure() << "a press on the month header opened no month";
  const int night = firstNight();
  if (row) *row = night;
  const QModelIndex index = test::sleepNightRows(*page->findChild<explorer::SleepExplorerSideList*>())->index(night);
  list->scrollTo(index);
  app.settle();
  // Measured after scrolling, which moves the row. The press lands 21 px in from the card's right
  // edge (12 + 22 - 13) and 19 px below its top (6 + 13).
  const QRect card = list->visualRect(index).adjusted(4, 4, -4, -2);
  // The row's menu button stands at its top right.
  const QPoint menuButton(card.right() - 12 - 22 + 13, card.top() + 6 + 13);
  ::testing::AssertionResult chosen = ::testing::AssertionSuccess();
  // The second handler overwrites `chosen`, so it ends as the result of the menu entry's press.
  const auto opened = app.withModal([&] { chosen = app.clickAt(list->viewport(), menuButton); },
                                    [&](QWidget* menu) { chosen = app.click(openDetails, menu); });
  if (!opened) return opened;
  return chosen;
}

}  // namespace vadavuv::test
