/*
 * Builds the root page of the phone settings: the account header, the rows leading to the
 * individual screens, the licenses, the version and a font notice. The rows are made once in the
 * constructor, but the screen behind a row is built only when it is tapped and is then pushed over
 * the page's window. Pages supplied by the services are optional, and a row without its page is
 * left out. The account header follows the sign-in state by itself.
 */
#include "features/settings_pages/mobile/settings_page_mobile.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app_settings/screens/licenses_page.h"
#include "authentication/auth_notifier.h"
#include "features/settings_pages/mobile/ios_settings_scroll_view.h"
#include "features/settings_pages/mobile/ios_user_account_header.h"
#include "features/settings_pages/settings_texts.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/tag_texts.h"
#include "navigation/mobile_navigation_helper.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/form/ios_settings_section.h"
#include "vadavuv_ui_library/theme/fonts.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::settings {
namespace {

// A Lucide glyph small inside a rounded square.
class Glyph : public QWidget {
 public:
  // Takes a single UTF-16 unit, so the code point has to lie below 0x10000; the ones used on this
  // page, such as 57684, do.
  explicit Glyph(char16_t codePoint) : text_(QChar(codePoint)) { setFixedSize(28, 28); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x7A, 0xFF));
    p.drawRoundedRect(rect(), 6, 6);
    p.setPen(Qt::white);
    p.setFont(ui::lucideFont(16));
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
};

QWidget* glyph(char16_t codePoint) { return new Glyph(codePoint); }

// A code of 0 leaves out the icon. The title is also the object name, so the name follows the
// displayed language.
ui::IosSettingsListTile* navigationRow(const QString& title, char16_t code, const QString& subtitle,
                                       std::function<void()> onTap) {
  ui::IosSettingsListTile::Options o;
  o.title = title;
  o.subtitle = subtitle;
  o.leading = code ? glyph(code) : nullptr;
  o.onTap = std::move(onTap);
  o.type = ui::IosSettingsListTileType::navigation;
  auto* row = new ui::IosSettingsListTile(o);
  row->setObjectName(title);
  return row;
}

}  // namespace

SettingsPageMobile::SettingsPageMobile(SettingsPageServices services, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("settingsPageMobile"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  // The callbacks look up the navigator through this pointer when tapped; being a QPointer, it
  // turns null if the page is deleted.
  QPointer<QWidget> self(this);
  // Does not push anything itself but returns the callback for a row. That callback builds a new
  // screen on each tap and skips navigation when the builder gives null, as
  // buildGeneralSettingsMobile does without a settings notifier. The title is passed on as a key,
  // not as translated text.
  const auto push = [self](std::function<QWidget*()> build, l10n::TextKey title) {
    return [self, build = std::move(build), title] {
      if (QWidget* screen = build()) navigation::MobileNavigationHelper::to(navigation::PageNavigator::ofWindow(self), screen, title);
    };
  };
  auto notifier = services.login ? services.login->notifier : nullptr;
  // Whether someone is signed in is checked at the tap, not when the page is built. The trailing
  // () matters: push only returns a callback, and without the call the account screen would never
  // open.
  std::function<void()> openAccount = [services, notifier, push] {
    if (notifier && notifier->userInfo()) push([services] { return buildAccountSettingsMobile(services); },
                                              l10n::SettingsText::settingsAccount)();
  };
  std::vector<QWidget*> main;
  main.push_back(navigationRow(l10n::uiText(l10n::SettingsText::settingsGeneral), 57684, QString(),
                               push([services] { return buildGeneralSettingsMobile(services); },
                                    l10n::SettingsText::settingsGeneral)));
  main.push_back(navigationRow(l10n::uiText(l10n::SettingsText::settingsAthlete), 57400, QString(),
                               push([services] { return buildAthleteSettingsMobile(services); },
                                    l10n::SettingsText::settingsAthlete)));
  // This page and the next two come from the services as functions; an empty one must not reach
  // push, because calling an empty std::function throws.
  if (services.customMetricsPage)
    main.push_back(navigationRow(l10n::uiText(l10n::SettingsText::settingsCustomMetrics), 57745, l10n::uiText(l10n::SettingsText::settingsCustomMetricsAbout),
                                 push(services.customMetricsPage, l10n::SettingsText::settingsCustomMetrics)));
  if (services.tagsPage)
    main.push_back(navigationRow(l10n::uiText(l10n::TagText::tagsTitle), 57727, l10n::uiText(l10n::SettingsText::settingsTagsAbout),
                                 push(services.tagsPage, l10n::TagText::tagsTitle)));
  if (services.customScriptsPage)
    main.push_back(navigationRow(l10n::uiText(l10n::SettingsText::settingsCustomScripts), 57548,
                                 l10n::uiText(l10n::SettingsText::settingsCustomScriptsAbout),
                                 push(services.customScriptsPage, l10n::SettingsText::settingsCustomScripts)));

  ui::IosSettingsListTile::Options version;
  version.title = l10n::uiText(l10n::SettingsText::settingsVersion);
  version.type = ui::IosSettingsListTileType::info;
  // An empty version shows the loading text in its place.
  version.valueText = services.version.isEmpty() ? l10n::uiText(l10n::SettingsText::settingsLoadingDots) : services.version;
  auto* versionRow = new ui::IosSettingsListTile(version);
  versionRow->setObjectName(QStringLiteral("Version"));

  // The order here is the order on screen. The first entry is null without login services, and
  // IosSettingsScrollView leaves it out.
  std::vector<QWidget*> sections{
      services.login ? new IosUserAccountHeaderFromProvider(services.login, openAccount) : nullptr,
      new ui::IosSettingsSection(QString(), main),
      new ui::IosSettingsSection(
          QString(), {navigationRow(l10n::uiText(l10n::SettingsText::settingsLicenses), 57548, QString(),
                                    push([] { return new licenses::LicensesPage; }, l10n::SettingsText::settingsLicenses))}),
      new ui::IosSettingsSection(QString(), {versionRow}),
  };
  // Depends on the font family the application uses; an empty text means no label is added.
  const QString attribution = fontAttribution(QApplication::font().family());
  if (!attribution.isEmpty()) {
    auto* font = new QLabel(attribution);
    font->setObjectName(QStringLiteral("fontAttribution"));
    font->setWordWrap(true);
    font->setContentsMargins(16, 0, 16, 0);
    font->setFont(ui::scaledFont(font->font(), 0.85));
    font->setForegroundRole(QPalette::PlaceholderText);
    sections.push_back(font);
  }
  layout->addWidget(new IosSettingsScrollView(sections));
}

}  // namespace vadavuv::settings

#include "moc_settings_page_mobile.cpp"
