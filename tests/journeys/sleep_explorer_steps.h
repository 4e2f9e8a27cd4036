#pragma once

// Steps shared by journeys that open a night from the sleep explorer.

#include <gtest/gtest.h>

#include <QString>

namespace vadavuv::explorer {
class SleepExplorerPageWithDrawer;
}

namespace vadavuv::test {

class JourneyDriver;

// The newest month opened by a press on its header when none is open, then its first night's
// "Open Details" (`openDetails`, in the language shown) pressed in the row's menu; the night's
// row in `row` when asked for.
::testing::AssertionResult openFirstNightsDetails(JourneyDriver& app, explorer::SleepExplorerPageWithDrawer* page,
                                                  const QString& openDetails, int* row = nullptr);

}  // namespace vadavuv::test
