/*
 * Holds where the assistant is shown and which widget waits to be attached. Both kinds of change
 * go out through one changed() signal without arguments, so listeners read the values back. Only
 * setPosition drops a call that changes nothing; the other setters and toggles emit each time.
 */
#include "features/home/assistant/ai_composer_notifier.h"

namespace vadavuv::home {

QString aiComposerPositionText(AiComposerPosition position) {
  switch (position) {
    case AiComposerPosition::bottom: return QStringLiteral("AiComposerPosition.bottom");
    case AiComposerPosition::sideSplit: return QStringLiteral("AiComposerPosition.sideSplit");
    case AiComposerPosition::sideOverlay: return QStringLiteral("AiComposerPosition.sideOverlay");
  }
  return {};
}

void AiComposerNotifier::setPosition(AiComposerPosition position) {
  if (position == position_) return;
  position_ = position;
  Q_EMIT changed();
}

void AiComposerNotifier::setPendingWidgetAttachment(const QString& widgetId) {
  pending_ = widgetId;
  Q_EMIT changed();
}

void AiComposerNotifier::clearPendingWidgetAttachment() {
  pending_.reset();
  Q_EMIT changed();
}

void AiComposerNotifier::toggleSidePanel() {
  // Both side positions lead to the bottom, but the way back is to sideSplit: sideOverlay toggled
  // twice ends as sideSplit.
  position_ = position_ == AiComposerPosition::bottom ? AiComposerPosition::sideSplit : AiComposerPosition::bottom;
  Q_EMIT changed();
}

void AiComposerNotifier::toggleOverlayMode() {
  if (position_ == AiComposerPosition::sideSplit) {
    position_ = AiComposerPosition::sideOverlay;
  } else if (position_ == AiComposerPosition::sideOverlay) {
    position_ = AiComposerPosition::sideSplit;
  }
  Q_EMIT changed();
}

}  // namespace vadavuv::home

#include "moc_ai_composer_notifier.cpp"
