#pragma once

#include "features/training/screens/details_view/display_units.h"
#include "features/training/model/lap_model.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QTableWidget;
class QHBoxLayout;

namespace vadavuv::training {

struct TrainingSession;

// One column the laps table can show.
struct LapTableColumn {
  QString id;
  QString header;
  bool isAvailable = true;  // makes sense for these laps
  std::function<QString(const Lap& lap, std::size_t position)> cell;
};

// The 15 column definitions, headers and conversions in the display unit.
std::vector<LapTableColumn> defineLapColumns(const std::vector<Lap>& laps, const DisplayUnits& units);
// "index", "duration", "distance" are always shown and cannot be removed.
bool isFixedLapColumn(const QString& id);
// The columns shown first: the fixed ones on a narrow window, else the common ones and the
// ascent, descent and power columns these laps have; a swim's laps add their pace to both.
QStringList defaultVisibleLapColumns(const std::vector<LapTableColumn>& columns, bool narrow, bool swim = false);

// The laps of a session in a table whose optional columns are added from a drop-down and
// removed through chips.
class SessionLapsTable : public QWidget {
  Q_OBJECT

 public:
  SessionLapsTable(const TrainingSession& session, const DisplayUnits& units, bool narrow, QWidget* parent = nullptr);

  QStringList addableColumnIds() const;
  void addColumn(const QString& id);
  void removeColumn(const QString& id);
  QTableWidget* table() const { return table_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  void fitColumns();

  std::vector<Lap> laps_;
  std::vector<LapTableColumn> columns_;
  QStringList visibleColumnIds_;
  bool narrow_ = false;
  QWidget* controls_;
  // On a narrow window "Add column" stands above the chips at the table's width.
  QWidget* narrowAdd_ = nullptr;
  QTableWidget* table_;
};

}  // namespace vadavuv::training
