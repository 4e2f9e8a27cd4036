/*
 * Secondary windows are built here from JSON arguments, and the labels they show are compared with
 * the expected text. One path goes through buildSubWindow, which turns missing or incomplete
 * arguments into an error text and complete ones into the content for their domain; the other
 * builds SubWindowContent directly to read its title and loading state. Both depend on two pieces
 * of shared state: the database in appServices(), without which the content stays on its loading
 * text, and the current locale. A test therefore sets the database before it builds a page, unless
 * the waiting itself is under test.
 */
#include "vadavuv_app/sub_window_page.h"
#include "vadavuv_app/app_services.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include <memory>

#include "data/vadavuv_database.h"
#include "l10n/app_localizations.h"
#include "support/event_driving.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/startup_fakes.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;

// Collects the texts a user could read on the page. findChildren() returns descendants and not the
// widget itself, so a page that is itself a label is checked first. The filter is isHidden(), not
// isVisible(): these pages are not shown, so isVisible() would be false for their labels and the
// list would come back empty.
QStringList visibleTexts(const QWidget* page) {
  QStringList texts;
  if (auto* self = qobject_cast<const QLabel*>(page)) texts << self->text();
  for (const QLabel* label : page->findChildren<QLabel*>()) {
    if (!label->isHidden()) texts << label->text();
  }
  return texts;
}

TEST(SubWindowPage, ArgumentsChooseTheContent) {
  StartupEnvironment env;
  // The content polls for a database, so without this line the complete arguments would give
  // "Loading..." in place of the domain's text.
  app::appServices().database = app::createDefaultDatabase();
  struct Case {
    const char* arguments;  // null: no arguments at all
    const char* text;
  };
  const Case cases[] = {
      {nullptr, "Window arguments not found"},
      {R"({})", "Error loading window content"},
      {R"({"id": "w", "header": "Run"})", "Error loading window content"},
      {R"({"domainType": "DomainType.training", "header": "Run"})", "Error loading window content"},
      {R"({"id": "w", "domainType": "DomainType.training"})", "Training session data is required"},
      // Without the enum prefix the value names no domain, so the training path is taken.
      {R"({"id": "w", "domainType": "activity"})", "Training session data is required"},
      {R"({"id": "w", "domainType": "DomainType.activity"})", "Activity data is required"},
      {R"({"id": "w", "domainType": "DomainType.sleep"})", "Sleep details not implemented"},
      {R"({"id": "w", "domainType": "DomainType.sensing"})", "Sensing details not implemented"},
      {R"({"id": "w", "domainType": "DomainType.stress"})", "Stress details not implemented"},
  };
  for (const Case& c : cases) {
    // Declared ahead of the page, so the parsed JSON is destroyed after the page that was given
    // its address. An empty optional becomes the null pointer of the first case.
    std::optional<Json> arguments;
    if (c.arguments) arguments = Json::parse(c.arguments);
    std::unique_ptr<QWidget> page(buildSubWindow(arguments ? &*arguments : nullptr, QString("w")));
    // contains() on a string list compares whole strings, so a label that merely includes the
    // expected words does not pass.
    EXPECT_TRUE(visibleTexts(page.get()).contains(c.text))
        << (c.arguments ? c.arguments : "none") << " -> " << visibleTexts(page.get()).join(" | ").toStdString();
  }
}

TEST(SubWindowPage, AWindowWithoutItsRecordSaysSoInFinnish) {
  StartupEnvironment env;
  app::appServices().database = app::createDefaultDatabase();
  // The locale is process-wide and must be set before the pages are built, since they are read
  // straight after construction with no language change in between.
  l10n::AppLocalizations::setCurrentLocale("fi");
  const std::pair<const char*, const char*> cases[] = {
      {R"({"id": "w", "domainType": "DomainType.training"})", "Harjoituksen tiedot vaaditaan"},
      {R"({"id": "w", "domainType": "DomainType.activity"})", "Aktiivisuuden tiedot vaaditaan"},
      {R"({"id": "w", "domainType": "DomainType.sleep"})", "Unen tietoja ei ole toteutettu"},
      {R"({"id": "w", "domainType": "DomainType.sensing"})", "Mittausten tietoja ei ole toteutettu"},
      {R"({"id": "w", "domainType": "DomainType.stress"})", "Stressin tietoja ei ole toteutettu"},
  };
  for (const auto& [arguments, text] : cases) {
    const Json parsed = Json::parse(arguments);
    std::unique_ptr<QWidget> page(buildSubWindow(&parsed, QString("w")));
    EXPECT_TRUE(visibleTexts(page.get()).contains(QString::fromUtf8(text)))
        << arguments << " -> " << visibleTexts(page.get()).join(" | ").toStdString();
  }
  // No arguments at all, and a window without a header, read Finnish too.
  std::unique_ptr<QWidget> bare(buildSubWindow(nullptr, QString("w")));
  EXPECT_TRUE(visibleTexts(bare.get()).contains(QString::fromUtf8("Ikkunan argumentteja ei löytynyt")))
      << visibleTexts(bare.get()).join(" | ").toStdString();
  // With no header the title falls back to the default name, which is translated as well.
  SubWindowContent untitled(db::DomainType::sleep, std::nullopt, std::nullopt);
  EXPECT_EQ(untitled.title(), QString::fromUtf8("Vadavuv-ikkuna"));
  // Puts the shared locale back, so that tests running later in this process read the English
  // texts again.
  l10n::AppLocalizations::clearCurrent();
}

TEST(SubWindowPage, TitleIsTheHeaderOrTheDefault) {
  StartupEnvironment env;
  app::appServices().database = app::createDefaultDatabase();
  SubWindowContent withHeader(db::DomainType::sleep, std::nullopt, QString("Night of 3 May"));
  SubWindowContent withoutHeader(db::DomainType::sleep, std::nullopt, std::nullopt);
  EXPECT_EQ(withHeader.title(), "Night of 3 May");
  EXPECT_EQ(withoutHeader.title(), "Vadavuv Window");
  // The header is also shown inside the page, not just reported by title().
  EXPECT_TRUE(visibleTexts(&withHeader).contains("Night of 3 May"));
}

TEST(SubWindowPage, WaitsForTheRelationalDatabase) {
  StartupEnvironment env;
  // Built on purpose before a database is set: the constructor must cope with that and start its
  // polling timer.
  SubWindowContent page(db::DomainType::stress, std::nullopt, std::nullopt);
  EXPECT_FALSE(page.isInitialized());
  EXPECT_TRUE(visibleTexts(&page).contains("Loading..."));
  auto* poll = page.findChild<QTimer*>();
  ASSERT_NE(poll, nullptr);
  EXPECT_TRUE(poll->isActive());
  // Fires the page's timers directly, so the test does not wait for the real interval.
  test::fireTimers(&page);  // the next check: still no database, still loading
  EXPECT_FALSE(page.isInitialized());
  EXPECT_TRUE(poll->isActive());

  app::appServices().database = app::createDefaultDatabase();
  test::fireTimers(&page);
  ASSERT_TRUE(page.isInitialized());
  // Polling has to end once the database is found; the timer's work is done when the page is
  // initialised.
  EXPECT_FALSE(poll->isActive());
  EXPECT_TRUE(visibleTexts(&page).contains("Stress details not implemented"));
  EXPECT_FALSE(visibleTexts(&page).contains("Loading..."));
}

// The text must be the enum name with its "DomainType." prefix. A bare "sensing", an unknown name,
// a number such as 3 or a missing key all give training, without an exception.
TEST(SubWindowPage, DomainTypeNeedsTheFullEnumText) {
  struct Case {
    const char* arguments;
    db::DomainType expected;
  };
  const Case cases[] = {
      {R"({"domainType": "DomainType.sensing"})", db::DomainType::sensing},
      {R"({"domainType": "sensing"})", db::DomainType::training},
      {R"({"domainType": "DomainType.unknown"})", db::DomainType::training},
      {R"({"domainType": 3})", db::DomainType::training},
      {R"({})", db::DomainType::training},
  };
  for (const Case& c : cases) EXPECT_EQ(subWindowDomainType(Json::parse(c.arguments)), c.expected) << c.arguments;
}

}  // namespace
}  // namespace vadavuv::app
