#pragma once

#include "features/explorer/sleep/sleep_explorer_state.h"
#include "features/explorer/sleep/sleep_side_list_rows.h"
#include "vadavuv_ui_library/context_menu/vadavuv_menu_item.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class QLabel;
class QListView;
class QStackedLayout;
class QTimer;
class QVariantAnimation;

namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvIconButton;
class VadavuvProgressIndicator;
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

  ui::VadavuvDenseTextField* filterField() const { return filter_; }
  QTimer* debounceTimer() const { return debounce_; }
  ui::VadavuvIconButton* refreshButton() const { return refresh_; }
  ui::VadavuvIconButton* expandCollapseButton() const { return expand_; }
  ui::VadavuvIconButton* sortButton() const { return sort_; }
  QListView* listView() const { return list_; }
  SleepSideListModel* model() const { return model_; }
  const QString& searchQuery() const { return searchQuery_; }
  QStringList shownMonthKeys() const;
  // The text in place of the list ("No sleep data", ...), empty while the list shows.
  QString emptyText() const;
  // Shown in place of the list while the nights load.
  ui::VadavuvProgressIndicator* loadingIndicator() const { return progress_; }
  bool isShowingLoading() const;

  // What a tap on a row does: a header opens or closes its month, a night joins or leaves the
  // workbench.
  void activateRow(int row);
  std::vector<ui::VadavuvMenuItem> contextMenuItems(int row);
  void showContextMenu(int row, const QPoint& globalPosition);

  // The night's date as its row and its details title show it.
  QString itemDate(const SleepSessionSearchResult& sleep) const override;

  // How much of a month's nights shows while it opens or closes (200 ms): 0 to 1 opening, 1 to 0
  // closing, 1 otherwise. A closing month keeps its rows until its animation ends.
  double monthReveal(const QString& month) const override;
  bool isMonthAnimating(const QString& month) const override { return monthAnimations_.count(month) > 0; }

  // The border a night's card shows now: its workbench colour, faded in over 300 ms when it
  // joins and out when it leaves; transparent out of the workbench.
  QColor borderColor(const QString& sleepId) const override;
  QVariantAnimation* borderAnimation(const QString& sleepId) const;
  // A night's card grows to 1.02 under the pointer and back, over 150 ms.
  double itemScale(const QString& sleepId) const override;
  QVariantAnimation* scaleAnimation(const QString& sleepId) const;
  const std::optional<QString>& hoveredSleepId() const { return hoveredSleep_; }
  // How far a month header has taken its hover colours (0 to 1, over 150 ms).
  double headerHover(const QString& month) const override;
  QVariantAnimation* headerHoverAnimation(const QString& month) const;
  const std::optional<QString>& hoveredMonth() const { return hoveredMonth_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateNightRows(const QString& id);
  void onSearchChanged();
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
  ui::VadavuvProgressIndicator* progress_ = nullptr;
  QListView* list_ = nullptr;
  // Where the last press on the list ended, in viewport coordinates.
  QPoint lastReleaseAt_;
  SleepSideListModel* model_ = nullptr;
  QTimer* debounce_ = nullptr;
  QString searchQuery_;
  bool filtered_ = false;
  std::map<QString, std::vector<std::size_t>> filteredByMonth_;
  QStringList filteredMonthKeys_;
  // What the matches above were found for.
  QString filteredText_;
  quint64 filteredListVersion_ = 0;
  bool filteredAscending_ = false;
  bool hasAutoExpanded_ = false;
  void animateMonth(const QString& month, bool opening);
  std::map<QString, QVariantAnimation*> monthAnimations_;
  std::map<QString, double> monthReveal_;
  std::set<QString> closingMonths_;
  std::set<QString> openShownMonths_;
  bool rowsShownOnce_ = false;
  quint64 rowsListVersion_ = 0;

  void updateBorderColors();
  void setHoveredSleep(const std::optional<QString>& id);
  void animateScale(const QString& id, double target);
  // The colour each night's border last aimed at; absent is transparent.
  std::map<QString, QColor> lastBorderColor_;
  std::map<QString, QVariantAnimation*> borderFades_;
  std::optional<QString> hoveredSleep_;
  std::map<QString, double> itemScale_;
  std::map<QString, QVariantAnimation*> scaleAnimations_;
  void setHoveredMonth(const std::optional<QString>& month);
  void animateHeaderHover(const QString& month, double target);
  std::optional<QString> hoveredMonth_;
  std::map<QString, double> headerHover_;
  std::map<QString, QVariantAnimation*> headerHoverAnimations_;
};

}  // namespace vadavuv::explorer
