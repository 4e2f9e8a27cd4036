#include <gtest/gtest.h>

#include <QSvgRenderer>

#include "vadavuv_ui_library/vadavuv_icon/builtin_drawings.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

namespace vadavuv::ui {
namespace {

// The loading artwork and the other drawings ship inside the program: every variant, light and
// dark, has one that renders, whatever folder the program was started from.
TEST(BuiltinDrawingsTest, EveryVariantHasADrawingThatRenders) {
  for (auto variant : {VadavuvSvgVariant::bike, VadavuvSvgVariant::sleep, VadavuvSvgVariant::aiAssistant,
                       VadavuvSvgVariant::runningShoe}) {
    for (bool dark : {false, true}) {
      const QString path = svgAssetFor(variant, dark).path;
      QSvgRenderer renderer(builtinDrawing(path));
      EXPECT_TRUE(renderer.isValid()) << path.toStdString();
      EXPECT_EQ(renderer.defaultSize(), QSize(64, 64)) << path.toStdString();
    }
  }
  EXPECT_TRUE(builtinDrawing("assets/icons/unknown.svg").isEmpty());
}

}  // namespace
}  // namespace vadavuv::ui
