#pragma once

#include "utils/date_time_range.h"
#include "utils/json.h"
#include "widget_spec/vadavuv_filter.h"
#include "vadavuv_ui_library/context_menu/vadavuv_menu_item.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace vadavuv::training {
class SessionTagStore;
}

namespace vadavuv::explorer {

class SessionExplorerState;

// What the menu's entries reach beyond the explorer state.
struct SessionContextMenuServices {
  std::shared_ptr<training::SessionTagStore> tags;
  std::function<void(const QString& sessionId)> openSession;
  // Absent: the menu has no "Clip Session".
  std::function<void(const QString& sessionId)> clipSession;
  // Absent: the menu has no "Assign tags…" (the assign dialog, then the similar sessions).
  std::function<void(const QString& sessionId, QWidget* screen)> assignTags;
  // Absent: the menu has no "Find similar sessions".
  std::function<void(const QString& sessionId, QWidget* screen)> findSimilar;
  // Asks before deleting; tests answer without a dialog.
  std::function<bool(QWidget* screen)> confirmDelete;
  // Asks before a batch add of more than 20 sessions.
  std::function<bool(QWidget* screen, int count, const QString& message)> confirmBatchAdd;
  std::function<QString()> newId;
  // Opens a bar graph of one metric over a range with filters, titled "Graph: " and `title`;
  // absent: the table's headers carry no graph button.
  std::function<void(const QString& metric, const QString& title, const DateTimeRange& range,
                     const std::vector<ui::VadavuvFilter>& filters)>
      showMetricGraph;
  // Asks for the name of a tag to assign; none when cancelled. Tests answer without a dialog.
  std::function<std::optional<QString>(QWidget* screen, const QStringList& knownNames)> askTagName;
};

// Assigns a tag by name to the session: an existing tag type of that name, else a new one, for
// the session's start; the row shows it at once. Reports through a toast on `screen`.
void assignNamedTag(QWidget* screen, SessionExplorerState& state, const SessionContextMenuServices& services,
                    const QString& sessionId, const QDateTime& start, const QString& name);

// The session id for the menu: "id" when present and not empty, else the first key ending in
// ".training.id".
std::optional<QString> menuSessionId(const Json& row);
std::optional<QDateTime> extractSessionStartTime(const Json& row);
// "type", else the first key ending in ".type"; an empty type counts as none.
std::optional<QString> menuSessionType(const Json& row);

// The entries of a sessions-table row's context menu; empty (and logged) without a session id.
std::vector<ui::VadavuvMenuItem> getSessionContextMenuItems(QWidget* screen, const Json& row, SessionExplorerState& state,
                                                             const SessionContextMenuServices& services);

// Adds every session with the tag type (or of the sport type) in the state's time range to the
// workbench, asking first above 20; reports the outcome as a toast on `screen`.
void addAllSessionsWithTag(QWidget* screen, SessionExplorerState& state, const SessionContextMenuServices& services,
                           const QString& tagTypeCode);
void addAllSessionsOfType(QWidget* screen, SessionExplorerState& state, const SessionContextMenuServices& services,
                          const QString& type);

// The modal "Confirm Batch Add" dialog.
bool showBatchConfirmationDialog(QWidget* screen, int count, const QString& message);

}  // namespace vadavuv::explorer
