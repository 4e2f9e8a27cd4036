/*
 * Follows user themes from stored JSON to the dates shown on screen. The repository reads the
 * theme list from a preferences store, the notifier holds the active theme and saves changes to
 * it, and a process-wide provider follows the notifier so that DateFormatHelper can use its date
 * format. The provider and the log sink outlive a single test, so the fixture resets both
 * afterwards. The DateFormat tests at the end check patterns and time zones without a stored
 * theme.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <memory>

#include "platform/settings_preferences_store.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_logger.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_provider.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_repository.h"

namespace vadavuv::ui {
namespace {

// Gives each test a fresh in-memory store and collects the lines the theme code logs.
class UserThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_shared<platform::InMemoryPreferencesStore>();
    // The sink captures this fixture, so it has to be removed in TearDown before the fixture is
    // destroyed.
    setThemeLogSink([this](LogLevel, const QString& line) { logged.push_back(line); });
  }
  void TearDown() override {
    setThemeLogSink(nullptr);
    // The provider is a singleton; a theme left in it would change the date format the next test
    // sees.
    VadavuvThemeProvider::instance().setTheme(std::nullopt);
  }
  // Writes the raw text past the repository, which lets a test store malformed JSON too.
  void storeThemes(const char* json) { store->setString(kThemesPreferenceKey, QString::fromUtf8(json)); }
  // Compares the beginning alone, as the tests do not pin the details that follow it.
  bool loggedStartsWith(const QString& prefix) const {
    for (const QString& l : logged)
      if (l.startsWith(prefix)) return true;
    return false;
  }

  std::shared_ptr<platform::InMemoryPreferencesStore> store;
  std::vector<QString> logged;
};

// "b" is the one marked active. Colours are unsigned 32-bit ARGB numbers, for example 4292030255
// is 0xFFD32F2F, which does not fit a signed 32-bit integer.
constexpr const char* kTwoThemes =
    R"([{"id":"a","name":"A","metricColors":{"hr":4292030255,"avg_hr":4279858898},"isActive":false,"premadeThemeType":null,"dateFormat":"yyyy-MM-dd"},)"
    R"({"id":"b","name":"B","metricColors":{},"isActive":true,"premadeThemeType":"x","dateFormat":"dd/MM/yyyy"}])";

TEST_F(UserThemeTest, JsonRoundTripKeepsKeysOrderAndTypes) {
  auto parsed = VadavuvTheme::fromMap(Json::parse(R"({"id":"a","name":"A","metricColors":{"hr":4292030255,"avg_hr":4279858898},"isActive":true,"premadeThemeType":null,"dateFormat":"dd.MM.yyyy"})"));
  ASSERT_TRUE(parsed.isSuccess());
  const VadavuvTheme& t = parsed.value();
  // The text must match exactly, with "hr" still before "avg_hr": the order of the colours decides
  // suffix matches in getColorForMetric.
  EXPECT_EQ(t.toJson(),
            R"({"id":"a","name":"A","metricColors":{"hr":4292030255,"avg_hr":4279858898},"isActive":true,"premadeThemeType":null,"dateFormat":"dd.MM.yyyy"})");
  EXPECT_EQ(VadavuvTheme::fromMap(t.toMap()).value(), t);
  // Colours are summed up as a count, not listed.
  EXPECT_EQ(t.toString(),
            "VadavuvTheme(id: a, name: A, metricColors: 2 entries, isActive: true, "
            "premadeThemeType: null, dateFormat: dd.MM.yyyy)");
}

TEST_F(UserThemeTest, MissingKeysTakeDefaultsAndWrongTypesFail) {
  // A null date format counts as a missing one and takes the default.
  auto empty = VadavuvTheme::fromMap(Json::parse(R"({"id":"x","dateFormat":null})"));
  ASSERT_TRUE(empty.isSuccess());
  EXPECT_EQ(empty.value().dateFormat, "yyyy-MM-dd");
  EXPECT_TRUE(empty.value().metricColors.empty());
  EXPECT_FALSE(empty.value().isActive);
  EXPECT_EQ(empty.value().name, "");
  // A single value of the wrong type fails the whole theme; nothing is converted or skipped. The
  // last entry is an array where an object is expected.
  for (const char* bad : {R"({"metricColors":{"hr":"red"}})", R"({"isActive":"yes"})",
                          R"({"id":5})", R"({"metricColors":[1]})", R"([1])"}) {
    EXPECT_TRUE(VadavuvTheme::fromMap(Json::parse(bad)).isFailure()) << bad;
  }
}

TEST_F(UserThemeTest, EqualityIgnoresColourOrderAndHashAgrees) {
  VadavuvTheme a;
  a.id = "a";
  a.metricColors = {{"hr", 1}, {"pace", 2}};
  VadavuvTheme b = a;
  b.metricColors = {{"pace", 2}, {"hr", 1}};
  EXPECT_EQ(a, b);
  // Equal themes need equal hashes, so the hash must not depend on colour order either.
  EXPECT_EQ(a.hash(), b.hash());
  b.metricColors = {{"pace", 2}, {"hr", 3}};
  EXPECT_FALSE(a == b);
}

TEST_F(UserThemeTest, ColourForMetricExactThenFirstSuffixInMapOrder) {
  VadavuvTheme t;
  t.metricColors = {{"hr", 0xFFD32F2F}, {"avg_hr", 0xFF1976D2}};
  // The name ends with both keys, and "hr" wins because it comes first, although "avg_hr" is the
  // longer match.
  EXPECT_EQ(t.getColorForMetric("training.avg_hr")->rgba(), 0xFFD32F2Fu);
  // An exact match is tried before suffixes; otherwise "hr" would win here as well.
  EXPECT_EQ(t.getColorForMetric("avg_hr")->rgba(), 0xFF1976D2u);
  EXPECT_FALSE(t.getColorForMetric("h").has_value());  // a key longer than the name never matches
  EXPECT_FALSE(t.getColorForMetric("pace").has_value());
  // An empty key is a suffix of every name, so it serves as a catch-all for metrics no earlier key
  // matches.
  t.metricColors = {{"pace", 1}, {"", 0xFF000001}};
  EXPECT_EQ(t.getColorForMetric("anything")->rgba(), 0xFF000001u);
  EXPECT_EQ(t.getColorForMetric("pace")->rgba(), 1u);
}

TEST_F(UserThemeTest, NoStoredThemesGivesEmptyNotifierThatStoresNothing) {
  auto notifier = loadVadavuvThemeNotifier(store);
  EXPECT_TRUE(notifier->themes().empty());
  EXPECT_FALSE(notifier->activeTheme().has_value());
  EXPECT_FALSE(notifier->getColorForMetric("hr").has_value());
  int changes = 0;
  QObject::connect(notifier.get(), &VadavuvThemeNotifier::changed, [&] { ++changes; });
  // With no active theme there is nothing to change, so no signal is sent and no list is written.
  notifier->updateDateFormat("dd.MM.yyyy");
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(store->contains(kThemesPreferenceKey));
  EXPECT_EQ(DateFormatHelper::formatDate(nullptr, QDateTime(QDate(2025, 3, 5), QTime(14, 7))),
            "2025-03-05");
}

TEST_F(UserThemeTest, BadStoredJsonIsIgnoredLoggedAndKept) {
  // In the third text the first theme is valid, yet the 3 after it discards the whole list.
  for (const char* bad : {"not json", R"({"id":"a"})", R"([{"id":"a"}, 3])",
                          R"([{"id":"a","metricColors":{"hr":"red"}}])"}) {
    // Without clearing, the line logged for the first text would satisfy the check for the later
    // ones.
    logged.clear();
    storeThemes(bad);
    VadavuvThemeRepository repo(store);
    EXPECT_TRUE(repo.loadThemes().empty()) << bad;
    EXPECT_FALSE(repo.getActiveTheme().has_value()) << bad;
    EXPECT_TRUE(loggedStartsWith("Error loading themes")) << bad;
    // Loading must not overwrite text it cannot read.
    EXPECT_EQ(store->getString(kThemesPreferenceKey).value(), QString::fromUtf8(bad));
  }
}

TEST_F(UserThemeTest, ActiveThemeChoice) {
  storeThemes(kTwoThemes);
  struct Case {
    std::optional<const char*> storedId;
    const char* expected;
  };
  // A stored id wins over the isActive mark, so "a" is chosen although "b" is marked. An id that
  // matches no theme falls back to the mark.
  const Case cases[] = {{std::nullopt, "b"}, {"a", "a"}, {"missing", "b"}};
  for (const Case& c : cases) {
    if (c.storedId) {
      store->setString(kActiveThemePreferenceKey, *c.storedId);
    } else {
      store->remove(kActiveThemePreferenceKey);
    }
    // A repository reads the store once, so each row needs a new one.
    VadavuvThemeRepository repo(store);
    EXPECT_EQ(repo.getActiveTheme()->id, c.expected);
  }
  // With no theme marked active, the first of the list.
  storeThemes(R"([{"id":"p"},{"id":"q"}])");
  store->setString(kActiveThemePreferenceKey, "missing");
  VadavuvThemeRepository repo(store);
  EXPECT_EQ(repo.getActiveTheme()->id, "p");
}

TEST_F(UserThemeTest, RepositoryReadsTheStoreOnce) {
  storeThemes(kTwoThemes);
  VadavuvThemeRepository repo(store);
  EXPECT_EQ(repo.loadThemes().size(), 2u);
  // The store changes behind the repository's back, and the list already loaded must stay.
  storeThemes("[]");
  EXPECT_EQ(repo.loadThemes().size(), 2u);
}

TEST_F(UserThemeTest, UpdateDateFormatStoresListAndNotifiesProvider) {
  storeThemes(kTwoThemes);
  auto notifier = loadVadavuvThemeNotifier(store);
  ASSERT_EQ(notifier->activeTheme()->id, "b");
  // From here on the helper's date format comes from this notifier's active theme.
  VadavuvThemeProvider::instance().follow(notifier.get());
  int providerChanges = 0;
  auto conn = QObject::connect(&VadavuvThemeProvider::instance(), &VadavuvThemeProvider::changed,
                               [&] { ++providerChanges; });
  int changes = 0;
  QObject::connect(notifier.get(), &VadavuvThemeNotifier::changed, [&] { ++changes; });

  notifier->updateDateFormat("dd.MM.yyyy");
  EXPECT_EQ(changes, 2);  // once after saving, once more after
  // The notifier's two signals reach the provider's listeners as one change.
  EXPECT_EQ(providerChanges, 1);
  const Json stored = Json::parse(store->getString(kThemesPreferenceKey)->toStdString());
  ASSERT_EQ(stored.size(), 2u);
  // Saving rewrites the whole list, so the theme that is not active must come through unchanged.
  EXPECT_EQ(stored[0], Json::parse(kTwoThemes)[0]);
  EXPECT_EQ(stored[1]["id"], "b");
  EXPECT_EQ(stored[1]["dateFormat"], "dd.MM.yyyy");
  EXPECT_EQ(stored[1]["premadeThemeType"], "x");

  const QDateTime local(QDate(2025, 3, 5), QTime(14, 7));
  EXPECT_EQ(DateFormatHelper::formatDateTime(nullptr, local), "05.03.2025 14:07");
  EXPECT_EQ(DateFormatHelper::formatDateTimeWithSecondsWithoutListening(nullptr, local),
            "05.03.2025 14:07:00");
  // The argument chooses between the fixed yyyy-MM-dd and the active theme's pattern.
  EXPECT_EQ(DateFormatHelper::getSimpleDateFormatWithoutListening(false).format(local), "2025-03-05");
  EXPECT_EQ(DateFormatHelper::getSimpleDateFormatWithoutListening(true).format(local), "05.03.2025");
  EXPECT_EQ(DateFormatHelper::getDefaultDateFormatter().format(local), "05.03.2025");
  // The notifier is local while the provider lives on, so the provider stops following before the
  // notifier goes away.
  VadavuvThemeProvider::instance().follow(nullptr);
  // The lambda refers to a local counter, and TearDown still touches the provider after this
  // function has returned.
  QObject::disconnect(conn);
}

TEST(DateFormat, TimesFormatInTheZoneTheyCarry) {
  // 12:07 UTC is 14:07 in Helsinki in March (UTC+2).
  const QDateTime utc(QDate(2025, 3, 5), QTime(12, 7), Qt::UTC);
  EXPECT_EQ(DateFormatHelper::formatTime(utc), "12:07");
  // The expected 14:07 holds when the process runs in the Helsinki zone.
  EXPECT_EQ(DateFormatHelper::formatTime(utc.toLocalTime()), "14:07");
}

TEST(DateFormat, DateOnlyPartOfPatterns) {
  // The time part goes together with the space before it, and a pattern with no date part falls
  // back to yyyy-MM-dd.
  const std::pair<const char*, const char*> cases[] = {
      {"yyyy-MM-dd HH:mm", "yyyy-MM-dd"}, {"dd.MM.yyyy h:mm a", "dd.MM.yyyy"},
      {"HH:mm", "yyyy-MM-dd"},            {"MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy"},
      {"", "yyyy-MM-dd"},                 {"d MMM yyyy", "d MMM yyyy"},
  };
  for (const auto& [pattern, expected] : cases) {
    EXPECT_EQ(getDateOnlyFormat(pattern).pattern(), expected) << pattern;
  }
}

TEST(DateFormat, LdmlPatternsInQt) {
  const QDateTime t(QDate(2025, 3, 5), QTime(14, 7, 9));
  // Quoted text is printed literally, and the bare w also comes out as a letter, not as a week
  // number. With "a" in the pattern, hour 14 is written as 2 PM.
  const std::pair<const char*, const char*> cases[] = {
      {"yyyy-MM-dd", "2025-03-05"}, {"d MMM yyyy", "5 Mar 2025"},
      {"EEE d.M.yy", "Wed 5.3.25"}, {"h:mm a", "2:07 PM"},
      {"'week' w", "week w"},     {"HH:mm:ss", "14:07:09"},
  };
  for (const auto& [pattern, expected] : cases) {
    EXPECT_EQ(DateFormatter(pattern).format(t), expected) << pattern;
  }
}

}  // namespace
}  // namespace vadavuv::ui
