/*
 * Connects the row menu of a data table to sessions and their tags. tableRowMenuDeps gathers the
 * actions from the database, tableRowMenuServices binds them to a screen, and
 * dashboardTableMenuBuilder makes the menu for a row from both. An action that isn't available
 * stays an empty function, which later steps check before using it. Since menus and dialogs can
 * outlast the screen or the table, the callbacks hold guarded or weak pointers to these and a
 * shared pointer to the database.
 */
#include "features/training/screens/table_row_menu/table_row_menu.h"

#include "common_components/data_table/data_table_with_data_query_controller.h"
#include "data/vadavuv_database.h"
#include "features/training/data/save_session.h"
#include "features/training/data/similarity/database_candidate_source.h"
#include "features/training/data/similarity/similar_sessions.h"
#include "features/training/screens/components/similar_sessions/assign_session_tags.h"
#include "features/training/screens/components/similar_sessions/similar_sessions_dialog.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/explorer_texts.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QPointer>
#include <QWidget>

namespace vadavuv::training {

// The tag store must not be null, as it is read when the flow opens. Database and services are
// captured by value because the lookup runs later.
std::function<void(QWidget* screen, const QString& sessionId)> similarSessionsFlow(
    std::shared_ptr<db::VadavuvDatabase> database, const TrainingServices& training, std::shared_ptr<SessionTagStore> tags) {
  return [database, training, tags](QWidget* screen, const QString& id) {
    SimilarSessionsServices similar;
    similar.lookup = [database, training](const QString& sessionId) {
      // Made anew for each lookup and gone after it, so no candidates are carried from one search
      // to the next.
      similarity::DatabaseSimilarityCandidateSource source(*database, training);
      return similarity::getSimilarSessions(source, sessionId);
    };
    similar.tags = tags;
    showSimilarSessionsTaggingFlow(screen, tagModelsOfSession(*tags, id), id, std::move(similar));
  };
}

// Without a database only openSession is filled.
TableRowMenuDeps tableRowMenuDeps(std::shared_ptr<db::VadavuvDatabase> database, const TrainingServices& training,
                                  std::function<void(const QString& sessionId)> openSession) {
  TableRowMenuDeps deps;
  deps.openSession = std::move(openSession);
  if (database) {
    auto* store = new DatabaseSessionTagStore(*database);
    // The store is built on a plain reference to the database. The deleter's captured pointer
    // keeps the database alive until the store is deleted, whoever holds the store last.
    deps.tags = std::shared_ptr<SessionTagStore>(store, [database](SessionTagStore* s) { delete s; });
    auto remove = deleteTrainingSession(*database, training);
    // Holds the database for the same reason: the delete function was made from a reference to it.
    deps.deleteSession = [database, remove](const QString& id) { remove(id); };
    // Passes on deps.tags, so it has to come after the store is set.
    deps.findSimilar = similarSessionsFlow(database, training, deps.tags);
    deps.assignTags = [database, training, tags = deps.tags](QWidget* screen, const QString& id, const QDateTime& at,
                                                             std::function<void()> onSaved) {
      assignSessionTags(screen, database, training, tags, id, at, std::move(onSaved));
    };
  }
  return deps;
}

ui::components::DataTableRowMenuServices tableRowMenuServices(QWidget* screen, const TableRowMenuDeps& deps) {
  ui::components::DataTableRowMenuServices s;
  s.openSession = deps.openSession;
  QPointer<QWidget> alive(screen);
  // The tags the row hands over are ignored; the flow reads them from the store.
  if (deps.findSimilar)
    s.findSimilar = [alive, find = deps.findSimilar](const QString& id, const std::vector<ui::components::DataTableMenuTag>&) {
      if (alive) find(alive, id);
    };
  // The dialog returns once closed; the row reads its tags again only when it stored some.
  if (deps.assignTags)
    s.openTagDialog = [alive, assign = deps.assignTags](const QDateTime& at, const QString& id) {
      if (!alive) return false;
      bool saved = false;
      // Writing to a local by reference works because assign returns only after the dialog has
      // closed; a callback kept for later would write to a variable that is gone.
      assign(alive, id, at, [&saved] { saved = true; });
      return saved;
    };
  const auto& day = deps.dayMenu;
  if (day.activities || day.sleeps || day.assignTag || day.manualInput)
    s.dayMenu = [alive, day](const QDateTime& date) {
      if (!alive) return std::vector<ui::VadavuvMenuItem>{};
      // The menu is for the local calendar day: 23:30 UTC belongs to the next day in a zone two
      // hours ahead.
      return ui::components::getVadavuvContextMenuItemsDefault(date.toLocalTime().date(), day, alive);
    };
  s.showError = [alive](const QString& title, const QString& message) {
    if (alive) ui::showVadavuvErrorSnackbar(alive, title, message);
  };
  if (auto tags = deps.tags) {
    s.tagsForSession = [tags](const QString& id) {
      std::vector<ui::components::DataTableMenuTag> out;
      for (const auto& t : tags->tagsForSession(id)) {
        out.push_back({t.id, t.customName.isEmpty() ? t.tagTypeCode : t.customName, t.color});
      }
      return out;
    };
    s.tagTypes = [tags] {
      std::vector<ui::components::DataTableMenuTag> out;
      for (const auto& t : tags->abstractTags()) {
        // Here the custom name is optional, so a missing name and an empty one both fall back to
        // the type code.
        out.push_back({t.id, t.customName && !t.customName->isEmpty() ? *t.customName : t.tagTypeCode, t.color});
      }
      return out;
    };
    s.insertTag = [tags](const ui::components::DataTableNewTag& n) {
      tags::Tag tag;
      tag.id = n.id;
      tag.abstractTagId = n.abstractTagId;
      // The new tag marks a moment, not a span: start and end are the same, and both days are that
      // moment's local date.
      tag.startTime = n.at;
      tag.endTime = n.at;
      tag.startDay = dateOnly(n.at.toLocalTime());
      tag.endDay = tag.startDay;
      tag.sessionId = n.sessionId;
      tag.integration = n.integration;
      tags->insertTag(tag);
    };
    s.removeTag = [tags](const QString& id) { tags->deleteTag(id); };
  }
  return s;
}

void removeSessionAfterConfirmation(QWidget* screen, const TableRowMenuDeps& deps, const Json& row,
                                    const std::function<void()>& onRemoved) {
  const auto id = getIdFromDataPoint(row);
  // Checked before asking, so nobody confirms a deletion that can't be carried out.
  if (!id || !deps.deleteSession) return;
  // The dialog runs its own event loop, during which the screen may be destroyed.
  QPointer<QWidget> alive(screen);
  // A confirmDelete function replaces the built-in dialog. A dialog closed without an answer
  // counts as no.
  const bool confirmed =
      deps.confirmDelete ? deps.confirmDelete(screen)
                         : ui::VadavuvDialog::confirmDestructive(
                               screen,
                               l10n::uiText(l10n::ExplorerText::explorerDeleteSessionConfirm),
                               l10n::uiText(l10n::ExplorerText::explorerDeleteSessionTitle))
                               .value_or(false);
  if (!confirmed) return;
  try {
    deps.deleteSession(*id);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error deleting training session"), QString::fromUtf8(e.what()));
    if (alive) ui::showVadavuvErrorSnackbar(alive, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::ExplorerText::explorerDeleteFailed));
    // The session is still there after a failure, so onRemoved isn't called.
    return;
  }
  if (onRemoved) onRemoved();
}

ui::components::DataTableWithDataQuery::MenuBuilder dashboardTableMenuBuilder(
    QWidget* screen, std::shared_ptr<ui::components::DataTableWithDataQueryController> controller,
    TableRowMenuDeps deps) {
  // Weak, so that a menu builder doesn't keep the table's controller alive. Once that is gone, the
  // menu is empty.
  std::weak_ptr<ui::components::DataTableWithDataQueryController> weak = controller;
  QPointer<QWidget> alive(screen);
  return [alive, weak, deps](const Json& row) {
    auto c = weak.lock();
    if (!c) return std::vector<ui::VadavuvMenuItem>{};
    // A window 849 wide still counts as a phone, 850 doesn't, nor does a screen that is gone.
    const bool phone = alive && alive->window() && alive->window()->width() < 850;
    // Locks again when called, as a menu entry is chosen some time after the menu was built.
    const auto refetch = [weak] {
      if (auto live = weak.lock()) live->fetchData();
    };
    std::function<void(const Json&)> onDelete;
    // Left empty for tables of other domains, whose row ids aren't those of training sessions.
    if (deps.deleteSession && c->domain == db::DomainType::training) {
      onDelete = [alive, deps, refetch](const Json& r) { removeSessionAfterConfirmation(alive, deps, r, refetch); };
    }
    return ui::components::getDataTableMenuItems(row, c->domain, phone, tableRowMenuServices(alive, deps),
                                                 [refetch](const Json&) { refetch(); }, onDelete);
  };
}

}  // namespace vadavuv::training
