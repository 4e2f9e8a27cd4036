// Apple Health's page opened first thing after the start, before any other page has needed the
// metric catalogue: it lists the metric types Apple Health data provides, never "No Apple Health
// data found", and its import stores the exchange folder's samples. An exchange folder set up
// while the app runs turns the Integrations page's inactive Apple Health row into one that opens
// the page, in English and Finnish.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>

#include <ostream>
#include <string>

#include "common_components/data_display/labeled_data.h"
#include "integrations/sync_loading_controller.h"
#include "journeys/language_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "support/apple_health_exchange.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

class AppleHealthPageJourney : public ::testing::TestWithParam<QSize> {
 protected:
  JourneyDriver app{GetParam()};
};

TEST_P(AppleHealthPageJourney, TheFirstPageOpenedListsTheMetricTypes) {
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(writeAppleHealthExchangeFolder(app.appFolder()));
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar("Integrations") : app.goBySidebar({"Integrations"}));
  ASSERT_TRUE(app.click("integrationRow_apple_health"));
  app.settle();
  QWidget* page = nullptr;
  for (QWidget* w : app.findAll("appleHealthIntegrationInfo")) page = w;
  ASSERT_NE(page, nullptr);
  app.settle();
  EXPECT_EQ(app.find("appleHealthNoMetrics", page), nullptr) << "the page says no Apple Health data was found";
  QStringList chips;
  for (auto* chip : page->findChildren<ui::components::OutlinedText*>(QStringLiteral("metricType")))
    if (JourneyDriver::isShown(chip)) chips << chip->text();
  EXPECT_TRUE(chips.contains(QStringLiteral("training.distance"))) << chips.join(" | ").toStdString();

  // The import still lists them afterwards, with the folder's samples stored.
  ASSERT_TRUE(app.click("appleHealthImport", page));
  auto status = app.objects().syncStatus();
  ASSERT_TRUE(app.waitFor([&] {
    return status->getLastSyncTimestamp(integrations::AppleHealthIntegration()).has_value() ||
           status->getLastFailedSync(integrations::AppleHealthIntegration()).has_value();
  }));
  EXPECT_FALSE(status->getLastFailedSync(integrations::AppleHealthIntegration()).has_value());
  app.settle();
  for (QWidget* w : app.findAll("appleHealthIntegrationInfo")) page = w;
  EXPECT_EQ(app.find("appleHealthNoMetrics", page), nullptr) << "after the import";
}

// An exchange folder that is a link to a folder elsewhere is looked through when the page is
// shown, as the import reads it, but no watch follows it out of the app folder; a page not
// shown watches nothing.
TEST_P(AppleHealthPageJourney, ALinkedExchangeFolderIsReadButNotWatched) {
  ASSERT_TRUE(app.start());
  const QString elsewhere = QDir(app.home()).filePath(QStringLiteral("phone_export"));
  ASSERT_TRUE(writeAppleHealthExchangeFolder(elsewhere));
  const QString exchange = QDir(app.appFolder()).filePath(QStringLiteral("apple_health"));
  ASSERT_TRUE(QFile::link(QDir(elsewhere).filePath(QStringLiteral("apple_health")), exchange));
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar("Integrations") : app.goBySidebar({"Integrations"}));
  QWidget* page = nullptr;
  for (QWidget* w : app.findAll("integrationsPage"))
    if (JourneyDriver::isShown(w)) page = w;
  ASSERT_NE(page, nullptr);
  auto* row = app.find("integrationRow_apple_health", page);
  ASSERT_NE(row, nullptr);
  QStringList texts;
  for (auto* label : row->findChildren<QLabel*>()) texts << label->text();
  EXPECT_FALSE(texts.contains(QStringLiteral("Only available on iOS devices"))) << "the link was not looked through";
  auto* watcher = page->findChild<QFileSystemWatcher*>();
  ASSERT_NE(watcher, nullptr) << "the app folder is not watched";
  EXPECT_EQ(watcher->directories(), QStringList{QFileInfo(app.appFolder()).absoluteFilePath()});
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar("Home") : app.goBySidebar({"Home"}));
  EXPECT_TRUE(watcher->directories().isEmpty()) << watcher->directories().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Forms, AppleHealthPageJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

struct Form {
  QSize size;
  const char* language;
};

void PrintTo(const Form& form, std::ostream* os) { *os << form.size.width() << " px, " << form.language; }

std::string formAndLanguage(const ::testing::TestParamInfo<Form>& info) {
  return std::string(info.param.size.width() < 850 ? "Phone" : "Desktop") + "_" + info.param.language;
}

class AppleHealthArrivalJourney : public ::testing::TestWithParam<Form> {
 protected:
  void SetUp() override {
    chooseLanguageAtStart(QString::fromLatin1(GetParam().language));
    ASSERT_TRUE(app.start());
  }
  bool finnish() const { return QLatin1String(GetParam().language) == QLatin1String("fi"); }
  QString iosOnly() const {
    return finnish() ? QStringLiteral("Saatavilla vain iOS-laitteilla") : QStringLiteral("Only available on iOS devices");
  }
  QString description() const {
    return finnish() ? QStringLiteral("Tuo terveys- ja kuntotietosi suoraan Apple Healthista. Tukee unta, harjoituksia, "
                                      "sykettä ja aktiivisuutta.")
                     : QStringLiteral("Import your health and fitness data directly from Apple Health. Supports sleep, "
                                      "workouts, heart rate, and activity data.");
  }
  ::testing::AssertionResult go(l10n::ShellText page) {
    const QString name = l10n::uiText(page);
    return app.isPhone() ? app.goByTabBar(name) : app.goBySidebar({name});
  }
  // The Apple Health row shown now and what it reads; null when none is shown.
  QWidget* appleRow() const {
    for (QWidget* row : app.findAll("integrationRow_apple_health"))
      if (JourneyDriver::isShown(row)) return row;
    return nullptr;
  }
  QStringList rowTexts() const {
    QStringList texts;
    if (QWidget* row = appleRow())
      for (auto* label : row->findChildren<QLabel*>())
        if (JourneyDriver::isShown(label)) texts << label->text();
    return texts;
  }
  QWidget* applePage() const {
    for (QWidget* w : app.findAll("appleHealthIntegrationInfo"))
      if (JourneyDriver::isShown(w)) return w;
    return nullptr;
  }
  // The row reads as the inactive one, and pressing it opens nothing.
  void expectInactiveRow() {
    ASSERT_NE(appleRow(), nullptr);
    EXPECT_TRUE(rowTexts().contains(iosOnly())) << rowTexts().join(" | ").toStdString();
    EXPECT_FALSE(rowTexts().contains(description()));
    ASSERT_TRUE(app.click(appleRow()));
    app.settle();
    EXPECT_EQ(applePage(), nullptr) << "the inactive row opened the page";
  }
  // The row reads as Apple Health's and pressing it opens its page.
  void expectRowOpensThePage() {
    ASSERT_NE(appleRow(), nullptr);
    EXPECT_FALSE(rowTexts().contains(iosOnly())) << rowTexts().join(" | ").toStdString();
    EXPECT_TRUE(rowTexts().contains(description())) << rowTexts().join(" | ").toStdString();
    EXPECT_TRUE(rowTexts().contains(finnish() ? QStringLiteral("Suora tuonti") : QStringLiteral("Direct Import")));
    ASSERT_TRUE(app.click(appleRow()));
    app.settle();
    QWidget* page = applePage();
    ASSERT_NE(page, nullptr) << "the row opened no page";
    EXPECT_NE(app.find("appleHealthImport", page), nullptr) << "the page offers no import";
  }

  JourneyDriver app{GetParam().size};
};

// Set up while another page is shown: the row reads again when Integrations is opened again.
TEST_P(AppleHealthArrivalJourney, AFolderMadeWhileAwayShowsWhenThePageIsOpenedAgain) {
  ASSERT_TRUE(go(l10n::ShellText::navIntegrations));
  ASSERT_NO_FATAL_FAILURE(expectInactiveRow());
  ASSERT_TRUE(go(l10n::ShellText::pageHome));
  ASSERT_TRUE(writeAppleHealthExchangeFolder(app.appFolder()));
  ASSERT_TRUE(go(l10n::ShellText::navIntegrations));
  app.settle();
  expectRowOpensThePage();
}

// Set up with the page open: the row changes without leaving it, once the folder is filled.
TEST_P(AppleHealthArrivalJourney, AFolderFilledWhileThePageIsOpenShowsThere) {
  ASSERT_TRUE(go(l10n::ShellText::navIntegrations));
  ASSERT_NO_FATAL_FAILURE(expectInactiveRow());
  // The folder first, empty as an exporter makes it: nothing to read yet.
  ASSERT_TRUE(QDir().mkpath(QDir(app.appFolder()).filePath(QStringLiteral("apple_health"))));
  app.settle();
  EXPECT_TRUE(rowTexts().contains(iosOnly()));
  ASSERT_TRUE(writeAppleHealthExchangeFolder(app.appFolder()));
  ASSERT_TRUE(app.waitFor([&] { return rowTexts().contains(description()); })) << rowTexts().join(" | ").toStdString();
  app.settle();
  expectRowOpensThePage();
}

INSTANTIATE_TEST_SUITE_P(FormsAndLanguages, AppleHealthArrivalJourney,
                         ::testing::Values(Form{JourneyDriver::desktop(), "en"}, Form{JourneyDriver::phone(), "en"},
                                           Form{JourneyDriver::desktop(), "fi"}, Form{JourneyDriver::phone(), "fi"}),
                         formAndLanguage);

}  // namespace
}  // namespace vadavuv::test
