/*
 * Maps one loosely typed JSON search row to a palette command. The helpers read fields tolerantly,
 * giving an empty text or zero for what is missing, so an incomplete row still yields a line. The
 * result type then picks the name, icon, secondary items and action. The actions copy the ids and
 * titles they need, because the row is not kept, but hold the provider as a plain pointer, which
 * must outlive the command.
 */
#include "navigation/commands/search_result_commands.h"
#include "l10n/texts/common_texts.h"

#include <QDateTime>
#include <QPointer>

#include <cmath>

#include "navigation/commands/command_services.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "l10n/number_format.h"

namespace vadavuv::ui::components {

namespace {

const QString kSeparator = QStringLiteral("•");

// Missing and null fields both read as empty text, so callers test isEmpty() alone. Arrays and
// objects come back as their JSON dump.
QString text(const Json& row, const char* key) {
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number_integer()) return QString::number(it->get<qint64>());
  if (it->is_number()) return QString::number(it->get<double>());
  if (it->is_boolean()) return it->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
  return QString::fromStdString(it->dump());
}

double number(const Json& row, const char* key) {
  auto it = row.find(key);
  if (it == row.end()) return 0;
  if (it->is_number()) {
    const double value = it->get<double>();
    return std::isfinite(value) ? value : 0;
  }
  if (it->is_string()) return QString::fromStdString(it->get<std::string>()).toDouble();
  return 0;
}

// Rounds down, so a started unit does not count: 59.98 becomes "59".
QString wholeNumber(double value) { return QString::number(static_cast<qint64>(std::floor(value))); }

// The figure as stored: integral values without a fraction.
QString plainNumber(double value) {
  // Below 1e15 a whole double is exact and fits qint64, so the cast loses nothing: 420.0 gives
  // "420". Fractions and larger values go through the formatter with 15 significant digits.
  if (std::floor(value) == value && std::fabs(value) < 1e15) return QString::number(static_cast<qint64>(value));
  return l10n::formatSignificant(value, 15);
}

// Text without a zone parses as local time and is returned unchanged; a UTC or offset time is
// converted. The conversion can move the day: 23:30 UTC is 01:30 on the next day for a UTC+2
// clock.
std::optional<QDateTime> parseInstant(const QString& value) {
  if (value.isEmpty()) return std::nullopt;
  QDateTime parsed = QDateTime::fromString(value, Qt::ISODateWithMs);
  if (!parsed.isValid()) parsed = QDateTime::fromString(value, Qt::ISODate);
  if (!parsed.isValid()) return std::nullopt;
  // Stored instants are UTC; the user reads them on the local clock.
  return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toLocalTime();
}

// The user's own tag name goes before the type code. Entries that are not objects are skipped, and
// a missing or non-array field gives no tags.
std::vector<CommandTag> tagsOf(const Json& row) {
  std::vector<CommandTag> tags;
  auto it = row.find("tags");
  if (it == row.end() || !it->is_array()) return tags;
  for (const Json& tag : *it) {
    if (!tag.is_object()) continue;
    QString label = text(tag, "customName");
    if (label.isEmpty()) label = text(tag, "tagTypeCode");
    tags.push_back({label, text(tag, "color")});
  }
  return tags;
}

}  // namespace

Command createCommandFromSearchResult(const Json& row, const QWidget* context, CommandSearchProvider* provider) {
  const QString resultType = row.is_object() ? text(row, "resultType") : QString();
  const QString integration = row.is_object() ? text(row, "integration") : QString();
  Command command;
  command.requiredPage = RequiredPage::any;
  QStringList items;
  // A row that is not an object has no fields to read, so it becomes an inert "unknown type" line
  // with an empty integration.
  if (!row.is_object()) {
    command.name = l10n::uiText(l10n::CommonText::searchResultItem);
    command.icon = LucideIcon::info;
    command.secondaryWidgets = QStringList{integration, kSeparator, l10n::uiText(l10n::CommonText::searchResultType).arg(l10n::uiText(l10n::CommonText::searchResultTypeUnknown))};
    command.action = [] {};
    return command;
  }
  // Captures by reference and is called just within this function; no action may hold it.
  auto shownDate = [&](const char* key) -> std::optional<QString> {
    auto parsed = parseInstant(text(row, key));
    if (!parsed) return std::nullopt;
    return DateFormatHelper::formatDate(context, *parsed);
  };

  if (resultType == QLatin1String("training")) {
    command.name = sportDisplayName(text(row, "type"));
    command.icon = LucideIcon::footprints;
    auto start = parseInstant(text(row, "startTime"));
    items << (start ? DateFormatHelper::formatDateTimeWithSecondsWithoutListening(context, *start)
                    : l10n::uiText(l10n::CommonText::searchResultUnknownTime));
    items << kSeparator << integration << kSeparator;
    // With no provider to ask, the distance is formatted without the miles setting.
    items << formatSessionDistance(number(row, "distance"), text(row, "type"), provider && provider->usesMiles());
    // The duration is in seconds: 3599 / 60 = 59.98, shown as 59 min.
    items << kSeparator << wholeNumber(number(row, "duration") / 60) + QStringLiteral(" min");
    const QString id = text(row, "id");
    command.action = [provider, id] {
      if (provider) provider->openTrainingSession(id);
    };
  } else if (resultType == QLatin1String("sleep")) {
    command.name = l10n::uiText(l10n::CommonText::searchResultSleep);
    command.icon = LucideIcon::bed;
    const QString date = shownDate("date").value_or(l10n::uiText(l10n::CommonText::searchResultUnknownDate));
    items << date << kSeparator << integration << kSeparator;
    // Seconds to hours with one decimal: 27000 / 3600 = 7.5.
    items << l10n::uiText(l10n::CommonText::searchResultSleepDuration).arg(l10n::formatFixed(number(row, "duration") / 3600, 1));
    const QString id = text(row, "id");
    command.action = [provider, id, integration, date] {
      if (provider) provider->openSleep(id, integration, l10n::uiText(l10n::CommonText::searchResultSleepTitlePrefix) + date);
    };
  } else if (resultType == QLatin1String("activity")) {
    command.name = l10n::uiText(l10n::CommonText::searchResultActivity);
    command.icon = LucideIcon::personStanding;
    const QString date = shownDate("date").value_or(l10n::uiText(l10n::CommonText::searchResultUnknownDate));
    items << date << kSeparator << integration << kSeparator;
    items << plainNumber(number(row, "calories")) + QStringLiteral(" kcal") << kSeparator
          << l10n::uiText(l10n::CommonText::searchResultSteps).arg(plainNumber(number(row, "steps")));
    // The day is taken after the move to local time, so it agrees with the date shown. An
    // unreadable date leaves it invalid, and the action then does nothing.
    auto parsed = parseInstant(text(row, "date"));
    const QDate day = parsed ? parsed->date() : QDate();
    command.action = [provider, day, integration, date] {
      if (provider && day.isValid()) provider->openActivity(day, integration, l10n::uiText(l10n::CommonText::dayMenuActivityTitlePrefix) + date);
    };
  } else {
    // Result types without a branch of their own still get a line, but choosing it opens nothing.
    command.name = l10n::uiText(l10n::CommonText::searchResultItem);
    command.icon = LucideIcon::info;
    QString type = text(row, "type");
    if (type.isEmpty()) type = l10n::uiText(l10n::CommonText::searchResultTypeUnknown);
    items << integration << kSeparator << l10n::uiText(l10n::CommonText::searchResultType).arg(type);
    command.action = [] {};
  }
  command.secondaryWidgets = items;
  std::vector<CommandTag> tags = tagsOf(row);
  // Left unset without tags, so the row adds no chip line.
  if (!tags.empty()) command.subWidgets = std::move(tags);
  return command;
}

}  // namespace vadavuv::ui::components
