// Home's tiles: a new Query Value tile, at its default size, shows its whole number.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

#include "dependency_injection/service_registry.h"
#include "features/home/controllers/home_page_controller.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/vadavuv_widgets/query_value/query_value_widget.h"

namespace vadavuv::test {
namespace {

class HomeTilesJourney : public ::testing::TestWithParam<QSize> {};

// The dialog opens on Query Value; a metric chosen and saved makes a tile of the default size,
// whose number is drawn whole inside the tile.
TEST_P(HomeTilesJourney, ANewQueryValueTileShowsItsWholeNumber) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const std::int64_t recent = QDateTime(QDate::currentDate().addDays(-2), QTime(7, 0)).toMSecsSinceEpoch();
  ASSERT_TRUE(importTrainingFile(app, writeRunFit(app.home(), recent, QStringLiteral("recent_run.fit"))));
  // The import's notice, which stands over the phone's + button, comes and is let go.
  ASSERT_TRUE(app.waitForWidget("View Session")) << "the import showed no notice";
  ASSERT_TRUE(importNoticeGone(app));
  app.settle();
  addWidget(app, [&](QWidget* dialog) {
    app.settle();
    QWidget* field = app.waitForWidget("metricField", dialog);
    ASSERT_TRUE(field) << "the Query Value form shows no metric";
    pickMetric(app, field, QStringLiteral("training.duration"));
    app.settle();
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  auto home = app.registry().tryFind<home::HomePageController>();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return home->currentDashboardWidgets().size() == 1; }));
  EXPECT_EQ(home->currentDashboardWidgets().front().layout.width, 1);
  ui::QueryValueWidget* value = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    value = app.first<ui::QueryValueWidget>();
    return value && value->values().value.has_value();
  })) << "the tile shows no value";
  app.settle();
  QLabel* number = value->valueLabel();
  ASSERT_TRUE(JourneyDriver::isShown(number));
  const QFontMetrics fm(number->font());
  const QRect drawn = fm.boundingRect(number->text());
  EXPECT_LE(fm.horizontalAdvance(number->text()), number->contentsRect().width()) << number->text().toStdString();
  EXPECT_LE(fm.height(), number->contentsRect().height()) << number->text().toStdString();
  // Nothing of the tile around it cuts the number's box.
  const QRect glyphs = QStyle::alignedRect(Qt::LeftToRight, number->alignment(), drawn.size(), number->contentsRect());
  EXPECT_EQ(number->visibleRegion().intersected(glyphs).boundingRect(), glyphs)
      << "the tile cuts the number " << number->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeTilesJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
