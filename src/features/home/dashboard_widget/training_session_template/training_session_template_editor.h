#pragma once

#include "common_components/widget_editor/widget_editor_frame.h"

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace vadavuv::ui {
class VadavuvDropdownButton;
}

namespace vadavuv::home {

// The template widget's one setting: which stored template it shows, kept as the widget's
// "templateId" filter that the controller's choice reads first.
class TrainingSessionTemplateEditor : public ui::components::WidgetEditorFrame {
  Q_OBJECT

 public:
  // (id, title) of every stored template, in stored order.
  using TemplateChoices = std::vector<std::pair<QString, QString>>;

  TrainingSessionTemplateEditor(ui::VadavuvWidgetSpecV2 spec, TemplateChoices choices,
                                ui::components::OnWidgetChanged onChanged, QWidget* parent = nullptr);

  void setSpec(const ui::VadavuvWidgetSpecV2& spec);
  void chooseTemplate(const QString& id);
  ui::VadavuvDropdownButton* dropdown() const { return dropdown_; }

 private:
  int indexOf(const ui::VadavuvWidgetSpecV2& spec) const;

  ui::VadavuvWidgetSpecV2 spec_;
  TemplateChoices choices_;
  ui::components::OnWidgetChanged onChanged_;
  ui::VadavuvDropdownButton* dropdown_ = nullptr;
};

}  // namespace vadavuv::home
