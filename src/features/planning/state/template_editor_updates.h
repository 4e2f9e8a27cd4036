#pragma once

#include "features/planning/model/training_session_template.h"

#include <QObject>

namespace vadavuv::planning {

// Templates the assistant proposes for the open template editors. Every open editor takes every
// proposal; one published while no editor listens is lost. Nothing here is stored.
class TemplateEditorUpdates : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 public Q_SLOTS:
  void publish(const vadavuv::planning::TrainingSessionTemplate& proposal) { Q_EMIT proposed(proposal); }

 Q_SIGNALS:
  void proposed(const vadavuv::planning::TrainingSessionTemplate& proposal);
};

}  // namespace vadavuv::planning
