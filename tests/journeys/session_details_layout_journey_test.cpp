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

#include <algorithm>

#include "features/training/screens/components/session_laps_table.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/training_file_steps.h"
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

}  // namespace
}  // namespace vadavuv::test
