#include "navigation/mobile/speed_dial_fab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QVariantAnimation>

#include "support/event_driving.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::navigation {
namespace {

void pressAt(QWidget* widget, const QPointF& at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

struct Dial {
  Dial() {
    fab = std::make_unique<SpeedDialFab>(std::vector<SpeedDialItem>{
        {ui::LucideIcon::plus, [this](QWidget* context) { ran.push_back({0, context}); }, QStringLiteral("New template")},
        {ui::LucideIcon::calendarDays, [this](QWidget* context) { ran.push_back({1, context}); },
         QStringLiteral("Schedule")}});
    fab->show();
  }
  std::unique_ptr<SpeedDialFab> fab;
  std::vector<std::pair<int, QWidget*>> ran;
};

// The colour drawn inside an item's circle at `centre`, below its glyph.
QColor circleColourAt(SpeedDialFab& fab, const QPointF& centre) {
  return fab.grab().toImage().pixelColor(centre.toPoint() + QPoint(0, SpeedDialFab::kItemSize / 2 - 4));
}

// Two items make a 296 px box; expanded, the items stand 72 and 128 px above the main button,
// collapsed they lie hidden under it.
TEST(SpeedDialFab, FansItsItemsUpwardsAndFoldsThemBack) {
  Dial d;
  EXPECT_EQ(d.fab->size(), QSize(200, 296));
  EXPECT_FALSE(d.fab->isExpanded());
  const QPointF main = d.fab->mainButtonCentre();
  EXPECT_EQ(main, QPointF(200 - 28, 296 - 28));
  EXPECT_EQ(d.fab->itemCentre(0), main);
  EXPECT_EQ(circleColourAt(*d.fab, main - QPointF(0, 72)).rgba(), d.fab->grab().toImage().pixelColor(10, 10).rgba())
      << "a folded item is drawn where it stands when expanded";

  pressAt(d.fab.get(), main);
  EXPECT_TRUE(d.fab->isExpanded());
  EXPECT_EQ(d.fab->animation()->duration(), SpeedDialFab::kAnimationMs);
  d.fab->animation()->setCurrentTime(SpeedDialFab::kAnimationMs / 2);
  const double halfway = d.fab->itemCentre(0).y();
  EXPECT_LT(halfway, main.y());
  // Ease-out: more than half the way after half the time.
  EXPECT_LT(halfway, main.y() - 36);
  test::finishAnimations(d.fab.get());
  EXPECT_DOUBLE_EQ(d.fab->itemCentre(0).y(), main.y() - 72);
  EXPECT_DOUBLE_EQ(d.fab->itemCentre(1).y(), main.y() - 128);
  const ui::ColorScheme& scheme = ui::currentTheme().colorScheme;
  const QColor itemFill = scheme.secondaryContainer.isValid() ? scheme.secondaryContainer : scheme.secondary;
  EXPECT_EQ(circleColourAt(*d.fab, d.fab->itemCentre(1)).rgba(), itemFill.rgba()) << "the expanded item is not drawn opaque";

  pressAt(d.fab.get(), main);
  EXPECT_FALSE(d.fab->isExpanded());
  test::finishAnimations(d.fab.get());
  EXPECT_EQ(d.fab->itemCentre(1), main);
  // A press beside the buttons is left to the page below.
  pressAt(d.fab.get(), QPointF(10, 10));
  EXPECT_FALSE(d.fab->isExpanded());
}

// A tap on an item folds the dial at once and runs the item 50 ms later, with the dial.
TEST(SpeedDialFab, AnItemCollapsesTheDialThenRunsAfterItsPause) {
  Dial d;
  d.fab->toggle();
  test::finishAnimations(d.fab.get());
  pressAt(d.fab.get(), d.fab->itemCentre(1));
  EXPECT_FALSE(d.fab->isExpanded());
  EXPECT_TRUE(d.ran.empty());
  auto* delay = d.fab->findChild<QTimer*>("speedDialItemDelay");
  ASSERT_TRUE(delay);
  ASSERT_TRUE(delay->isActive());
  EXPECT_EQ(delay->interval(), SpeedDialFab::kItemDelayMs);
  test::fireTimers(d.fab.get());
  ASSERT_EQ(d.ran.size(), 1u);
  EXPECT_EQ(d.ran[0].first, 1);
  EXPECT_EQ(d.ran[0].second, d.fab.get());
  // Collapsed, the items take no taps.
  test::finishAnimations(d.fab.get());
  d.fab->tapItem(5);
  EXPECT_FALSE(delay->isActive());
}

// Expanded in either theme, each item's glyph stands out from its circle: the dark theme fills
// the items near white, where white glyphs vanished.
TEST(SpeedDialFab, ItemGlyphsStandOutFromTheirCirclesInBothThemes) {
  const bool wasDark = ui::ThemeController::instance().isDarkMode();
  for (const bool dark : {false, true}) {
    ui::ThemeController::instance().setDarkMode(dark);
    Dial d;
    d.fab->toggle();
    test::finishAnimations(d.fab.get());
    const QImage image = d.fab->grab().toImage();
    for (int i = 0; i < d.fab->itemCount(); ++i) {
      const QPoint centre = d.fab->itemCentre(i).toPoint();
      const QColor fill = image.pixelColor(centre + QPoint(0, SpeedDialFab::kItemSize / 2 - 4));
      float strongest = 0;
      for (int y = -10; y <= 10; ++y)
        for (int x = -10; x <= 10; ++x)
          strongest = std::max(strongest, std::abs(image.pixelColor(centre + QPoint(x, y)).lightnessF() - fill.lightnessF()));
      EXPECT_GT(strongest, 0.4) << "item " << i << (dark ? " in the dark theme" : " in the light theme");
    }
  }
  ui::ThemeController::instance().setDarkMode(wasDark);
}

// Over a page, the dial takes only its buttons: beside them, in its box, the page's widget gets
// the tap (an ignored press would go to the dial's parent, never to the widget under it).
TEST(SpeedDialFab, TakesThePointerOnlyOnItsButtons) {
  QWidget page;
  page.resize(400, 600);
  auto* day = new QWidget(&page);
  day->setGeometry(page.rect());
  auto* fab = new SpeedDialFab({{ui::LucideIcon::plus, [](QWidget*) {}, QStringLiteral("New template")},
                                {ui::LucideIcon::calendarDays, [](QWidget*) {}, QStringLiteral("Schedule")}},
                               &page);
  fab->move(page.width() - fab->width(), page.height() - fab->height());
  page.show();
  const auto at = [&](const QPointF& inDial) { return page.childAt(fab->mapTo(&page, inDial.toPoint())); };
  const QPointF main = fab->mainButtonCentre();
  EXPECT_EQ(at(main), fab);
  EXPECT_EQ(at(main - QPointF(0, 72)), day) << "a folded item's place takes the tap";
  EXPECT_EQ(at(QPointF(20, 20)), day) << "the top of the box takes the tap";
  EXPECT_EQ(at(main - QPointF(100, 0)), day) << "beside the button takes the tap";

  pressAt(fab, main);
  test::finishAnimations(fab);
  EXPECT_EQ(at(fab->itemCentre(0)), fab);
  EXPECT_EQ(at(fab->itemCentre(1)), fab);
  EXPECT_EQ(at(fab->itemCentre(1) - QPointF(60, 0)), day);
  fab->collapse();
  test::finishAnimations(fab);
  EXPECT_EQ(at(main - QPointF(0, 72)), day) << "folded again, the items' places take no tap";
}

}  // namespace
}  // namespace vadavuv::navigation
