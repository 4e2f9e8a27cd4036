/*
 * Notes each run and detached start under one mutex and answers from values set beforehand, so a
 * test can script its programs and afterwards look through calls(). Availability is an exact match
 * against the names given to setAvailablePrograms(), and run() does not consult it.
 */
#include "platform/fake_process_runner.h"

namespace vadavuv::platform {

ProcessResult FakeProcessRunner::run(const QString& program, const QStringList& arguments,
                                     const QByteArray& standardInput, int) {
  Responder responder;
  Call call{program, arguments, standardInput, false};
  {
    std::lock_guard lock(mutex_);
    calls_ << call;
    responder = responder_;
  }
  // Called on the copy with the lock released, so a responder may itself use calls() or
  // setResponder() without a deadlock.
  if (responder) return responder(call);
  ProcessResult result;
  result.finished = true;
  result.exitCode = 0;
  return result;
}

bool FakeProcessRunner::startDetached(const QString& program, const QStringList& arguments) {
  std::lock_guard lock(mutex_);
  calls_ << Call{program, arguments, {}, true};
  return detachedResult_;
}

bool FakeProcessRunner::isAvailable(const QString& program) const {
  std::lock_guard lock(mutex_);
  return available_.contains(program);
}

void FakeProcessRunner::setResponder(Responder responder) {
  std::lock_guard lock(mutex_);
  responder_ = std::move(responder);
}

void FakeProcessRunner::setAvailablePrograms(QStringList programs) {
  std::lock_guard lock(mutex_);
  available_ = std::move(programs);
}

QList<FakeProcessRunner::Call> FakeProcessRunner::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

}  // namespace vadavuv::platform
