/*
 * Covers the tokenizer that classifies pieces of JSON text and the widget that indents and colours
 * them. Text goes through reindentation before display, so the colour checks use offsets into the
 * shown text and not into the input. Plain tokens take their colour from the current theme, while
 * keys and numbers have fixed colours.
 */
#include "common_components/json_highlighted_widget/json_highlighted_widget.h"
#include "common_components/json_highlighted_widget/json_tokens.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTextEdit>

namespace vadavuv::ui::components {
namespace {

using K = JsonTokenKind;

// Drops whitespace tokens so the expected lists name only the meaningful ones.
std::vector<std::pair<QString, K>> nonSpace(const QString& text) {
  std::vector<std::pair<QString, K>> out;
  for (const auto& t : tokenizeJson(text)) {
    if (!t.text.trimmed().isEmpty()) out.emplace_back(t.text, t.kind);
  }
  return out;
}

TEST(JsonTokens, KindsByPosition) {
  // A string is a key when a colon follows it, even after a space; the colon inside "x:y" does not
  // count. The escaped quote does not end its string, and the minus sign is a plain token separate
  // from the number.
  const auto tokens = nonSpace(R"({"a" : "x:y", "n": -1.5, "t": true, "z": null, "e": "q\"r"})");
  const std::vector<std::pair<QString, K>> expected = {
      {"{", K::plain},      {"\"a\"", K::key},   {":", K::plain},      {"\"x:y\"", K::string}, {",", K::plain},
      {"\"n\"", K::key},    {":", K::plain},     {"-", K::plain},      {"1.5", K::number},     {",", K::plain},
      {"\"t\"", K::key},    {":", K::plain},     {"true", K::boolean}, {",", K::plain},        {"\"z\"", K::key},
      {":", K::plain},      {"null", K::null},   {",", K::plain},      {"\"e\"", K::key},      {":", K::plain},
      {"\"q\\\"r\"", K::string}, {"}", K::plain}};
  EXPECT_EQ(tokens, expected);
  EXPECT_EQ(jsonTokenColor(K::key, 1), 0xFF1976D2u);
  // Plain tokens return the fallback colour passed in, here 7.
  EXPECT_EQ(jsonTokenColor(K::plain, 7), 7u);
}

TEST(JsonHighlightedWidget, ReindentsCompactJsonAndColoursKeys) {
  JsonHighlightedWidget view(QVariant(QStringLiteral("{\"a\":1}")));
  EXPECT_EQ(view.shownText(), "{\n  \"a\": 1\n}");
  EXPECT_TRUE(view.isHighlighted());
  // Offsets in the shown text: 0 is the brace, 1 the line break, 2 and 3 the indent, 4 to 6 the
  // quoted key, 7 the colon, 8 a space and 9 the digit.
  EXPECT_EQ(view.colorAt(5), QColor::fromRgba(0xFF1976D2));  // inside "a"
  EXPECT_EQ(view.colorAt(9), QColor::fromRgba(0xFFF57C00));  // the 1
  EXPECT_NE(view.colorAt(7), QColor::fromRgba(0xFF1976D2));  // the colon
}

TEST(JsonHighlightedWidget, NonJsonTextIsShownUnchanged) {
  JsonHighlightedWidget view(QVariant(QStringLiteral("hello")));
  EXPECT_EQ(view.shownText(), "hello");
  EXPECT_TRUE(view.isHighlighted());
  EXPECT_NE(view.colorAt(0), QColor::fromRgba(0xFF388E3C));
}

TEST(JsonHighlightedWidget, PlainTextFollowsLiveThemeSwitch) {
  auto& theme = ThemeController::instance();
  // The controller is shared by the whole process, so the mode is remembered here and restored at
  // the end to keep other tests unaffected.
  const bool wasDark = theme.isDarkMode();
  JsonHighlightedWidget view(QVariant(QStringLiteral("{\"a\": 1}")));
  EXPECT_EQ(view.colorAt(0), theme.theme().colorScheme.onSurface);
  theme.setDarkMode(!wasDark);
  // The theme is read again after the switch, so this compares with the new colour and fails if
  // the view kept the old one.
  EXPECT_EQ(view.colorAt(0), theme.theme().colorScheme.onSurface);
  EXPECT_EQ(view.colorAt(5), QColor::fromRgba(0xFF1976D2));
  theme.setDarkMode(wasDark);
}

TEST(JsonHighlightedWidget, DateTimeFallsBackUncolouredWithIsoText) {
  QVariantMap map;
  // Fixed to UTC so the expected text is the same in every time zone.
  map["at"] = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
  JsonHighlightedWidget view{QVariant(map)};
  EXPECT_FALSE(view.isHighlighted());
  EXPECT_TRUE(view.shownText().contains("2024-05-01T12:00:00.000Z")) << view.shownText().toStdString();
}

TEST(JsonHighlightedWidget, JsonValueKeepsKeyOrderAndBoundsHeight) {
  // "z" comes first on purpose: sorting the keys would put "a" on top and fail the check below.
  Json j = {{"z", 1}, {"a", Json::array({true, nullptr})}};
  JsonHighlightedWidget view(j, 400);
  EXPECT_TRUE(view.shownText().startsWith("{\n  \"z\": 1"));
  EXPECT_EQ(view.maximumHeight(), 400);
  JsonHighlightedWidget defaults{QVariant(QStringLiteral("[]"))};
  EXPECT_EQ(defaults.maximumHeight(), 200);
}

}  // namespace
}  // namespace vadavuv::ui::components
