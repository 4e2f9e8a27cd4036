#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vadavuv::training {

struct TrainingSession;

// Stores the session's track as a route under the given name; raises with a message for the
// user when it cannot.
using SessionRouteSaver = std::function<void(const TrainingSession& session, const QString& name)>;

// The sport as the app names it, " - " and the start date: "Running - 2025-05-03".
QString defaultRouteName(const TrainingSession& session, const QString& formattedDate);

// The "Save as My Route" dialog: asks for a name (prefilled with the default) and saves the
// route. A blank name does nothing; a failed save shows an error toast and keeps the dialog open;
// a successful one closes it, shows "Route saved" and calls onSaved. Returns when it closes.
void showSaveAsRouteDialog(QWidget* context, const TrainingSession& session, SessionRouteSaver save,
                           std::function<void()> onSaved = {});

}  // namespace vadavuv::training
