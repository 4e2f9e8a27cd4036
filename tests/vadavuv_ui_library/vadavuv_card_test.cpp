/*
 * Checks the library's small building blocks one at a time: card, settings section and tile, form
 * row, constrained frame, list tile, info box, progress indicator and icons. Tests build a widget
 * directly, change its state through setters or synthetic events, and then read back colours,
 * geometry or child widgets looked up by object name. Many widgets here are not shown, so where a
 * result depends on layout, painting or a timer the test drives that step itself before measuring.
 * Colour expectations for the card and list tile come from the current theme and component kit, so
 * they follow a change of palette; the icon tests fix exact values.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <QEnterEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/form/form_row.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/form/ios_settings_section.h"
#include "vadavuv_ui_library/info_box/vadavuv_text_info_box.h"
#include "vadavuv_ui_library/loading_indicator/vadavuv_progress_indicator.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_constrained_frame.h"
#include "vadavuv_ui_library/utils/layout_list_tile.h"
#include "vadavuv_ui_library/vadavuv_icon/sport_type_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/widget_test_helpers.h"

namespace vadavuv::ui {
namespace {

// Delivers the enter or leave event straight to the widget with sendEvent, which returns after the
// handler has run. The hover state can therefore be checked on the next line, with no real cursor
// and no shown window.
void hover(QWidget* w, bool in) {
  if (in) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(w, &e);
  } else {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
  }
}

TEST(VadavuvCard, BorderColourBySelectionAndHover) {
  QWidget window;
  window.resize(900, 400);
  auto* card = new VadavuvCard(new QLabel("x"), &window);
  const QColor kitBorder = currentComponentKit().colors.border;
  const QColor primary = currentTheme().colorScheme.primary;
  // At 900 px wide, neither selected nor hovered, the card uses the kit's neutral border. The
  // steps below change one condition at a time, so their order matters: each expectation builds on
  // the state left before it.
  EXPECT_EQ(card->borderColor(), kitBorder);
  card->setSelected(true);
  hover(card, true);
  EXPECT_EQ(card->borderColor(), primary);  // hover highlight off: selection stays
  card->setHoverHighlight(true);
  // With the highlight switched on, hover outranks selection. The card was already hovered when
  // the setting changed, so the colour has to follow without a new enter event.
  EXPECT_EQ(card->borderColor(), currentTheme().colorScheme.outlineVariant);
  hover(card, false);
  EXPECT_EQ(card->borderColor(), primary);
  EXPECT_EQ(card->borderWidth(), 1);
  // Only the window is resized, and it has no layout to pass the change on, so the border width
  // must come from the window's width: 1 at 900 px, 2 at 500 px.
  window.resize(500, 400);
  EXPECT_EQ(card->borderWidth(), 2);
}

TEST(IosSettingsSection, SeparatorsBetweenChildrenAndUpperCaseHeader) {
  // Counts separators by object name. They stand between children, so n children give n - 1: one
  // gives 0, three give 2, and an empty section must give 0 rather than -1.
  const auto separators = [](const IosSettingsSection& s) { return s.findChildren<QWidget*>("sectionSeparator").size(); };
  IosSettingsSection one("General", {new QLabel("a")});
  EXPECT_EQ(separators(one), 0);
  auto* header = one.findChild<QLabel*>("sectionHeader");
  ASSERT_TRUE(header);
  EXPECT_EQ(header->text(), "GENERAL");
  IosSettingsSection three("", {new QLabel("a"), new QLabel("b"), new QLabel("c")}, "Footer");
  EXPECT_EQ(separators(three), 2);
  EXPECT_FALSE(three.findChild<QLabel*>("sectionHeader")) << "no header without a title";
  IosSettingsSection none("x", {});
  EXPECT_EQ(separators(none), 0);
}

TEST(IosSettingsListTile, TrailingPartByType) {
  IosSettingsListTile::Options toggle;
  toggle.title = "Sync";
  toggle.type = IosSettingsListTileType::toggle;
  // Collects each reported value instead of a flag, so a second, unwanted callback from one click
  // would also fail the comparison.
  std::vector<bool> reported;
  toggle.onSwitchChanged = [&](bool v) { reported.push_back(v); };
  IosSettingsListTile t(toggle);
  auto* toggleSwitch = t.findChild<IosSwitch*>(QStringLiteral("settingsTileSwitch"));
  ASSERT_NE(toggleSwitch, nullptr);
  EXPECT_FALSE(toggleSwitch->isChecked());  // no value counts as off
  testing::sendClick(toggleSwitch);
  EXPECT_EQ(reported, std::vector<bool>{true});

  IosSettingsListTile::Options info;
  info.type = IosSettingsListTileType::info;
  // Returns null when the tile has no value label. The pointer belongs to the tile, so with a
  // temporary tile, as just below, it may be used only within that same expression.
  const auto valueOf = [](const IosSettingsListTile& tile) {
    return tile.findChild<QLabel*>(QStringLiteral("settingsTileValue"));
  };
  EXPECT_FALSE(valueOf(IosSettingsListTile(info)));
  info.valueText = "1.0";
  IosSettingsListTile infoWithValue(info);
  ASSERT_TRUE(valueOf(infoWithValue));
  EXPECT_EQ(valueOf(infoWithValue)->text(), "1.0");

  IosSettingsListTile::Options nav;
  nav.type = IosSettingsListTileType::navigation;
  // Built before onTap and valueText are filled in, so this tile shows the chevron alone; the tile
  // made later from the same options shows the text as well.
  IosSettingsListTile chevronOnly(nav);
  EXPECT_TRUE(chevronOnly.findChild<QWidget*>(QStringLiteral("settingsTileChevron")));
  EXPECT_FALSE(valueOf(chevronOnly));
  int taps = 0;
  nav.onTap = [&] { ++taps; };
  nav.valueText = "English";
  IosSettingsListTile withValue(nav);
  withValue.resize(300, 44);
  ASSERT_TRUE(valueOf(withValue));
  EXPECT_EQ(valueOf(withValue)->text(), "English");
  // The click lands near the tile's top left corner, away from the chevron and value, so the tile
  // itself has to react to taps and not just its trailing part.
  testing::sendClick(&withValue, QPoint(5, 5));
  EXPECT_EQ(taps, 1);
  EXPECT_GE(withValue.minimumHeight(), 44);
}

TEST(FormRow, LabelStaysAtStartWithoutControl) {
  // A null control is allowed. The label must then keep its natural width at the 16 px inset,
  // instead of being stretched or centred over the 400 px row.
  FormRow row(new QLabel("Name"), nullptr);
  row.resize(400, 44);
  row.show();
  auto* label = row.findChild<QLabel*>();
  EXPECT_EQ(label->x(), 16);
  EXPECT_LT(label->width(), 200);
}

TEST(VadavuvConstrainedFrame, LimitsChildTo800AndPads8) {
  struct Case {
    int width;
    int childWidth;
  };
  // At 1200 px the limit of 800 applies and leaves (1200 - 800) / 2 = 200 on the left. At 500 px
  // the padding decides: 500 - 2 * 8 = 484, which leaves 8.
  for (const Case& c : {Case{1200, 800}, Case{500, 484}}) {
    auto* child = new QLabel("content");
    VadavuvConstrainedFrame frame(child);
    frame.resize(c.width, 600);
    frame.show();
    // The child gets its final geometry from the layout, so pending events are run before its
    // width and position are read.
    test::processPendingEvents();
    EXPECT_EQ(child->width(), c.childWidth) << c.width;
    const int left = child->mapTo(&frame, QPoint(0, 0)).x();
    EXPECT_EQ(left, (c.width - c.childWidth) / 2) << c.width;
  }
}

TEST(VadavuvListTile, HoverAndSelectedColours) {
  VadavuvListTile tile("Garmin", "Connected");
  EXPECT_EQ(tile.effectiveHoverColor(), currentTheme().hoverColor);
  // The tile stays hovered from here to the end. That makes the last check a question of priority:
  // the selected colour must win over the hover colour while both conditions hold.
  hover(&tile, true);
  EXPECT_EQ(tile.backgroundColor(), currentTheme().hoverColor);
  tile.setHoverColor(QColor(Qt::red));
  EXPECT_EQ(tile.backgroundColor(), QColor(Qt::red));
  tile.setSelectedTileColor(QColor(Qt::blue));
  tile.setSelected(true);
  EXPECT_EQ(tile.backgroundColor(), QColor(Qt::blue));
}

TEST(VadavuvTextInfoBox, TextAloneWithoutTitle) {
  VadavuvTextInfoBox plain("", "Read-only");
  // An empty title creates no label at all, so callers of titleLabel() have to allow for null.
  EXPECT_EQ(plain.titleLabel(), nullptr);
  plain.resize(300, 100);
  plain.show();
  EXPECT_EQ(plain.textLabel()->y(), 12);  // padding only, no gap above
  VadavuvTextInfoBox titled("Note", "Read-only");
  ASSERT_NE(titled.titleLabel(), nullptr);
  EXPECT_EQ(titled.titleLabel()->font().weight(), QFont::Bold);
}

// A QProgressBar whose minimum and maximum are both 0 shows a busy state, so the maximum tells the
// two modes apart. The sequence goes busy, determinate and busy again, which proves that setValue
// switches in both directions.
TEST(VadavuvProgressIndicator, ZeroOrNaNIsIndeterminate) {
  VadavuvProgressIndicator p("Backing up", 0);
  EXPECT_EQ(p.bar()->maximum(), 0) << "a busy bar, no amount";
  p.setValue(0.5);
  EXPECT_GT(p.bar()->maximum(), 0);
  EXPECT_EQ(p.bar()->value(), p.bar()->maximum() / 2);
  p.setValue(std::nan(""));
  EXPECT_EQ(p.bar()->maximum(), 0);
}

// A new value is drawn in the next frame with the caller's other changes: painting the window at
// once, inside the caller's work, drew an import dialog twice for every progress report.
TEST(VadavuvProgressIndicator, ANewValueIsDrawnInTheNextFrameNotAtOnce) {
  QWidget window;
  auto* p = new VadavuvProgressIndicator("Importing", 0.1, &window);
  window.resize(300, 60);
  p->setGeometry(0, 0, 300, 60);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Runs the events left over from showing the window, so that its first paints are over before
  // the counter is installed.
  QCoreApplication::processEvents();
  int paints = 0;
  // Counts paint events on their way to the bar. Returning false lets each event through, so the
  // bar still paints as usual. The counter holds a reference to the local count and must not
  // outlive it.
  struct PaintCounter : QObject {
    int& n;
    explicit PaintCounter(int& count) : n(count) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++n;
      return false;
    }
  } counter(paints);
  p->bar()->installEventFilter(&counter);
  p->setValue(0.9);
  EXPECT_EQ(paints, 0);
  // The value is stored at once even though the drawing waits. The bar counts in thousandths here,
  // so 0.9 becomes 900.
  EXPECT_EQ(p->bar()->value(), 900);
  // Delivers the queued update request that setValue left behind; the paint is expected only now.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_GE(paints, 1);
  p->bar()->removeEventFilter(&counter);
}

// The bar draws itself: the value's share of its width in the highlight, the rest in the track;
// an indeterminate bar is filled whole.
TEST(VadavuvProgressIndicator, TheBarFillsTheValuesShareOfItsWidth) {
  // The filled part is value * 400, so 0.25 gives 100 columns and 0.9 gives 360. A value of 0.0 is
  // indeterminate and therefore gives all 400, not none.
  struct Case {
    double value;
    int filled;  // columns of a 400 px bar
  };
  for (const Case c : {Case{0.25, 100}, Case{0.5, 200}, Case{0.9, 360}, Case{1.0, 400}, Case{0.0, 400}}) {
    SCOPED_TRACE(c.value);
    VadavuvProgressIndicator p("Importing", c.value);
    // Pure red and blue make each column easy to classify. Base and Window both get the track
    // colour, so the test does not depend on which of the two roles the bar reads.
    QPalette palette = p.bar()->palette();
    palette.setColor(QPalette::Highlight, QColor(220, 0, 0));
    palette.setColor(QPalette::Base, QColor(0, 0, 220));
    palette.setColor(QPalette::Window, QColor(0, 0, 220));
    p.bar()->setPalette(palette);
    p.resize(400, 60);
    // The indicator is not shown, so its layout is run by hand; without this the bar might not yet
    // have the 400 px the column counts assume.
    p.layout()->activate();
    ASSERT_EQ(p.bar()->width(), 400);
    const QImage shot = p.bar()->grab().toImage();
    int value = 0, track = 0;
    for (int x = 0; x < shot.width(); ++x) {
      // Samples one row near the top of the bar. A blended pixel at an edge may match neither
      // colour, which the tolerance of 4 columns absorbs.
      const QColor inner = shot.pixelColor(x, 2);
      if (inner.red() > 150 && inner.blue() < 100) ++value;
      if (inner.blue() > 150 && inner.red() < 100) ++track;
    }
    // Give or take the rounded ends.
    EXPECT_NEAR(value, c.filled, 4);
    EXPECT_NEAR(track, 400 - c.filled, 4);
  }
}

// A status that wraps onto a second line reaches the layout holding the indicator in the same
// pass: the layout no longer places everything with the old height and then all of it again.
TEST(VadavuvProgressIndicator, ALongerLabelIsLaidOutInTheSamePassAsItsNeighbours) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* above = new QLabel("Files");
  auto* p = new VadavuvProgressIndicator("Importing", 0.5);
  column->addWidget(above);
  column->addWidget(p);
  column->addStretch(1);
  window.resize(240, 400);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();
  // The height while the label fits on one line is the baseline for the growth expected below.
  const int oneLine = p->height();
  p->setLabel("Imported 300 training sessions, Imported 3650 daily activity records, Imported 3650 sleep records");
  above->setText("4335 / 4335 files");
  // Only the window's own layout request: the one the indicator's own layout would post later
  // is not delivered.
  QCoreApplication::sendPostedEvents(&window, QEvent::LayoutRequest);
  EXPECT_GT(p->height(), oneLine);
  // Growing is not enough: the height must already be the one the new text needs at this width, or
  // a second layout pass would still have to correct it.
  EXPECT_EQ(p->height(), p->heightForWidth(p->width()));
}

TEST(SportTypeIcon, GlyphsAndColours) {
  // Rowing and swimming share one glyph, so the colour is what tells them apart and must differ.
  EXPECT_EQ(SportTypeIcon::glyphFor(WorkoutType::rowing), SportTypeIcon::glyphFor(WorkoutType::swim));
  EXPECT_NE(SportTypeIcon::getDefaultColor(WorkoutType::rowing),
            SportTypeIcon::getDefaultColor(WorkoutType::swim));
  EXPECT_EQ(codePoint(SportTypeIcon::glyphFor(WorkoutType::run)), 0xE1B4);
  EXPECT_EQ(codePoint(SportTypeIcon::glyphFor(WorkoutType::xcSki)), 0xE165);
  EXPECT_EQ(codePoint(SportTypeIcon::glyphFor(WorkoutType::xTrain)), 0xE180);
  // rgba() packs the colour as 0xAARRGGBB; the leading FF means the default colours are opaque.
  EXPECT_EQ(SportTypeIcon::getDefaultColor(WorkoutType::walk).rgba(), 0xFF43A047u);
  EXPECT_EQ(SportTypeIcon::getDefaultColor(WorkoutType::other).rgba(), 0xFF757575u);
}

TEST(VadavuvIconSvg, AssetsByBrightness) {
  const VadavuvSvgAsset darkAi = svgAssetFor(VadavuvSvgVariant::aiAssistant, true);
  EXPECT_EQ(darkAi.path, "assets/icons/ai_assistant_white.svg");
  // The tint is optional. It is read here without a check because this variant has one in both
  // modes, while the bike below has none and must be tested first.
  EXPECT_EQ(darkAi.tint->rgba(), 0xFFFECACAu);
  const VadavuvSvgAsset lightAi = svgAssetFor(VadavuvSvgVariant::aiAssistant, false);
  EXPECT_EQ(lightAi.path, "assets/icons/ai_assistant.svg");
  EXPECT_EQ(lightAi.tint->rgba(), 0xFFC2185Bu);
  EXPECT_EQ(svgAssetFor(VadavuvSvgVariant::sleep, true).path,
            svgAssetFor(VadavuvSvgVariant::sleep, false).path);
  EXPECT_FALSE(svgAssetFor(VadavuvSvgVariant::bike, true).tint.has_value());
}

TEST(VadavuvIconSvgBouncySpinAnimated, EachCyclePausesBeforeTheNext) {
  VadavuvIconSvgBouncySpinAnimated icon;
  // The first cycle starts in the constructor. Finishing its animations leads into a pause of 200
  // ms, and only the pause timer's timeout starts cycle 2.
  EXPECT_EQ(icon.cyclesStarted(), 1);
  test::finishAnimations(&icon);
  EXPECT_EQ(icon.cyclesStarted(), 1);  // pausing
  // The lookup works because the timer is a child of the icon, which is also what ends the pause
  // when the icon is deleted.
  auto* pause = icon.findChild<QTimer*>();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->isActive());
  EXPECT_EQ(pause->interval(), 200);
  test::fireTimers(&icon);
  EXPECT_EQ(icon.cyclesStarted(), 2);
}

TEST(VadavuvIconSvgBouncySpinAnimated, RemovedIconStartsNoFurtherCycle) {
  auto* icon = new VadavuvIconSvgBouncySpinAnimated();
  EXPECT_EQ(icon->cyclesStarted(), 1);
  test::finishAnimations(icon);
  // QPointer becomes null when the timer is destroyed, so it can be examined after the icon is
  // gone; a plain pointer would dangle.
  QPointer<QTimer> pause = icon->findChild<QTimer*>();
  ASSERT_TRUE(pause && pause->isActive());
  delete icon;  // the pending pause dies with it
  EXPECT_TRUE(pause.isNull());
  // Runs whatever is still queued, so that a leftover callback reaching for the deleted icon would
  // show up here rather than in a later test.
  test::processPendingEvents();
}

}  // namespace
}  // namespace vadavuv::ui
