/*
 * Checks the icon table against the code point list installed beside the font, then checks that
 * the font loads and that icons turn into the right characters. The two tests are independent, so
 * the font is still tested where the list is not installed.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include "utils/json.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::ui {
namespace {

TEST(LucideIcon, EveryTableEntryMatchesTheInstalledFontsCodePoints) {
  const QString dir = QFileInfo(QStringLiteral(VADAVUV_LUCIDE_FONT_PATH)).absolutePath();
  QFile file(dir + "/codepoints.json");
  // A missing list skips the test and does not fail it.
  if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "codepoints.json not installed";
  const Json points = Json::parse(file.readAll().toStdString());
  for (const LucideIconEntry& entry : lucideIconTable()) {
    // This ends the test at an unknown name, so the lookup below is only made with a name that the
    // list has.
    ASSERT_TRUE(points.contains(entry.lucideName)) << entry.lucideName;
    EXPECT_EQ(points[entry.lucideName].get<int>(), int(codePoint(entry.icon))) << entry.lucideName;
  }
}

TEST(LucideIcon, FontLoadsAndHasTheNamedGlyphs) {
  const QString family = lucideFontFamily();
  ASSERT_FALSE(family.isEmpty());
  const QFont font = lucideFont(16);
  EXPECT_EQ(font.family(), family);
  EXPECT_EQ(font.pixelSize(), 16);
  // One kept font per size, as the text styles keep theirs.
  EXPECT_TRUE(font.isCopyOf(lucideFont(16)));
  EXPECT_EQ(lucideFont(12).pixelSize(), 12);
  // The glyph is one character from Unicode's private use area, so it only shows as an icon when
  // drawn in the icon font.
  EXPECT_EQ(lucideGlyph(LucideIcon::mountain), QString(QChar(0xE231)));
  EXPECT_TRUE(lucideGlyph(LucideIcon::none).isEmpty());
}

}  // namespace
}  // namespace vadavuv::ui
