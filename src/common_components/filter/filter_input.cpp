/*
 * Keeps a list of filter conditions, shows them as chips and lets the user add or change them,
 * either as typed text or through FilterEditorVisual. Typing goes to onTextChanged(), which offers
 * metric names, operators or values depending on how far the text has come; a commit goes through
 * applyCondition(), or through handleVisualFilterCreated() in visual mode. Both, like removal and
 * loading a saved set, replace filters_ and end in report(), which redraws the chips and then
 * tells the owner. While editing_ is set, a commit replaces the condition with that id instead of
 * adding one.
 */
#include "common_components/filter/filter_input.h"

#include "common_components/editor_services/editor_services.h"
#include "common_components/filter/filter_editor_visual.h"
#include "common_components/filter/filter_suggestion_panel.h"
#include "common_components/filter/filter_text.h"
#include "common_components/filter/vadavuv_filter_chip.h"
#include "common_components/help/vadavuv_help_icon.h"
#include "core/canonical_metrics.h"
#include "utils/uuid.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/input/field_editor.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/layout/flow_layout.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>
#include "l10n/texts/explorer_texts.h"

namespace vadavuv::ui::components {
namespace {

// Blanks at the start are kept. Callers use it so that exactly one blank stands before the
// operator they append.
QString trimmedRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  return text.left(end);
}

// Drops entries that are the word "null" itself, which would otherwise be offered as a value to
// filter by.
QStringList withoutNulls(QStringList entries) {
  entries.removeAll(QStringLiteral("null"));
  return entries;
}

}  // namespace

FilterInput::FilterInput(std::vector<VadavuvFilter> initialFilters, FiltersChanged onFiltersChanged, QWidget* parent)
    : QWidget(parent), filters_(std::move(initialFilters)), onFiltersChanged_(std::move(onFiltersChanged)) {
  setObjectName(QStringLiteral("filterInput"));
  phone_ = app_layout::isMobileSize(static_cast<const QWidget*>(parent ? parent : this));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(16);
  buildTextArea();
  chipBox_ = new QWidget(this);
  chipBox_->setObjectName(QStringLiteral("filterChips"));
  // The chips live in a box of their own, so rebuildChips() can empty this layout without touching
  // the text or visual area.
  chipLayout_ = new FlowLayout(chipBox_, 4, 4);
  column_->addWidget(chipBox_);
  rebuildChips();
  // Built before it is put in its window, the editor settles its layout once it knows the width.
  new WindowWidthWatcher(this, [this] { followWindowWidth(); });
}

// Rebuilds the text area when the window passes between phone and desktop size, as the two arrange
// their widgets differently. Other width changes end at the comparison below.
void FilterInput::followWindowWidth() {
  const bool phone = app_layout::isMobileSize(static_cast<const QWidget*>(this));
  if (phone == phone_) return;
  phone_ = phone;
  // Read before the old area goes, because buildTextArea() points field_ at a new, empty field.
  const QString text = field_->text();
  column_->removeWidget(textArea_);
  textArea_->hide();
  // Detached at once, since deleteLater() leaves the old area in existence until control is back
  // in the event loop.
  textArea_->setParent(nullptr);
  textArea_->deleteLater();
  buildTextArea();
  field_->setText(text);
  // In visual mode the new text area has to stay hidden, just as the old one was.
  textArea_->setVisible(textMode_);
}

FilterInput::~FilterInput() = default;

void FilterInput::buildTextArea() {
  textArea_ = new QWidget(this);
  auto* area = new QVBoxLayout(textArea_);
  area->setContentsMargins(0, 0, 0, 0);
  area->setSpacing(8);

  modeSwitch_ = new VadavuvIconButton(LucideIcon::listFilter, 16, true, textArea_);
  modeSwitch_->setObjectName(QStringLiteral("filterModeSwitch"));
  modeSwitch_->setTooltipText(l10n::uiText(l10n::ExplorerText::filterSwitchToVisual));
  modeSwitch_->setOnPressed([this] { switchMode(); });

  TextFieldOptions options;
  options.label = l10n::uiText(l10n::ExplorerText::filterLabel);
  options.hint = l10n::uiText(l10n::ExplorerText::filterHint);
  options.maxLines = phone_ ? 6 : 2;
  if (!phone_) options.width = 400;
  field_ = new VadavuvDenseTextField(options, textArea_);
  field_->setObjectName(QStringLiteral("filterField"));
  if (!phone_) {
    // 400 wide where there is room; narrower in a side bar.
    field_->setMaximumWidth(400);
    // The field may shrink to 140 and grow to 400, so the row still fits in a narrow side bar.
    field_->setMinimumWidth(140);
    field_->setSizePolicy(QSizePolicy::Expanding, field_->sizePolicy().verticalPolicy());
  }
  // Sends the key presses of the inner editor to eventFilter() first, where arrows and Enter are
  // handled.
  field_->editor()->focusTarget()->installEventFilter(this);
  connect(field_, &OutlinedTextFieldBase::textChanged, this, [this](const QString& t) { onTextChanged(t); });

  commit_ = new VadavuvIconButton(LucideIcon::check, 16, true, textArea_);
  commit_->setObjectName(QStringLiteral("filterTextCommit"));
  commit_->setOnPressed([this] { selectText(); });

  auto* help = new VadavuvHelpIcon(filterSyntaxHelpText(), textArea_);

  panel_ = new FilterSuggestionPanel(textArea_);
  panel_->setOnTapped([this](const QString& entry) { chooseSuggestion(entry); });
  if (!phone_) panel_->setMaximumWidth(400);

  if (phone_) {
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(modeSwitch_);
    top->addWidget(help);
    area->addLayout(top);
    area->addWidget(field_);
    area->addWidget(panel_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(commit_);
    area->addLayout(bottom);
  } else {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(modeSwitch_, 0, Qt::AlignTop);
    row->addWidget(field_, 1, Qt::AlignTop);
    row->addWidget(commit_, 0, Qt::AlignTop);
    menu_ = new VadavuvIconButton(LucideIcon::ellipsis, 16, true, textArea_);
    menu_->setObjectName(QStringLiteral("filterMenu"));
    menu_->setTooltipText(l10n::uiText(l10n::ExplorerText::filterSaved));
    menu_->setOnPressed([this] { showFilterContextMenu(); });
    row->addWidget(menu_, 0, Qt::AlignTop);
    row->addWidget(help, 0, Qt::AlignTop);
    area->addLayout(row);
    auto* panelRow = new QHBoxLayout;
    // Indents the panel by the width of the mode button plus the row's spacing of 6, so that it
    // starts below the field.
    panelRow->setContentsMargins(modeSwitch_->sizeHint().width() + 6, 0, 0, 0);
    panelRow->addWidget(panel_, 1);
    area->addLayout(panelRow);
  }
  // Position 0 keeps the area above the chips, also when it is rebuilt after them.
  column_->insertWidget(0, textArea_);
  refreshCommit();
}

// Built afresh at each switch to visual mode. The condition being edited is passed along, so an
// edit begun as text goes on here.
void FilterInput::buildVisualArea() {
  visualArea_ = new QWidget(this);
  auto* area = new QVBoxLayout(visualArea_);
  area->setContentsMargins(0, 0, 0, 0);
  area->setSpacing(8);
  auto* top = new QHBoxLayout;
  top->addStretch(1);
  visualModeSwitch_ = new VadavuvIconButton(LucideIcon::squarePen, 16, true, visualArea_);
  visualModeSwitch_->setObjectName(QStringLiteral("filterModeSwitch"));
  visualModeSwitch_->setTooltipText(l10n::uiText(l10n::ExplorerText::filterSwitchToText));
  visualModeSwitch_->setOnPressed([this] { switchMode(); });
  top->addWidget(visualModeSwitch_);
  area->addLayout(top);
  const int available = width() > 0 ? width() : 600;
  visual_ = new FilterEditorVisual([this](const VadavuvFilter& f) { handleVisualFilterCreated(f); }, editing_,
                                   available, visualArea_);
  area->addWidget(visual_);
  column_->insertWidget(0, visualArea_);
}

QString FilterInput::text() const { return field_->text(); }

void FilterInput::setText(const QString& text) { field_->setText(text); }

// For text put in on the user's behalf; the focus goes to the field so that typing can continue
// there.
void FilterInput::setFieldText(const QString& text) {
  field_->setText(text);
  field_->editor()->focusEditor();
}

// Reads the layout rather than the children of the box, where chips already removed may still
// await deletion.
std::vector<VadavuvFilterChip*> FilterInput::chips() const {
  std::vector<VadavuvFilterChip*> out;
  for (int i = 0; i < chipLayout_->count(); ++i) {
    if (auto* chip = qobject_cast<VadavuvFilterChip*>(chipLayout_->itemAt(i)->widget())) out.push_back(chip);
  }
  return out;
}

void FilterInput::rebuildChips() {
  while (auto* item = chipLayout_->takeAt(0)) {
    if (auto* w = item->widget()) {
      w->hide();
      // A chip's own handler can lead here through removeFilter() or a commit, so the chip must
      // outlive the call; it is hidden now and deleted later.
      w->deleteLater();
    }
    // takeAt() hands the layout item over to the caller, and deleting the item does not delete its
    // widget.
    delete item;
  }
  for (const auto& f : filters_) {
    const QString id = f.id;
    auto* chip = new VadavuvFilterChip(
        f, [this, id] { removeFilter(id); }, [this, f] { editFilter(f); }, chipBox_);
    chipLayout_->addWidget(chip);
  }
  chipBox_->setVisible(!filters_.empty());
}

void FilterInput::refreshCommit() {
  commit_->setVisible(isValidFilter(field_->text()));
  commit_->setTooltipText(editing_ ? l10n::uiText(l10n::ExplorerText::filterUpdate) : l10n::uiText(l10n::ExplorerText::filterSave));
}

// Called after filters_ and editing_ have their new values, so that the owner is told of a
// finished change.
void FilterInput::report() {
  rebuildChips();
  if (onFiltersChanged_) onFiltersChanged_(filters_);
}

void FilterInput::onTextChanged(const QString& text) {
  highlighted_ = -1;
  refreshCommit();
  if (containsFilterOperator(text)) {
    const QStringList parts = splitAtFilterOperators(text);
    if (parts.size() != 2) {
      setSuggestions({});
      return;
    }
    currentMetric_ = parts[0].trimmed();
    // Each lookup takes the next number. If the user types on and request 4 starts, a late answer
    // to request 3 no longer matches and is dropped.
    const quint64 request = ++suggestionRequest_;
    const auto source = EditorServicesScope::of(this).valueSuggestions;
    // Removes the suggestions for the previous text before asking. Done after the call, it would
    // wipe out an answer that arrived immediately.
    setSuggestions({});
    if (!source) return;
    source->distinctValues(currentMetric_, this, [this, request](std::optional<QStringList> values) {
      // Only the answer for the text in the field counts.
      if (request != suggestionRequest_) return;
      QStringList distinct;
      QSet<QString> seen;
      // A failed lookup counts as an empty list, so the panel simply has nothing to offer.
      for (const QString& v : values.value_or(QStringList())) {
        if (!seen.contains(v)) {
          seen.insert(v);
          distinct << v;
        }
      }
      setSuggestions(distinct);
    });
    return;
  }
  // No lookup belongs to this text; raising the number keeps an answer still on its way from
  // replacing the names or operators set below.
  ++suggestionRequest_;
  // A blank at the end means the metric name is complete, so operators come next. Without one, the
  // text is matched against the metric names, and an empty field offers nothing.
  if (text.endsWith(QLatin1Char(' '))) {
    setSuggestions(filterTextOperators());
  } else {
    setSuggestions(text.isEmpty() ? QStringList() : metricNameSuggestions(core::kAllQueryableVariables(), text));
  }
}

void FilterInput::setSuggestions(QStringList entries) {
  suggestions_ = withoutNulls(std::move(entries));
  highlighted_ = -1;
  const QString metric = currentMetric_;
  const bool values = containsFilterOperator(field_->text());
  panel_->show(suggestions_, highlighted_, false, false,
               [metric, values](const QString& entry) { return values ? metric : entry; });
}

// Puts a tapped entry where it belongs: an operator after the text, a value in place of the one
// present, a metric name instead of everything typed.
void FilterInput::chooseSuggestion(const QString& entry) {
  const QString current = field_->text();
  QString next;
  if (filterTextOperators().contains(entry)) {
    // "power " and a tapped = give "power = ".
    next = trimmedRight(current) + QLatin1Char(' ') + entry + QLatin1Char(' ');
  } else if (containsFilterOperator(current)) {
    next = replaceValueInFilter(current, entry);
  } else {
    // The blank at the end makes onTextChanged() offer the operators next.
    next = entry + QLatin1Char(' ');
  }
  setFieldText(next);
}

void FilterInput::onEnterPressed() {
  const QString t = field_->text().trimmed();
  if (containsFilterOperator(t)) {
    const QStringList parts = splitAtFilterOperators(t);
    // Anything but one metric and one value part, such as text with two operators, is not
    // committed.
    if (parts.size() != 2) return;
    const bool ordering = t.contains(QLatin1Char('<')) || t.contains(QLatin1Char('>'));
    // A number typed after an ordering operator wins over a highlighted suggestion: the user has
    // already given the full value.
    if (ordering && isDecimalNumberText(parts[1].trimmed())) {
      addFilter(t);
    } else if (highlighted_ >= 0 && highlighted_ < suggestions_.size()) {
      addFilter(t + QLatin1Char(' ') + suggestions_[highlighted_]);
    } else if (isValidFilter(t)) {
      addFilter(t);
    }
    return;
  }
  // Without an operator there is no condition to add yet, so Enter can only take over a
  // highlighted name or operator.
  if (highlighted_ < 0 || highlighted_ >= suggestions_.size()) return;
  const QString suggestion = suggestions_[highlighted_];
  const QString next = filterTextOperators().contains(suggestion)
                           ? trimmedRight(field_->text()) + QLatin1Char(' ') + suggestion + QLatin1Char(' ')
                           : suggestion + QLatin1Char(' ');
  setFieldText(next);
}

void FilterInput::selectText() { addFilter(field_->text().trimmed()); }

void FilterInput::addFilter(const QString& text) { applyCondition(text, editing_.has_value()); }

// Turns the text into a condition and adds it, or replaces the one being edited. On false the
// list, the text and editing_ are unchanged. With `updating` set, editing_ must hold a condition,
// as its id is read.
bool FilterInput::applyCondition(const QString& text, bool updating) {
  FilterParseError error{};
  const auto parsed = parseFilterText(text, &error);
  if (!parsed) {
    // Leaves the focus in the field when the operator is what could not be read, so the user can
    // go on typing.
    if (error != FilterParseError::unknownOperator) field_->editor()->clearFocus();
    return false;
  }
  // A metric with blanks or symbols in it names nothing the query engine knows.
  if (!isValidFilterMetricName(parsed->metric) || parsed->values.isEmpty()) {
    field_->editor()->clearFocus();
    return false;
  }
  std::vector<Json> values;
  for (const QString& v : parsed->values) values.push_back(Json(v.toStdString()));
  VadavuvFilter condition{parsed->metric, parsed->comparison, std::move(values),
                          updating ? editing_->id : Uuid().v1()};
  if (updating) {
    std::vector<VadavuvFilter> next;
    for (const auto& f : filters_) next.push_back(f.id == editing_->id ? condition : f);
    filters_ = std::move(next);
    // Only after the loop, which still compares with this id; done before refreshCommit(), whose
    // tooltip depends on it.
    editing_.reset();
  } else {
    auto next = filters_;
    next.push_back(std::move(condition));
    filters_ = std::move(next);
  }
  field_->setText(QString());
  currentMetric_.clear();
  refreshCommit();
  field_->editor()->focusTarget()->clearFocus();
  report();
  return true;
}

// Loads a condition into whichever editor is in use. The list stays as it is until the commit, so
// the chip remains meanwhile.
void FilterInput::editFilter(const VadavuvFilter& filter) {
  editing_ = filter;
  if (textMode_) {
    setFieldText(filterToText(filter));
    refreshCommit();
  } else if (visual_) {
    visual_->setFilter(filter);
  }
}

void FilterInput::removeFilter(const QString& id) {
  std::vector<VadavuvFilter> next;
  for (const auto& f : filters_)
    if (f.id != id) next.push_back(f);
  filters_ = std::move(next);
  // When the condition being edited is removed, the edit ends with it; a later commit would
  // otherwise look for an id that is gone and change nothing.
  if (editing_ && editing_->id == id) {
    editing_.reset();
    field_->setText(QString());
    if (visual_) visual_->setFilter(std::nullopt);
    refreshCommit();
  }
  report();
}

// The condition arrives complete with its id, so it is stored as it is. After an edit the form is
// emptied through setFilter(), since the editor clears itself only for new conditions.
void FilterInput::handleVisualFilterCreated(const VadavuvFilter& filter) {
  if (!editing_) {
    auto next = filters_;
    next.push_back(filter);
    filters_ = std::move(next);
  } else {
    std::vector<VadavuvFilter> next;
    for (const auto& f : filters_) next.push_back(f.id == editing_->id ? filter : f);
    filters_ = std::move(next);
    editing_.reset();
    if (visual_) visual_->setFilter(std::nullopt);
  }
  report();
}

void FilterInput::switchMode() {
  textMode_ = !textMode_;
  if (textMode_) {
    // Going back to text abandons an edit in progress; the field is emptied below and the next
    // commit adds a new condition.
    editing_.reset();
    if (visualArea_) {
      visualArea_->hide();
      // The pressed button sits inside this area, so it must not be destroyed before its handler
      // returns.
      visualArea_->deleteLater();
      visualArea_ = nullptr;
      // Other methods take a null visual_ to mean that there is no visual editor, so it must not
      // keep pointing at the old one.
      visual_ = nullptr;
      visualModeSwitch_ = nullptr;
    }
    textArea_->show();
    field_->setText(QString());
    refreshCommit();
  } else {
    textArea_->hide();
    buildVisualArea();
  }
}

void FilterInput::saveCurrentFilterAsSavedFilter() {
  const auto saved = EditorServicesScope::of(this).savedFilters;
  if (saved) saved->showSaveDialog(this, filters_);
}

void FilterInput::showSavedFilters() {
  const auto saved = EditorServicesScope::of(this).savedFilters;
  if (!saved) return;
  QPointer<FilterInput> self(this);
  const auto chosen = saved->showSavedFilterList(this);
  // The list is open while the call runs, and this widget may be gone by the time it returns; no
  // result means it was dismissed.
  if (!self || !chosen) return;
  // A set applied twice would put the same ids in the list twice; those already in it stay once.
  QSet<QString> ids;
  for (const auto& f : filters_) ids.insert(f.id);
  auto next = filters_;
  for (const auto& f : *chosen) {
    if (ids.contains(f.id)) continue;
    // Also catches an id that occurs twice within the chosen set. With a and b in the list, a set
    // of b, c, c adds c once.
    ids.insert(f.id);
    next.push_back(f);
  }
  filters_ = std::move(next);
  report();
}

void FilterInput::showFilterContextMenu() {
  std::vector<VadavuvMenuItem> items;
  VadavuvMenuItem save;
  save.icon = LucideIcon::save;
  save.label = l10n::uiText(l10n::ExplorerText::filterSaveAsNamed);
  save.onTap = [self = QPointer<FilterInput>(this)] {
    // The menu entry may be tapped after this widget is gone, so it holds a guarded pointer
    // instead of a bare one.
    if (self) self->saveCurrentFilterAsSavedFilter();
  };
  VadavuvMenuItem show;
  show.icon = LucideIcon::folderOpen;
  show.label = l10n::uiText(l10n::ExplorerText::filterShowSaved);
  show.onTap = [self = QPointer<FilterInput>(this)] {
    if (self) self->showSavedFilters();
  };
  items.push_back(save);
  items.push_back(show);
  QWidget* win = window();
  const QPoint topRight = mapTo(win, QPoint(width(), 0));
  const QPoint bottomRight = mapTo(win, QPoint(width(), height()));
  // Anchors the menu to the right edge as a strip of no width, in window coordinates: 300 wide and
  // 80 high at (10, 20) gives (310, 20) with height 80.
  showVadavuvContextMenu(this, items, QRect(topRight, QSize(0, bottomRight.y() - topRight.y())));
}

bool FilterInput::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat()) return QWidget::eventFilter(watched, event);
    const int n = static_cast<int>(suggestions_.size());
    switch (key->key()) {
      case Qt::Key_Down:
        if (n > 0) {
          highlighted_ = (highlighted_ + 1) % n;
          // Drawn directly, because setSuggestions() would set the highlight back to -1.
          panel_->show(suggestions_, highlighted_, false, false,
                       [m = currentMetric_, v = containsFilterOperator(field_->text())](const QString& e) {
                         return v ? m : e;
                       });
        }
        return true;
      case Qt::Key_Up:
        if (n > 0) {
          highlighted_ = (highlighted_ - 1 + n) % n;
          panel_->show(suggestions_, highlighted_, false, false,
                       [m = currentMetric_, v = containsFilterOperator(field_->text())](const QString& e) {
                         return v ? m : e;
                       });
        }
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Enter is consumed whether or not it led to a condition, so this press puts no line break
        // into the field.
        onEnterPressed();
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vadavuv::ui::components

#include "moc_filter_input.cpp"
