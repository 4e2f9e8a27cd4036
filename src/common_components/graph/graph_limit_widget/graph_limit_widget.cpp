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
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/utils/wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <charconv>

namespace vadavuv::ui::components {
namespace {

const QStringList kTypeLabels = {QStringLiteral("moreThan"), QStringLiteral("lessThan")};
LimitType typeAt(int index) { return index == 1 ? LimitType::lessThan : LimitType::moreThan; }
int indexOf(LimitType type) { return type == LimitType::lessThan ? 1 : 0; }

VadavuvButton* colorButton(const QColor& color, QWidget* parent) {
  auto* button = new VadavuvButton(QStringLiteral("Color"), parent);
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
    w->setParent(row);
    layout->addWidget(w, 0, Qt::AlignVCenter);
  }
  return row;
}

}  // namespace

QString formatLimitValue(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
  if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n'))) {
    text += QStringLiteral(".0");
  }
  return text;
}

std::optional<double> parseLimitValue(const QString& text) {
  const QString t = text.trimmed();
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
  phone_ = !inlineForm && app_layout::isMobileSize(static_cast<const QWidget*>(parent ? parent : this));
  debouncer_ = new Debouncer(500, this);
  inlineOnly_ = inlineForm;
  build();
  if (!inlineForm) new WindowWidthWatcher(this, [this] { followWindowWidth(); });
}

void GraphLimitEditor::followWindowWidth() {
  const bool phone = app_layout::isMobileSize(static_cast<const QWidget*>(this));
  if (phone == phone_) return;
  phone_ = phone;
  // The entry survives the change of form.
  const QString entry = newValueText();
  for (auto* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    child->hide();
    child->setParent(nullptr);
    child->deleteLater();
  }
  delete layout();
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
    rebuildRows();
    return;
  }
  rowsBox_ = new QWidget(this);
  rows_ = new WrapLayout(rowsBox_, 8, 8);
  column->addWidget(rowsBox_);

  TextFieldOptions entry;
  entry.label = QStringLiteral("Value");
  entry.keyboardType = VadavuvKeyboardType::decimal;
  entry.maxLines = 1;
  newValue_ = new VadavuvDenseTextField(entry, this);
  newValue_->setObjectName(QStringLiteral("newLimitValue"));
  newValue_->setFixedWidth(80);
  connect(newValue_, &OutlinedTextFieldBase::textChanged, this, [this] {
    if (!newValueError_) return;
    newValueError_.reset();
    newValue_->setErrorText(QString());
  });
  newTypeBox_ = new VadavuvDropdownButton(kTypeLabels, indexOf(newType_), QStringLiteral("Type"), std::nullopt, 120, this);
  newTypeBox_->setOnChanged([this](int i) { setNewLimitType(typeAt(i)); });
  newColorButton_ = colorButton(newColor_, this);
  connect(newColorButton_, &QAbstractButton::clicked, this, [this] { pickNewLimitColor(); });
  add_ = new VadavuvIconButton(LucideIcon::plus, 16, true, this);
  add_->setObjectName(QStringLiteral("addLimit"));
  add_->setTooltipText(QStringLiteral("Add Visualization"));
  add_->setOnPressed([this] { addLimit(); });
  rebuildRows();
}

QString GraphLimitEditor::newValueText() const { return newValue_ ? newValue_->text() : QString(); }
void GraphLimitEditor::setNewValueText(const QString& text) {
  if (newValue_) newValue_->setText(text);
}

void GraphLimitEditor::setNewLimitType(LimitType type) {
  newType_ = type;
  if (newTypeBox_) newTypeBox_->setCurrentIndex(indexOf(type));
}

VadavuvDenseTextField* GraphLimitEditor::valueField(int index) const {
  if (index < 0 || index >= static_cast<int>(valueFields_.size())) return nullptr;
  return valueFields_[static_cast<std::size_t>(index)];
}

void GraphLimitEditor::setLimits(std::vector<GraphLimit> limits) {
  limits_ = std::move(limits);
  rebuildRows();
  if (sheetEditor_) sheetEditor_->setLimits(limits_);
}

void GraphLimitEditor::rebuildRows() {
  if (phone_) {
    const QString text = QStringLiteral("Extra visualizations (%1)").arg(limits_.size());
    phoneButton_->setLabel(text);
    phoneButton_->setTooltipText(text);
    return;
  }
  // The entry widgets survive; only the rows of the limits are made again.
  for (auto* w : {static_cast<QWidget*>(newValue_), static_cast<QWidget*>(newTypeBox_),
                  static_cast<QWidget*>(newColorButton_), static_cast<QWidget*>(add_)}) {
    w->setParent(this);
  }
  while (auto* item = rows_->takeAt(0)) {
    if (auto* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  valueFields_.clear();
  for (int i = 0; i < static_cast<int>(limits_.size()); ++i) {
    const auto& limit = limits_[static_cast<std::size_t>(i)];
    TextFieldOptions options;
    options.label = QStringLiteral("Value");
    options.keyboardType = VadavuvKeyboardType::decimal;
    options.maxLines = 1;
    auto* value = new VadavuvDenseTextField(options);
    value->setMaximumWidth(100);
    value->setText(formatLimitValue(limit.value));
    connect(value, &OutlinedTextFieldBase::textChanged, this, [this, i](const QString& t) { updateLimitValue(i, t); });
    valueFields_.push_back(value);
    auto* type = new VadavuvDropdownButton(kTypeLabels, indexOf(limit.type), QStringLiteral("type"), std::nullopt, 120);
    type->setOnChanged([this, i](int choice) { updateLimitType(i, typeAt(choice)); });
    auto* color = colorButton(QColor::fromRgba(limit.color), nullptr);
    connect(color, &QAbstractButton::clicked, this, [this, i] { pickLimitColor(i); });
    auto* remove = new VadavuvIconButton(LucideIcon::x, 16, true);
    remove->setTooltipText(QStringLiteral("Remove visualization"));
    remove->setOnPressed([this, i] { removeLimit(i); });
    rows_->addWidget(rowOf({value, type, color, remove}, rowsBox_));
  }
  auto* entryRow = rowOf({newValue_, newTypeBox_, newColorButton_, add_}, rowsBox_);
  rows_->addWidget(entryRow);
  newValue_->show();
  newTypeBox_->show();
  newColorButton_->show();
  add_->show();
  rowsBox_->updateGeometry();
}

void GraphLimitEditor::report(std::vector<GraphLimit> limits) {
  if (onLimitsChanged_) onLimitsChanged_(limits);
}

void GraphLimitEditor::addLimit() {
  const QString text = newValueText();
  if (!newValue_) return;
  if (text.isEmpty()) {
    newValueError_ = QStringLiteral("Required");
    if (newValue_) newValue_->setErrorText(QStringLiteral(" "));  // the outline turns red
    return;
  }
  const auto value = parseLimitValue(text);
  if (!value) return;
  auto next = limits_;
  next.push_back(GraphLimit{Uuid().v4(), *value, newColor_.rgba(), newType_});
  QPointer<GraphLimitEditor> self(this);
  report(std::move(next));
  if (!self) return;
  newValue_->setText(QString());
  setNewLimitType(LimitType::lessThan);
  newColor_ = QColor(0, 0, 0);
  newColorButton_->setBackgroundColor(newColor_);
}

void GraphLimitEditor::removeLimit(int index) {
  if (index < 0 || index >= static_cast<int>(limits_.size())) return;
  auto next = limits_;
  next.erase(next.begin() + index);
  report(std::move(next));
}

void GraphLimitEditor::updateLimitValue(int index, const QString& text) {
  if (index < 0 || index >= static_cast<int>(limits_.size())) return;
  const QString id = limits_[static_cast<std::size_t>(index)].id;
  debouncer_->run([this, index, id, text] {
    const auto value = parseLimitValue(text);
    if (!value) return;
    // The change follows its limit when a colour save has moved it.
    int at = index;
    if (at >= static_cast<int>(limits_.size()) || limits_[static_cast<std::size_t>(at)].id != id) {
      at = -1;
      for (int i = 0; i < static_cast<int>(limits_.size()); ++i)
        if (limits_[static_cast<std::size_t>(i)].id == id) at = i;
    }
    if (at < 0) return;
    auto next = limits_;
    next[static_cast<std::size_t>(at)] = next[static_cast<std::size_t>(at)].copyWith(*value);
    report(std::move(next));
  });
}

void GraphLimitEditor::updateLimitType(int index, LimitType type) {
  if (index < 0 || index >= static_cast<int>(limits_.size())) return;
  auto next = limits_;
  next[static_cast<std::size_t>(index)] = next[static_cast<std::size_t>(index)].copyWith(std::nullopt, std::nullopt, type);
  report(std::move(next));
}

void GraphLimitEditor::pickNewLimitColor() {
  QPointer<GraphLimitEditor> self(this);
  colorPickerFor(this).pickColor(this, newColor_, [self](const QColor& c) {
    if (!self) return;
    self->newColor_ = c;
    if (self->newColorButton_) self->newColorButton_->setBackgroundColor(c);
  });
}

void GraphLimitEditor::pickLimitColor(int index) {
  if (index < 0 || index >= static_cast<int>(limits_.size())) return;
  const GraphLimit opened = limits_[static_cast<std::size_t>(index)];
  std::optional<QRgb> picked;
  QPointer<GraphLimitEditor> self(this);
  const auto saved = colorPickerFor(this).pickColor(this, QColor::fromRgba(opened.color),
                                                    [&picked](const QColor& c) { picked = c.rgba(); });
  if (!self || !saved || !picked) return;
  // The limit as it is now (a value or type change made meanwhile stays), recoloured, at the end.
  int at = -1;
  if (index < static_cast<int>(limits_.size()) && limits_[static_cast<std::size_t>(index)].id == opened.id) {
    at = index;
  } else {
    for (int i = 0; i < static_cast<int>(limits_.size()) && at < 0; ++i)
      if (limits_[static_cast<std::size_t>(i)].id == opened.id) at = i;
  }
  if (at < 0) return;
  auto next = limits_;
  const GraphLimit current = next[static_cast<std::size_t>(at)];
  next.erase(next.begin() + at);
  next.push_back(current.copyWith(std::nullopt, *picked));
  report(std::move(next));
}

void GraphLimitEditor::showMobileBottomSheet() {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 8, 16, 16);
  auto* header = new QLabel(QStringLiteral("Extra Visualizations"), body);
  column->addWidget(header);
  QPointer<GraphLimitEditor> self(this);
  sheetEditor_ = new GraphLimitEditor(
      limits_, [self](const std::vector<GraphLimit>& l) {
        if (self) self->report(l);
      },
      body, true);
  column->addWidget(sheetEditor_);
  VadavuvDialogConfig config;
  config.useBottomSheet = true;
  config.forcedForm = VadavuvDialogForm::phoneBottomSheet;
  if (const QWidget* w = window()) config.maxHeight = static_cast<int>(w->height() * 0.9);
  VadavuvDialog dialog(this, body, config);
  dialog.run();
  if (self) sheetEditor_ = nullptr;
}

}  // namespace vadavuv::ui::components
