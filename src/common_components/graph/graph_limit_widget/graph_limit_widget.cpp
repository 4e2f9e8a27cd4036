/*
 * Edits a list of value limits, as wrapping rows in a wide window and as a button that opens a
 * bottom sheet on a phone. A change is made on a copy of the list and reported to the owner; the
 * display follows when the owner hands a list back through setLimits(). The entry for a new limit
 * lives in members that are mirrored into whichever form is up. Typed values of existing limits
 * wait in the debouncer, other changes are reported at once. A report can replace the list or
 * destroy the editor, so later steps find their limit by id and check a QPointer first.
 */
#include "common_components/graph/graph_limit_widget/graph_limit_widget.h"

#include "common_components/editor_services/editor_services.h"
#include "common_components/filter/filter_text.h"
#include "common_components/graph/graph_limit_widget/debouncer.h"
#include "utils/uuid.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/layout/flow_layout.h"

#include <QColorDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <charconv>
#include "l10n/number_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/graph_texts.h"

namespace vadavuv::ui::components {
namespace {

// The order is shared with typeAt() and indexOf(): 0 is moreThan, 1 is lessThan. A new type needs
// a change in all three.
const QStringList kTypeLabels = {QStringLiteral("moreThan"), QStringLiteral("lessThan")};
// An index other than 1, such as -1 for no choice, reads as moreThan.
LimitType typeAt(int index) { return index == 1 ? LimitType::lessThan : LimitType::moreThan; }
int indexOf(LimitType type) { return type == LimitType::lessThan ? 1 : 0; }

// A button whose face is a colour the user picked: its caption and icon are black on a light face
// and white on a dark one (the theme's caption was black on the default black in a dark theme).
class ColorFaceButton : public VadavuvButton {
 public:
  using VadavuvButton::VadavuvButton;
  QColor captionColor() const override {
    const QColor face = fillColor();
    // Weighted by how bright the eye finds each channel: pure green gives 0.7152 and a black
    // caption, pure red 0.2126 and a white one. Alpha takes no part.
    const double luminance = 0.2126 * face.redF() + 0.7152 * face.greenF() + 0.0722 * face.blueF();
    return luminance > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
  }
};

// The parent may be null when the button goes straight into rowOf(), which gives it one.
VadavuvButton* colorButton(const QColor& color, QWidget* parent) {
  auto* button = new ColorFaceButton(l10n::uiText(l10n::GraphText::graphColor), parent);
  button->setObjectName(QStringLiteral("limitColorButton"));
  button->setIcon(LucideIcon::flower);
  button->setBackgroundColor(color);
  return button;
}

QWidget* rowOf(std::initializer_list<QWidget*> widgets, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  for (auto* w : widgets) {
    // The row becomes the owner, so deleting a row deletes its widgets too; rebuildRows() has to
    // move the entry widgets out beforehand.
    w->setParent(row);
    layout->addWidget(w, 0, Qt::AlignVCenter);
  }
  return row;
}

}  // namespace

// Writes the shortest digits that read back as the same double, with at least one decimal: 5
// becomes "5.0" and 4.25 stays "4.25". Texts with an exponent, and "inf" or "nan" (caught by their
// "n"), get no ".0". The decimal mark is localized last, since the test above it looks for the
// point.
QString formatLimitValue(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
  if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n'))) {
    text += QStringLiteral(".0");
  }
  return l10n::localizeNumberText(text);
}

std::optional<double> parseLimitValue(const QString& text) {
  // A Finnish decimal comma reads as the point.
  const QString t = l10n::typedNumberText(text).trimmed();
  if (!isDecimalNumberText(t)) return std::nullopt;
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok) return std::nullopt;
  return v;
}

GraphLimitEditor::GraphLimitEditor(std::vector<GraphLimit> limits, LimitsChanged onLimitsChanged, QWidget* parent,
                                   bool inlineForm)
    : QWidget(parent), limits_(std::move(limits)), onLimitsChanged_(std::move(onLimitsChanged)) {
  setObjectName(QStringLiteral("graphLimitEditor"));
  // Must be known before build(), which picks the form by it. The inline form stays wide at each
  // window size: phone_ is false and no watcher is made for it below.
  phone_ = !inlineForm && app_layout::isMobileSize(static_cast<const QWidget*>(parent ? parent : this));
  // Made as a child of the editor, so a value change still waiting is dropped when the editor is
  // destroyed.
  debouncer_ = new Debouncer(500, this);
  inlineOnly_ = inlineForm;
  build();
  if (!inlineForm) new WindowWidthWatcher(this, [this] { followWindowWidth(); });
}

void GraphLimitEditor::followWindowWidth() {
  const bool phone = app_layout::isMobileSize(static_cast<const QWidget*>(this));
  // Only crossing the phone limit rebuilds; on other resizes the fields keep their focus and
  // cursor.
  if (phone == phone_) return;
  phone_ = phone;
  // The entry survives the change of form.
  const QString entry = newValueText();
  // Direct children are enough, as nested widgets go with their parents. The debouncer is no
  // widget and stays, so a typed value still waiting is reported after the change of form.
  for (auto* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    child->hide();
    child->setParent(nullptr);
    child->deleteLater();
  }
  // A widget holds one layout at a time; with the old one in place the layout made in build()
  // would not be installed.
  delete layout();
  // The old widgets are on their way out, and build() makes only those of the new form. The
  // setters of the entry test these pointers for null, so a stale one would be written to.
  phoneButton_ = nullptr;
  rowsBox_ = nullptr;
  rows_ = nullptr;
  valueFields_.clear();
  newValue_ = nullptr;
  newTypeBox_ = nullptr;
  newColorButton_ = nullptr;
  add_ = nullptr;
  build();
  setNewValueText(entry);
  setNewLimitType(newType_);
  if (newColorButton_) newColorButton_->setBackgroundColor(newColor_);
}

GraphLimitEditor::~GraphLimitEditor() = default;

void GraphLimitEditor::build() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  if (phone_) {
    phoneButton_ = new VadavuvOutlinedIconButton(LucideIcon::plus, QString(), this);
    phoneButton_->setObjectName(QStringLiteral("extraVisualizationsButton"));
    connect(phoneButton_, &QAbstractButton::clicked, this, [this] { showMobileBottomSheet(); });
    column->addWidget(phoneButton_, 0, Qt::AlignLeft);
    // In this form it only writes the number of limits on the button; there are no rows.
    rebuildRows();
    return;
  }
  rowsBox_ = new QWidget(this);
  rows_ = new FlowLayout(rowsBox_, 8, 8);
  column->addWidget(rowsBox_);

  TextFieldOptions entry;
  entry.label = l10n::uiText(l10n::GraphText::graphValue);
  entry.keyboardType = VadavuvKeyboardType::decimal;
  entry.maxLines = 1;
  newValue_ = new VadavuvDenseTextField(entry, this);
  newValue_->setObjectName(QStringLiteral("newLimitValue"));
  newValue_->setFixedWidth(80);
  // Set before the signal is connected, so restoring the entry does not come back as an edit.
  newValue_->setText(entryText_);
  connect(newValue_, &OutlinedTextFieldBase::textChanged, this, [this](const QString& t) { setNewValueText(t); });
  newTypeBox_ = new VadavuvDropdownButton(kTypeLabels, indexOf(newType_), l10n::uiText(l10n::GraphText::graphTypeLabel), std::nullopt, 120, this);
  newTypeBox_->setOnChanged([this](int i) { setNewLimitType(typeAt(i)); });
  newColorButton_ = colorButton(newColor_, this);
  newColorButton_->setOnPressed([this] { pickNewLimitColor(); });
  add_ = new VadavuvIconButton(LucideIcon::plus, 16, true, this);
  add_->setObjectName(QStringLiteral("addLimit"));
  add_->setTooltipText(l10n::uiText(l10n::GraphText::graphAddVisualization));
  add_->setOnPressed([this] { addLimit(); });
  rebuildRows();
}

// Read from the member rather than the field, because the phone form has no inline field.
QString GraphLimitEditor::newValueText() const { return entryText_; }

// The inline form and the sheet show the same entry; any change of its text clears the error.
void GraphLimitEditor::setNewValueText(const QString& text) {
  // Compared before the member is overwritten. Writing to the other field makes it emit
  // textChanged and call this again; by then the member and both texts agree, so the second call
  // changes nothing and the loop ends.
  const bool changed = text != entryText_;
  entryText_ = text;
  if (newValue_ && newValue_->text() != text) newValue_->setText(text);
  if (sheetValue_ && sheetValue_->text() != text) sheetValue_->setText(text);
  if (changed && newValueError_) setEntryError(std::nullopt);
}

void GraphLimitEditor::setEntryError(std::optional<QString> error) {
  // An empty optional clears the error in both forms, since each field then gets an empty text.
  // Storing it lets a sheet opened later show the same error.
  newValueError_ = std::move(error);
  // Inline only the outline turns red; the sheet shows the text under its field.
  if (newValue_) newValue_->setErrorText(newValueError_ ? QStringLiteral(" ") : QString());
  if (sheetValue_) sheetValue_->setErrorText(newValueError_.value_or(QString()));
}

void GraphLimitEditor::setNewLimitType(LimitType type) {
  // Kept in the member first, so a form built later starts from the same type.
  newType_ = type;
  if (newTypeBox_) newTypeBox_->setCurrentIndex(indexOf(type));
  if (sheetTypeBox_) sheetTypeBox_->setCurrentIndex(indexOf(type));
}

void GraphLimitEditor::showEntryColor() {
  if (newColorButton_) newColorButton_->setBackgroundColor(newColor_);
  if (sheetColorButton_) sheetColorButton_->setBackgroundColor(newColor_);
}

// Null for an index out of range, and for each index in the phone form, where no value fields
// exist.
VadavuvDenseTextField* GraphLimitEditor::valueField(int index) const {
  if (index < 0 || index >= static_cast<int>(valueFields_.size())) return nullptr;
  return valueFields_[static_cast<std::size_t>(index)];
}

void GraphLimitEditor::setLimits(std::vector<GraphLimit> limits) {
  // The step that makes a reported change visible: the edits below leave limits_ alone and wait
  // for the owner's list to arrive here.
  limits_ = std::move(limits);
  rebuildRows();
  // The list exists only while the sheet is open; the inline rows or the button's count are
  // refreshed in either case.
  if (sheet_) rebuildSheetList();
}

void GraphLimitEditor::rebuildRows() {
  if (phone_) {
    const QString text = l10n::uiText(l10n::GraphText::graphExtraVisualizationsCountLower).arg(limits_.size());
    phoneButton_->setLabel(text);
    phoneButton_->setTooltipText(text);
    return;
  }
  // The entry widgets survive; only the rows of the limits are made again.
  for (auto* w : {static_cast<QWidget*>(newValue_), static_cast<QWidget*>(newTypeBox_),
                  static_cast<QWidget*>(newColorButton_), static_cast<QWidget*>(add_)}) {
    // They sit inside the old entry row, which is deleted just below and would take them along.
    // Changing the parent also hides a widget, hence the show() calls at the end.
    w->setParent(this);
  }
  // takeAt() hands over the layout item, which is deleted here at once. Its widget goes through
  // deleteLater(), because a rebuild can start in the handler of a button in that very row, as
  // when removeLimit() is answered with setLimits().
  while (auto* item = rows_->takeAt(0)) {
    if (auto* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // These pointed into the rows just given up.
  valueFields_.clear();
  for (int i = 0; i < static_cast<int>(limits_.size()); ++i) {
    const auto& limit = limits_[static_cast<std::size_t>(i)];
    TextFieldOptions options;
    options.label = l10n::uiText(l10n::GraphText::graphValue);
    options.keyboardType = VadavuvKeyboardType::decimal;
    options.maxLines = 1;
    auto* value = new VadavuvDenseTextField(options);
    value->setMaximumWidth(100);
    value->setText(formatLimitValue(limit.value));
    // Connected after setText(), so filling the field does not start a save. The captured index
    // fits as long as the rows do: each new list makes new rows with new indexes.
    connect(value, &OutlinedTextFieldBase::textChanged, this, [this, i](const QString& t) { updateLimitValue(i, t); });
    valueFields_.push_back(value);
    auto* type = new VadavuvDropdownButton(kTypeLabels, indexOf(limit.type), QStringLiteral("type"), std::nullopt, 120);
    type->setOnChanged([this, i](int choice) { updateLimitType(i, typeAt(choice)); });
    auto* color = colorButton(QColor::fromRgba(limit.color), nullptr);
    color->setOnPressed([this, i] { pickLimitColor(i); });
    auto* remove = new VadavuvIconButton(LucideIcon::x, 16, true);
    remove->setTooltipText(l10n::uiText(l10n::GraphText::graphRemoveVisualization));
    remove->setOnPressed([this, i] { removeLimit(i); });
    rows_->addWidget(rowOf({value, type, color, remove}, rowsBox_));
  }
  // The entry row comes after the limits, so it moves along as limits are added or removed.
  auto* entryRow = rowOf({newValue_, newTypeBox_, newColorButton_, add_}, rowsBox_);
  rows_->addWidget(entryRow);
  newValue_->show();
  newTypeBox_->show();
  newColorButton_->show();
  add_->show();
  rowsBox_->updateGeometry();
}

// Hands over the changed copy and keeps nothing of it; without a callback the change is dropped.
// The owner may call setLimits() or destroy the editor before this returns.
void GraphLimitEditor::report(std::vector<GraphLimit> limits) {
  if (onLimitsChanged_) onLimitsChanged_(limits);
}

void GraphLimitEditor::addLimit() {
  const QString text = newValueText();
  // An empty entry is marked as required. Text that is not a number ends at the parse below, with
  // the entry left as typed.
  if (text.isEmpty()) {
    setEntryError(l10n::uiText(l10n::GraphText::graphRequired));
    return;
  }
  const auto value = parseLimitValue(text);
  if (!value) return;
  auto next = limits_;
  // The fresh id is what later value and colour changes use to find this limit after the list has
  // been reordered.
  next.push_back(GraphLimit{Uuid().v4(), *value, newColor_.rgba(), newType_});
  QPointer<GraphLimitEditor> self(this);
  report(std::move(next));
  // The owner may have destroyed the editor in its callback; no member can be touched then.
  if (!self) return;
  // Reset only after the report, so an entry that was refused above stays for correction. The next
  // one starts empty, as lessThan and in black.
  setNewValueText(QString());
  setNewLimitType(LimitType::lessThan);
  newColor_ = QColor(0, 0, 0);
  showEntryColor();
}

// An index outside the current list is ignored, as in the update methods below.
void GraphLimitEditor::removeLimit(int index) {
  if (index < 0 || index >= static_cast<int>(limits_.size())) return;
  auto next = limits_;
  next.erase(next.begin() + index);
  report(std::move(next));
}

void GraphLimitEditor::updateLimitValue(int index, const QString& text) {
  if (index < 0 || index >= static_cast<int>(limits_.size())) return;
  // Remembered at the time of typing, since the same index may belong to another limit when the
  // pause ends.
  const QString id = limits_[static_cast<std::size_t>(index)].id;
  debouncer_->run([this, index, id, text] {
    // Half-typed text such as "-" reports nothing, and the limit keeps its last value.
    const auto value = parseLimitValue(text);
    if (!value) return;
    // The change follows its limit when a colour save has moved it.
    int at = index;
    // With limits A, B, C and an edit of A at index 0, a colour save meanwhile gives B, C, A.
    // Index 0 now holds B, so the ids differ and the search finds A at 2.
    if (at >= static_cast<int>(limits_.size()) || limits_[static_cast<std::size_t>(at)].id != id) {
      at = -1;
      for (int i = 0; i < static_cast<int>(limits_.size()); ++i)
        if (limits_[static_cast<std::size_t>(i)].id == id) at = i;
    }
    // The limit was removed during the pause, so there is nothing left to change.
    if (at < 0) return;
    auto next = limits_;
    next[static_cast<std::size_t>(at)] = next[static_cast<std::size_t>(at)].copyWith(*value);
    report(std::move(next));
  });
}

// Reported without the debouncer, because a choice from the list is complete in one step, unlike
// typing. Only the type is passed to copyWith().
void GraphLimitEditor::updateLimitType(int index, LimitType type) {
  if (index < 0 || index >= static_cast<int>(limits_.size())) return;
  auto next = limits_;
  next[static_cast<std::size_t>(index)] = next[static_cast<std::size_t>(index)].copyWith(std::nullopt, std::nullopt, type);
  report(std::move(next));
}

void GraphLimitEditor::pickNewLimitColor() {
  QPointer<GraphLimitEditor> self(this);
  // The handler holds a guarded pointer, as the editor may be gone when a colour arrives. The
  // colour only becomes part of a limit in addLimit().
  colorPickerFor(this).pickColor(this, newColor_, [self](const QColor& c) {
    if (!self) return;
    self->newColor_ = c;
    self->showEntryColor();
  });
}

void GraphLimitEditor::pickLimitColor(int index) {
  if (index < 0 || index >= static_cast<int>(limits_.size())) return;
  // A copy, because limits_ may be replaced while the picker is open; its id is needed afterwards
  // to find the limit again.
  const GraphLimit opened = limits_[static_cast<std::size_t>(index)];
  std::optional<QRgb> picked;
  QPointer<GraphLimitEditor> self(this);
  const auto saved = colorPickerFor(this).pickColor(this, QColor::fromRgba(opened.color),
                                                    [&picked](const QColor& c) { picked = c.rgba(); });
  // Nothing is saved when the editor is gone, the picker was not confirmed, or no colour was ever
  // reported.
  if (!self || !saved || !picked) return;
  saveRecolouredLimit(index, opened, *picked);
}

void GraphLimitEditor::saveRecolouredLimit(int index, const GraphLimit& opened, QRgb color) {
  // The limit as it is now (a value or type change made meanwhile stays), recoloured, at the end.
  int at = -1;
  // The place where the limit was is tried first, then the whole list by id. The callers have
  // already ruled out a negative index.
  if (index < static_cast<int>(limits_.size()) && limits_[static_cast<std::size_t>(index)].id == opened.id) {
    at = index;
  } else {
    for (int i = 0; i < static_cast<int>(limits_.size()) && at < 0; ++i)
      if (limits_[static_cast<std::size_t>(i)].id == opened.id) at = i;
  }
  // Removed while the picker was open: the colour is dropped and the limit does not come back.
  if (at < 0) return;
  auto next = limits_;
  // Taken by value before the erase, which shifts the later elements and would leave a reference
  // pointing at another limit. Recolouring A in A, B, C reports B, C, A.
  const GraphLimit current = next[static_cast<std::size_t>(at)];
  next.erase(next.begin() + at);
  next.push_back(current.copyWith(std::nullopt, color));
  report(std::move(next));
}

void GraphLimitEditor::showMobileBottomSheet() {
  // The dialog below runs its own event loop, so a second request can arrive while the sheet is
  // still open; it is ignored.
  if (sheet_) return;
  const auto& theme = currentTheme();
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("limitSheet"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 8, 16, 16);
  column->setSpacing(12);

  // The sheet's drag handle is the bottom sheet's own.
  auto* header = new QHBoxLayout;
  auto* title = new QLabel(l10n::uiText(l10n::GraphText::graphExtraVisualizations), body);
  title->setFont(theme.titleMedium.font());
  header->addWidget(title, 1);
  auto* close = new VadavuvIconButton(LucideIcon::x, 18, true, body);
  close->setObjectName(QStringLiteral("closeLimitSheet"));
  close->setTooltipText(l10n::uiText(l10n::CommonText::commonClose));
  header->addWidget(close);
  column->addLayout(header);

  auto* addTitle = new QLabel(l10n::uiText(l10n::GraphText::graphAddNewVisualization), body);
  addTitle->setFont(theme.titleSmall.font());
  column->addWidget(addTitle);
  TextFieldOptions entry;
  entry.label = l10n::uiText(l10n::GraphText::graphValue);
  entry.keyboardType = VadavuvKeyboardType::decimal;
  entry.maxLines = 1;
  auto* value = new VadavuvTextField(entry, body);
  value->setObjectName(QStringLiteral("sheetLimitValue"));
  value->setText(entryText_);
  // Shows an error that is already set when the sheet opens, such as a required value.
  value->setErrorText(newValueError_.value_or(QString()));
  connect(value, &OutlinedTextFieldBase::textChanged, this, [this](const QString& t) { setNewValueText(t); });
  auto* type = new VadavuvDropdownButton(kTypeLabels, indexOf(newType_), l10n::uiText(l10n::GraphText::graphTypeLabel), std::nullopt, 120, body);
  type->setOnChanged([this](int i) { setNewLimitType(typeAt(i)); });
  auto* valueRow = new QHBoxLayout;
  valueRow->setSpacing(8);
  valueRow->addWidget(value, 1);
  valueRow->addWidget(type, 0, Qt::AlignTop);
  column->addLayout(valueRow);
  auto* color = colorButton(newColor_, body);
  color->setOnPressed([this] { pickNewLimitColor(); });
  auto* add = new VadavuvButton(l10n::uiText(l10n::GraphText::graphAddVisualization), body);
  add->setObjectName(QStringLiteral("sheetAddLimit"));
  add->setIcon(LucideIcon::plus);
  add->setTooltipText(l10n::uiText(l10n::GraphText::graphAddVisualization));
  add->setOnPressed([this] { addLimit(); });
  auto* buttonRow = new QHBoxLayout;
  buttonRow->setSpacing(8);
  buttonRow->addWidget(color);
  buttonRow->addWidget(add);
  buttonRow->addStretch();
  column->addLayout(buttonRow);

  sheetList_ = new QWidget(body);
  sheetList_->setObjectName(QStringLiteral("sheetLimitList"));
  auto* list = new QVBoxLayout(sheetList_);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(4);
  column->addWidget(sheetList_);
  column->addSpacing(16);

  // Set before the list is filled and the dialog runs: from here on the setters of the entry and
  // setLimits() also update the sheet.
  sheet_ = body;
  sheetValue_ = value;
  sheetTypeBox_ = type;
  sheetColorButton_ = color;
  rebuildSheetList();

  VadavuvDialogConfig config;
  config.useBottomSheet = true;
  config.forcedForm = VadavuvDialogForm::phoneBottomSheet;
  // Leaves a tenth of the window free above the sheet: 720 pixels of a window 800 high.
  if (const QWidget* w = window()) config.maxHeight = static_cast<int>(w->height() * 0.9);
  QPointer<GraphLimitEditor> self(this);
  VadavuvDialog dialog(this, body, config);
  sheetDialog_ = &dialog;
  connect(close, &QAbstractButton::clicked, &dialog, &QDialog::reject);
  // Returns when the sheet closes. Until then its controls work on this editor, so limits are
  // added, edited and removed inside this call.
  dialog.run();
  if (!self) return;
  // The sheet is over, so the setters must stop writing to its widgets, and sheetDialog_ would
  // otherwise point at a local that ends with this method. A cleared sheet_ also lets the sheet
  // open again.
  sheet_ = nullptr;
  sheetDialog_ = nullptr;
  sheetValue_ = nullptr;
  sheetTypeBox_ = nullptr;
  sheetColorButton_ = nullptr;
  sheetList_ = nullptr;
}

void GraphLimitEditor::rebuildSheetList() {
  // Relies on showMobileBottomSheet() having given the list a QVBoxLayout; called only while the
  // sheet's pointers are set.
  auto* list = static_cast<QVBoxLayout*>(sheetList_->layout());
  while (auto* item = list->takeAt(0)) {
    if (auto* w = item->widget()) {
      w->hide();
      // Deferred because the remove button of this entry may be what led here, and its handler is
      // still running.
      w->deleteLater();
    }
    delete item;
  }
  const auto& theme = currentTheme();
  for (int i = 0; i < static_cast<int>(limits_.size()); ++i) {
    const auto& limit = limits_[static_cast<std::size_t>(i)];
    auto* entry = new QWidget(sheetList_);
    entry->setObjectName(QStringLiteral("sheetLimit"));
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    auto* swatch = new QFrame(entry);
    swatch->setFixedSize(24, 24);
    // HexArgb keeps the transparency of the colour, which the plain name would leave out.
    swatch->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                              .arg(QColor::fromRgba(limit.color).name(QColor::HexArgb)));
    row->addWidget(swatch);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* valueText = new QLabel(l10n::uiText(l10n::GraphText::graphValuePrefix) + formatLimitValue(limit.value), entry);
    valueText->setObjectName(QStringLiteral("sheetLimitTitle"));
    valueText->setFont(theme.bodyMedium.font());
    texts->addWidget(valueText);
    auto* typeText = new QLabel(l10n::uiText(l10n::GraphText::graphTypePrefix) + kTypeLabels[indexOf(limit.type)], entry);
    typeText->setObjectName(QStringLiteral("sheetLimitSubtitle"));
    typeText->setFont(theme.bodySmall.font());
    typeText->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colorScheme.onSurfaceVariant.name()));
    texts->addWidget(typeText);
    row->addLayout(texts, 1);
    auto* edit = new VadavuvIconButton(LucideIcon::pencil, 16, true, entry);
    edit->setObjectName(QStringLiteral("editLimit"));
    edit->setTooltipText(l10n::uiText(l10n::CommonText::editLabel));
    // The dialog's reports rebuild this list: leave the button's handler before it opens.
    edit->setOnPressed([this, i] { QTimer::singleShot(0, this, [this, i] { showEditDialog(i); }); });
    row->addWidget(edit);
    auto* remove = new VadavuvIconButton(LucideIcon::minus, 16, true, entry);
    remove->setObjectName(QStringLiteral("removeLimit"));
    remove->setTooltipText(l10n::uiText(l10n::GraphText::graphRemove));
    remove->setOnPressed([this, i] { removeLimit(i); });
    row->addWidget(remove);
    list->addWidget(entry);
  }
}

void GraphLimitEditor::showEditDialog(int index) {
  // Checked when the dialog opens rather than at the click: the timer runs it later, and the list
  // may have become shorter by then.
  if (index < 0 || index >= static_cast<int>(limits_.size())) return;
  // Keeps the id for the colour save at the end, when the index may be out of date.
  const GraphLimit opened = limits_[static_cast<std::size_t>(index)];
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("editLimitDialog"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  TextFieldOptions options;
  options.label = l10n::uiText(l10n::GraphText::graphValue);
  options.keyboardType = VadavuvKeyboardType::decimal;
  options.maxLines = 1;
  auto* value = new VadavuvTextField(options, body);
  value->setObjectName(QStringLiteral("editLimitValue"));
  value->setText(formatLimitValue(opened.value));
  // Connected after the text is set, so opening the dialog reports no change. Edits wait in the
  // same debouncer as those of the inline rows.
  connect(value, &OutlinedTextFieldBase::textChanged, this, [this, index](const QString& t) { updateLimitValue(index, t); });
  column->addWidget(value);
  auto* type = new VadavuvDropdownButton(kTypeLabels, indexOf(opened.type), l10n::uiText(l10n::GraphText::graphTypeLabel), std::nullopt, {}, body);
  type->setObjectName(QStringLiteral("editLimitType"));
  type->setOnChanged([this, index](int i) { updateLimitType(index, typeAt(i)); });
  column->addWidget(type);
  // Value and type are reported as they change; the colour waits for Save.
  auto picked = std::make_shared<std::optional<QRgb>>();
  auto* picker = new QColorDialog(QColor::fromRgba(opened.color), body);
  picker->setObjectName(QStringLiteral("editLimitColor"));
  // Makes the colour dialog an ordinary child inside the body instead of a window. That needs Qt's
  // own dialog rather than the native one, and no buttons, as confirming is left to the
  // surrounding dialog.
  picker->setWindowFlags(Qt::Widget);
  picker->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
  // Emitted only when the colour changes, so `picked` stays empty if the user leaves it alone.
  // Saving then reports nothing and the limit keeps its place in the list.
  connect(picker, &QColorDialog::currentColorChanged, this, [picked](const QColor& c) { *picked = c.rgba(); });
  column->addWidget(picker);

  VadavuvDialogConfig config;
  config.title = l10n::uiText(l10n::GraphText::graphEditVisualization);
  config.maxWidth = 800;
  // The order counts: Save is at index 1, the result tested after the dialog has run.
  config.actions = std::vector<VadavuvDialogButtonSpec>{{l10n::uiText(l10n::CommonText::cancelLabel), VadavuvDialogActionStyle::cancel},
                                                        {l10n::uiText(l10n::CommonText::saveLabel), VadavuvDialogActionStyle::primary}};
  QPointer<GraphLimitEditor> self(this);
  VadavuvDialog dialog(this, body, config);
  const int chosen = dialog.run();
  // A value change still waiting for its pause follows the limit by id to its new place.
  if (!self || chosen != 1 || !picked->has_value()) return;
  // Goes by the opened limit's id, and takes value and type from the current list, so the changes
  // already reported from this dialog are kept.
  saveRecolouredLimit(index, opened, **picked);
}

}  // namespace vadavuv::ui::components

#include "moc_graph_limit_widget.cpp"
