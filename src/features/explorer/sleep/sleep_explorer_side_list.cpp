#include "features/explorer/sleep/sleep_explorer_side_list.h"

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/loading_indicator/vadavuv_progress_indicator.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QTimer>
#include <QVariantAnimation>
#include "l10n/app_texts.h"

namespace vadavuv::explorer {

SleepExplorerSideList::SleepExplorerSideList(SleepExplorerState* state, OpenSleepDetails openDetails, QWidget* parent)
    : QWidget(parent), state_(state), openDetails_(std::move(openDetails)) {
  setObjectName(QStringLiteral("sleepExplorerSideList"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(8);
  ui::TextFieldOptions options;
  options.label = l10n::uiText(l10n::Text::sleepFilter);
  options.hint = l10n::uiText(l10n::Text::sleepFilterHint);
  filter_ = new ui::VadavuvDenseTextField(options, this);
  column->addWidget(filter_);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  refresh_ = new ui::VadavuvIconButton(ui::LucideIcon::refreshCw, 18, true, this);
  refresh_->setTooltipText(l10n::uiText(l10n::Text::sleepRefresh));
  expand_ = new ui::VadavuvIconButton(ui::LucideIcon::arrowUpDown, 18, true, this);
  expand_->setTooltipText(l10n::uiText(l10n::Text::sleepExpandCollapseAll));
  sort_ = new ui::VadavuvIconButton(ui::LucideIcon::arrowDown, 18, true, this);
  sort_->setObjectName(QStringLiteral("sleepSortButton"));
  buttons->addWidget(refresh_);
  buttons->addWidget(expand_);
  buttons->addWidget(sort_);
  buttons->addStretch(1);
  column->addLayout(buttons);

  stack_ = new QStackedLayout;
  empty_ = new QLabel(this);
  empty_->setTextFormat(Qt::PlainText);
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  loading_ = new QWidget(this);
  auto* loadingColumn = new QVBoxLayout(loading_);
  loadingColumn->addStretch(1);
  progress_ = new ui::VadavuvProgressIndicator(QString(), 0.0, loading_);
  progress_->setObjectName(QStringLiteral("sleepSideListProgress"));
  loadingColumn->addWidget(progress_);
  loadingColumn->addStretch(1);
  list_ = new QListView(this);
  list_->setObjectName(QStringLiteral("sleepSideListView"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setMouseTracking(true);
  list_->setUniformItemSizes(false);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  // Rows take the viewport's width; a vertical scroll bar must not make them scroll sideways.
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setResizeMode(QListView::Adjust);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  list_->viewport()->setAttribute(Qt::WA_Hover);
  model_ = new SleepSideListModel(this);
  list_->setModel(model_);
  list_->setItemDelegate(new SleepSideListDelegate(this, state, this));
  stack_->addWidget(empty_);
  stack_->addWidget(loading_);
  stack_->addWidget(list_);
  column->addLayout(stack_, 1);

  debounce_ = new QTimer(this);
  debounce_->setSingleShot(true);
  debounce_->setInterval(300);
  connect(debounce_, &QTimer::timeout, this, [this] {
    searchQuery_ = filter_->text();
    hasAutoExpanded_ = false;
    applyFilter(searchQuery_);
  });
  connect(filter_, &ui::VadavuvDenseTextField::textChanged, this, [this] { onSearchChanged(); });
  refresh_->setOnPressed([this] {
    if (!state_) return;
    // The filter follows the new list once it is in.
    QMetaObject::Connection* once = new QMetaObject::Connection;
    *once = connect(state_, &SleepExplorerState::sleepsLoaded, this, [this, once] {
      disconnect(*once);
      delete once;
      applyFilter(filter_->text());
    });
    state_->loadSleepSessions();
  });
  expand_->setOnPressed([this] {
    if (!state_) return;
    const QStringList shown = shownMonthKeys();
    if (static_cast<qsizetype>(state_->expandedMonths().size()) == shown.size()) {
      state_->collapseAllMonths();
    } else {
      state_->expandAllMonths();
    }
  });
  sort_->setOnPressed([this] {
    if (state_) state_->toggleSortOrder();
  });
  connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
    // Where the button was let go, not where the pointer is now (a touch, a synthetic press, or a
    // pointer that moved on before the view handled it).
    const QPoint at = lastReleaseAt_;
    const QRect rowRect = list_->visualRect(index);
    if (!index.data(SleepSideListModel::kIsHeaderRole).toBool() &&
        SleepSideListDelegate::menuButtonRect(rowRect).contains(at)) {
      showContextMenu(index.row(), list_->viewport()->mapToGlobal(SleepSideListDelegate::menuButtonRect(rowRect).topRight()));
      return;
    }
    activateRow(index.row());
  });
  connect(list_, &QListView::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex index = list_->indexAt(pos);
    if (!index.isValid() || index.data(SleepSideListModel::kIsHeaderRole).toBool()) return;
    QPoint global = list_->viewport()->mapToGlobal(pos);
    // Shifted up unless the pointer is near the window's bottom edge.
    if (window() && window()->mapFromGlobal(global).y() < window()->height() - 160) global.ry() -= 16;
    showContextMenu(index.row(), global);
  });
  if (state_) connect(state_, &SleepExplorerState::changed, this, [this] {
      updateSortButton();
      if (!filter_->text().isEmpty()) {
        applyFilter(filter_->text());
      } else {
        filtered_ = false;
        rebuildRows();
      }
      updateBorderColors();
    });
  list_->viewport()->installEventFilter(this);
  updateSortButton();
  rebuildRows();
  updateBorderColors();
}

void SleepExplorerSideList::updateSortButton() {
  // The tooltip and the arrow name the order in force.
  const bool ascending = state_ && state_->sortAscending();
  sort_->setIcon(ascending ? ui::LucideIcon::arrowUp : ui::LucideIcon::arrowDown);
  sort_->setTooltipText(ascending ? l10n::uiText(l10n::Text::sleepSortOldestFirst) : l10n::uiText(l10n::Text::sleepSortNewestFirst));
}

SleepExplorerSideList::~SleepExplorerSideList() { debounce_->stop(); }

void SleepExplorerSideList::onSearchChanged() { debounce_->start(); }

QStringList SleepExplorerSideList::sortedMonthKeys() const {
  QStringList keys;
  if (!state_) return keys;
  for (const auto& [key, list] : state_->sessionsByMonth()) keys << key;  // ascending already
  if (!state_->sortAscending()) std::reverse(keys.begin(), keys.end());
  return keys;
}

QStringList SleepExplorerSideList::shownMonthKeys() const {
  return !searchQuery_.isEmpty() && filtered_ ? filteredMonthKeys_ : sortedMonthKeys();
}

void SleepExplorerSideList::applyFilter(const QString& text) {
  if (!state_) return;
  auto kept = std::move(filteredByMonth_);
  auto keptKeys = std::move(filteredMonthKeys_);
  filteredByMonth_.clear();
  filteredMonthKeys_.clear();
  if (text.isEmpty()) {
    filtered_ = false;
    rebuildRows();
    return;
  }
  const QString lowered = text.toLower();
  // A notification that left the list, the text and the order alike (a night joining the
  // workbench) keeps the matches found before.
  const bool same = filtered_ && lowered == filteredText_ && filteredListVersion_ == state_->listVersion() &&
                    filteredAscending_ == state_->sortAscending();
  if (same) {
    filteredByMonth_ = std::move(kept);
    filteredMonthKeys_ = std::move(keptKeys);
  } else {
    const auto& all = state_->allSleeps();
    for (const auto& [key, list] : state_->sessionsByMonth()) {
      std::vector<std::size_t> matching;
      for (std::size_t i : list)
        if (sleepMatchesFilter(all[i], lowered)) matching.push_back(i);
      if (!matching.empty()) filteredByMonth_[key] = std::move(matching);
    }
    for (const QString& key : sortedMonthKeys())
      if (filteredByMonth_.count(key)) filteredMonthKeys_ << key;
  }
  filteredText_ = lowered;
  filteredListVersion_ = state_->listVersion();
  filteredAscending_ = state_->sortAscending();
  filtered_ = true;
  rebuildRows();
  if (!filteredMonthKeys_.isEmpty() && !hasAutoExpanded_) {
    hasAutoExpanded_ = true;
    if (!state_->expandedMonths().count(filteredMonthKeys_.front())) state_->toggleMonth(filteredMonthKeys_.front());
  }
}

void SleepExplorerSideList::rebuildRows() {
  if (!state_) return;
  if (state_->isLoading()) {
    stack_->setCurrentWidget(loading_);
    return;
  }
  const bool useFilter = !searchQuery_.isEmpty() && filtered_;
  const QStringList months = shownMonthKeys();
  if (months.isEmpty()) {
    if (state_->loadError())
      empty_->setText(l10n::uiText(l10n::Text::sleepLoadFailed) + *state_->loadError());
    else
      empty_->setText(!searchQuery_.isEmpty() ? l10n::uiText(l10n::Text::sleepNoMatch) : l10n::uiText(l10n::Text::sleepNoData));
    stack_->setCurrentWidget(empty_);
    model_->setRows({});
    return;
  }
  std::vector<SleepSideListModel::Row> rows;
  for (const QString& key : months) {
    const std::vector<std::size_t>* nights = nullptr;
    if (useFilter) {
      auto it = filteredByMonth_.find(key);
      if (it != filteredByMonth_.end()) nights = &it->second;
    } else {
      auto it = state_->sessionsByMonth().find(key);
      if (it != state_->sessionsByMonth().end()) nights = &it->second;
    }
    const bool open = state_->expandedMonths().count(key) > 0;
    if (rowsShownOnce_) {
      const bool wasOpen = openShownMonths_.count(key) > 0;
      if (open && !wasOpen) animateMonth(key, true);
      if (!open && wasOpen) animateMonth(key, false);
    }
    if (open) {
      openShownMonths_.insert(key);
    } else {
      openShownMonths_.erase(key);
    }
    rows.push_back({true, key, nights ? static_cast<int>(nights->size()) : 0, open, 0});
    if ((open || closingMonths_.count(key)) && nights)
      for (std::size_t i : *nights) rows.push_back({false, key, 0, false, i});
  }
  rowsShownOnce_ = true;
  // The same rows over the same list (a night joining the workbench): the view keeps its layout
  // and only the borders repaint.
  if (rows == model_->rows() && rowsListVersion_ == state_->listVersion() && stack_->currentWidget() == list_) return;
  rowsListVersion_ = state_->listVersion();
  // Keep the scroll position across a rebuild (a month opened, a night added).
  const int scroll = list_->verticalScrollBar() ? list_->verticalScrollBar()->value() : 0;
  model_->setRows(std::move(rows));
  if (list_->verticalScrollBar()) list_->verticalScrollBar()->setValue(scroll);
  stack_->setCurrentWidget(list_);
}

double SleepExplorerSideList::monthReveal(const QString& month) const {
  const auto it = monthReveal_.find(month);
  return it == monthReveal_.end() ? 1.0 : it->second;
}

void SleepExplorerSideList::animateMonth(const QString& month, bool opening) {
  double from = opening ? 0.0 : 1.0;
  if (auto running = monthAnimations_.find(month); running != monthAnimations_.end()) {
    // Reversed halfway: go on from where it stands.
    from = monthReveal(month);
    running->second->stop();
    running->second->deleteLater();
    monthAnimations_.erase(running);
  }
  if (opening) {
    closingMonths_.erase(month);
  } else {
    closingMonths_.insert(month);
  }
  monthReveal_[month] = from;
  auto* animation = new QVariantAnimation(this);
  animation->setDuration(200);
  animation->setEasingCurve(QEasingCurve::InOutCubic);
  animation->setStartValue(from);
  animation->setEndValue(opening ? 1.0 : 0.0);
  monthAnimations_[month] = animation;
  connect(animation, &QVariantAnimation::valueChanged, this, [this, month](const QVariant& v) {
    monthReveal_[month] = v.toDouble();
    list_->doItemsLayout();
    list_->viewport()->update();
  });
  connect(animation, &QVariantAnimation::finished, this, [this, month, animation, opening] {
    animation->deleteLater();
    monthAnimations_.erase(month);
    monthReveal_.erase(month);
    if (!opening) {
      // Closed: its rows go now.
      closingMonths_.erase(month);
      rebuildRows();
      return;
    }
    list_->doItemsLayout();
  });
  animation->start();
}

QColor SleepExplorerSideList::borderColor(const QString& sleepId) const {
  if (const auto fade = borderFades_.find(sleepId); fade != borderFades_.end())
    return fade->second->currentValue().value<QColor>();
  if (const auto last = lastBorderColor_.find(sleepId); last != lastBorderColor_.end()) return last->second;
  return QColor(Qt::transparent);
}

QVariantAnimation* SleepExplorerSideList::borderAnimation(const QString& sleepId) const {
  const auto it = borderFades_.find(sleepId);
  return it == borderFades_.end() ? nullptr : it->second;
}

void SleepExplorerSideList::updateNightRows(const QString& id) {
  // A fading border or a growing card repaints its own row, not the whole list: each frame of
  // a night joining the workbench otherwise painted every visible card again.
  if (!state_) {
    list_->viewport()->update();
    return;
  }
  const auto& rows = model_->rows();
  const auto& all = state_->allSleeps();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].header || rows[r].sleep >= all.size() || all[rows[r].sleep].id != id) continue;
    // The outline and the grown card reach a few pixels past the row.
    list_->viewport()->update(list_->visualRect(model_->index(static_cast<int>(r))).adjusted(-8, -8, 8, 8));
  }
}

void SleepExplorerSideList::updateBorderColors() {
  if (!state_) return;
  // Only nights whose aim can change: those on the workbench and those that were.
  std::set<QString> ids;
  for (const auto& night : state_->workbench()) ids.insert(night.id);
  for (const auto& [id, colour] : lastBorderColor_) ids.insert(id);
  for (const QString& id : ids) {
    std::optional<QColor> target;
    if (state_->isInWorkbench(id)) target = state_->getColorForSleep(id);
    const auto last = lastBorderColor_.find(id);
    const std::optional<QColor> previous = last == lastBorderColor_.end() ? std::nullopt : std::optional<QColor>(last->second);
    if (target == previous) continue;
    // Transparent ends keep the colour's hue, so the fade does not pass through grey.
    QColor from = previous ? *previous : (target ? *target : QColor(Qt::transparent));
    if (!previous) from.setAlpha(0);
    QColor to = target ? *target : from;
    if (!target) to.setAlpha(0);
    if (target) {
      lastBorderColor_[id] = *target;
    } else {
      lastBorderColor_.erase(id);
    }
    if (const auto running = borderFades_.find(id); running != borderFades_.end()) {
      running->second->stop();
      running->second->deleteLater();
      borderFades_.erase(running);
    }
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(300);
    fade->setEasingCurve(QEasingCurve::InOutCubic);
    fade->setStartValue(from);
    fade->setEndValue(to);
    borderFades_[id] = fade;
    connect(fade, &QVariantAnimation::valueChanged, list_->viewport(), [this, id] { updateNightRows(id); });
    connect(fade, &QVariantAnimation::finished, this, [this, id, fade] {
      fade->deleteLater();
      if (const auto it = borderFades_.find(id); it != borderFades_.end() && it->second == fade) borderFades_.erase(it);
      updateNightRows(id);
    });
    fade->start();
  }
}

double SleepExplorerSideList::itemScale(const QString& sleepId) const {
  const auto it = itemScale_.find(sleepId);
  return it == itemScale_.end() ? 1.0 : it->second;
}

QVariantAnimation* SleepExplorerSideList::scaleAnimation(const QString& sleepId) const {
  const auto it = scaleAnimations_.find(sleepId);
  return it == scaleAnimations_.end() ? nullptr : it->second;
}

bool SleepExplorerSideList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport()) {
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::HoverMove:
      case QEvent::HoverEnter: {
        const QPoint at = event->type() == QEvent::MouseMove ? static_cast<QMouseEvent*>(event)->position().toPoint()
                                                              : static_cast<QHoverEvent*>(event)->position().toPoint();
        const QModelIndex index = list_->indexAt(at);
        std::optional<QString> id, month;
        if (index.isValid() && state_ && !index.data(SleepSideListModel::kIsHeaderRole).toBool()) {
          const std::size_t i = index.data(SleepSideListModel::kSleepIndexRole).toULongLong();
          if (i < state_->allSleeps().size()) id = state_->allSleeps()[i].id;
        } else if (index.isValid()) {
          month = index.data(SleepSideListModel::kMonthKeyRole).toString();
        }
        setHoveredSleep(id);
        setHoveredMonth(month);
        break;
      }
      case QEvent::MouseButtonRelease:
        lastReleaseAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        break;
      case QEvent::Leave:
      case QEvent::HoverLeave:
        setHoveredSleep(std::nullopt);
        setHoveredMonth(std::nullopt);
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SleepExplorerSideList::setHoveredSleep(const std::optional<QString>& id) {
  if (id == hoveredSleep_) return;
  if (hoveredSleep_) animateScale(*hoveredSleep_, 1.0);
  hoveredSleep_ = id;
  if (id) animateScale(*id, 1.02);
}

double SleepExplorerSideList::headerHover(const QString& month) const {
  const auto it = headerHover_.find(month);
  return it == headerHover_.end() ? 0.0 : it->second;
}

QVariantAnimation* SleepExplorerSideList::headerHoverAnimation(const QString& month) const {
  const auto it = headerHoverAnimations_.find(month);
  return it == headerHoverAnimations_.end() ? nullptr : it->second;
}

void SleepExplorerSideList::setHoveredMonth(const std::optional<QString>& month) {
  if (month == hoveredMonth_) return;
  if (hoveredMonth_) animateHeaderHover(*hoveredMonth_, 0.0);
  hoveredMonth_ = month;
  if (month) animateHeaderHover(*month, 1.0);
}

void SleepExplorerSideList::animateHeaderHover(const QString& month, double target) {
  const double from = headerHover(month);
  if (const auto running = headerHoverAnimations_.find(month); running != headerHoverAnimations_.end()) {
    running->second->stop();
    running->second->deleteLater();
    headerHoverAnimations_.erase(running);
  }
  if (from == target) return;
  auto* fade = new QVariantAnimation(this);
  fade->setDuration(150);
  fade->setEasingCurve(QEasingCurve::InOutCubic);
  fade->setStartValue(from);
  fade->setEndValue(target);
  headerHoverAnimations_[month] = fade;
  headerHover_[month] = from;
  connect(fade, &QVariantAnimation::valueChanged, this, [this, month](const QVariant& v) {
    headerHover_[month] = v.toDouble();
    list_->viewport()->update();
  });
  connect(fade, &QVariantAnimation::finished, this, [this, month, fade, target] {
    fade->deleteLater();
    if (const auto it = headerHoverAnimations_.find(month); it != headerHoverAnimations_.end() && it->second == fade)
      headerHoverAnimations_.erase(it);
    if (target == 0.0) headerHover_.erase(month);
    list_->viewport()->update();
  });
  fade->start();
}

void SleepExplorerSideList::animateScale(const QString& id, double target) {
  const double from = itemScale(id);
  if (const auto running = scaleAnimations_.find(id); running != scaleAnimations_.end()) {
    running->second->stop();
    running->second->deleteLater();
    scaleAnimations_.erase(running);
  }
  if (from == target) return;
  auto* grow = new QVariantAnimation(this);
  grow->setDuration(150);
  grow->setEasingCurve(QEasingCurve::OutCubic);
  grow->setStartValue(from);
  grow->setEndValue(target);
  scaleAnimations_[id] = grow;
  itemScale_[id] = from;
  connect(grow, &QVariantAnimation::valueChanged, this, [this, id](const QVariant& v) {
    itemScale_[id] = v.toDouble();
    updateNightRows(id);
  });
  connect(grow, &QVariantAnimation::finished, this, [this, id, grow, target] {
    grow->deleteLater();
    if (const auto it = scaleAnimations_.find(id); it != scaleAnimations_.end() && it->second == grow) scaleAnimations_.erase(it);
    if (target == 1.0) itemScale_.erase(id);
    updateNightRows(id);
  });
  grow->start();
}

bool SleepExplorerSideList::isShowingLoading() const { return stack_->currentWidget() == loading_; }

QString SleepExplorerSideList::emptyText() const { return stack_->currentWidget() == empty_ ? empty_->text() : QString(); }

QString SleepExplorerSideList::itemDate(const SleepSessionSearchResult& sleep) const {
  const QString pattern = sleepItemDatePattern(ui::DateFormatHelper::activePattern(this));
  return ui::DateFormatter(pattern).format(sleep.date);
}

void SleepExplorerSideList::activateRow(int row) {
  if (!state_ || row < 0 || row >= static_cast<int>(model_->rows().size())) return;
  const auto r = model_->rows()[static_cast<std::size_t>(row)];
  if (r.header) {
    state_->toggleMonth(r.month);
    return;
  }
  const QString id = state_->allSleeps()[r.sleep].id;
  if (state_->isInWorkbench(id)) {
    state_->removeFromWorkbench(id);
  } else {
    state_->addToWorkbench(id);
  }
}

std::vector<ui::VadavuvMenuItem> SleepExplorerSideList::contextMenuItems(int row) {
  std::vector<ui::VadavuvMenuItem> items;
  if (!state_ || row < 0 || row >= static_cast<int>(model_->rows().size())) return items;
  const auto r = model_->rows()[static_cast<std::size_t>(row)];
  if (r.header) return items;
  const SleepSessionSearchResult sleep = state_->allSleeps()[r.sleep];
  // The month's nights as the row shows them (the matching ones while a filter is in force).
  QStringList monthIds;
  for (const auto& other : model_->rows())
    if (!other.header && other.month == r.month) monthIds << state_->allSleeps()[other.sleep].id;
  QPointer<SleepExplorerState> state = state_;
  const QString title = l10n::uiText(l10n::Text::sleepTitlePrefix) + itemDate(sleep);
  const auto item = [](ui::LucideIcon icon, const QString& label, std::function<void()> onTap) {
    ui::VadavuvMenuItem i;
    i.icon = icon;
    i.label = label;
    i.onTap = std::move(onTap);
    return i;
  };
  items.push_back(item(ui::LucideIcon::externalLink, l10n::uiText(l10n::Text::sleepOpenDetails), [this, sleep, title] {
    if (openDetails_) openDetails_(sleep.id, sleep.integration, title);
  }));
  items.push_back(item(ui::LucideIcon::plus, l10n::uiText(l10n::Text::sleepAddToWorkbench), [state, id = sleep.id] {
    if (state) state->addToWorkbench(id);
  }));
  items.push_back(item(ui::LucideIcon::plus, l10n::uiText(l10n::Text::sleepAddAllFromMonth), [state, monthIds] {
                     // One after another, each awaited, so the workbench keeps the month's order.
                     auto next = std::make_shared<std::function<void(int)>>();
                     *next = [state, monthIds, weak = std::weak_ptr<std::function<void(int)>>(next)](int i) {
                       auto self = weak.lock();
                       if (!self || !state || i >= monthIds.size()) return;
                       state->addToWorkbench(monthIds[i], [self, i] { (*self)(i + 1); });
                     };
                     (*next)(0);
  }));
  return items;
}

void SleepExplorerSideList::showContextMenu(int row, const QPoint& globalPosition) {
  const auto items = contextMenuItems(row);
  if (items.empty()) return;
  const QPoint inWindow = window()->mapFromGlobal(globalPosition);
  (void)ui::showVadavuvContextMenu(this, items, QRect(inWindow, QSize(1, 1)));
}

}  // namespace vadavuv::explorer
