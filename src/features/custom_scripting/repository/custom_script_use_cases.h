/*
 * Declares the save and delete operations on stored scripts, with the input of a save and the
 * failure both can return. Each use case shares ownership of the repository and keeps no other
 * state.
 */
#pragma once

#include "features/custom_scripting/model/custom_script_record.h"
#include "utils/result.h"

#include <memory>
#include <optional>

namespace vadavuv::custom_scripting {

class FileCustomScriptRepository;

struct SaveCustomScriptParams {
  QString name;
  QString script;
  ScriptType scriptType = ScriptType::session;
  QStringList usedMetrics;
  std::vector<ui::VadavuvQueryableMetric> resultQueryableVariables;
  // Passed on to the repository as it is, so an unset list stays distinct from an empty one.
  std::optional<QStringList> preCalculatedMetrics;
};

struct CustomScriptFailure {
  QString message;
};

// "Failed to save script: " and the error; the stored record on success.
class SaveCustomScriptUseCase {
 public:
  // The repository is used without a null check in call, so it must be set.
  explicit SaveCustomScriptUseCase(std::shared_ptr<FileCustomScriptRepository> repository);
  Result<CustomVadavuvScript, CustomScriptFailure> call(const SaveCustomScriptParams& params) const;

 private:
  std::shared_ptr<FileCustomScriptRepository> repository_;
};

// "Failed to delete script: " and the error.
class DeleteCustomScriptUseCase {
 public:
  explicit DeleteCustomScriptUseCase(std::shared_ptr<FileCustomScriptRepository> repository);
  Result<void, CustomScriptFailure> call(const QString& id) const;

 private:
  std::shared_ptr<FileCustomScriptRepository> repository_;
};

}  // namespace vadavuv::custom_scripting
