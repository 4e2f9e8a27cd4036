#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "support/event_driving.h"
#include "support/toast_reading.h"

#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/widget_test_helpers.h"

namespace vadavuv::ui {
namespace {

class SnackbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(900, 600);
    child = new QWidget(&window);
    toaster = VadavuvToaster::install(&window);
    window.show();
  }
  QWidget window;
  QWidget* child = nullptr;
  VadavuvToaster* toaster = nullptr;
};

TEST_F(SnackbarTest, InstallGivesOneToasterFoundFromDescendants) {
  EXPECT_EQ(VadavuvToaster::install(&window), toaster);
  auto* grandChild = new QWidget(child);
  EXPECT_EQ(VadavuvToaster::of(grandChild), toaster);
  QWidget orphan;
  EXPECT_EQ(VadavuvToaster::of(&orphan), nullptr);
  EXPECT_FALSE(showVadavuvInfoSnackbar(&orphan, "Copied", "Path copied to clipboard"));
}

// The import shows its notices on the active window, whose toaster sits on a page inside it.
TEST(SnackbarWindowTest, AWindowAsContextFindsTheToasterInsideIt) {
  QWidget window;
  auto* host = new QWidget(&window);
  auto* toaster = VadavuvToaster::install(host);
  EXPECT_EQ(VadavuvToaster::of(&window), toaster);
  EXPECT_TRUE(showVadavuvInfoSnackbar(&window, "Imported", "Session imported successfully"));
  QWidget other;
  auto* inner = new QWidget(&other);
  EXPECT_EQ(VadavuvToaster::of(inner), nullptr);
  // A card floating over the window beside the pages (the copy composer) finds the pages' toaster.
  auto* overlay = new QWidget(&window);
  auto* field = new QWidget(overlay);
  EXPECT_EQ(VadavuvToaster::of(field), toaster);
  EXPECT_TRUE(showVadavuvErrorSnackbar(field, "Failed to copy widget", "Too many requests."));
}

// An import finishing while no window has focus (a file dialog just closed, another program in
// front) still shows its notice on the application's visible window.
TEST(SnackbarWindowTest, WithoutAContextTheNoticeGoesToAVisibleWindowWithAToaster) {
  QWidget hidden;
  VadavuvToaster::install(new QWidget(&hidden));
  EXPECT_FALSE(showVadavuvInfoSnackbar(nullptr, "Imported", "Session imported successfully"));

  QWidget window;
  auto* host = new QWidget(&window);
  auto* toaster = VadavuvToaster::install(host);
  window.show();
  EXPECT_EQ(VadavuvToaster::of(nullptr), toaster);
  EXPECT_TRUE(showVadavuvInfoSnackbar(nullptr, "Imported", "Session imported successfully"));
  const auto notice = test::shownToast(&window);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->message, "Session imported successfully");
  EXPECT_TRUE(host->isAncestorOf(notice->widget));
}

// A dialog of the application is a window of its own over the main one, beside the page that
// holds the toaster: its notices show on it while it is open (the account-export dialog's
// "Import Started" and "Import Complete"), and on the main window once it has closed.
TEST(SnackbarWindowTest, ADialogOverTheWindowShowsItsNoticesWhileOpenAndTheWindowAfter) {
  QWidget window;
  window.resize(900, 600);
  auto* page = new QWidget(&window);
  auto* toaster = VadavuvToaster::install(page);
  window.show();
  QDialog dialog(&window);
  dialog.resize(600, 400);
  auto* form = new QWidget(&dialog);
  dialog.show();

  EXPECT_TRUE(showVadavuvInfoSnackbar(form, "Import Started", "Importing historical data"));
  VadavuvToaster* shown = VadavuvToaster::of(form);
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, toaster);
  const auto onDialog = test::shownToast(form);
  ASSERT_TRUE(onDialog);
  EXPECT_EQ(onDialog->title, "Import Started");
  EXPECT_EQ(onDialog->widget->window(), &dialog);
  EXPECT_TRUE(onDialog->widget->isVisible());
  EXPECT_TRUE(dialog.rect().contains(onDialog->widget->geometry()));
  EXPECT_EQ(VadavuvToaster::of(form), shown) << "one toaster per dialog";

  dialog.hide();
  EXPECT_TRUE(showVadavuvSuccessSnackbar(form, "Import Complete", "Imported 3 training sessions"));
  const auto onWindow = test::shownToast(&window);
  ASSERT_TRUE(onWindow);
  EXPECT_EQ(onWindow->message, "Imported 3 training sessions");
  EXPECT_EQ(onWindow->widget->window(), &window);

  // A dialog of a window without a toaster has none either.
  QWidget other;
  QDialog stray(&other);
  auto* inner = new QWidget(&stray);
  stray.show();
  EXPECT_EQ(VadavuvToaster::of(inner), nullptr);
}

TEST_F(SnackbarTest, NewNoticeReplacesThePreviousAndRestartsTheTimer) {
  auto* timer = toaster->findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  toaster->setDurationMs(60'000);
  ASSERT_TRUE(showVadavuvSuccessSnackbar(child, "Success", "Saved"));
  ASSERT_TRUE(test::shownToast(&window));
  const QPointer<QWidget> first = test::shownToast(&window)->widget;
  EXPECT_TRUE(timer->isActive());

  toaster->setDurationMs(3'600'000);
  ASSERT_TRUE(showVadavuvErrorSnackbar(child, "Error", "Could not save"));
  const auto second = test::shownToast(&window);
  ASSERT_TRUE(second);
  ASSERT_NE(second->widget, first.data());
  EXPECT_EQ(second->title, "Error");
  EXPECT_EQ(second->message, "Could not save");
  EXPECT_TRUE(first.isNull() || first->isHidden());
  // The second notice has its whole time: at most a minute was left of the first one's.
  EXPECT_GT(timer->remainingTime(), 60'000);

  test::fireTimers(toaster);
  EXPECT_FALSE(test::shownToast(&window));
  EXPECT_FALSE(timer->isActive());
}

// A file named like markup shows as it is named, not as a link or bold text.
TEST_F(SnackbarTest, TextsThatLookLikeMarkupShowAsWritten) {
  const QString name = QStringLiteral("<b>run</b><a href=\"x\">.fit</a>");
  ASSERT_TRUE(showVadavuvErrorSnackbar(child, name, QStringLiteral("Could not read <i>") + name));
  const auto notice = test::shownToast(&window);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->title, name);
  for (const char* id : {"toastTitle", "toastMessage"}) {
    auto* label = notice->widget->findChild<QLabel*>(id);
    ASSERT_NE(label, nullptr) << id;
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << id;
  }
}

TEST_F(SnackbarTest, DefaultDurationIsFiveSeconds) {
  EXPECT_EQ(toaster->durationMs(), 5000);
}

TEST_F(SnackbarTest, BorderColourByType) {
  for (bool dark : {false, true}) {
    ThemeController::instance().setDarkMode(dark);
    EXPECT_EQ(snackbarBorderColor(SnackbarType::info), currentTheme().colorScheme.primary);
    EXPECT_EQ(snackbarBorderColor(SnackbarType::success), getGreen());
    EXPECT_EQ(snackbarBorderColor(SnackbarType::error), currentTheme().colorScheme.error);
  }
  ThemeController::instance().setDarkMode(true);
  showVadavuvSnackbar(child, "Imported", "Session imported successfully", SnackbarType::success);
  ASSERT_TRUE(test::shownToast(&window));
  EXPECT_EQ(test::shownToast(&window)->border.rgba(), 0xFF69F0AEu);
}

TEST_F(SnackbarTest, ActionButtonRunsItsAction) {
  auto* view = new VadavuvTextButton("View Session");
  int opened = 0;
  view->setOnPressed([&] { ++opened; });
  showVadavuvSnackbar(child, "Imported", "Session imported successfully", SnackbarType::success,
                      view);
  const auto notice = test::shownToast(&window);
  ASSERT_TRUE(notice);
  ASSERT_EQ(view->parentWidget(), notice->widget);
  EXPECT_TRUE(view->isVisible());
  testing::sendClick(view);
  EXPECT_EQ(opened, 1);
}

TEST_F(SnackbarTest, ToastSitsInsideTheWindow) {
  showVadavuvInfoSnackbar(child, "Info", "Something happened");
  const auto notice = test::shownToast(&window);
  ASSERT_TRUE(notice);
  EXPECT_TRUE(window.rect().contains(notice->widget->geometry()));
  window.resize(300, 400);
  EXPECT_TRUE(window.rect().contains(notice->widget->geometry()));
}

// The toast is laid out from a small picture of its corners and edges: at every size, and in a
// repaint of a region of several rectangles, it shows the rounded rectangle drawn whole.
TEST(ToastLook, MatchesItsRoundedRectangleDrawnWholeAtEverySizeAndRegion) {
  const auto& kit = currentComponentKit();
  const QSize sizes[] = {{20, 20}, {120, 30}, {356, 64}, {356, 180}};
  for (const SnackbarType type : {SnackbarType::error, SnackbarType::success, SnackbarType::info}) {
    for (const QSize size : sizes) {
      SCOPED_TRACE(QStringLiteral("type %1, %2x%3").arg(int(type)).arg(size.width()).arg(size.height()).toStdString());
      VadavuvToast toast("Import started", "Importing Garmin data", type);
      toast.setFixedSize(size);
      QImage whole(size, QImage::Format_ARGB32_Premultiplied);
      whole.fill(Qt::transparent);
      {
        QPainter p(&whole);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(snackbarBorderColor(type), 1));
        p.setBrush(kit.colors.popover);
        p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), kit.radius, kit.radius);
      }
      const auto shown = [&](const QRegion& region) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        toast.render(&image, QPoint(), region, {});
        return image;
      };
      const QRegion region = QRegion(0, 0, size.width(), 5) + QRegion(0, size.height() / 2, size.width() / 3, 4) +
                             QRegion(size.width() - 7, 2, 7, size.height() - 2);
      const QImage all = shown(QRegion()), part = shown(region);
      int wrong = 0, wrongInPart = 0;
      for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
          const auto off = [&](const QImage& image) {
            const QRgb a = whole.pixel(x, y), b = image.pixel(x, y);
            return std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                   std::abs(qBlue(a) - qBlue(b)) > 1 || std::abs(qAlpha(a) - qAlpha(b)) > 1;
          };
          wrong += off(all);
          if (region.contains(QPoint(x, y))) wrongInPart += off(part);
        }
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_EQ(wrongInPart, 0);
    }
  }
}

// The toast's texts are drawn once and copied on each repaint: what shows is what the label
// draws itself, and a new text or font is drawn again.
TEST(ToastLook, ItsTextsShowWhatTheirLabelsDrawAndFollowAChange) {
  VadavuvToast toast("Import started",
                     "Importing Garmin data from the export you chose: sessions, sleep and daily summaries, one after another",
                     SnackbarType::info);
  toast.setFixedSize(356, toast.layout()->totalHeightForWidth(356));
  toast.layout()->activate();
  auto* message = toast.findChild<QLabel*>("toastMessage");
  ASSERT_NE(message, nullptr);
  const auto drawn = [](QLabel* label) {
    QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    label->render(&image, QPoint(), QRegion(), {});
    return image;
  };
  const auto asPlainLabel = [&](const QString& text, const QFont& font) {
    QLabel plain(text);
    plain.setTextFormat(Qt::PlainText);
    plain.setWordWrap(true);
    plain.setFont(font);
    plain.setPalette(message->palette());
    plain.resize(message->size());
    return drawn(&plain);
  };
  const QImage first = drawn(message);
  ASSERT_GE(message->height(), 2 * message->fontMetrics().height()) << "the message wraps";
  EXPECT_EQ(first, asPlainLabel(message->text(), message->font()));
  EXPECT_EQ(drawn(message), first) << "a second repaint copies the same picture";

  message->setText("Importing Polar data from the export you chose: sessions, sleep and daily summaries, one after the other");
  toast.layout()->activate();
  const QImage shorter = drawn(message);
  EXPECT_EQ(shorter, asPlainLabel("Importing Polar data from the export you chose: sessions, sleep and daily summaries, one after the other", message->font()));
  QFont bigger = message->font();
  bigger.setPixelSize(20);
  message->setFont(bigger);
  toast.layout()->activate();
  const QImage larger = drawn(message);
  EXPECT_EQ(larger, asPlainLabel("Importing Polar data from the export you chose: sessions, sleep and daily summaries, one after the other", bigger));
}

}  // namespace
}  // namespace vadavuv::ui
