#pragma once

#include "features/training/model/session_model.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace vadavuv::training {

// Reads a session by id: the session, none when no stored session has the id; raises on failure.
using SessionByIdLoader = std::function<std::optional<TrainingSession>(const QString& sessionId)>;
// Builds the details page for a loaded session.
using SessionDetailsBuilder = std::function<QWidget*(const TrainingSession& session, QWidget* parent)>;

// The loader page of a session known by id: the bike while loading, an error with "Retry", a
// "not found" notice, or the details page once the session is there. It loads once when
// created; only "Retry" loads again.
class TrainingSessionDetailsWithQuery : public QWidget {
  Q_OBJECT

 public:
  enum class State { pending, failed, notFound, loaded };

  TrainingSessionDetailsWithQuery(QString sessionId, SessionByIdLoader loader, SessionDetailsBuilder builder,
                                  QWidget* parent = nullptr);
  ~TrainingSessionDetailsWithQuery() override;

  const QString& sessionId() const { return sessionId_; }
  State state() const { return state_; }
  QString errorText() const { return error_; }
  int loadsStarted() const { return loadsStarted_; }
  QWidget* content() const { return content_; }
  // Starts a new load that replaces a failed one.
  void retry();

 Q_SIGNALS:
  void stateChanged(vadavuv::training::TrainingSessionDetailsWithQuery::State state);

 private:
  void startLoad();
  void runLoad(int generation);
  void present(State state, QWidget* content);
  QWidget* buildPending();
  QWidget* buildFailed();
  QWidget* buildNotFound();

  QString sessionId_;
  SessionByIdLoader loader_;
  SessionDetailsBuilder builder_;
  State state_ = State::pending;
  QString error_;
  int loadsStarted_ = 0;
  int generation_ = 0;
  QStackedLayout* stack_;
  QWidget* content_ = nullptr;
};

}  // namespace vadavuv::training
