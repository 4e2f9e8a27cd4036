#pragma once

#include "features/training/components/session_trim_dialog/trimmed_session_saver.h"
#include "features/training/model/session_model.h"
#include "features/training/usecases/update_session_notes/update_session_notes.h"

#include <QScrollArea>

#include <functional>

#include <memory>

namespace vadavuv {
class Uuid;
}
namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}

namespace vadavuv::training {

class SessionTagStore;
class TrainingSessionDetailsController;

// What the details page works with; its factory fills it from the service registry, tests
// build it directly. A missing member leaves its section out.
struct TrainingSessionDetailsServices {
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings;
  SessionNotesSaver saveNotes;
  std::shared_ptr<SessionTagStore> tags;
  std::shared_ptr<Uuid> uuid;
  // Opens the comparison of this session with other stored ones (by id).
  std::function<void(const QString& sessionId)> compareSessions = {};
  // Saving a trimmed copy; without it the page offers no trim.
  TrimmedSessionSaver saveTrim = {};
  // Opens another stored session's page (a trim saved as a new session).
  std::function<void(const QString& sessionId)> openSession = {};
};

// The details page of one stored session: title and tags, key figures, statistics, notes and
// laps, in one vertical scroll. It owns its controller.
class TrainingSessionDetails : public QScrollArea {
  Q_OBJECT

 public:
  TrainingSessionDetails(const TrainingSession& session, TrainingSessionDetailsServices services,
                         QWidget* parent = nullptr);
  ~TrainingSessionDetails() override;

  TrainingSessionDetailsController* controller() const { return controller_; }
  // Opens the trim view for `session` (the page's own, or a copy the graph cut); a trim saved
  // over the original replaces the page's session, one saved as new opens its own page.
  void openTrim(const TrainingSession& session);
  const QString& sessionId() const { return sessionId_; }

 private:
  void buildBody();

  QString sessionId_;
  TrainingSessionDetailsServices services_;
  TrainingSessionDetailsController* controller_;
  QWidget* body_ = nullptr;
};

}  // namespace vadavuv::training
