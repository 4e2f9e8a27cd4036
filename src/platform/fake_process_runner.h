#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <mutex>

#include "platform/process_runner.h"

namespace vadavuv::platform {

// Records every call and answers with a scripted result; nothing is started. For tests.
class FakeProcessRunner : public ProcessRunner {
 public:
  struct Call {
    QString program;
    QStringList arguments;
    QByteArray standardInput;
    bool detached = false;
  };
  using Responder = std::function<ProcessResult(const Call&)>;

  ProcessResult run(const QString& program, const QStringList& arguments, const QByteArray& standardInput = {},
                    int timeoutMs = 30000) override;
  bool startDetached(const QString& program, const QStringList& arguments) override;
  bool isAvailable(const QString& program) const override;

  // Answers run(); by default every program succeeds with no output.
  void setResponder(Responder responder);
  void setAvailablePrograms(QStringList programs);
  QList<Call> calls() const;

 private:
  mutable std::mutex mutex_;
  Responder responder_;
  QStringList available_;
  bool detachedResult_ = true;
  QList<Call> calls_;
};

}  // namespace vadavuv::platform
