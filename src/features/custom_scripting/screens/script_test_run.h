#pragma once

#include "features/custom_scripting/model/custom_script_record.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace vadavuv::custom_scripting {

// One test run of the script at a time, on the worker pool so an endless script never holds up
// the window: what it was given, its result or the error it ended with, and the user's Stop.
class ScriptTestRun : public QObject {
  Q_OBJECT

 public:
  using Execute = std::function<metrics::CustomScriptEvaluateResult(const CustomVadavuvScript&, const Json& inputs,
                                                                    const std::atomic<bool>* stop)>;

  explicit ScriptTestRun(QObject* parent);

  // Forgets the last run's outcome and starts this one; `reads` are the metrics the script reads.
  void start(const Execute& execute, const CustomVadavuvScript& record, const Json& inputs, const QStringList& reads);
  // Asks the running script to stop; it ends soon after.
  void stop();
  bool isRunning() const { return running_; }
  bool isStopping() const { return stop_ && *stop_; }
  void clear();

  const std::optional<metrics::CustomScriptEvaluateResult>& result() const { return result_; }
  const std::optional<QString>& error() const { return error_; }
  // What the last run was given, to tell the script's own values from the session it read.
  const Json& inputs() const { return inputs_; }
  const QStringList& reads() const { return reads_; }

 Q_SIGNALS:
  void finished();

 private:
  bool running_ = false;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::optional<metrics::CustomScriptEvaluateResult> result_;
  std::optional<QString> error_;
  Json inputs_;
  QStringList reads_;
};

}  // namespace vadavuv::custom_scripting
