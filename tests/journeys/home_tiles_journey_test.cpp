// Home's tiles: a new Query Value tile, at its default size, shows its title and its whole number.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

#include "common_components/widget_editor/widget_header_editor.h"
#include "features/home/controllers/home_page_controller.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/vadavuv_widgets/query_value/query_value_widget.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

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
    auto* preview = app.find("widgetPreview", dialog);
    ASSERT_TRUE(preview);
    // The tile builds its frame again when its content changes: the title shown, not a gone one.
    const auto previewTitle = [&] {
      for (auto* title : preview->findChildren<QLabel*>(QStringLiteral("tileTitle")))
        if (JourneyDriver::isShown(title)) return title->text();
      return QString();
    };
    // Named after its type until a metric names it; no "New Widget".
    EXPECT_TRUE(app.waitFor([&] { return previewTitle() == QLatin1String("Query Value"); })) << previewTitle().toStdString();
    pickMetric(app, field, QStringLiteral("training.duration"));
    app.settle();
    EXPECT_TRUE(app.waitFor([&] { return previewTitle() == QLatin1String("Duration"); })) << previewTitle().toStdString();
    // A title typed reaches the preview as it is typed, with no save icon to press.
    ui::components::WidgetHeaderEditor* header = nullptr;
    for (auto* h : dialog->findChildren<ui::components::WidgetHeaderEditor*>())
      if (JourneyDriver::isShown(h)) header = h;
    ASSERT_TRUE(header) << "the form shows no title";
    auto* title = header->findChild<ui::VadavuvTextFieldWithSave*>("widgetTitleField");
    ASSERT_TRUE(title);
    ASSERT_TRUE(app.type(title->field(), "Weekly time"));
    app.settle();
    EXPECT_EQ(previewTitle(), "Weekly time");
    EXPECT_FALSE(JourneyDriver::isShown(title->saveButton()));
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return home->currentDashboardWidgets().size() == 1; }));
  const auto saved = home->currentDashboardWidgets().front();
  EXPECT_EQ(saved.title, "Weekly time");
  // Two rows high, so the tile shows its title.
  EXPECT_EQ(saved.layout.width, 2);
  EXPECT_EQ(saved.layout.height, 2);
  ui::QueryValueWidget* value = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    value = app.first<ui::QueryValueWidget>();
    return value && value->values().value.has_value();
  })) << "the tile shows no value";
  app.settle();
  QWidget* tile = value;
  while (tile && tile->objectName() != QLatin1String("vadavuvWidgetWidget")) tile = tile->parentWidget();
  ASSERT_TRUE(tile);
  auto* title = tile->findChild<QLabel*>(QStringLiteral("tileTitle"));
  EXPECT_TRUE(title && JourneyDriver::isShown(title) && title->text() == QLatin1String("Weekly time"))
      << "the tile hides its title";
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

  // Ctrl+R on Home: the tiles fetch again (nothing connected to synchronise first).
  // The fetches the new tile and the import asked for have run first.
  app.fireTimers(app.window());
  app.settle();
  const int before = home->dataRefresh().reloads.value();
  app.fireTimers(app.window());
  app.settle();
  ASSERT_EQ(home->dataRefresh().reloads.value(), before) << "the tiles still fetch without a Ctrl+R";
  ASSERT_TRUE(app.press(Qt::Key_R, Qt::ControlModifier));
  EXPECT_TRUE(app.waitFor([&] { return home->dataRefresh().reloads.value() > before; })) << "Ctrl+R fetched nothing";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeTilesJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
