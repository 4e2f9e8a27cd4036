// The palette's search: opened by its shortcut (Ctrl+Shift+P), a search typed, a result chosen
// (with the arrow keys and Enter on the desktop, a tap on a phone, whose palette has no keyboard
// selection) and the destination shown.
#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>

#include <algorithm>

#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/language_steps.h"
#include "journeys/training_file_steps.h"
#include "navigation/commands/command_dialog.h"
#include "navigation/commands/command_row.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

using ui::components::CommandRow;

class PaletteSearchJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(PaletteSearchJourney, AShortcutASearchAndAChosenResultOpenTheSession) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(importTrainingFile(app, writeMorningRunFit(app.home())));
  QString id;
  QString type;
  ASSERT_TRUE(app.waitFor([&] {
    const auto rows = app.database()->select(QStringLiteral("SELECT id, type FROM training_sessions"));
    if (rows.size() != 1) return false;
    id = db::sqlValueToString(rows[0].value(u"id"));
    type = db::sqlValueToString(rows[0].value(u"type"));
    return true;
  })) << "the import stored no session";
  ASSERT_FALSE(type.isEmpty());
  app.settle();

  ASSERT_TRUE(app.press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier));
  ui::components::CommandDialog* palette = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (palette = app.shownPalette()) != nullptr; })) << "Ctrl+Shift+P opened no palette";
  app.settle();
  // The search field has the keys as the palette opens.
  ASSERT_TRUE(app.typeHere(type));
  // The search runs after its pause; the test ends the pause instead of waiting it out.
  app.fireTimers(palette);
  app.settle();

  // The session's row: its line ends in the run's 30 minutes.
  auto sessionRow = [&]() -> int {
    const auto rows = palette->rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (JourneyDriver::isShown(rows[i]) && rows[i]->accessibleDescription().endsWith(QStringLiteral("30 min"))) return int(i);
    }
    return -1;
  };
  ASSERT_TRUE(app.waitFor([&] { return sessionRow() >= 0; })) << "the search for \"" << type.toStdString()
                                                                 << "\" found no session";
  if (app.isPhone()) {
    ASSERT_TRUE(app.click(palette->rows()[std::size_t(sessionRow())]));
  } else {
    const int target = sessionRow();
    for (int step = 0; step < int(palette->rows().size()) && !palette->rows()[std::size_t(target)]->isSelected(); ++step) {
      ASSERT_TRUE(app.press(Qt::Key_Down));
    }
    ASSERT_TRUE(palette->rows()[std::size_t(target)]->isSelected()) << "the arrow keys never reached the session";
    ASSERT_TRUE(app.press(Qt::Key_Return));
  }
  training::TrainingSessionDetails* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    details = app.first<training::TrainingSessionDetails>();
    return details != nullptr;
  })) << "the chosen result opened no session";
  EXPECT_EQ(details->sessionId(), id);
  EXPECT_FALSE(app.shownPalette()) << "the palette stays open over the session";
}

// On an X server without a compositor a translucent window shows black where nothing blends it:
// the palette's barrier is drawn over a picture of the window, so around the panel the user sees
// the window dimmed, opaque.
TEST_P(PaletteSearchJourney, AroundThePanelTheWindowShowsDimmed) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  app.settle();
  const QImage window = app.window()->grab().toImage();
  ASSERT_TRUE(app.press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier));
  ui::components::CommandDialog* palette = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (palette = app.shownPalette()) != nullptr; })) << "Ctrl+Shift+P opened no palette";
  app.settle();
  const QImage shown = palette->grab().toImage();
  // A corner far from the panel, on either form.
  const QPoint corner(4, 4);
  const QColor under = window.pixelColor(window.width() * corner.x() / std::max(1, shown.width()),
                                         window.height() * corner.y() / std::max(1, shown.height()));
  const QColor over = shown.pixelColor(corner);
  EXPECT_EQ(over.alpha(), 255) << "the barrier is see-through: black without a compositor";
  EXPECT_LT(over.lightness(), under.lightness() + 1) << "the window is not dimmed";
  EXPECT_GT(over.lightness(), under.lightness() / 3) << "the window is blacked out";
}

// With no integration connected, the palette offers no integration's own refresh, in English and
// in Finnish alike; the refresh of all the connected ones stays.
TEST_P(PaletteSearchJourney, NoUnconnectedIntegrationsRefreshIsOfferedInEitherLanguage) {
  const struct {
    const char* language;
    const char* search;
    const char* all;
    const char* polar;
  } languages[] = {
      {"en", "Refresh", "Refresh integrations", "Refresh Polar integration"},
      {"fi", "integraat", "Päivitä integraatiot", "Päivitä Polar-integraatio"},
  };
  for (const auto& l : languages) {
    SCOPED_TRACE(l.language);
    JourneyDriver app(GetParam());
    if (QLatin1String(l.language) != QLatin1String("en"))
      chooseLanguageAtStart(QString::fromLatin1(l.language));
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.openPaletteAndSearch(QString::fromUtf8(l.search)));
    QStringList rows;
    for (QWidget* name : app.findAll("commandName", app.shownPalette())) rows << visibleTextOf(name);
    EXPECT_TRUE(rows.contains(QString::fromUtf8(l.all))) << rows.join("|").toStdString();
    EXPECT_FALSE(rows.contains(QString::fromUtf8(l.polar))) << rows.join("|").toStdString();
    for (const QString& row : rows)
      for (const char* integration : {"Polar", "Oura", "Garmin", "Intervals"})
        EXPECT_FALSE(row.contains(QLatin1String(integration))) << row.toStdString() << " is offered unconnected";
    ASSERT_TRUE(app.press(Qt::Key_Escape));
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, PaletteSearchJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
