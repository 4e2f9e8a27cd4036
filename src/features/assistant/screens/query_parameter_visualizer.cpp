/*
 * Turns the raw JSON arguments of a metric query call into short readable texts and lays them out
 * as a column of titled sections. The constructor looks up one argument at a time, has the
 * query_summary functions word its value, and passes the result to a local helper that appends a
 * section. Lookups go through member, which treats a missing key, an explicit null and a
 * non-object alike, so an absent argument simply leaves no section. textOf renders any JSON value
 * as plain text and serves where no better wording applies. The widget stores nothing of its own:
 * the child labels hold the texts made during construction.
 */
#include "features/assistant/screens/query_parameter_visualizer.h"

#include "l10n/texts/chat_texts.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/tags/metric_chip.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "widget_spec/vadavuv_time_range.h"
#include "vadavuv_ui_library/time_range_picker/time_range_presets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vadavuv::assistant {
namespace query_summary {
namespace {

// Works recursively, so nested arrays and objects come out in one line: {"a": [1, true]} gives
// "{a: [1, true]}". Strings are written without quotes, which makes this a display form and not
// JSON that could be parsed back.
QString textOf(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null()) return QStringLiteral("null");
  if (value.is_boolean()) return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
  // Tested before is_number, which holds for integers too; otherwise whole numbers would be
  // formatted as doubles.
  if (value.is_number_integer()) return QString::number(value.get<qint64>());
  if (value.is_number()) return QString::number(value.get<double>());
  if (value.is_array()) {
    QStringList items;
    for (const auto& v : value) items << textOf(v);
    return QStringLiteral("[") + items.join(QStringLiteral(", ")) + QStringLiteral("]");
  }
  if (value.is_object()) {
    QStringList items;
    for (auto it = value.begin(); it != value.end(); ++it) items << QString::fromStdString(it.key()) + QStringLiteral(": ") + textOf(it.value());
    return QStringLiteral("{") + items.join(QStringLiteral(", ")) + QStringLiteral("}");
  }
  return QString::fromStdString(value.dump());
}

// The pointer refers into the given object, so it is valid only while that object lives unchanged.
// A null result covers a non-object, a missing key and a key holding JSON null, which spares the
// callers separate checks.
const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

QString memberText(const Json& object, const char* key) {
  const Json* v = member(object, key);
  return v && v->is_string() ? QString::fromStdString(v->get<std::string>()) : QString();
}

// Tries the form with milliseconds first, then the one without. Empty text, as memberText gives
// for a missing or non-string member, yields no value.
std::optional<QDateTime> parseIso(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!parsed.isValid()) parsed = QDateTime::fromString(text, Qt::ISODate);
  if (!parsed.isValid()) return std::nullopt;
  return parsed;
}

// Only the listed presets have their label used; for any other the text from the arguments is
// shown as it came.
QString presetLabel(ui::VadavuvTimeRangeQuickSelection preset, const QString& typed) {
  using Q = ui::VadavuvTimeRangeQuickSelection;
  switch (preset) {
    case Q::currentCalendarWeek:
    case Q::pastRolling7days:
    case Q::currentCalendarMonth:
    case Q::pastRolling28Days:
    case Q::currentCalendarYear:
    case Q::pastRolling365Days:
    case Q::allTime: return ui::quickSelectionLabel(preset);
    default: return typed;
  }
}

// Integer division drops a part of a day: 36 hours are 129600000 ms and count as 1 day. An end
// before the start gives a negative number or zero.
qint64 wholeDays(const QDateTime& start, const QDateTime& end) { return start.msecsTo(end) / 86400000; }

QString days(qint64 n) { return l10n::uiText(l10n::ChatText::querySummaryDays).arg(n); }

}  // namespace

// Underscores become spaces first, then a space goes in wherever a capital directly follows a
// small letter, and last each word is capitalised. A run of capitals stays one word: "restingHRV"
// becomes "resting HRV" and then "Resting Hrv". Only A-Z and a-z count for the split.
QString formatMetricName(const QString& name) {
  QString spaced;
  const QString underscored = QString(name).replace(QLatin1Char('_'), QLatin1Char(' '));
  for (int i = 0; i < underscored.size(); ++i) {
    const QChar c = underscored.at(i);
    if (i > 0 && c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
      const QChar p = underscored.at(i - 1);
      if (p >= QLatin1Char('a') && p <= QLatin1Char('z')) spaced += QLatin1Char(' ');
    }
    spaced += c;
  }
  QStringList words = spaced.split(QLatin1Char(' '));
  for (auto& w : words) {
    // Two underscores in a row leave an empty word in the list, which is passed over here and kept
    // as an extra space by the join.
    if (!w.isEmpty()) w = w.left(1).toUpper() + w.mid(1).toLower();
  }
  return words.join(QLatin1Char(' '));
}

QString formatOperator(const QString& c) {
  if (c == QLatin1String(">=")) return QStringLiteral("≥");
  if (c == QLatin1String("<=")) return QStringLiteral("≤");
  if (c == QLatin1String("==") || c == QLatin1String("=")) return QStringLiteral("=");
  if (c == QLatin1String("!=")) return QStringLiteral("≠");
  return c;  // ">", "<", "contains", "in" and the rest as written
}

// The metric's name is taken from "metric", or from "dataField" when the former is missing, empty
// or not a string. Several values are joined by commas: dataField "sleep.score", comparison "in"
// and values [1, 2] give "Score in 1, 2".
QString formatFilter(const Json& filter) {
  QString metric = memberText(filter, "metric");
  if (metric.isEmpty()) metric = memberText(filter, "dataField");
  // Keeps what follows the last dot. Without a dot lastIndexOf returns -1, so mid starts at 0 and
  // the whole name stays.
  metric = metric.mid(metric.lastIndexOf(QLatin1Char('.')) + 1);
  QStringList values;
  if (const Json* v = member(filter, "values"); v && v->is_array()) {
    for (const auto& x : *v) values << textOf(x);
  }
  return formatMetricName(metric) + QStringLiteral(" ") + formatOperator(memberText(filter, "comparison")) + QStringLiteral(" ") +
         values.join(QStringLiteral(", "));
}

// A non-null "rollup" decides alone: the flat "rollupType" and "rollupTimeframe" are looked at
// only without it. formatRollup chooses its source the same way, and the two must stay in step.
bool hasRollup(const Json& arguments) {
  if (const Json* rollup = member(arguments, "rollup")) return member(*rollup, "type") || member(*rollup, "timeframe");
  return member(arguments, "rollupType") || member(arguments, "rollupTimeframe");
}

QString formatRollup(const Json& arguments) {
  QString type, timeframe;
  if (const Json* rollup = member(arguments, "rollup")) {
    type = memberText(*rollup, "type");
    timeframe = memberText(*rollup, "timeframe");
  } else {
    type = memberText(arguments, "rollupType");
    timeframe = memberText(arguments, "rollupTimeframe");
  }
  // Either half may be missing, so a query giving only the type "max" is worded as the daily
  // maximum, and one giving only "week" as the weekly average.
  if (type.isEmpty()) type = QStringLiteral("avg");
  if (timeframe.isEmpty()) timeframe = QStringLiteral("day");
  using l10n::ChatText;
  // The tables are built once and hold text ids, not texts; the wording is looked up by uiText on
  // each call. Timeframes and types need separate tables because "min" is in both, as minute in
  // one and minimum in the other.
  static const std::vector<std::pair<QStringList, ChatText>> frames = {
      {{"second"}, ChatText::rollupPerSecond}, {{"fivesecond", "5second"}, ChatText::rollupPerFiveSeconds},
      {{"min", "minute"}, ChatText::rollupPerMinute}, {{"fivemin", "5min"}, ChatText::rollupPerFiveMinutes},
      {{"hour"}, ChatText::rollupHourly}, {{"day"}, ChatText::rollupDaily}, {{"week"}, ChatText::rollupWeekly},
      {{"month"}, ChatText::rollupMonthly}, {{"year"}, ChatText::rollupYearly}};
  static const std::vector<std::pair<QStringList, ChatText>> types = {
      {{"avg", "average"}, ChatText::rollupAverage}, {{"min", "minimum"}, ChatText::rollupMinimum},
      {{"max", "maximum"}, ChatText::rollupMaximum}, {{"sum"}, ChatText::rollupSum}, {{"count"}, ChatText::rollupCount}};
  // Matches whatever the case of the text, since the table's names are all lower case. A text
  // found in no entry is returned as written.
  auto label = [](const std::vector<std::pair<QStringList, ChatText>>& table, const QString& text) {
    for (const auto& [names, l] : table) {
      if (names.contains(text.toLower())) return l10n::uiText(l);
    }
    return text;
  };
  return label(frames, timeframe) + QStringLiteral(" ") + label(types, type);
}

// A non-null "type" wins over "start" and "end", which are then not read.
QString formatDateRange(const Json& dateRange, const QDateTime& now, const QWidget* context) {
  auto date = [context](const QDateTime& d) { return ui::DateFormatHelper::formatDate(context, d); };
  if (const Json* type = member(dateRange, "type")) {
    const QString typed = type->is_string() ? QString::fromStdString(type->get<std::string>()) : textOf(*type);
    auto preset = ui::parseQuickSelection(typed);
    // A second try with only the part after the last dot, so that a qualified name such as
    // "Preset.allTime" is read as "allTime".
    if (!preset) preset = ui::parseQuickSelection(typed.mid(typed.lastIndexOf(QLatin1Char('.')) + 1));
    // A type that names no known preset is shown as the past 28 days, label and dates alike.
    const auto chosen = preset.value_or(ui::VadavuvTimeRangeQuickSelection::pastRolling28Days);
    const DateTimeRange range = ui::vadavuvWidgetTimeRangeFromQuickSelection(chosen).toDateTimeRangeAt(now);
    return presetLabel(chosen, typed) + QStringLiteral(" (") + date(range.start) + QStringLiteral(" - ") + date(range.end) +
           QStringLiteral(", ") + days(wholeDays(range.start, range.end)) + QStringLiteral(")");
  }
  const auto start = parseIso(memberText(dateRange, "start"));
  const auto end = parseIso(memberText(dateRange, "end"));
  // Both ends are needed; with one missing or unreadable the whole value is shown in its plain
  // form. This also handles a range that is just a string, in which member finds nothing.
  if (!start || !end) return textOf(dateRange);
  return date(*start) + QStringLiteral(" - ") + date(*end) + QStringLiteral(" (") + days(wholeDays(*start, *end)) + QStringLiteral(")");
}

}  // namespace query_summary

// The comparison is case-sensitive and takes the whole name, so a longer name that merely contains
// one of these does not match.
bool isVadavuvQueryTool(const QString& toolName) {
  return toolName == QLatin1String("vadavuv_query") || toolName == QLatin1String("vadavuv_query_tool") ||
         toolName == QLatin1String("get_vadavuv_query") || toolName == QLatin1String("mcp.vadavuv_query");
}

// Each block below appends its section as it runs, so their order in the code is the order on
// screen. Arguments that are not an object match no key and give an empty column.
VadavuvQueryParameterVisualizerWidget::VadavuvQueryParameterVisualizerWidget(const Json& arguments, QWidget* parent,
                                                                             const QDateTime& now)
    : QWidget(parent) {
  setObjectName(QStringLiteral("agentChatQuerySummary"));
  using namespace query_summary;
  const auto& theme = ui::currentTheme();
  const QColor muted = theme.colorScheme.onSurfaceVariant;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto label = [&](const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = theme.labelMedium.font();
    f.setWeight(QFont::DemiBold);
    l->setFont(f);
    return l;
  };
  auto valueLabel = [&](const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Values come from the query's arguments, and a QLabel otherwise guesses the format: text that
    // looks like markup would be rendered rather than shown as written.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(theme.bodySmall.font());
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, muted);
    l->setPalette(p);
    return l;
  };
  // Adds one section: a row with icon and title, then either a value beside the title or a widget
  // under it.
  auto section = [&](char16_t icon, const QString& title, const QString& inlineValue, QWidget* below) {
    auto* holder = new QWidget(this);
    auto* c = new QVBoxLayout(holder);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* glyph = new QLabel(QString(QChar(icon)), holder);
    // The icon is a character code that draws as an icon only in the Lucide font.
    glyph->setFont(ui::lucideFont(16));
    QPalette p = glyph->palette();
    p.setColor(QPalette::WindowText, muted);
    glyph->setPalette(p);
    row->addWidget(glyph);
    auto* heading = label(title, holder);
    heading->setObjectName(QStringLiteral("querySectionTitle"));
    row->addWidget(heading);
    // Tests for a null string, not an empty one: callers pass QString() to mean no value, while an
    // empty but non-null text still gets its label.
    if (!inlineValue.isNull()) row->addWidget(valueLabel(inlineValue, holder), 1);
    else row->addStretch(1);
    c->addLayout(row);
    if (below) {
      // Widgets arrive here without a parent; this gives them an owner that deletes them.
      below->setParent(holder);
      c->addWidget(below);
    }
    column->addWidget(holder);
  };
  // The returned box has no parent yet, so it must be handed to section, which takes it over.
  auto chips = [&](const QStringList& texts) {
    auto* box = new QWidget;
    auto* flow = new ui::FlowLayout(box, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& t : texts) {
      auto* chip = new QLabel(t, box);
      chip->setTextFormat(Qt::PlainText);
      chip->setFont(theme.labelSmall.font());
      chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 4px; padding: 2px 6px; }")
                              .arg(theme.colorScheme.surfaceContainerHigh.name(), theme.colorScheme.outlineVariant.name()));
      flow->addWidget(chip);
    }
    return box;
  };
  // The tool reads "metrics", and "variables" only without them.
  const Json* variables = member(arguments, "metrics");
  // A null "metrics" counts as absent and lets "variables" be read. An empty array counts as
  // given, so the section then appears without names.
  if (!variables || variables->is_null()) variables = member(arguments, "variables");
  if (variables && !variables->is_null()) {
    QStringList names;
    if (variables->is_array()) {
      for (const auto& v : *variables) names << (v.is_string() ? QString::fromStdString(v.get<std::string>()) : textOf(v));
    } else {
      names << textOf(*variables);
    }
    // The metric names as written, each on its domain's colour.
    section(0xE2A2, l10n::uiText(l10n::ChatText::querySummaryMetrics), QString(), new ui::VadavuvMetricChipList(names, 1.1, 6, 6));
  }
  if (const Json* range = member(arguments, "dateRange")) {
    section(0xE063, l10n::uiText(l10n::ChatText::querySummaryDateRange), formatDateRange(*range, now, this), nullptr);
  }
  // An empty list, or anything but an array, gives no section. An entry that is not an object is
  // shown in its plain form.
  if (const Json* filters = member(arguments, "filters"); filters && filters->is_array() && !filters->empty()) {
    QStringList texts;
    for (const auto& f : *filters) texts << (f.is_object() ? formatFilter(f) : textOf(f));
    section(0xE460, l10n::uiText(l10n::ChatText::querySummaryFilters), QString(), chips(texts));
  }
  // The check has to come first: formatRollup fills in an average per day when nothing is given,
  // and would report an aggregation the query does not ask for.
  if (hasRollup(arguments)) section(0xE2A2, l10n::uiText(l10n::ChatText::querySummaryAggregation), formatRollup(arguments), nullptr);
  if (const Json* limit = member(arguments, "limit")) section(0xE0EF, l10n::uiText(l10n::ChatText::querySummaryLimit), l10n::uiText(l10n::ChatText::querySummaryResults).arg(textOf(*limit)), nullptr);
  // Only the JSON value true reads as enabled; false, 1 or the string "true" read as disabled, and
  // a missing or null key leaves the section out.
  if (const Json* combining = member(arguments, "performDateCombining")) {
    section(0xE154, l10n::uiText(l10n::ChatText::querySummaryDateCombining),
            l10n::uiText(combining->is_boolean() && combining->get<bool>() ? l10n::ChatText::querySummaryEnabled : l10n::ChatText::querySummaryDisabled),
            nullptr);
  }
}

}  // namespace vadavuv::assistant

#include "moc_query_parameter_visualizer.cpp"
