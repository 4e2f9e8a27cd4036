#pragma once

#include "features/training/screens/comparison/session_comparison_view.h"
#include "features/training/screens/components/detail_screens.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/details_view/training_session_details_with_query.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vadavuv::training {

// Where screens opened "in detail" go: the navigation shell registers one (a detail window or
// a pushed page), the application's wiring hands it to the screens as their DetailScreens.
class DetailScreenOpener {
 public:
  virtual ~DetailScreenOpener() = default;
  // Takes ownership of `screen`.
  virtual void open(QWidget* screen, const QString& title) = 0;
  // Closes a screen it opened (a pushed page, wherever it is in the stack); false when it does
  // not hold the screen.
  virtual bool close(QWidget* screen) = 0;
};

// What the session screens are built from, gathered by the application's wiring.
struct TrainingSessionScreenServices {
  // The details page's services; the screens add each page's opener, comparison and session
  // opening.
  TrainingSessionDetailsServices details;
  // A stored session by id for the loader page; raises without a database.
  SessionByIdLoader loadSession;
  // The comparison's services; none without the database.
  std::optional<SessionComparisonServices> comparison;
  // Where every screen opened from here goes.
  DetailScreens screens;
};

// The one way to show a session: its details page (titled with the session's type as stored),
// the loader page of a session known by id (titled "Training Session"), its comparison, and the
// screens those open. A handle: copies share the services. The application owns one and hands
// it to the screens that open sessions; an empty one opens bare pages in windows of their own.
class TrainingSessionScreens {
 public:
  TrainingSessionScreens();
  explicit TrainingSessionScreens(TrainingSessionScreenServices services);

  void openDetails(const TrainingSession& session) const;
  void openDetailsById(const QString& sessionId) const;
  // Without the database nothing opens.
  void openComparison(const QString& sessionId) const;
  void openInDetail(QWidget* screen, const QString& title) const;
  void closeInDetail(QWidget* screen) const;

  TrainingSessionDetails* buildDetails(const TrainingSession& session, QWidget* parent = nullptr) const;
  TrainingSessionDetailsWithQuery* buildDetailsWithQuery(const QString& sessionId, QWidget* parent = nullptr) const;

  const DetailScreens& screens() const { return services_->screens; }
  // openDetailsById for the screens that take a callback.
  std::function<void(const QString& sessionId)> sessionOpener() const;

 private:
  std::shared_ptr<const TrainingSessionScreenServices> services_;
};

}  // namespace vadavuv::training
