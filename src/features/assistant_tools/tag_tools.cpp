/*
 * Gives the assistant four tools over the user's tags: list them, create one, and put one on or
 * take it off days, sessions, templates or planned sessions. The last two share one path: validate
 * settles the tag and the single target list, a closure handles one item, runOverTargets decides
 * where it runs, and overTargets loops over the items and words the answer. Planned sessions must
 * be loaded before that closure is built, because it works on its own copy of them. Listing
 * rethrows its errors, while the other three turn a std::exception into an answer with success
 * false.
 */
#include "features/assistant_tools/assistant_tools.h"

#include "data/table/database.h"
#include "features/assistant_tools/tool_date_time.h"
#include "features/assistant_tools/tool_support.h"
#include "features/assistant_tools/worker_tool.h"
#include "features/planning/model/planned_training_session.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/template_tags.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>
#include <limits>

#include <algorithm>
#include <functional>
#include <set>

namespace vadavuv::assistant_tools {

namespace {

// Set by which argument list the call filled. It decides both the rows or objects an item touches
// and, in runOverTargets, the thread the work runs on.
enum class TargetKind { dates, sessionIds, templateIds, plannedSessionIds };

// One call works on one kind, so a single list is enough. The default kind means nothing by
// itself: validate either sets it together with the items or throws.
struct Targets {
  TargetKind kind = TargetKind::dates;
  QStringList items;
};

// Phase one of both tools: the tag id, the one list, the tag it names.
struct Validated {
  QString tagId;  // as sent
  tags::AbstractTag tag;
  Targets targets;
};

// Throws ToolArgumentError on bad input before anything is written, and both callers turn that
// into a failed answer. A Validated that is returned therefore has a known tag and at least one
// item.
Validated validate(db::Database& database, const Json& arguments) {
  Validated v;
  const auto tagId = optionalText(arguments, "tagId");
  if (!tagId || tagId->trimmed().isEmpty()) throw ToolArgumentError(QStringLiteral("tagId is required and cannot be empty"));
  v.tagId = *tagId;
  int given = 0;
  const std::pair<const char*, TargetKind> keys[] = {{"dates", TargetKind::dates},
                                                     {"sessionIds", TargetKind::sessionIds},
                                                     {"templateIds", TargetKind::templateIds},
                                                     {"plannedSessionIds", TargetKind::plannedSessionIds}};
  // An empty list counts as not given, so dates with two entries beside an empty sessionIds passes
  // with given at 1. A second filled list overwrites the first, which does no harm because given
  // is then 2 and the call is refused below. Items keep the order and the duplicates of the call.
  for (const auto& [key, kind] : keys) {
    const Json* list = optionalList(arguments, key);
    if (!list || list->empty()) continue;
    ++given;
    v.targets.kind = kind;
    v.targets.items.clear();
    for (const Json& item : *list) v.targets.items << textForm(item).trimmed();
  }
  if (given == 0)
    throw ToolArgumentError(QStringLiteral(
        "At least one of dates, sessionIds, templateIds, or plannedSessionIds must be provided (non-empty list)"));
  if (given > 1)
    throw ToolArgumentError(QStringLiteral(
        "Cannot mix dates, sessionIds, templateIds, and plannedSessionIds in the same call. Use only one type."));
  // The tag must already exist. If it does not, the error lists each known tag as "id (type
  // code)", so the caller can pick a valid one and try again.
  const auto all = tags::getAbstractTags(database);
  const auto it = std::find_if(all.begin(), all.end(), [&](const tags::AbstractTag& t) { return t.id == v.tagId; });
  if (it == all.end()) {
    QStringList listed;
    for (const auto& t : all) listed << QStringLiteral("%1 (%2)").arg(t.id, t.tagTypeCode);
    throw ToolArgumentError(QStringLiteral("AbstractTag with ID \"%1\" not found. Available tags: %2").arg(v.tagId, listed.join(QStringLiteral(", "))));
  }
  // Copied out because the list it was found in ends with this function. The assign step later
  // takes the integration of new tag rows from this copy.
  v.tag = *it;
  return v;
}

// How one item of a call went; an item that is already as asked is skipped.
enum class ItemOutcome { done, skipped, failed };

// Planned sessions are read once and written one at a time through their repository, so the
// planning screens hear of each change.
struct PlannedTargets {
  std::vector<planning::PlannedTrainingSession> sessions;
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> repository;

  // Has to run before change: with no sessions loaded, each id would count as failed.
  void load(const AssistantToolServices& services) {
    repository = services.requirePlannedSessions();
    sessions = repository->getPlannedSessions();
  }
  // A session that is not there fails.
  ItemOutcome change(const QString& id, const QString& tagId, bool add) {
    auto it = std::find_if(sessions.begin(), sessions.end(), [&](const auto& p) { return p.id == id; });
    if (it == sessions.end()) return ItemOutcome::failed;
    const bool has = std::find(it->tagIds.begin(), it->tagIds.end(), tagId) != it->tagIds.end();
    // One test serves both directions: adding a tag that is there and removing one that is not
    // both leave nothing to do. Since the loaded session is edited in place, an id listed twice is
    // done the first time and skipped the second.
    if (has == add) return ItemOutcome::skipped;
    if (add)
      it->tagIds.push_back(tagId);
    else
      std::erase(it->tagIds, tagId);
    repository->updatePlannedSession(*it);
    return ItemOutcome::done;
  }
};

// Planned sessions change on the user-interface thread; everything else in one store commit for
// the whole list, where an item that fails is counted and the others stay.
WorkerStep runOverTargets(TargetKind kind, db::Database& store, std::function<Json()> apply) {
  if (kind == TargetKind::plannedSessionIds) return thenOnUiThread(std::move(apply));
  // The closure's answer comes out as the transaction's result. overTargets catches the
  // std::exception of a single item inside the transaction, so that exception does not leave the
  // closure and undo the items before it.
  return answered(store.transaction([&] { return apply(); }));
}

// For failures outside the item loop, such as refused arguments. The caller gets an ordinary
// answer with success false, with the bare error text in one field and the prefixed one in the
// other.
WorkerStep failedTagCall(const QString& logText, const QString& prefix, const std::exception& e) {
  getLogger().error(logText, errorText(e));
  return answered(Json{{"success", false}, {"error", s(errorText(e))}, {"message", s(prefix + errorText(e))}});
}

// The local day a date text writes (its own calendar date, whatever its zone).
std::optional<std::pair<QDateTime, QDateTime>> daySpan(const QString& text) {
  const auto read = readToolDateTime(text);
  if (!read) return std::nullopt;
  const QDateTime start(read->writtenDate, QTime(0, 0), Qt::LocalTime);
  // Taken back from the next local midnight instead of adding 24 hours, so a day of 23 or 25 hours
  // at a clock change still ends right. On an ordinary day the end lies 86,399.999 seconds after
  // the start; in whole seconds that is 86,399, which is why the queries can use an inclusive
  // upper bound.
  const QDateTime end = QDateTime(read->writtenDate.addDays(1), QTime(0, 0), Qt::LocalTime).addMSecs(-1);
  return std::make_pair(start, end);
}

QString countPart(int n, const char* one, const char* many, const char* verb) {
  return QStringLiteral("%1 %2 %3").arg(n).arg(QString::fromLatin1(n == 1 ? one : many), QString::fromLatin1(verb));
}

// Leaves out the counts that are zero: 3 done, 0 skipped and 1 failed under the assign words reads
// "3 tags assigned, 1 failed".
QString summary(const std::vector<std::pair<int, QString>>& parts) {
  QStringList out;
  for (const auto& [n, text] : parts)
    if (n > 0) out << text;
  return out.join(QStringLiteral(", "));
}

// Accepts a time stored as an integer or as a real, whose fraction is cut off. A null, a text or
// another type gives no value, and the caller decides what that means.
std::optional<QDateTime> secondsColumn(const db::SqlValue& v) {
  if (const auto* n = std::get_if<qint64>(&v)) return QDateTime::fromSecsSinceEpoch(*n);
  if (const auto* d = std::get_if<double>(&v)) return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(*d));
  return std::nullopt;
}

// What one tool calls its outcomes in the log and the answer.
struct TallyWords {
  const char* itemError;   // logged before the item that threw
  const char* completion;  // the closing log line's opening
  const char* doneVerb;    // "N tags <verb>"
  const char* skipped;     // "N <skipped>"
};
constexpr TallyWords kAssignWords{"Error assigning tag for ", "Tag assignment complete", "assigned", "skipped"};
constexpr TallyWords kUntagWords{"Error removing tag for ", "Tag removal complete", "removed", "not found"};

// The one loop of both tools: every item on its own, one that throws counted as failed while the
// others stay; then the closing log line and the answer.
Json overTargets(const Validated& v, const TallyWords& words, const std::function<ItemOutcome(const QString&)>& one) {
  int done = 0, skipped = 0, failed = 0;
  for (const QString& item : v.targets.items) {
    try {
      // Each item raises exactly one of the three counters, here or in the catch, so they add up
      // to the number of items. As validate refuses an empty call, the message built from them has
      // at least one part.
      switch (one(item)) {
        case ItemOutcome::done: ++done; break;
        case ItemOutcome::skipped: ++skipped; break;
        case ItemOutcome::failed: ++failed; break;
      }
    } catch (const std::exception& e) {
      getLogger().error(QString::fromLatin1(words.itemError) + item, errorText(e));
      ++failed;
    }
  }
  const QString skippedWord = QString::fromLatin1(words.skipped);
  getLogger().info(QStringLiteral("%1: %2 successful, %3 %4, %5 failed out of %6 total requests")
                       .arg(QString::fromLatin1(words.completion))
                       .arg(done)
                       .arg(skipped)
                       .arg(skippedWord)
                       .arg(failed)
                       .arg(v.targets.items.size()));
  const QString message = summary({{done, countPart(done, "tag", "tags", words.doneVerb)},
                                   {skipped, QStringLiteral("%1 %2").arg(skipped).arg(skippedWord)},
                                   {failed, QStringLiteral("%1 failed").arg(failed)}});
  // Skipped items do not spoil success: a call whose items were all tagged already still succeeds.
  // One failed item makes it false even though the others were written.
  return Json{{"success", failed == 0}, {"message", s(message)}};
}

}  // namespace

assistant::AsyncAgentTool getUsersTagsTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json&) -> WorkerStep {
    try {
      auto all = tags::getAbstractTags(worker.requireDatabase());
      std::vector<std::pair<QString, QString>> rows;
      for (const auto& t : all) {
        // A tag without a custom name, or with an empty one, is shown by its type code. createTag
        // uses the same fallback when it looks for duplicates, so both go by the same name.
        const QString name = t.customName && !t.customName->isEmpty() ? *t.customName : t.tagTypeCode;
        rows.emplace_back(t.id, name);
      }
      // Sorted without regard to case; names equal that way keep the order in which the store gave
      // them.
      std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.toLower() < b.second.toLower(); });
      Json out = Json::array();
      for (const auto& [id, name] : rows) out.push_back(Json{{"id", s(id)}, {"name", s(name)}});
      return answered(std::move(out));
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error getting user tags"), errorText(e));
      // Passed on after logging, unlike in the other tools, because this tool's answer is a bare
      // array with no field for success or an error.
      throw;
    }
  });
}

namespace {

Json createTag(const AssistantToolServices& services, const Json& arguments) {
  getLogger().debug(QStringLiteral("Creating tag with args: ") + QString::fromStdString(arguments.dump()));
  try {
    // A missing name becomes an empty one, so missing and blank names meet the same error below.
    const QString name = present(arguments, "name") ? textForm(arg(arguments, "name")).trimmed() : QString();
    if (name.isEmpty()) throw ToolArgumentError(QStringLiteral("name is required and cannot be empty"));
    const QString color = present(arguments, "color") ? textForm(arg(arguments, "color")).trimmed() : QStringLiteral("#808080");
    const QString integration =
        present(arguments, "integration") ? textForm(arg(arguments, "integration")).trimmed() : QStringLiteral("manual");
    db::Database& database = services.requireDatabase();
    for (const auto& t : tags::getAbstractTags(database)) {
      const QString shown = t.customName && !t.customName->isEmpty() ? *t.customName : t.tagTypeCode;
      // Compared without case, so "Legs" is refused when "legs" exists. The error quotes the
      // existing spelling.
      if (shown.toLower() == name.toLower())
        throw ToolArgumentError(QStringLiteral("A tag with the name \"%1\" already exists").arg(shown));
    }
    QString code = name.toLower();
    // Whatever is not a to z or 0 to 9 becomes an underscore, accented letters included: "Leg Day
    // 2!" gives "leg_day_2_". Different names can end in the same code, since the check above
    // compares shown names only.
    for (QChar& c : code)
      if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))) c = QLatin1Char('_');
    tags::AbstractTag tag;
    tag.id = services.uuid();
    tag.tagTypeCode = code;
    tag.customName = name;
    tag.integration = integration;
    tag.color = color;
    tags::insertAbstractTag(database, tag);
    return Json{{"success", true},
                {"tagId", s(tag.id)},
                {"name", s(name)},
                {"message", s(QStringLiteral("Tag \"%1\" created successfully").arg(name))}};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error creating tag"), errorText(e));
    return Json{{"success", false}, {"error", s(errorText(e))}, {"message", s(QStringLiteral("Failed to create tag: ") + errorText(e))}};
  }
}

}  // namespace

assistant::AsyncAgentTool createTagTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json& arguments) { return answered(createTag(worker, arguments)); });
}

namespace {

// Store reads and writes on the worker; planned sessions change on the user-interface thread,
// where the planning screens hear of it.
WorkerStep assignTag(const AssistantToolServices& services, const Json& arguments) {
  getLogger().debug(QStringLiteral("Assigning tag with args: ") + QString::fromStdString(arguments.dump()));
  try {
    db::Database& store = services.requireDatabase();
    const Validated v = validate(store, arguments);
    const QString tagId = v.tagId.trimmed();
    const std::optional<QString> comment =
        present(arguments, "comment") ? std::optional<QString>(textForm(arg(arguments, "comment")).trimmed()) : std::nullopt;
    // What already carries the tag; grown as the call adds to it, so an item listed twice is
    // placed once.
    std::set<QString> taken;
    PlannedTargets planned;
    // What is already tagged is read once here instead of once per item. Dates have no such step,
    // because each needs a range query of its own.
    if (v.targets.kind == TargetKind::sessionIds) {
      for (const auto& row : store.select(QStringLiteral("SELECT session_id FROM tags WHERE abstract_tag_id = ? AND session_id IS NOT NULL"), {v.tagId}))
        if (const auto* id = std::get_if<QString>(&row.values()[0])) taken.insert(*id);
    } else if (v.targets.kind == TargetKind::templateIds) {
      for (const auto& row : store.select(QStringLiteral("SELECT template_id FROM template_tags WHERE abstract_tag_id = ?"), {v.tagId}))
        if (const auto* id = std::get_if<QString>(&row.values()[0])) taken.insert(*id);
    } else if (v.targets.kind == TargetKind::plannedSessionIds) {
      planned.load(services);
    }
    // The closure below captures by value, and capturing the reference itself that way would copy
    // the database object. The pointer keeps it on the same one.
    db::Database* storePointer = &store;
    // Mutable because the closure changes its own copies as it goes: taken grows and planned edits
    // its sessions.
    auto apply = [=, &services]() mutable -> Json {
      db::Database& database = *storePointer;
      return overTargets(v, kAssignWords, [&](const QString& item) {
        switch (v.targets.kind) {
          case TargetKind::dates: {
            const auto span = daySpan(item);
            if (!span) return ItemOutcome::failed;
            // The key is the calendar day and not the text sent, so two spellings of one day count
            // as the same item.
            const QString key = span->first.date().toString(Qt::ISODate);
            // Only rows without a session count, so a tag on a session of that day does not stop
            // the day itself from being tagged.
            const auto existing = database.select(
                QStringLiteral("SELECT 1 FROM tags WHERE abstract_tag_id = ? AND session_id IS NULL AND start_day >= ? AND start_day <= ? LIMIT 1"),
                {v.tagId, span->first.toSecsSinceEpoch(), span->second.toSecsSinceEpoch()});
            if (!existing.empty() || taken.count(key)) return ItemOutcome::skipped;
            tags::Tag tag;
            tag.id = services.uuid();
            tag.abstractTagId = tagId;
            tag.startTime = span->first;
            tag.endTime = span->second;
            tag.startDay = span->first;
            tag.endDay = span->second;
            tag.comment = comment;
            tag.integration = v.tag.integration;
            tags::insertTag(database, tag);
            taken.insert(key);
            return ItemOutcome::done;
          }
          case TargetKind::sessionIds: {
            if (taken.count(item)) return ItemOutcome::skipped;
            const auto rows = database.select(QStringLiteral("SELECT start_time, end_time FROM training_sessions WHERE id = ?"), {item});
            // An unknown session and one without a usable start time both fail. Past this check a
            // row is sure to exist, so the end time can be read from it.
            const auto start = rows.empty() ? std::nullopt : secondsColumn(rows[0].values()[0]);
            if (!start) return ItemOutcome::failed;
            const auto end = secondsColumn(rows[0].values()[1]);
            tags::Tag tag;
            tag.id = services.uuid();
            tag.abstractTagId = tagId;
            tag.startTime = *start;
            // Without a usable end time the tag lasts one hour: a start at second 1,000 gives an
            // end at 4,600.
            tag.endTime = end ? *end : start->addSecs(3600);
            tag.startDay = *start;
            tag.endDay = *start;
            tag.sessionId = item;
            tag.comment = comment;
            tag.integration = v.tag.integration;
            tags::insertTag(database, tag);
            taken.insert(item);
            return ItemOutcome::done;
          }
          case TargetKind::templateIds:
            if (taken.count(item)) return ItemOutcome::skipped;
            tags::addTemplateTag(database, item, tagId, services.currentTime().toQDateTime());
            taken.insert(item);
            return ItemOutcome::done;
          case TargetKind::plannedSessionIds:
            return planned.change(item, tagId, true);
        }
        return ItemOutcome::failed;
      });
    };
    return runOverTargets(v.targets.kind, store, apply);
  } catch (const std::exception& e) {
    return failedTagCall(QStringLiteral("Error assigning tag"), QStringLiteral("Failed to assign tag: "), e);
  }
}

}  // namespace

assistant::AsyncAgentTool assignTagTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json& arguments) { return assignTag(worker, arguments); });
}

namespace {

WorkerStep untag(const AssistantToolServices& services, const Json& arguments) {
  getLogger().debug(QStringLiteral("Untagging with args: ") + QString::fromStdString(arguments.dump()));
  try {
    db::Database& store = services.requireDatabase();
    const Validated v = validate(store, arguments);
    const QString tagId = v.tagId.trimmed();
    PlannedTargets planned;
    if (v.targets.kind == TargetKind::plannedSessionIds) planned.load(services);
    db::Database* storePointer = &store;
    // Needs no set of handled items: when an item is listed twice, the second round finds nothing
    // left and counts as skipped, worded "not found" in the answer.
    auto apply = [=]() mutable -> Json {
      db::Database& database = *storePointer;
      // Every tag row the condition finds goes; the item counts once.
      auto deleteRows = [&](const QString& where, const db::SqlArgs& args) {
        const auto rows = database.select(QStringLiteral("SELECT id FROM tags WHERE ") + where, args);
        if (rows.empty()) return ItemOutcome::skipped;
        for (const auto& row : rows)
          if (const auto* id = std::get_if<QString>(&row.values()[0])) tags::deleteTag(database, *id);
        return ItemOutcome::done;
      };
      return overTargets(v, kUntagWords, [&](const QString& item) {
        switch (v.targets.kind) {
          case TargetKind::dates: {
            const auto span = daySpan(item);
            if (!span) return ItemOutcome::failed;
            return deleteRows(QStringLiteral("abstract_tag_id = ? AND start_day >= ? AND start_day <= ?"),
                              {v.tagId, span->first.toSecsSinceEpoch(), span->second.toSecsSinceEpoch()});
          }
          case TargetKind::sessionIds:
            return deleteRows(QStringLiteral("abstract_tag_id = ? AND session_id = ?"), {v.tagId, item});
          case TargetKind::templateIds: {
            // The row id is the template id, an underscore and the tag id, so "t1" and "g7" give
            // "t1_g7". Looking first is what tells a removed tag from one that was not there.
            const auto rows = database.select(QStringLiteral("SELECT 1 FROM template_tags WHERE id = ?"), {item + QLatin1Char('_') + v.tagId});
            if (rows.empty()) return ItemOutcome::skipped;
            tags::removeTemplateTag(database, item, v.tagId);
            return ItemOutcome::done;
          }
          case TargetKind::plannedSessionIds:
            return planned.change(item, tagId, false);
        }
        // Reached only if kind holds none of the listed values; it gives the closure a result on
        // that path too.
        return ItemOutcome::failed;
      });
    };
    return runOverTargets(v.targets.kind, store, apply);
  } catch (const std::exception& e) {
    return failedTagCall(QStringLiteral("Error removing tag"), QStringLiteral("Failed to remove tag: "), e);
  }
}

}  // namespace

assistant::AsyncAgentTool untagTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json& arguments) { return untag(worker, arguments); });
}

}  // namespace vadavuv::assistant_tools
