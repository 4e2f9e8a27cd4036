#pragma once

#include "common_components/editor_services/editor_services.h"
#include "features/filter/data/saved_vadavuv_filter.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvTextField;
class VadavuvButton;
class VadavuvTextButton;
}  // namespace vadavuv::ui

namespace vadavuv::filter {

class AbstractVadavuvFilterRepository;
class DeleteFilterUseCase;
class SaveFilterUseCase;

// Body of the save dialog: the name field, the conditions to save as chips, Cancel and Save.
// Saving stores copies with fresh ids; a failure shows its message under the name field.
class VadavuvFilterSaveView : public QWidget {
  Q_OBJECT

 public:
  VadavuvFilterSaveView(std::vector<ui::VadavuvFilter> filters, std::shared_ptr<SaveFilterUseCase> saveFilterUseCase,
                        std::function<void()> close, QWidget* parent = nullptr);

  ui::VadavuvTextField* nameField() const { return name_; }
  QString errorText() const;
  ui::VadavuvButton* saveButton() const { return save_; }
  ui::VadavuvTextButton* cancelButton() const { return cancel_; }
  void onSave();

 private:
  std::vector<ui::VadavuvFilter> filters_;
  std::shared_ptr<SaveFilterUseCase> useCase_;
  std::function<void()> close_;
  ui::VadavuvTextField* name_ = nullptr;
  ui::VadavuvButton* save_ = nullptr;
  ui::VadavuvTextButton* cancel_ = nullptr;
};

// One row per saved set (its name, a delete button); reports taps only.
class SavedFilterList : public QWidget {
  Q_OBJECT

 public:
  SavedFilterList(std::vector<SavedVadavuvFilter> filters, std::function<void(const SavedVadavuvFilter&)> onSelect,
                  std::function<void(const SavedVadavuvFilter&)> onDelete, QWidget* parent = nullptr);
  int rowCount() const { return static_cast<int>(filters_.size()); }
  QWidget* row(int index) const;
  void tapRow(int index);
  void tapDelete(int index);

 private:
  std::vector<SavedVadavuvFilter> filters_;
  std::function<void(const SavedVadavuvFilter&)> onSelect_;
  std::function<void(const SavedVadavuvFilter&)> onDelete_;
  std::vector<QWidget*> rows_;
};

// Body of the list dialog: "Saved Filters", the list read from the repository; a row closes
// the dialog with its set, a delete button removes the set and reads the list again. When the
// file cannot be read, the reason shows above the list.
class SavedFilterListView : public QWidget {
  Q_OBJECT

 public:
  SavedFilterListView(std::shared_ptr<AbstractVadavuvFilterRepository> filterRepository,
                      std::shared_ptr<DeleteFilterUseCase> deleteFilterUseCase,
                      std::function<void(const SavedVadavuvFilter&)> choose, QWidget* parent = nullptr);

  const std::vector<SavedVadavuvFilter>& filters() const { return filters_; }
  SavedFilterList* list() const { return list_; }
  // Why the saved sets could not be read, in the words shown above the list; empty when read.
  QString readError() const;
  void loadFilters();
  void deleteFilter(const SavedVadavuvFilter& filter);

 private:
  std::shared_ptr<AbstractVadavuvFilterRepository> repository_;
  std::shared_ptr<DeleteFilterUseCase> deleteUseCase_;
  std::function<void(const SavedVadavuvFilter&)> choose_;
  std::vector<SavedVadavuvFilter> filters_;
  QVBoxLayout* column_ = nullptr;
  QLabel* readError_ = nullptr;
  SavedFilterList* list_ = nullptr;
};

// Shows the save dialog modally and returns when it has closed.
void showVadavuvFilterSaveDialog(QWidget* context, const std::vector<ui::VadavuvFilter>& filters,
                                 std::shared_ptr<SaveFilterUseCase> saveFilterUseCase);
// Shows the list dialog modally: the chosen set, none when dismissed.
std::optional<SavedVadavuvFilter> showSavedFilterListDialog(QWidget* context,
                                                           std::shared_ptr<AbstractVadavuvFilterRepository> repository,
                                                           std::shared_ptr<DeleteFilterUseCase> deleteFilterUseCase);

// The filter input's menu entries on these dialogs.
class SavedFilterDialogs : public ui::components::SavedFilterServices {
 public:
  SavedFilterDialogs(std::shared_ptr<AbstractVadavuvFilterRepository> repository,
                     std::shared_ptr<SaveFilterUseCase> saveFilterUseCase,
                     std::shared_ptr<DeleteFilterUseCase> deleteFilterUseCase);
  void showSaveDialog(QWidget* context, const std::vector<ui::VadavuvFilter>& filters) override;
  std::optional<std::vector<ui::VadavuvFilter>> showSavedFilterList(QWidget* context) override;

 private:
  std::shared_ptr<AbstractVadavuvFilterRepository> repository_;
  std::shared_ptr<SaveFilterUseCase> save_;
  std::shared_ptr<DeleteFilterUseCase> delete_;
};

}  // namespace vadavuv::filter
