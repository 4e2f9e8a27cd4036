#pragma once

#include "common_components/widget_editor/widget_editor_frame.h"
#include "features/training/model/session_model.h"

#include <vector>

namespace vadavuv::ui {
class VadavuvDropdownButton;
}

namespace vadavuv::home {

// The samples widget's one setting: which stored session it shows, kept as the widget's time
// range (see training_session_samples_choice.h). A widget without a range takes the newest.
class TrainingSessionSamplesEditor : public ui::components::WidgetEditorFrame {
  Q_OBJECT

 public:
  // `sessions` newest first, without samples.
  TrainingSessionSamplesEditor(ui::VadavuvWidgetSpecV2 spec, std::vector<training::TrainingSession> sessions,
                               ui::components::OnWidgetChanged onChanged, QWidget* parent = nullptr);

  void setSpec(const ui::VadavuvWidgetSpecV2& spec);
  void chooseSession(std::size_t index);
  ui::VadavuvDropdownButton* dropdown() const { return dropdown_; }

 private:
  int shownIndex() const;

  ui::VadavuvWidgetSpecV2 spec_;
  std::vector<training::TrainingSession> sessions_;
  ui::components::OnWidgetChanged onChanged_;
  ui::VadavuvDropdownButton* dropdown_ = nullptr;
};

}  // namespace vadavuv::home
