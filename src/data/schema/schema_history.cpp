/*
 * Parses the history texts into tables made of column forms with version ranges, and builds table
 * descriptions from them. The constructor does the parsing once; afterwards the shared instance is
 * just read. snapshotTable gives a table as a version declared it, with constraints as text, while
 * currentTable gives the newest version in the structured style with separate default, key and
 * constraint parts. entityList is a separate, hand-kept list of table names and their order, and
 * has to agree with the ranges in the texts.
 */
#include "data/schema/schema_history.h"

#include "data/schema/schema_history_data.h"
#include "data/table/database_error.h"

#include <QRegularExpression>

namespace vadavuv::db::schema {

namespace {

// First version whose columns carry one spelled-out text in customConstraint. Whether that
// optional is set is how the code below tells the two manners apart.
constexpr int laterMannerFrom = 28;

// Matches exactly; an unknown word throws, so a mistyped type stops the history from being built.
ValueType parseType(const QString& t) {
  if (t == QLatin1String("TEXT")) return ValueType::text;
  if (t == QLatin1String("INTEGER")) return ValueType::integer;
  if (t == QLatin1String("REAL")) return ValueType::real;
  if (t == QLatin1String("BLOB")) return ValueType::blob;
  if (t == QLatin1String("DATETIME")) return ValueType::dateTime;
  if (t == QLatin1String("BOOL")) return ValueType::boolean;
  throw DatabaseException(QStringLiteral("Unknown column type %1 in the schema history").arg(t));
}

// From version 28 on, constraint texts name CHECK columns bare and write references without the
// blank before the parenthesis.
QString laterConstraint(QString c) {
  // "REFERENCES training_sessions (id) ON DELETE CASCADE" becomes "REFERENCES
  // training_sessions(id)ON DELETE CASCADE". The missing blank before ON is intended, as the texts
  // from 28 on are written that way.
  static const QRegularExpression ref(QStringLiteral("REFERENCES (\\w+) \\("));
  static const QRegularExpression on(QStringLiteral("\\) ON "));
  static const QRegularExpression check(QStringLiteral("CHECK \\(\"(\\w+)\""));
  c.replace(ref, QStringLiteral("REFERENCES \\1("));
  c.replace(on, QStringLiteral(")ON "));
  c.replace(check, QStringLiteral("CHECK (\\1"));
  return c;
}

// Reverses laterConstraint. Text already in the earlier style passes unchanged, because the
// patterns need a name directly followed by a parenthesis, ")ON" without a blank, or an unquoted
// CHECK column.
QString earlierConstraint(QString c) {
  static const QRegularExpression ref(QStringLiteral("REFERENCES (\\w+)\\("));
  static const QRegularExpression on(QStringLiteral("\\)ON "));
  static const QRegularExpression check(QStringLiteral("CHECK \\((\\w+) "));
  c.replace(ref, QStringLiteral("REFERENCES \\1 ("));
  c.replace(on, QStringLiteral(") ON "));
  c.replace(check, QStringLiteral("CHECK (\"\\1\" "));
  return c;
}

// Splits a spelled-out text ("NOT NULL DEFAULT (x) REFERENCES ...") into its parts.
void splitLaterText(const QString& text, bool& nullable, QString& defaultExpression, QString& constraint) {
  // The parts are expected in the order nullability, DEFAULT, rest. Without a leading NULL or NOT
  // NULL, nullable keeps the caller's value, and without DEFAULT the default expression is left
  // untouched.
  QString rest = text.trimmed();
  if (rest.startsWith(QLatin1String("NOT NULL"))) {
    nullable = false;
    rest = rest.mid(8).trimmed();
  } else if (rest.startsWith(QLatin1String("NULL"))) {
    nullable = true;
    rest = rest.mid(4).trimmed();
  }
  if (rest.startsWith(QLatin1String("DEFAULT "))) {
    rest = rest.mid(8).trimmed();
    if (rest.startsWith(QLatin1Char('('))) {
      // Counts depth to find the parenthesis that closes the first one, since expressions nest.
      // "(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))" ends at its last character, and the
      // outer pair is dropped.
      int depth = 0;
      int end = 0;
      for (; end < rest.size(); ++end) {
        if (rest[end] == QLatin1Char('(')) ++depth;
        if (rest[end] == QLatin1Char(')') && --depth == 0) break;
      }
      defaultExpression = rest.mid(1, end - 1);
      rest = rest.mid(end + 1).trimmed();
    } else {
      // A bare default runs to the next blank: "0 CHECK (...)" gives "0" and leaves the CHECK as
      // the constraint.
      const int space = rest.indexOf(QLatin1Char(' '));
      defaultExpression = space < 0 ? rest : rest.left(space);
      rest = space < 0 ? QString() : rest.mid(space + 1).trimmed();
    }
  }
  constraint = rest;
}

// "PRIMARY KEY(session_id, device_id)" gives session_id and device_id. The list must end with its
// closing parenthesis, as the last character is cut off unseen.
QStringList keyColumns(const QString& constraint, const QString& keyword) {
  const QString inner = constraint.mid(keyword.size()).trimmed();
  QString list = inner.mid(1, inner.size() - 2);
  QStringList out;
  for (const auto& p : list.split(QLatin1Char(','))) out << p.trimmed();
  return out;
}

}  // namespace

// Built on first use. If a text fails to parse, the exception leaves the constructor and the next
// call tries again.
const SchemaHistory& SchemaHistory::instance() {
  static const SchemaHistory history;
  return history;
}

SchemaHistory::SchemaHistory() {
  parse(trainingHistoryText());
  parse(ouraHistoryText());
  parse(polarHistoryText());
  parse(garminHistoryText());
  parse(appleIntervalsHistoryText());
}

// Adds one text to tables_. A repeated table name replaces the earlier entry together with its
// columns.
void SchemaHistory::parse(const char* text) {
  static const QRegularExpression header(QStringLiteral("^@(\\w+) (\\d+)-(\\d+)((?: \\{[^}]*\\})*)$"));
  static const QRegularExpression braces(QStringLiteral("\\{([^}]*)\\}"));
  static const QRegularExpression column(
      QStringLiteral("^(\\w+) (\\w+) (NULL|NOTNULL) (\\{[^}]*\\}|-) (\\d+)(?:-(\\d+))?( ai)?$"));
  Table* current = nullptr;
  for (const QString& raw : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    if (auto m = header.match(line); m.hasMatch()) {
      Table t;
      t.name = m.captured(1);
      t.from = m.captured(2).toInt();
      t.to = m.captured(3).toInt();
      auto it = braces.globalMatch(m.captured(4));
      while (it.hasNext()) t.constraints << it.next().captured(1);
      // Points at the stored entry, not the local t, so the column lines that follow add their
      // forms to the map.
      current = &(tables_[t.name] = std::move(t));
      continue;
    }
    // A header with a typing error also ends up here and throws, instead of letting its columns
    // slip into the previous table.
    const auto m = column.match(line);
    if (!m.hasMatch() || !current) throw DatabaseException(QStringLiteral("Bad schema history line: %1").arg(line));
    ColumnDescription c;
    c.name = m.captured(1);
    c.type = parseType(m.captured(2));
    c.nullable = m.captured(3) == QLatin1String("NULL");
    c.autoIncrement = !m.captured(7).isEmpty();
    const QString textCell = m.captured(4);
    const bool hasText = textCell != QLatin1String("-");
    const QString constraintText = hasText ? textCell.mid(1, textCell.size() - 2) : QString();
    const int from = m.captured(5).toInt();
    const int to = m.captured(6).isEmpty() ? from : m.captured(6).toInt();
    // A line is cut at the change of manner: 5-36 gives an early form for 5-27 and a late one for
    // 28-36, while 20-26 gives just an early one.
    if (from < laterMannerFrom) {
      Form early{c, from, std::min(to, laterMannerFrom - 1)};
      early.column.constraint = constraintText;
      current->forms.push_back(early);
      if (to >= laterMannerFrom) {
        Form late{c, laterMannerFrom, to};
        // The later text must state the nullability itself, so "-" on a NOTNULL column becomes
        // "NOT NULL".
        QString spelled = c.nullable ? QStringLiteral("NULL") : QStringLiteral("NOT NULL");
        if (!constraintText.isEmpty()) spelled += QLatin1Char(' ') + laterConstraint(constraintText);
        late.column.customConstraint = spelled;
        current->forms.push_back(late);
      }
    } else {
      Form late{c, from, to};
      late.column.customConstraint = constraintText;
      current->forms.push_back(late);
    }
  }
}

// The order of the names is part of the result: snapshot and currentTables return their tables in
// it.
QStringList SchemaHistory::entityList(int v) {
  if (v < oldestSnapshotVersion || v > currentSchemaVersion) {
    throw DatabaseException(QStringLiteral("No schema snapshot for version %1").arg(v));
  }
  if (v >= 25) {
    // Version 25 has the same tables as 24, with devices moved ahead of oura_sleeps.
    QStringList l = {"devices", "oura_sleeps", "training_sessions", "training_session_sessions",
                     "training_session_laps", "polar_sleeps", "garmin_sleeps", "apple_health_sleeps",
                     "apple_health_workouts", "apple_health_vitals", "apple_health_activities",
                     "oura_activity_summary", "tags", "abstract_tags", "oura_stress_entities",
                     "oura_sensing_entities", "polar_activity_summary", "polar_cardio_load_entities",
                     "polar_sensing_entities", "garmin_daily_activity_entities", "garmin_stress_entities",
                     "custom_metric_manual_input_values", "session_links", "template_tags"};
    // Places are found by name, so the anchor must already be in the list: for an absent one
    // indexOf gives -1 and the new table would land at the front.
    if (v >= 26) l.insert(l.indexOf("training_session_laps") + 1, "training_session_devices");
    if (v >= 27) l.removeAll("apple_health_workouts");
    if (v >= 28) {
      const qsizetype at = l.indexOf("polar_sensing_entities") + 1;
      l.insert(at, "intervals_stresses");
      l.insert(at + 1, "intervals_sensing_entities");
      l.insert(at + 2, "intervals_sleeps");
    }
    if (v >= 29) l.insert(l.indexOf("intervals_sleeps") + 1, "intervals_activity_metrics");
    if (v >= 32) l << "saved_routes" << "route_sections" << "section_efforts" << "route_session_matches";
    if (v >= 34) l << "power_best_efforts";
    if (v >= 36) l << "capacity_estimates";
    return l;
  }
  // The steps below apply in ascending version order, so appended names keep the order in which
  // they arrived.
  QStringList l = {"routes", "oura_sleeps", "devices", "training_sessions", "training_session_sessions",
                   "training_session_laps", "polar_sleeps", "oura_activity_summary", "tags", "abstract_tags",
                   "oura_stress_entities", "oura_sensing_entities", "polar_activity_summary",
                   "polar_cardio_load_entities", "polar_sensing_entities"};
  if (v >= 6) l.insert(l.indexOf("polar_sleeps") + 1, "garmin_sleeps");
  if (v >= 7) l << "garmin_daily_activity_entities";
  if (v >= 9) l << "garmin_stress_entities";
  if (v >= 11) l << "custom_metric_manual_input_values";
  if (v >= 12) l.removeAll("routes");
  if (v >= 13 && v <= 22) l << "generic_period_entities";
  if (v >= 18) l << "session_links";
  if (v >= 19) l << "template_tags";
  if (v >= 20) {
    const qsizetype at = l.indexOf("garmin_sleeps") + 1;
    l.insert(at, "apple_health_sleeps");
    l.insert(at + 1, "apple_health_workouts");
    l.insert(at + 2, "apple_health_vitals");
    l.insert(at + 3, "apple_health_activities");
  }
  return l;
}

bool SchemaHistory::hasTable(int version, const QString& table) const {
  const auto it = tables_.find(table);
  return it != tables_.end() && version >= it->second.from && version <= it->second.to;
}

// Keeps key and unique constraints as raw text in tableConstraints, unlike currentTable, which
// splits them into column lists.
TableDescription SchemaHistory::snapshotTable(int version, const QString& table) const {
  if (!hasTable(version, table)) {
    throw DatabaseException(QStringLiteral("Version %1 has no table %2").arg(version).arg(table));
  }
  const Table& t = tables_.at(table);
  TableDescription d;
  d.name = t.name;
  d.tableConstraints = t.constraints;
  for (const auto& f : t.forms) {
    // Both ends count. For a column with forms 5-27 and 28-36, version 27 takes the first and 28
    // the second.
    if (version < f.from || version > f.to) continue;
    ColumnDescription c = f.column;
    // The later manner declares date-times and booleans as plain integers.
    if (c.customConstraint && (c.type == ValueType::dateTime || c.type == ValueType::boolean)) c.type = ValueType::integer;
    d.columns.push_back(std::move(c));
  }
  return d;
}

std::vector<TableDescription> SchemaHistory::snapshot(int version) const {
  std::vector<TableDescription> out;
  for (const auto& name : entityList(version)) out.push_back(snapshotTable(version, name));
  return out;
}

// Date-time and boolean columns keep their own type here, where snapshotTable would report
// integers.
TableDescription SchemaHistory::currentTable(const QString& table) const {
  if (!hasTable(currentSchemaVersion, table)) {
    throw DatabaseException(QStringLiteral("The current schema has no table %1").arg(table));
  }
  const Table& t = tables_.at(table);
  TableDescription d;
  d.name = t.name;
  for (const auto& f : t.forms) {
    if (currentSchemaVersion < f.from || currentSchemaVersion > f.to) continue;
    ColumnDescription c = f.column;
    if (c.customConstraint) {
      // A form that only exists in the later manner: take its parts apart again.
      QString def;
      QString cons;
      // For sort_order, "NOT NULL DEFAULT 0" gives nullable false, default "0" and no constraint.
      // customConstraint is cleared next, so the parts are not stated twice.
      splitLaterText(*c.customConstraint, c.nullable, def, cons);
      c.customConstraint.reset();
      c.defaultExpression = def;
      cons = earlierConstraint(cons);
      if (cons.startsWith(QLatin1String("PRIMARY KEY AUTOINCREMENT"))) c.autoIncrement = true;
      c.constraint = cons;
    }
    // The spanning forms keep their earlier text; find it for the column.
    if (c.constraint.isEmpty()) {
      for (const auto& e : t.forms) {
        if (e.column.name == c.name && !e.column.customConstraint && !e.column.constraint.isEmpty()) {
          c.constraint = e.column.constraint;
        }
      }
    }
    c.fieldName.clear();
    d.columns.push_back(std::move(c));
    // Covers devices, whose header names no key. It reads columns.back() because c has been moved
    // from by now.
    if (d.columns.back().autoIncrement) d.primaryKey = {d.columns.back().name};
  }
  // Runs after the columns, so a PRIMARY KEY in the header replaces a key taken from an
  // auto-increment column.
  for (const auto& k : t.constraints) {
    if (k.startsWith(QLatin1String("PRIMARY KEY"))) {
      d.primaryKey = keyColumns(k, QStringLiteral("PRIMARY KEY"));
    } else if (k.startsWith(QLatin1String("UNIQUE"))) {
      d.uniqueKeys.push_back(keyColumns(k, QStringLiteral("UNIQUE")));
    } else {
      d.tableConstraints << k;
    }
  }
  return d;
}

}  // namespace vadavuv::db::schema
