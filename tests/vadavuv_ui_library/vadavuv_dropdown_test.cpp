/*
 * Drives dropdowns and chips, the dropdowns inside a window whose width decides their form: 1000
 * pixels gives the desktop combo box, 400 the phone field with its picker dialog. Desktop picks go
 * through the combo box's signal or choose(), phone picks through a hook that receives the dialog
 * and answers it in the user's place. Results come back through callbacks that write to locals of
 * the test, so what was reported, and how often, can be checked right after the call.
 */
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/dropdown/vadavuv_chips.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>

namespace vadavuv::ui {
namespace {

enum class Axis { left, right };

class DropdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(1000, 600);
    window.show();
  }
  // The hook is shared by the whole class and the tests' lambdas capture locals by reference, so
  // one left installed would write to a dead stack frame in a later test.
  void TearDown() override { VadavuvDialog::setOpenHookForTesting(nullptr); }
  // Outlives the widgets a test keeps on its stack: those leave their parent first, and the window
  // then deletes the children that remain.
  QWidget window;
};

TEST_F(DropdownTest, DesktopSelectionEmitsTheChosenItem) {
  std::vector<Axis> chosen;
  auto* d = makeVadavuvDropdownButton<Axis>(
      {Axis::left, Axis::right}, Axis::left, [&](const Axis& a) { chosen.push_back(a); }, "Axis",
      [](const Axis& a) { return a == Axis::left ? QStringLiteral("Left") : QStringLiteral("Right"); },
      QStringLiteral("Caption"), 120, &window);
  EXPECT_FALSE(d->isPhoneForm());
  EXPECT_EQ(d->shownText(), "Left");
  EXPECT_EQ(d->width(), 120);
  EXPECT_EQ(d->select()->itemData(1, Qt::ToolTipRole).toString(), "Right");
  // Emitted by hand because QComboBox sends activated only for a user's pick, not when the index
  // is set from code. Index 1 has to come back as the typed item, Axis::right.
  Q_EMIT d->select()->activated(1);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], Axis::right);
  d->choose(-1);  // a change to nothing is ignored
  EXPECT_EQ(chosen.size(), 1u);
}

// A chip's 80 wide axis dropdown: on the desktop it keeps its 80; on a phone, whose field paints
// the item at 14 px between 12 px and the chevron's 36, it grows until the longest item (the
// Finnish "Vasen") shows whole, and back to 80 on the desktop again. A dropdown that does not
// ask for it keeps its width.
TEST_F(DropdownTest, APhonesFixedWidthGrowsToItsLongestItem) {
  VadavuvChipWithDropdown chip(QStringLiteral("Hr"), true, {QStringLiteral("Vasen"), QStringLiteral("Oikea")}, 0,
                               QStringLiteral("Axis"), 80, &window);
  VadavuvDropdownButton& d = *chip.findChild<VadavuvDropdownButton*>();
  // The control: same items and width as the chip's dropdown, but without the request to grow.
  VadavuvDropdownButton plain({QStringLiteral("Vasen"), QStringLiteral("Oikea")}, 0, "Axis", std::nullopt, 80, &window);
  QCoreApplication::processEvents();
  EXPECT_EQ(d.width(), 80);
  window.resize(400, 600);
  QCoreApplication::processEvents();
  ASSERT_TRUE(d.isPhoneForm());
  QFont f = d.font();
  f.setPixelSize(14);
  for (const QString& item : {QStringLiteral("Vasen"), QStringLiteral("Oikea")}) {
    // At 80 wide only 80 - 12 - 36 = 32 pixels would be left for the text.
    EXPECT_LE(QFontMetrics(f).horizontalAdvance(item), d.width() - 12 - 36) << item.toStdString();
  }
  EXPECT_EQ(plain.width(), 80);
  window.resize(1000, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(d.width(), 80);
}

TEST_F(DropdownTest, DisabledIsDimmedInertAndLighter) {
  int calls = 0;
  VadavuvDropdownButton d({"a", "b"}, -1, "Pick", std::nullopt, std::nullopt, &window);
  d.setOnChanged([&](int) { ++calls; });
  const QColor enabledBorder = d.borderColor();
  d.setEnabledInput(false);
  auto* dimmed = qobject_cast<QGraphicsOpacityEffect*>(d.graphicsEffect());
  ASSERT_TRUE(dimmed && dimmed->isEnabled()) << "the disabled dropdown is not dimmed";
  EXPECT_DOUBLE_EQ(dimmed->opacity(), 0.5);
  EXPECT_LT(d.borderColor().alphaF(), enabledBorder.alphaF());
  // The tolerance absorbs the rounding of a colour's stored alpha.
  EXPECT_NEAR(d.borderColor().alphaF(), 0.3, 0.01);
  // Index 1 is a valid item, so only the disabled state can keep the callback silent and the
  // caption in place.
  d.choose(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(d.shownText(), "Pick");
  window.resize(400, 600);
  bool opened = false;
  VadavuvDialog::setOpenHookForTesting([&](QDialog* dlg) {
    opened = true;
    dlg->reject();
  });
  d.openPhonePicker();
  EXPECT_FALSE(opened);
}

TEST_F(DropdownTest, PhonePickerMarksFirstItemAndDismissKeepsValue) {
  window.resize(400, 600);
  VadavuvDropdownButton d({"a", "b", "c"}, -1, "Pick", QStringLiteral("Label"), std::nullopt, &window);
  EXPECT_TRUE(d.isPhoneForm());
  std::vector<int> chosen;
  d.setOnChanged([&](int i) { chosen.push_back(i); });
  bool firstMarked = false;
  VadavuvDialog::setOpenHookForTesting([&](QDialog* dlg) {
    const auto rows = dlg->findChildren<QWidget*>("pickerRow");
    // Nothing is selected (index -1), yet the first row carries the mark. It is only a mark:
    // rejecting the dialog must not report item 0.
    firstMarked = !rows.isEmpty() && rows[0]->property("selected").toBool();
    dlg->reject();
  });
  d.openPhonePicker();
  EXPECT_TRUE(firstMarked);
  EXPECT_TRUE(chosen.empty());
  VadavuvDialog::setOpenHookForTesting([&](QDialog* dlg) { qobject_cast<VadavuvDialog*>(dlg)->pick(2); });
  d.openPhonePicker();
  EXPECT_EQ(chosen, std::vector<int>{2});
}

TEST_F(DropdownTest, ChipWithDropdownShowsDropdownOnlyWhenChecked) {
  VadavuvChipWithDropdown off("hr", false, {"Left", "Right"}, 0, "Axis", 80, &window);
  EXPECT_EQ(off.dropdown(), nullptr);
  EXPECT_EQ(off.layout()->contentsMargins().right(), 8);
  std::vector<bool> checks;
  off.setOnCheckedChanged([&](bool v) { checks.push_back(v); });
  off.checkbox()->toggle();
  EXPECT_EQ(checks, std::vector<bool>{true});

  VadavuvChipWithDropdown on("hr", true, {"Left", "Right"}, 1, "Axis", 80, &window);
  ASSERT_NE(on.dropdown(), nullptr);
  EXPECT_EQ(on.layout()->contentsMargins().right(), 0);
  EXPECT_EQ(on.dropdown()->width(), 80);
  int axis = -1;
  on.setOnChanged([&](int i) { axis = i; });
  // The chip starts at index 1, so 0 is a real change, and it must travel from the inner dropdown
  // to the chip's own callback.
  on.dropdown()->choose(0);
  EXPECT_EQ(axis, 0);
}

TEST_F(DropdownTest, TextFilterChipInvertsWhenSelected) {
  VadavuvTextFilterChip chip("run", true);
  EXPECT_NEAR(chip.scale(), 1.1, 1e-6);  // selected from the start: no animation
  EXPECT_NE(chip.textColor(), chip.backgroundColor());
  const QColor selectedBg = chip.backgroundColor();
  chip.setSelected(false);
  EXPECT_DOUBLE_EQ(chip.scale(), 1.0);
  EXPECT_NE(chip.backgroundColor(), selectedBg);
  bool asked = false;
  // The chip is unselected by now, so a click asks for true; starting from false, the flag proves
  // both the call and its value.
  chip.setOnSelected([&](bool v) { asked = v; });
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // Without a parent or layout the chip gets its size here, before the release at (5, 5) is
  // delivered.
  chip.resize(chip.sizeHint());
  QCoreApplication::sendEvent(&chip, &release);
  EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace vadavuv::ui
