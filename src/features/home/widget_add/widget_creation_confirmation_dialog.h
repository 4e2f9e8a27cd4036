#pragma once

#include "features/home/dashboard_widget/dashboard_widget_services.h"

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace vadavuv::ui::components {
class WidgetControllerRegistry;
}
namespace vadavuv::ui {
class VadavuvDenseTextField;
}

namespace vadavuv::home {

struct WidgetConfirmationResult {
  bool confirmed = false;
  // Only when cancelled with feedback that is not blank.
  std::optional<QString> feedback;
  bool operator==(const WidgetConfirmationResult&) const = default;
};

// The assistant's proposed widget in a tile of its own (its controller under a tag no other
// confirmation shares), with "Cancel", "Save" and feedback for the assistant.
class WidgetCreationConfirmationDialog : public QWidget {
  Q_OBJECT

 public:
  WidgetCreationConfirmationDialog(DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers, ui::VadavuvWidgetSpecV2 widget, bool isUpdate,
                                   std::function<void(const WidgetConfirmationResult&)> onClose,
                                   QWidget* parent = nullptr);
  ~WidgetCreationConfirmationDialog() override;

  // A dialog that a tap outside does not close; closing it without an answer is not confirmed.
  static WidgetConfirmationResult show(QWidget* context, DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers, bool isUpdate,
                                       const ui::VadavuvWidgetSpecV2& widget);

  QString previewControllerTag() const { return tag_; }
  bool showsFeedbackField() const;
  void setShowFeedbackField(bool show);
  void handleSave();
  void handleCancel();

 private:
  DashboardWidgetServices services_;
  ui::components::WidgetControllerRegistry& controllers_;
  QString tag_;
  std::function<void(const WidgetConfirmationResult&)> onClose_;
  ui::VadavuvDenseTextField* feedback_;
  bool closed_ = false;
};

}  // namespace vadavuv::home
