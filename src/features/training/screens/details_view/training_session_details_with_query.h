#pragma once

#include "features/training/model/session_model.h"
#include "vadavuv_ui_library/loading_page/loading_page.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace vadavuv::training {

// The read of one session, run on a worker: none when no stored session has the id; raises on
// failure.
using SessionByIdRead = std::function<std::optional<TrainingSession>()>;
// Makes, on the window's thread, the read of a session by id; raises when there is nothing to
// read from.
using SessionByIdLoader = std::function<SessionByIdRead(const QString& sessionId)>;
// Builds the details page for a loaded session.
using SessionDetailsBuilder = std::function<QWidget*(const TrainingSession& session, QWidget* parent)>;

// The loader page of a session known by id: the bike while it loads off the window's thread, an
// error with "Retry", a "not found" notice, or the details page once the session is there. It
// loads once when created; only "Retry" loads again.
class TrainingSessionDetailsWithQuery : public ui::LoadingPage<TrainingSession> {
 public:
  using State = ui::LoadingState;

  TrainingSessionDetailsWithQuery(QString sessionId, SessionByIdLoader loader, SessionDetailsBuilder builder,
                                  QWidget* parent = nullptr);

  const QString& sessionId() const { return sessionId_; }
  // Starts a new load that replaces a failed one.
  void retry() { reload(); }

 private:
  Views views(SessionDetailsBuilder builder);
  static QWidget* pendingView(QWidget* parent);
  QWidget* failedView(const QString& error, QWidget* parent);
  static QWidget* notFoundView(const QString& sessionId, QWidget* parent);

  QString sessionId_;
};

}  // namespace vadavuv::training
