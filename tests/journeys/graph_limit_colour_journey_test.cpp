// Home › add widget › Graph › a series opened and a limit added: the next limit's "Color" button
// shows its colour, opaque black again, with a caption that stands out of it (the dark theme's
// black caption was lost on it); on a phone the limits' sheet has one drag handle, the sheet's own.
#include <gtest/gtest.h>

#include <QImage>

#include "features/home/controllers/home_page_controller.h"
#include "journeys/dashboard_widget_steps.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
// Named: the journeys build as one unit, where file-local helpers of the same name meet.
namespace graph_limit_colour_journey {

class GraphLimitColourJourney : public ::testing::TestWithParam<QSize> {};

void settleEditor(JourneyDriver& app) {
  app.settle();
  app.fireTimers();
  app.settle();
}

double luminance(QColor c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); }

// Whether the button as drawn holds a caption apart from its face: pixels of its centre band
// far lighter or darker than the colour at its left edge.
::testing::AssertionResult captionStandsOut(QWidget* button) {
  const QImage shot = button->grab().toImage();
  const double ratio = shot.devicePixelRatio();
  const QColor face = shot.pixelColor(int(4 * ratio), shot.height() / 2);
  int apart = 0;
  for (int x = 0; x < shot.width(); ++x)
    for (int y = shot.height() / 3; y < shot.height() * 2 / 3; ++y)
      if (std::abs(luminance(shot.pixelColor(x, y)) - luminance(face)) > 0.5) ++apart;
  if (apart >= 20) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "only " << apart << " pixels stand out of the face " << face.name().toStdString();
}

// The drag handles shown in `sheet`: short flat bars.
int dragHandles(QWidget* sheet) {
  int n = 0;
  for (QWidget* w : sheet->findChildren<QWidget*>())
    if (JourneyDriver::isShown(w) && w->height() == 4 && w->width() >= 30 && w->width() <= 48) ++n;
  return n;
}

TEST_P(GraphLimitColourJourney, TheNewLimitsColorButtonReadsOnItsBlackAndThePhoneSheetHasOneHandle) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto controller = app.objects().homeController();
  ASSERT_TRUE(app.waitFor([&] { return !controller->dashboards().isLoading(); }));
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, QStringLiteral("Graph"));
    if (HasFatalFailure()) return;
    QWidget* editor = app.waitForWidget("graphWidgetEditor", dialog);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(app.click("addMetric", editor));
    settleEditor(app);
    QWidget* row = app.waitForWidget("graphVariableSelectorCompact", editor);
    ASSERT_TRUE(row) << "the added series shows no compact row";
    ASSERT_TRUE(app.click("seriesExpand", row));
    settleEditor(app);
    if (app.isPhone()) {
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("extraVisualizationsButton", editor)); },
                                [&](QWidget* sheet) {
                                  app.settle();
                                  EXPECT_EQ(dragHandles(sheet), 1) << "the sheet shows more than its one drag handle";
                                  // A limit added: the entry's colour is opaque black again.
                                  ASSERT_TRUE(app.type("sheetLimitValue", "12.5", sheet));
                                  ASSERT_TRUE(app.click("sheetAddLimit", sheet));
                                  settleEditor(app);
                                  QWidget* color = app.find("limitColorButton", sheet);
                                  ASSERT_TRUE(color) << "the sheet shows no colour button";
                                  EXPECT_TRUE(captionStandsOut(color));
                                  ASSERT_TRUE(app.click("closeLimitSheet", sheet));
                                }));
    } else {
      // A limit added: the entry's colour is opaque black again.
      ASSERT_TRUE(app.type("newLimitValue", "12.5", editor));
      ASSERT_TRUE(app.click("addLimit", editor));
      settleEditor(app);
      // The entry's button: the one on the row of its add button.
      QWidget* add = app.find("addLimit", editor);
      ASSERT_TRUE(add);
      const int addY = add->mapTo(editor, add->rect().center()).y();
      QWidget* color = nullptr;
      for (QWidget* w : app.findAll("limitColorButton", editor))
        if (!color || std::abs(w->mapTo(editor, w->rect().center()).y() - addY) < std::abs(color->mapTo(editor, color->rect().center()).y() - addY))
          color = w;

      ASSERT_TRUE(color) << "the limit entry shows no colour button";
      EXPECT_TRUE(captionStandsOut(color));
    }
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, GraphLimitColourJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace graph_limit_colour_journey
}  // namespace vadavuv::test
