#pragma once

#include "features/training/model/session_model.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;

namespace vadavuv::training {

class AbstractSessionScriptSource;
class GraphHoverPositionNotifier;
class TrainingMultiSessionGraph;
class TrainingMultiSessionGraphProvider;

struct SessionComparisonServices {
  // Every stored session, newest first, without samples (the picker's rows).
  std::function<std::vector<TrainingSession>()> listSessions;
  // The sessions with these ids with their samples.
  std::function<std::vector<TrainingSession>(const QStringList& ids)> loadSessions;
  // The user's session scripts, offered as chart variables; none offers none.
  std::shared_ptr<AbstractSessionScriptSource> scripts;
};

// A bench of sessions compared on one chart: a chip per session in its colour (removable), a
// way to add stored sessions, and the comparison chart below.
class SessionComparisonView : public QWidget {
  Q_OBJECT

 public:
  SessionComparisonView(std::vector<TrainingSession> sessions, SessionComparisonServices services,
                        QWidget* parent = nullptr);
  ~SessionComparisonView() override;

  void addSessions(const QStringList& ids);
  void removeSession(const QString& id);
  // Opens the picker of stored sessions not yet on the bench and adds the chosen ones.
  void chooseSessions();

  const std::vector<TrainingSession>& sessions() const { return sessions_; }
  TrainingMultiSessionGraphProvider* provider() const { return provider_; }
  TrainingMultiSessionGraph* graph() const { return graph_; }

 private:
  void refresh();

  std::vector<TrainingSession> sessions_;
  SessionComparisonServices services_;
  TrainingMultiSessionGraphProvider* provider_;
  GraphHoverPositionNotifier* hover_;
  TrainingMultiSessionGraph* graph_;
  QHBoxLayout* chips_ = nullptr;
  QWidget* chipRow_ = nullptr;
};

// The row text of a session in the picker and on its chip: type, date and start time.
QString comparisonSessionLabel(const TrainingSession& session);

}  // namespace vadavuv::training
