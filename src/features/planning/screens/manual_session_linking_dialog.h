#pragma once

#include "features/planning/model/planned_training_session.h"
#include "features/planning/usecases/session_linking_service.h"

#include <QDialog>

#include <optional>
#include <vector>

class QVBoxLayout;
class QPlainTextEdit;

namespace vadavuv::planning {

class PlanningLinkActions;

// Links one planned session to a performed session of its day, or removes its link.
class ManualSessionLinkingDialog : public QDialog {
  Q_OBJECT

 public:
  ManualSessionLinkingDialog(PlannedTrainingSession plannedSession, PlanningLinkActions& actions,
                             SessionLinkingService& linking, QWidget* parent = nullptr);

  QString titleText() const;
  QString descriptionText() const;
  std::optional<int> selectedIndex() const { return selected_; }
  // A tap on a candidate row: selects it, or clears the selection when it was selected.
  void tapCandidate(int index);
  void setNotes(const QString& text);
  bool offersLink() const { return !existing_ && selected_.has_value(); }
  void linkSessions();
  void unlinkSession();

  // "45m", "1h 5m".
  static QString formatLinkDuration(qint64 seconds);
  static QColor sportColor(const QString& type, bool dark);

 private:
  void load();
  void rebuild();
  QWidget* sessionCard(const training::TrainingSession& s, bool selected, const std::optional<SessionLink>& link);

  PlannedTrainingSession planned_;
  PlanningLinkActions& actions_;
  SessionLinkingService& linking_;
  QString templateName_;
  std::vector<training::TrainingSession> available_;
  std::optional<ExistingLinkDetails> existing_;
  std::optional<int> selected_;
  std::optional<QString> notes_;
  QVBoxLayout* body_ = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace vadavuv::planning
