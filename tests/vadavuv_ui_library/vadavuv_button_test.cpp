/*
 * Checks buttons, icon buttons and the checkbox inside a window that is really shown, because
 * their sizes and tooltips depend on its width: below 600 pixels they take the compact form. A
 * test adds widgets to a Window, changes its width or the widget's settings, sends clicks and
 * reads the state back. Colours come from the shared theme controller, so a test that switches the
 * mode has to switch it back. The last test compares two drawings of a rounded outline pixel by
 * pixel.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>

#include <functional>
#include "vadavuv_ui_library/widget_test_helpers.h"
#include <QWidget>

#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/rounded_outline.h"

namespace vadavuv::ui {
namespace {

// A shown window of the given width holding the widget.
struct Window {
  // The window is shown at its width before any widget is added, so a widget is measured against a
  // known width from the start.
  explicit Window(int width) {
    window.resize(width, 300);
    new QHBoxLayout(&window);
    window.show();
  }
  template <typename W>
  W* add(W* w) {
    // The window becomes the widget's parent and deletes it at the end of the test. The pointer is
    // handed back so that creating and adding fit in one expression.
    window.layout()->addWidget(w);
    return w;
  }
  void setWidth(int width) { window.resize(width, 300); }
  QWidget window;
};

void click(QWidget* w) {
  testing::sendClick(w);
}

TEST(VadavuvButton, EnabledOnlyWithPressActionAndEnabledInput) {
  Window win(1000);
  auto* b = win.add(new VadavuvButton("Save"));
  EXPECT_FALSE(b->isEnabled());  // no press action
  int presses = 0;
  b->setOnPressed([&] { ++presses; });
  EXPECT_TRUE(b->isEnabled());
  click(b);
  EXPECT_EQ(presses, 1);
  b->setEnabledInput(false);
  EXPECT_FALSE(b->isEnabled());
  // The press action is still set, so it is the disabled state alone that keeps the count at 1.
  click(b);
  EXPECT_EQ(presses, 1);
}

// A connection to `clicked` is the button's action as much as a press action: wired either way
// before it is shown, the button is enabled and a press runs it; a connection taken away again
// before it shows leaves it disabled.
TEST(VadavuvButton, AClickedConnectionIsItsAction) {
  struct Case {
    const char* name;
    // Makes the connection and returns it, so the second half of the test can take the same
    // connection away again.
    std::function<QMetaObject::Connection(VadavuvButton*, QObject*, int&)> wire;
  };
  const Case cases[] = {
      {"a function", [](VadavuvButton* b, QObject*, int& n) {
         return QObject::connect(b, &QAbstractButton::clicked, [&n] { ++n; });
       }},
      {"a receiver's lambda", [](VadavuvButton* b, QObject* r, int& n) {
         return QObject::connect(b, &QAbstractButton::clicked, r, [&n] { ++n; });
       }},
      {"a signal by name", [](VadavuvButton* b, QObject* r, int& n) {
         auto* relay = new QAction(r);
         QObject::connect(relay, &QAction::triggered, [&n] { ++n; });
         // The signal is named without its bool, which a connection by name accepts because that
         // argument has a default. The press reaches the counter through the action's own
         // triggered signal.
         return QObject::connect(b, SIGNAL(clicked()), relay, SLOT(trigger()));
       }},
  };
  for (const Case& c : cases) {
    Window win(1000);
    QObject receiver;
    int presses = 0;
    auto* b = new VadavuvButton("Save");
    c.wire(b, &receiver, presses);
    win.add(b);
    // A widget added to a window that is already visible is shown by a queued call, so events must
    // run before the button has been shown and its enabled state can be read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(b->isEnabled()) << c.name;
    click(b);
    EXPECT_EQ(presses, 1) << c.name;
    // setEnabledInput(false) still wins.
    b->setEnabledInput(false);
    EXPECT_FALSE(b->isEnabled()) << c.name;

    auto* unwired = new VadavuvButton("Save");
    // Made and removed before the button is shown, so what counts is the connections there at that
    // moment and not whether one was ever made.
    QObject::disconnect(c.wire(unwired, &receiver, presses));
    win.add(unwired);
    QCoreApplication::processEvents();
    EXPECT_FALSE(unwired->isEnabled()) << c.name;
  }
}

TEST(VadavuvButton, TooltipRules) {
  Window win(1000);
  auto* b = win.add(new VadavuvButton("Save"));
  b->setTooltipText("Saves");
  // No press action alone keeps the tooltip on a regular window.
  EXPECT_EQ(b->toolTip(), "Saves");
  b->setOnPressed([] {});
  EXPECT_EQ(b->toolTip(), "Saves");
  win.setWidth(500);
  // The text is kept while the compact form hides it: widening the window below brings it back
  // without setting it again.
  EXPECT_TRUE(b->toolTip().isEmpty());
  win.setWidth(1000);
  EXPECT_EQ(b->toolTip(), "Saves");
  b->setEnabledInput(false);
  // Switching the button off by its input removes the tooltip, while merely lacking a press
  // action, as at the start, does not.
  EXPECT_TRUE(b->toolTip().isEmpty());
}

TEST(VadavuvButton, CompactMetricsBelow600Pixels) {
  struct Case {
    int width;
    int buttonHeight, destructiveHeight, textHeight;
    qreal caption, destructiveCaption;
  };
  // 600 is the first regular width and 599 the last compact one. In compact form the destructive
  // button stays smaller than the other two, 40 high against 44, with a caption of 13 against 14.
  const Case cases[] = {{600, 30, 30, 30, 11, 11}, {599, 44, 40, 44, 14, 13}};
  for (const Case& c : cases) {
    Window win(c.width);
    auto* b = win.add(new VadavuvButton("Save"));
    auto* d = win.add(new VadavuvButtonDestructive("Delete"));
    auto* t = win.add(new VadavuvTextButton("More"));
    EXPECT_EQ(b->metrics().height, c.buttonHeight) << c.width;
    EXPECT_EQ(b->sizeHint().height(), c.buttonHeight) << c.width;
    EXPECT_EQ(d->metrics().height, c.destructiveHeight) << c.width;
    EXPECT_EQ(t->metrics().height, c.textHeight) << c.width;
    EXPECT_EQ(b->metrics().captionSize, c.caption) << c.width;
    EXPECT_EQ(d->metrics().captionSize, c.destructiveCaption) << c.width;
  }
}

TEST(VadavuvButton, CaptionColourFollowsBrightnessNotBackground) {
  Window win(1000);
  auto* b = win.add(new VadavuvButton("Delete"));
  // The fill stays this red in both modes while the caption goes from black in dark mode to white
  // in light mode, so it is not worked out from the fill.
  b->setBackgroundColor(QColor(0xFFEF4444u));
  ThemeController::instance().setDarkMode(true);
  EXPECT_EQ(b->captionColor().rgba(), 0xFF000000u);
  EXPECT_EQ(b->fillColor().rgba(), 0xFFEF4444u);
  ThemeController::instance().setDarkMode(false);
  EXPECT_EQ(b->captionColor().rgba(), 0xFFFFFFFFu);
  // There is no fixture to restore the mode here. The checks above do not end the test when they
  // fail, so this line is reached either way.
  ThemeController::instance().setDarkMode(true);
}

TEST(VadavuvButton, AlwaysEnabledKitButtonsIgnorePressWithoutAction) {
  Window win(1000);
  auto* d = win.add(new VadavuvButtonDestructive("Reject"));
  auto* t = win.add(new VadavuvTextIconButton(LucideIcon::plus, "Add"));
  EXPECT_TRUE(d->isEnabled());
  EXPECT_TRUE(t->isEnabled());
  click(d);  // nothing to run, nothing breaks
  int presses = 0;
  t->setOnPressed([&] { ++presses; });
  click(t);
  EXPECT_EQ(presses, 1);
}

TEST(VadavuvTextButton, GivenPaddingHoldsInBothLayouts) {
  for (int width : {1000, 500}) {
    Window win(width);
    auto* t = win.add(new VadavuvTextButton("Go"));
    // The regular and the compact form each have metrics of their own; a padding set by the caller
    // must replace it in both.
    t->setPadding(QMargins(3, 1, 3, 1));
    EXPECT_EQ(t->metrics().padding, QMargins(3, 1, 3, 1)) << width;
  }
}

TEST(VadavuvIconButton, BoxAndIconSizes) {
  struct Case {
    qreal iconSize;
    int width;
    int box;
    qreal icon;
  };
  // In the regular rows the box is 10 larger than the icon: 16 gives 26 and 10 gives 20. In the
  // compact rows the box is 38 throughout, and the icon is drawn larger than asked: 16 and 18 both
  // become 20, and 20 becomes 22.
  const Case cases[] = {{16, 1000, 26, 16}, {16, 500, 38, 20}, {18, 500, 38, 20},
                        {20, 500, 38, 22},  {10, 1000, 20, 10}};
  for (const Case& c : cases) {
    Window win(c.width);
    auto* b = win.add(new VadavuvIconButton(LucideIcon::x, c.iconSize, false));
    EXPECT_EQ(b->boxSize(), c.box) << c.iconSize << " " << c.width;
    EXPECT_EQ(b->drawnIconSize(), c.icon) << c.iconSize << " " << c.width;
    // No events have run since the button was added, so it has to take on its box size by itself
    // and not wait for the layout.
    EXPECT_EQ(b->size(), QSize(c.box, c.box));
  }
}

TEST(VadavuvIconButton, DisabledIsDimmedIgnoresPressesAndHasNoTooltip) {
  Window win(1000);
  auto* b = win.add(new VadavuvIconButton(LucideIcon::trash, 16, true));
  int presses = 0;
  b->setOnPressed([&] { ++presses; });
  b->setColor(QColor(0xFF1E88E5u));
  b->setTooltipText("Delete");
  EXPECT_EQ(b->toolTip(), "Delete");
  click(b);
  EXPECT_EQ(presses, 1);

  b->setEnabledInput(false);
  // The disabled look wins over the blue set above: the icon takes the theme's surface text colour
  // at half opacity.
  EXPECT_EQ(b->effectiveIconColor().rgba(),
            withOpacity(currentTheme().colorScheme.onSurface, 0.5).rgba());
  EXPECT_TRUE(b->toolTip().isEmpty());
  click(b);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);  // borderless keeps the click cursor
}

TEST(VadavuvIconButton, DestructiveUsesGivenColourAndRedHover) {
  Window win(1000);
  auto* b = win.add(new VadavuvIconButton(LucideIcon::trash, 16, false));
  b->setDestructive(true);
  EXPECT_EQ(b->effectiveIconColor().rgba(), currentTheme().colorScheme.error.rgba());
  b->setColor(QColor(0xFF1E88E5u));
  EXPECT_EQ(b->effectiveIconColor().rgba(), 0xFF1E88E5u);
  // A colour of the caller's replaces the red of the icon only; the hover keeps the theme's error
  // colour at an opacity of 0.1.
  EXPECT_EQ(b->hoverColor().rgba(), withOpacity(currentTheme().colorScheme.error, 0.1).rgba());
  b->setEnabledInput(false);
  EXPECT_EQ(b->cursor().shape(), Qt::ArrowCursor);  // outlined form shows the arrow
}

TEST(VadavuvIconButton, TooltipOnlyInRegularLayout) {
  Window win(1000);
  auto* b = win.add(new VadavuvIconButton(LucideIcon::x, 16, true));
  b->setTooltipText("Close");
  EXPECT_EQ(b->toolTip(), "Close");
  win.setWidth(599);
  EXPECT_TRUE(b->toolTip().isEmpty());
}

TEST(VadavuvOutlinedButtons, HeightsAndTooltip) {
  Window win(1000);
  auto* o = win.add(new VadavuvOutlinedButton("Cancel"));
  auto* oi = win.add(new VadavuvOutlinedIconButton(LucideIcon::plus, "Add"));
  oi->setTooltipText("Adds one");
  EXPECT_EQ(o->sizeHint().height(), 30);
  EXPECT_EQ(oi->sizeHint().height(), 30);
  win.setWidth(500);
  // The two outlined buttons share a height of 30 in the regular form but part in the compact one,
  // 40 without an icon and 44 with one.
  EXPECT_EQ(o->sizeHint().height(), 40);
  EXPECT_EQ(oi->sizeHint().height(), 44);
  // Unlike the filled button and the icon button, this one keeps its tooltip in the compact form.
  EXPECT_EQ(oi->toolTip(), "Adds one");
  EXPECT_EQ(o->borderColor().rgba(),
            withOpacity(currentTheme().colorScheme.onSurface, 0.8).rgba());
}

TEST(VadavuvCheckbox, ToggleReportsOppositeValueWithoutChangingIt) {
  Window win(1000);
  auto* box = win.add(new VadavuvCheckbox(false, "Remember"));
  std::vector<bool> reported;
  box->setOnChanged([&](bool v) { reported.push_back(v); });
  click(box);
  ASSERT_EQ(reported, std::vector<bool>{true});
  // The checkbox reports the value that a click asks for and keeps its own. The owner has to call
  // setValue to accept it, or the box stays as it was.
  EXPECT_FALSE(box->value());
  box->setValue(true);
  click(box);
  // Two entries for two clicks: setValue in between changes the value without reporting it, so an
  // owner can call it from the callback without starting a loop.
  EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

// The outline drawn in pieces is the outline QPainter draws whole, pixel for pixel: on pixel
// centres and off them, for thin and wide rectangles, opaque and see-through colours, and
// inside a clip of the caller's.
TEST(RoundedOutline, IsTheOutlineThePainterDrawsWhole) {
  struct Case {
    QSizeF size;
    double radius;
    QPointF at;
  };
  // An offset of 0.5 puts the 1 pixel pen exactly on a row of pixels, while 0.25 spreads it over
  // two columns. In the 450 by 3 case the radius of 2 is more than half the height, so no straight
  // part is left at the sides.
  const Case cases[] = {{{450, 29}, 8, {0.5, 0.5}},  {{59, 29}, 8, {3.5, 7.5}}, {{15, 15}, 4, {1.5, 2.5}},
                        {{200, 99}, 12, {0.5, 0.5}}, {{450, 3}, 2, {0.5, 0.5}}, {{40, 20}, 8, {0.25, 0.5}},
                        {{120, 60}, 1, {2.5, 2.5}}};
  for (const Case& c : cases) {
    // The see-through colours matter most: where two pieces overlapped, a pixel would be blended
    // twice and come out stronger, which an opaque colour could hide.
    for (const QColor& colour : {QColor(28, 28, 30), QColor(255, 255, 255, 50), QColor(200, 10, 10, 204)}) {
      for (bool clipped : {false, true}) {
        SCOPED_TRACE(QStringLiteral("%1x%2 radius %3 at %4,%5 alpha %6%7")
                         .arg(c.size.width()).arg(c.size.height()).arg(c.radius).arg(c.at.x()).arg(c.at.y())
                         .arg(colour.alpha()).arg(clipped ? " clipped" : "").toStdString());
        // The 10 extra pixels hold the largest offset, 7.5, and the half pixel by which the pen
        // reaches past the rectangle.
        const QSize image = (c.size + QSizeF(10, 10)).toSize();
        QImage whole(image, QImage::Format_ARGB32_Premultiplied), pieces(image, QImage::Format_ARGB32_Premultiplied);
        whole.fill(QColor(40, 90, 30));
        pieces.fill(QColor(40, 90, 30));
        const QRectF r(c.at, c.size);
        // Both painters go through the same set-up, so any difference comes from the drawing
        // itself. For the 450 by 29 case the image is 460 by 39 and the clip 276 by 27.3, which
        // cuts off the right and bottom sides.
        const auto prepare = [&](QPainter& p) {
          p.setRenderHint(QPainter::Antialiasing);
          if (clipped) p.setClipRect(QRectF(0, 0, image.width() * 0.6, image.height() * 0.7));
        };
        {
          // The painter lives only inside these braces, so it has ended before the image is read.
          QPainter p(&whole);
          prepare(p);
          p.setPen(QPen(colour, 1));
          p.setBrush(Qt::NoBrush);
          p.drawRoundedRect(r, c.radius, c.radius);
        }
        {
          QPainter p(&pieces);
          prepare(p);
          strokeRoundedOutline(p, r, c.radius, colour);
        }
        int differing = 0;
        for (int y = 0; y < image.height(); ++y) {
          // Each comparison adds 1 when the colours differ at all. There is no tolerance, so being
          // off by one step in one channel already counts.
          for (int x = 0; x < image.width(); ++x) differing += whole.pixel(x, y) != pieces.pixel(x, y);
        }
        EXPECT_EQ(differing, 0);
      }
    }
  }
}

}  // namespace
}  // namespace vadavuv::ui
