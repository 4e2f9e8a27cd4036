#pragma once

#include "common_components/data_table/data_table_row_menu.h"
#include "common_components/graph/day_context_menu.h"
#include "common_components/data_table/data_table_with_data_query.h"
#include "features/training/data/training_services.h"

#include <functional>
#include <memory>

class QWidget;

namespace vadavuv::db {
class VadavuvDatabase;
}
namespace vadavuv::ui::components {
class DataTableWithDataQueryController;
}

namespace vadavuv::training {

class SessionTagStore;

// The stores behind a dashboard table's row menu.
struct TableRowMenuDeps {
  std::shared_ptr<SessionTagStore> tags;
  std::function<void(const QString& sessionId)> openSession;
  // The training storage's delete (the session with everything that hangs on it); absent: no
  // "Remove session".
  std::function<void(const QString& sessionId)> deleteSession;
  // Asks before deleting; absent: the destructive confirmation dialog. Tests answer directly.
  std::function<bool(QWidget* screen)> confirmDelete;
  // The similar sessions to tag alike, and the assign-tags dialog (`onSaved` once it stored tags,
  // then its similar sessions).
  std::function<void(QWidget* screen, const QString& sessionId)> findSimilar;
  std::function<void(QWidget* screen, const QString& sessionId, const QDateTime& at, std::function<void()> onSaved)>
      assignTags;
  // The standard day menu of a dated row of another domain (a night, a day's figures).
  ui::components::DayContextMenuSources dayMenu;
};

// The row menu over the application's stores: the tag store and the training storage's delete of
// `database` (none without it), and `openSession` for the details page.
TableRowMenuDeps tableRowMenuDeps(std::shared_ptr<db::VadavuvDatabase> database, const TrainingServices& training,
                                  std::function<void(const QString& sessionId)> openSession);

ui::components::DataTableRowMenuServices tableRowMenuServices(QWidget* screen, const TableRowMenuDeps& deps);

// The similar sessions of one session, to tag alike, over the stores; any session menu opens it.
std::function<void(QWidget* screen, const QString& sessionId)> similarSessionsFlow(
    std::shared_ptr<db::VadavuvDatabase> database, const TrainingServices& training, std::shared_ptr<SessionTagStore> tags);

// Deletes the row's session after the user confirmed it, then calls `onRemoved`; a failed
// delete is reported on the screen and `onRemoved` is not called.
void removeSessionAfterConfirmation(QWidget* screen, const TableRowMenuDeps& deps, const Json& row,
                                    const std::function<void()>& onRemoved);

// The row menu of a dashboard table: tag changes and removals fetch the table again.
ui::components::DataTableWithDataQuery::MenuBuilder dashboardTableMenuBuilder(
    QWidget* screen, std::shared_ptr<ui::components::DataTableWithDataQueryController> controller,
    TableRowMenuDeps deps);

}  // namespace vadavuv::training
