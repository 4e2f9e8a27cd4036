#pragma once

#include "utils/result.h"
#include "widget_spec/vadavuv_filter.h"

#include <QString>

#include <memory>
#include <vector>

namespace vadavuv::filter {

class AbstractVadavuvFilterRepository;

struct SaveFilterParams {
  QString name;
  std::vector<ui::VadavuvFilter> filters;
};
struct DeleteFilterParams {
  QString id;
};
struct SaveFilterFailure {
  QString message;
};
struct DeleteFilterFailure {
  QString message;
};

// Stores a named filter set; logs and reports a failure instead of raising.
class SaveFilterUseCase {
 public:
  explicit SaveFilterUseCase(std::shared_ptr<AbstractVadavuvFilterRepository> repository);
  Result<void, SaveFilterFailure> call(const SaveFilterParams& params) const;

 private:
  std::shared_ptr<AbstractVadavuvFilterRepository> repository_;
};

// Removes a saved filter set by id; logs and reports a failure instead of raising.
class DeleteFilterUseCase {
 public:
  explicit DeleteFilterUseCase(std::shared_ptr<AbstractVadavuvFilterRepository> repository);
  Result<void, DeleteFilterFailure> call(const DeleteFilterParams& params) const;

 private:
  std::shared_ptr<AbstractVadavuvFilterRepository> repository_;
};

// Registered for the storage-location switch and later synchronisation; no operation yet.
class UpdateFilterUseCase {};
class SyncFiltersUseCase {};

}  // namespace vadavuv::filter
