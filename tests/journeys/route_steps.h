// Steps the route journeys share: a session's page saved as a route, and the way back to the
// shell from the pages a route opens.
#pragma once

#include <QString>

#include <gtest/gtest.h>

class QWidget;

namespace vadavuv::test {

class JourneyDriver;

// The session page's "Save as route", named `name` in its dialog and saved.
::testing::AssertionResult saveSessionAsRoute(JourneyDriver& app, QWidget* details, const QString& name);

// A phone's pushed pages left by their back buttons; a desktop's detail windows closed with
// Ctrl+W, the top one each time.
void leaveDetailPages(JourneyDriver& app);

}  // namespace vadavuv::test
