#pragma once

// The Apple Health page: whether Apple Health data can be read on this machine, the last sync,
// the progress of a running import and the metric types Apple Health data provides. Apple
// Health is read on the machine itself, so the page has no connection section.
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "integrations/screens/integration_info_controller.h"

namespace vadavuv::core {
class QueryableMetricsProvider;
}

namespace vadavuv::integrations {

class AppleHealthIntegrationInfoController : public IntegrationInfoController {
  Q_OBJECT

 public:
  // `available` tells whether Apple Health data can be read here (a HealthKit device, or an
  // exchange folder on this machine).
  AppleHealthIntegrationInfoController(std::shared_ptr<IntegrationScreenServices> services,
                                       std::function<bool()> available,
                                       std::shared_ptr<core::QueryableMetricsProvider> metrics = nullptr);

  ui::components::Observable<bool> hasPermission{false};
  ui::components::Observable<QString> importError{QString()};

  void checkPermissions();
  // Looks again and reports only a change: the folder's watcher hears every entry made in the
  // app folder, and an open page need not redraw for those.
  void refreshAvailability();
  // Runs the import over the range; `done` gets the failure's text, none on success.
  void startImport(const DateTimeRange& range, std::function<void(std::optional<QString> error)> done = {});

  // The catalogue; none where the start-up failed before the stores opened.
  core::QueryableMetricsProvider* metrics();

 private:
  std::function<bool()> available_;
  std::shared_ptr<core::QueryableMetricsProvider> metrics_;
};

class AppleHealthIntegrationInfo : public QWidget {
  Q_OBJECT

 public:
  AppleHealthIntegrationInfo(AppleHealthIntegrationInfoController* controller, std::function<void()> onClose,
                             QWidget* parent = nullptr);
  ~AppleHealthIntegrationInfo() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The whole page (at start and when the layout switches between desktop and phone).
  void rebuild();
  // Only the sections that changed, in place: the scroll area and its position stay.
  void refreshStatus();
  void refreshMetrics();
  // The Apple Health entries of a progress report; reports of other integrations change nothing.
  void onProgressChanged();
  void replaceSection(QWidget*& section, QWidget* fresh);
  QString progressSnapshot() const;
  QWidget* buildStatusSection();
  QWidget* buildProgressSection();
  QWidget* buildMetricsSection();

  AppleHealthIntegrationInfoController* controller_;
  std::function<void()> onClose_;
  bool mobile_ = false;
  bool built_ = false;
  QWidget* statusSection_ = nullptr;
  QWidget* progressSection_ = nullptr;
  QWidget* metricsSection_ = nullptr;
  QString shownProgress_;
  std::vector<ui::components::Subscription> subscriptions_;
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace vadavuv::integrations
