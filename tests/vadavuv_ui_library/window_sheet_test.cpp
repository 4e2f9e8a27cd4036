#include "vadavuv_ui_library/dialog/dialog_panel.h"
#include "vadavuv_ui_library/dialog/window_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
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
  // The handle pulled up past the highest height, then down to just above where it closes the sheet.
  QWidget* handle = sheet->findChild<QWidget*>(QStringLiteral("sheetGrabHandle"));
  ASSERT_TRUE(handle);
  const auto pull = [&](int dy) {
    const QPoint grip = handle->rect().center();
    const QPoint to = handle->mapToGlobal(grip + QPoint(0, dy));
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, handle->mapFromGlobal(to));
    // Let go where the pointer is: the handle has moved with the panel.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(to));
  };
  pull(-600);
  EXPECT_EQ(sheet->panel()->geometry(), QRect(0, 600 - 570, 400, 570)) << "above the highest height";
  pull(300);
  EXPECT_EQ(sheet->panel()->geometry(), QRect(0, 600 - 300, 400, 300)) << "below the lowest height";
  EXPECT_TRUE(sheet->isVisible());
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


// While it is open Tab and Shift+Tab go round the sheet's own fields, never to the window's
// widgets behind the backdrop; Escape from a field closes it and the focus goes back where it was.
TEST_F(WindowSheetTest, TheKeyboardStaysInsideItAndTheFocusComesBackWhenItCloses) {
  auto* column = new QVBoxLayout(inner);
  auto* before = new QLineEdit(inner);
  auto* opener = new QPushButton(QStringLiteral("Open"), inner);
  auto* after = new QLineEdit(inner);
  column->addWidget(before);
  column->addWidget(opener);
  column->addWidget(after);
  inner->resize(window.size());
  for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(opener), static_cast<QWidget*>(after)}) w->show();
  QApplication::setActiveWindow(&window);
  opener->setFocus();
  ASSERT_TRUE(opener->hasFocus());

  QPointer<WindowSheet> sheet = new WindowSheet(inner, {});
  auto* name = new QLineEdit(sheet->panel());
  auto* note = new QLineEdit(sheet->panel());
  auto* save = new QPushButton(QStringLiteral("Save"), sheet->panel());
  for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(note), static_cast<QWidget*>(save)})
    sheet->column()->addWidget(w);
  sheet->open();
  const auto keyHere = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  };
  QStringList visited;
  for (int press = 0; press < 7; ++press) {
    keyHere(Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(sheet->isAncestorOf(focus)) << "Tab number " << press + 1 << " left the sheet";
    visited << (focus == name ? "name" : focus == note ? "note" : focus == save ? "save" : "other");
  }
  EXPECT_EQ(visited, QStringList({"name", "note", "save", "name", "note", "save", "name"}));
  keyHere(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), save) << "Shift+Tab from the first field does not go round to the last";
  keyHere(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), note);

  QTest::keyClick(note, Qt::Key_Escape);
  EXPECT_TRUE(!sheet || sheet->isDismissed()) << "Escape in a field does not close the sheet";
  EXPECT_EQ(QApplication::focusWidget(), opener) << "the focus does not come back to where it was";
}

// The focused control of an open sheet rebuilt (deleted) or the page behind it given the focus:
// the keys come back to the sheet, so the next Tab goes round the sheet's own fields again.
TEST_F(WindowSheetTest, TheFocusLostToARebuildOrThePageComesBackToIt) {
  auto* behind = new QLineEdit(inner);
  inner->resize(window.size());
  behind->show();
  QApplication::setActiveWindow(&window);
  QPointer<WindowSheet> sheet = new WindowSheet(inner, {});
  auto* name = new QLineEdit(sheet->panel());
  QPointer<QPushButton> row = new QPushButton(QStringLiteral("Row"), sheet->panel());
  sheet->column()->addWidget(name);
  sheet->column()->addWidget(row);
  sheet->open();
  row->setFocus();
  ASSERT_TRUE(row->hasFocus());

  delete row.data();
  QCoreApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus) << "nothing has the focus once the focused row is gone";
  EXPECT_TRUE(focus == sheet || sheet->isAncestorOf(focus)) << "the focus went to the page behind the sheet";
  QTest::keyClick(focus, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), name) << "Tab after the rebuild does not go to the sheet's field";

  // The sheet's field typed into gets the keys back, not the sheet as a whole.
  behind->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), name) << "the page behind the backdrop keeps the focus or the field lost it";

  sheet->dismiss();
  behind->setFocus();
  EXPECT_EQ(QApplication::focusWidget(), behind) << "a closed sheet still takes the focus";
}

}  // namespace
}  // namespace vadavuv::ui
