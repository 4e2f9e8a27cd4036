/*
 * Builds the context menu of one session row and carries out what its entries do. The row's JSON
 * yields the session id, start time, type and tags; these go into a SessionMenuTarget, from which
 * helpers make the groups of entries. Entries run after the builder has returned, so they capture
 * copies and hold the explorer state through a QPointer that they check first. Assigning a tag
 * writes to the tag store and then to the table, while the batch adds wait for an asynchronous
 * query before they fill the workbench. Exceptions from these actions are caught inside the
 * handlers instead of reaching the menu.
 */
#include "features/explorer/training/session_context_menu.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/tag_texts.h"

#include "core/query_row.h"
#include "features/explorer/training/explorer_controller.h"
#include "features/explorer/training/explorer_rows.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/tags/tag_chip_squared.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QTimer>
#include <QFutureWatcher>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::explorer {
namespace {

using ui::LucideIcon;
using ui::VadavuvMenuItem;


// A null, a number or any other non-string gives an empty string, which the callers treat as "not
// there".
QString text(const Json& v) { return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString(); }

// Text that does not parse as a color gives a neutral gray, so the entry still has an icon color.
QColor tagColor(const QString& text) {
  const auto c = ui::parseColor(text);
  return c ? *c : QColor(0x9E, 0x9E, 0x9E);
}

// The custom name counts only when it is set and not empty. The tag dialog offers these names and
// assignNamedTag compares against them, so a name picked from the suggestions finds its type
// again.
QString typeName(const tags::AbstractTag& t) {
  return t.customName && !t.customName->isEmpty() ? *t.customName : t.tagTypeCode;
}

// Flattens a tag and its type into one object for the table. It uses the keys the menu itself
// reads from a row's tag maps, among them id, tagTypeCode and color.
Json tagMap(const tags::Tag& tag, const tags::AbstractTag& type) {
  Json m = Json::object();
  m["id"] = tag.id.toStdString();
  // A type without a custom name gives a JSON null, not an empty string.
  m["customName"] = type.customName ? Json(type.customName->toStdString()) : Json();
  m["tagTypeCode"] = type.tagTypeCode.toStdString();
  m["color"] = type.color.toStdString();
  m["comment"] = Json();
  m["startTime"] = core::dateTimeValue(DateTime::fromQDateTime(tag.startTime));
  m["endTime"] = core::dateTimeValue(DateTime::fromQDateTime(tag.endTime));
  m["startDay"] = core::dateTimeValue(DateTime::fromQDateTime(tag.startDay));
  m["endDay"] = core::dateTimeValue(DateTime::fromQDateTime(tag.endDay));
  m["integration"] = tag.integration.toStdString();
  m["sessionId"] = tag.sessionId ? Json(tag.sessionId->toStdString()) : Json();
  m["abstractTagId"] = tag.abstractTagId.toStdString();
  return m;
}

// Assigns an existing tag type without asking anything. services.tags must be set; the menu holds
// to this because it lists tag types only when there is a store to read them from.
void quickTag(QWidget* screen, SessionExplorerState& state, const SessionContextMenuServices& services,
              const QString& sessionId, const std::optional<QDateTime>& start, const tags::AbstractTag& type) {
  if (!start) {
    getLogger().warning(QStringLiteral("Could not extract session start time for quick tag"));
    return;
  }
  try {
    tags::Tag tag;
    // An id source supplied by the application takes precedence; otherwise the tag gets a random
    // UUID.
    tag.id = services.newId ? services.newId() : QUuid::createUuid().toString(QUuid::WithoutBraces);
    tag.abstractTagId = type.id;
    tag.startTime = *start;
    // The tag covers one hour from the session's start, whatever the session's length: a start at
    // 09:30 ends at 10:30.
    tag.endTime = start->addSecs(3600);
    // The day is that of the local clock. A start at 23:30 UTC belongs to the next day for a user
    // two hours ahead of UTC.
    tag.startDay = dateOnly(start->toLocalTime());
    tag.endDay = tag.startDay;
    tag.sessionId = sessionId;
    tag.integration = type.integration;
    // The store comes first: if it throws, the table is left untouched and the user sees the error
    // instead of a tag that was not saved.
    services.tags->insertTag(tag);
    state.table().addTag(sessionId, tagMap(tag, type));
    ui::showVadavuvSuccessSnackbar(screen, l10n::uiText(l10n::CommonText::successTitle), typeName(type) + l10n::uiText(l10n::ExplorerText::explorerAssignedSuffix));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error assigning quick tag"), errorText(e));
    ui::showVadavuvErrorSnackbar(screen, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::ExplorerText::explorerAssignTagFailed));
  }
}

// The tag dialog: one name field that offers the known tag names.
std::optional<QString> showTagNameDialog(QWidget* screen, const QStringList& knownNames) {
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* field = new QLineEdit(content);
  field->setObjectName(QStringLiteral("tagNameField"));
  field->setPlaceholderText(l10n::uiText(l10n::ExplorerText::explorerTagName));
  auto* completer = new QCompleter(knownNames, field);
  // Typing "ra" also suggests "Race", in line with the case-insensitive match in assignNamedTag.
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  field->setCompleter(completer);
  layout->addWidget(field);
  ui::VadavuvDialogOptions<bool> options;
  options.title = l10n::uiText(l10n::ExplorerText::explorerTagSession);
  options.actions = std::vector<ui::VadavuvDialogAction<bool>>{
      {l10n::uiText(l10n::CommonText::cancelLabel), false, ui::VadavuvDialogActionStyle::cancel},
      {l10n::uiText(l10n::CommonText::saveLabel), true, ui::VadavuvDialogActionStyle::primary}};
  std::optional<QString> name;
  // The field is read before the dialog takes its content down.
  QObject::connect(field, &QLineEdit::textChanged, field, [&name](const QString& t) { name = t.trimmed(); });
  // Cancelling and closing the dialog without a choice both count as no name.
  if (!ui::VadavuvDialog::show<bool>(screen, content, options).value_or(false)) return std::nullopt;
  // Saving an untouched field leaves name unset, since textChanged never fired; a field with only
  // blanks leaves it empty after trimming. Neither is a name.
  if (!name || name->isEmpty()) return std::nullopt;
  return name;
}

void deleteFlow(QWidget* screen, SessionExplorerState& state, const SessionContextMenuServices& services,
                const QString& sessionId) {
  // The confirmation waits for the user, and the screen can be destroyed meanwhile; the QPointer
  // then reads as null.
  QPointer<QWidget> alive(screen);
  // A confirmation supplied by the application replaces the built-in dialog. Dismissing the
  // built-in one without an answer counts as no.
  const bool confirmed = services.confirmDelete ? services.confirmDelete(screen)
                                                : ui::VadavuvDialog::confirmDestructive(
                                                      screen,
                                                      l10n::uiText(l10n::ExplorerText::explorerDeleteSessionConfirm),
                                                      l10n::uiText(l10n::ExplorerText::explorerDeleteSessionTitle))
                                                      .value_or(false);
  // Even a confirmed deletion is dropped when the screen has gone.
  if (!confirmed || !alive) return;
  try {
    state.deleteSessionById(sessionId);
    ui::showVadavuvSuccessSnackbar(screen, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::ExplorerText::explorerSessionDeleted));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error deleting training session"), errorText(e));
    if (alive) ui::showVadavuvErrorSnackbar(screen, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::ExplorerText::explorerDeleteFailed));
  }
}

// The shared steps of the batch adds: the query, the "none found" toast, the confirmation above
// 20 sessions, the add and the success toast.
void addAllMatching(QWidget* screen, SessionExplorerState& state, const SessionContextMenuServices& services,
                    const QString& metric, const QString& value, std::function<QString()> noneText,
                    std::function<QString(int)> confirmText, std::function<QString(int)> successText,
                    QString failureLog, QString failureText) {
  // The larger part of this function runs when the query finishes, after the function itself has
  // returned. Screen and state are therefore held by pointers that turn null on destruction.
  QPointer<QWidget> alive(screen);
  QPointer<SessionExplorerState> statePtr(&state);
  QFuture<core::MetricQueryResult> future;
  // This catch covers a query that fails before there is a future. Failures that arrive with the
  // result are caught in the handler below, with the same log text and message.
  try {
    future = state.querySessionIds(metric, value);
  } catch (const std::exception& e) {
    getLogger().error(failureLog, errorText(e));
    ui::showVadavuvErrorSnackbar(screen, l10n::uiText(l10n::CommonText::errorTitle), failureText);
    return;
  }
  // The state is both the watcher's parent and the context of the connection. If it is destroyed
  // first, the watcher goes with it and the handler does not run.
  auto* watcher = new QFutureWatcher<core::MetricQueryResult>(&state);
  // Everything is captured by value, because the references passed in may no longer be valid when
  // the handler runs.
  QObject::connect(watcher, &QFutureWatcher<core::MetricQueryResult>::finished, &state, [=]() {
    watcher->deleteLater();
    try {
      const core::MetricQueryResult result = watcher->future().result();
      // Errors carried inside the result are turned into an exception, so they take the same path
      // as one that result() rethrows. Only the first message is kept.
      if (!result.errors.empty()) throw std::runtime_error(result.errors.front().message.toStdString());
      QStringList ids;
      for (const auto& row : result.rows) {
        // Rows without a session id are skipped, so the number shown to the user counts ids, not
        // rows.
        if (auto id = extractSessionId(row)) ids << *id;
      }
      if (ids.isEmpty()) {
        if (alive) ui::showVadavuvInfoSnackbar(alive, l10n::uiText(l10n::ExplorerText::explorerNoSessionsFound), noneText());
        return;
      }
      const int n = static_cast<int>(ids.size());
      // Exactly 20 sessions are added straight away; 21 bring up the question first.
      if (n > 20 && alive) {
        const auto confirm = services.confirmBatchAdd ? services.confirmBatchAdd : showBatchConfirmationDialog;
        if (!confirm(alive, n, confirmText(n))) return;
      }
      // Checked after the confirmation, since the state can disappear while the dialog is open.
      if (!statePtr) return;
      statePtr->workbench().addMultiple(ids);
      if (alive) ui::showVadavuvSuccessSnackbar(alive, l10n::uiText(l10n::CommonText::successTitle), successText(n));
    } catch (const std::exception& e) {
      getLogger().error(failureLog, errorText(e));
      if (alive) ui::showVadavuvErrorSnackbar(alive, l10n::uiText(l10n::CommonText::errorTitle), failureText);
    }
  });
  // Set only after the signal is connected, so that a future which has already finished still
  // reaches the handler.
  watcher->setFuture(future);
}

}  // namespace

void assignNamedTag(QWidget* screen, SessionExplorerState& state, const SessionContextMenuServices& services,
                    const QString& sessionId, const QDateTime& start, const QString& name) {
  try {
    const QString id = services.newId ? services.newId() : QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::optional<tags::AbstractTag> type;
    // Read once and used twice: to look for the name, and to check which type ids are in use.
    const auto stored = services.tags->abstractTags();
    for (const auto& t : stored) {
      // Case is ignored and the first match wins: "race" reuses a stored type called "Race"
      // instead of creating a second one.
      if (typeName(t).compare(name, Qt::CaseInsensitive) == 0) {
        type = t;
        break;
      }
    }
    tags::Tag tag;
    if (type) {
      tag = training::buildAssignedTag(type->id, sessionId, start, id);
    } else {
      // Tells the builder whether a type id already occurs among the stored types.
      const auto taken = [&stored](const QString& typeId) {
        return std::any_of(stored.begin(), stored.end(), [&typeId](const auto& t) { return t.id == typeId; });
      };
      auto fresh =
          training::buildNewSessionTag(name, sessionId, start, start, QDateTime::currentMSecsSinceEpoch(), id, taken);
      // The type is stored before the tag, so that the tag never enters the store ahead of the new
      // type it was built with.
      services.tags->insertAbstractTag(fresh.tagType);
      type = fresh.tagType;
      tag = fresh.tag;
    }
    // Sets the days for both branches, from the local clock as in quickTag, so a tag lands on the
    // same day whichever way it was assigned.
    tag.startDay = dateOnly(start.toLocalTime());
    tag.endDay = tag.startDay;
    services.tags->insertTag(tag);
    // type is set on both paths by now: either the match or the fresh type.
    state.table().addTag(sessionId, tagMap(tag, *type));
    ui::showVadavuvSuccessSnackbar(screen, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::ExplorerText::explorerTagsAssigned));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error assigning tag"), errorText(e));
    ui::showVadavuvErrorSnackbar(screen, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::ExplorerText::explorerAssignTagFailed));
  }
}

// A usable plain "id" wins; otherwise the first key ending in ".training.id" decides. For {"id":
// null, "a.training.id": "7"} the result is "7". A row that is not an object has no id.
std::optional<QString> menuSessionId(const Json& row) {
  if (!row.is_object()) return std::nullopt;
  const auto id = row.find("id");
  if (id != row.end() && !id->is_null()) {
    const QString t = jsonValueText(*id);
    // An empty id counts as missing, and the search goes on with the prefixed keys.
    if (!t.isEmpty()) return t;
  }
  for (auto it = row.begin(); it != row.end(); ++it) {
    if (QString::fromStdString(it.key()).endsWith(QLatin1String(".training.id"))) {
      // A null under the prefixed key ends the search; later keys are not tried.
      if (it.value().is_null()) return std::nullopt;
      return jsonValueText(it.value());
    }
  }
  return std::nullopt;
}

// A "start_time" that is present but cannot be read as a time does not end the search:
// rowStartTime is asked next. An empty result does not shorten the menu; the tag entries notice it
// when tapped.
std::optional<QDateTime> extractSessionStartTime(const Json& row) {
  if (!row.is_object()) return std::nullopt;
  const auto direct = row.find("start_time");
  if (direct != row.end()) {
    if (const auto dt = core::dateTimeOf(*direct)) return dt->toQDateTime();
  }
  return rowStartTime(row);
}

// A plain "type" key decides alone. If its value is empty or not a string, the session has no
// type, even when a prefixed key such as "a.type" holds one. The prefixed keys are tried only when
// "type" is absent.
std::optional<QString> menuSessionType(const Json& row) {
  if (!row.is_object()) return std::nullopt;
  std::optional<QString> type;
  const auto direct = row.find("type");
  if (direct != row.end()) {
    type = text(*direct);
  } else {
    for (auto it = row.begin(); it != row.end(); ++it) {
      if (QString::fromStdString(it.key()).endsWith(QLatin1String(".type"))) {
        type = text(it.value());
        break;
      }
    }
  }
  if (type && type->isEmpty()) return std::nullopt;
  return type;
}

// The message comes from the caller and names what is being added; count only fills the detail
// line below it.
bool showBatchConfirmationDialog(QWidget* screen, int count, const QString& message) {
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* main = new QLabel(message, content);
  main->setWordWrap(true);
  auto* detail = new QLabel(l10n::uiText(l10n::ExplorerText::explorerBatchAddDetail).arg(count), content);
  QFont small = detail->font();
  small.setPixelSize(12);
  detail->setFont(small);
  layout->addWidget(main);
  layout->addWidget(detail);
  ui::VadavuvDialogOptions<bool> options;
  options.title = l10n::uiText(l10n::ExplorerText::explorerConfirmBatchAdd);
  options.actions = std::vector<ui::VadavuvDialogAction<bool>>{
      {l10n::uiText(l10n::CommonText::cancelLabel), false, ui::VadavuvDialogActionStyle::cancel},
      {l10n::uiText(l10n::ExplorerText::explorerAddSessions), true, ui::VadavuvDialogActionStyle::primary}};
  // Only the add button confirms. Closing the dialog in another way gives no value and counts as
  // no.
  return ui::VadavuvDialog::show<bool>(screen, content, options).value_or(false);
}

void addAllSessionsWithTag(QWidget* screen, SessionExplorerState& state, const SessionContextMenuServices& services,
                           const QString& tagTypeCode) {
  // The quotes are for the messages only; the query gets the bare code.
  const QString quoted = QStringLiteral("\"") + tagTypeCode + QStringLiteral("\"");
  // The text functions run once the query is done, after this function has returned, so each holds
  // its own copy of the quoted code.
  addAllMatching(
      screen, state, services, QStringLiteral("tags"), tagTypeCode,
      [quoted] { return l10n::uiText(l10n::ExplorerText::explorerNoSessionsWithTag).arg(quoted); },
      [quoted](int n) { return l10n::uiText(l10n::ExplorerText::explorerAddSessionsWithTag).arg(n).arg(quoted); },
      [quoted](int n) {
        // Singular and plural are separate texts. The first arg call fills the lowest-numbered
        // place marker with the count, the second fills the next one with the tag.
        return l10n::uiText(n > 1 ? l10n::ExplorerText::explorerAddedSessionsWithTag : l10n::ExplorerText::explorerAddedSessionWithTag)
            .arg(n)
            .arg(quoted);
      },
      QStringLiteral("Error adding sessions with tag"), l10n::uiText(l10n::ExplorerText::explorerAddWithTagFailed) + quoted);
}

// Works like the tag variant, but queries the "type" metric and shows the type without quotes.
void addAllSessionsOfType(QWidget* screen, SessionExplorerState& state, const SessionContextMenuServices& services,
                          const QString& type) {
  addAllMatching(
      screen, state, services, QStringLiteral("type"), type,
      [type] { return l10n::uiText(l10n::ExplorerText::explorerNoSessionsOfType).arg(type); },
      [type](int n) { return l10n::uiText(l10n::ExplorerText::explorerAddSessionsOfType).arg(n).arg(type); },
      [type](int n) {
        // One added session uses the singular text, two or more the plural.
        return l10n::uiText(n > 1 ? l10n::ExplorerText::explorerAddedSessionsOfType : l10n::ExplorerText::explorerAddedSessionOfType)
            .arg(n)
            .arg(type);
      },
      QStringLiteral("Error adding sessions by type"), l10n::uiText(l10n::ExplorerText::explorerAddOfTypeFailed) + type);
}

namespace {

// The session a menu is for, and what its entries act through.
struct SessionMenuTarget {
  QWidget* screen;
  // Becomes null when the state is destroyed, so an entry tapped too late does nothing.
  QPointer<SessionExplorerState> statePtr;
  // A copy, not a reference: the entries copy it on and use it after the menu has been built.
  SessionContextMenuServices services;
  QString id;
  // Empty when the row has no readable start time. The tag entries still appear then, but only log
  // a warning when tapped.
  std::optional<QDateTime> start;
};

// Open, add to the workbench, and the actions the application provides.
void addSessionActionItems(std::vector<VadavuvMenuItem>& items, const SessionMenuTarget& target) {
  // Open and "add to workbench" are added for every session; clip, assign and find similar only
  // when the application provides the matching callback. The order of the blocks is the order in
  // the menu.
  const auto& services = target.services;
  const QString& id = target.id;
  QWidget* screen = target.screen;
  const QPointer<SessionExplorerState>& statePtr = target.statePtr;
  VadavuvMenuItem open;
  open.icon = LucideIcon::externalLink;
  open.label = l10n::uiText(l10n::ExplorerText::explorerOpenDetails);
  open.onTap = [services, id] {
    try {
      // The entry is shown even without a handler and then does nothing.
      if (services.openSession) services.openSession(id);
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error opening session details"), errorText(e));
    }
  };
  items.push_back(open);

  VadavuvMenuItem add;
  add.icon = LucideIcon::plus;
  add.label = l10n::uiText(l10n::ExplorerText::explorerAddToWorkbench);
  add.onTap = [statePtr, id] {
    if (statePtr) statePtr->workbench().add(id);
  };
  items.push_back(add);

  // The callback is tested here, while the menu is built, so the entry's handler can call it
  // without another check.
  if (services.clipSession) {
    VadavuvMenuItem clip;
    clip.icon = LucideIcon::scissors;
    clip.label = l10n::uiText(l10n::ExplorerText::explorerClipSession);
    clip.onTap = [services, id, screen] {
      try {
        services.clipSession(id);
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("Error opening clip dialog"), errorText(e));
        ui::showVadavuvErrorSnackbar(screen, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::ExplorerText::explorerClipDialogFailed));
      }
    };
    items.push_back(clip);
  }

  if (services.assignTags) {
    VadavuvMenuItem assign;
    assign.icon = LucideIcon::tags;
    assign.label = l10n::uiText(l10n::ExplorerText::explorerAssignTagsMenu);
    // Once the menu has closed: the dialog runs its own loop.
    assign.onTap = [services, id, screen = QPointer<QWidget>(screen)] {
      // The screen is also the timer's context, so the call is dropped if the screen is destroyed
      // before the event loop gets to it.
      QTimer::singleShot(0, screen, [services, id, screen] {
        try {
          services.assignTags(id, screen);
        } catch (const std::exception& e) {
          getLogger().error(QStringLiteral("Error opening the assign tags dialog"), errorText(e));
          ui::showVadavuvErrorSnackbar(screen, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::ExplorerText::explorerTagsDialogFailed));
        }
      });
    };
    items.push_back(assign);
  }

  if (services.findSimilar) {
    VadavuvMenuItem similar;
    similar.icon = LucideIcon::search;
    similar.label = l10n::uiText(l10n::CommonText::findSimilarSessions);
    similar.onTap = [services, id, screen] {
      try {
        services.findSimilar(id, screen);
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("Error opening similar sessions dialog"), errorText(e));
        ui::showVadavuvErrorSnackbar(
            screen, l10n::uiText(l10n::CommonText::errorTitle),
            l10n::uiText(l10n::CommonText::failedToOpenSimilarSessions));
      }
    };
    items.push_back(similar);
  }
}

// "Add Tag": the tag dialog and each tag type; none when there is nothing to offer.
std::optional<VadavuvMenuItem> sessionAddTagItem(const SessionMenuTarget& target) {
  const auto& services = target.services;
  const QString& id = target.id;
  QWidget* screen = target.screen;
  const QPointer<SessionExplorerState>& statePtr = target.statePtr;
  const std::optional<QDateTime>& start = target.start;
  VadavuvMenuItem addTag;
  addTag.icon = LucideIcon::tag;
  addTag.label = l10n::uiText(l10n::TagText::tagsAddTag);
  try {
    std::vector<VadavuvMenuItem> sub;
    // Without a store there are no types and no dialog entry, and the whole item is left out. A
    // store that has no types yet still offers the dialog, through which the first type can be
    // created.
    const auto types = services.tags ? services.tags->abstractTags() : std::vector<tags::AbstractTag>{};
    if (services.tags) {
      VadavuvMenuItem dialog;
      dialog.icon = LucideIcon::squarePen;
      dialog.label = l10n::uiText(l10n::ExplorerText::explorerOpenTagDialog);
      QStringList known;
      for (const auto& t : types) known << typeName(t);
      dialog.onTap = [screen, statePtr, services, id, start, known] {
        // Tested on tap, before the dialog opens, so the user is not asked for a name that could
        // not be used.
        if (!start) {
          getLogger().warning(QStringLiteral("Could not extract session start time for tag dialog"));
          return;
        }
        // A name prompt supplied by the application replaces the built-in dialog.
        const auto ask = services.askTagName ? services.askTagName : showTagNameDialog;
        const auto name = ask(screen, known);
        // The state is looked at only now, because it can disappear while the dialog is open.
        if (name && statePtr) assignNamedTag(screen, *statePtr, services, id, *start, *name);
      };
      sub.push_back(std::move(dialog));
    }
    for (const auto& t : types) {
      VadavuvMenuItem entry;
      entry.icon = LucideIcon::tag;
      entry.iconColor = tagColor(t.color);
      entry.label = typeName(t);
      // A factory, not a widget: each call creates a new color mark without a parent, so whoever
      // calls it has to take it over.
      entry.trailing = [color = t.color] { return new ui::TagColorContainer(color, nullptr, 12); };
      // Captures the type by value, since the list of types is local to this function.
      entry.onTap = [screen, statePtr, services, id, start, t] {
        if (statePtr) quickTag(screen, *statePtr, services, id, start, t);
      };
      sub.push_back(std::move(entry));
    }
    if (!sub.empty()) {
      // Set as the last step. If reading the types throws, subItems is still empty, the item is
      // dropped below and the rest of the menu still appears.
      addTag.subItems = std::move(sub);
      addTag.submenuMaxHeight = 300;
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error creating add tag submenu"), errorText(e));
  }
  if (!addTag.hasSubItems()) return std::nullopt;
  return addTag;
}

// The tag maps the row carries.
std::vector<Json> sessionTagMaps(const Json& row) {
  std::vector<Json> tagMaps;
  // A missing or non-array "_tagObjects" gives an empty list, and array elements that are not
  // objects are skipped. The entries built from this list can therefore look up keys without
  // testing the kind of value first.
  if (const auto objects = row.find("_tagObjects"); objects != row.end() && objects->is_array()) {
    for (const auto& o : *objects) {
      if (o.is_object()) tagMaps.push_back(o);
    }
  }
  return tagMaps;
}

// "Remove tag" with an entry per tag of the session.
VadavuvMenuItem sessionRemoveTagItem(const SessionMenuTarget& target, const std::vector<Json>& tagMaps) {
  // The caller comes here only with at least one tag, so the submenu is not empty.
  const QString& id = target.id;
  QWidget* screen = target.screen;
  const QPointer<SessionExplorerState>& statePtr = target.statePtr;
  VadavuvMenuItem remove;
  remove.icon = LucideIcon::x;
  remove.label = l10n::uiText(l10n::ExplorerText::explorerRemoveTag);
  std::vector<VadavuvMenuItem> sub;
  for (const auto& tag : tagMaps) {
    VadavuvMenuItem entry;
    entry.icon = LucideIcon::tag;
    entry.label = l10n::uiText(l10n::ExplorerText::explorerRemoveNamedTag).arg(tagMapName(tag));
    // contains() has to come first: on a const JSON object, operator[] must not be used with a key
    // that is missing.
    const QString tagId = tag.contains("id") ? jsonValueText(tag["id"]) : QString();
    entry.onTap = [screen, statePtr, id, tagId] {
      if (!statePtr) return;
      try {
        // The success message is reached only if this does not throw; a failure ends in the catch
        // without a message from here.
        statePtr->table().removeTag(id, tagId);
        ui::showVadavuvSuccessSnackbar(screen, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::ExplorerText::explorerTagRemoved));
      } catch (const std::exception&) {
        // Logged by the state.
      }
    };
    sub.push_back(std::move(entry));
  }
  remove.subItems = std::move(sub);
  return remove;
}

// "Add Multiple": every session of the type, or with one of the session's tags, in the time
// range; none when there is neither.
std::optional<VadavuvMenuItem> sessionAddMultipleItem(const SessionMenuTarget& target, const std::optional<QString>& type,
                                                      const std::vector<Json>& tagMaps) {
  const auto& services = target.services;
  QWidget* screen = target.screen;
  const QPointer<SessionExplorerState>& statePtr = target.statePtr;
  std::vector<VadavuvMenuItem> multiple;
  if (type) {
    VadavuvMenuItem entry;
    entry.icon = LucideIcon::listFilter;
    // The label shows the display name of the type, while the query further down uses the exact
    // value from the row; the two must not be swapped.
    entry.label = l10n::uiText(l10n::ExplorerText::explorerAddAllOfType).arg(ui::sportDisplayName(*type));
    const QString exact = *type;
    entry.onTap = [screen, statePtr, services, exact] {
      if (statePtr) addAllSessionsOfType(screen, *statePtr, services, exact);
    };
    multiple.push_back(std::move(entry));
  }
  for (const auto& tag : tagMaps) {
    const QString name = tagMapName(tag);
    const QString code = tag.contains("tagTypeCode") ? text(tag["tagTypeCode"]) : QString();
    // The name is needed for the label and the code for the query, so a tag lacking either gets no
    // entry.
    if (name.isEmpty() || code.isEmpty()) continue;
    VadavuvMenuItem entry;
    entry.icon = LucideIcon::tags;
    const QString colorText = tag.contains("color") ? text(tag["color"]) : QString();
    if (!colorText.isEmpty()) {
      // A color that does not parse costs the entry only its icon color; the entry itself stays.
      if (const auto c = ui::parseColor(colorText)) {
        entry.iconColor = *c;
      } else {
        getLogger().warning(QStringLiteral("Failed to parse tag color: ") + colorText);
      }
    }
    entry.label = l10n::uiText(l10n::ExplorerText::explorerAddAllWithTag).arg(name);
    entry.onTap = [screen, statePtr, services, code] {
      if (statePtr) addAllSessionsWithTag(screen, *statePtr, services, code);
    };
    multiple.push_back(std::move(entry));
  }
  // With neither a type nor a usable tag there is nothing to add in bulk, so the parent entry is
  // left out rather than shown with an empty submenu.
  if (multiple.empty()) return std::nullopt;
  VadavuvMenuItem entry;
  entry.icon = LucideIcon::layoutDashboard;
  entry.label = l10n::uiText(l10n::ExplorerText::explorerAddMultiple);
  entry.subItems = std::move(multiple);
  return entry;
}

VadavuvMenuItem sessionDeleteItem(const SessionMenuTarget& target) {
  const auto& services = target.services;
  const QString& id = target.id;
  QWidget* screen = target.screen;
  const QPointer<SessionExplorerState>& statePtr = target.statePtr;
  VadavuvMenuItem del;
  del.icon = LucideIcon::trash;
  del.label = l10n::uiText(l10n::CommonText::commonDelete);
  del.iconColor = ui::getRed();
  // Tapping does not delete yet: deleteFlow asks for confirmation first.
  del.onTap = [screen, statePtr, services, id] {
    if (statePtr) deleteFlow(screen, *statePtr, services, id);
  };
  return del;
}

}  // namespace

// The entry point: reads the row once, then lets the helpers add their groups from top to bottom.
// Neither the row nor the services reference needs to outlive the call, as the entries work on
// copies.
std::vector<VadavuvMenuItem> getSessionContextMenuItems(QWidget* screen, const Json& row, SessionExplorerState& state,
                                                        const SessionContextMenuServices& services) {
  const auto sessionId = menuSessionId(row);
  // Every entry acts on the session id, so a row without one gets an empty menu and a log line.
  if (!sessionId) {
    getLogger().error(QStringLiteral("Cannot create context menu: session ID not found in data"));
    return {};
  }
  const SessionMenuTarget target{screen, QPointer<SessionExplorerState>(&state), services, *sessionId,
                                 extractSessionStartTime(row)};
  const auto type = menuSessionType(row);
  std::vector<VadavuvMenuItem> items;
  addSessionActionItems(items, target);
  if (auto addTag = sessionAddTagItem(target)) items.push_back(std::move(*addTag));
  // Read once and shared by the remove and "add multiple" entries, so both list the same tags.
  const std::vector<Json> tagMaps = sessionTagMaps(row);
  if (!tagMaps.empty()) items.push_back(sessionRemoveTagItem(target, tagMaps));
  if (auto multiple = sessionAddMultipleItem(target, type, tagMaps)) items.push_back(std::move(*multiple));
  // Deleting comes last and does not depend on the row's content. A row with only an id, shown
  // without any services, thus gets three entries: open, add to workbench and delete.
  items.push_back(sessionDeleteItem(target));
  return items;
}

}  // namespace vadavuv::explorer
