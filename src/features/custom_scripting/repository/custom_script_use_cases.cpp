/*
 * Runs the repository's save and delete for callers that want a Result instead of exceptions. A
 * std::exception thrown by either is logged and becomes a CustomScriptFailure whose message joins
 * a fixed prefix and the exception's text; a success is logged at debug level.
 */
#include "features/custom_scripting/repository/custom_script_use_cases.h"

#include "features/custom_scripting/repository/custom_script_repository.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::custom_scripting {

SaveCustomScriptUseCase::SaveCustomScriptUseCase(std::shared_ptr<FileCustomScriptRepository> repository)
    : repository_(std::move(repository)) {}

Result<CustomVadavuvScript, CustomScriptFailure> SaveCustomScriptUseCase::call(const SaveCustomScriptParams& p) const {
  try {
    // The record comes back as the repository stored it. Its id is settled there, since the params
    // carry none, so callers should go on with this record and not with what they passed in.
    auto stored = repository_->saveScript(p.name, p.script, p.scriptType, p.usedMetrics, p.resultQueryableVariables,
                                          p.preCalculatedMetrics);
    getLogger().debug(QStringLiteral("SaveCustomScriptUseCase: Saved script to local: ") + p.name);
    return Success<CustomVadavuvScript>{std::move(stored)};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("SaveCustomScriptUseCase: Failed to save script ") + p.name, QString::fromUtf8(e.what()));
    return Failure<CustomScriptFailure>{{QStringLiteral("Failed to save script: ") + QString::fromUtf8(e.what())}};
  }
}

DeleteCustomScriptUseCase::DeleteCustomScriptUseCase(std::shared_ptr<FileCustomScriptRepository> repository)
    : repository_(std::move(repository)) {}

Result<void, CustomScriptFailure> DeleteCustomScriptUseCase::call(const QString& requested) const {
  // A copy: the caller's id may be the deleted script's own, gone once it is deleted.
  const QString id = requested;
  // The copied id also serves both log lines, which run after the repository call, when the
  // caller's string may be gone.
  try {
    repository_->deleteScript(id);
    getLogger().debug(QStringLiteral("DeleteCustomScriptUseCase: Deleted script from local: ") + id);
    return Success<void>{};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("DeleteCustomScriptUseCase: Failed to delete script ") + id, QString::fromUtf8(e.what()));
    return Failure<CustomScriptFailure>{{QStringLiteral("Failed to delete script: ") + QString::fromUtf8(e.what())}};
  }
}

}  // namespace vadavuv::custom_scripting
