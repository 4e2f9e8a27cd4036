#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace vadavuv::home {

enum class AiComposerPosition { bottom, sideSplit, sideOverlay };
// "AiComposerPosition." and the value's name.
QString aiComposerPositionText(AiComposerPosition position);

// Where the home page shows the assistant, and a widget waiting for the side panel's chat.
class AiComposerNotifier : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  AiComposerPosition position() const { return position_; }
  const std::optional<QString>& pendingWidgetAttachment() const { return pending_; }
  bool isSidePanel() const { return position_ != AiComposerPosition::bottom; }

  void setPosition(AiComposerPosition position);
  void setPendingWidgetAttachment(const QString& widgetId);
  void clearPendingWidgetAttachment();
  void toggleSidePanel();
  void toggleOverlayMode();

 Q_SIGNALS:
  void changed();

 private:
  AiComposerPosition position_ = AiComposerPosition::bottom;
  std::optional<QString> pending_;
};

}  // namespace vadavuv::home
