#pragma once

// Steps shared by journeys that work a kit dropdown, among them the laps table's "Add column".

#include <gtest/gtest.h>

#include <QString>

class QTableWidget;

namespace vadavuv::ui {
class VadavuvDropdownButton;
}

namespace vadavuv::training {
class SessionLapsTable;
}

namespace vadavuv::test {

class JourneyDriver;

// `entry` picked from `dropdown`: the select's list on a desktop, the picker sheet on a phone.
// `what` names the dropdown in a failure.
::testing::AssertionResult pickFromDropdown(JourneyDriver& app, ui::VadavuvDropdownButton* dropdown,
                                            const QString& entry, const std::string& what);

// The column of `table` headed `header`; -1 when none is.
int lapsColumnOf(QTableWidget* table, const QString& header);

// "Add column" of the laps table and the header picked from it.
::testing::AssertionResult addLapsColumn(JourneyDriver& app, training::SessionLapsTable* laps, const QString& header);

}  // namespace vadavuv::test
