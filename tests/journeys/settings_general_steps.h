// Steps of Settings › General shared by the journeys that change a preference there.
#pragma once

#include <QString>

#include <gtest/gtest.h>

namespace vadavuv::test {

class JourneyDriver;

// Settings › General by the sidebar on a desktop, by the tab bar and the settings home on a
// phone; the shell's labels follow the language in effect.
void goToGeneral(JourneyDriver& app);
// The desktop dropdown `name` set to `label` with the keys, as its list takes them.
void chooseInDropdown(JourneyDriver& app, const QString& name, const QString& label);
// The phone row `row` opens its picker; `label` is pressed in it.
void chooseInPicker(JourneyDriver& app, const QString& row, const QString& label);
// The date format chosen by its example ("21.03.2024"), on a desktop or a phone.
void chooseDateFormat(JourneyDriver& app, const QString& example);

// Settings' speed unit set by the user's presses (the athlete form on a desktop, the athlete
// screen's picker on a phone): miles, or kilometres back.
::testing::AssertionResult chooseSpeedUnit(JourneyDriver& app, bool miles);

}  // namespace vadavuv::test
