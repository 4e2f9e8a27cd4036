/*
 * Checks the dialogs from the outside: which form they take, what they return, how their backdrop
 * and panel are painted, and where they are placed. The opening calls block in a modal loop, so a
 * test first registers an action with onOpen; it runs on the open dialog, records what it sees in
 * the test's locals and closes the dialog, and the returned value is checked afterwards. Form
 * selection and the maximum width are tested on dialogs that are built but not run. Painting tests
 * colour the window red and compare single pixels of a grabbed picture, and the panel's look and
 * the geometry helper are tested without a dialog.
 */
#include "l10n/app_localizations.h"
#include "vadavuv_ui_library/dialog/dialog_panel.h"
#include "vadavuv_ui_library/dialog/file_dialogs.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace vadavuv::ui {
namespace {

// Runs `act` on the kit dialog once its modal loop is running.
class DialogTest : public ::testing::Test {
 protected:
  // At 1000 px dialogs take their desktop forms; tests for the phone forms shrink the window
  // themselves.
  void SetUp() override {
    window.resize(1000, 800);
    window.show();
  }
  // The hook is static and its action refers to the test's locals, so it must not survive the
  // test.
  void TearDown() override { VadavuvDialog::setOpenHookForTesting(nullptr); }
  // A dialog the action leaves open is rejected after a while, so a failing check cannot hang the run.
  void onOpen(std::function<void(QDialog*)> act) {
    // The hook stays until the next onOpen or TearDown replaces it, so a test with several dialogs
    // registers a new action before each one. The timer has the dialog as its context and is
    // dropped if the dialog is destroyed first.
    VadavuvDialog::setOpenHookForTesting([act = std::move(act)](QDialog* d) {
      QTimer::singleShot(5000, d, [d] {
        if (d->isVisible()) d->reject();
      });
      act(d);
    });
  }
  // Gives null for a dialog of another class. The tests use the result directly, so it suits only
  // actions that run on a VadavuvDialog.
  static VadavuvDialog* kit(QDialog* d) { return qobject_cast<VadavuvDialog*>(d); }
  // A window of one strong colour, to tell its picture under the barrier from the panel.
  void paintWindowRed() {
    QPalette red = window.palette();
    red.setColor(QPalette::Window, QColor(200, 0, 0));
    window.setPalette(red);
    window.setAutoFillBackground(true);
  }

  QWidget window;
};

TEST_F(DialogTest, ConfirmReturnsTheChosenActionOrNothing) {
  VadavuvDialogForm seen{};
  // Three outcomes must stay distinct: the confirm button gives true, the cancel button gives
  // false, and leaving without a choice gives nullopt. Button 0 is cancel and button 1 confirms.
  onOpen([&](QDialog* d) {
    seen = kit(d)->form();
    ASSERT_EQ(kit(d)->actionButtons().size(), 2);
    EXPECT_EQ(kit(d)->actionButtons()[0]->text(), "Cancel");
    kit(d)->actionButtons()[1]->click();
  });
  EXPECT_EQ(VadavuvDialog::confirm(&window, "Sure?", "Yes", "Title"), std::optional<bool>(true));
  EXPECT_EQ(seen, VadavuvDialogForm::desktopAlert);

  onOpen([&](QDialog* d) { kit(d)->actionButtons()[0]->click(); });
  EXPECT_EQ(VadavuvDialog::confirmDestructive(&window, "Delete it?", "Delete"), std::optional<bool>(false));

  // A tap beside the panel counts as no answer, not as cancel, so callers can tell it from an
  // explicit false.
  onOpen([&](QDialog* d) { kit(d)->tapBarrier(); });
  EXPECT_EQ(VadavuvDialog::confirm(&window, "Sure?", "Yes", "Title"), std::nullopt);

  onOpen([&](QDialog* d) { d->reject(); });  // Escape / back
  EXPECT_EQ(VadavuvDialog::confirmDestructive(&window, "Delete it?", "Delete"), std::nullopt);
}

// The phone's reset question is a plain confirm: its cancel reads in the user's language too.
TEST_F(DialogTest, AConfirmsCancelReadsInTheLanguage) {
  l10n::AppLocalizations::setCurrentLocale("fi");
  QStringList shown;
  onOpen([&](QDialog* d) {
    for (auto* button : d->findChildren<QAbstractButton*>())
      if (button->isVisible()) shown << button->text();
    d->reject();
  });
  VadavuvDialog::confirm(&window, "Sure?", "Yes", "Title");
  // The locale is shared by the whole process, so it is reset as soon as the dialog has closed.
  l10n::AppLocalizations::setCurrentLocale("en");
  EXPECT_TRUE(shown.contains("Peruuta")) << shown.join(", ").toStdString();
  EXPECT_FALSE(shown.contains("Cancel")) << shown.join(", ").toStdString();
}

// Where no compositor blends the translucent layer, the window must still show under the barrier:
// around a dialog, and above a page sheet.
TEST_F(DialogTest, TheWindowShowsDimmedUnderTheBarrier) {
  paintWindowRed();
  // Each opener blocks until its dialog closes, so the loop below registers the action first and
  // calls the opener afterwards.
  const std::pair<const char*, std::function<void()>> openers[] = {
      {"dialog", [&] { VadavuvDialog::confirm(&window, "Sure?", "Yes", "Title"); }},
      {"page sheet",
       [&] { VadavuvDialog::showPageSheet(&window, [](QDialog*, QScrollArea*) { return new QLabel("x"); }, {}); }},
  };
  for (const auto& [name, open] : openers) {
    SCOPED_TRACE(name);
    QColor seen;
    onOpen([&](QDialog* d) {
      // (5, 5) lies in the dialog's top left corner, clear of the centred panel and above the
      // sheet, so the pixel shows only the backdrop.
      seen = d->grab().toImage().pixelColor(5, 5);
      d->reject();
    });
    open();
    // The bounds accept a dimmed red but neither black, which would mean that the window's picture
    // is missing, nor the full 200, which would mean no barrier. The low green value rules out
    // grey and white.
    EXPECT_GT(seen.red(), 60);
    EXPECT_LT(seen.red(), 200);  // dimmed
    EXPECT_LT(seen.green(), 20);
  }
}

// The window's content, counting its paints.
class PaintedContent : public QWidget {
 public:
  using QWidget::QWidget;
  int paints = 0;

 protected:
  // Counts each time it is asked to paint and covers its whole area, so a rise in the counter
  // means that the content was really drawn again.
  void paintEvent(QPaintEvent*) override {
    ++paints;
    QPainter(this).fillRect(rect(), QColor(0, 120, 0));
  }
};

// Held still under the dialog's picture, the window is moved away from under it: it paints
// again at once, rather than showing black beside the dialog until it closes.
TEST_F(DialogTest, AWindowMovedFromUnderTheBackdropPaintsWhileTheDialogIsOpen) {
  auto* content = new PaintedContent(&window);
  content->setGeometry(window.rect());
  content->show();
  // Gives the content its first paint before the dialog opens, so the later rise comes from the
  // move.
  QCoreApplication::processEvents();
  bool held = false;
  bool shownAfterMove = false;
  int paintsBefore = 0;
  int paintsAfter = 0;
  onOpen([&](QDialog* d) {
    // The window is held still by switching off its updates, which also stops its children from
    // painting. Moving it has to switch them on again while the dialog is still open.
    held = !window.updatesEnabled();
    paintsBefore = content->paints;
    window.move(window.pos() + QPoint(150, 90));
    // Several rounds, because handling the move may post further events, such as the repaint,
    // which are delivered only in a later round.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    shownAfterMove = window.updatesEnabled();
    paintsAfter = content->paints;
    d->reject();
  });
  VadavuvDialog::confirm(&window, "Sure?", "Yes", "Title");
  EXPECT_TRUE(held) << "the window was not held still under the picture";
  EXPECT_TRUE(shownAfterMove);
  EXPECT_GT(paintsAfter, paintsBefore) << "the moved window did not paint while the dialog was open";
}

// The window under the barrier is dimmed by the barrier once, as when it is blended over the
// window's picture, however the dialog is repainted.
TEST_F(DialogTest, TheBarrierDimsTheWindowOnce) {
  paintWindowRed();
  // The expected colour is blended by QPainter itself, so rounding matches. Alpha 102 is 102 / 255
  // = 0.4, which leaves 200 * 0.6 = 120 of the red; a barrier applied twice would leave 72.
  QImage expected(4, 4, QImage::Format_RGB32);
  expected.fill(QColor(200, 0, 0));
  {
    QPainter p(&expected);
    p.fillRect(expected.rect(), QColor(0, 0, 0, 102));
  }
  QColor first, repainted;
  onOpen([&](QDialog* d) {
    first = d->grab().toImage().pixelColor(5, 5);
    // Makes the panel 40 px taller and refits the dialog to force a real repaint. If painting
    // added the barrier on top of the previous result, the second sample would be darker than the
    // first.
    kit(d)->panel()->resize(kit(d)->panel()->width(), kit(d)->panel()->height() + 40);
    kit(d)->fitToContent();
    d->repaint();
    repainted = d->grab().toImage().pixelColor(5, 5);
    d->reject();
  });
  VadavuvDialog::confirm(&window, "Sure?", "Yes", "Title");
  EXPECT_EQ(first, expected.pixelColor(1, 1));
  EXPECT_EQ(repainted, expected.pixelColor(1, 1));
}

// Around the panel's rounded corners the dimmed window shows; inside it the panel's own fill.
TEST_F(DialogTest, TheWindowShowsAroundThePanelsCornersAndTheFillInside) {
  paintWindowRed();
  QImage shot;
  QRect panel;
  onOpen([&](QDialog* d) {
    shot = d->grab().toImage();
    // Taken while the dialog is open, since neither the panel nor its geometry can be asked for
    // after confirm returns.
    panel = kit(d)->panel()->geometry();
    d->reject();
  });
  VadavuvDialog::confirm(&window, "Sure?", "Yes", "Title");
  ASSERT_FALSE(panel.isEmpty());
  const QColor dimmed = shot.pixelColor(5, 5);
  EXPECT_GT(dimmed.red(), 60);
  // QRect's corner points are the outermost pixels inside the rectangle. The rounding cuts the
  // panel away there, so they must match the backdrop exactly.
  for (const QPoint corner : {panel.topLeft(), panel.topRight(), panel.bottomLeft(), panel.bottomRight()}) {
    EXPECT_EQ(shot.pixelColor(corner), dimmed) << corner.x() << "," << corner.y();
  }
  // Beside the title, where no child paints: the panel's fill, not the window.
  const QColor inside = shot.pixelColor(panel.right() - 30, panel.top() + 30);
  EXPECT_NE(inside, dimmed);
  // The fill must be opaque; a translucent one would let the dimmed window shine through the
  // panel.
  EXPECT_EQ(inside.alpha(), 255);
}

// A dialog made larger than the window it covers stretches the window's picture over itself.
TEST_F(DialogTest, ALargerDialogStretchesTheWindowsPicture) {
  paintWindowRed();
  QColor corner, near;
  onOpen([&](QDialog* d) {
    // After doubling, the bottom right corner lies beyond the area the window's picture covered at
    // its own size. It shows the same colour as the top left only if the picture is stretched,
    // since the window is one flat colour.
    d->resize(d->width() * 2, d->height() * 2);
    const QImage shot = d->grab().toImage();
    corner = shot.pixelColor(shot.width() - 3, shot.height() - 3);
    near = shot.pixelColor(5, 5);
    d->reject();
  });
  VadavuvDialog::confirm(&window, "Sure?", "Yes", "Title");
  EXPECT_EQ(corner, near);
  EXPECT_GT(corner.red(), 60);
}

// The panel is laid out from a small picture of its corners and edges: at every size, and in a
// repaint of a region of several rectangles, it shows what its rounded outline drawn whole shows.
TEST(DialogPanelLook, MatchesItsOutlineDrawnWholeAtEverySize) {
  struct Look {
    QColor fill;
    double radius;
    bool topOnly;
    QColor border;
  };
  // Covers a translucent border, a large radius without a border, and a panel rounded only at the
  // top, as three separate ways of building the outline.
  const Look looks[] = {{QColor(30, 30, 35), 12, false, QColor(255, 255, 255, 30)},
                        {QColor(240, 240, 240), 28, false, Qt::transparent},
                        {QColor(20, 60, 20), 16, true, Qt::transparent}};
  // 20 x 20 is smaller than two corners of any radius above (2 * 12 = 24), so the corners meet and
  // have to shrink. 31 is an odd width, and 500 x 800 has long straight edges between its corners.
  const QSize sizes[] = {{20, 20}, {31, 90}, {60, 40}, {500, 800}};
  for (const Look& look : looks) {
    for (const QSize size : sizes) {
      SCOPED_TRACE(QStringLiteral("radius %1, %2x%3").arg(look.radius).arg(size.width()).arg(size.height()).toStdString());
      DialogPanel panel;
      panel.setLook(look.fill, look.radius, look.topOnly, look.border);
      panel.resize(size);
      QImage whole(size, QImage::Format_ARGB32_Premultiplied);
      whole.fill(Qt::transparent);
      {
        QPainter p(&whole);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres a 1 px pen on the outermost pixels, so the border fills
        // them instead of being smeared over two rows.
        QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
        // Pushes the bottom edge below the image so that the lower corners are cut off. With
        // radius 16 the edge moves down by 17, and the curves begin half a pixel below the last
        // row, leaving straight sides.
        if (look.topOnly) r.adjust(0, 0, 0, look.radius + 1);
        QPainterPath path;
        path.addRoundedRect(r, look.radius, look.radius);
        p.setPen(look.border.alpha() ? QPen(look.border, 1) : Qt::NoPen);
        p.setBrush(look.fill);
        p.drawPath(path);
      }
      QImage shown(size, QImage::Format_ARGB32_Premultiplied);
      shown.fill(Qt::transparent);
      // Without the window background a panel of its own would be given.
      panel.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
      QImage part(size, QImage::Format_ARGB32_Premultiplied);
      part.fill(Qt::transparent);
      // A strip along the top, a short band at the left halfway down, and a column at the right
      // edge. Together they cut through corners and edges, so a repaint that mishandles one
      // rectangle of the region shows up.
      const QRegion region = QRegion(0, 0, size.width(), 7) + QRegion(0, size.height() / 2, size.width() / 3, 5) +
                             QRegion(size.width() - 9, 3, 9, size.height() - 3);
      panel.render(&part, QPoint(), region, QWidget::DrawChildren);
      int wrong = 0, wrongInPart = 0;
      for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
          const auto off = [&](const QImage& image) {
            const QRgb a = whole.pixel(x, y), b = image.pixel(x, y);
            // A difference of 1 per channel is accepted, since blending the same shape in another
            // way may round differently; anything more counts as wrong.
            return std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                   std::abs(qBlue(a) - qBlue(b)) > 1 || std::abs(qAlpha(a) - qAlpha(b)) > 1;
          };
          wrong += off(shown);
          // Outside the region the partial picture stays transparent, so only the pixels that were
          // asked for are compared.
          if (region.contains(QPoint(x, y))) wrongInPart += off(part);
        }
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_EQ(wrongInPart, 0);
    }
  }
}

TEST_F(DialogTest, BarrierTapOutsideThePanelHonoursDismissible) {
  VadavuvDialogOptions<int> options;
  options.title = "T";
  options.actions = std::vector<VadavuvDialogAction<int>>{{"OK", 7, VadavuvDialogActionStyle::primary}};
  options.barrierDismissible = false;
  bool stayedOpen = false;
  onOpen([&](QDialog* d) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Sent straight to the dialog at (2, 2), outside the panel, so the real press handling is
    // exercised rather than the tapBarrier shortcut.
    QCoreApplication::sendEvent(d, &press);
    stayedOpen = d->isVisible();
    // Closes the dialog through its only action, whose value 7 becomes the result. Had the press
    // dismissed it, stayedOpen would be false.
    kit(d)->chooseAction(0);
  });
  EXPECT_EQ(VadavuvDialog::show<int>(&window, nullptr, options), 7);
  EXPECT_TRUE(stayedOpen);
}

TEST_F(DialogTest, FormsFollowWindowSizeAndContent) {
  struct Case {
    int width;
    bool content;
    bool actions;
    bool styled;
    bool sheet;
    VadavuvDialogForm form;
  };
  // Width decides first: below 600 px is a phone. Without content both sizes give an alert. With
  // content, the desktop chooses between styled and plain and ignores the bottom sheet setting,
  // while a phone uses the sheet if asked and a dialog otherwise.
  const Case cases[] = {
      {1000, false, true, true, false, VadavuvDialogForm::desktopAlert},
      {1000, true, true, true, false, VadavuvDialogForm::desktopStyled},
      {1000, true, true, false, false, VadavuvDialogForm::desktopPlain},
      {600, true, false, true, true, VadavuvDialogForm::desktopStyled},  // exactly 600 is desktop
      {599, true, true, true, true, VadavuvDialogForm::phoneBottomSheet},
      {400, false, true, true, false, VadavuvDialogForm::phoneAlert},
      {400, true, true, true, false, VadavuvDialogForm::phoneDialog},
  };
  for (const auto& c : cases) {
    window.resize(c.width, 800);
    VadavuvDialogConfig config;
    config.title = "Title";
    config.message = "Message";
    if (c.actions) config.actions = std::vector<VadavuvDialogButtonSpec>{{"OK", VadavuvDialogActionStyle::primary}};
    config.useStyledDialog = c.styled;
    config.useBottomSheet = c.sheet;
    config.barrierColor = QColor(255, 0, 0, 50);
    // The form is settled in the constructor from the window's current width, so the dialog can be
    // examined without running it. The resize therefore has to come first.
    VadavuvDialog dialog(&window, c.content ? new QLabel("body") : nullptr, config);
    EXPECT_EQ(dialog.form(), c.form) << c.width;
    switch (c.form) {
      case VadavuvDialogForm::desktopStyled:
        EXPECT_EQ(dialog.barrierColor(), QColor(0, 0, 0, 102));  // ignores the caller's colour
        EXPECT_TRUE(dialog.findChild<QLabel*>("dialogMessage"));
        break;
      case VadavuvDialogForm::desktopPlain:
        // The plain form shows the caller's content alone: title, message and actions are dropped
        // although the config sets them. It does keep the caller's barrier colour.
        EXPECT_FALSE(dialog.findChild<QLabel*>("dialogTitle"));
        EXPECT_FALSE(dialog.findChild<QLabel*>("dialogMessage"));
        EXPECT_TRUE(dialog.actionButtons().isEmpty());
        EXPECT_EQ(dialog.barrierColor(), QColor(255, 0, 0, 50));
        break;
      case VadavuvDialogForm::phoneDialog:
        // A form's description stays on a phone, between its title and its fields.
        ASSERT_TRUE(dialog.findChild<QLabel*>("dialogMessage")) << c.width;
        EXPECT_EQ(dialog.findChild<QLabel*>("dialogMessage")->text(), QStringLiteral("Message"));
        break;
      case VadavuvDialogForm::phoneBottomSheet:
        EXPECT_FALSE(dialog.findChild<QLabel*>("dialogMessage"));
        // The sheet drops the configured actions and the message but keeps the title, so its
        // content must offer its own way to finish.
        EXPECT_TRUE(dialog.actionButtons().isEmpty());
        EXPECT_TRUE(dialog.findChild<QLabel*>("dialogTitle"));
        break;
      // The alerts are checked by their form alone.
      default:
        break;
    }
  }
}

TEST_F(DialogTest, StyledFormRespectsMaxWidth) {
  VadavuvDialogConfig config;
  config.maxWidth = 500;
  auto* wide = new QWidget();
  // The content asks for 900 px, more than the limit of 500. The limit must win, even against a
  // child's minimum width.
  wide->setMinimumWidth(900);
  VadavuvDialog dialog(&window, wide, config);
  EXPECT_LE(dialog.panel()->width(), 500);
}

TEST_F(DialogTest, NumberPickerClampsAndValidates) {
  QStringList steps;
  onOpen([&](QDialog* d) {
    auto* field = d->findChild<QLineEdit*>("numberField");
    steps << field->text() << d->findChild<QLabel*>("numberLabel")->text()
          << d->findChild<QLabel*>("numberRange")->text();
    // Not a number, empty, and one above the maximum of 10. Each confirm must leave the dialog
    // open; otherwise "closed" would turn up in the recorded steps.
    for (const char* bad : {"1a", "", "11"}) {
      field->setText(bad);
      kit(d)->chooseAction(1);
      if (!d->isVisible()) steps << "closed";
    }
    field->setText("4");
    kit(d)->chooseAction(1);
  });
  // The arguments are the start value, the maximum and the minimum. The start value 50 is clamped,
  // so the field opens with "10", and the only valid entry, 4, is returned.
  EXPECT_EQ(VadavuvDialog::showNumberPicker(&window, 50, 10, 1, "", "Pick"), 4);
  EXPECT_EQ(steps, (QStringList{"10", "Value", "Range: 1 - 10"}));

  onOpen([&](QDialog* d) { kit(d)->chooseAction(0); });
  EXPECT_EQ(VadavuvDialog::showNumberPicker(&window, 5, 10, 1, "kg", "Pick"), std::nullopt);
}

TEST_F(DialogTest, PickersReturnTheTappedItem) {
  // The index counts from 0, so 1 is "mi", which differs from the current "km" and cannot be
  // mistaken for an unchanged selection.
  onOpen([&](QDialog* d) { kit(d)->pick(1); });
  const std::vector<QString> items = {"km", "mi"};
  auto chosen = VadavuvDialog::showPicker<QString>(&window, items, QString("km"),
                                                   [](const QString& s) { return new QLabel(s); });
  EXPECT_EQ(chosen, QString("mi"));

  onOpen([&](QDialog* d) {
    // The window is still 1000 px wide, so this picker takes the sheet form on a desktop as well,
    // whatever the width. Tapping the barrier gives no value rather than the current 2.
    EXPECT_EQ(kit(d)->form(), VadavuvDialogForm::phoneBottomSheet);
    kit(d)->tapBarrier();
  });
  auto none = VadavuvDialog::showPickerWithLabel<int>(&window, {1, 2, 3}, 2, QString("Axis"),
                                                      [](const int& i) { return QString::number(i); });
  EXPECT_EQ(none, std::nullopt);
}

TEST_F(DialogTest, PageSheetHeaderAndValue) {
  bool hadHeader = true;
  onOpen([&](QDialog* d) {
    hadHeader = d->findChild<QWidget*>("sheetHeader") != nullptr;
    // The value given here travels through the sheet and comes back from showPageSheet as a
    // variant, hence the toInt() below.
    VadavuvDialog::closeSheetWith(d, 42);
  });
  VadavuvPageSheetOptions options;
  options.showCloseButton = false;
  auto value = VadavuvDialog::showPageSheet(&window, [](QDialog*, QScrollArea*) { return new QLabel("x"); }, options);
  EXPECT_FALSE(hadHeader);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->toInt(), 42);

  // Both start at the opposite of what is expected, so the checks fail if the action does not run.
  bool spacer = false, close = true;
  onOpen([&](QDialog* d) {
    spacer = d->findChild<QWidget*>("leadingSpacer") != nullptr;
    close = d->findChild<QWidget*>("sheetClose") != nullptr;
    d->reject();
  });
  VadavuvPageSheetOptions withTrailing;
  withTrailing.trailing = new QLabel("t");
  // A builder may return null; the sheet still opens. Rejecting it gives an empty result, unlike
  // closing it with a value.
  EXPECT_FALSE(VadavuvDialog::showPageSheet(&window, [](QDialog*, QScrollArea*) { return nullptr; }, withTrailing));
  EXPECT_TRUE(spacer);
  EXPECT_FALSE(close);
}

// A dialog asked for without a context (a phone settings row's picker) belongs over the active
// window: it covers that window, not the whole screen with its barrier.
TEST_F(DialogTest, WithoutAContextTheDialogsCoverTheActiveWindow) {
  window.resize(500, 900);
  window.activateWindow();
  // activateWindow is only a request to the window system, so the active window is also set
  // directly. The assertion then guards the precondition on which the whole test rests.
  QApplication::setActiveWindow(&window);
  ASSERT_EQ(QApplication::activeWindow(), &window);
  // A dialog is a window of its own, so its geometry is in screen coordinates and the window's
  // rectangle has to be mapped to match.
  const QRect expected(window.mapToGlobal(QPoint(0, 0)), window.size());
  QList<QRect> seen;
  QList<QWidget*> parents;
  onOpen([&](QDialog* d) {
    seen << d->geometry();
    // The parent matters as well as the place: with the window as parent, the dialog belongs to it
    // just as if it had been passed in.
    parents << d->parentWidget();
    kit(d)->chooseAction(0);
  });
  (void)VadavuvDialog::showNumberPicker(nullptr, 5, 10, 1, "", "Pick");
  onOpen([&](QDialog* d) {
    seen << d->geometry();
    parents << d->parentWidget();
    d->reject();
  });
  (void)VadavuvDialog::showPageSheet(nullptr, [](QDialog*, QScrollArea*) { return new QLabel("x"); }, {});
  EXPECT_EQ(seen, (QList<QRect>{expected, expected}));
  EXPECT_EQ(parents, (QList<QWidget*>{&window, &window}));
}

// The file pickers on a small screen: sized to the room and placed wholly inside it, so their
// buttons can be reached.
TEST(FittedDialogGeometry, StaysOnTheScreenWithItsButtons) {
  struct Case {
    const char* name;
    QSize wanted, minimum;
    QRect available, anchor;
  };
  const QRect phone(0, 0, 500, 900);
  const QRect desktop(0, 0, 1600, 1000);
  // On the phone even the minimum of 620 exceeds the 500 available, so the minimum must give way.
  // Centred on its anchor, the second would span x from 1250 to 1950 on a 1600 px screen and has
  // to be shifted. The last has an empty anchor and a screen that starts at x = 1600, so positions
  // must be relative to that screen.
  for (const Case& c : {Case{"wider_than_a_phone", {780, 520}, {620, 400}, phone, QRect(0, 0, 500, 900)},
                        Case{"anchored_near_the_edge", {700, 480}, {400, 300}, desktop, QRect(1400, 800, 400, 300)},
                        Case{"fits_where_it_is", {600, 400}, {300, 200}, desktop, QRect(200, 100, 800, 600)},
                        Case{"on_a_second_screen", {780, 520}, {620, 400}, QRect(1600, 0, 500, 900), QRect()}}) {
    SCOPED_TRACE(c.name);
    const QRect r = fittedDialogGeometry(c.wanted, c.minimum, c.available, c.anchor);
    EXPECT_TRUE(c.available.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    // 16 px of width stay free, so the phone cases may be at most 484 wide.
    EXPECT_LE(r.width(), c.available.width() - 16);
    // As large as it wants where there is room.
    if (c.wanted.width() <= c.available.width() - 16) {
      EXPECT_EQ(r.width(), c.wanted.width());
    }
    if (c.wanted.height() <= c.available.height() - 16) {
      EXPECT_EQ(r.height(), c.wanted.height());
    }
  }
  // Centred over its window where that fits.
  const QRect centred = fittedDialogGeometry({600, 400}, {300, 200}, desktop, QRect(200, 100, 800, 600));
  // QRect::center() works in whole pixels, so a small rounding difference is allowed;
  // manhattanLength adds the horizontal and vertical distances.
  EXPECT_LE((centred.center() - QRect(200, 100, 800, 600).center()).manhattanLength(), 2);
}

}  // namespace
}  // namespace vadavuv::ui
