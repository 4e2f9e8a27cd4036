#include "vadavuv_ui_library/dialog/dialog_panel.h"
#include "vadavuv_ui_library/dialog/window_sheet.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace vadavuv::ui {
namespace {

class WindowSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(500, 900);
    window.show();
  }
  QWidget window;
  QWidget* inner = new QWidget(&window);
};

// The sheet follows its window: across it, rising from the bottom to its share of the height,
// after a resize too.
TEST_F(WindowSheetTest, ItCoversItsWindowAndKeepsItsShareOfTheHeight) {
  auto* sheet = new WindowSheet(inner, {0.85, 0.5, 0.95});
  sheet->open();
  EXPECT_EQ(sheet->parentWidget(), &window);
  EXPECT_EQ(sheet->geometry(), window.rect());
  EXPECT_EQ(sheet->panel()->geometry(), QRect(0, 900 - 765, 500, 765));
  window.resize(400, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(sheet->geometry(), window.rect());
  EXPECT_EQ(sheet->panel()->geometry(), QRect(0, 600 - 510, 400, 510));
  sheet->setHeightFraction(2.0);
  EXPECT_DOUBLE_EQ(sheet->heightFraction(), 0.95);
  sheet->setHeightFraction(0.1);
  EXPECT_DOUBLE_EQ(sheet->heightFraction(), 0.5);
}

// A press on the backdrop closes it and Escape does; a press on the panel does not.
TEST_F(WindowSheetTest, TheBackdropAndEscapeCloseItThePanelDoesNot) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Escape" : "backdrop");
    QPointer<WindowSheet> sheet = new WindowSheet(inner, {});
    int closed = 0;
    QObject::connect(sheet, &WindowSheet::closed, [&closed] { ++closed; });
    sheet->open();
    QTest::mouseClick(sheet->panel(), Qt::LeftButton, {}, sheet->panel()->rect().center());
    EXPECT_FALSE(sheet->isDismissed());
    if (byKey) {
      QTest::keyClick(sheet, Qt::Key_Escape);
    } else {
      QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(250, 10));
    }
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(sheet->isVisible());
    sheet->dismiss();
    EXPECT_EQ(closed, 1) << "a second close is reported again";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet) << "the closed sheet stays";
  }
}

}  // namespace
}  // namespace vadavuv::ui
