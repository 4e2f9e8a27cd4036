/*
 * Exercises the settings page through real widgets wired to a settings notifier, a locale provider
 * and a theme notifier that share one set of preferences. A helper builds the services, shows the
 * page in a window of a chosen width and finds widgets by name or text, passing over hidden ones.
 * The tests click or choose, let pending events run, then look the widgets up again and compare
 * them with the stored settings or the active theme. The phone's general screen is built straight
 * from the same services, without the page around it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QApplication>
#include <QRadioButton>

#include "app_settings/screens/theme_date_format.h"
#include "features/settings_pages/desktop_settings_page.h"
#include "features/settings_pages/live_section.h"
#include "features/settings_pages/mobile/settings_page_mobile.h"
#include "features/settings_pages/settings_page.h"
#include "l10n/locale_provider.h"
#include "settings_fixture.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::settings {
namespace {

using test::SettingsFixture;

// The fixture comes first among the members because the constructor body takes the notifier and
// the preferences from it. Destruction runs the other way: the window with its page goes before
// the services, and the services before the fixture.
struct Page {
  explicit Page(const SettingsModel& initial = {}) : f(initial) {
    services.settings = f.notifier;
    services.locale = std::make_shared<l10n::LocaleProvider>(f.prefs);
    services.theme = std::make_shared<ui::VadavuvThemeNotifier>(std::vector<ui::VadavuvTheme>{}, std::nullopt, f.prefs);
    // Ties the notifier's date format to the theme, so the theme notifier must already exist here.
    // The phone test relies on this link when it updates the pattern through the settings notifier
    // and reads it back from a row.
    f.notifier->attachDateFormatStore(themeDateFormatStore(services.theme));
    services.version = QStringLiteral("1.2.3");
  }
  // The desktop column in a window of `width`.
  QWidget* show(int width) {
    // A second call replaces the window, which deletes the old page with it, so pointers from an
    // earlier call end here.
    window = std::make_unique<QWidget>();
    window->resize(width, 900);
    page = new SettingsPage(services, window.get());
    // The window is given no layout here, so the page needs its first size set by hand.
    page->resize(width, 900);
    window->show();
    vadavuv::test::processPendingEvents();
    return page->form();
  }
  template <class T = QWidget>
  T* named(const QString& name) const {
    // Visibility is judged relative to the window, so a widget inside a hidden branch is passed
    // over. A null result therefore means either absent or hidden, which is what the tests compare
    // against.
    for (T* w : window->findChildren<T*>(name)) {
      if (w->isVisibleTo(window.get())) return w;
    }
    return nullptr;
  }
  // Matches the whole label text, so the entries must be asked for exactly as they read on screen.
  QRadioButton* radio(const QString& text) const {
    for (auto* r : window->findChildren<QRadioButton*>()) {
      if (r->text() == text && r->isVisibleTo(window.get())) return r;
    }
    return nullptr;
  }

  SettingsFixture f;
  SettingsPageServices services;
  std::unique_ptr<QWidget> window;
  // Owned by the window as its parent; valid after show() and for as long as that window lives.
  SettingsPage* page = nullptr;
};

TEST(SettingsPage, TakesThePhoneFormBelow850AndTheDesktopFormAgainWhenWidened) {
  const struct {
    int width;
    // 850 is the first desktop width and 849 the last phone width, so the pair 850/849 pins the
    // boundary to the pixel.
    bool phone;
  } cases[] = {{1600, false}, {850, false}, {849, true}, {500, true}};
  for (const auto& c : cases) {
    Page p;
    p.show(c.width);
    EXPECT_EQ(p.page->isPhoneForm(), c.phone) << c.width;
    EXPECT_EQ(p.named("settingsPageMobile") != nullptr, c.phone) << c.width;
    EXPECT_EQ(p.named("dateFormatCard") != nullptr, !c.phone) << c.width;
  }
  // One live page is narrowed and widened again, which the cases above don't cover because each
  // builds its page at its final width.
  Page p;
  p.show(1600);
  p.window->resize(500, 900);
  vadavuv::test::processPendingEvents();
  EXPECT_TRUE(p.page->isPhoneForm());
  p.window->resize(1200, 900);
  vadavuv::test::processPendingEvents();
  EXPECT_FALSE(p.page->isPhoneForm());
  EXPECT_TRUE(p.named("dateFormatCard"));
}

TEST(SettingsPage, BackupBlockShowsOnlyForACloudBackupLocation) {
  const struct {
    StorageLocation storage;
    bool backup;
    // The radio entry expected to be checked. Null means neither of the two entries is, as for a
    // custom folder.
    const char* checked;
  } cases[] = {
      {StorageLocation::defaultLocation, false, "Local Storage"},
      {StorageLocation::custom, false, nullptr},
      {StorageLocation::iCloudDrive, true, "iCloud Drive"},
  };
  for (const auto& c : cases) {
    SettingsModel s;
    s.storageLocation = c.storage;
    // A frequency the page has no radio button for, so that the backup block can be seen with
    // nothing selected.
    s.backupFrequency = ICloudBackupFrequency::onAppClose;
    Page p(s.normalizedCloudLocationSettings());
    p.show(1600);
    EXPECT_EQ(p.radio("After each sync") != nullptr, c.backup) << toString(c.storage).toStdString();
    EXPECT_EQ(p.named<QWidget>("lastBackupLine"), nullptr) << "no time, no line";
    for (const char* entry : {"Local Storage", "iCloud Drive"}) {
      ASSERT_TRUE(p.radio(entry));
      // The null test comes first, so a custom location expects false for both entries without
      // comparing a string with null.
      EXPECT_EQ(p.radio(entry)->isChecked(), c.checked && QString::fromUtf8(entry) == c.checked) << entry;
    }
    if (c.backup) {
      // The frequency the page does not offer selects none.
      for (const char* f : {"After each sync", "Manual only", "Once per day"}) EXPECT_FALSE(p.radio(f)->isChecked());
    }
  }
}

TEST(SettingsPage, ChoosingAFrequencySavesItAndRedrawsTheList) {
  SettingsModel s;
  s.storageLocation = StorageLocation::iCloudDrive;
  Page p(s.normalizedCloudLocationSettings());
  p.show(1600);
  p.radio("Once per day")->click();
  vadavuv::test::processPendingEvents();
  // The choice must have reached the repository, not just the button.
  EXPECT_EQ(p.f.repository->stored.backupFrequency, ICloudBackupFrequency::daily);
  // Looked up afresh, since the redraw may have replaced the button that was clicked.
  ASSERT_TRUE(p.radio("Once per day"));
  EXPECT_TRUE(p.radio("Once per day")->isChecked());
  EXPECT_FALSE(p.radio("After each sync")->isChecked());
}

TEST(SettingsPage, ToolCallSwitchShowsOnlyWithAiFeatures) {
  for (bool ai : {true, false}) {
    SettingsModel s;
    s.aiFeaturesEnabled = ai;
    Page p(s);
    p.show(1600);
    EXPECT_TRUE(p.named("aiFeaturesRow"));
    EXPECT_EQ(p.named("aiToolCallsRow") != nullptr, ai);
  }
}

// The theme notifier starts with an empty list of themes, so there is no active theme until a
// choice needs one. The check before choose() matters: merely displaying the fallback must not
// create a theme.
TEST(SettingsPage, DateFormatChoiceIsStoredInANewThemeOnAFreshHome) {
  Page p;
  p.show(1600);
  auto* dropdown = p.named<ui::VadavuvDropdownButton>("dateFormatDropdown");
  ASSERT_TRUE(dropdown);
  EXPECT_EQ(dropdown->shownText(), "2024-03-21 14:30") << "the default pattern shows the first choice";
  EXPECT_FALSE(p.services.theme->activeTheme()) << "showing the fallback stores nothing";
  // Entry 7 of the dropdown is the pattern dd.MM.yyyy, shown by its example 21.03.2024, without a
  // time.
  dropdown->choose(7);
  vadavuv::test::processPendingEvents();
  ASSERT_TRUE(p.services.theme->activeTheme());
  EXPECT_EQ(p.services.theme->activeTheme()->dateFormat, "dd.MM.yyyy");
  EXPECT_TRUE(p.f.toasts.contains("Success / Date format updated successfully"));
  auto* shown = p.named<ui::VadavuvDropdownButton>("dateFormatDropdown");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->shownText(), "21.03.2024");
}

TEST(SettingsPage, PhoneGeneralScreenShowsStorageDateAndBackupRows) {
  SettingsModel s;
  s.storageLocation = StorageLocation::iCloudDrive;
  s.backupFrequency = ICloudBackupFrequency::daily;
  Page p(s.normalizedCloudLocationSettings());
  // No parent takes the screen, so the test owns it. Being declared after the services, it is
  // destroyed before them.
  std::unique_ptr<QWidget> screen(buildGeneralSettingsMobile(p.services));
  screen->resize(500, 900);
  screen->show();
  vadavuv::test::processPendingEvents();
  const auto value = [&](const QString& row) {
    auto* tile = screen->findChild<ui::IosSettingsListTile*>(row);
    // A missing row or value label gives "(no row)", so a failed comparison names the problem
    // instead of dereferencing null.
    return tile && tile->findChild<QLabel*>(QStringLiteral("settingsTileValue")) ? tile->findChild<QLabel*>(QStringLiteral("settingsTileValue"))->text() : QStringLiteral("(no row)");
  };
  EXPECT_EQ(value("Data Storage"), "iCloud Drive");
  // The phone row calls the daily frequency "Daily", where the desktop radio button for it reads
  // "Once per day".
  EXPECT_EQ(value("Backup Frequency"), "Daily");
  EXPECT_EQ(value("Date Format"), "2024-03-21 14:30");
  EXPECT_EQ(value("Language"), "System default");

  // A pattern stored later shows at once.
  p.services.theme->ensureActiveTheme();
  p.f.notifier->updateDateFormat(QStringLiteral("MMM dd, yyyy HH:mm"));
  vadavuv::test::processPendingEvents();
  EXPECT_EQ(value("Date Format"), "Mar 21, 2024 14:30");
}

}  // namespace
}  // namespace vadavuv::settings
