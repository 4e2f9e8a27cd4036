#pragma once

#include "features/explorer/sleep/sleep_explorer_state.h"
#include "features/explorer/sleep/sleep_night_filter.h"
#include "features/explorer/sleep/sleep_side_list_motion.h"
#include "features/explorer/sleep/sleep_side_list_rows.h"
#include "vadavuv_ui_library/context_menu/vadavuv_menu_item.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QListView;
class QStackedLayout;
class QTimer;

namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvIconButton;
}  // namespace vadavuv::ui

namespace vadavuv::explorer {

// Opens a night's details page: id, integration, title.
using OpenSleepDetails = std::function<void(const QString& id, const QString& integration, const QString& title)>;

// The sleep explorer's left column: a filter field, refresh, expand/collapse all and the month
// order, and the nights by month. A tap on a night adds it to the workbench or takes it out; its
// menu opens details, adds it, or adds its whole month. The filter applies 300 ms after the last
// keystroke.
class SleepExplorerSideList : public QWidget, public SleepSideListLooks {
  Q_OBJECT

 public:
  SleepExplorerSideList(SleepExplorerState* state, OpenSleepDetails openDetails, QWidget* parent = nullptr);
  ~SleepExplorerSideList() override;

  // The months shown, in their order: those with a match while a filter is in force.
  QStringList shownMonthKeys() const;

  // What a tap on a row does: a header opens or closes its month, a night joins or leaves the
  // workbench.
  void activateRow(int row);
  std::vector<ui::VadavuvMenuItem> contextMenuItems(int row);

  // The night's date as its row and its details title show it.
  QString itemDate(const SleepSessionSearchResult& sleep) const override;
  double monthReveal(const QString& month) const override;
  bool isMonthAnimating(const QString& month) const override;
  QColor borderColor(const QString& sleepId) const override;
  double itemScale(const QString& sleepId) const override;
  double headerHover(const QString& month) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showContextMenu(int row, const QPoint& globalPosition);
  void buildList();
  void connectButtons();
  void repaintNight(const QString& id);
  void applyFilter(const QString& text);
  void rebuildRows();
  void updateSortButton();
  QStringList sortedMonthKeys() const;

  QPointer<SleepExplorerState> state_;
  OpenSleepDetails openDetails_;
  ui::VadavuvDenseTextField* filter_ = nullptr;
  ui::VadavuvIconButton* refresh_ = nullptr;
  ui::VadavuvIconButton* expand_ = nullptr;
  ui::VadavuvIconButton* sort_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  QLabel* empty_ = nullptr;
  QWidget* loading_ = nullptr;
  QListView* list_ = nullptr;
  // Where the last press on the list ended, in viewport coordinates.
  QPoint lastReleaseAt_;
  SleepSideListModel* model_ = nullptr;
  QTimer* debounce_ = nullptr;
  QString searchQuery_;
  SleepNightFilter matches_;
  bool hasAutoExpanded_ = false;
  quint64 rowsListVersion_ = 0;
  SleepMonthReveal* reveal_ = nullptr;
  SleepRowMotion* motion_ = nullptr;
};

}  // namespace vadavuv::explorer
