#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace vadavuv::platform {

struct CrashReporterOptions {
  // Where reports would be sent; kept as a setting only, nothing is sent.
  QString endpoint;
  // The application directory; reports go into its "crash_reports" folder.
  std::function<QString()> applicationDirectory;
};

// Writes a local report file for an error that nothing else handled.
class CrashReporter {
 public:
  explicit CrashReporter(CrashReporterOptions options);

  // Runs `body` and returns its result; an exception escaping it is reported and gives 1.
  int run(const std::function<int()>& body);

  // Writes one report and returns its path, or the empty text when it could not be written.
  QString writeReport(const QString& errorType, const QString& message, const QString& stackTrace = {}) const;
  QString writeReport(const std::exception_ptr& error, const QString& stackTrace = {}) const;

  // Also reports an exception that ends the process through std::terminate.
  void installTerminateHandler();

  QString reportDirectory() const;
  const QString& endpoint() const { return options_.endpoint; }

  // The reporter whose run() is active, or null.
  static CrashReporter* current();

 private:
  CrashReporterOptions options_;
};

// Type name and text of a caught exception ("std::runtime_error", "boom"); for an exception of
// no known kind the type is "unknown" and the text empty.
struct ExceptionDescription {
  QString type;
  QString message;
};
ExceptionDescription describeException(const std::exception_ptr& error);

}  // namespace vadavuv::platform
