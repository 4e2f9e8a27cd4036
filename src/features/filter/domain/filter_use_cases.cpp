/*
 * Wraps the repository's save and delete so that screens get a Result instead of an exception.
 * Both use cases follow one path: call the repository, log the outcome, and on an exception put
 * its text into a localized message that can be shown to the user as it is.
 */
#include "features/filter/domain/filter_use_cases.h"

#include "features/filter/data/vadavuv_filter_repository.h"
#include "l10n/texts/explorer_texts.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::filter {

SaveFilterUseCase::SaveFilterUseCase(std::shared_ptr<AbstractVadavuvFilterRepository> repository)
    : repository_(std::move(repository)) {}

Result<void, SaveFilterFailure> SaveFilterUseCase::call(const SaveFilterParams& params) const {
  try {
    repository_->saveFilter(params.name, params.filters);
    getLogger().debug(QStringLiteral("SaveFilterUseCase: Saved filter to local: ") + params.name);
    return Success<void>{};
  } catch (const std::exception& e) {
    // The repository builds its messages with toStdString(), which yields UTF-8, so they are
    // decoded the same way here.
    const QString error = QString::fromUtf8(e.what());
    getLogger().error(QStringLiteral("SaveFilterUseCase: Failed to save filter ") + params.name, error);
    return Failure<SaveFilterFailure>{{l10n::uiText(l10n::ExplorerText::savedFilterSaveFailed).arg(error)}};
  }
}

DeleteFilterUseCase::DeleteFilterUseCase(std::shared_ptr<AbstractVadavuvFilterRepository> repository)
    : repository_(std::move(repository)) {}

// Success means that the repository did not throw; an id that matches no set also ends in success.
Result<void, DeleteFilterFailure> DeleteFilterUseCase::call(const DeleteFilterParams& params) const {
  try {
    repository_->deleteFilter(params.id);
    getLogger().debug(QStringLiteral("DeleteFilterUseCase: Deleted filter from local: ") + params.id);
    return Success<void>{};
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    getLogger().error(QStringLiteral("DeleteFilterUseCase: Failed to delete filter ") + params.id, error);
    return Failure<DeleteFilterFailure>{{l10n::uiText(l10n::ExplorerText::savedFilterDeleteFailed).arg(error)}};
  }
}

}  // namespace vadavuv::filter
