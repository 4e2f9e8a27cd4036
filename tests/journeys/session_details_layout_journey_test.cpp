// An imported run opened from its notice on a wide, a desktop and a phone window: the page's body
// takes the width it is given up to its reading width (not a narrow column in the middle), the
// laps table shows all its columns without scrolling sideways, and captions and buttons are in
// the UI font, not a monospaced one.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

#include "features/training/screens/components/session_laps_table.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/training_file_steps.h"
#include "navigation/window/vadavuv_resizable_window.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

class SessionDetailsLayoutJourney : public ::testing::TestWithParam<QSize> {};

std::string widthName(const ::testing::TestParamInfo<QSize>& info) { return "Width" + std::to_string(info.param.width()); }

TEST_P(SessionDetailsLayoutJourney, TheBodyUsesTheWidthTheLapsFitAndTextsAreInTheUiFont) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString run = writeMorningRunFit(app.home());
  ASSERT_FALSE(run.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, run));
  training::TrainingSessionDetails* details = viewImportedSession(app);
  ASSERT_TRUE(details) << "the imported run's details did not open";
  ASSERT_TRUE(app.waitFor([&] { return app.first<training::SessionLapsTable>(details) != nullptr; }));
  app.settle();

  auto* body = details->findChild<QWidget*>("detailsBody");
  ASSERT_TRUE(body);
  const int room = details->viewport()->width() - 64;  // the body's 32 px padding on each side
  // The phone layout's body spans the page; the desktop one keeps to its reading width.
  const bool narrow = app.isPhone();
  EXPECT_EQ(body->maximumWidth() == training::kDetailsBodyMaxWidth, !narrow);
  if (narrow) {
    EXPECT_GE(body->width(), room - 1);
  } else {
    // As wide as the page allows, up to its reading width, and centred.
    EXPECT_NEAR(body->width(), std::min(room, training::kDetailsBodyMaxWidth), 3) << "the body is a " << body->width() << " px column";
    const int left = body->mapTo(details->viewport(), QPoint(0, 0)).x();
    const int right = details->viewport()->width() - (left + body->width());
    EXPECT_LE(std::abs(left - right), 2) << "the body is not centred";
  }

  auto* laps = app.first<training::SessionLapsTable>(details);
  QTableWidget* table = laps->table();
  int columns = 0;
  for (int c = 0; c < table->columnCount(); ++c) columns += table->columnWidth(c);
  if (!narrow) {
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible() && table->horizontalScrollBar()->maximum() > 0)
        << "the laps table scrolls sideways: " << columns << " px of columns in " << table->viewport()->width();
  }

  // Captions and buttons in the UI font.
  for (auto* label : body->findChildren<QLabel*>()) {
    if (!JourneyDriver::isShown(label) || label->text().trimmed().isEmpty()) continue;
    EXPECT_FALSE(QFontInfo(label->font()).fixedPitch()) << "\"" << label->text().toStdString() << "\" is monospaced";
  }
  for (auto* button : body->findChildren<QAbstractButton*>()) {
    if (!JourneyDriver::isShown(button) || button->text().trimmed().isEmpty()) continue;
    EXPECT_FALSE(QFontInfo(button->font()).fixedPitch()) << "\"" << button->text().toStdString() << "\" is monospaced";
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, SessionDetailsLayoutJourney,
                         ::testing::Values(QSize(1900, 1000), JourneyDriver::desktop(), JourneyDriver::phone()), widthName);

// The run's page in its detail window, snapped to the left half from the window's layout menu and
// then stretched down by its grip: the window stays in the area under the menu bar, its bottom
// edge and grip on screen. A phone shows the page itself, down to the window's bottom.
class SessionDetailWindowJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(SessionDetailWindowJourney, ASnappedOrStretchedWindowKeepsItsBottomEdgeOnScreen) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString run = writeMorningRunFit(app.home());
  ASSERT_FALSE(run.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, run));
  training::TrainingSessionDetails* details = viewImportedSession(app);
  ASSERT_TRUE(details) << "the imported run's details did not open";
  QWidget* area = app.window()->findChild<QWidget*>(QStringLiteral("vadavuvWindowManager"));
  ASSERT_TRUE(area);
  // Bottoms in the main window's coordinates; the area's is where what shows ends.
  const auto bottomOf = [&](const QWidget* w) { return w->mapTo(app.window(), QPoint(0, w->height())).y(); };
  const int areaBottom = bottomOf(area);
  using ui::components::VadavuvResizableWindow;
  VadavuvResizableWindow* frame = nullptr;
  for (QWidget* w = details; w && !frame; w = w->parentWidget()) frame = qobject_cast<VadavuvResizableWindow*>(w);
  if (app.isPhone()) {
    EXPECT_TRUE(!frame || !frame->isFloating()) << "a phone opened the run in a floating window";
    EXPECT_EQ(bottomOf(details), areaBottom) << "the page ends above or below the window's bottom";
    return;
  }
  ASSERT_TRUE(frame && frame->isFloating()) << "the run did not open in a detail window";

  ASSERT_TRUE(app.click("snapMenuButton", frame));
  ASSERT_TRUE(app.click("snap_leftHalf"));
  app.settle();
  EXPECT_EQ(frame->mapTo(area, QPoint(0, 0)).x(), 4);
  // Four pixels above the bottom of what shows, as the half's rule has it.
  EXPECT_EQ(bottomOf(frame), areaBottom - 4) << "the left half runs under the window's bottom edge";

  // Stretched down as far as the hand goes, its bottom stays 8 px inside.
  QWidget* grip = frame->findChild<QWidget*>(QStringLiteral("resizeGrip"));
  ASSERT_TRUE(grip && JourneyDriver::isShown(grip));
  EXPECT_LE(bottomOf(grip), areaBottom) << "the grip is below the window's bottom edge";
  const QPoint centre = grip->rect().center();
  ASSERT_TRUE(app.moveMouseTo(grip, centre));
  QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, centre);
  for (int step = 1; step <= 5; ++step) {
    QTest::mouseMove(grip, centre + QPoint(0, 100 * step));
    app.settle();
  }
  QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, centre + QPoint(0, 500));
  app.settle();
  EXPECT_EQ(bottomOf(frame), areaBottom - 8) << "the stretched window runs under the window's bottom edge";
}

INSTANTIATE_TEST_SUITE_P(Widths, SessionDetailWindowJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
