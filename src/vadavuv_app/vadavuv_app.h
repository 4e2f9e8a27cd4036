#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "utils/json.h"
#include "vadavuv_app/app_initialization.h"

class QStackedLayout;

namespace vadavuv::app {

class AppContent;
class AppLoadingPlaceholder;

// The root widget of every window: the loading placeholder while the initialisation runs,
// then the application content with the first screen (the main page, or in a secondary
// window the page its arguments name).
class VadavuvApp : public QWidget {
  Q_OBJECT

 public:
  using Initializer = std::function<AppInitializationData(const std::optional<QString>& windowId)>;

  // Without an initializer the root runs runAppInitialization, asking about a damaged database
  // file with a dialog over itself.
  explicit VadavuvApp(std::optional<QString> windowId = std::nullopt, std::optional<Json> windowArguments = std::nullopt,
                      Initializer initializer = {}, QWidget* parent = nullptr);
  ~VadavuvApp() override;

  const std::optional<QString>& windowId() const { return windowId_; }
  const std::optional<Json>& windowArguments() const { return windowArguments_; }

  // Starts the initialisation on the next turn of the event loop; later calls do nothing.
  void start();
  bool isInitialized() const { return data_.has_value(); }
  // Present once the initialisation has returned; kept for the life of the root.
  const std::optional<AppInitializationData>& initializationData() const { return data_; }

  AppLoadingPlaceholder* placeholder() const { return placeholder_; }
  AppContent* content() const { return content_; }

 Q_SIGNALS:
  void initialized();
  // The user chose to quit during the initialisation; the process should end.
  void quitRequested();

 private:
  void finishInitialization(AppInitializationData data);
  void offerNotifiers(const AppInitializationData& data);
  QWidget* buildHomePage();
  void applyTheme();

  std::optional<QString> windowId_;
  std::optional<Json> windowArguments_;
  Initializer initializer_;
  bool started_ = false;
  std::optional<AppInitializationData> data_;
  QStackedLayout* stack_;
  AppLoadingPlaceholder* placeholder_;
  AppContent* content_ = nullptr;
};

}  // namespace vadavuv::app
