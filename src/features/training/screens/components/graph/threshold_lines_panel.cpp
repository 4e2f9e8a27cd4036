/*
 * Lets the user list, add, edit, delete and clear the threshold lines of the graph. The panel
 * keeps no lines of its own: its handlers write to the graph settings, whose changed signal makes
 * it rebuild the list from them. ThresholdLineDialog works on one line, checks the input and hands
 * the finished line back without touching the settings, so cancelling leaves nothing to undo. The
 * panel reaches its dialogs through the functions in dialogs_.
 */
#include "features/training/screens/components/graph/threshold_lines_panel.h"

#include "features/training/screens/components/details_text.h"

#include "features/training/screens/components/graph/graph_utils.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include "l10n/number_format.h"
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// A round colour swatch; the chosen one carries a ring and a check mark.
class ColorSwatch : public QAbstractButton {
 public:
  // Checkable, so the button's own checked state says which colour is chosen and paintEvent needs
  // nothing else. Keeping only one swatch checked is the job of selectColor.
  ColorSwatch(const QColor& color, QWidget* parent) : QAbstractButton(parent), color_(color) {
    setFixedSize(32, 32);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(isChecked() ? QPen(Qt::white, 2) : Qt::NoPen);
    p.setBrush(color_);
    // The inset leaves room for the ring: the circle spans 2 to 30 and the two-pixel pen reaches
    // one pixel further, to 1 and 31, still inside the 32-pixel widget.
    p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    if (isChecked()) {
      p.setPen(QPen(Qt::white, 2));
      // The tick is given in widget pixels for the fixed size of 32 and has to be redrawn by hand
      // if that size changes.
      p.drawPolyline(QPolygonF({QPointF(11, 16), QPointF(15, 20), QPointF(22, 12)}));
    }
  }

 private:
  QColor color_;
};

// Plain text, so a caption holding a character such as < is shown as it is and not read as markup.
QLabel* caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// Starts hidden and empty; showErrors fills and shows it. The error colour is read from the theme
// once, when the label is made.
QLabel* errorLabel(QWidget* parent) {
  auto* l = new QLabel(parent);
  QFont f = l->font();
  f.setPixelSize(12);
  l->setFont(f);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, ui::currentTheme().colorScheme.error);
  l->setPalette(pal);
  l->setVisible(false);
  return l;
}

// confirmDestructive takes the text before the title, the reverse of the order here. A dialog
// closed without an answer counts as a no, so nothing is deleted by dismissing it.
bool confirmWithKit(QWidget* context, const QString& title, const QString& text, const QString& confirm) {
  return ui::VadavuvDialog::confirmDestructive(context, text, title, l10n::uiText(l10n::CommonText::cancelLabel), confirm).value_or(false);
}

}  // namespace

// A given line means editing: its values fill the fields and its id is kept on submit. Without one
// the dialog adds a new line. The three selected values are set before any widget is made, because
// the swatches, the style buttons and the presets are all built from them.
ThresholdLineDialog::ThresholdLineDialog(QStringList availableVariables, std::optional<ThresholdLine> line,
                                         QWidget* parent)
    : QDialog(parent), availableVariables_(std::move(availableVariables)), line_(std::move(line)) {
  setObjectName(QStringLiteral("thresholdLineDialog"));
  setWindowTitle(line_ ? l10n::uiText(l10n::SessionText::thresholdEditLine) : l10n::uiText(l10n::SessionText::thresholdAddLine));
  setFixedWidth(400);
  selectedColor_ = line_ ? line_->color : QColor::fromRgba(0xFFEF4444);
  // A new line starts on the first variable offered, or on "hr" when the list is empty.
  selectedVariable_ = line_ ? line_->variable
                            : (availableVariables_.isEmpty() ? QStringLiteral("hr") : availableVariables_.front());
  selectedLineStyle_ = line_ ? line_->lineStyle : LineStyle::dashed;

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(6);
  column->addWidget(caption(windowTitle(), this));
  column->addSpacing(8);

  column->addWidget(caption(l10n::uiText(l10n::SessionText::thresholdVariable), this));
  variableField_ = new QComboBox(this);
  variableField_->setObjectName(QStringLiteral("thresholdVariableField"));
  variableField_->setPlaceholderText(l10n::uiText(l10n::SessionText::thresholdSelectVariable));
  for (const auto& key : availableVariables_) variableField_->addItem(GraphUtils::formatVariableName(key), key);
  // A variable missing from the list gives index -1: the field shows its placeholder, and
  // selectedVariable_ still holds the line's own variable, which is what gets saved unless the
  // user picks another.
  variableField_->setCurrentIndex(static_cast<int>(availableVariables_.indexOf(selectedVariable_)));
  // Connected after the first index is set: the handler rebuilds the presets, whose container does
  // not exist yet at this point. Index -1 is ignored because it carries no key.
  connect(variableField_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) selectVariable(variableField_->itemData(index).toString());
  });
  column->addWidget(variableField_);

  column->addWidget(caption(l10n::uiText(l10n::SessionText::thresholdLabel), this));
  labelField_ = new QLineEdit(line_ ? line_->label : QString(), this);
  labelField_->setObjectName(QStringLiteral("thresholdLabelField"));
  labelField_->setPlaceholderText(l10n::uiText(l10n::SessionText::thresholdLabelHint));
  column->addWidget(labelField_);
  labelErrorText_ = errorLabel(this);
  labelErrorText_->setObjectName(QStringLiteral("thresholdLabelError"));
  column->addWidget(labelErrorText_);
  // The message goes at the first keystroke, but the new text is not checked until the next
  // submit.
  connect(labelField_, &QLineEdit::textEdited, this, [this] {
    if (labelError_) {
      labelError_.reset();
      showErrors();
    }
  });

  column->addWidget(caption(l10n::uiText(l10n::GraphText::graphValue), this));
  valueField_ = new QLineEdit(line_ ? formatRealWithDecimal(line_->value) : QString(), this);
  valueField_->setPlaceholderText(l10n::uiText(l10n::SessionText::thresholdEnterValue));
  // A Finnish user may type the decimal comma.
  const QString decimal = l10n::currentNumberStyle() == l10n::NumberStyle::finnish ? QStringLiteral("[.,]") : QStringLiteral("\\.");
  // Allows digits with at most one separator, so "12.5" and ".5" can be typed but "-5" and "1e3"
  // cannot. An empty text fits the pattern too, which is why validate() still has to check the
  // value.
  valueField_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*") + decimal + QStringLiteral("?\\d*$")), this));
  column->addWidget(valueField_);
  valueErrorText_ = errorLabel(this);
  valueErrorText_->setObjectName(QStringLiteral("thresholdValueError"));
  column->addWidget(valueErrorText_);
  connect(valueField_, &QLineEdit::textEdited, this, [this] {
    if (valueError_) {
      valueError_.reset();
      showErrors();
    }
  });

  column->addWidget(caption(l10n::uiText(l10n::GraphText::graphColor), this));
  auto* swatches = new QHBoxLayout;
  swatches->setSpacing(8);
  for (const auto& c : thresholdLineColors()) {
    auto* s = new ColorSwatch(c, this);
    // selectColor finds the swatches by this name, so the two must be formed alike.
    s->setObjectName(QStringLiteral("swatch_") + c.name());
    // Compared as rgba because QColor's own comparison also looks at the colour model. If an
    // edited line's colour is not among the swatches, none is checked and the line keeps its
    // colour.
    s->setChecked(c.rgba() == selectedColor_.rgba());
    connect(s, &QAbstractButton::clicked, this, [this, c] { selectColor(c); });
    swatches->addWidget(s);
  }
  swatches->addStretch(1);
  column->addLayout(swatches);

  column->addWidget(caption(l10n::uiText(l10n::SessionText::thresholdLineStyle), this));
  auto* styles = new QHBoxLayout;
  const std::pair<QString, LineStyle> styleChoices[] = {{l10n::uiText(l10n::SessionText::thresholdSolid), LineStyle::solid},
                                                        {l10n::uiText(l10n::SessionText::thresholdDashed), LineStyle::dashed},
                                                        {l10n::uiText(l10n::SessionText::thresholdDotted), LineStyle::dotted}};
  // The selected style is filled, the others outlined: each style has both, one shown.
  for (const auto& [text, style] : styleChoices) {
    const LineStyle s = style;
    // The style's enum number ties a pair of buttons to selectLineStyle, which looks for the
    // numbers 0 to 2 with and without "_selected". A new style needs that loop extended as well.
    const QString key = QStringLiteral("style_%1").arg(static_cast<int>(style));
    auto* filled = new ui::VadavuvButton(text, this);
    filled->setObjectName(key + QStringLiteral("_selected"));
    filled->setOnPressed([this, s] { selectLineStyle(s); });
    auto* outlined = new ui::VadavuvOutlinedButton(text, this);
    outlined->setObjectName(key);
    outlined->setOnPressed([this, s] { selectLineStyle(s); });
    styles->addWidget(filled);
    styles->addWidget(outlined);
  }
  // Has to follow the loop: it finds the buttons by name and hides one of each pair, and until
  // then both are set to show.
  selectLineStyle(selectedLineStyle_);
  styles->addStretch(1);
  column->addLayout(styles);

  // The presets get a container of their own so that rebuildPresets can empty it without
  // disturbing the rest of the form.
  presets_ = new QWidget(this);
  presetsLayout_ = new QVBoxLayout(presets_);
  presetsLayout_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(presets_);
  rebuildPresets();

  column->addSpacing(12);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::CommonText::cancelLabel), this);
  cancel->setOnPressed([this] { reject(); });
  buttons->addWidget(cancel);
  auto* ok = new ui::VadavuvButton(line_ ? l10n::uiText(l10n::CommonText::saveLabel) : l10n::uiText(l10n::GraphText::graphAdd), this);
  ok->setObjectName(QStringLiteral("thresholdSubmit"));
  ok->setOnPressed([this] { submit(); });
  buttons->addWidget(ok);
  column->addLayout(buttons);
}

// Also runs when the chosen swatch is pressed again: the click has by then unchecked the button,
// and this checks it once more. The names carry no alpha, so swatch colours have to differ in red,
// green or blue.
void ThresholdLineDialog::selectColor(const QColor& color) {
  selectedColor_ = color;
  for (auto* s : findChildren<ColorSwatch*>())
    s->setChecked(s->objectName() == QStringLiteral("swatch_") + color.name());
}

// Changes which button of each pair is visible instead of restyling one. It works by object name,
// so the constructor can call it for the first state as well.
void ThresholdLineDialog::selectLineStyle(LineStyle style) {
  selectedLineStyle_ = style;
  for (int i = 0; i < 3; ++i) {
    const QString key = QStringLiteral("style_%1").arg(i);
    const bool selected = static_cast<int>(style) == i;
    if (auto* b = findChild<QWidget*>(key + QStringLiteral("_selected"))) b->setVisible(selected);
    if (auto* b = findChild<QWidget*>(key)) b->setVisible(!selected);
  }
}

// Only the presets depend on the variable at this point. The label and value already typed stay,
// and the value is checked against the new variable on submit.
void ThresholdLineDialog::selectVariable(const QString& key) {
  selectedVariable_ = key;
  rebuildPresets();
}

// Only direct children are deleted, since each takes its own children with it; a recursive search
// would also list the preset buttons and delete them twice. The layout items are then taken out
// separately.
void ThresholdLineDialog::rebuildPresets() {
  // Nothing here runs from a preset's own press, so the old ones can go at once.
  qDeleteAll(presets_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  while (QLayoutItem* item = presetsLayout_->takeAt(0)) delete item;  // a row layout is its own item
  const auto presets = thresholdLinePresets(selectedVariable_);
  // Hidden for a variable without presets, so that the empty container takes no room in the form.
  presets_->setVisible(!presets.empty());
  if (presets.empty()) return;
  presetsLayout_->addWidget(caption(l10n::uiText(l10n::SessionText::thresholdQuickPresets), presets_));
  // Four names do not fit one row of the dialog: they wrap rather than being cut.
  auto* host = new QWidget(presets_);
  auto* row = new ui::FlowLayout(host, 8, 8);
  row->setContentsMargins(0, 0, 0, 0);
  for (const auto& preset : presets) {
    const QString label = modelTextShown(preset.label);
    auto* b = new ui::VadavuvOutlinedButton(label, host);
    // Named after the preset's own label, while the button and the field use the shown text, so
    // the name does not depend on the language.
    b->setObjectName(QStringLiteral("preset_") + preset.label);
    // A preset fills in the label only; the value is left for the user to enter. The text is
    // captured by value because the loop variable is gone by the time of the press.
    b->setOnPressed([this, label] { labelField_->setText(label); });
    row->addWidget(b);
  }
  presetsLayout_->addWidget(host);
}

// Brings both labels in line with the two optional errors. An unset error hides its label, which
// also gives its space in the column back.
void ThresholdLineDialog::showErrors() {
  labelErrorText_->setText(labelError_.value_or(QString()));
  labelErrorText_->setVisible(labelError_.has_value());
  valueErrorText_->setText(valueError_.value_or(QString()));
  valueErrorText_->setVisible(valueError_.has_value());
}

// Checks both fields even if the first one fails, so both messages can show at once. A label of
// nothing but spaces counts as empty.
bool ThresholdLineDialog::validate() {
  labelError_.reset();
  if (labelField_->text().trimmed().isEmpty()) labelError_ = l10n::uiText(l10n::SessionText::thresholdEnterLabel);
  valueError_ = GraphUtils::validateThresholdValue(valueField_->text(), selectedVariable_);
  showErrors();
  return !labelError_ && !valueError_;
}

// With invalid input the dialog stays open and result_ is left as it was. Otherwise result_ is set
// before accept(), because the callers read it as soon as exec() returns.
std::optional<ThresholdLine> ThresholdLineDialog::submit() {
  if (!validate()) return std::nullopt;
  ThresholdLine line;
  // An edited line keeps its id, which lets the settings tell which line it is; a new one takes
  // the current time in milliseconds.
  line.id = line_ ? line_->id : QString::number(QDateTime::currentMSecsSinceEpoch());
  line.label = labelField_->text().trimmed();
  line.value = l10n::typedNumberText(valueField_->text()).toDouble();
  line.color = selectedColor_;
  line.variable = selectedVariable_;
  line.isAlertEnabled = false;
  line.lineStyle = selectedLineStyle_;
  result_ = line;
  accept();
  return line;
}

// exec() blocks until the dialog is closed, so it can live on the stack, and the line is copied
// out before it goes. result() here is the dialog's own and returns the line, hiding the integer
// code of QDialog::result().
std::optional<ThresholdLine> showAddThresholdLineDialog(const QStringList& availableVariables, QWidget* context) {
  ThresholdLineDialog dialog(availableVariables, std::nullopt, context);
  if (dialog.exec() == QDialog::Accepted) return dialog.result();
  return std::nullopt;
}

// The line is copied into the dialog, so the caller's one stays unchanged; the edited version
// comes back as the return value.
std::optional<ThresholdLine> showEditThresholdLineDialog(const QStringList& availableVariables, QWidget* context,
                                                         const ThresholdLine& line) {
  ThresholdLineDialog dialog(availableVariables, line, context);
  if (dialog.exec() == QDialog::Accepted) return dialog.result();
  return std::nullopt;
}

// Reads and connects to `settings` straight away, so it must not be null, and it must outlive the
// panel, which does not own it.
ThresholdLinesPanel::ThresholdLinesPanel(QStringList availableVariables, GraphSettingsNotifier* settings,
                                         QWidget* parent)
    : QWidget(parent), availableVariables_(std::move(availableVariables)), settings_(settings) {
  setObjectName(QStringLiteral("thresholdLinesPanel"));
  dialogs_.confirm = confirmWithKit;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  auto* header = new QHBoxLayout;
  auto* title = caption(l10n::uiText(l10n::SessionText::thresholdLines), this);
  header->addWidget(title, 1);
  auto* toggle = new ui::VadavuvCheckbox(settings_->showThresholdLines(), l10n::uiText(l10n::SessionText::thresholdShow), this);
  toggle->setObjectName(QStringLiteral("thresholdLinesSwitch"));
  connect(toggle, &ui::VadavuvCheckbox::toggled, this, [this](bool on) { settings_->toggleThresholdLines(on); });
  header->addWidget(toggle);
  auto* add = new ui::VadavuvTextIconButton(ui::LucideIcon::plus, l10n::uiText(l10n::GraphText::graphAdd), this);
  add->setOnPressed([this] { addThreshold(); });
  header->addWidget(add);
  auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true, this);
  close->setOnPressed([this] { Q_EMIT closeRequested(); });
  header->addWidget(close);
  column->addLayout(header);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  column->addWidget(line);
  auto* listHolder = new QWidget(this);
  list_ = new QVBoxLayout(listHolder);
  list_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(listHolder, 1);
  // The list follows the settings whoever changes them, this panel or another user of the same
  // object. The direct call below fills it the first time.
  connect(settings_, &GraphSettingsNotifier::changed, this, &ThresholdLinesPanel::rebuild);
  rebuild();
}

// Often runs from a press inside a tile: deleting a line changes the settings, which calls this
// while that button's handler is still active. deleteLater keeps the button alive until the
// handler has returned. Deleting a layout item does not delete its widget, so both are needed, and
// spacing items have no widget at all.
void ThresholdLinesPanel::rebuild() {
  while (QLayoutItem* item = list_->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  const auto lines = settings_->thresholdLines();
  if (lines.empty()) {
    auto* empty = new QLabel(l10n::uiText(l10n::SessionText::thresholdNoneAdded), this);
    empty->setObjectName(QStringLiteral("thresholdLinesEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    list_->addSpacing(24);
    list_->addWidget(empty);
    auto* add = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::plus, l10n::uiText(l10n::SessionText::thresholdAddLine), this);
    add->setOnPressed([this] { addThreshold(); });
    list_->addWidget(add, 0, Qt::AlignHCenter);
    list_->addSpacing(24);
    return;
  }
  for (const auto& l : lines) {
    auto* tile = new QWidget(this);
    tile->setObjectName(QStringLiteral("thresholdTile_") + l.id);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(8, 4, 8, 4);
    auto* bar = new QFrame(tile);
    bar->setFixedSize(4, 32);
    // Without this the frame would not paint its Window colour and the bar would stay invisible.
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, l.color);
    bar->setPalette(pal);
    row->addWidget(bar);
    // The label is the user's text inside rich text, so it is escaped: "<b" must show as typed.
    // All four values go into one arg() call, which replaces them in a single pass; with chained
    // calls a label holding "%2" would be filled in by the next one.
    auto* text = new QLabel(QStringLiteral("<b>%1</b> &nbsp;<small>%2</small><br><small>%3%4</small>")
                                .arg(l.label.toHtmlEscaped(), GraphUtils::formatVariableName(l.variable),
                                     l10n::uiText(l10n::GraphText::graphValuePrefix).toHtmlEscaped(),
                                     formatRealWithDecimal(l.value)),
                            tile);
    text->setObjectName(QStringLiteral("thresholdTileText"));
    row->addWidget(text, 1);
    auto* edit = new ui::VadavuvIconButton(ui::LucideIcon::pencil, 16, true, tile);
    // The handlers hold a copy of the line as it was when the tile was built, since the list read
    // above ends with this function. Each change signal builds new tiles with new copies.
    edit->setOnPressed([this, l] { editThreshold(l); });
    row->addWidget(edit);
    auto* del = new ui::VadavuvIconButton(ui::LucideIcon::trash, 16, true, tile);
    del->setDestructive(true);
    del->setObjectName(QStringLiteral("thresholdDelete_") + l.id);
    del->setOnPressed([this, l] { deleteThreshold(l); });
    row->addWidget(del);
    list_->addWidget(tile);
  }
  // Reached only with at least one line, because the empty list returns earlier with its own add
  // button.
  auto* clear = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::trash, l10n::uiText(l10n::ChatText::chatClearAll), this);
  clear->setObjectName(QStringLiteral("thresholdClearAll"));
  clear->setOnPressed([this] { clearAll(); });
  list_->addSpacing(8);
  list_->addWidget(clear, 0, Qt::AlignHCenter);
}

// A cancelled dialog gives an empty optional, and the settings are then not touched. The new tile
// appears through the changed signal, not from here.
void ThresholdLinesPanel::addThreshold() {
  if (auto line = dialogs_.add(availableVariables_, this)) settings_->addThresholdLine(*line);
}

// The edited line still has the id of the old one, so it can take its place in the settings.
void ThresholdLinesPanel::editThreshold(const ThresholdLine& line) {
  if (auto edited = dialogs_.edit(availableVariables_, this, line)) settings_->updateThresholdLine(*edited);
}

// The label serves only to name the line in the question; removal goes by id, so two lines with
// the same label stay apart.
void ThresholdLinesPanel::deleteThreshold(const ThresholdLine& line) {
  if (dialogs_.confirm(this, l10n::uiText(l10n::SessionText::thresholdDeleteLine),
                       l10n::uiText(l10n::SessionText::thresholdDeleteNamed).arg(line.label), l10n::uiText(l10n::CommonText::commonDelete)))
    settings_->removeThresholdLine(line.id);
}

void ThresholdLinesPanel::clearAll() {
  if (dialogs_.confirm(this, l10n::uiText(l10n::SessionText::thresholdClearAllLines), l10n::uiText(l10n::SessionText::thresholdDeleteAllConfirm),
                       l10n::uiText(l10n::ChatText::chatClearAll)))
    settings_->clearThresholdLines();
}

// Returns early on null because the panel uses its settings in the constructor. The outcome of
// exec() is not read: each change goes into the settings as it is made, so closing the window in
// any way keeps them.
void showThresholdLinesPanel(const QStringList& availableVariables, GraphSettingsNotifier* settings, QWidget* context) {
  if (!settings) return;
  QDialog dialog(context);
  dialog.setWindowTitle(l10n::uiText(l10n::SessionText::thresholdLines));
  dialog.resize(480, 420);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* panel = new ThresholdLinesPanel(availableVariables, settings, &dialog);
  QObject::connect(panel, &ThresholdLinesPanel::closeRequested, &dialog, &QDialog::accept);
  layout->addWidget(panel);
  dialog.exec();
}

}  // namespace vadavuv::training

#include "moc_threshold_lines_panel.cpp"
