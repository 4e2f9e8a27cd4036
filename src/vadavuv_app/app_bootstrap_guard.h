#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace vadavuv::app {

// "Uncaught zone error: type=<type>, message=<text>".
QString uncaughtZoneErrorMessage(const QString& type, const QString& message);

// Logs an error nothing else caught, at error level, and writes a crash report when a crash
// reporter is running.
void handleUncaughtError(const std::exception_ptr& error);

// Runs `body`; an exception escaping it is handled as above and the rest of the body does not
// run. Returns false in that case.
bool runGuarded(const std::function<void()>& body);

// An application whose event delivery is guarded the same way, so an exception thrown by an
// event handler or slot is logged instead of ending the process.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vadavuv::app
