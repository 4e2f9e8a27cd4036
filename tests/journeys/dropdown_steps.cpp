/*
 * Works a dropdown the way a user does, by clicks and key presses sent through the driver, and
 * hands back an AssertionResult for the calling test to assert. The laps table step only looks its
 * dropdown up by object name and passes it on, so a dropdown that is not found comes out as the
 * pick's own failure message.
 */
#include "journeys/dropdown_steps.h"

#include <QComboBox>
#include <QTableWidget>

#include <algorithm>
#include <cstdlib>

#include "features/training/screens/components/session_laps_table.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

namespace vadavuv::test {

::testing::AssertionResult pickFromDropdown(JourneyDriver& app, ui::VadavuvDropdownButton* dropdown,
                                            const QString& entry, const std::string& what) {
  if (!dropdown) return ::testing::AssertionFailure() << "no " << what << " is shown";
  if (dropdown->isPhoneForm()) {
    return app.withModal([&] { ASSERT_TRUE(app.click(dropdown)); },
                         [&](QWidget* sheet) { ASSERT_TRUE(app.click(entry, sheet)); });
  }
  QComboBox* select = dropdown->select();
  // Without this check findText's -1 would go into the step count and the keys would choose some
  // other row.
  if (select->findText(entry) < 0) return ::testing::AssertionFailure() << what << " offers no " << entry.toStdString();
  // The list opens on its first row when nothing is chosen yet, and ignores a press sooner than
  // a double click after it opened: keys pick the entry.
  const int steps = select->findText(entry) - std::max(0, select->currentIndex());
  return app.withModal([&] { ASSERT_TRUE(app.click(select)); },
                       [&](QWidget*) {
                         // From row 4 to row 1 steps is -3, so Up is pressed three times; from no
                         // choice (-1, counted as 0) to row 2 Down is pressed twice. Zero steps
                         // leaves only Return.
                         for (int i = 0; i < std::abs(steps); ++i)
                           EXPECT_TRUE(app.press(steps > 0 ? Qt::Key_Down : Qt::Key_Up));
                         EXPECT_TRUE(app.press(Qt::Key_Return));
                       });
}

int lapsColumnOf(QTableWidget* table, const QString& header) {
  // A column that was given no header item returns null and is passed over; of two equal headers
  // the left one wins.
  for (int c = 0; c < table->columnCount(); ++c)
    if (table->horizontalHeaderItem(c) && table->horizontalHeaderItem(c)->text() == header) return c;
  return -1;
}

::testing::AssertionResult addLapsColumn(JourneyDriver& app, training::SessionLapsTable* laps, const QString& header) {
  return pickFromDropdown(app, app.find<ui::VadavuvDropdownButton>("addColumnDropdown", laps), header,
                          "\"Add column\"");
}

}  // namespace vadavuv::test
