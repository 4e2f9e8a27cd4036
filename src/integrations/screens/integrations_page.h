#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "utils/observable.h"
#include "integrations/available_integrations.h"
#include "integrations/screens/integration_info_controllers.h"

class QFileSystemWatcher;
class QHBoxLayout;
class QVariantAnimation;
class QScrollArea;
class QVBoxLayout;

namespace vadavuv::integrations {

// The integrations page's state: the selected integration and the user's connected ones. One
// for the process, so the selection survives leaving the page.
class IntegrationsPageController {
 public:
  explicit IntegrationsPageController(std::shared_ptr<ConnectedIntegrationsSource> signIn);

  ui::components::Observable<std::optional<AvailableIntegration>> selectedIntegration;
  ui::components::Observable<std::vector<IntegrationWithMethod>> connectedIntegrations;

  void setSelectedIntegration(std::optional<AvailableIntegration> integration) {
    selectedIntegration.set(std::move(integration));
  }
  void loadConnectedIntegrations();

 private:
  std::shared_ptr<ConnectedIntegrationsSource> signIn_;
};

// Turns a descriptor into its information page.
class IntegrationView : public QWidget {
  Q_OBJECT

 public:
  IntegrationView(AvailableIntegration integration, const IntegrationInfoControllers& controllers,
                  std::function<void()> onClose, QWidget* parent = nullptr);
  const AvailableIntegration& integration() const { return integration_; }

 private:
  AvailableIntegration integration_;
  QWidget* page_ = nullptr;
};

// Below 900 px of available width the narrow list; otherwise the list beside the chosen
// integration's page. Whether Apple Health can be read is looked at again whenever the page is
// shown and, while it is shown, whenever its exchange folder or the folder holding it changes.
class IntegrationsPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kNarrowWidth = 900;

  IntegrationsPage(std::shared_ptr<IntegrationsPageController> controller, IntegrationInfoControllers controllers,
                   QWidget* parent = nullptr);
  ~IntegrationsPage() override;

  // The rows in order (Oura, Polar, Garmin Connect, Intervals.icu).
  std::vector<QWidget*> rows() const;
  // The row's tap: select on the wide layout, open a page on the narrow one.
  void activate(const AvailableIntegration& integration);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void rebuild();
  bool appleHealthReadable() const;
  // The Apple Health row anew when its answer changed; the other rows and the selection stay.
  void refreshAppleHealthRow();
  // The exchange folder's parent, and the folder itself once it is there (a link is not followed).
  void watchAppleHealthFolder(bool watch);
  void onAppleHealthFolderChanged();
  void updateWideSelection(bool animate);
  QWidget* buildRow(const AvailableIntegration& integration, bool wide);
  int listTargetWidth() const;

  std::shared_ptr<IntegrationsPageController> controller_;
  IntegrationInfoControllers controllers_;
  bool narrow_ = false;
  bool built_ = false;
  QWidget* listColumn_ = nullptr;
  QVBoxLayout* listLayout_ = nullptr;
  QWidget* divider_ = nullptr;
  QPointer<IntegrationView> view_;
  QHBoxLayout* row_ = nullptr;
  QVariantAnimation* widthAnimation_ = nullptr;
  std::vector<QWidget*> rows_;
  QWidget* appleRow_ = nullptr;
  bool appleRowReadable_ = false;
  QFileSystemWatcher* folderWatcher_ = nullptr;
  std::vector<ui::components::Subscription> subscriptions_;
};

}  // namespace vadavuv::integrations
