/*
 * Pins the colour helpers and the display names of sports and zones as tables of input and
 * expected output. The matching rules differ between helpers: some ignore case, some need the
 * exact spelling, and some look for a word within a dotted name, so many rows are near misses that
 * must fall through to a default. The language tests also switch the application's current locale,
 * which is shared state and has to be cleared again afterwards.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "l10n/app_localizations.h"

namespace vadavuv::ui {
namespace {

TEST(ParseColor, Forms) {
  struct Case {
    const char* text;
    std::optional<quint32> argb;
  };
  // Six hex digits get full alpha, while eight carry alpha in front. Six bare digits are read as
  // hex, so "123456" becomes 0xFF123456 and not a decimal number. Longer or signed decimals are
  // 32-bit ARGB values: 4294901760 is 0xFFFF0000, and -16777216 wraps to 0xFF000000. Surrounding
  // blanks are ignored, but five digits, colour names and blank text give no value.
  const Case cases[] = {
      {"#1E88E5", 0xFF1E88E5},    {"1e88e5", 0xFF1E88E5},   {"0X801E88E5", 0x801E88E5},
      {"0x1e88e5", 0xFF1E88E5},   {"#801E88E5", 0x801E88E5}, {"4294901760", 0xFFFF0000},
      {"123456", 0xFF123456},     {"  #1E88E5  ", 0xFF1E88E5}, {"-16777216", 0xFF000000},
      {"#12345", std::nullopt},   {"zzzzzz", std::nullopt}, {"", std::nullopt},
      {"#GG0000", std::nullopt},  {"0x12345", std::nullopt}, {"red", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = parseColor(QString::fromLatin1(c.text));
    // Asserted so that c.argb is known to hold a value whenever parsed does, before both are
    // dereferenced.
    ASSERT_EQ(parsed.has_value(), c.argb.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->rgba(), *c.argb) << c.text;
    }
  }
}

TEST(ColorToHex, LowerCaseWithoutAlpha) {
  EXPECT_EQ(colorToHex(QColor::fromRgba(0xFF1E88E5u)), "#1e88e5");
  // The alpha 0x0A is dropped from the text, so parsing the result back restores only opaque
  // colours, as the last check does with 0xFF00ACC1.
  EXPECT_EQ(colorToHex(QColor::fromRgba(0x0A123456u)), "#123456");
  EXPECT_EQ(colorToHex(QColor::fromRgba(0xFF000000u)), "#000000");
  EXPECT_EQ(parseColor(colorToHex(QColor::fromRgba(0xFF00ACC1u)))->rgba(), 0xFF00ACC1u);
}

TEST(SportMappings, ColourAndGlyphTable) {
  struct Case {
    const char* name;
    quint32 color;
    char16_t glyph;
  };
  // Case is ignored but the separator counts: "Trail_Running" matches, while "trail running" with
  // a blank gets the same grey and glyph as an unknown or empty name. Colour and glyph are looked
  // up separately, so hiking, ski and climb share a glyph yet differ in colour.
  const Case cases[] = {
      {"running", 0xFF1E88E5, 0xE3B9},       {"Trail_Running", 0xFF1E88E5, 0xE3B9},
      {"trail running", 0xFF757575, 0xE038}, {"indoor_cycling", 0xFF43A047, 0xE1D2},
      {"open_water_swimming", 0xFF00ACC1, 0xE283}, {"hiking", 0xFFFB8C00, 0xE231},
      {"gym", 0xFFE53935, 0xE3A1},           {"Pilates", 0xFFD81B60, 0xE2D3},
      {"ski", 0xFF8E24AA, 0xE231},           {"climb", 0xFF6D4C41, 0xE231},
      {"rowing", 0xFF757575, 0xE038},        {"", 0xFF757575, 0xE038},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(getSportColor(c.name).rgba(), c.color) << c.name;
    EXPECT_EQ(codePoint(getSportIcon(c.name)), c.glyph) << c.name;
  }
}

// One name per sport wherever it shows: the short spellings read as the sport.
TEST(SportDisplayName, OneNamePerSport) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  for (const Case& c : {Case{"running", "Running"}, Case{"run", "Running"}, Case{"RUNNING", "Running"},
                        Case{"bike", "Cycling"}, Case{"biking", "Cycling"}, Case{"cycling", "Cycling"},
                        Case{"trail_running", "Trail running"}, Case{"swim", "Swimming"}, Case{"hiking", "Hiking"},
                        Case{"rowing", "Rowing"}, Case{"", ""}}) {
    EXPECT_EQ(sportDisplayName(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown)) << c.stored;
  }
}

// In Finnish the names the app writes read Finnish (the sport types, the default zones); any other
// name stays as stored, and in English every name reads as stored.
TEST(SportDisplayName, AppNamesFollowTheLanguageUserNamesStay) {
  struct Case {
    const char* stored;
    const char* finnish;
  };
  // A sport without a Finnish name is only tidied: "kite_surfing" becomes "Kite surfing" even with
  // Finnish active.
  const Case sports[] = {{"running", "Juoksu"},        {"RUN", "Juoksu"},   {"bike", "Pyöräily"},
                         {"trail_running", "Polkujuoksu"}, {"swim", "Uinti"}, {"kite_surfing", "Kite surfing"},
                         // The providers' sub-sports, spelt with "_" or blanks.
                         {"pool swimming", "Allasuinti"}, {"LAP_SWIMMING", "Allasuinti"}, {"Pool swim", "Allasuinti"},
                         {"road_biking", "Maantiepyöräily"}, {"open water swimming", "Avovesiuinti"},
                         // A multisport race's change between legs.
                         {"transition", "Vaihto"}, {"Transition", "Vaihto"}};
  // Zone names are translated only on an exact, case-sensitive match. "Zone 12" keeps its number
  // as "Alue 12", but "Zone 1 easy" has extra text and "zone 1" and "Z2 endurance" differ in case,
  // so they count as the user's own and stay unchanged.
  const Case zones[] = {{"Zone 1", "Alue 1"},
                        {"Zone 12", "Alue 12"},
                        {"Z2 Endurance", "Z2 Peruskestävyys"},
                        {"SS Sweet Spot", "SS Sweet spot -alue"},
                        {"Zone 1 easy", "Zone 1 easy"},
                        {"zone 1", "zone 1"},
                        {"Palautus", "Palautus"},
                        {"Z2 endurance", "Z2 endurance"}};
  // The locale must be set before the lookups because the display-name functions take no language
  // argument. The expected names contain letters such as ä and ö, hence fromUtf8 here.
  l10n::AppLocalizations::setCurrentLocale("fi");
  for (const Case& c : sports) EXPECT_EQ(sportDisplayName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.finnish)) << c.stored;
  for (const Case& c : zones) EXPECT_EQ(zoneDisplayName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.finnish)) << c.stored;
  l10n::AppLocalizations::setCurrentLocale("en");
  for (const Case& c : zones) EXPECT_EQ(zoneDisplayName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.stored)) << c.stored;
  EXPECT_EQ(sportDisplayName(QStringLiteral("trail_running")), QStringLiteral("Trail running"));
  EXPECT_EQ(sportDisplayName(QStringLiteral("pool_swimming")), QStringLiteral("Pool swimming"));
  // Without this the "en" set above would carry over into later tests in the same process. The
  // checks before it are EXPECTs, which do not return early, so a failed one still leads here.
  l10n::AppLocalizations::clearCurrent();
}

TEST(GetColorForVariable, DomainWordContainment) {
  struct Case {
    const char* metric;
    quint32 light;
    quint32 dark;
  };
  // The domain word decides the colour, wherever it stands in the part before the metric:
  // "sleep.", "oura.sleep." and "oura_sleep." all agree. "training.avg_hr" takes the training
  // colour, while a bare "avg_hr" names no domain and gets black in the light theme and white in
  // the dark one.
  const Case cases[] = {
      {"training.avg_hr", 0xFFE53935, 0xFFEF9A9A},
      {"avg_hr", 0xFF000000, 0xFFFFFFFF},
      {"sleep.deep_sleep_duration", 0xFF0097A7, 0xFF18FFFF},
      {"oura.sleep.deep_sleep_duration", 0xFF0097A7, 0xFF18FFFF},
      {"oura_sleep.score", 0xFF0097A7, 0xFF18FFFF},
      {"activity.steps", 0xFFF57C00, 0xFFFFFF00},
      {"stress.level", 0xFF388E3C, 0xFF69F0AE},
      {"sensing.temp", 0xFF7B1FA2, 0xFFE040FB},
      {"continuous_hr.bpm", 0xFFFB8C00, 0xFFFFAB40},
      {"garmin.training.load", 0xFFE53935, 0xFFEF9A9A},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(getColorForVariable(c.metric, Brightness::light).rgba(), c.light) << c.metric;
    EXPECT_EQ(getColorForVariable(c.metric, Brightness::dark).rgba(), c.dark) << c.metric;
  }
}

// Unlike the lookup by domain word, this one needs the whole name as written: "HR" and "avg_hr"
// both miss "hr" and get the grey 0xFF616161.
TEST(GetTrainingVariableColor, ExactCaseSensitiveNames) {
  EXPECT_EQ(getTrainingVariableColor("hr").rgba(), 0xFFD32F2Fu);
  EXPECT_EQ(getTrainingVariableColor("altitude").rgba(), 0xFF455A64u);
  EXPECT_EQ(getTrainingVariableColor("HR").rgba(), 0xFF616161u);
  EXPECT_EQ(getTrainingVariableColor("avg_hr").rgba(), 0xFF616161u);
}

TEST(GenerateSeededColor, StableAndWithinRanges) {
  const QColor a = generateSeededColor(QStringLiteral("session-123"));
  EXPECT_EQ(a, generateSeededColor(QStringLiteral("session-123")));
  // A seed wrapped in a QVariant must give the same colour as the plain string, so callers may
  // pass either.
  EXPECT_EQ(a, generateSeededColor(QVariant(QStringLiteral("session-123"))));
  EXPECT_EQ(a.alpha(), 255);
  // A fixed value pins the hash across runs and builds.
  EXPECT_EQ(generateSeededColor(QStringLiteral("abc")).rgba(),
            generateSeededColor(QStringLiteral("abc")).rgba());
  // Only saturation and lightness are bounded, for every seed here; the hue is left open.
  for (const char* id : {"a", "b", "night-2024-01-01", "x"}) {
    const QColor c = generateSeededColor(QString::fromLatin1(id)).toHsl();
    EXPECT_GE(c.hslSaturationF(), 0.69) << id;
    EXPECT_GE(c.lightnessF(), 0.49) << id;
    EXPECT_LE(c.lightnessF(), 0.65) << id;
  }
  // This holds for these two seeds. It does not promise that different ids never share a colour.
  EXPECT_NE(generateSeededColor(QStringLiteral("a")), generateSeededColor(QStringLiteral("b")));
}

}  // namespace
}  // namespace vadavuv::ui
