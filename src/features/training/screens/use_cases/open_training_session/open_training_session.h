#pragma once

#include <QString>

class QWidget;

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::training {

struct SessionMapServices;
struct TrainingSession;
class TrainingSessionDetails;
class TrainingSessionDetailsWithQuery;

// Where screens opened "in detail" go: the navigation shell registers one (a detail window or
// a pushed page). Without one a screen opens in a window of its own.
class DetailScreenOpener {
 public:
  virtual ~DetailScreenOpener() = default;
  // Takes ownership of `screen`.
  virtual void open(QWidget* screen, const QString& title) = 0;
  // Closes a screen it opened (a pushed page, wherever it is in the stack); false when it does
  // not hold the screen.
  virtual bool close(QWidget* screen) = 0;
};

// The one way to show a session: its details page, titled with the session's type as stored.
void openTrainingSessionDetails(const TrainingSession& session);
// The loader page for a session known by id, titled "Training Session".
void openTrainingSessionDetailsById(const QString& sessionId);
// Hands `screen` to the registered opener (or a window of its own).
void openInDetail(QWidget* screen, const QString& title);
// Closes a screen that openInDetail opened: its detail window, its page pushed through the
// navigator (wherever it is in the stack), its pushed page over the window stack when it is the
// top one, or its own window; anything else is left open.
void closeInDetail(QWidget* screen);

// Page factories: the services come from the registry.
TrainingSessionDetails* buildTrainingSessionDetails(const TrainingSession& session, QWidget* parent = nullptr);
TrainingSessionDetailsWithQuery* buildTrainingSessionDetailsWithQuery(const QString& sessionId,
                                                                      QWidget* parent = nullptr);

// The maps' tiles and theme colours from the registry (a map without a loader draws no tiles).
SessionMapServices sessionMapServicesFrom(ServiceRegistry& registry);

// The import's "View Session" opens the details page.
void registerTrainingSessionOpening(ServiceRegistry& registry);

}  // namespace vadavuv::training
