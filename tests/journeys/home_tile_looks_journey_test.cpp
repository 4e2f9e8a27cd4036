// Home on the light theme, chosen by the top bar's button as a user does: the performance tile (added
// from Add widget) and the readiness tile (from the palette) over an imported run. Every text of
// both reads on the tile at a body text's contrast, the Load/Power toggle too; the readiness
// tile's texts neither overlap nor stand outside the tile; in edit mode the tile's "…" leaves the
// toggle free.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include "l10n/texts/home_texts.h"

#include <algorithm>
#include <cmath>

#include "features/home/controllers/home_page_controller.h"
#include "features/home/dashboard_widget/performance/performance_widget_content.h"
#include "features/home/dashboard_widget/readiness/readiness_widget_content.h"
#include "features/home/dashboard_widget/widgets/segmented_choice.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

namespace vadavuv::test {
namespace {

// WCAG 2: relative luminance and contrast of two opaque colours.
double luminanceOf(const QColor& c) {
  const auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
double contrastOf(const QColor& a, const QColor& b) {
  const double la = luminanceOf(a), lb = luminanceOf(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// A colour with its alpha as it is seen over `ground`.
QColor over(const QColor& c, const QColor& ground) {
  const double a = c.alphaF();
  return QColor::fromRgbF(float(c.redF() * a + ground.redF() * (1 - a)), float(c.greenF() * a + ground.greenF() * (1 - a)),
                          float(c.blueF() * a + ground.blueF() * (1 - a)));
}

// Every shown plain-text label inside `root` reads on `ground` at 4.5 : 1.
void expectLabelsReadable(QWidget* root, const QColor& ground) {
  for (auto* label : root->findChildren<QLabel*>()) {
    if (!JourneyDriver::isShown(label) || label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
    const QColor ink = over(label->palette().color(QPalette::WindowText), ground);
    EXPECT_GE(contrastOf(ink, ground), 4.5) << "\"" << label->text().toStdString() << "\" in " << ink.name().toStdString()
                                            << " on " << ground.name().toStdString();
  }
}

class HomeTileLooksJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(HomeTileLooksJourney, PerformanceAndReadinessReadOnTheLightThemeAndKeepClearOfTheActions) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return !home->dashboards().isLoading(); }));
  const QString run = writeMorningRunFit(app.home());
  ASSERT_FALSE(run.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, run));
  ASSERT_FALSE(storedSessionId(app).isEmpty());
  ASSERT_TRUE(importNoticeGone(app));

  // The top bar's theme button, as a user switches.
  if (ui::ThemeController::instance().isDarkMode()) {
    ASSERT_TRUE(app.click("topBarThemeButton"));
  }
  ASSERT_TRUE(app.waitFor([&] { return !ui::ThemeController::instance().isDarkMode(); }));

  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Performance Management");
    ASSERT_TRUE(app.click("Save", dialog));
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.goByPalette("readiness", "Add Readiness widget"));
  app.quiet();
  app.settle();

  home::PerformanceWidgetContent* performance = nullptr;
  home::ReadinessWidgetContent* readiness = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    performance = app.first<home::PerformanceWidgetContent>();
    readiness = app.first<home::ReadinessWidgetContent>();
    return performance && readiness && readiness->state() != home::ReadinessWidgetContent::State::loading &&
           performance->pane() &&
           qobject_cast<home::PmcWidgetContent*>(performance->pane())->state() != home::PmcWidgetContent::State::loading;
  })) << "Home shows no performance and readiness tiles with their content";
  app.settle();

  const QColor ground = ui::currentTheme().colorScheme.surfaceContainerLow;
  {
    SCOPED_TRACE("performance");
    expectLabelsReadable(performance, ground);
    auto* toggle = performance->findChild<home::SegmentedChoice*>();
    ASSERT_TRUE(toggle);
    for (int i = 0; i < toggle->count(); ++i) {
      QPushButton* segment = toggle->segment(i);
      // What the segment draws: its text over its own fill (none: the tile).
      const QImage face = segment->grab().toImage();
      const QColor fill = over(face.pixelColor(face.width() / 2, 2), ground);
      const QColor text = segment->palette().color(QPalette::ButtonText);
      QColor drawn = text;
      // The style sheet's colour wins over the palette: read it from the sheet.
      const QString sheet = segment->styleSheet();
      const QString rule = segment->isChecked() ? sheet.section("QPushButton:checked{", 1).section('}', 0, 0)
                                                : sheet.section('}', 0, 0);
      const QString colour = rule.section("color:", 1).section(';', 0, 0);
      if (!colour.isEmpty()) drawn = QColor(colour);
      EXPECT_GE(contrastOf(over(drawn, fill), fill), 4.5) << segment->text().toStdString();
    }
  }
  {
    SCOPED_TRACE("readiness");
    expectLabelsReadable(readiness, ground);
    // The texts neither overlap nor leave the tile.
    QWidget* tile = readiness->parentWidget();
    while (tile && !tile->objectName().startsWith("homeWidgetTile_")) tile = tile->parentWidget();
    ASSERT_TRUE(tile);
    std::vector<std::pair<QLabel*, QRect>> shown;
    for (auto* label : readiness->findChildren<QLabel*>()) {
      if (!JourneyDriver::isShown(label) || label->text().isEmpty()) continue;
      const QRect r(label->mapTo(tile, QPoint(0, 0)), label->size());
      EXPECT_TRUE(tile->rect().contains(r)) << "\"" << label->text().toStdString() << "\" is cut by the tile";
      // A label shows its text whole (a wrapped one within its height).
      const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000),
                                                             label->wordWrap() ? Qt::TextWordWrap : 0, label->text());
      EXPECT_LE(needed.height(), label->height() + 1) << "\"" << label->text().toStdString() << "\" is cut";
      if (!label->wordWrap()) {
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width() + 1)
            << "\"" << label->text().toStdString() << "\" is cut";
      }
      for (const auto& [other, rect] : shown)
        EXPECT_FALSE(rect.intersects(r)) << "\"" << label->text().toStdString() << "\" lies over \""
                                         << other->text().toStdString() << "\"";
      shown.emplace_back(label, r);
    }
  }

  // Edit mode: the tile's actions button stays up, clear of the toggle.
  // (A widget added on the desktop leaves the grid in edit mode already.)
  if (!home->dashboards().isEditMode.value()) {
    ASSERT_TRUE(app.goByPalette("edit dashboard", "Edit dashboard"));
  }
  ASSERT_TRUE(app.waitFor([&] { return home->dashboards().isEditMode.value(); }));
  app.settle();
  performance = app.first<home::PerformanceWidgetContent>();
  ASSERT_TRUE(performance);
  QWidget* tile = performance->parentWidget();
  while (tile && !tile->objectName().startsWith("homeWidgetTile_")) tile = tile->parentWidget();
  ASSERT_TRUE(tile);
  QWidget* actions = app.find("widgetActionsButton", tile);
  ASSERT_TRUE(actions) << "edit mode shows no actions button on the tile";
  auto* toggle = performance->findChild<home::SegmentedChoice*>();
  ASSERT_TRUE(toggle);
  const QRect toggleRect(toggle->mapTo(tile, QPoint(0, 0)), toggle->size());
  const QRect actionsRect(actions->mapTo(tile, QPoint(0, 0)), actions->size());
  EXPECT_FALSE(toggleRect.intersects(actionsRect)) << "the \"…\" covers the Load/Power toggle";

  // Out of edit mode the toggle takes its press and the power pane shows.
  home->dashboards().setEditMode(false);
  app.settle();
  performance = app.first<home::PerformanceWidgetContent>();
  ASSERT_TRUE(performance);
  ASSERT_TRUE(app.click(app.find<QPushButton>(l10n::uiText(l10n::HomeText::homePmcPower), performance)));
  ASSERT_TRUE(app.waitFor([&] { return app.first<home::PowerCurveDashboardPane>(performance) != nullptr; })) << "Power did not take the press";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeTileLooksJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
