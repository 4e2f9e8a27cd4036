/*
 * Builds the comparison view with one session loaded, or with none when there is no loader, shows
 * it in detail and then opens its session picker.
 */
#include "features/training/screens/use_cases/compare_training_sessions/compare_training_sessions.h"

#include <QPointer>
#include <QTimer>
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

SessionComparisonView* buildSessionComparison(const SessionComparisonServices& services, const QString& sessionId) {
  return new SessionComparisonView(services.loadSessions ? services.loadSessions({sessionId}) : std::vector<TrainingSession>{},
                                   services);
}

void openSessionComparison(const DetailScreens& screens, const SessionComparisonServices& services,
                           const QString& sessionId) {
  SessionComparisonView* view = buildSessionComparison(services, sessionId);
  openInDetail(screens, view, l10n::uiText(l10n::SessionText::compareSessionsTitle));
  QPointer<SessionComparisonView> guard(view);
  // Runs in a later turn of the event loop, once openInDetail() has returned; the call is dropped
  // if the view is destroyed before.
  QTimer::singleShot(0, view, [guard] {
    if (guard) guard->chooseSessions();
  });
}

}  // namespace vadavuv::training
