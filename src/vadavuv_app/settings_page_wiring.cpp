#include "vadavuv_app/settings_page_wiring.h"

#include "navigation/window/window_button_scaffold.h"

#include <QLabel>
#include <QVBoxLayout>

#include "authentication/auth_sign_in_state.h"
#include "authentication/screens/account_section.h"
#include "dependency_injection/service_registry.h"
#include "features/settings/controllers/athlete_settings_controller.h"
#include "features/settings/screens/athlete_settings_view.h"
#include "settings/licenses/licenses_page.h"
#include "navigation/empty_feature_page.h"
#include "navigation/page_table.h"
#include "navigation/vadavuv_navigator.h"
#include "vadavuv_app/backend_services.h"
#include "vadavuv_config/build_version.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/utils/layout_constrained_frame.h"
#include "vadavuv_ui_library/theme/fonts.h"

namespace vadavuv::app {

QWidget* buildGeneralSettingsPage(ServiceRegistry& registry) {
  auto controller = registry.tryFind<athlete::AthleteSettingsController>();
  if (!controller) {
    const auto page = navigation::describePage(navigation::kGeneralSettingsPage);
    return new navigation::EmptyFeaturePage(page.title, page.comingText);
  }
  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("generalSettingsColumn"));
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(16);
  // The account first: the card while signed in, else "Sign in".
  if (auto signIn = registry.tryFind<authentication::AuthSignInState>())
    layout->addWidget(new authentication::AccountSection(signIn->services(), integrationDisplayName));
  layout->addWidget(new athlete::AthleteSettingsView(controller));

  auto* licenses = new ui::VadavuvOutlinedButton(QStringLiteral("Licenses"));
  licenses->setObjectName(QStringLiteral("licensesButton"));
  licenses->setOnPressed([] { navigation::WindowButtonScaffold::pushPage(new licenses::LicensesPage, QStringLiteral("Licenses")); });
  layout->addWidget(licenses, 0, Qt::AlignLeft);

  auto* version = new QLabel(QStringLiteral("App Version: ") + buildVersion());
  version->setObjectName(QStringLiteral("appVersionLine"));
  version->setAlignment(Qt::AlignHCenter);
  version->setFont(ui::scaledFont(version->font(), 0.85));
  version->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(version);
  layout->addStretch(1);
  auto* frame = new ui::VadavuvConstrainedFrame(column);
  // The zone rows are wider than a phone column; they scroll sideways rather than being cut.
  frame->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return frame;
}

}  // namespace vadavuv::app
