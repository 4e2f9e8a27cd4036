#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace vadavuv::integrations {

struct ConnectionInfo {
  QString instructions;
  std::optional<QString> fallbackNote;
};

struct HistoricalImportConfig {
  QString title;
  QString description;
  QString instructionsUrl;
  QString linkText;
  QString buttonLabel;
  QStringList notes;
};

// One integration's information page.
struct IntegrationInfoConfig {
  QString title;
  QString integrationKey;
  QStringList metricVariables;
  // Builders of the parts between the connection and the import sections.
  std::vector<std::function<QWidget*()>> extraContent;
  ConnectionInfo connectionInfo;
  std::optional<HistoricalImportConfig> historicalImport;
};

// The catalogue's variables whose supported integrations hold the key, in catalogue order.
QStringList metricVariablesFor(const QString& integrationKey);

IntegrationInfoConfig ouraIntegrationInfoConfig();
IntegrationInfoConfig garminIntegrationInfoConfig();
IntegrationInfoConfig polarIntegrationInfoConfig();
IntegrationInfoConfig intervalsIntegrationInfoConfig();

}  // namespace vadavuv::integrations
