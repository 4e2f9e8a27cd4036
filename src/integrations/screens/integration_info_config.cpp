#include "integrations/screens/integration_info_config.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/canonical_metrics.h"
#include "l10n/app_texts.h"
#include "vadavuv_ui_library/info_box/vadavuv_text_info_box.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::integrations {

namespace {

const QString kNativeFallbackNote =
    QStringLiteral("If the native flow does not complete, you can use the web flow fallback to finish the connection in "
                   "the browser.");

QLabel* configTextLabel(const QString& text, const ui::TextStyle& style) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(style.font());
  return label;
}

}  // namespace

QStringList metricVariablesFor(const QString& integrationKey) {
  QStringList variables;
  for (const auto& metric : core::canonicalMetrics()) {
    for (const QString& supported : metric.supportedIntegrations) {
      if (supported == integrationKey) {
        variables << metric.variable;
        break;
      }
    }
  }
  return variables;
}

IntegrationInfoConfig ouraIntegrationInfoConfig() {
  IntegrationInfoConfig config;
  config.title = QStringLiteral("Oura");
  config.integrationKey = QStringLiteral("oura");
  config.metricVariables = metricVariablesFor(config.integrationKey);
  config.extraContent.push_back([]() -> QWidget* {
    const ui::VadavuvThemeData& theme = ui::currentTheme();
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("ouraDataBlock"));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(configTextLabel(l10n::uiText(l10n::Text::ouraDataTitle),
                                      theme.titleMedium));
    layout->addWidget(new ui::VadavuvTextInfoBox(
        l10n::uiText(l10n::Text::ouraReadOnly), l10n::uiText(l10n::Text::ouraReadOnlyAbout)));
    layout->addWidget(configTextLabel(
        l10n::uiText(l10n::Text::ouraSynchronized), theme.bodySmall));
    return block;
  });
  config.connectionInfo = {QStringLiteral("Clicking connect will start the Oura connection flow in your browser and "
                                          "return you to Vadavuv automatically when native OAuth is available."),
                           kNativeFallbackNote};
  return config;
}

IntegrationInfoConfig garminIntegrationInfoConfig() {
  IntegrationInfoConfig config;
  config.title = QStringLiteral("Garmin Connect");
  config.integrationKey = QStringLiteral("garmin");
  config.metricVariables = metricVariablesFor(config.integrationKey);
  config.connectionInfo = {QStringLiteral("Clicking connect will start the Garmin Connect connection flow in your "
                                          "browser and return you to Vadavuv automatically when native OAuth is "
                                          "available."),
                           kNativeFallbackNote};
  HistoricalImportConfig import;
  import.title = QStringLiteral("Historical Data Import With Garmin Connect Export");
  import.description = QStringLiteral(
      "Import data from a Garmin Connect export zip file. This allows you to import historical data from Garmin "
      "Connect that may not be available through the API. Your training session data can be imported this way.");
  import.instructionsUrl = QStringLiteral("https://www.garmin.com/en-US/account/datamanagement/exportdata/");
  import.linkText = import.instructionsUrl;
  import.notes = {QStringLiteral("Simply select the downloaded zip file you received from Garmin Connect. The importer "
                                 "will automatically find and extract all .fit files from the zip file.")};
  config.historicalImport = import;
  return config;
}

IntegrationInfoConfig polarIntegrationInfoConfig() {
  IntegrationInfoConfig config;
  config.title = QStringLiteral("Polar");
  config.integrationKey = QStringLiteral("polar");
  config.metricVariables = metricVariablesFor(config.integrationKey);
  config.connectionInfo = {QStringLiteral("Clicking connect will start the Polar Flow connection flow in your browser "
                                          "and return you to Vadavuv automatically when native OAuth is available."),
                           kNativeFallbackNote};
  HistoricalImportConfig import;
  import.title = QStringLiteral("Historical Data Import With Polar Export Folder");
  import.description = QStringLiteral(
      "Import data from a Polar export folder. This allows you to import historical data from Polar Flow that may not "
      "be available through the API. Your whole training session, activity and hr 24/7 data can be imported this "
      "way.");
  import.instructionsUrl = QStringLiteral("https://support.polar.com/en/how-to-download-all-your-data-from-polar-flow");
  import.linkText = import.instructionsUrl;
  import.notes = {
      QStringLiteral("Due to how the Polar API works, we can only sync training data starting a month back from the "
                     "moment you create the integration. Sleep and nightly recharge data will be read for 1 year back."),
      QStringLiteral("If you would like to import your data from whole Polar history, see 'Import Historical Data From "
                     "Folder' below. You can use the Data Folder import to get all of your historical data and then "
                     "keep your data up to date automatically with the Web Oauth integration.")};
  config.historicalImport = import;
  return config;
}

IntegrationInfoConfig intervalsIntegrationInfoConfig() {
  IntegrationInfoConfig config;
  config.title = QStringLiteral("Intervals.icu");
  config.integrationKey = QStringLiteral("intervals");
  config.metricVariables = metricVariablesFor(config.integrationKey);
  config.connectionInfo = {QStringLiteral("Connect your Intervals.icu account using your Athlete ID and API Key. You can "
                                          "find these credentials in your Intervals.icu settings."),
                           std::nullopt};
  return config;
}

}  // namespace vadavuv::integrations
