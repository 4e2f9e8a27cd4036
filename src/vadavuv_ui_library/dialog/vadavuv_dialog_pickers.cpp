/*
 * Runs four modal choices and blocks until the user has answered: a list of widgets, a list of
 * texts, a number field and a free-form sheet that can be dragged by its top. The first three
 * build their content, force a form in the config and run a VadavuvDialog that lives on the stack;
 * taps and the Enter key reach it through pick() and chooseAction(). The sheet is a QDialog of its
 * own, and its content answers through closeSheetWith(), which stores a value and accepts. Results
 * are read after the modal loop has ended but before the dialog is destroyed.
 */
#include "vadavuv_ui_library/dialog/dialog_panel.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/dialog/window_backdrop.h"
#include "l10n/app_texts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vadavuv::ui {
namespace {

// A list row that reports a tap.
class TapRow : public QWidget {
 public:
  TapRow(std::function<void()> onTap, bool selected, QWidget* parent)
      : QWidget(parent), onTap_(std::move(onTap)), selected_(selected) {
    setCursor(Qt::PointingHandCursor);
    setProperty("selected", selected);
  }

 protected:
  // Acts on release, and only if the pointer is still inside the row, so sliding off before
  // letting go cancels the tap.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
  }
  void paintEvent(QPaintEvent*) override {
    if (!selected_ || !tint_) return;
    QPainter p(this);
    p.fillRect(rect(), kit::withOpacity(kit::primary(this), 0.1));
  }

 public:
  // Off, a selected row is marked by its check glyph alone, as in showPickerIndex. Setting it does
  // not trigger a repaint, so set it before the row is shown.
  bool tint_ = false;

 private:
  std::function<void()> onTap_;
  bool selected_;
};

// The label is a little wider than the glyph: size 20 gives 28 pixels.
QLabel* glyphLabel(char32_t code, int size, QColor colour, QWidget* parent) {
  auto* l = new QLabel(kit::glyph(code), parent);
  l->setFont(kit::iconFont(size));
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, colour);
  l->setPalette(pal);
  l->setFixedWidth(size + 8);
  return l;
}

// The dark page sheet: drag the handle or header to resize between the limits.
class PageSheet : public QDialog {
 public:
  // The sheet covers the whole host window, not just the panel's area, because it paints the
  // barrier itself and must receive the presses beside the panel. As a top-level window it needs
  // screen coordinates, hence mapToGlobal.
  PageSheet(QWidget* context, VadavuvPageSheetOptions options)
      : QDialog(kit::hostWindow(context), Qt::FramelessWindowHint | Qt::Dialog),
        options_(std::move(options)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    const QWidget* window = parentWidget();
    if (window) {
      setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
      // As the kit's dialogs: the window shows dimmed under the barrier without a compositor.
      backdrop_ = addWindowBackdrop(window, options_.barrierColor, this);
    } else {
      const QScreen* screen = QApplication::primaryScreen();
      setGeometry(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
    }
    ratio_ = options_.initialHeightRatio;
  }

  // Null until showPageSheet sets it; placePanel and the mouse handlers do nothing with a null
  // panel.
  DialogPanel* panel = nullptr;
  QVariant value;
  // Tells a close with a value from a plain accept() by the content, which yields nullopt. Even an
  // invalid QVariant passed to closeSheetWith counts as a value.
  bool hasValue = false;

  void placePanel() {
    if (!panel) return;
    // The clamped ratio is written back, so a drag past a limit stores no overshoot and the panel
    // follows at once when the pointer turns round. std::clamp requires minHeightRatio not to
    // exceed maxHeightRatio.
    ratio_ = std::clamp(ratio_, options_.minHeightRatio, options_.maxHeightRatio);
    const int h = static_cast<int>(height() * ratio_);
    // Anchored to the bottom edge: with a sheet 800 high and a ratio of 0.5, the panel is 400 high
    // and starts at y 400.
    panel->setGeometry(0, height() - h, width(), h);
  }
  double ratio() const { return ratio_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), options_.barrierColor);
  }
  void resizeEvent(QResizeEvent* e) override {
    QDialog::resizeEvent(e);
    if (backdrop_) backdrop_->setGeometry(rect());
    // The height is kept as a ratio, so the panel keeps its share of the sheet at the new size.
    placePanel();
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint pos = e->position().toPoint();
    // The panel spans the full width and reaches the bottom, so a press outside it is one above
    // it. It dismisses the sheet without a value.
    if (panel && !panel->geometry().contains(pos)) {
      reject();
      return;
    }
    // Only the top 64 pixels of the panel start a drag. Presses accepted by a child widget, such
    // as the close button, do not arrive here.
    if (panel && pos.y() - panel->y() < 64) dragStart_ = pos.y();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (dragStart_ < 0 || height() == 0) return;
    const int y = e->position().toPoint().y();
    // Moving down shrinks the panel: 100 pixels on a sheet 1000 high take 0.1 off the ratio. The
    // start is then moved to the current position, so the next event adds only its own step.
    ratio_ -= static_cast<double>(y - dragStart_) / height();
    dragStart_ = y;
    placePanel();
  }
  void mouseReleaseEvent(QMouseEvent*) override { dragStart_ = -1; }

 private:
  VadavuvPageSheetOptions options_;
  WindowBackdrop* backdrop_ = nullptr;
  double ratio_ = 0.92;
  // -1 means no drag is under way.
  int dragStart_ = -1;
};

}  // namespace

// The order of building matters: the dialog needs the list as its content, and the rows need the
// dialog for their taps, so the rows are added after the dialog exists. The returned index refers
// to `rows`, which showPicker maps back to its items.
int VadavuvDialog::showPickerIndex(QWidget* context, const std::vector<QWidget*>& rows, int selectedIndex) {
  auto* list = new QScrollArea();
  list->setFrameShape(QFrame::NoFrame);
  list->setWidgetResizable(true);
  list->setFixedHeight(200);
  auto* inner = new QWidget(list);
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  VadavuvDialogConfig config;
  config.title = QStringLiteral("Select Speed Unit");
  config.actions = std::vector<VadavuvDialogButtonSpec>{{QStringLiteral("Cancel"), VadavuvDialogActionStyle::cancel}};
  config.forcedForm = kit::isCompactWindow(context) ? VadavuvDialogForm::phoneDialog : VadavuvDialogForm::desktopStyled;
  VadavuvDialog dialog(context, list, config);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int index = static_cast<int>(i);
    // The index is captured by value and the dialog by reference, so the callback is valid only
    // until this function returns.
    auto* row = new TapRow([&dialog, index] { dialog.pick(index); }, index == selectedIndex, inner);
    row->setObjectName(QStringLiteral("pickerRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    if (index == selectedIndex) layout->addWidget(glyphLabel(kit::kGlyphCheck, 20, kit::primary(), row));
    // The row becomes the parent of the caller's widget and will delete it; entries must be
    // non-null and not repeated.
    rows[i]->setParent(row);
    layout->addWidget(rows[i], 1);
    column->addWidget(row);
  }
  // The scroll area stretches the inner widget to at least its own height; this takes up the spare
  // room so that a few rows stay at the top.
  column->addStretch(1);
  list->setWidget(inner);
  return dialog.run();
}

int VadavuvDialog::showLabelPickerIndex(QWidget* context, const QStringList& labels, int selectedIndex,
                                        const std::optional<QString>& title) {
  auto* list = new QScrollArea();
  list->setFrameShape(QFrame::NoFrame);
  list->setWidgetResizable(true);
  auto* inner = new QWidget(list);
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  VadavuvDialogConfig config;
  config.title = title;
  // Used at every window size, unlike the other two pickers, which choose by compactness.
  config.forcedForm = VadavuvDialogForm::phoneBottomSheet;
  const QWidget* window = context ? context->window() : nullptr;
  // Six tenths of the window's height: 600 for a window 1000 high, 480 without a window.
  config.maxHeight = (window ? window->height() : 800) * 6 / 10;
  // The config is copied, not moved, because its maxHeight is read again below.
  VadavuvDialog dialog(context, list, config);
  for (int i = 0; i < labels.size(); ++i) {
    auto* row = new TapRow([&dialog, i] { dialog.pick(i); }, i == selectedIndex, inner);
    row->tint_ = true;
    row->setObjectName(QStringLiteral("pickerRow"));
    row->setMinimumHeight(44);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    auto* text = new QLabel(labels[i], row);
    QFont f = text->font();
    f.setPixelSize(14);
    text->setFont(f);
    layout->addWidget(text, 1);
    if (i == selectedIndex) layout->addWidget(glyphLabel(kit::kGlyphCheck, 16, kit::primary(), row));
    column->addWidget(row);
  }
  list->setWidget(inner);
  // Room for 44 pixels a row, up to 80 less than the dialog's maximum. With a maximum of 600, 5
  // labels ask for 220 and 20 labels for 520 rather than 880; the rest scrolls.
  list->setMinimumHeight(std::min<int>(static_cast<int>(labels.size()) * 44, *config.maxHeight - 80));
  return dialog.run();
}

std::optional<int> VadavuvDialog::showNumberPicker(QWidget* context, int initialValue, int maximum, int minimum,
                                                   const QString& unit, const QString& title) {
  // An initial value outside the range starts at the nearer limit: 150 in 1 to 100 shows 100. The
  // limits are ordered first because std::clamp requires low not above high.
  const int start = std::clamp(initialValue, std::min(minimum, maximum), std::max(minimum, maximum));
  auto* content = new QWidget();
  auto* column = new QVBoxLayout(content);
  // In line with the title, not against the dialog's edge.
  column->setContentsMargins(16, 0, 16, 8);
  auto* caption = new QLabel(unit.isEmpty() ? l10n::uiText(l10n::Text::numberPickerValue)
                                            : l10n::uiText(l10n::Text::numberPickerValueWithUnit).arg(unit),
                             content);
  caption->setObjectName(QStringLiteral("numberLabel"));
  auto* field = new QLineEdit(QString::number(start), content);
  field->setObjectName(QStringLiteral("numberField"));
  // Merely a hint to on-screen keyboards; other text can still be entered, so the validator does
  // the real check.
  field->setInputMethodHints(Qt::ImhDigitsOnly);
  auto* range = new QLabel(l10n::uiText(l10n::Text::numberPickerRange).arg(minimum).arg(maximum), content);
  range->setObjectName(QStringLiteral("numberRange"));
  column->addWidget(caption);
  column->addWidget(field);
  column->addWidget(range);

  VadavuvDialogConfig config;
  config.title = title;
  config.actions = std::vector<VadavuvDialogButtonSpec>{
      {l10n::uiText(l10n::Text::numberPickerCancel), VadavuvDialogActionStyle::cancel},
      {l10n::uiText(l10n::Text::numberPickerDone), VadavuvDialogActionStyle::primary}};
  config.forcedForm = kit::isCompactWindow(context) ? VadavuvDialogForm::phoneDialog : VadavuvDialogForm::desktopStyled;
  config.maxWidth = 360;
  VadavuvDialog dialog(context, content, config);
  std::optional<int> result;
  dialog.setActionValidator([&](int index) {
    // Cancel closes whatever the field holds and leaves `result` empty.
    if (index == 0) return true;
    bool ok = false;
    // Empty text, stray characters and numbers too large for an int all clear `ok`.
    const int v = field->text().trimmed().toInt(&ok, 10);
    if (!ok || v < minimum || v > maximum) return false;  // stays open; the range line says why
    result = v;
    return true;
  });
  // Enter takes the same path as the second button, so it passes through the validator too.
  connect(field, &QLineEdit::returnPressed, &dialog, [&dialog] { dialog.chooseAction(1); });
  const int index = dialog.run();
  return index == 1 ? result : std::nullopt;
}

void VadavuvDialog::closeSheetWith(QDialog* sheet, const QVariant& value) {
  // Null or a dialog of another type is ignored. The value is stored before accept(), which ends
  // the loop in showPageSheet that then reads it.
  if (auto* s = dynamic_cast<PageSheet*>(sheet)) {
    s->value = value;
    s->hasValue = true;
    s->accept();
  }
}

std::optional<QVariant> VadavuvDialog::showPageSheet(
    QWidget* context, const std::function<QWidget*(QDialog* sheet, QScrollArea* scroll)>& builder,
    VadavuvPageSheetOptions options) {
  // This and the copies below are taken before `options` is moved into the sheet; the title could
  // not be relied on afterwards.
  const bool header = options.title || options.trailing || options.showCloseButton;
  QWidget* trailing = options.trailing;
  const std::optional<QString> title = options.title;
  const bool closeButton = options.showCloseButton;
  PageSheet sheet(context, std::move(options));
  auto* panel = new DialogPanel(&sheet);
  sheet.panel = panel;
  panel->setLook(QColor(0xFF1C1C1E), 24, true);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(makeDragHandle(QColor(0xFF757575), 12, 0, panel));
  if (header) {
    auto* row = new QWidget(panel);
    row->setObjectName(QStringLiteral("sheetHeader"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(16, 16, 16, 16);
    // As wide as the close button on the other side, so the title stays centred between them.
    if (closeButton) {
      auto* spacer = new QWidget(row);
      spacer->setObjectName(QStringLiteral("leadingSpacer"));
      spacer->setFixedWidth(40);
      h->addWidget(spacer);
    }
    auto* label = new QLabel(title.value_or(QString()), row);
    label->setObjectName(QStringLiteral("sheetTitle"));
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPixelSize(22);
    f.setWeight(QFont::DemiBold);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: white;"));
    h->addWidget(label, 1);
    // A trailing widget takes the place of the close button even when showCloseButton is set. The
    // header row becomes its parent, so it is destroyed with the sheet.
    if (trailing) {
      trailing->setParent(row);
      h->addWidget(trailing);
    } else if (closeButton) {
      auto* close = new QPushButton(kit::glyph(kit::kGlyphClose), row);
      close->setObjectName(QStringLiteral("sheetClose"));
      close->setFlat(true);
      close->setFont(kit::iconFont(16));
      close->setStyleSheet(QStringLiteral("color: white; border: none;"));
      close->setFixedSize(40, 32);
      close->setCursor(Qt::PointingHandCursor);
      QObject::connect(close, &QPushButton::clicked, &sheet, &QDialog::reject);
      h->addWidget(close);
    } else {
      auto* spacer = new QWidget(row);
      spacer->setFixedWidth(40);
      h->addWidget(spacer);
    }
    column->addWidget(row);
  }
  auto* scroll = new QScrollArea(panel);
  scroll->setObjectName(QStringLiteral("sheetScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet(QStringLiteral("background: transparent;"));
  // The builder may return null, which leaves the scroll area empty; otherwise the scroll area
  // takes ownership of the widget.
  if (QWidget* content = builder(&sheet, scroll)) scroll->setWidget(content);
  column->addWidget(scroll, 1);
  // Needed once by hand, since a placement made before `panel` was set would have had no effect.
  sheet.placePanel();
  runOpenHook(&sheet);
  sheet.exec();
  // Dismissal by the barrier or the close button rejects, so it returns nothing.
  if (sheet.result() == QDialog::Accepted && sheet.hasValue) return sheet.value;
  return std::nullopt;
}

}  // namespace vadavuv::ui
