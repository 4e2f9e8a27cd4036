/*
 * Fetches Oura tags page by page and stores them as local tags, each tied to a tag type.
 * syncOuraTagsForRange first lets fetchOuraTagsForRange collect the whole range, and writes
 * nothing if that fails. It then takes the entries one by one: parse, find or make the type,
 * insert the tag. Trouble goes three ways: a failed fetch is put in the result, a bad entry is
 * counted and logged, and a database error is thrown to the caller.
 */
#include "features/tags/oura/oura_tag_sync.h"

#include "data/table/database.h"
#include "data/table/database_error.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "http/http_client_error.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTimeZone>
#include <QUrlQuery>

#include <array>
#include <stdexcept>

namespace vadavuv::tags {

namespace {

const QString kOuraTagsPath = QStringLiteral("/api/oura/proxy/v2/usercollection/enhanced_tag");
// Bounds the paging loop if the server keeps handing out tokens. Pages 0 to 999 are requested; the
// next turn throws, which the fetch turns into its general failure text.
constexpr int kMaxPages = 1000;

// An empty string is still a value here. For "custom_name" this matters: an empty one counts as
// the entry having its own name.
std::optional<QString> text(const Json& entry, const char* key) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

// An ISO 8601 text: with an offset that instant, a plain date local midnight.
QDateTime isoTime(const Json& entry, const char* key, bool required) {
  // Missing, null and non-string values are the same: an error if required, else an invalid
  // QDateTime for the caller to replace. A text that is present but unreadable throws even for an
  // optional key.
  const auto value = text(entry, key);
  if (!value) {
    if (required) throw std::invalid_argument(std::string("the tag has no ") + key);
    return {};
  }
  QDateTime parsed;
  // "yyyy-MM-dd" is exactly 10 characters, so the length tells a plain date from a date with a
  // time.
  if (value->size() == 10) {
    const QDate day = QDate::fromString(*value, Qt::ISODate);
    if (day.isValid()) parsed = QDateTime(day, QTime(0, 0));
  } else {
    parsed = QDateTime::fromString(*value, Qt::ISODateWithMs);
  }
  if (!parsed.isValid()) throw std::invalid_argument(std::string("the tag's ") + key + " is no ISO 8601 time");
  return parsed;
}

}  // namespace

QString ouraTagColor(int index) {
  static constexpr std::array<quint32, 18> kColors{0xFFF44336, 0xFFE91E63, 0xFF9C27B0, 0xFF673AB7, 0xFF3F51B5, 0xFF2196F3,
                                                   0xFF03A9F4, 0xFF00BCD4, 0xFF009688, 0xFF4CAF50, 0xFF8BC34A, 0xFFCDDC39,
                                                   0xFFFFEB3B, 0xFFFFC107, 0xFFFF9800, 0xFFFF5722, 0xFF795548, 0xFF607D8B};
  // In C++ the remainder keeps the sign, hence the second step: -1 gives -1, then 17, the last
  // colour; 18 gives 0. The text is decimal, such as "4294198070" for the first, and its ten
  // digits keep parseTagColor from reading it as hex.
  return QString::number(kColors[static_cast<std::size_t>(((index % 18) + 18) % 18)]);
}

// Code "tag_sauna" with the name "Evening" gives "tag_sauna_Evening"; the name without a code
// gives "_Evening". With neither the id is empty, and an empty name without a code gives "_"; the
// sync replaces both with a new id.
QString ouraTagTypeId(const Json& entry) {
  const QString code = text(entry, "tag_type_code").value_or(QString());
  const auto name = text(entry, "custom_name");
  return name ? code + QLatin1Char('_') + *name : code;
}

Result<std::vector<Json>, QString> fetchOuraTagsForRange(const http::BackendClient& backend, const QDateTime& start,
                                                         const QDateTime& end, const OuraTagErrorNotice& onError) {
  std::vector<Json> entries;
  std::optional<QString> token;
  try {
    for (int page = 0;; ++page) {
      if (page >= kMaxPages) throw std::runtime_error("the tag pages do not end");
      QUrlQuery query;
      query.addQueryItem(QStringLiteral("start_date"), start.toString(QStringLiteral("yyyy-MM-dd")));
      query.addQueryItem(QStringLiteral("end_date"), end.toString(QStringLiteral("yyyy-MM-dd")));
      // Encoded beforehand because QUrlQuery leaves characters such as "+" as they are, and a
      // server may read that as a space.
      if (token) query.addQueryItem(QStringLiteral("next_token"), QString::fromLatin1(QUrl::toPercentEncoding(*token)));
      const http::HttpResponse answer =
          backend.send(http::HttpRequest::get(kOuraTagsPath + QLatin1Char('?') + query.toString(QUrl::FullyEncoded)));
      if (answer.status != 200) {
        const http::ApiError error(http::proxyErrorCodeForStatus(answer.status), QStringLiteral("Oura tags sync failed"),
                                   std::nullopt, answer.status);
        getLogger().warning(QStringLiteral("Oura tags sync error"), QString::fromStdString(error.toJson().dump()));
        // The error is a local object, so the notice may use the reference during the call but
        // must copy what it wants to keep.
        if (onError) onError(error);
        return Failure<QString>{http::getUserFriendlyMessage(error.errorCode(), QStringLiteral("Oura"))};
      }
      const auto body = answer.jsonBody();
      if (!body || !body->is_object()) throw std::runtime_error("the answer is no JSON object");
      // Cleared before the answer is read, so a page without a next token ends the loop and does
      // not ask for the same page again.
      token.reset();
      if (const auto next = body->find("next_token"); next != body->end() && next->is_string()) {
        token = QString::fromStdString(next->get<std::string>());
        getLogger().debug(QStringLiteral("Next token: ") + *token);
      }
      const auto data = body->find("data");
      // A page without data is logged and paging goes on with its token; data of any other kind
      // that is no list fails the whole fetch.
      if (data == body->end() || data->is_null()) {
        getLogger().warning(QStringLiteral("Oura tags sync received null data field"));
      } else if (!data->is_array()) {
        throw std::runtime_error("\"data\" is no list");
      } else {
        for (const auto& entry : *data) entries.push_back(entry);
      }
      if (!token || token->isEmpty()) break;
    }
  } catch (const http::HttpClientError& e) {
    const http::ApiError error = http::parseApiError(e);
    getLogger().error(QStringLiteral("Oura tags sync error"), QString::fromStdString(error.toJson().dump()));
    if (onError) onError(error);
    return Failure<QString>{http::getUserFriendlyMessage(error.errorCode(), QStringLiteral("Oura"))};
  } catch (const std::exception& e) {
    // Reached for malformed answers and the page limit, among others. The caller gets a fixed text
    // and onError is not called.
    getLogger().error(QStringLiteral("Unexpected error during Oura tags sync"), QString::fromUtf8(e.what()));
    return Failure<QString>{QStringLiteral("Failed to fetch Oura tags data")};
  }
  return Success<std::vector<Json>>{std::move(entries)};
}

SyncStepResult syncOuraTagsForRange(const http::BackendClient& backend, db::Database& database, const QDateTime& start,
                                    const QDateTime& end, const OuraTagErrorNotice& onError, OuraTagSyncOptions options) {
  SyncStepResult result;
  auto fetched = fetchOuraTagsForRange(backend, start, end, onError);
  if (fetched.isFailure()) {
    getLogger().error(QStringLiteral("Failed to fetch Oura tag data ") + fetched.error());
    result.fetchFailure = fetched.error();
    return result;
  }
  // Types and known ids mirror the tables and grow with the inserts below. Two entries that need
  // the same new type therefore share it, and an id that occurs twice in the answer is stored
  // once.
  std::vector<AbstractTag> types = getAbstractTags(database);
  QSet<QString> known;
  for (const auto& typed : getTagsForRange(database, start, end)) known.insert(typed.tag.id);
  const auto colorIndex = options.colorIndex ? options.colorIndex : [] { return int(QRandomGenerator::global()->bounded(18)); };
  const auto newId = options.newId ? options.newId : [] { return Uuid().v4(); };

  for (const Json& entry : fetched.value()) {
    try {
      if (!entry.is_object()) throw std::invalid_argument("the tag is no JSON object");
      const auto id = text(entry, "id");
      if (!id || id->isEmpty()) throw std::invalid_argument("the tag has no id");
      Tag tag;
      tag.id = *id;
      tag.startTime = isoTime(entry, "start_time", true);
      const QDateTime endTime = isoTime(entry, "end_time", false);
      // A tag without an end is a moment: it ends when it starts. The days follow the same rule.
      tag.endTime = endTime.isValid() ? endTime : tag.startTime;
      tag.startDay = isoTime(entry, "start_day", true);
      const QDateTime endDay = isoTime(entry, "end_day", false);
      tag.endDay = endDay.isValid() ? endDay : tag.startDay;
      tag.comment = text(entry, "comment");
      tag.integration = QStringLiteral("oura");

      // Every tag lands on a type that exists: its id, else the code (for an entry without its
      // own name), else the name, else a new type under that id.
      const QString code = text(entry, "tag_type_code").value_or(QString());
      const auto customName = text(entry, "custom_name");
      const QString typeId = ouraTagTypeId(entry);
      QString name = customName.value_or(code);
      // The name to search by and to show: the code "tag_sauna" becomes "sauna". A custom name is
      // left as it came.
      if (!customName && name.startsWith(QLatin1String("tag_"))) name = name.mid(4);
      // Points into types, which push_back may move. That happens just in the branch where nothing
      // was found, and the pointer is not used after it.
      const AbstractTag* found = nullptr;
      for (const auto& t : types)
        if (!typeId.isEmpty() && t.id == typeId) found = &t;
      // An entry with its own name skips this step; otherwise differently named tags that share a
      // code would fall onto one type.
      if (!found && !customName && !code.isEmpty())
        for (const auto& t : types)
          if (!found && t.tagTypeCode == code) found = &t;
      // Ignores case and does not look at the integration, so an existing type "Sauna" takes an
      // entry named "sauna" whoever made it.
      if (!found && !name.isEmpty())
        for (const auto& t : types)
          if (!found && displayName(t).toLower() == name.trimmed().toLower()) found = &t;
      if (found) {
        tag.abstractTagId = found->id;
      } else {
        AbstractTag type;
        type.id = typeId.isEmpty() || typeId == QLatin1String("_") ? newId() : typeId;
        type.tagTypeCode = code;
        type.customName = name;
        type.integration = QStringLiteral("oura");
        type.color = ouraTagColor(colorIndex());
        insertAbstractTag(database, type);
        types.push_back(type);
        tag.abstractTagId = type.id;
      }
      // A tag already stored counts neither as saved nor as failed.
      if (known.contains(tag.id)) continue;
      insertTag(database, tag);
      known.insert(tag.id);
      ++result.saved;
    } catch (const db::DatabaseException&) {
      throw;
    } catch (const std::exception& e) {
      ++result.failed;
      getLogger().warning(QStringLiteral("Oura tag not stored: ") + QString::fromUtf8(e.what()),
                          QString::fromStdString(entry.dump()));
    }
  }
  return result;
}

}  // namespace vadavuv::tags
