/*
 * Builds the training session pages and opens them through one shared set of services. The pages
 * lead on to one another: a details page gets callbacks that open a comparison or another
 * session's page, and these come back to the methods here. Copies of the object share the same
 * constant services, so a callback holds a copy and stays usable after the original is gone.
 */
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"

#include "features/training/screens/use_cases/compare_training_sessions/compare_training_sessions.h"

#include <stdexcept>
#include "l10n/app_texts.h"

namespace vadavuv::training {

TrainingSessionScreens::TrainingSessionScreens() : TrainingSessionScreens(TrainingSessionScreenServices{}) {}

TrainingSessionScreens::TrainingSessionScreens(TrainingSessionScreenServices services)
    : services_(std::make_shared<const TrainingSessionScreenServices>(std::move(services))) {}

TrainingSessionDetails* TrainingSessionScreens::buildDetails(const TrainingSession& session, QWidget* parent) const {
  // A copy, because the shared services are const; the screens and the two navigation callbacks
  // are then replaced for this page alone.
  TrainingSessionDetailsServices details = services_->details;
  const TrainingSessionScreens self = *this;
  details.screens = services_->screens;
  details.compareSessions = [self](const QString& id) { self.openComparison(id); };
  // A trim saved as a new session opens that session's page.
  details.openSession = sessionOpener();
  return new TrainingSessionDetails(session, std::move(details), parent);
}

TrainingSessionDetailsWithQuery* TrainingSessionScreens::buildDetailsWithQuery(const QString& sessionId,
                                                                               QWidget* parent) const {
  SessionByIdLoader loader = services_->loadSession;
  // Without a loader the page is still built; the error is thrown when the page calls the loader,
  // not here.
  if (!loader) {
    loader = [](const QString&) -> SessionByIdRead { throw std::runtime_error("The training database is not available"); };
  }
  SessionDetailsBuilder builder = [self = *this](const TrainingSession& session, QWidget* p) -> QWidget* {
    return self.buildDetails(session, p);
  };
  return new TrainingSessionDetailsWithQuery(sessionId, std::move(loader), std::move(builder), parent);
}

void TrainingSessionScreens::openDetails(const TrainingSession& session) const {
  openInDetail(buildDetails(session), session.type);
}

void TrainingSessionScreens::openDetailsById(const QString& sessionId) const {
  openInDetail(buildDetailsWithQuery(sessionId), l10n::uiText(l10n::Text::detailsTrainingSession));
}

void TrainingSessionScreens::openComparison(const QString& sessionId) const {
  // Without comparison services the request is dropped.
  if (services_->comparison) openSessionComparison(services_->screens, *services_->comparison, sessionId);
}

void TrainingSessionScreens::openInDetail(QWidget* screen, const QString& title) const {
  // The qualifier is needed: the member of the same name hides the free function, so an
  // unqualified call would not find it.
  training::openInDetail(services_->screens, screen, title);
}

void TrainingSessionScreens::closeInDetail(QWidget* screen) const {
  training::closeInDetail(services_->screens, screen);
}

std::function<void(const QString& sessionId)> TrainingSessionScreens::sessionOpener() const {
  return [self = *this](const QString& id) { self.openDetailsById(id); };
}

}  // namespace vadavuv::training
