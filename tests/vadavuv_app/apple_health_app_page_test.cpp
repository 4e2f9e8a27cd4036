// The Apple Health row and page through the shell's Integrations entry at desktop and phone
// widths: without Apple Health data on the machine the row reads "Only available on iOS
// devices" and opens nothing; with the exchange folder the page opens (a header only at desktop
// width) and its import stores the folder's vitals.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "integrations/sync_loading_controller.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "integrations/screens/apple_health/apple_health_integration_info.h"
#include "integrations/screens/integrations_page.h"
#include "l10n/locale_provider.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/page_table.h"
#include "app_settings/repository/storage_directories.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "support/apple_health_exchange.h"
#include "support/event_driving.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/initialize_dependencies.h"
#include "vadavuv_app/shell_test_data.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"
#include "vadavuv_ui_library/utils/layout_list_tile.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;

class AppleHealthPageShellTest : public ::testing::TestWithParam<std::tuple<int, bool>> {
 protected:
  void SetUp() override {
    const auto [width, available] = GetParam();
    root = std::make_unique<VadavuvApp>(std::nullopt, std::nullopt,
                                        [](const std::optional<QString>&) { return shellOnlyData(); });
    root->resize(width, 900);
    root->show();
    root->start();
    ASSERT_TRUE(waitUntil([&] { return root->isInitialized(); }));
    settleShell();
    // The folder arrives once the application runs; the Integrations page looks when it opens.
    if (available) {
      ASSERT_TRUE(test::writeAppleHealthExchangeFolder(settings::getVadavuvAppDirectory()));
    }
    auto navigation = app::appServices().shell.navigation;
    navigation->handleScreenChanged(
        navigation->isMobileLayout()
            ? navigation::MainNavigationController::pageToTab(navigation::kIntegrationsPage, navigation->aiFeaturesEnabled())
            : navigation::kIntegrationsPage);
    settleShell();
    for (auto* p : root->findChildren<integrations::IntegrationsPage*>())
      if (p->isVisible()) list = p;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows().size(), 5u) << "Apple Health under the four integrations";
    row = qobject_cast<ui::VadavuvListTile*>(list->rows()[4]);
    ASSERT_NE(row, nullptr);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(row, &release);
    settleShell();
  }
  void TearDown() override {
    appServices().integrations.page->setSelectedIntegration(std::nullopt);
    root.reset();
    settleShell();
  }
  integrations::AppleHealthIntegrationInfo* page() const {
    return root->findChild<integrations::AppleHealthIntegrationInfo*>(QStringLiteral("appleHealthIntegrationInfo"));
  }
  QStringList rowTexts() const {
    QStringList texts;
    for (auto* label : row->findChildren<QLabel*>()) texts << label->text();
    return texts;
  }

  StartupEnvironment env;
  std::unique_ptr<VadavuvApp> root;
  integrations::IntegrationsPage* list = nullptr;
  ui::VadavuvListTile* row = nullptr;
};

TEST_P(AppleHealthPageShellTest, TheRowAndPageFollowWhetherAppleHealthCanBeRead) {
  const auto [width, available] = GetParam();
  if (!available) {
    EXPECT_TRUE(rowTexts().contains(QStringLiteral("Only available on iOS devices")));
    EXPECT_EQ(page(), nullptr) << "the inactive row opens nothing";
    return;
  }
  EXPECT_FALSE(rowTexts().contains(QStringLiteral("Only available on iOS devices")));
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->findChild<QWidget*>(QStringLiteral("appleHealthHeader")) != nullptr, width >= 850);
  EXPECT_NE(page()->findChild<QWidget*>(QStringLiteral("metricsSection")), nullptr);
  auto* import = page()->findChild<QAbstractButton*>(QStringLiteral("appleHealthImport"));
  ASSERT_NE(import, nullptr);
  import->click();
  // The shell of this test has no database: the run the button starts ends as a failed sync.
  auto status = appServices().integrations.status;
  ASSERT_TRUE(waitUntil([&] {
    settleShell();
    return status->getLastFailedSync(integrations::AppleHealthIntegration()).has_value();
  }));
}

// Progress reports of any integration reach the page; only Apple Health's change it, and then in
// place: the user's scroll position stays.
TEST_P(AppleHealthPageShellTest, ProgressReportsKeepThePageWhereTheUserScrolledIt) {
  const auto [width, available] = GetParam();
  if (!available) return;  // no page to scroll
  root->resize(width, 220);
  settleShell();
  ASSERT_NE(page(), nullptr);
  // Guarded: a page that rebuilds itself deletes the scroll area it had.
  QPointer<QScrollArea> scroll = page()->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  QPointer<QScrollBar> bar = scroll->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the page overflows a short window";
  const QPointF inside(scroll->viewport()->width() / 2.0, scroll->viewport()->height() / 2.0);
  QWheelEvent wheel(inside, scroll->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(scroll->viewport(), &wheel);
  settleShell();
  const int position = bar->value();
  ASSERT_GT(position, 0) << "the wheel scrolled the page";

  auto status = appServices().integrations.status;
  status->startSync(integrations::PolarIntegration());
  status->updateSyncProgress(QStringLiteral("polar"), ui::components::SyncDomain::sleep, 1, 3);
  settleShell();
  ASSERT_TRUE(scroll && bar) << "another integration's report rebuilt the page";
  EXPECT_EQ(bar->value(), position) << "another integration's report";
  status->startSync(integrations::AppleHealthIntegration());
  status->updateSyncProgress(QStringLiteral("apple_health"), ui::components::SyncDomain::activity, 2, 5);
  settleShell();
  ASSERT_TRUE(scroll && bar) << "Apple Health's own report rebuilt the page";
  ASSERT_EQ(page()->findChild<QScrollArea*>(), scroll.data());
  // A running import shows a shorter status on a phone: the position stays as far as the page
  // still reaches.
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), std::min(position, bar->maximum())) << "Apple Health's own report";
  QStringList texts;
  for (auto* label : page()->findChildren<QLabel*>()) {
    if (label->isVisibleTo(page())) texts << label->text();
  }
  EXPECT_TRUE(texts.contains(QStringLiteral("Syncing activity summaries (2/5)"))) << texts.join(" | ").toStdString();
  status->finishSync(integrations::PolarIntegration());
  status->finishSync(integrations::AppleHealthIntegration());
  settleShell();
}

// A run that ends well shows its time on the open page at once, not "Never synced" until the
// page is opened again. The shell has no store to import into, so the run's start and end are
// reported as the sync status hears them from a run.
TEST_P(AppleHealthPageShellTest, ASuccessfulRunShowsItsTimeOnTheOpenPage) {
  const auto [width, available] = GetParam();
  if (!available) GTEST_SKIP() << "the page opens only where Apple Health can be read";
  ASSERT_NE(page(), nullptr);
  auto lastSync = [&]() -> QString {
    auto* label = page()->findChild<QLabel*>(QStringLiteral("lastSyncText"));
    return label ? label->text() : QStringLiteral("<none>");
  };
  EXPECT_EQ(lastSync(), QStringLiteral("Never synced"));
  auto status = appServices().integrations.status;
  status->startSync(integrations::AppleHealthIntegration());
  settleShell();
  status->finishSync(integrations::AppleHealthIntegration(), true);
  settleShell();
  EXPECT_NE(lastSync(), QStringLiteral("Never synced"));
  EXPECT_NE(lastSync(), QStringLiteral("<none>"));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AppleHealthPageShellTest,
                         ::testing::Combine(::testing::Values(1600, 500), ::testing::Bool()));

}  // namespace
}  // namespace vadavuv::app
