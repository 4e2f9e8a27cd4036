#pragma once

#include "features/home/assistant/ai_side_panel.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QHBoxLayout;
class QWidget;

namespace vadavuv::home {

class AiComposerNotifier;
class HomePageController;

// Where the home page shows the assistant: docked at the bottom, or the side panel beside the
// dashboard (split) or over it (overlay, on a scrim whose press closes it). Windows narrower
// than 850 px show no panel; widening brings the stored placement back.
class HomeSidePanelHost : public QObject {
  Q_OBJECT

 public:
  // None for `services`: no side panel, the docked composer only.
  HomeSidePanelHost(std::shared_ptr<HomePageController> controller, std::optional<AiSidePanelServices> services,
                    QWidget* body, QHBoxLayout* bodyRow);

  AiComposerNotifier* composer() const { return composer_; }
  bool available() const { return services_.has_value(); }
  bool shown() const;
  // Shows, places or hides the panel as the composer's position says.
  void update();
  // The overlay over the whole body.
  void place();
  // The widget goes to the panel's chat, opening the panel beside the dashboard.
  void attach(const VadavuvWidgetSpecV2& spec);

 private:
  std::shared_ptr<HomePageController> controller_;
  std::optional<AiSidePanelServices> services_;
  QWidget* body_;
  QHBoxLayout* bodyRow_;
  AiComposerNotifier* composer_;
  QPointer<AiSidePanel> panel_;
  QPointer<QWidget> scrim_;
};

}  // namespace vadavuv::home
