#pragma once

#include "features/assistant/model/agent_records.h"

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvIcon;
}

namespace vadavuv::assistant {

class PlanProgressBar;

// The assistant's plan over the composer: a card whose header row (a click folds it) counts the
// steps done, a bar with one segment per step, and the steps themselves while unfolded. A plan
// that has finished while nothing runs any more folds itself once; after that only the user does.
class AgentPlanProgressHeader : public QWidget {
  Q_OBJECT

 public:
  explicit AgentPlanProgressHeader(QWidget* parent = nullptr);

  // The plan of message `messageId`; another message's plan starts over unfolded. No steps: hidden.
  void setPlan(const QString& messageId, const std::vector<PlanStep>& steps, bool isExecuting);

  bool isExpanded() const { return expanded_; }
  void toggle();
  const std::vector<PlanStep>& steps() const { return steps_; }
  int completedCount() const;
  bool isPlanCompleted() const;
  // "Plan (c/t completed)", a rule, one line per step with its sign.
  QString planText() const;
  void copyPlanToClipboard();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  void fitListHeight();
  QWidget* stepRow(const PlanStep& step, bool muted, QWidget* parent);

  QString messageId_;
  std::vector<PlanStep> steps_;
  bool executing_ = false;
  bool expanded_ = true;
  bool autoCollapsed_ = false;
  QWidget* toggle_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* chevron_ = nullptr;
  QLabel* count_ = nullptr;
  QWidget* done_ = nullptr;
  PlanProgressBar* bar_ = nullptr;
  QWidget* barHolder_ = nullptr;
  // The rows scroll inside the card past a few rows' height, so a long plan never squeezes them
  // (or the conversation above the composer).
  QScrollArea* listScroll_ = nullptr;
  QWidget* list_ = nullptr;
  QVBoxLayout* listColumn_ = nullptr;
};

}  // namespace vadavuv::assistant
