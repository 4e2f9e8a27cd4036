#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

#include <functional>
#include <vector>

#include "utils/observable.h"
#include "integrations/screens/integration_info_config.h"

class QVBoxLayout;

namespace vadavuv::integrations {

class IntegrationInfoController;
class HistoricalImportController;
struct HistoricalImportState;

// The frame of every integration's information page: header with close button, the connection
// section (state, connect, disconnect, manual sync), extra content, the historical import
// section and the metric types.
class BaseIntegrationInfoPage : public QWidget {
  Q_OBJECT

 public:
  BaseIntegrationInfoPage(IntegrationInfoController* controller, IntegrationInfoConfig config,
                          std::function<void()> onClose, HistoricalImportController* import = nullptr,
                          QWidget* parent = nullptr);
  ~BaseIntegrationInfoPage() override;

  const IntegrationInfoConfig& config() const { return config_; }
  IntegrationInfoController* controller() const { return controller_; }

  // The Intervals.icu page puts its own connection section in place of the OAuth one.
  void setConnectionSectionBuilder(std::function<QWidget*(BaseIntegrationInfoPage&)> builder);

  // Rebuilds every section (the page's build).
  void rebuild();
  void startConnectFlow();
  void startWebFallback();
  void retryConnectFlow();
  // The manual sync range dialog; after "Start Sync" the sync runs.
  void showManualSyncDialog();
  // The Garmin and Polar pages open their account-export import dialog; the others have none.
  void showHistoricalDataImportDialog();

  // The connection section's texts and parts by name, for the pages built on the frame.
  QWidget* buildConnectionSection();

 private:
  QWidget* buildHistoricalImportSection();
  void refreshConnectionSection();
  bool mobile() const;
  // The import's state reaches the section at most once per frame: a change after a quiet frame
  // at once, the ones that follow within it together when it is up.
  void importChanged();
  void showImport();
  static constexpr int kImportFrameMs = 16;

  IntegrationInfoController* controller_;
  IntegrationInfoConfig config_;
  std::function<void()> onClose_;
  HistoricalImportController* import_;
  HistoricalImportState* importState_;
  std::function<QWidget*(BaseIntegrationInfoPage&)> connectionBuilder_;
  QVBoxLayout* content_ = nullptr;
  QPointer<QWidget> connectionHolder_;
  // "Last synced …" under Manual Sync, kept current as runs end.
  QPointer<QLabel> lastSyncText_;
  QPointer<QWidget> importProgress_;
  QPointer<QLabel> importText_;
  QPointer<QProgressBar> importBar_;
  QTimer* importFrame_ = nullptr;
  QElapsedTimer importShownAt_;
  bool importChangedSinceShown_ = false;
  std::vector<ui::components::Subscription> subscriptions_;
  QMetaObject::Connection coordinatorConnection_;
  bool lastMobile_ = false;
};

}  // namespace vadavuv::integrations
