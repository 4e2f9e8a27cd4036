/*
 * Saves and deletes scripts for the settings editor and runs a script on trial input. Saving and
 * deleting go through use cases whose failures are logged and thrown as exceptions, whereas a
 * trial run reports its problems as error texts in its result. A trial runs a copy of the script
 * with a fresh evaluator, on one session map or on a date range depending on the script's type.
 */
#include "features/custom_scripting/editor/custom_scripts_page_controller.h"

#include "core/query_row.h"
#include "features/custom_scripting/repository/custom_script_use_cases.h"
#include "features/metrics/custom_metrics/evaluator/temporal_custom_metric_evaluator.h"
#include "l10n/texts/script_texts.h"
#include "scripting/lua_sandbox.h"
#include "utils/date_time.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

#include <stdexcept>

namespace vadavuv::custom_scripting {

CustomScriptsPageController::CustomScriptsPageController(std::shared_ptr<SaveCustomScriptUseCase> save,
                                                         std::shared_ptr<DeleteCustomScriptUseCase> remove,
                                                         EvaluatorFactory makeEvaluator)
    : save_(std::move(save)), remove_(std::move(remove)), makeEvaluator_(std::move(makeEvaluator)) {}

// The script's id is not among the fields handed over, so the caller goes on with the returned
// record and not with its argument.
CustomVadavuvScript CustomScriptsPageController::saveScript(const CustomVadavuvScript& script) const {
  SaveCustomScriptParams p;
  p.name = script.name;
  p.script = script.script;
  p.scriptType = script.scriptType;
  p.usedMetrics = script.usedMetrics;
  p.resultQueryableVariables = script.resultMetrics;
  p.preCalculatedMetrics = script.preCalculatedMetrics;
  const auto result = save_->call(p);
  if (result.isFailure()) {
    getLogger().error(QStringLiteral("Error saving script in settings: ") + result.error().message);
    throw std::runtime_error(result.error().message.toStdString());
  }
  return result.value();
}

// Like saveScript, this throws std::runtime_error with the failure's text, so the caller has to
// catch it.
void CustomScriptsPageController::deleteScript(const QString& id) const {
  const auto result = remove_->call(id);
  if (result.isFailure()) {
    getLogger().error(QStringLiteral("Error deleting script in settings: ") + result.error().message);
    throw std::runtime_error(result.error().message.toStdString());
  }
}

metrics::CustomScriptEvaluateResult CustomScriptsPageController::executeScript(const CustomVadavuvScript& script,
                                                                               const Json& inputs,
                                                                               const std::atomic<bool>* stop) const {
  // The evaluator's runs on this thread end when the user stops the test.
  scripting::ScriptCancelScope stopping(stop);
  try {
    CustomVadavuvScript copy = script;
    // LuaCustomScriptEvaluator::run does not remember time-outs for ids that start with "test_",
    // so a trial that ran out of time can be started again with the same text.
    copy.id = QStringLiteral("test_") + Uuid().v4();
    // The trial's own limit replaces the script's: a script that is allowed 60 seconds gets 5
    // here.
    copy.executionTimeoutSeconds = 5;
    const auto evaluator = makeEvaluator_();
    if (script.scriptType == ScriptType::session) {
      // The key is checked before it is read, because operator[] on a const Json must not be given
      // a missing key.
      if (!inputs.contains("selectedSession") || !inputs["selectedSession"].is_object())
        return {Json::object(), {l10n::uiText(l10n::ScriptText::scriptTestNoSession)}, {}};
      // The two extra entries go into a copy, so the script can read them while the caller's input
      // stays unchanged.
      Json session = inputs["selectedSession"];
      session["test_mode"] = true;
      session["execution_time"] = DateTime::now().toIso8601String().toStdString();
      QStringList dependencies;
      for (const QString& m : copy.usedMetrics)
        if (m.startsWith(QLatin1String("custom."))) dependencies << m;
      if (!dependencies.isEmpty())
        getLogger().info(QStringLiteral("Script has custom metric dependencies: ") + dependencies.join(QStringLiteral(", ")));
      // The evaluator takes a list of rows, so the one session becomes a list of one, and its
      // outcome is looked for in the first item of the result.
      std::vector<Json> rows{session};
      auto result = evaluator->evaluateScriptReturningMapOnParameters(copy, rows);
      const Json& outcome = result.originalResult;
      if (!dependencies.isEmpty() && result.errors.isEmpty() && outcome.is_array() && !outcome.empty() &&
          outcome.front().is_object()) {
        // Which custom metrics the run actually got, under either of their names.
        QStringList resolved;
        for (const QString& name : dependencies) {
          // For "custom.load" the bare name is "load", and finding either key counts as resolved.
          const std::string bare = name.mid(QStringLiteral("custom.").size()).toStdString();
          if (outcome.front().contains(name.toStdString()) || outcome.front().contains(bare)) resolved << name;
        }
        getLogger().info(QStringLiteral("Resolved dependencies: ") + resolved.join(QStringLiteral(", ")));
      }
      return result;
    }
    const auto start = inputs.contains("startDate") ? core::dateTimeOf(inputs["startDate"]) : std::nullopt;
    const auto end = inputs.contains("endDate") ? core::dateTimeOf(inputs["endDate"]) : std::nullopt;
    // A missing date and one that gives no date-time end in the same message.
    if (!start || !end) return {Json::object(), {l10n::uiText(l10n::ScriptText::scriptTestNoRange)}, {}};
    // Equal dates pass; only an end that lies before the start is turned down.
    if (end->microseconds() < start->microseconds())
      return {Json::object(), {l10n::uiText(l10n::ScriptText::scriptTestEndBeforeStart)}, {}};
    return evaluator->evaluateScriptForDateRange(copy, {start->toQDateTime(), end->toQDateTime()});
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error executing script in settings: ") + QString::fromUtf8(e.what()));
    return {Json::object(), {l10n::uiText(l10n::ScriptText::scriptTestFailed) + QString::fromUtf8(e.what())}, {}};
  }
}

}  // namespace vadavuv::custom_scripting
