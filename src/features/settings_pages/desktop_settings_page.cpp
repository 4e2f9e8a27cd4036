/*
 * Builds the general settings column from a bundle of services, leaving out the section of a
 * service that is null. The storage, date format, preferences and account deletion blocks are
 * snapshots: a builder reads the current state once and makes plain widgets, and a LiveSection
 * runs that builder again when a notifier it follows reports a change. A click goes to a notifier,
 * and the new state comes back as a rebuilt block, not as an edit of the old one. Because widgets
 * and services can vanish before a handler runs, most handlers hold weak or guarded pointers.
 */
#include "features/settings_pages/desktop_settings_page.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app_settings/screens/licenses_page.h"
#include "app_settings/screens/storage_switch_dialogs.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "authentication/auth_notifier.h"
#include "authentication/screens/account_section.h"
#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "features/settings_pages/advanced_settings_controller.h"
#include "features/settings_pages/live_section.h"
#include "features/settings_pages/local_http_api_form.h"
#include "features/settings_pages/settings_texts.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_provider.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/settings_texts.h"
#include "navigation/page_navigator.h"
#include "navigation/window/window_button_scaffold.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/checkbox/radio_style.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/loading_indicator/vadavuv_progress_indicator.h"
#include "vadavuv_ui_library/theme/fonts.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"
#include "vadavuv_ui_library/utils/layout_constrained_frame.h"

namespace vadavuv::settings {
namespace {

QLabel* heading(const QString& text, QWidget* parent = nullptr) {
  auto* label = new QLabel(text, parent);
  // QLabel guesses the format by default, so text with angle brackets could be taken for markup.
  // Plain text shows it as written.
  label->setTextFormat(Qt::PlainText);
  QFont f = ui::scaledFont(label->font(), 1.2);
  f.setWeight(QFont::DemiBold);
  label->setFont(f);
  return label;
}

QLabel* explanation(const QString& text, QWidget* parent = nullptr) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

QWidget* card(QWidget* content, const QString& name) {
  auto* c = new ui::VadavuvCard(content);
  c->setObjectName(name);
  return c;
}

// A radio entry with its subtitle under it.
QRadioButton* radioEntry(QVBoxLayout* layout, const QString& title, const QString& subtitle, bool checked,
                         bool enabled) {
  auto* radio = new QRadioButton(title);
  // Qt makes radio buttons with the same parent exclusive by default. The storage and the backup
  // frequency entries share one card body, so choosing a frequency would clear the storage choice.
  // The marks come from the settings at each rebuild instead.
  radio->setAutoExclusive(false);
  radio->setChecked(checked);
  radio->setEnabled(enabled);
  ui::styleRadioButton(radio);
  layout->addWidget(radio);
  auto* sub = explanation(subtitle);
  sub->setContentsMargins(24, 0, 0, 4);
  layout->addWidget(sub);
  return radio;
}

// The location link: a click reveals the folder, a secondary click offers to copy the path.
class LocationLink : public QLabel {
 public:
  LocationLink(QString path, std::function<bool(const QString&)> openPath)
      : path_(std::move(path)), openPath_(std::move(openPath)) {
    setObjectName(QStringLiteral("storageLocationLink"));
    // The underline tag makes the label rich text, so the rest has to be escaped: a folder called
    // "a<b" would otherwise be read as the start of a tag.
    setText(QStringLiteral("<u>%1</u>").arg(l10n::uiText(l10n::SettingsText::settingsCurrentLocation).arg(path_).toHtmlEscaped()));
    setForegroundRole(QPalette::Link);
    setCursor(Qt::PointingHandCursor);
    setToolTip(l10n::uiText(l10n::SettingsText::settingsOpenInFileExplorer));
    setWordWrap(true);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      // An empty path gives the click nothing to open and is not an error. A missing opener and
      // one that answers false are treated alike, with a log entry.
      if (path_.isEmpty()) return;
      if (!openPath_ || !openPath_(path_)) getLogger().error(QStringLiteral("Error opening file location"), path_);
    } else if (event->button() == Qt::RightButton) {
      // The menu action gets its own copy of the path. It can run after a rebuild of the storage
      // card has deleted this label, so it must not reach back into it.
      const QString path = path_;
      ui::VadavuvMenuItem copy;
      copy.icon = ui::LucideIcon::copy;
      copy.label = l10n::uiText(l10n::SettingsText::settingsCopyToClipboard);
      copy.onTap = [path] { QApplication::clipboard()->setText(path); };
      // The menu is given a rectangle of one pixel at the click, in the coordinates of the window
      // and not of the label, so it opens at the pointer wherever the label lies.
      const QPoint at = mapTo(window(), event->position().toPoint());
      ui::showVadavuvContextMenu(this, {copy}, QRect(at, QSize(1, 1)));
    }
  }

 private:
  QString path_;
  std::function<bool(const QString&)> openPath_;
};

// Needs services.settings, which it dereferences without a test; the page builds this card only
// when it is set. While a storage switch is under way both selectable entries are disabled, and
// the rebuild on the notifier's next change brings them back.
QWidget* buildStorageCard(const SettingsPageServices& services) {
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->addWidget(heading(l10n::uiText(l10n::SettingsText::settingsStorageLocation)));
  layout->addWidget(explanation(l10n::uiText(l10n::SettingsText::settingsStorageAbout)));
  SettingsNotifier& notifier = *services.settings;
  layout->addWidget(new LocationLink(notifier.databaseLocation(), services.openPath));
  if (notifier.storageLocationChanged()) {
    auto* notice = new QLabel(
        l10n::uiText(l10n::SettingsText::settingsRestartNotice));
    notice->setObjectName(QStringLiteral("storageRestartNotice"));
    notice->setWordWrap(true);
    QPalette amber = notice->palette();
    amber.setColor(QPalette::WindowText, QColor(0xFF, 0xA0, 0x00));
    notice->setPalette(amber);
    layout->addWidget(card(notice, QStringLiteral("storageRestartCard")));
  }
  const SettingsModel& s = notifier.settings();
  // Handlers take the notifier weakly and lock it at the click. If it is gone by then, the click
  // does nothing.
  auto weakNotifier = std::weak_ptr<SettingsNotifier>(services.settings);
  auto* local = radioEntry(layout, l10n::uiText(l10n::SettingsText::settingsLocalStorage),
                           l10n::uiText(l10n::SettingsText::settingsLocalStorageAbout),
                           s.storageLocation == StorageLocation::defaultLocation, !notifier.isSwitchingStorage());
  QObject::connect(local, &QRadioButton::clicked, local, [weakNotifier, local] {
    if (auto n = weakNotifier.lock()) n->useDefaultDirectory();
  });
  auto* cloud = radioEntry(layout, QStringLiteral("iCloud Drive"),
                           l10n::uiText(l10n::SettingsText::settingsICloudAbout),
                           s.storageLocation == StorageLocation::iCloudDrive, !notifier.isSwitchingStorage());
  QObject::connect(cloud, &QRadioButton::clicked, cloud, [weakNotifier, cloud] {
    if (auto n = weakNotifier.lock()) {
      // The entry shows the location in force, not the one asked about, while the dialog is up.
      cloud->setChecked(n->settings().storageLocation == StorageLocation::iCloudDrive);
      // The locked pointer keeps the notifier alive until this call is over. The dialog gets the
      // window as its parent because a rebuild may delete the entry meanwhile; for the same reason
      // nothing after this call may use the entry.
      useICloudDriveOver(*n, cloud->window());
      // A switch that did not happen leaves the entries as the settings stand.
      Q_EMIT n->changed();
    }
  });
  // Always disabled, so it needs no handler and the returned button is dropped. It still shows as
  // checked when this location is the one in force.
  radioEntry(layout, storageLocationName(StorageLocation::vadavuvProStorage),
             l10n::uiText(l10n::SettingsText::settingsDebugBuildsOnly),
             s.storageLocation == StorageLocation::vadavuvProStorage, false);

  // Everything from here to the end of the card concerns backups and is left out when no backup
  // location is set.
  if (s.backupLocation != BackupLocation::none) {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    layout->addWidget(heading(l10n::uiText(l10n::SettingsText::settingsBackupFrequency)));
    layout->addWidget(explanation(s.backupLocation == BackupLocation::iCloud
                                      ? l10n::uiText(l10n::SettingsText::settingsBackupFrequencyICloud)
                                      : l10n::uiText(l10n::SettingsText::settingsBackupFrequencyCloud)));
    const struct {
      const char* title;
      const char* subtitle;
      ICloudBackupFrequency value;
    } frequencies[] = {
        {"After each sync", "Backup after syncing with Oura, Garmin, etc.", ICloudBackupFrequency::afterSync},
        {"Manual only", "Only backup when you tap the button", ICloudBackupFrequency::manual},
        {"Once per day", "Backup once every 24 hours, (app needs to be open)", ICloudBackupFrequency::daily},
    };
    auto weak = std::weak_ptr<SettingsNotifier>(services.settings);
    for (const auto& f : frequencies) {
      auto* radio = radioEntry(layout, QString::fromUtf8(f.title), QString::fromUtf8(f.subtitle),
                               s.backupFrequency == f.value, true);
      // Copied out of the table because the table is local to this function. A handler that
      // referred to the loop variable would read freed stack memory at the click.
      const ICloudBackupFrequency value = f.value;
      QObject::connect(radio, &QRadioButton::clicked, radio, [weak, value] {
        if (auto n = weak.lock()) n->updateBackupFrequency(value);
      });
    }
    // The line needs both a known backup time and loaded localizations to format it; without
    // either it is left out, not shown empty.
    if (const auto time = lastBackupTimeOf(s)) {
      if (const auto* localizations = l10n::AppLocalizations::of()) {
        auto* last = explanation(lastBackupText(*localizations, *time));
        last->setObjectName(QStringLiteral("lastBackupLine"));
        layout->addWidget(last);
      }
    }
    // The progress indicator takes the place of the buttons, so this card cannot start a second
    // backup or a restore during a running backup.
    if (notifier.isBackingUp()) {
      layout->addWidget(new ui::VadavuvProgressIndicator(notifier.backupStatus(), 0));
    } else {
      auto* buttons = new QHBoxLayout;
      auto* backup = new ui::VadavuvButton(l10n::uiText(l10n::SettingsText::settingsBackupNow));
      backup->setOnPressed([weak] {
        if (auto n = weak.lock()) n->performManualBackup();
      });
      buttons->addWidget(backup);
      // Restoring is offered for iCloud backups alone; other backup locations get just the backup
      // button.
      if (s.backupLocation == BackupLocation::iCloud) {
        auto* restore = new ui::VadavuvTextButton(l10n::uiText(l10n::SettingsText::settingsRestoreFromBackup));
        restore->setOnPressed([weak] {
          if (auto n = weak.lock()) n->requestRestore();
        });
        buttons->addWidget(restore);
      }
      buttons->addStretch(1);
      layout->addLayout(buttons);
    }
  }
  return card(body, QStringLiteral("storageCard"));
}

QWidget* buildDateFormatCard(const SettingsPageServices& services) {
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->addWidget(heading(l10n::uiText(l10n::SettingsText::settingsDateTimeFormat)));
  layout->addWidget(explanation(l10n::uiText(l10n::SettingsText::settingsDateTimeFormatAbout)));
  QStringList labels;
  for (const auto& choice : datePatternChoices()) labels << choice.example;
  std::optional<QString> pattern;
  // The pattern in use is read from the active theme, while a choice is written through the
  // settings notifier. That is why the page lets this section follow the theme notifier. Without
  // an active theme the index is looked up for an empty pattern.
  if (services.theme && services.theme->activeTheme()) pattern = services.theme->activeTheme()->dateFormat;
  auto* dropdown = new ui::VadavuvDropdownButton(labels, datePatternIndex(pattern),
                                                 l10n::uiText(l10n::SettingsText::settingsDateTimeFormat), l10n::uiText(l10n::SettingsText::settingsFormat));
  dropdown->setObjectName(QStringLiteral("dateFormatDropdown"));
  auto weak = std::weak_ptr<SettingsNotifier>(services.settings);
  dropdown->setOnChanged([weak](int index) {
    const auto& choices = datePatternChoices();
    // Tested before the cast: an index of -1 would turn into a huge unsigned number and read far
    // outside the list.
    if (index < 0 || index >= static_cast<int>(choices.size())) return;
    if (auto n = weak.lock()) n->updateDateFormat(choices[static_cast<std::size_t>(index)].pattern);
  });
  layout->addWidget(dropdown);
  return card(body, QStringLiteral("dateFormatCard"));
}

// A switch row: title and explanation on the left, the switch on the right.
QWidget* switchRow(const QString& name, const QString& title, const QString& about, bool value,
                   std::function<void(bool)> onChanged) {
  auto* row = new QWidget;
  row->setObjectName(name);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 4, 0, 4);
  auto* texts = new QVBoxLayout;
  auto* t = new QLabel(title);
  texts->addWidget(t);
  texts->addWidget(explanation(about));
  h->addLayout(texts, 1);
  auto* toggle = new ui::IosSwitch;
  // The switch's name is built from the row's, so "autoUpdateRow" holds "autoUpdateRowSwitch".
  // Both names change together.
  toggle->setObjectName(name + QStringLiteral("Switch"));
  toggle->setAccessibleName(title);
  toggle->setCheckable(true);
  toggle->setChecked(value);
  // clicked fires for the user's action and not for setChecked, so setting up a row with its
  // stored value never writes that value back.
  QObject::connect(toggle, &QAbstractButton::clicked, toggle, [onChanged](bool on) { onChanged(on); });
  h->addWidget(toggle, 0, Qt::AlignVCenter);
  return row;
}

QFrame* divider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  return line;
}

// Reads its state once, like the storage card, and needs services.settings. A missing locale
// service costs just the language dropdown; the heading and the switches stay.
QWidget* buildPreferencesCard(const SettingsPageServices& services) {
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  auto* languageRow = new QHBoxLayout;
  auto* texts = new QVBoxLayout;
  texts->addWidget(heading(l10n::uiText(l10n::SettingsText::settingsLanguage)));
  texts->addWidget(explanation(l10n::uiText(l10n::SettingsText::settingsChangeLanguage)));
  languageRow->addLayout(texts, 2);
  if (services.locale) {
    // Labels and values share their positions, and the handler turns an index back into a value by
    // position: index 2 is "fi". A new language goes into this list, and its label follows from
    // the loop.
    const QStringList values{QStringLiteral("system"), QStringLiteral("en"), QStringLiteral("fi")};
    QStringList labels;
    for (const QString& v : values) labels << localeDropdownLabel(v);
    // A value that is not in the list gives -1, which stands for no selection.
    const int current = static_cast<int>(values.indexOf(localeDropdownValue(services.locale->locale())));
    auto* dropdown = new ui::VadavuvDropdownButton(labels, current, l10n::uiText(l10n::SettingsText::settingsSelectLanguage));
    dropdown->setObjectName(QStringLiteral("languageDropdown"));
    auto weak = std::weak_ptr<l10n::LocaleProvider>(services.locale);
    dropdown->setOnChanged([weak, values](int index) {
      if (index < 0 || index >= values.size()) return;
      if (auto locale = weak.lock()) locale->setLocaleCode(localeCodeOfDropdownValue(values[index]));
    });
    languageRow->addWidget(dropdown, 3);
  }
  layout->addLayout(languageRow);

  auto weak = std::weak_ptr<SettingsNotifier>(services.settings);
  SettingsNotifier& notifier = *services.settings;
  layout->addWidget(divider());
  layout->addWidget(switchRow(QStringLiteral("autoUpdateRow"),
                              l10n::uiText(l10n::SettingsText::settingsAutoUpdate),
                              l10n::uiText(l10n::SettingsText::settingsAutoUpdateAbout),
                              notifier.autoCheckUpdatesEnabled(), [weak](bool on) {
                                if (auto n = weak.lock()) n->toggleAutoCheckUpdates(on);
                              }));
  layout->addWidget(divider());
  layout->addWidget(switchRow(QStringLiteral("aiFeaturesRow"), l10n::uiText(l10n::SettingsText::settingsEnableAi),
                              l10n::uiText(l10n::SettingsText::settingsEnableAiAbout),
                              notifier.settings().aiFeaturesEnabled, [weak](bool on) {
                                if (auto n = weak.lock()) n->setAiFeaturesEnabled(on);
                              }));
  // The row exists only while the AI features are on. Nothing here shows or hides it when the
  // switch above is used; it comes and goes as the card is rebuilt on the notifier's change.
  if (notifier.settings().aiFeaturesEnabled) {
    layout->addWidget(divider());
    layout->addWidget(switchRow(QStringLiteral("aiToolCallsRow"),
                                l10n::uiText(l10n::SettingsText::settingsAllowToolCalls),
                                l10n::uiText(l10n::SettingsText::settingsAllowToolCallsAbout),
                                notifier.settings().allowAiToolCallsByDefault, [weak](bool on) {
                                  auto n = weak.lock();
                                  if (!n) return;
                                  // Only the one field is set, and the base is read at the click,
                                  // not when the card was built. Settings changed in between are
                                  // therefore kept.
                                  SettingsChanges c;
                                  c.allowAiToolCallsByDefault = on;
                                  n->saveSettings(n->settings().copyWith(c));
                                }));
  }
  return card(body, QStringLiteral("preferencesCard"));
}

// Asks with the destructive dialog; only a clear yes deletes (the notifier gives the toasts).
void showDeleteAccountDialog(QWidget* context, const std::weak_ptr<SettingsNotifier>& settings) {
  const auto answer = ui::VadavuvDialog::confirmDestructive(
      context,
      QStringLiteral("Are you sure you want to delete your account? This action cannot be undone.\n\nAll your data and "
                     "settings will be permanently removed.\n\nThis action is permanent and cannot be reversed."),
      l10n::uiText(l10n::SettingsText::settingsDeleteAccount), l10n::uiText(l10n::CommonText::cancelLabel), l10n::uiText(l10n::SettingsText::settingsDeleteAccount));
  // The answer has three states: yes, no and none at all. Comparing with a filled optional lets
  // just the first one through.
  if (answer != std::optional<bool>(true)) return;
  // Locked after the dialog has closed, since the notifier may have gone away while the question
  // was open.
  if (auto n = settings.lock()) n->deleteAccount();
}

// Shown only while someone is signed in.
QWidget* buildAccountDeletion(const SettingsPageServices& services) {
  const auto auth = services.login ? services.login->notifier : nullptr;
  // The section's builder still returns a widget when there is nothing to show, here an empty one.
  // It also covers the moment after a sign-out, when the followed login notifier triggers a
  // rebuild.
  if (!services.settings || !auth || !auth->userInfo()) return new QWidget;
  auto* block = new QFrame;
  block->setObjectName(QStringLiteral("accountDeletionBlock"));
  // The selector names this one frame. A rule without it would pass the tint and the border on to
  // the label and the button inside.
  block->setStyleSheet(QStringLiteral("#accountDeletionBlock { background: rgba(229, 57, 53, 0.06); "
                                      "border: 1px solid rgba(229, 57, 53, 0.35); border-radius: 8px; }"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(16, 12, 16, 12);
  auto* warning = explanation(
      l10n::uiText(l10n::SettingsText::settingsDeleteAccountWarning), block);
  warning->setFont(ui::scaledFont(warning->font(), 0.9));
  column->addWidget(warning);
  auto* remove = new ui::VadavuvButtonDestructive(l10n::uiText(l10n::SettingsText::settingsDeleteAccount), block);
  remove->setObjectName(QStringLiteral("deleteAccountButton"));
  // Guards against a rebuild that deletes the button before its press is handled; the pointer is
  // then null and no dialog opens without a place to belong to.
  QPointer<QWidget> at(remove);
  remove->setOnPressed([at, weak = std::weak_ptr<SettingsNotifier>(services.settings)] {
    if (at) showDeleteAccountDialog(at, weak);
  });
  column->addWidget(remove, 0, Qt::AlignLeft);
  return block;
}

}  // namespace

// Returns a scrolling frame around one column, with the sections in the order they are added here.
// The builders capture the services by value, since they run again long after the reference passed
// in has ended.
QWidget* buildDesktopSettingsPage(const SettingsPageServices& services) {
  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("generalSettingsColumn"));
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(16);
  // The account first: the card while signed in (with its deletion), else "Sign in".
  if (services.login)
    layout->addWidget(new authentication::AccountSection(*services.login, services.integrationDisplayName));
  if (services.settings) {
    auto* storage = new LiveSection([services] { return buildStorageCard(services); });
    storage->follow(services.settings.get(), &SettingsNotifier::changed);
    layout->addWidget(storage);
    auto* dates = new LiveSection([services] { return buildDateFormatCard(services); });
    dates->follow(services.theme.get(), &ui::VadavuvThemeNotifier::changed);
    layout->addWidget(dates);
    auto* preferences = new LiveSection([services] { return buildPreferencesCard(services); });
    preferences->follow(services.settings.get(), &SettingsNotifier::changed);
    // Follows two sources: the switches depend on the settings, the language dropdown on the
    // locale. A change of either rebuilds the whole card.
    preferences->follow(services.locale.get(), &l10n::LocaleProvider::changed);
    layout->addWidget(preferences);
  }
  // In the bordered card of the sections above it.
  if (services.athlete)
    layout->addWidget(card(new athlete::AthleteSettingsView(services.athlete), QStringLiteral("athleteSection")));

  auto* licenses = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::SettingsText::settingsLicenses));
  licenses->setObjectName(QStringLiteral("licensesButton"));
  // The navigator is looked up at the press because the column has no parent yet while the page is
  // being built, and so belongs to no window that could be asked.
  licenses->setOnPressed([column = QPointer<QWidget>(column)] {
    navigation::WindowButtonScaffold::pushPage(navigation::PageNavigator::ofWindow(column), new licenses::LicensesPage,
                                               l10n::uiText(l10n::SettingsText::settingsLicenses));
  });
  layout->addWidget(licenses, 0, Qt::AlignLeft);

  // Kept apart from the account section at the top and tied to the login notifier, so the block
  // appears at sign-in and goes at sign-out without a rebuild of the page.
  if (services.login && services.login->notifier) {
    auto* deletion = new LiveSection([services] { return buildAccountDeletion(services); });
    deletion->follow(services.login->notifier.get(), &authentication::AuthNotifier::changed);
    layout->addWidget(deletion);
  }

  if (services.advanced) {
    // Stays empty when the services offer no log page, and the form receives it in that state.
    // Otherwise each press runs the page builder again, so a log page is not reused after it was
    // closed.
    std::function<void()> openLog;
    if (services.httpLogsPage)
      openLog = [column = QPointer<QWidget>(column), build = services.httpLogsPage] {
        navigation::WindowButtonScaffold::pushPage(navigation::PageNavigator::ofWindow(column), build(),
                                                   l10n::uiText(l10n::SettingsText::settingsHttpRequestLog));
      };
    layout->addWidget(card(new LocalHttpApiForm(services.advanced, openLog), QStringLiteral("localHttpApiCard")));
  }

  auto* version = new QLabel(l10n::uiText(l10n::SettingsText::settingsAppVersionPrefix) + services.version);
  version->setObjectName(QStringLiteral("appVersionLine"));
  version->setAlignment(Qt::AlignHCenter);
  version->setFont(ui::scaledFont(version->font(), 0.85));
  version->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(version);
  // Depends on the font family the application uses at this moment. It is read once, so a later
  // font change does not alter the line; a family without an attribution adds none.
  const QString attribution = fontAttribution(QApplication::font().family());
  if (!attribution.isEmpty()) {
    auto* font = explanation(attribution);
    font->setObjectName(QStringLiteral("fontAttribution"));
    font->setFont(ui::scaledFont(font->font(), 0.85));
    layout->addWidget(font);
  }
  // Takes up the height left over, so that the sections stay together at the top of a tall window.
  layout->addStretch(1);
  auto* frame = new ui::VadavuvConstrainedFrame(column);
  // The zone rows are wider than a narrow column; they scroll sideways rather than being cut.
  frame->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return frame;
}

}  // namespace vadavuv::settings
