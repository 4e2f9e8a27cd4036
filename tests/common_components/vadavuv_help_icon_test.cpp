/*
 * Checks that the help icon changes its form with the window width, and pins down the filter help
 * text and the card's padding. Clicks are sent as real mouse events, and a dialog hook counts what
 * they open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>

#include "common_components/card/vadavuv_platform_card.h"
#include "common_components/help/vadavuv_help_icon.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

namespace vadavuv::ui::components {
namespace {

// A click needs both events. On release the set of held buttons is empty, because the left one has
// just gone up.
void clickIcon(QWidget* w) {
  const QPointF p(w->rect().center());
  QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

TEST(VadavuvHelpIcon, FormFollowsTheApplicationWidthTest) {
  QWidget window;
  auto* icon = new VadavuvHelpIcon(filterSyntaxHelpText(), &window);
  window.resize(900, 300);
  window.show();
  EXPECT_FALSE(icon->isTappable());
  EXPECT_EQ(icon->glyphSize(), 16);
  EXPECT_EQ(icon->toolTip(), filterSyntaxHelpText());
  int opened = 0;
  // Rejecting the dialog from the hook closes it at once, so the click does not wait for a user.
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* d) {
    ++opened;
    d->reject();
  });
  clickIcon(icon);
  EXPECT_EQ(opened, 0);  // no tap action on the desktop form

  // Resizing the shown window from 900 to 800 must switch the existing icon to its tappable form,
  // without creating a new one.
  window.resize(800, 300);
  EXPECT_TRUE(icon->isTappable());
  EXPECT_EQ(icon->glyphSize(), 24);
  EXPECT_TRUE(icon->toolTip().isEmpty());
  clickIcon(icon);
  EXPECT_EQ(opened, 1);
  ui::VadavuvDialog::setOpenHookForTesting(nullptr);
}

TEST(VadavuvHelpIcon, FilterHelpHasSevenLines) {
  // Seven parts mean six line breaks; a break at the end would add an empty eighth part.
  EXPECT_EQ(filterSyntaxHelpText().split('\n').size(), 7);
  EXPECT_TRUE(filterSyntaxHelpText().startsWith("Filter syntax:\n"));
}

TEST(VadavuvPlatformCard, NoInnerPaddingUnlessGiven) {
  VadavuvPlatformCard card(new QLabel("x"));
  EXPECT_FALSE(card.isSelected());
  VadavuvPlatformCard padded(new QLabel("y"), 12);
  // The content sits 12 px further in than in a card without padding, whose inset is its
  // margin and border alone.
  EXPECT_EQ(padded.layout()->contentsMargins().left() - card.layout()->contentsMargins().left(), 12);
}

}  // namespace
}  // namespace vadavuv::ui::components
