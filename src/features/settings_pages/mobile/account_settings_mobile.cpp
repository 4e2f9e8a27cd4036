/*
 * Builds two phone settings pages from the shared page services. The account page is a live
 * section that is drawn again, from the user information of that moment, whenever the login's
 * notifier reports a change; its delete row asks for confirmation before it calls the settings
 * notifier. The athlete page is either the phone screen on the athlete notifier or, without one,
 * the general athlete view placed in a scroll view.
 */
#include <QPointer>
#include <QVBoxLayout>

#include "app_settings/settings_provider/settings_notifier.h"
#include "authentication/auth_notifier.h"
#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "features/settings_pages/live_section.h"
#include "features/settings_pages/mobile/athlete_settings_mobile.h"
#include "features/settings_pages/mobile/ios_settings_scroll_view.h"
#include "features/settings_pages/mobile/ios_user_account_header.h"
#include "features/settings_pages/mobile/settings_page_mobile.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/form/ios_settings_section.h"

namespace vadavuv::settings {
namespace {

using ui::IosSettingsListTile;
using ui::IosSettingsListTileType;
using ui::IosSettingsSection;

// The notifier is held weakly and locked only after the dialog has closed, so an open confirmation
// does not keep it alive, and nothing happens if it has gone by then.
void confirmAndDelete(QWidget* context, std::weak_ptr<SettingsNotifier> settings) {
  const auto answer = ui::VadavuvDialog::confirmDestructive(
      context,
      QStringLiteral("Are you sure you want to delete your account?\n\nThis action cannot be undone. All your data and "
                     "settings will be permanently removed."),
      l10n::uiText(l10n::SettingsText::settingsDeleteAccount), l10n::uiText(l10n::CommonText::cancelLabel), l10n::uiText(l10n::SettingsText::settingsDeleteAccount));
  // No answer and an explicit refusal are treated alike: only a true answer goes on to the
  // deletion.
  if (!answer || !*answer) return;
  if (auto n = settings.lock()) n->deleteAccount();
}

// Without user information the page is just the header, which gets the login to work from; the
// services and delete sections need a known user.
QWidget* buildAccount(const SettingsPageServices& services) {
  auto notifier = services.login ? services.login->notifier : nullptr;
  const auto info = notifier ? notifier->userInfo() : std::nullopt;
  if (!info) return new IosSettingsScrollView({new IosUserAccountHeaderFromProvider(services.login, {})});
  std::vector<QWidget*> sections{new IosUserAccountHeader(info, services.login, {})};
  // A user without integrations gets no section at all, rather than a title over an empty list.
  if (!info->integrations.empty()) {
    std::vector<QWidget*> rows;
    for (const QString& name : info->integrations) {
      IosSettingsListTile::Options o;
      // The lookup for display names is optional; without it the raw integration name is the
      // title.
      o.title = services.integrationDisplayName ? services.integrationDisplayName(name) : name;
      o.type = IosSettingsListTileType::info;
      o.valueText = QStringLiteral("OAUTH");
      rows.push_back(new IosSettingsListTile(o));
    }
    sections.push_back(new IosSettingsSection(l10n::uiText(l10n::SettingsText::settingsConnectedServices), rows));
  }
  IosSettingsListTile::Options del;
  del.title = l10n::uiText(l10n::SettingsText::settingsDeleteAccount);
  del.type = IosSettingsListTileType::action;
  // The confirmation opens over the row that was pressed.
  auto pressed = std::make_shared<QPointer<QWidget>>();
  // The callback has to exist before the row it refers to, so it captures a shared box that is
  // filled once the row is created. The QPointer inside becomes null if the row is deleted.
  del.onTap = [pressed, weak = std::weak_ptr<SettingsNotifier>(services.settings)] { confirmAndDelete(*pressed, weak); };
  auto* deleteRow = new IosSettingsListTile(del);
  *pressed = deleteRow;
  deleteRow->setObjectName(QStringLiteral("deleteAccountRow"));
  QPalette red = deleteRow->palette();
  red.setColor(QPalette::WindowText, QColor(0xFF, 0x3B, 0x30));
  deleteRow->setPalette(red);
  sections.push_back(new IosSettingsSection(
      QString(), {deleteRow},
      l10n::uiText(l10n::SettingsText::settingsDeleteAccountWarning)));
  return new IosSettingsScrollView(sections);
}

}  // namespace

// The section calls its build function long after this function returns, so `services` is captured
// by value. With no login the notifier is null, follow() connects nothing and the page stays as
// first built.
QWidget* buildAccountSettingsMobile(const SettingsPageServices& services) {
  auto notifier = services.login ? services.login->notifier : nullptr;
  auto* live = new LiveSection([services] { return buildAccount(services); });
  live->setObjectName(QStringLiteral("accountSettingsMobile"));
  live->follow(notifier.get(), &authentication::AuthNotifier::changed);
  return live;
}

// The athlete notifier takes precedence over the controller. With neither there is no page and the
// result is null, which the caller must check.
QWidget* buildAthleteSettingsMobile(const SettingsPageServices& services) {
  if (services.athleteNotifier) return buildAthleteSettingsMobileScreen(services.athleteNotifier);
  if (!services.athlete) return nullptr;
  auto* view = new athlete::AthleteSettingsView(services.athlete);
  auto* scroll = new IosSettingsScrollView({view});
  scroll->setObjectName(QStringLiteral("athleteSettingsMobile"));
  // The zone rows are wider than a phone column; they scroll sideways rather than being cut.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return scroll;
}

}  // namespace vadavuv::settings
