#pragma once

// Steps shared by journeys that work the laps table of a session's details page.

#include <gtest/gtest.h>

#include <QString>

class QTableWidget;

namespace vadavuv::training {
class SessionLapsTable;
}

namespace vadavuv::test {

class JourneyDriver;

// The column of `table` headed `header`; -1 when none is.
int lapsColumnOf(QTableWidget* table, const QString& header);

// "Add column" and the header picked from it: the select's list on a desktop, the picker sheet
// on a phone.
::testing::AssertionResult addLapsColumn(JourneyDriver& app, training::SessionLapsTable* laps, const QString& header);

}  // namespace vadavuv::test
