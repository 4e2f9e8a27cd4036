#pragma once

#include "features/planning/model/planning_types.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace vadavuv::planning {
class AbstractSessionLinkRepository;
class AbstractPlannedTrainingSessionRepository;
class AbstractTrainingSessionTemplateRepository;
}  // namespace vadavuv::planning

namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::training {

// Where the link card reads planning; a null member is a repository not available yet.
// Draws a template's steps on the details page (the planning screens' preview graph, handed
// in by the application so the two screen libraries stay apart).
struct TemplateGraphFactory {
  std::function<QWidget*(const std::vector<planning::WorkoutStep>& steps, int height, QWidget* parent)> make;
};

struct PlanningSources {
  std::shared_ptr<planning::AbstractSessionLinkRepository> links;
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessions;
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates;
};

// The planned session a performed session is linked to: template, sport colour, scheduled day
// and kind of link, with unlink and a toggle for the template's graph on the page. Shows
// nothing without a link, or when its planned session or template is gone.
class LinkedPlannedSessionWidget : public QWidget {
  Q_OBJECT

 public:
  LinkedPlannedSessionWidget(QString trainingSessionId, PlanningSources sources, std::function<void()> onLinkRemoved,
                             std::function<void(std::optional<planning::TrainingSessionTemplate>)> onTemplateToggled,
                             QWidget* parent = nullptr);

  void toggleTemplateGraph();
  void unlinkSession();

  // "5/3/2024" for the 5th of March 2024.
  static QString formatDate(const QDateTime& date);
  static QColor workoutTypeColor(planning::WorkoutType type, bool dark);

 private:
  void loadLinkedSessionInfo();
  void rebuild();

  QString trainingSessionId_;
  PlanningSources sources_;
  std::function<void()> onLinkRemoved_;
  std::function<void(std::optional<planning::TrainingSessionTemplate>)> onTemplateToggled_;
  bool isUnlinking_ = false;
  bool showTemplateGraph_ = false;
  std::optional<planning::SessionLink> link_;
  QString linkTypeLabel_;
  std::optional<planning::PlannedTrainingSession> plannedSession_;
  std::optional<planning::TrainingSessionTemplate> template_;
  QVBoxLayout* layout_;
  QWidget* card_ = nullptr;
  ui::VadavuvIconButton* toggleButton_ = nullptr;
};

}  // namespace vadavuv::training
