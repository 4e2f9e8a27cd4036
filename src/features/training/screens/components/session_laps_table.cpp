/*
 * Turns a session's laps into a table whose optional columns can be added and removed while it is
 * open. The column definitions are built once from the laps and the display units, and each
 * carries a header, an availability flag and a function that formats one cell. The widget keeps an
 * ordered list of visible column ids; adding or removing a column edits that list and then
 * rebuilds the controls and the cells from it. Widths are fitted at the end of a rebuild and again
 * when the viewport is resized. The ids tie definitions, visible list and controls together, so
 * their spelling must match everywhere.
 */
#include "features/training/screens/components/session_laps_table.h"

#include "common_components/widgets/column_chip/column_chip.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "features/training/screens/details_view/session_laps.h"
#include "features/training/model/session_model.h"
#include "features/training/model/session_sports.h"
#include "features/training/efficiency/efficiency_calculator.h"
#include "features/training/screens/components/metric_statistics_table.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QEvent>
#include <QLayoutItem>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

QString whole(qint64 v) { return QString::number(v); }

// False for an empty list, so a column whose availability rests on this test is not offered when
// there are no laps.
bool anyLap(const std::vector<Lap>& laps, const std::function<bool(const Lap&)>& test) {
  return std::any_of(laps.begin(), laps.end(), test);
}

// Swims are paced per 100 m (or yd); the table's pace column is then per 100 for every lap.
bool swimLaps(const std::vector<Lap>& laps) {
  // all_of is true for an empty list, hence the separate test. A single lap of another sport gives
  // false, and the pace column then uses the ordinary pace unit for the swims too.
  return !laps.empty() && std::all_of(laps.begin(), laps.end(), [](const Lap& l) { return isSwimType(l.type); });
}

}  // namespace

// The cell functions outlive this call, so they capture the units by value. Availability is
// decided here over the whole list: nine flat laps and one with ascent still make the ascent
// column available. The order of the pushes is also the order in which addableColumnIds offers the
// columns.
std::vector<LapTableColumn> defineLapColumns(const std::vector<Lap>& laps, const DisplayUnits& units) {
  const QString dist = units.distanceUnit();
  const QString speed = units.speedUnit();
  // Lap rows keep their own speeds in m/s.
  const auto lapSpeed = [units](double metresPerSecond) { return units.speed(metresPerSecond * 3.6); };
  std::vector<LapTableColumn> c;
  c.push_back({QStringLiteral("index"), QStringLiteral("#"), true,
               [](const Lap&, std::size_t i) { return QString::number(i + 1); }});
  c.push_back({QStringLiteral("duration"), l10n::uiText(l10n::MetricsText::metricFieldDuration), true,
               [](const Lap& l, std::size_t) { return ui::prettyFormat(l.duration); }});
  c.push_back({QStringLiteral("distance"), l10n::uiText(l10n::SessionText::lapsDistance).arg(dist), true,
               [units](const Lap& l, std::size_t) { return ui::toFixed(units.distance(l.totalDistance), 2); }});
  c.push_back({QStringLiteral("avgHr"), l10n::uiText(l10n::SessionText::lapsAvgHr), true,
               [](const Lap& l, std::size_t) { return whole(l.hrAverage); }});
  c.push_back({QStringLiteral("maxHr"), l10n::uiText(l10n::SessionText::lapsMaxHr), true,
               [](const Lap& l, std::size_t) { return whole(l.hrMax); }});
  c.push_back({QStringLiteral("avgSpeed"), l10n::uiText(l10n::SessionText::lapsAvgSpeed).arg(speed), true,
               [units](const Lap& l, std::size_t) {
                 // The average comes from time and distance, not from a stored speed: 5 distance
                 // units in 1500 s give 5 / (1500 / 3600) = 12.0 per hour. The check below also
                 // keeps a zero out of the divisor.
                 const qint64 secs = wholeSeconds(l.duration);
                 // A lap shorter than a second has no meaningful average.
                 if (secs <= 0) return QStringLiteral("-");
                 return ui::toFixed(units.distance(l.totalDistance) / (static_cast<double>(secs) / 3600.0), 1);
               }});
  // The lap's time over its distance; a rest lap (no distance) has no pace.
  const bool swim = swimLaps(laps);
  // Available once one lap that is not a ride has a distance. The sport is not looked at again in
  // the cell, so a ride among such laps gets a pace as well.
  c.push_back({QStringLiteral("avgPace"),
               l10n::uiText(l10n::SessionText::lapsAvgPace).arg(swim ? units.swimPaceUnit() : units.paceUnit()),
               anyLap(laps, [](const Lap& l) { return !EfficiencyCalculator::isCyclingType(l.type) && l.totalDistance > 0; }),
               [units, swim](const Lap& l, std::size_t) {
                 const double pace = paceOverTimeAndDistance(l.duration, l.totalDistance);
                 // Written as a negation so that a NaN pace also ends as a dash; a test for pace
                 // <= 0 would let it through.
                 if (!(pace > 0)) return QStringLiteral("-");
                 // The formatter wants seconds. The swim conversion already returns them, while
                 // units.pace returns minutes: 5.5 becomes 330.
                 return formatPaceSeconds(swim ? units.swimPaceSeconds(pace) : units.pace(pace) * 60.0);
               }});
  // The stored maximum is in m/s and units.speed takes km/h, so 10 m/s goes in as 36.
  c.push_back({QStringLiteral("maxSpeed"), l10n::uiText(l10n::SessionText::lapsMaxSpeed).arg(speed), true,
               [lapSpeed](const Lap& l, std::size_t) { return ui::toFixed(lapSpeed(l.speedMax), 1); }});
  // Steps a minute when every lap with a cadence is a run; revolutions otherwise.
  const bool runs = anyLap(laps, [](const Lap& l) { return l.cadenceAverage > 0; }) &&
                    !anyLap(laps, [](const Lap& l) { return l.cadenceAverage > 0 && !isRunningCadenceType(l.type); });
  // Laps without a cadence do not count in the test above. When no lap has one, its first half
  // fails and the header reads rpm.
  const QString cadenceUnit = runs ? QStringLiteral("spm") : QStringLiteral("rpm");
  c.push_back({QStringLiteral("avgCadence"), l10n::uiText(l10n::SessionText::lapsAvgCadence).arg(cadenceUnit), true,
               [units](const Lap& l, std::size_t) { return ui::toFixed(units.cadence(l.cadenceAverage, l.type), 0); }});
  c.push_back({QStringLiteral("maxCadence"), l10n::uiText(l10n::SessionText::lapsMaxCadence).arg(cadenceUnit), true,
               [units](const Lap& l, std::size_t) { return ui::toFixed(units.cadence(l.cadenceMax, l.type), 0); }});
  c.push_back({QStringLiteral("calories"), l10n::uiText(l10n::SessionText::lapsCalories), true,
               [](const Lap& l, std::size_t) { return whole(l.caloriesTotal); }});
  c.push_back({QStringLiteral("ascent"), l10n::uiText(l10n::SessionText::lapsAscent).arg(units.elevationUnit()),
               anyLap(laps, [](const Lap& l) { return l.ascentTotal > 0; }),
               [units](const Lap& l, std::size_t) { return ui::toFixed(units.elevation(l.ascentTotal), 0); }});
  c.push_back({QStringLiteral("descent"), l10n::uiText(l10n::SessionText::lapsDescent).arg(units.elevationUnit()),
               anyLap(laps, [](const Lap& l) { return l.descentTotal > 0; }),
               [units](const Lap& l, std::size_t) { return ui::toFixed(units.elevation(l.descentTotal), 0); }});
  // Some laps may lack power while others have it. Those cells show a dash, so that a missing
  // value is not read as a measured 0; the ascent and descent cells do print 0.
  c.push_back({QStringLiteral("avgPower"), l10n::uiText(l10n::SessionText::lapsAvgPower),
               anyLap(laps, [](const Lap& l) { return l.powerAverage > 0; }),
               [](const Lap& l, std::size_t) {
                 return l.powerAverage > 0 ? ui::toFixed(l.powerAverage, 0) : QStringLiteral("-");
               }});
  c.push_back({QStringLiteral("maxPower"), l10n::uiText(l10n::SessionText::lapsMaxPower),
               anyLap(laps, [](const Lap& l) { return l.powerMax > 0; }),
               [](const Lap& l, std::size_t) { return l.powerMax > 0 ? ui::toFixed(l.powerMax, 0) : QStringLiteral("-"); }});
  return c;
}

// Guards the columns in two places: removeColumn ignores these ids, and rebuild makes no chip for
// them.
bool isFixedLapColumn(const QString& id) {
  return id == QStringLiteral("index") || id == QStringLiteral("duration") || id == QStringLiteral("distance");
}

// A wide table of runs with ascent but no descent or power starts with eight columns: the three
// fixed ones, four for heart rate and speed, and ascent. The returned order is the order on
// screen.
QStringList defaultVisibleLapColumns(const std::vector<LapTableColumn>& columns, bool narrow, bool swim) {
  QStringList ids{QStringLiteral("index"), QStringLiteral("duration"), QStringLiteral("distance")};
  // A swimmer reads a lap by its pace per 100 first.
  if (swim) ids << QStringLiteral("avgPace");
  // Comes after the swim test, so a narrow swim table starts with four columns and other narrow
  // ones with three.
  if (narrow) return ids;
  ids << QStringLiteral("avgHr") << QStringLiteral("maxHr") << QStringLiteral("avgSpeed") << QStringLiteral("maxSpeed");
  for (const char* id : {"ascent", "descent", "avgPower", "maxPower"}) {
    for (const auto& col : columns) {
      if (col.id == QLatin1String(id) && col.isAvailable) ids << col.id;
    }
  }
  return ids;
}

// columns_ is computed from laps_ in the initializer list. Members are initialized in the order of
// their declaration, so laps_ must stay declared before columns_ in the class.
SessionLapsTable::SessionLapsTable(const TrainingSession& session, const DisplayUnits& units, bool narrow,
                                   QWidget* parent)
    : QWidget(parent), laps_(flattenedLaps(session)), columns_(defineLapColumns(laps_, units)), narrow_(narrow) {
  setObjectName(QStringLiteral("sessionLapsTable"));
  visibleColumnIds_ = defaultVisibleLapColumns(columns_, narrow, swimLaps(laps_));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  controls_ = new QWidget(this);
  // The chips wrap, so many columns never make the page wider than its window.
  auto* controlsRow = new ui::FlowLayout(controls_, 8, 8);
  controlsRow->setContentsMargins(0, 0, 0, 0);
  column->addWidget(controls_);
  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("lapsTable"));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setFocusPolicy(Qt::NoFocus);
  table_->setAlternatingRowColors(true);
  table_->verticalHeader()->setVisible(false);
  // Columns are never narrower than their header; when they do not fit, the table scrolls.
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Fixed sections cannot be dragged by the user; the widths come from fitColumns alone.
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setTextElideMode(Qt::ElideNone);
  table_->setMaximumHeight(400);
  // The viewport's own resize: the table's comes before its viewport has the new width.
  table_->viewport()->installEventFilter(this);
  column->addWidget(table_);
  // Must stay last: it uses the layout, the controls, the table and the visible ids set up above.
  rebuild();
}

bool SessionLapsTable::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed. It still goes to the base class and on to the viewport, which
  // needs it for its own layout.
  if (watched == table_->viewport() && event->type() == QEvent::Resize) fitColumns();
  return QWidget::eventFilter(watched, event);
}

// Works in two passes. The first finds the width each column needs for its header and its widest
// cell, the second hands out what is left of the viewport. With no room to spare the needed widths
// stand.
void SessionLapsTable::fitColumns() {
  QHeaderView* header = table_->horizontalHeader();
  const int count = table_->columnCount();
  if (count == 0) return;
  std::vector<int> natural(static_cast<std::size_t>(count));
  int total = 0;
  for (int c = 0; c < count; ++c) {
    const bool index = c == 0 && visibleColumnIds_.value(0) == QStringLiteral("index");
    int widest = header->sectionSizeHint(c);
    for (int r = 0; r < table_->rowCount(); ++r) {
      // The 16 px are room around the text. A 50 px text under a header hint of 60 gives 66, and
      // 74 with the 8 px added below.
      if (const QTableWidgetItem* item = table_->item(r, c))
        widest = std::max(widest, table_->fontMetrics().horizontalAdvance(item->text()) + 16);
    }
    // The position column gets 40 px whatever was measured for it.
    natural[static_cast<std::size_t>(c)] = index ? 40 : widest + 8;
    total += natural[static_cast<std::size_t>(c)];
  }
  // Room to spare goes to the columns after the position, evenly.
  const int spare = table_->viewport()->width() - total;
  const bool indexFirst = visibleColumnIds_.value(0) == QStringLiteral("index");
  const int growing = count - (indexFirst ? 1 : 0);
  for (int c = 0; c < count; ++c) {
    int width = natural[static_cast<std::size_t>(c)];
    if (spare > 0 && growing > 0 && !(indexFirst && c == 0)) {
      const int k = c - (indexFirst ? 1 : 0);
      // The remainder of the division goes out one pixel at a time from the left, so the columns
      // fill the viewport exactly: 11 px over three columns become 4, 4 and 3.
      width += spare / growing + (k < spare % growing ? 1 : 0);
    }
    table_->setColumnWidth(c, width);
  }
}

// Follows the order of the definitions, not the order in which columns were removed, so a removed
// column returns to its old place in the drop-down.
QStringList SessionLapsTable::addableColumnIds() const {
  QStringList ids;
  for (const auto& c : columns_) {
    if (c.isAvailable && !isFixedLapColumn(c.id) && !visibleColumnIds_.contains(c.id)) ids << c.id;
  }
  return ids;
}

void SessionLapsTable::addColumn(const QString& id) {
  if (visibleColumnIds_.contains(id)) return;
  // Appended, so a new column appears at the right end of the table. The early return above keeps
  // an id from being listed, and so drawn, twice.
  visibleColumnIds_ << id;
  rebuild();
}

void SessionLapsTable::removeColumn(const QString& id) {
  if (isFixedLapColumn(id)) return;
  visibleColumnIds_.removeAll(id);
  rebuild();
}

// Rebuilds the controls and the table from visibleColumnIds_ and keeps nothing of the earlier
// widgets but the table itself. Callers change the list first and then call this.
void SessionLapsTable::rebuild() {
  QLayout* row = controls_->layout();
  while (QLayoutItem* item = row->takeAt(0)) {
    // Deleting a layout item does not delete its widget, so both need their own call. The widget
    // goes later because one of its own signals may still be on the stack.
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  const auto headerOf = [this](const QString& id) {
    for (const auto& c : columns_) {
      if (c.id == id) return c.header;
    }
    return id;
  };
  // The narrow drop-down sits in the outer layout, so the loop over the chip row does not reach
  // it.
  if (narrowAdd_) {
    narrowAdd_->deleteLater();
    narrowAdd_ = nullptr;
  }
  const QStringList addable = addableColumnIds();
  if (!addable.isEmpty()) {
    QStringList labels;
    for (const auto& id : addable) labels << headerOf(id);
    auto* dropdown = new ui::VadavuvDropdownButton(labels, -1, l10n::uiText(l10n::SessionText::lapsAddColumn), {},
                                                   narrow_ ? std::nullopt : std::optional<int>(140),
                                                   narrow_ ? this : controls_);
    dropdown->setObjectName(QStringLiteral("addColumnDropdown"));
    // The index refers to the labels of this build, so the matching id list is captured by value.
    // Looking it up in a fresh list could pick another column.
    dropdown->setOnChanged([this, addable](int index) {
      if (index < 0 || index >= addable.size()) return;
      const QString id = addable[index];
      // The drop-down goes away with the rebuild; add after the choice has been delivered.
      QMetaObject::invokeMethod(this, [this, id] { addColumn(id); }, Qt::QueuedConnection);
    });
    if (narrow_) {
      narrowAdd_ = dropdown;
      // The cast relies on the constructor having installed a QVBoxLayout. Position 0 puts the
      // drop-down above the chips.
      static_cast<QVBoxLayout*>(layout())->insertWidget(0, dropdown);
    } else {
      row->addWidget(dropdown);
    }
  }
  for (const auto& id : visibleColumnIds_) {
    if (isFixedLapColumn(id)) continue;
    auto* chip = new ui::components::ColumnChip(headerOf(id), [this, id] {
      // Queued like the drop-down's choice: the removal rebuilds the row and with it the chip
      // whose callback is running.
      QMetaObject::invokeMethod(this, [this, id] { removeColumn(id); }, Qt::QueuedConnection);
    }, false, controls_);
    chip->setObjectName(QStringLiteral("chip_") + id);
    row->addWidget(chip);
  }

  std::vector<const LapTableColumn*> shown;
  // The visible ids drive the outer loop so that columns appear in the order they were added. The
  // pointers go into columns_, which does not change during a rebuild.
  for (const auto& id : visibleColumnIds_) {
    for (const auto& c : columns_) {
      if (c.id == id) shown.push_back(&c);
    }
  }
  // Deletes the old items and headers. The table takes ownership of the new items through setItem.
  table_->clear();
  table_->setColumnCount(static_cast<int>(shown.size()));
  table_->setRowCount(static_cast<int>(laps_.size()));
  QStringList headers;
  for (const auto* c : shown) headers << c->header;
  table_->setHorizontalHeaderLabels(headers);
  const QFont cellFont = ui::currentTheme().bodyMedium.font();
  for (std::size_t r = 0; r < laps_.size(); ++r) {
    for (std::size_t c = 0; c < shown.size(); ++c) {
      auto* item = new QTableWidgetItem(shown[c]->cell(laps_[r], r));
      item->setFont(cellFont);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  // Has to follow the filling, since the widths are measured from the texts in the cells.
  fitColumns();
  const int rowsHeight = table_->horizontalHeader()->sizeHint().height() +
                         static_cast<int>(laps_.size()) * table_->verticalHeader()->defaultSectionSize() + 4 +
                         (table_->horizontalScrollBar()->isVisible() ? table_->horizontalScrollBar()->sizeHint().height() : 0);
  // With a 30 px header and 30 px rows, 5 laps ask for 30 + 150 + 4 = 184 px without a scroll bar.
  // 20 laps would ask for 634 and get 400, the maximum set in the constructor, and then scroll.
  table_->setMinimumHeight(std::min(400, rowsHeight));
}

}  // namespace vadavuv::training

#include "moc_session_laps_table.cpp"
