/*
 * Translates between the explorer's table and the query engine: column and filter choices become
 * query names and text, and JSON result rows become ids, times, tags and an order. Query names
 * carry their domain ("training.distance") and shortened rows do not, so the lookups of id and
 * start time accept both forms. Nothing here keeps state, and a row that is not an object yields
 * no id, start time or tags instead of an error.
 */
#include "features/explorer/training/explorer_rows.h"

#include "common_components/data_table/data_table_with_data_query.h"
#include "core/data/row_date.h"
#include "core/query_row.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/color/color_utils.h"

#include <algorithm>

namespace vadavuv::explorer {

std::optional<QString> extractSessionId(const Json& row) {
  if (!row.is_object()) return std::nullopt;
  const auto id = row.find("id");
  // A null "id" does not end the search, the prefixed keys are still tried; a null under the first
  // prefixed key does end it.
  if (id != row.end() && !id->is_null()) return jsonValueText(*id);
  for (auto it = row.begin(); it != row.end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    if (key.endsWith(QLatin1String(".training.id")) || key.endsWith(QLatin1String(".id"))) {
      if (it.value().is_null()) return std::nullopt;
      return jsonValueText(it.value());
    }
  }
  return std::nullopt;
}

QString tagMapName(const Json& tag) {
  if (!tag.is_object()) return {};
  const auto name = tag.find("customName");
  // An empty custom name counts as none, so the type code is used.
  if (name != tag.end() && name->is_string() && !name->get<std::string>().empty())
    return QString::fromStdString(name->get<std::string>());
  const auto code = tag.find("tagTypeCode");
  if (code != tag.end() && code->is_string()) return QString::fromStdString(code->get<std::string>());
  return {};
}

// Filter ids are left out, which lets SessionExplorerState::updateFilters compare two texts to see
// whether the query has changed.
QString filterQueryText(const std::vector<ui::VadavuvFilter>& filters) {
  QStringList parts;
  for (const auto& f : filters) {
    QStringList values;
    for (const auto& v : f.values) values << jsonValueText(v);
    parts << f.metric + ui::getQueryableItemFilterComparisonString(f.comparison) + values.join(QLatin1Char(','));
  }
  return parts.join(QLatin1Char(' '));
}

QStringList sessionTableQueryNames(const QStringList& selectedVariables, bool useSelection) {
  QStringList names = useSelection ? selectedVariables
                                   : QStringList{QStringLiteral("training.id"),       QStringLiteral("training.start_time"),
                                                 QStringLiteral("training.type"),     QStringLiteral("training.distance"),
                                                 QStringLiteral("training.duration"), QStringLiteral("training.hr_average")};
  // The start time is put in front before the id is, so the id ends up first: "training.distance"
  // alone becomes "training.id", "training.start_time", "training.distance", "tags". Names already
  // chosen stay where they are.
  if (!names.contains(QStringLiteral("training.start_time"))) names.prepend(QStringLiteral("training.start_time"));
  if (!names.contains(QStringLiteral("training.id"))) names.prepend(QStringLiteral("training.id"));
  // A tags column with a prefix counts as well, so tags are not asked for twice.
  const bool hasTags = std::any_of(names.begin(), names.end(), [](const QString& n) {
    return n == QLatin1String("tags") || n.endsWith(QLatin1String(".tags"));
  });
  if (!hasTags) names << QStringLiteral("tags");
  return names;
}

Json shortenRowKeys(const Json& row) {
  if (!row.is_object()) return row;
  Json out = Json::object();
  for (auto it = row.begin(); it != row.end(); ++it) {
    const std::string& key = it.key();
    if (key == "tags" || key == "_tagObjects") {
      out[key] = it.value();
      continue;
    }
    const auto dot = key.rfind('.');
    // Only the last point matters: "training.hr_average" becomes "hr_average", and "training.id"
    // becomes the plain "id" that extractSessionId tries first.
    out[dot == std::string::npos ? key : key.substr(dot + 1)] = it.value();
  }
  return out;
}

std::optional<QDateTime> rowStartTime(const Json& row) {
  if (!row.is_object()) return std::nullopt;
  for (auto it = row.begin(); it != row.end(); ++it) {
    const std::string& key = it.key();
    // 11 is the length of ".start_time". The point belongs to the match, so a key such as
    // "restart_time" is not taken for a start time.
    const bool isStart = key == "start_time" || (key.size() > 11 && key.compare(key.size() - 11, 11, ".start_time") == 0);
    if (!isStart) continue;
    if (const auto dt = core::dateTimeOf(it.value())) return dt->toQDateTime();
    return std::nullopt;
  }
  return std::nullopt;
}

void sortNewestFirst(std::vector<Json>& rows) {
  // Calling a row without a time equal to all others is no valid order for std::stable_sort: 10:00
  // and 12:00 would both equal it and yet differ from each other. Rows without a time are
  // therefore kept out of the sort.
  std::vector<std::pair<std::optional<qint64>, std::size_t>> keys;
  keys.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto start = rowStartTime(rows[i]);
    keys.emplace_back(start ? std::optional<qint64>(start->toMSecsSinceEpoch()) : std::nullopt, i);
  }
  // Rows without a time compare equal to all: sort the timed ones among their own slots.
  std::vector<std::size_t> timedSlots;
  std::vector<std::pair<qint64, std::size_t>> timed;
  for (const auto& [ms, i] : keys) {
    if (ms) {
      timedSlots.push_back(i);
      timed.emplace_back(*ms, i);
    }
  }
  std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // Filled from a copy, since writing into rows itself would overwrite rows still to be moved.
  std::vector<Json> out = rows;
  // The k-th newest timed row goes into the k-th slot that held a timed row. For no time, 10:00,
  // 12:00 the slots are 1 and 2, and the result is no time, 12:00, 10:00.
  for (std::size_t k = 0; k < timedSlots.size(); ++k) out[timedSlots[k]] = rows[timed[k].second];
  rows = std::move(out);
}

ui::DataTableValueReader queryRowValueReader() {
  ui::DataTableValueReader reader;
  reader.dateTime = [](const Json& value) -> std::optional<QDateTime> {
    if (const auto dt = core::dateTimeOf(value)) return dt->toQDateTime();
    return std::nullopt;
  };
  // The start time is used both when no suitable date is found and when reading one throws.
  reader.rowDate = [](const Json& row) -> std::optional<QDateTime> {
    try {
      if (const auto dt = core::getSuitableDateTimeFromDataPoint(row)) return dt->toQDateTime();
    } catch (const std::exception&) {
      // An unreadable date key: the start time still dates the session.
    }
    return rowStartTime(row);
  };
  // The sport and the integration read by the app's names for them, as on the details page.
  reader.cellText = ui::components::queryNameCellText;
  return reader;
}

std::vector<ui::VadavuvDataTableTag> tableTagsOf(const std::vector<Json>& rows) {
  std::vector<ui::VadavuvDataTableTag> tags;
  for (const auto& row : rows) {
    const auto id = extractSessionId(row);
    // A tag is tied to its table row by the session id, so tags of a row without one have nowhere
    // to go.
    if (!id) continue;
    const auto objects = row.find("_tagObjects");
    if (objects == row.end() || !objects->is_array()) continue;
    for (const auto& tag : *objects) {
      QString colorText = QStringLiteral("0xFF000000");
      const auto color = tag.is_object() ? tag.find("color") : tag.end();
      if (tag.is_object() && color != tag.end() && color->is_string()) colorText = QString::fromStdString(color->get<std::string>());
      // This grey stays when parseColor returns no colour; when it throws, the tag is left out and
      // a warning logged.
      QColor parsed(0x9E, 0x9E, 0x9E);
      try {
        if (const auto c = ui::parseColor(colorText)) parsed = *c;
      } catch (const std::exception& e) {
        getLogger().warning(QStringLiteral("Failed to parse tag color \"%1\": %2").arg(colorText, QString::fromUtf8(e.what())));
        continue;
      }
      tags.push_back({tagMapName(tag), parsed, *id});
    }
  }
  return tags;
}

}  // namespace vadavuv::explorer
