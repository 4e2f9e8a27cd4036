/*
 * Drives the dialogs that save, list, delete and pick saved filter sets. Most checks run against
 * an in-memory repository which the test shares with the use cases, so it can inspect the stored
 * sets or make changes fail while a view is open. The list dialog is operated from an open hook,
 * which has to be installed before the dialog is shown. A last check puts the file-backed
 * repository behind the list view to see how a refused file is presented.
 */
#include "features/filter/screens/saved_filter_dialogs.h"

#include "features/filter/data/vadavuv_filter_repository.h"
#include "features/filter/domain/filter_use_cases.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace vadavuv::filter {
namespace {

using C = ui::QueryableItemFilterComparison;

// Stands in for the file store. With `failChanges` set, saving and deleting throw before `sets` is
// touched, while reading still works, so a view can fail a change and still show its list.
class MemoryRepository : public AbstractVadavuvFilterRepository {
 public:
  std::vector<SavedVadavuvFilter> sets;
  bool failChanges = false;
  int reads = 0;
  std::vector<SavedVadavuvFilter> getFilters() override {
    ++reads;
    return sets;
  }
  void saveFilter(const QString& name, const std::vector<ui::VadavuvFilter>& filters) override {
    if (failChanges) throw SavedFilterFileError("disk full");
    // The id comes from the current count, so the first set saved into an empty repository is
    // "id-0".
    sets.emplace_back(QString("id-%1").arg(sets.size()), name, filters);
  }
  void deleteFilter(const QString& id) override {
    if (failChanges) throw SavedFilterFileError("read-only");
    // Removes whatever carries the id; an unknown id changes nothing and does not throw.
    std::erase_if(sets, [&](const SavedVadavuvFilter& s) { return s.id() == id; });
  }
};

TEST(SavedFilterDialogs, SavingStoresTrimmedNameAndFreshIdsOrShowsTheFailure) {
  auto repository = std::make_shared<MemoryRepository>();
  auto useCase = std::make_shared<SaveFilterUseCase>(repository);
  // The recognisable id "editor-id" lets the check below tell whether the stored filter was given
  // a new one.
  const std::vector<ui::VadavuvFilter> filters = {{"training.type", C::equal, {Json("running")}, "editor-id"}};
  int closed = 0;
  VadavuvFilterSaveView view(filters, useCase, [&] { ++closed; });
  // The failure comes first and the same view is used again afterwards, which shows that a refused
  // save leaves it open and ready for another try.
  repository->failChanges = true;
  view.nameField()->setText("  Runs ");
  view.onSave();
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(view.errorText().startsWith("Failed to save filter: ")) << view.errorText().toStdString();
  repository->failChanges = false;
  view.onSave();
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(repository->sets.size(), 1u);
  EXPECT_EQ(repository->sets[0].name(), "Runs");
  ASSERT_EQ(repository->sets[0].filters().size(), 1u);
  // The stored copy must not share its id with the filter in the editor, while its content, such
  // as the metric, stays the same.
  EXPECT_NE(repository->sets[0].filters()[0].id, "editor-id");
  EXPECT_EQ(repository->sets[0].filters()[0].metric, "training.type");
}

TEST(SavedFilterDialogs, ListDeletesWithoutAskingAndReturnsTheChosenSet) {
  auto repository = std::make_shared<MemoryRepository>();
  repository->sets = {SavedVadavuvFilter("a", "First", {}), SavedVadavuvFilter("b", "Second", {}),
                      SavedVadavuvFilter("c", "Third", {})};
  auto deleteUseCase = std::make_shared<DeleteFilterUseCase>(repository);
  QWidget window;
  window.resize(900, 900);
  window.show();
  std::optional<SavedVadavuvFilter> result;
  // The hook acts on the dialog from inside the show call below, so the taps have to happen here;
  // the chosen set is only available once that call has returned.
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    auto* view = dialog->findChild<SavedFilterListView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->list()->rowCount(), 3);
    // Rows count from zero, so this removes "Second" and leaves a and c. The later tap on row 1
    // therefore picks "c", where the list as first loaded would have given "b".
    view->list()->tapDelete(1);
    ASSERT_EQ(view->filters().size(), 2u);  // read again after the delete
    EXPECT_EQ(view->filters()[1].name(), "Third");
    repository->failChanges = true;
    view->list()->tapDelete(0);
    EXPECT_EQ(view->filters().size(), 2u);  // a failed delete keeps the list
    view->list()->tapRow(1);
  });
  result = showSavedFilterListDialog(&window, repository, deleteUseCase);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->id(), "c");

  // Closing the dialog without choosing a row must give an empty optional rather than some default
  // set.
  ui::VadavuvDialog::setOpenHookForTesting([](QDialog* dialog) { dialog->reject(); });
  EXPECT_FALSE(showSavedFilterListDialog(&window, repository, deleteUseCase));
  // The hook is set through a static call and would otherwise remain for dialogs opened by later
  // tests.
  ui::VadavuvDialog::setOpenHookForTesting({});
}


// The real file, refused: the list says which file could not be read and that it was kept,
// instead of looking empty; the bytes on disk stay as they were.
TEST(SavedFilterDialogs, AnUnreadableFileIsNamedAboveTheList) {
  QTemporaryDir dir;
  // The brackets balance, so the text is well-formed JSON and its depth is the only ground for
  // refusing it.
  const QByteArray deep = QByteArray(20000, '[') + QByteArray(20000, ']');
  {
    // The inner block ends the life of this QFile, which flushes and closes it before the
    // repository reads the same path.
    QFile file(dir.path() + "/saved_filters.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(deep);
  }
  auto repository = std::make_shared<FileVadavuvFilterRepository>(dir.path());
  SavedFilterListView view(repository, std::make_shared<DeleteFilterUseCase>(repository), {});
  EXPECT_EQ(view.readError(),
            "saved_filters.json could not be read: it is nested deeper than 64 levels. It is kept as it is.");
  auto* label = view.findChild<QLabel*>("savedFilterReadError");
  ASSERT_TRUE(label);
  // The view is not shown in this test, so `isVisible()` would be false for the label in either
  // case; `isHidden()` tells whether it was hidden explicitly.
  EXPECT_FALSE(label->isHidden());
  // The message names the file alone, without the folder it lies in.
  EXPECT_FALSE(label->text().contains(dir.path()));
  ASSERT_TRUE(view.list());
  EXPECT_EQ(view.list()->rowCount(), 0);
  QFile file(dir.path() + "/saved_filters.json");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), deep);
}

}  // namespace
}  // namespace vadavuv::filter
