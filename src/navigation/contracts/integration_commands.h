#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vadavuv::ui::components {

// What the palette needs of the integrations: which are connected, and starting a sync.
class IntegrationCommands {
 public:
  virtual ~IntegrationCommands() = default;
  // "polar", "oura", "garmin", "intervals".
  virtual bool isIntegrationActive(const QString& name) = 0;
  // The signed-in user's connected integrations, in their order.
  virtual QStringList activeIntegrations() = 0;
  // Starts the sync of one integration over the range; returns at once.
  virtual void startSync(const QString& name, const QDateTime& start, const QDateTime& end) = 0;
};

}  // namespace vadavuv::ui::components
