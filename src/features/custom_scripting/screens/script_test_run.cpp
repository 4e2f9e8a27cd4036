/*
 * Runs a script evaluation on the work pool and hands its outcome back through a future watcher. A
 * run sets either the result or the error, then signals that it finished; stopping only raises a
 * flag the evaluation is given.
 */
#include "features/custom_scripting/screens/script_test_run.h"

#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace vadavuv::custom_scripting {

ScriptTestRun::ScriptTestRun(QObject* parent) : QObject(parent) {}

void ScriptTestRun::clear() {
  result_.reset();
  error_.reset();
}

void ScriptTestRun::stop() {
  if (stop_) *stop_ = true;
}

void ScriptTestRun::start(const Execute& execute, const CustomVadavuvScript& record, const Json& inputs,
                          const QStringList& reads) {
  running_ = true;
  // A fresh flag per run, so an earlier stop cannot end this one; the task holds its own copy of
  // the pointer.
  stop_ = std::make_shared<std::atomic<bool>>(false);
  clear();
  inputs_ = inputs;
  reads_ = reads;
  auto* watcher = new QFutureWatcher<metrics::CustomScriptEvaluateResult>(this);
  connect(watcher, &QFutureWatcher<metrics::CustomScriptEvaluateResult>::finished, this, [this, watcher] {
    try {
      // Rethrows what the evaluation threw, which the catch turns into the error text.
      result_ = watcher->result();
      getLogger().debug(QStringLiteral("Script result logs: ") + result_->logs.join(QStringLiteral(", ")));
    } catch (const std::exception& e) {
      error_ = QString::fromUtf8(e.what());
    }
    running_ = false;
    // Cleared before the signal, so listeners already see an idle object.
    stop_.reset();
    watcher->deleteLater();
    Q_EMIT finished();
  });
  watcher->setFuture(QtConcurrent::run(workPool(),
                                       [execute, record, inputs, stop = stop_] { return execute(record, inputs, stop.get()); }));
}

}  // namespace vadavuv::custom_scripting

#include "moc_script_test_run.cpp"
