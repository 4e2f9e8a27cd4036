/*
 * Lets the user pick one metric from a closed field, through a popover with keyboard and mouse
 * support or, at mobile size, a modal bottom sheet. Search text passes through
 * updateFilteredItems, which renews filtered_ and rows_ and, once the popover exists, its list.
 * List row i shows rows_[i], whose metricIndex points into filtered_, so the three must change
 * together. A click or Enter leads through tapRow to handleSelection, which closes the popover and
 * calls onChanged; the shown selection changes only when setSelectedMetric is called. The popover
 * is built at the first opening and then reused.
 */
#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"

#include "common_components/editor_services/editor_services.h"
#include "common_components/queryable_metrics_dropdown/mobile_bottom_sheet_content.h"
#include "core/queryable_metrics_provider.h"
#include "l10n/texts/metrics_texts.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/field_editor.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/utils/popup_surface.h"
#include "vadavuv_ui_library/utils/popup_placement.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace vadavuv::ui::components {
namespace {

// Height given to headers and metric rows alike. jumpAfterOpening multiplies a row number by it,
// so a row of another height would make the jump land in the wrong place.
constexpr int kRowHeight = 40;
// A metric row's key beside its two-line text.
constexpr int kMetricKeyRole = Qt::UserRole + 2;
constexpr int kPopoverWidth = 600;
constexpr int kNarrowPopoverWidth = 300;
constexpr int kPopoverMaxHeight = 400;
constexpr int kSidePanelWidth = 200;
constexpr int kDefaultFieldWidth = 260;

Brightness themeBrightness() { return currentTheme().colorScheme.dark ? Brightness::dark : Brightness::light; }

// The closed field: the key (or the label) in its domain colour and a drop-down chevron.
class MetricField : public QWidget {
 public:
  MetricField(QueryableMetricsDropdown* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setCursor(Qt::PointingHandCursor);
    // StrongFocus lets Tab or a click focus the field; without focus, keyPressEvent would not
    // receive Space or Enter.
    setFocusPolicy(Qt::StrongFocus);
  }
  std::optional<MetricFieldDecoration> decoration;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& theme = currentTheme();
    const MetricFieldDecoration d =
        decoration.value_or(MetricFieldDecoration{withOpacity(theme.colorScheme.onSurface, 0.2), 1, 6});
    p.setPen(QPen(d.border, d.borderWidth));
    p.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the outline moves inwards by half its width to stay
    // inside the widget: a border of 2 is inset by 1.
    const qreal inset = d.borderWidth / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), d.radius, d.radius);
    const QString text = owner_->shownText();
    p.setFont(theme.bodySmall.font());
    p.setPen(getColorForVariable(owner_->shownKey(), themeBrightness()));
    // Keeps the text clear of the chevron. In a field 260 wide the text runs from 10 to 232 and
    // the chevron's box starts at 234; longer text is elided to the 222 pixels between.
    const QRect textRect = rect().adjusted(10, 0, -28, 0);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    paintLucideIcon(p, QRectF(width() - 26, 0, 20, height()), LucideIcon::chevronDown,
                    withOpacity(theme.colorScheme.onSurface, 0.7), 14);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Acts on release and only inside the field, so dragging off it before letting go cancels the
    // tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) owner_->tapField();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      owner_->tapField();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  QueryableMetricsDropdown* owner_;
};

// The popover window: a popup that tells its picker when it opens and closes.
class PopoverFrame : public QFrame {
 public:
  // A Qt::Popup window closes itself on a click outside, without going through closePopover.
  // Hooking hideEvent makes onHide run for both ways of closing.
  PopoverFrame(QWidget* parent, std::function<void()> onHide)
      : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), onHide_(std::move(onHide)) {}

 protected:
  void hideEvent(QHideEvent* event) override {
    QFrame::hideEvent(event);
    if (onHide_) onHide_();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintPopupSurface(p, rect());
  }

 private:
  std::function<void()> onHide_;
};

QLabel* iconLabel(LucideIcon icon, qreal size, QWidget* parent) {
  auto* label = new QLabel(lucideGlyph(icon), parent);
  label->setFont(lucideFont(size));
  label->setStyleSheet(QStringLiteral("color: %1;").arg(withOpacity(currentTheme().colorScheme.onSurface, 0.6).name(QColor::HexArgb)));
  return label;
}

}  // namespace

MetricPickerTexts MetricPickerTexts::current() {
  using l10n::MetricsText;
  // The struct is filled by position and its fields are all QStrings, so a changed order would
  // still compile but show the wrong texts.
  return {l10n::uiText(MetricsText::metricPickerSearch), l10n::uiText(MetricsText::metricPickerNoMetrics),
          l10n::uiText(MetricsText::metricPickerNoMetricsHint), l10n::uiText(MetricsText::metricPickerNoMatch),
          l10n::uiText(MetricsText::metricPickerNoMatchHint)};
}

QueryableMetricsDropdown::QueryableMetricsDropdown(QueryableMetricsDropdownOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("queryableMetricsDropdown"));
  scrollTimer_ = new QTimer(this);
  scrollTimer_->setObjectName(QStringLiteral("metricPickerScroll"));
  scrollTimer_->setSingleShot(true);
  // The short delay gives a popover that was just shown time to lay out its list; before that the
  // scroll bar's range may be too small and would clamp the jump.
  scrollTimer_->setInterval(50);
  connect(scrollTimer_, &QTimer::timeout, this, [this] { jumpAfterOpening(); });
  buildField();
  // Prepares filtered_ and rows_ for an empty search. There is no popover yet, so no list is
  // built.
  updateFilteredItems(QString());
}

QueryableMetricsDropdown::~QueryableMetricsDropdown() {
  scrollTimer_->stop();
  if (attached_) attached_->disconnect(this);
  // Left to the QWidget base, the popover would be destroyed after this class's members, which its
  // callbacks use. Deleting it here avoids that; if it was never opened, the pointer is null and
  // delete does nothing.
  delete popover_;
}

void QueryableMetricsDropdown::buildField() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  if (options_.showLabelAbove && !options_.label.isEmpty()) {
    labelAbove_ = new QLabel(options_.label, this);
    labelAbove_->setTextFormat(Qt::PlainText);
    labelAbove_->setFont(currentTheme().labelMedium.font());
    column->addWidget(labelAbove_);
  }
  auto* field = new MetricField(this, this);
  field->decoration = options_.decoration;
  field->setObjectName(QStringLiteral("metricField"));
  field_ = field;
  // The height is settled once, when the field is built, while tapField asks for the size again at
  // each tap.
  const bool phone = app_layout::isMobileSize(static_cast<const QWidget*>(this));
  field_->setFixedHeight(phone ? 44 : 38);
  const double w = options_.width.value_or(kDefaultFieldWidth);
  // An infinite width means "fill the space available", down to 80 pixels. It must be tested
  // before the cast below, since converting infinity to int is undefined. A finite width is cut to
  // whole pixels, and a missing one becomes 260.
  if (std::isinf(w)) {
    field_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    field_->setMinimumWidth(80);
  } else {
    field_->setFixedWidth(static_cast<int>(w));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  // The field shows the metric's display name, so the tooltip carries its key.
  field_->setToolTip(shownKey());
  column->addWidget(field_);
}

QSize QueryableMetricsDropdown::sizeHint() const { return QWidget::sizeHint(); }

// Does not call onChanged, so an owner can call this from that callback without starting a loop.
void QueryableMetricsDropdown::setSelectedMetric(std::optional<VadavuvQueryableMetric> metric) {
  options_.selectedMetric = std::move(metric);
  field_->setToolTip(shownKey());
  field_->update();
}

// Given items replace the provider as the source, and nullopt brings the provider back. Opening
// the popover filters again, so a closed picker needs no rebuild here.
void QueryableMetricsDropdown::setItems(std::optional<std::vector<VadavuvQueryableMetric>> items) {
  options_.items = std::move(items);
  attachProvider();
}

QString QueryableMetricsDropdown::shownText() const {
  return options_.selectedMetric ? metricDisplayName(options_.selectedMetric->variable) : options_.label;
}

QString QueryableMetricsDropdown::shownKey() const {
  return options_.selectedMetric ? options_.selectedMetric->variable : options_.label;
}

core::QueryableMetricsProvider* QueryableMetricsDropdown::provider() const {
  return EditorServicesScope::of(this).metrics.get();
}

void QueryableMetricsDropdown::attachProvider() {
  core::QueryableMetricsProvider* next = options_.items ? nullptr : provider();
  // This runs at each opening, so an unchanged provider must return early or its signal would be
  // connected again and the list rebuilt several times per change.
  if (next == attached_.data()) return;
  if (attached_) attached_->disconnect(this);
  attached_ = next;
  if (attached_) {
    connect(attached_, &core::QueryableMetricsProvider::loadingChanged, this, [this] {
      // While on screen the list follows the provider (catalogue first, then what has data).
      if (!options_.items && isVisible()) updateFilteredItems(search_ ? search_->text() : query_);
    });
  }
}

std::vector<VadavuvQueryableMetric> QueryableMetricsDropdown::resolveAllItems() const {
  // Given items take precedence: the provider is then passed as null even if there is one. The
  // custom metrics are handed over in both cases.
  return resolveOfferedMetrics(options_.items, options_.items ? nullptr : provider(),
                               EditorServicesScope::of(this).customMetrics);
}

void QueryableMetricsDropdown::updateFilteredItems(const QString& query) {
  query_ = query;
  filtered_ = filterQueryableMetrics(resolveAllItems(), query_, true);
  rows_ = buildPickerRows(filtered_);
  // The old highlight was a row number in the previous rows and could now point at another metric
  // or past the end.
  highlighted_ = -1;
  if (popover_) {
    rebuildList();
    // New results on screen start at the top. During opening the popover is still hidden here, and
    // the position is left to jumpAfterOpening.
    if (popover_->isVisible()) list_->verticalScrollBar()->setValue(0);
  }
}

void QueryableMetricsDropdown::buildPopover() {
  popover_ = new PopoverFrame(this, [this] {
    // Closing keeps the list's place for the next opening without a selection.
    savedScrollOffset_ = list_->verticalScrollBar()->value();
    // Cancels a jump still pending when the popover closes within the timer's 50 ms.
    scrollTimer_->stop();
  });
  popover_->setObjectName(QStringLiteral("metricPickerPopover"));
  auto* row = new QHBoxLayout(popover_);
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(8);
  auto* left = new QWidget(popover_);
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  leftColumn->setSpacing(6);
  auto* searchRow = new QHBoxLayout;
  searchRow->setSpacing(6);
  searchRow->addWidget(iconLabel(LucideIcon::search, 14, left));
  TextFieldOptions searchOptions;
  searchOptions.hint = MetricPickerTexts::current().searchHint;
  searchOptions.maxLines = 1;
  search_ = new VadavuvDenseTextField(searchOptions, left);
  search_->setObjectName(QStringLiteral("metricPickerSearch"));
  searchRow->addWidget(search_, 1);
  leftColumn->addLayout(searchRow);
  connect(search_, &OutlinedTextFieldBase::textChanged, this, [this](const QString& text) { updateFilteredItems(text); });
  // The search editor holds the focus, so the arrow keys and Enter have to be caught here before
  // it handles them. The popover is watched as well, for keys that arrive there instead.
  search_->editor()->focusTarget()->installEventFilter(this);
  popover_->installEventFilter(this);

  stack_ = new QStackedWidget(left);
  list_ = new QListWidget(stack_);
  list_->setObjectName(QStringLiteral("metricPickerList"));
  list_->setFrameShape(QFrame::NoFrame);
  // Qt emits itemEntered only with mouse tracking on; without it hoverRow would not follow the
  // pointer.
  list_->setMouseTracking(true);
  // Makes the scroll bar count pixels instead of rows. Both jumpAfterOpening and
  // savedScrollOffset_ depend on that unit.
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setUniformItemSizes(true);
  // Clicking the list must not take the focus from the search field, so that typing can go on.
  list_->setFocusPolicy(Qt::NoFocus);
  // Qt's own selection is off because refreshRowLooks paints the highlighted and the selected row.
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
  connect(list_, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) { hoverRow(list_->row(item)); });
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { tapRow(list_->row(item)); });
  stack_->addWidget(list_);

  empty_ = new QWidget(stack_);
  empty_->setObjectName(QStringLiteral("metricPickerEmptyState"));
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setAlignment(Qt::AlignCenter);
  auto* emptyIcon = iconLabel(LucideIcon::search, 28, empty_);
  emptyIcon->setAlignment(Qt::AlignCenter);
  emptyTitle_ = new QLabel(empty_);
  emptyTitle_->setTextFormat(Qt::PlainText);
  emptyTitle_->setFont(currentTheme().titleSmall.font());
  emptyTitle_->setAlignment(Qt::AlignCenter);
  emptyTitle_->setWordWrap(true);
  emptyMessage_ = new QLabel(empty_);
  emptyMessage_->setTextFormat(Qt::PlainText);
  emptyMessage_->setFont(currentTheme().bodySmall.font());
  emptyMessage_->setAlignment(Qt::AlignCenter);
  emptyMessage_->setWordWrap(true);
  emptyColumn->addWidget(emptyIcon);
  emptyColumn->addWidget(emptyTitle_);
  emptyColumn->addWidget(emptyMessage_);
  stack_->addWidget(empty_);
  leftColumn->addWidget(stack_, 1);
  row->addWidget(left, 1);

  side_ = new QWidget(popover_);
  auto* sideRow = new QHBoxLayout(side_);
  sideRow->setContentsMargins(0, 0, 0, 0);
  auto* divider = new QFrame(side_);
  divider->setFrameShape(QFrame::VLine);
  divider->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().colorScheme.outlineVariant.name()));
  sideRow->addWidget(divider);
  description_ = new QLabel(side_);
  description_->setTextFormat(Qt::PlainText);
  description_->setObjectName(QStringLiteral("metricPickerDescription"));
  description_->setWordWrap(true);
  description_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  description_->setFont(currentTheme().bodySmall.font());
  description_->setFixedWidth(kSidePanelWidth - 12);
  sideRow->addWidget(description_);
  side_->setFixedWidth(kSidePanelWidth);
  row->addWidget(side_);
}

void QueryableMetricsDropdown::rebuildList() {
  // Painting is paused while the rows are replaced, so the list is drawn once at the end and not
  // in half-filled states.
  list_->setUpdatesEnabled(false);
  list_->clear();
  const auto& theme = currentTheme();
  const auto brightness = themeBrightness();
  QFont rowFont = theme.bodySmall.font();
  QFont headerFont = theme.labelMedium.font();
  headerFont.setWeight(QFont::DemiBold);
  for (const auto& r : rows_) {
    // One item for each entry of rows_, headers included and in the same order, so that an item's
    // row number can be used directly as an index into rows_.
    auto* item = new QListWidgetItem(list_);
    item->setSizeHint(QSize(0, kRowHeight));
    if (r.isHeader()) {
      const bool all = r.header == MetricGroup::allSources;
      item->setText(all ? QStringLiteral("All Sources\nMetrics from all integrations") : QStringLiteral("By Integration"));
      // Headers are disabled items, and tapRow and hoverRow check for them as well.
      item->setFlags(Qt::NoItemFlags);
      item->setFont(headerFont);
      item->setForeground(withOpacity(theme.colorScheme.onSurface, 0.7));
      if (r.dividerAbove) item->setData(Qt::UserRole + 1, true);
    } else {
      const auto& m = filtered_[static_cast<std::size_t>(r.metricIndex)];
      // The name a user reads, the key under it (what search and the query use).
      item->setText(metricDisplayName(m.variable) + QLatin1Char('\n') + m.variable);
      item->setData(kMetricKeyRole, m.variable);
      item->setFont(rowFont);
      item->setForeground(getColorForVariable(m.variable, brightness));
      item->setFlags(Qt::ItemIsEnabled);
      // The narrow popover hides the side panel, so the description moves into a tooltip.
      // openPopover therefore has to set narrowPopover_ before the list is rebuilt.
      if (narrowPopover_ && !m.description.isEmpty()) item->setToolTip(m.description);
    }
  }
  refreshRowLooks();
  list_->setUpdatesEnabled(true);
  const bool empty = rows_.empty();
  stack_->setCurrentWidget(empty ? empty_ : static_cast<QWidget*>(list_));
  if (empty) {
    const auto texts = MetricPickerTexts::current();
    const bool searching = !query_.trimmed().isEmpty();
    emptyTitle_->setText(searching ? texts.noMatchTitle : texts.emptyTitle);
    emptyMessage_->setText(searching ? texts.noMatchMessage : texts.emptyMessage);
  }
}

QString QueryableMetricsDropdown::emptyTitle() const { return emptyTitle_ ? emptyTitle_->text() : QString(); }

QColor QueryableMetricsDropdown::rowBackground(int row) const {
  // An invalid colour means "no background" to refreshRowLooks. This also protects the lookup
  // below, which needs a metric row with a valid metricIndex.
  if (row < 0 || row >= static_cast<int>(rows_.size()) || rows_[static_cast<std::size_t>(row)].isHeader()) return {};
  // The highlight is tested first, so a row that is both highlighted and selected shows the hover
  // colour.
  if (row == highlighted_) return currentTheme().hoverColor;
  const auto& m = filtered_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)].metricIndex)];
  if (options_.selectedMetric && options_.selectedMetric->variable == m.variable) {
    return withOpacity(currentTheme().colorScheme.primary, 0.4);
  }
  return {};
}

void QueryableMetricsDropdown::refreshRowLooks() {
  if (!list_) return;
  for (int i = 0; i < list_->count(); ++i) {
    const QColor bg = rowBackground(i);
    // Rows without a colour get an empty brush, which wipes the background left from an earlier
    // highlight.
    list_->item(i)->setBackground(bg.isValid() ? QBrush(bg) : QBrush());
  }
}

void QueryableMetricsDropdown::setHighlight(int row) {
  highlighted_ = row;
  refreshRowLooks();
  // Moving by key can reach a row outside the visible part, so it is scrolled into view. hoverRow
  // does without this, as its row is already under the pointer.
  if (list_ && row >= 0 && row < list_->count()) list_->scrollToItem(list_->item(row));
}

void QueryableMetricsDropdown::hoverRow(int row) {
  // In the narrow popover hovering changes nothing, since the panel that would show the
  // description is hidden.
  if (narrowPopover_ || row < 0 || row >= static_cast<int>(rows_.size())) return;
  const auto& r = rows_[static_cast<std::size_t>(row)];
  if (r.isHeader()) return;
  highlighted_ = row;
  refreshRowLooks();
  if (description_) description_->setText(filtered_[static_cast<std::size_t>(r.metricIndex)].description);
}

void QueryableMetricsDropdown::tapRow(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  const auto& r = rows_[static_cast<std::size_t>(row)];
  if (r.isHeader()) return;
  handleSelection(filtered_[static_cast<std::size_t>(r.metricIndex)]);
}

void QueryableMetricsDropdown::handleSelection(const VadavuvQueryableMetric& metric) {
  const VadavuvQueryableMetric picked = metric;  // the list is rebuilt by the owner's answer
  closePopover();
  // The owner may destroy this dropdown in its onChanged, for example by rebuilding the form
  // around it. The QPointer is then null and no member may be touched any more.
  QPointer<QueryableMetricsDropdown> self(this);
  if (options_.onChanged) options_.onChanged(picked);
  if (!self) return;
  if (description_) description_->clear();
  highlighted_ = -1;
  refreshRowLooks();
}

void QueryableMetricsDropdown::tapField() {
  // Checked at each tap, so the same field can open the sheet or the popover depending on the
  // current size.
  if (app_layout::isMobileSize(static_cast<const QWidget*>(this))) {
    showMobileBottomSheet();
    return;
  }
  if (isPopoverOpen()) {
    closePopover();
  } else {
    openPopover();
  }
}

bool QueryableMetricsDropdown::isPopoverOpen() const { return popover_ && popover_->isVisible(); }

void QueryableMetricsDropdown::openPopover() {
  if (!popover_) buildPopover();
  attachProvider();
  // This check is separate from the one in tapField: that one chooses between sheet and popover,
  // this one only between a popover 300 wide without the side panel and one 600 wide with it.
  narrowPopover_ = ui::isMobileSize(static_cast<const QWidget*>(this));
  side_->setVisible(!narrowPopover_);
  const int w = narrowPopover_ ? kNarrowPopoverWidth : kPopoverWidth;
  popover_->setFixedWidth(w);
  // Under the field, else above it, kept on the screen (shorter where neither side has room).
  placePopupOnScreen(popover_, field_, 4, false, kPopoverMaxHeight);
  // The rows are filled before show(), so the popover does not appear with its previous content.
  // Focus comes last, because a hidden window cannot take it.
  handlePopoverOpened();
  popover_->show();
  search_->editor()->focusEditor();
}

void QueryableMetricsDropdown::closePopover() {
  if (popover_ && popover_->isVisible()) popover_->hide();
}

void QueryableMetricsDropdown::handlePopoverOpened() {
  const QString stored = query_;
  // The search text of the last opening is put back. With signals on, setText could run
  // updateFilteredItems through textChanged, in addition to the direct call below, which is needed
  // even when the text has not changed.
  search_->blockSignals(true);
  search_->setText(stored);
  search_->blockSignals(false);
  updateFilteredItems(stored);
  description_->clear();
  scrollTimer_->start();
}

void QueryableMetricsDropdown::jumpAfterOpening() {
  if (!list_) return;
  if (options_.selectedMetric) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const auto& r = rows_[i];
      if (!r.isHeader() && filtered_[static_cast<std::size_t>(r.metricIndex)].variable == options_.selectedMetric->variable) {
        // The first row with the selected key goes to the top: row 5 scrolls to 200. Near the end
        // of the list the scroll bar clamps the value, and the row appears lower down.
        list_->verticalScrollBar()->setValue(static_cast<int>(i) * kRowHeight);
        return;
      }
    }
    // The search has filtered out the selected metric, so there is no row to jump to; the saved
    // offset is used only without a selection.
    return;
  }
  list_->verticalScrollBar()->setValue(static_cast<int>(savedScrollOffset_));
}

bool QueryableMetricsDropdown::handleKey(int key) {
  switch (key) {
    case Qt::Key_Down: {
      const int next = nextMetricRow(rows_, highlighted_);
      // A negative result means there is no row to move to, and the highlight stays where it is.
      // The key still counts as handled.
      if (next >= 0) setHighlight(next);
      return true;
    }
    case Qt::Key_Up: {
      const int prev = previousMetricRow(rows_, highlighted_);
      if (prev >= 0) setHighlight(prev);
      return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // With no row highlighted Enter does nothing, so typing a search and pressing Enter does not
      // pick the first match.
      if (highlighted_ >= 0) tapRow(highlighted_);
      return true;
    default:
      return false;
  }
}

bool QueryableMetricsDropdown::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && popover_ && popover_->isVisible()) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ours = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up || key->key() == Qt::Key_Return ||
                      key->key() == Qt::Key_Enter;
    if (ours) {
      // A held key does not repeat the move.
      if (!key->isAutoRepeat()) handleKey(key->key());
      // Repeats are swallowed too; passed on, they would reach the search editor. Other keys go to
      // the base class, so typing works as usual.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void QueryableMetricsDropdown::showMobileBottomSheet() {
  const auto items = resolveAllItems();
  const auto texts = MetricPickerTexts::current();
  // The sheet starts with the popover's search text if that popover was ever built, otherwise with
  // the stored query.
  auto* content = new MobileBottomSheetContent(options_.label, items, options_.selectedMetric,
                                               search_ ? search_->text() : query_, texts);
  VadavuvDialogConfig config;
  config.useBottomSheet = true;
  config.forcedForm = VadavuvDialogForm::phoneBottomSheet;
  // Limits the sheet to 70 percent of the window's height: 560 in a window 800 high.
  if (const QWidget* w = window()) config.maxHeight = static_cast<int>(w->height() * 0.7);
  VadavuvDialog dialog(this, content, config);
  // Capturing the local dialog by reference works because taps arrive while run() is executing,
  // when the dialog still exists.
  content->setOnPicked([&dialog](const VadavuvQueryableMetric&) { dialog.accept(); });
  dialog.run();
  // Copied while the dialog is still in scope. It is empty when the sheet was closed without a
  // tap, and onChanged is then not called.
  const auto picked = content->pickedMetric();
  if (picked && options_.onChanged) options_.onChanged(*picked);
}

}  // namespace vadavuv::ui::components

#include "moc_queryable_metrics_dropdown.cpp"
