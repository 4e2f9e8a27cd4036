#pragma once

#include "features/planning/model/training_session_template.h"

#include <QWidget>

#include <optional>

class QTimer;

namespace vadavuv::db {
class Database;
}
namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvDropdownButton;
class VadavuvTextField;
}

namespace vadavuv::planning {

class TemplateExportSection;
class TemplateTagsEditor;

// The template's properties: its name (checked a moment after typing stops), description,
// workout type, tags and where its FIT export goes.
class TemplatePropertiesForm : public QWidget {
  Q_OBJECT

 public:
  // Filled from the template being edited, if any; filling does not check the name.
  TemplatePropertiesForm(db::Database* database, const std::optional<TrainingSessionTemplate>& editing, QWidget* parent);

  QString title() const;
  QString description() const;
  WorkoutType workoutType() const;
  // The name, description and workout type of a proposal; the name is checked again.
  void fill(const TrainingSessionTemplate& values);
  // The name is checked now; false (with its error shown) when it is empty.
  bool requireTitle();
  QString titleError() const { return titleError_; }
  TemplateTagsEditor* tags() const { return tags_; }
  TemplateExportSection* exportSection() const { return exportSection_; }

 Q_SIGNALS:
  // The user (or a proposal) changed the name.
  void titleEdited();
  void titleErrorChanged();

 private:
  void setTitleError(const QString& error);

  QTimer* titleTimer_ = nullptr;
  QString titleError_;
  ui::VadavuvDenseTextField* title_ = nullptr;
  ui::VadavuvTextField* description_ = nullptr;
  ui::VadavuvDropdownButton* workoutType_ = nullptr;
  TemplateTagsEditor* tags_ = nullptr;
  TemplateExportSection* exportSection_ = nullptr;
};

// "Cross Training", "Cross Country Skiing"; other sports by their name with a capital.
QString workoutTypeDisplayName(WorkoutType type);

}  // namespace vadavuv::planning
