/*
 * Builds the general settings screen of the phone: a scrolling column of grouped sections whose
 * rows open a picker, start an action or push another page. buildGeneral reads the current
 * settings and makes a fresh set of widgets, and LiveSection runs it again when the settings,
 * theme or locale notifier reports a change. A tapped row therefore does not update its own text;
 * it writes through a notifier, and the new value shows up with the rebuild. The backup, language
 * and HTTP API sections appear only when the settings or services call for them.
 */
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "features/settings_pages/advanced_settings_controller.h"
#include "features/settings_pages/live_section.h"
#include "features/settings_pages/local_http_api_form.h"
#include "features/settings_pages/mobile/ios_settings_scroll_view.h"
#include "features/settings_pages/mobile/settings_page_mobile.h"
#include "features/settings_pages/settings_texts.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_provider.h"
#include "navigation/mobile_navigation_helper.h"
#include "app_settings/screens/storage_switch_dialogs.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/form/ios_settings_section.h"
#include "vadavuv_ui_library/loading_indicator/vadavuv_progress_indicator.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"
#include "l10n/app_texts.h"

namespace vadavuv::settings {
namespace {

using ui::IosSettingsListTile;
using ui::IosSettingsListTileType;
using ui::IosSettingsSection;

// The title doubles as the object name, so looking a row up by name needs the text in the language
// currently shown.
IosSettingsListTile* row(const QString& title, const QString& value, std::function<void()> onTap) {
  IosSettingsListTile::Options o;
  o.title = title;
  o.valueText = value;
  o.onTap = std::move(onTap);
  o.type = IosSettingsListTileType::navigation;
  auto* tile = new IosSettingsListTile(o);
  tile->setObjectName(title);
  return tile;
}

// Gives a widget that is not a tile the margins of its own row. The layout makes the child a child
// of the box, so deleting the box deletes both.
QWidget* padded(QWidget* child) {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(16, 8, 16, 8);
  layout->addWidget(child);
  return box;
}

// Needs a non-null services.settings, which buildGeneralSettingsMobile checks first. The returned
// view has no parent yet, so the caller takes it over.
QWidget* buildGeneral(const SettingsPageServices& services) {
  SettingsNotifier& notifier = *services.settings;
  // Read only while building. The callbacks below ask the notifier again when they run, because
  // the settings may have changed since the row was made.
  const SettingsModel& s = notifier.settings();
  // Rows hold the notifier weakly, so a stored callback does not prolong its life; once it is
  // gone, lock() gives null and the tap does nothing.
  auto weak = std::weak_ptr<SettingsNotifier>(services.settings);
  std::vector<QWidget*> sections;
  // The storage choice of the desktop page: local storage or iCloud Drive.
  auto storageTile = std::make_shared<QPointer<QWidget>>();
  // The callback needs the row that this very call is creating, so it captures a shared QPointer
  // that is still empty here and is filled right after row() returns.
  QWidget* storageRow = row(l10n::uiText(l10n::Text::settingsDataStorage), storageLocationName(s.storageLocation), [weak, storageTile] {
    auto n = weak.lock();
    if (!n || n->isSwitchingStorage()) return;
    const StorageLocation current = n->settings().storageLocation;
    // The numbers are positions in the label list below: 0 for local storage, 1 for iCloud Drive.
    // Any other location gives -1, which matches neither label.
    const int selected = current == StorageLocation::iCloudDrive ? 1
                         : current == StorageLocation::defaultLocation ? 0
                                                                        : -1;
    const int index = ui::VadavuvDialog::showLabelPickerIndex(
        nullptr, {l10n::uiText(l10n::Text::settingsLocalStorage), QStringLiteral("iCloud Drive")}, selected,
        l10n::uiText(l10n::Text::settingsDataStorage));
    // Looked up after the picker has closed. If a rebuild deleted the row in the meantime, the
    // QPointer reads null and the context is null instead of a dangling window.
    QWidget* context = *storageTile ? (*storageTile)->window() : nullptr;
    // Picking local storage while it is already in use changes nothing, and a negative index
    // matches neither branch. From a location outside the two labels, index 0 still switches to
    // the default directory.
    if (index == 0 && current != StorageLocation::defaultLocation) n->useDefaultDirectory();
    else if (index == 1) useICloudDriveOver(*n, context);
  });
  *storageTile = storageRow;
  // After a switch, the footer says what the desktop page's notice says.
  sections.push_back(new IosSettingsSection(
      l10n::uiText(l10n::Text::settingsStorageLocationTitle), {storageRow},
      notifier.storageLocationChanged()
          ? l10n::uiText(l10n::Text::settingsRestartNotice)
          : storageLocationFooter(s.storageLocation)));
  if (s.backupLocation != BackupLocation::none) {
    // The order matters: labels and results are both positions in this list, so index 2 means
    // daily. The callback keeps its own copy, since this local is gone by the time of a tap.
    const std::vector<ICloudBackupFrequency> offered{ICloudBackupFrequency::afterSync, ICloudBackupFrequency::manual,
                                                     ICloudBackupFrequency::daily};
    std::vector<QWidget*> rows;
    rows.push_back(row(l10n::uiText(l10n::Text::settingsBackupFrequencyShort), backupFrequencyName(s.backupFrequency), [weak, offered] {
      auto n = weak.lock();
      if (!n) return;
      QStringList labels;
      // Stays -1 when the stored frequency is not one of the three offered.
      int selected = -1;
      for (std::size_t i = 0; i < offered.size(); ++i) {
        labels << backupFrequencyName(offered[i]);
        if (offered[i] == n->settings().backupFrequency) selected = static_cast<int>(i);
      }
      const int index = ui::VadavuvDialog::showLabelPickerIndex(nullptr, labels, selected, l10n::uiText(l10n::Text::settingsBackupFrequencyShort));
      // The range check has to come before the cast, because -1 turned into std::size_t would be a
      // huge index.
      if (index >= 0 && index < static_cast<int>(offered.size())) n->updateBackupFrequency(offered[static_cast<std::size_t>(index)]);
    }));
    // The line needs both a known backup time and loaded localizations; if either is absent, the
    // row is left out rather than shown empty.
    if (const auto time = lastBackupTimeOf(s)) {
      if (const auto* localizations = l10n::AppLocalizations::of()) {
        auto* last = new QLabel(lastBackupText(*localizations, *time));
        last->setObjectName(QStringLiteral("lastBackupLine"));
        last->setForegroundRole(QPalette::PlaceholderText);
        rows.push_back(padded(last));
      }
    }
    // A running backup puts the progress indicator in place of the button and the restore row, so
    // neither can be started from this screen until a rebuild finds the backup finished.
    if (notifier.isBackingUp()) {
      rows.push_back(padded(new ui::VadavuvProgressIndicator(notifier.backupStatus(), 0)));
    } else {
      auto* backup = new ui::VadavuvButton(l10n::uiText(l10n::Text::settingsBackupNow));
      backup->setOnPressed([weak] {
        if (auto n = weak.lock()) n->performManualBackup();
      });
      rows.push_back(padded(backup));
      // Only iCloud backups get the restore row; with any other backup location the button stands
      // alone.
      if (s.backupLocation == BackupLocation::iCloud) {
        rows.push_back(row(l10n::uiText(l10n::Text::settingsRestoreFromBackupPlain), QString(), [weak] {
          if (auto n = weak.lock()) n->requestRestore();
        }));
      }
    }
    sections.push_back(new IosSettingsSection(
        l10n::uiText(l10n::Text::settingsBackupFrequency), rows,
        s.backupLocation == BackupLocation::iCloud
            ? l10n::uiText(l10n::Text::settingsBackupFrequencyICloud)
            : l10n::uiText(l10n::Text::settingsBackupFrequencyPro)));
  }

  // Stays empty without a theme or an active theme, and the row then shows whatever example
  // datePatternExample gives for no pattern. The callback copies it, so the picker starts from the
  // same pattern the row displays.
  std::optional<QString> pattern;
  if (services.theme && services.theme->activeTheme()) pattern = services.theme->activeTheme()->dateFormat;
  sections.push_back(new IosSettingsSection(
      l10n::uiText(l10n::Text::settingsDateAndTime), {row(l10n::uiText(l10n::Text::settingsDateFormat), datePatternExample(pattern), [weak, pattern] {
        QStringList labels;
        for (const auto& choice : datePatternChoices()) labels << choice.example;
        const int index = ui::VadavuvDialog::showLabelPickerIndex(nullptr, labels, datePatternIndex(pattern),
                                                                  l10n::uiText(l10n::Text::settingsDateFormat));
        const auto& choices = datePatternChoices();
        // The labels were made from this same list in the same order, so an index within its size
        // leads to the pattern whose example was picked.
        if (index < 0 || index >= static_cast<int>(choices.size())) return;
        if (auto n = weak.lock()) n->updateDateFormat(choices[static_cast<std::size_t>(index)].pattern);
      })}));

  if (services.locale) {
    // These are internal values, not display texts; localeDropdownLabel turns them into labels,
    // and the picked position leads back to the value. Index 2, for example, selects "fi".
    const QStringList values{QStringLiteral("system"), QStringLiteral("en"), QStringLiteral("fi")};
    const QString current = localeDropdownValue(services.locale->locale());
    auto weakLocale = std::weak_ptr<l10n::LocaleProvider>(services.locale);
    sections.push_back(new IosSettingsSection(
        l10n::uiText(l10n::Text::settingsLanguage), {row(l10n::uiText(l10n::Text::settingsLanguage), localeDropdownLabel(current), [weakLocale, values, current] {
          QStringList labels;
          for (const QString& v : values) labels << localeDropdownLabel(v);
          // indexOf gives -1 when the current value is not in the list, so no entry matches it.
          const int index = ui::VadavuvDialog::showLabelPickerIndex(nullptr, labels, static_cast<int>(values.indexOf(current)),
                                                                    l10n::uiText(l10n::Text::settingsLanguage));
          if (index < 0 || index >= values.size()) return;
          if (auto locale = weakLocale.lock()) locale->setLocaleCode(localeCodeOfDropdownValue(values[index]));
        })}));
  }

  IosSettingsListTile::Options tools;
  tools.title = l10n::uiText(l10n::Text::settingsAllowToolCalls);
  tools.type = IosSettingsListTileType::toggle;
  tools.switchValue = s.allowAiToolCallsByDefault;
  tools.onSwitchChanged = [weak](bool on) {
    auto n = weak.lock();
    if (!n) return;
    // Only the one field is set, and copyWith is applied to the settings as they are at the moment
    // of the toggle, so changes made since the row was built are kept.
    SettingsChanges c;
    c.allowAiToolCallsByDefault = on;
    n->saveSettings(n->settings().copyWith(c));
  };
  auto* toolsRow = new IosSettingsListTile(tools);
  toolsRow->setObjectName(tools.title);
  sections.push_back(new IosSettingsSection(l10n::uiText(l10n::Text::settingsAiAgent), {toolsRow},
                                            l10n::uiText(l10n::Text::settingsAllowToolCallsAbout)));

  // The screens the rows open go over the page's own window.
  auto page = std::make_shared<QPointer<QWidget>>();
  // The callbacks reach the page through a shared QPointer that is filled at the end of this
  // function, since the view can only be made once all sections exist.
  if (services.advanced) {
    auto advanced = services.advanced;
    sections.push_back(new IosSettingsSection(
        l10n::uiText(l10n::Text::settingsAdvanced), {row(l10n::uiText(l10n::Text::httpApiTitle), s.httpServer.enabled ? l10n::uiText(l10n::Text::settingsOn) : l10n::uiText(l10n::Text::settingsOff),
                                         [page, advanced, logs = services.httpLogsPage] {
                                           // Stays an empty function when the services have no log
                                           // page, and the form receives it that way.
                                           std::function<void()> openLog;
                                           if (logs)
                                             openLog = [page, logs] {
                                               navigation::MobileNavigationHelper::to(navigation::PageNavigator::ofWindow(*page), logs(),
                                                                                      l10n::uiText(l10n::Text::settingsHttpRequestLog));
                                             };
                                           // Each tap makes a new form, while the controller
                                           // behind it is the one from the services.
                                           auto* form = new LocalHttpApiForm(advanced, openLog);
                                           navigation::MobileNavigationHelper::to(navigation::PageNavigator::ofWindow(*page), padded(form),
                                                                                  l10n::uiText(l10n::Text::httpApiTitle));
                                         })}));
  }
  auto* view = new IosSettingsScrollView(sections);
  *page = view;
  return view;
}

}  // namespace

// Returns null without a settings notifier, which SettingsPageMobile takes as nothing to push. The
// builder captures the services by value, so they stay available for every later rebuild.
QWidget* buildGeneralSettingsMobile(const SettingsPageServices& services) {
  if (!services.settings) return nullptr;
  auto* live = new LiveSection([services] { return buildGeneral(services); });
  live->setObjectName(QStringLiteral("generalSettingsMobile"));
  // One signal is not enough: the date row reads the active theme, and the language row reads the
  // locale provider.
  live->follow(services.settings.get(), &SettingsNotifier::changed);
  live->follow(services.theme.get(), &ui::VadavuvThemeNotifier::changed);
  live->follow(services.locale.get(), &l10n::LocaleProvider::changed);
  return live;
}

}  // namespace vadavuv::settings
