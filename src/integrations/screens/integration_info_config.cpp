/*
 * Assembles the data that describes each integration's information page: title, key, metric
 * variables, connection notes and, for Garmin and Polar, the section on importing an account
 * export. The key is set first because the metric list is looked up in the catalogue by it. Texts
 * are fetched when a config is made, except those of Oura's extra block, which a stored builder
 * fetches when it is run.
 */
#include "integrations/screens/integration_info_config.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/canonical_metrics.h"
#include "l10n/texts/integration_texts.h"
#include "vadavuv_ui_library/info_box/vadavuv_text_info_box.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::integrations {

namespace {

// The notes of the providers connected in the browser: `flowName` is the provider's own service.
ConnectionInfo browserConnectionInfo(const QString& flowName) {
  // The flow name fills the %1 of the translated instructions; the fallback note is the same for
  // every provider that comes through here.
  return {l10n::uiText(l10n::IntegrationText::integrationsConnectInstructions).arg(flowName),
          l10n::uiText(l10n::IntegrationText::integrationsNativeFallbackNote)};
}

// The label is made without a parent, so the caller has to put it into a widget's layout, which
// then owns it. Plain text format shows any markup characters in a translation literally.
QLabel* configTextLabel(const QString& text, const ui::TextStyle& style) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(style.font());
  return label;
}

}  // namespace

// An unknown key gives an empty list. The comparison is exact and case-sensitive, so "Garmin"
// would not match an entry "garmin".
QStringList metricVariablesFor(const QString& integrationKey) {
  QStringList variables;
  for (const auto& metric : core::canonicalMetrics()) {
    for (const QString& supported : metric.supportedIntegrations) {
      if (supported == integrationKey) {
        variables << metric.variable;
        // One match is enough: leaving the inner loop here keeps a metric that names the key twice
        // from being listed twice.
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
  // A builder is stored rather than a widget, so the config can be copied freely, and each call
  // makes a fresh block with the theme and language of that moment.
  config.extraContent.push_back([]() -> QWidget* {
    const ui::VadavuvThemeData& theme = ui::currentTheme();
    // Has no parent yet: whoever runs the builder must take ownership of the block, which in turn
    // owns the labels and the box added below.
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("ouraDataBlock"));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(configTextLabel(l10n::uiText(l10n::IntegrationText::ouraDataTitle),
                                      theme.titleMedium));
    layout->addWidget(new ui::VadavuvTextInfoBox(
        l10n::uiText(l10n::IntegrationText::ouraReadOnly), l10n::uiText(l10n::IntegrationText::ouraReadOnlyAbout)));
    layout->addWidget(configTextLabel(
        l10n::uiText(l10n::IntegrationText::ouraSynchronized), theme.bodySmall));
    return block;
  });
  config.connectionInfo = browserConnectionInfo(QStringLiteral("Oura"));
  return config;
}

IntegrationInfoConfig garminIntegrationInfoConfig() {
  IntegrationInfoConfig config;
  config.title = QStringLiteral("Garmin Connect");
  config.integrationKey = QStringLiteral("garmin");
  config.metricVariables = metricVariablesFor(config.integrationKey);
  config.connectionInfo = browserConnectionInfo(QStringLiteral("Garmin Connect"));
  // Filled completely before it is assigned: the config receives a copy, so later changes to
  // `import` would not reach it.
  HistoricalImportConfig import;
  import.title = l10n::uiText(l10n::IntegrationText::historyGarminSectionTitle);
  import.description = l10n::uiText(l10n::IntegrationText::historyGarminSectionDescription);
  import.instructionsUrl = QStringLiteral("https://www.garmin.com/en-US/account/datamanagement/exportdata/");
  import.linkText = import.instructionsUrl;
  import.notes = {l10n::uiText(l10n::IntegrationText::historyGarminSectionNote)};
  import.buttonLabel = l10n::uiText(l10n::IntegrationText::historyImportHistory);
  config.historicalImport = import;
  return config;
}

IntegrationInfoConfig polarIntegrationInfoConfig() {
  IntegrationInfoConfig config;
  config.title = QStringLiteral("Polar");
  config.integrationKey = QStringLiteral("polar");
  config.metricVariables = metricVariablesFor(config.integrationKey);
  // The instructions name the service "Polar Flow", which differs from the page title "Polar".
  config.connectionInfo = browserConnectionInfo(QStringLiteral("Polar Flow"));
  HistoricalImportConfig import;
  import.title = l10n::uiText(l10n::IntegrationText::historyPolarSectionTitle);
  import.description = l10n::uiText(l10n::IntegrationText::historyPolarSectionDescription);
  import.instructionsUrl = QStringLiteral("https://support.polar.com/en/how-to-download-all-your-data-from-polar-flow");
  import.linkText = import.instructionsUrl;
  import.notes = {l10n::uiText(l10n::IntegrationText::historyPolarSyncNote), l10n::uiText(l10n::IntegrationText::historyPolarFolderNote)};
  import.buttonLabel = l10n::uiText(l10n::IntegrationText::historyImportHistory);
  // Setting the optional is what marks the config as having an import section; the Oura and
  // Intervals.icu configs leave it empty.
  config.historicalImport = import;
  return config;
}

IntegrationInfoConfig intervalsIntegrationInfoConfig() {
  IntegrationInfoConfig config;
  config.title = QStringLiteral("Intervals.icu");
  config.integrationKey = QStringLiteral("intervals");
  config.metricVariables = metricVariablesFor(config.integrationKey);
  // Bypasses the shared browser notes: this integration has its own instructions and no fallback
  // note.
  config.connectionInfo = {l10n::uiText(l10n::IntegrationText::integrationsIntervalsInstructions), std::nullopt};
  return config;
}

}  // namespace vadavuv::integrations
