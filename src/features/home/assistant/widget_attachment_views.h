#pragma once

#include "features/home/assistant/widget_assistant.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::home {

// The widgets attached to a composer as context: one chip per widget, its title and a button
// that drops it. Hidden while there is none.
class WidgetAttachmentChips : public QWidget {
  Q_OBJECT

 public:
  explicit WidgetAttachmentChips(std::function<void(const QString& widgetId)> onRemove, QWidget* parent = nullptr);
  void setAttachments(const std::vector<WidgetAttachment>& attachments);

 private:
  std::function<void(const QString&)> onRemove_;
};

// "Attach widget context": a sheet listing the dashboard's widgets (title and kind), those already
// attached marked; the one pressed, or none when the sheet was dismissed.
std::optional<VadavuvWidgetSpecV2> pickWidgetToAttach(QWidget* context, const std::vector<VadavuvWidgetSpecV2>& widgets,
                                                      const std::vector<WidgetAttachment>& attached);

}  // namespace vadavuv::home
