/*
 * Finds a laps table column by its header text and adds one through the "Add column" control. The
 * adding step first looks up the control inside the given laps table, then follows the form it
 * has: a tap in a sheet, or keys in a combo box's list. A missing control or header comes back as
 * a failed assertion result with its own message.
 */
#include "journeys/session_laps_steps.h"

#include <QComboBox>
#include <QTableWidget>

#include <algorithm>
#include <cstdlib>

#include "features/training/screens/components/session_laps_table.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

namespace vadavuv::test {

int lapsColumnOf(QTableWidget* table, const QString& header) {
  // A column may have no header item, so null is skipped; of two equal headers the leftmost wins.
  for (int c = 0; c < table->columnCount(); ++c)
    if (table->horizontalHeaderItem(c) && table->horizontalHeaderItem(c)->text() == header) return c;
  return -1;
}

::testing::AssertionResult addLapsColumn(JourneyDriver& app, training::SessionLapsTable* laps, const QString& header) {
  auto* dropdown = app.find<ui::VadavuvDropdownButton>("addColumnDropdown", laps);
  if (!dropdown) return ::testing::AssertionFailure() << "the laps table offers no \"Add column\"";
  if (dropdown->isPhoneForm()) {
    return app.withModal([&] { ASSERT_TRUE(app.click(dropdown)); },
                         [&](QWidget* sheet) { ASSERT_TRUE(app.click(header, sheet)); });
  }
  QComboBox* select = dropdown->select();
  if (select->findText(header) < 0) return ::testing::AssertionFailure() << "\"Add column\" offers no " << header.toStdString();
  // The list opens on its first row when nothing is chosen yet, and ignores a press sooner than
  // a double click after it opened: keys pick the column.
  const int steps = select->findText(header) - std::max(0, select->currentIndex());
  return app.withModal([&] { ASSERT_TRUE(app.click(select)); },
                       [&](QWidget*) {
                         // With nothing chosen currentIndex() is -1 and counts as row 0: a header
                         // on row 3 takes three Downs. From row 5 the same header gives -2, so two
                         // Ups.
                         for (int i = 0; i < std::abs(steps); ++i)
                           EXPECT_TRUE(app.press(steps > 0 ? Qt::Key_Down : Qt::Key_Up));
                         EXPECT_TRUE(app.press(Qt::Key_Return));
                       });
}

}  // namespace vadavuv::test
