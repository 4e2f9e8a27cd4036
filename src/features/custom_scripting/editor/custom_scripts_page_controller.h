#pragma once

#include "features/custom_scripting/model/custom_script_record.h"

#include <atomic>
#include <functional>
#include <memory>

namespace vadavuv::metrics {
class TemporalCustomMetricEvaluator;
}

namespace vadavuv::custom_scripting {

class SaveCustomScriptUseCase;
class DeleteCustomScriptUseCase;

// What Settings › Custom Scripts does for its editor: save, delete and the test run.
class CustomScriptsPageController {
 public:
  using EvaluatorFactory = std::function<std::unique_ptr<metrics::TemporalCustomMetricEvaluator>()>;
  CustomScriptsPageController(std::shared_ptr<SaveCustomScriptUseCase> save, std::shared_ptr<DeleteCustomScriptUseCase> remove,
                              EvaluatorFactory makeEvaluator);

  // The stored record; throws std::runtime_error with the failure's text.
  CustomVadavuvScript saveScript(const CustomVadavuvScript& script) const;
  void deleteScript(const QString& id) const;
  // A run of a copy of the script that stores nothing: "selectedSession" (a session map) for a
  // session script, "startDate" and "endDate" (date-times) for a date script. Never throws;
  // thread-safe, so the editor runs it off the window's thread. The run stops soon after `stop`
  // is set.
  metrics::CustomScriptEvaluateResult executeScript(const CustomVadavuvScript& script, const Json& inputs,
                                                    const std::atomic<bool>* stop = nullptr) const;

 private:
  std::shared_ptr<SaveCustomScriptUseCase> save_;
  std::shared_ptr<DeleteCustomScriptUseCase> remove_;
  EvaluatorFactory makeEvaluator_;
};

}  // namespace vadavuv::custom_scripting
