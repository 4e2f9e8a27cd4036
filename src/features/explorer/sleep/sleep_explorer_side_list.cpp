/*
 * Builds the column of nights and turns taps, typing and hovers into calls on SleepExplorerState.
 * A tap or a button changes the state, the state emits `changed`, and the handler set in the
 * constructor applies the filter again and has rebuildRows make the header and night rows for the
 * model. Typed text first waits in a debounce timer before it reaches applyFilter. Rows refer to
 * nights by index into allSleeps(), so they hold only for the list they were built from. Two
 * helpers, made once the view exists, keep the animation values behind the row looks.
 */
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
#include "l10n/texts/sleep_texts.h"

namespace vadavuv::explorer {

SleepExplorerSideList::SleepExplorerSideList(SleepExplorerState* state, OpenSleepDetails openDetails, QWidget* parent)
    : QWidget(parent), state_(state), openDetails_(std::move(openDetails)) {
  setObjectName(QStringLiteral("sleepExplorerSideList"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(8);
  ui::TextFieldOptions options;
  options.label = l10n::uiText(l10n::SleepText::sleepFilter);
  options.hint = l10n::uiText(l10n::SleepText::sleepFilterHint);
  filter_ = new ui::VadavuvDenseTextField(options, this);
  filter_->setObjectName(QStringLiteral("sleepFilterField"));
  column->addWidget(filter_);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  refresh_ = new ui::VadavuvIconButton(ui::LucideIcon::refreshCw, 18, true, this);
  refresh_->setObjectName(QStringLiteral("sleepRefreshButton"));
  refresh_->setTooltipText(l10n::uiText(l10n::SleepText::sleepRefresh));
  expand_ = new ui::VadavuvIconButton(ui::LucideIcon::arrowUpDown, 18, true, this);
  expand_->setObjectName(QStringLiteral("sleepExpandCollapseButton"));
  expand_->setTooltipText(l10n::uiText(l10n::SleepText::sleepExpandCollapseAll));
  sort_ = new ui::VadavuvIconButton(ui::LucideIcon::arrowDown, 18, true, this);
  sort_->setObjectName(QStringLiteral("sleepSortButton"));
  buttons->addWidget(refresh_);
  buttons->addWidget(expand_);
  buttons->addWidget(sort_);
  buttons->addStretch(1);
  column->addLayout(buttons);
  buildList();
  column->addLayout(stack_, 1);
  // Both helpers take list_, so they come after buildList, and before the first rebuildRows, which
  // asks reveal_ about each month.
  reveal_ = new SleepMonthReveal(list_, [this] { rebuildRows(); }, this);
  motion_ = new SleepRowMotion(list_, [this](const QString& id) { repaintNight(id); }, this);

  debounce_ = new QTimer(this);
  debounce_->setObjectName(QStringLiteral("sleepFilterDebounce"));
  // Each keystroke starts the single shot again: keys at 0, 100 and 200 ms give one filter run at
  // 500 ms.
  debounce_->setSingleShot(true);
  debounce_->setInterval(300);
  connect(debounce_, &QTimer::timeout, this, [this] {
    // The query in force changes only here, so it can lag behind the field. Clearing the flag lets
    // the new query open its first matching month once.
    searchQuery_ = filter_->text();
    hasAutoExpanded_ = false;
    applyFilter(searchQuery_);
  });
  connect(filter_, &ui::VadavuvDenseTextField::textChanged, debounce_, qOverload<>(&QTimer::start));
  connectButtons();
  if (state_) connect(state_, &SleepExplorerState::changed, this, [this] {
      updateSortButton();
      // The matches are made anew on each change, because they hold indices into allSleeps() and a
      // reload can give an index to another night.
      if (!filter_->text().isEmpty()) {
        applyFilter(filter_->text());
      } else {
        matches_.clear();
        rebuildRows();
      }
      if (state_) motion_->followWorkbench(*state_);
    });
  // In an item view the mouse and hover events go to the viewport, not to the view itself.
  list_->viewport()->installEventFilter(this);
  updateSortButton();
  rebuildRows();
  if (state_) motion_->followWorkbench(*state_);
}

// The list of nights, with the text that stands in for it and the progress while the nights load.
void SleepExplorerSideList::buildList() {
  stack_ = new QStackedLayout;
  empty_ = new QLabel(this);
  empty_->setObjectName(QStringLiteral("sleepSideListEmpty"));
  // The text can end in an exception's message; as plain text, markup characters in it are shown
  // as they are.
  empty_->setTextFormat(Qt::PlainText);
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  loading_ = new QWidget(this);
  loading_->setObjectName(QStringLiteral("sleepSideListLoading"));
  auto* loadingColumn = new QVBoxLayout(loading_);
  loadingColumn->addStretch(1);
  auto* progress = new ui::VadavuvProgressIndicator(QString(), 0.0, loading_);
  progress->setObjectName(QStringLiteral("sleepSideListProgress"));
  loadingColumn->addWidget(progress);
  loadingColumn->addStretch(1);
  list_ = new QListView(this);
  list_->setObjectName(QStringLiteral("sleepSideListView"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setMouseTracking(true);
  // With uniform sizes the view would take one row's size for all, and headers and nights could
  // not differ in height.
  list_->setUniformItemSizes(false);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  // Rows take the viewport's width; a vertical scroll bar must not make them scroll sideways.
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setResizeMode(QListView::Adjust);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Makes Qt send the viewport the hover events that eventFilter handles beside the mouse moves.
  list_->viewport()->setAttribute(Qt::WA_Hover);
  model_ = new SleepSideListModel(this);
  list_->setModel(model_);
  list_->setItemDelegate(new SleepSideListDelegate(this, state_, this));
  stack_->addWidget(empty_);
  stack_->addWidget(loading_);
  stack_->addWidget(list_);
  connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
    // Where the button was let go, not where the pointer is now (a touch, a synthetic press, or a
    // pointer that moved on before the view handled it).
    const QPoint at = lastReleaseAt_;
    // Both the row's rectangle and the release point are in viewport coordinates, so they can be
    // compared directly.
    const QRect rowRect = list_->visualRect(index);
    if (!index.data(SleepSideListModel::kIsHeaderRole).toBool() &&
        SleepSideListDelegate::menuButtonRect(rowRect).contains(at)) {
      showContextMenu(index.row(), list_->viewport()->mapToGlobal(SleepSideListDelegate::menuButtonRect(rowRect).topRight()));
      // Without this return, a tap on the menu button would also add the night to the workbench or
      // take it out.
      return;
    }
    activateRow(index.row());
  });
  connect(list_, &QListView::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex index = list_->indexAt(pos);
    if (!index.isValid() || index.data(SleepSideListModel::kIsHeaderRole).toBool()) return;
    // In a window 800 high the limit is 640: a pointer at 600 opens the menu at 584, one at 700
    // leaves it at 700.
    QPoint global = list_->viewport()->mapToGlobal(pos);
    // Shifted up unless the pointer is near the window's bottom edge.
    if (window() && window()->mapFromGlobal(global).y() < window()->height() - 160) global.ry() -= 16;
    showContextMenu(index.row(), global);
  });
}

void SleepExplorerSideList::connectButtons() {
  refresh_->setOnPressed([this] {
    if (!state_) return;
    // The filter follows the new list once it is in.
    QMetaObject::Connection* once = new QMetaObject::Connection;
    *once = connect(state_, &SleepExplorerState::sleepsLoaded, this, [this, once] {
      // The handler serves one load: it cuts its own connection first, so later loads started by
      // the watch do not come here, then frees the handle it was given.
      disconnect(*once);
      delete once;
      applyFilter(filter_->text());
    });
    // Called after the connection is made, since without a loader the state emits sleepsLoaded
    // before this call returns.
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
}

void SleepExplorerSideList::updateSortButton() {
  // The tooltip and the arrow name the order in force.
  const bool ascending = state_ && state_->sortAscending();
  // With the state gone this falls back to newest first, which is also the order a new state
  // starts with.
  sort_->setIcon(ascending ? ui::LucideIcon::arrowUp : ui::LucideIcon::arrowDown);
  sort_->setTooltipText(ascending ? l10n::uiText(l10n::SleepText::sleepSortOldestFirst) : l10n::uiText(l10n::SleepText::sleepSortNewestFirst));
}

// The timer is a child, deleted only by the base destructor, after this class's own members are
// gone. Its handler reads those members, so it is stopped while they still exist.
SleepExplorerSideList::~SleepExplorerSideList() { debounce_->stop(); }

// The keys come from a sorted map and have two-digit months, so text order is date order:
// "2023-12" comes before "2024-01". Newest first is that order reversed.
QStringList SleepExplorerSideList::sortedMonthKeys() const {
  QStringList keys;
  if (!state_) return keys;
  for (const auto& [key, list] : state_->sessionsByMonth()) keys << key;  // ascending already
  if (!state_->sortAscending()) std::reverse(keys.begin(), keys.end());
  return keys;
}

// Both tests are needed: searchQuery_ keeps the old text until the timer fires, while the
// `changed` handler clears the matches as soon as it finds the field empty.
QStringList SleepExplorerSideList::shownMonthKeys() const {
  return !searchQuery_.isEmpty() && matches_.isActive() ? matches_.monthKeys() : sortedMonthKeys();
}

// Runs from the timer, after a refresh and on each `changed` while the field has text. An empty
// text drops the matches and brings back the full list.
void SleepExplorerSideList::applyFilter(const QString& text) {
  if (!state_) return;
  if (text.isEmpty()) {
    matches_.clear();
    rebuildRows();
    return;
  }
  matches_.apply(*state_, text.toLower(), sortedMonthKeys());
  rebuildRows();
  // The first matching month is opened once per query. If the user then closes it, the next
  // `changed` does not open it again.
  if (!matches_.monthKeys().isEmpty() && !hasAutoExpanded_) {
    // Set before toggleMonth, which emits `changed` and so enters applyFilter again from within
    // this call; the flag stops that inner call from toggling the month back.
    hasAutoExpanded_ = true;
    // toggleMonth would close a month that is already open, hence the test first.
    if (!state_->expandedMonths().count(matches_.monthKeys().front())) state_->toggleMonth(matches_.monthKeys().front());
  }
}

// Makes the rows from the state and picks which of the three stacked widgets shows: progress while
// loading, a text when there are no months, otherwise the list.
void SleepExplorerSideList::rebuildRows() {
  if (!state_) return;
  if (state_->isLoading()) {
    // The model keeps its rows while the progress shows; the `changed` at the end of the load
    // brings the next rebuild.
    stack_->setCurrentWidget(loading_);
    return;
  }
  const bool useFilter = !searchQuery_.isEmpty() && matches_.isActive();
  const QStringList months = shownMonthKeys();
  if (months.isEmpty()) {
    // The error is read only when there is nothing to list. After a failed reload the state still
    // holds the earlier nights, and those are shown instead.
    if (state_->loadError())
      empty_->setText(l10n::uiText(l10n::SleepText::sleepLoadFailed) + *state_->loadError());
    else
      empty_->setText(!searchQuery_.isEmpty() ? l10n::uiText(l10n::SleepText::sleepNoMatch) : l10n::uiText(l10n::SleepText::sleepNoData));
    stack_->setCurrentWidget(empty_);
    model_->setRows({});
    return;
  }
  std::vector<SleepSideListModel::Row> rows;
  for (const QString& key : months) {
    // Stays null when the month has no entry; its header then shows a count of 0 and no nights
    // follow.
    const std::vector<std::size_t>* nights = nullptr;
    if (useFilter) {
      nights = matches_.nightsOf(key);
    } else {
      auto it = state_->sessionsByMonth().find(key);
      if (it != state_->sessionsByMonth().end()) nights = &it->second;
    }
    const bool open = state_->expandedMonths().count(key) > 0;
    // The helper hears of the open state before isClosing is asked, so the answer below takes this
    // change into account.
    reveal_->follow(key, open);
    // An open "2024-03" with 5 nights gives one header row with the count 5, then five night rows,
    // each with its index into allSleeps().
    rows.push_back({true, key, nights ? static_cast<int>(nights->size()) : 0, open, 0});
    // A month that is closing keeps its night rows so there is something to animate; a later
    // rebuild, which the helper can call for, leaves them out.
    if ((open || reveal_->isClosing(key)) && nights)
      for (std::size_t i : *nights) rows.push_back({false, key, 0, false, i});
  }
  reveal_->markShown();
  // The same rows over the same list (a night joining the workbench): the view keeps its layout
  // and only the borders repaint.
  if (rows == model_->rows() && rowsListVersion_ == state_->listVersion() && stack_->currentWidget() == list_) return;
  // Rows compare by index, not by id, so after a reload equal rows can stand for other nights. The
  // recorded version keeps the early return above from skipping that update.
  rowsListVersion_ = state_->listVersion();
  // Keep the scroll position across a rebuild (a month opened, a night added).
  const int scroll = list_->verticalScrollBar() ? list_->verticalScrollBar()->value() : 0;
  model_->setRows(std::move(rows));
  if (list_->verticalScrollBar()) list_->verticalScrollBar()->setValue(scroll);
  stack_->setCurrentWidget(list_);
}

// This and the following looks pass the question on to the helper that holds the moving value;
// nothing is kept here.
double SleepExplorerSideList::monthReveal(const QString& month) const { return reveal_->reveal(month); }

bool SleepExplorerSideList::isMonthAnimating(const QString& month) const { return reveal_->isAnimating(month); }

QColor SleepExplorerSideList::borderColor(const QString& sleepId) const { return motion_->borderColor(sleepId); }

double SleepExplorerSideList::itemScale(const QString& sleepId) const { return motion_->itemScale(sleepId); }

double SleepExplorerSideList::headerHover(const QString& month) const { return motion_->headerHover(month); }

// motion_ calls this with the night whose look changed. A night without a row, such as one in a
// closed month, causes no repaint.
void SleepExplorerSideList::repaintNight(const QString& id) {
  // A fading border or a growing card repaints its own row, not the whole list: each frame of
  // a night joining the workbench otherwise painted every visible card again.
  if (!state_) {
    list_->viewport()->update();
    return;
  }
  const auto& rows = model_->rows();
  const auto& all = state_->allSleeps();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The state can already hold a new, shorter list while the rows wait for a follow-up load to
    // end, so the index is checked before it is used.
    if (rows[r].header || rows[r].sleep >= all.size() || all[rows[r].sleep].id != id) continue;
    // The outline and the grown card reach a few pixels past the row.
    list_->viewport()->update(list_->visualRect(model_->index(static_cast<int>(r))).adjusted(-8, -8, 8, 8));
  }
}

// Only observes: each event still goes on to the view, which needs it for its own clicks and
// scrolling.
bool SleepExplorerSideList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport()) {
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::HoverMove:
      case QEvent::HoverEnter: {
        const QPoint at = event->type() == QEvent::MouseMove ? static_cast<QMouseEvent*>(event)->position().toPoint()
                                                              : static_cast<QHoverEvent*>(event)->position().toPoint();
        const QModelIndex index = list_->indexAt(at);
        // At most one of the two gets a value, and both are handed on below, so moving from a
        // night to a header ends the night's hover.
        std::optional<QString> id, month;
        if (index.isValid() && state_ && !index.data(SleepSideListModel::kIsHeaderRole).toBool()) {
          const std::size_t i = index.data(SleepSideListModel::kSleepIndexRole).toULongLong();
          if (i < state_->allSleeps().size()) id = state_->allSleeps()[i].id;
        } else if (index.isValid()) {
          month = index.data(SleepSideListModel::kMonthKeyRole).toString();
        }
        motion_->setHoveredSleep(id);
        motion_->setHoveredMonth(month);
        break;
      }
      case QEvent::MouseButtonRelease:
        // A filter runs before the viewport's own handling, so the point is stored by the time the
        // view emits clicked for this release.
        lastReleaseAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        break;
      case QEvent::Leave:
      case QEvent::HoverLeave:
        motion_->setHoveredSleep(std::nullopt);
        motion_->setHoveredMonth(std::nullopt);
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

QString SleepExplorerSideList::itemDate(const SleepSessionSearchResult& sleep) const {
  const QString pattern = sleepItemDatePattern(ui::DateFormatHelper::activePattern(this));
  return ui::DateFormatter(pattern).format(sleep.date);
}

void SleepExplorerSideList::activateRow(int row) {
  if (!state_ || row < 0 || row >= static_cast<int>(model_->rows().size())) return;
  // A copy, because toggleMonth emits `changed`, which replaces the model's rows during the call;
  // a reference would be left dangling.
  const auto r = model_->rows()[static_cast<std::size_t>(row)];
  if (r.header) {
    state_->toggleMonth(r.month);
    return;
  }
  const QString id = state_->allSleeps()[r.sleep].id;
  if (state_->isInWorkbench(id)) {
    state_->removeFromWorkbench(id);
  } else {
    // The night joins only when its data arrives. A second tap before that starts another load,
    // whose result the state drops.
    state_->addToWorkbench(id);
  }
}

// Headers and rows out of range give no items, and showContextMenu then opens nothing.
std::vector<ui::VadavuvMenuItem> SleepExplorerSideList::contextMenuItems(int row) {
  std::vector<ui::VadavuvMenuItem> items;
  if (!state_ || row < 0 || row >= static_cast<int>(model_->rows().size())) return items;
  const auto r = model_->rows()[static_cast<std::size_t>(row)];
  if (r.header) return items;
  // Copied, since the list can be reloaded while the menu is open and the index would then name
  // another night.
  const SleepSessionSearchResult sleep = state_->allSleeps()[r.sleep];
  // The month's nights as the row shows them (the matching ones while a filter is in force).
  QStringList monthIds;
  for (const auto& other : model_->rows())
    if (!other.header && other.month == r.month) monthIds << state_->allSleeps()[other.sleep].id;
  // A guarded pointer, as an item can be tapped, or a load end, after the state is gone.
  QPointer<SleepExplorerState> state = state_;
  const QString title = l10n::uiText(l10n::SleepText::sleepTitlePrefix) + itemDate(sleep);
  const auto item = [](ui::LucideIcon icon, const QString& label, std::function<void()> onTap) {
    ui::VadavuvMenuItem i;
    i.icon = icon;
    i.label = label;
    i.onTap = std::move(onTap);
    return i;
  };
  items.push_back(item(ui::LucideIcon::externalLink, l10n::uiText(l10n::SleepText::sleepOpenDetails), [this, sleep, title] {
    if (openDetails_) openDetails_(sleep.id, sleep.integration, title);
  }));
  items.push_back(item(ui::LucideIcon::plus, l10n::uiText(l10n::SleepText::sleepAddToWorkbench), [state, id = sleep.id] {
    if (state) state->addToWorkbench(id);
  }));
  items.push_back(item(ui::LucideIcon::plus, l10n::uiText(l10n::SleepText::sleepAddAllFromMonth), [state, monthIds] {
                     // One after another, each awaited, so the workbench keeps the month's order.
                     auto next = std::make_shared<std::function<void(int)>>();
                     *next = [state, monthIds, weak = std::weak_ptr<std::function<void(int)>>(next)](int i) {
                       // The function holds itself only weakly, as a strong reference would be a
                       // cycle that never frees. The pending load's callback holds the strong one,
                       // so the chain lives until its last step.
                       auto self = weak.lock();
                       // With 3 nights the steps are 0, 1 and 2; step 3 finds no id and ends the
                       // chain.
                       if (!self || !state || i >= monthIds.size()) return;
                       // The callback also runs when a load fails, so one failed night does not
                       // keep the rest of the month from being added.
                       state->addToWorkbench(monthIds[i], [self, i] { (*self)(i + 1); });
                     };
                     (*next)(0);
  }));
  return items;
}

void SleepExplorerSideList::showContextMenu(int row, const QPoint& globalPosition) {
  const auto items = contextMenuItems(row);
  if (items.empty()) return;
  // The menu is placed by a rectangle in window coordinates; one pixel at the pointer serves as
  // its anchor.
  const QPoint inWindow = window()->mapFromGlobal(globalPosition);
  (void)ui::showVadavuvContextMenu(this, items, QRect(inWindow, QSize(1, 1)));
}

}  // namespace vadavuv::explorer

#include "moc_sleep_explorer_side_list.cpp"
