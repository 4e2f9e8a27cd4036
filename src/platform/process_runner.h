#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vadavuv::platform {

struct ProcessResult {
  // False when the program could not be started or did not finish in time; then errorText says why.
  bool finished = false;
  int exitCode = -1;
  QString standardOutput;
  QString standardError;
  QString errorText;

  bool succeeded() const { return finished && exitCode == 0; }
};

// Runs programs with an argument vector. Never through a shell: arguments reach the program
// as they are, whatever characters they hold.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;

  // Runs to completion; `standardInput` is written to the program and its input closed.
  virtual ProcessResult run(const QString& program, const QStringList& arguments,
                            const QByteArray& standardInput = {}, int timeoutMs = 30000) = 0;
  // Starts the program without waiting for it; false when it could not be started.
  virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
  // Whether `program` can be found on the search path (or is an existing executable path).
  virtual bool isAvailable(const QString& program) const = 0;
};

class QtProcessRunner : public ProcessRunner {
 public:
  ProcessResult run(const QString& program, const QStringList& arguments, const QByteArray& standardInput = {},
                    int timeoutMs = 30000) override;
  bool startDetached(const QString& program, const QStringList& arguments) override;
  bool isAvailable(const QString& program) const override;
};

// The process's runner, a QtProcessRunner unless replaced.
std::shared_ptr<ProcessRunner> processRunner();
void setProcessRunner(std::shared_ptr<ProcessRunner> runner);

// Opens a file or folder with the desktop's default application (xdg-open).
bool openPath(ProcessRunner& runner, const QString& path);

// Ends the process with `exitCode` (after the event loop has been told to quit). Tests replace
// the handler so that nothing exits.
void exitProcess(int exitCode);
void setExitHandler(std::function<void(int)> handler);

}  // namespace vadavuv::platform
