/*
 * Shows a modal dialog as a frameless window laid over the caller's window, painting the barrier
 * itself and placing one panel on it. The constructor picks a form from the window size and the
 * config, settles the barrier colour and geometry, and calls build(), which fills the panel and
 * ends in placePanel(). Later resizes and layout requests call placePanel() again. Buttons store
 * their index in chosen_ and accept, a barrier tap rejects, and run() turns the outcome into an
 * index or -1.
 */
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include "l10n/texts/common_texts.h"

#include "vadavuv_ui_library/button/button_base.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/dialog_button.h"
#include "vadavuv_ui_library/dialog/dialog_panel.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/dialog/window_backdrop.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::ui {
namespace {

// One hook serves all dialogs. Keeping it in a function-local static creates it on first use,
// whatever the order of static initialisation.
std::function<void(QDialog*)>& dialogOpenHook() {
  static std::function<void(QDialog*)> hook;
  return hook;
}

// The order of the tests sets the priority: a forced form beats everything, and on a phone the
// bottom sheet beats the alert. An alert form is chosen when there are actions but no content
// widget, even if useStyledDialog is off.
VadavuvDialogForm chooseForm(const QWidget* context, QWidget* content, const VadavuvDialogConfig& c) {
  if (c.forcedForm) return *c.forcedForm;
  const bool placeholder = content == nullptr;
  if (!kit::isCompactWindow(context)) {
    if (c.actions && placeholder) return VadavuvDialogForm::desktopAlert;
    if (!c.useStyledDialog) return VadavuvDialogForm::desktopPlain;
    return VadavuvDialogForm::desktopStyled;
  }
  if (c.useBottomSheet) return VadavuvDialogForm::phoneBottomSheet;
  if (c.actions && placeholder) return VadavuvDialogForm::phoneAlert;
  return VadavuvDialogForm::phoneDialog;
}

QLabel* makeText(const QString& text, int pixelSize, QFont::Weight weight, QWidget* parent, const char* name) {
  auto* label = new QLabel(text, parent);
  // Shows text as written, so a name or message containing angle brackets is not read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(QString::fromLatin1(name));
  // Wrapping makes the label's height depend on its width, which is why placePanel() asks the
  // panel for heightForWidth.
  label->setWordWrap(true);
  QFont f = label->font();
  f.setPixelSize(pixelSize);
  f.setWeight(weight);
  label->setFont(f);
  return label;
}

// A title set off from the card's edges. The margins belong to a layout around it: a style sheet
// resets a label's own contents margins when it polishes the label.
void addPaddedTitle(QBoxLayout* column, QLabel* title, QMargins margins) {
  auto* row = new QVBoxLayout;
  row->setContentsMargins(margins);
  row->addWidget(title);
  column->addLayout(row);
}

// Places the panel again when its layout asks for a new size.
class PanelLayoutWatcher : public QObject {
 public:
  // The parent is also the widget being watched: eventFilter compares against parent(), and the
  // watcher is deleted together with it.
  PanelLayoutWatcher(std::function<void()> place, QObject* parent) : QObject(parent), place_(std::move(place)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The event is passed on after placing, so the panel still handles its own layout request.
    if (event->type() == QEvent::LayoutRequest && watched == parent()) place_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> place_;
};

}  // namespace

// The form is chosen from config_ because the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so config_ must be declared before form_.
VadavuvDialog::VadavuvDialog(QWidget* context, QWidget* content, VadavuvDialogConfig config)
    : QDialog(kit::hostWindow(context), Qt::FramelessWindowHint | Qt::Dialog),
      config_(std::move(config)),
      form_(chooseForm(context, content, config_)) {
  // Lets the window beneath show through the barrier's partly transparent colour.
  setAttribute(Qt::WA_TranslucentBackground);
  setModal(true);
  // An alpha of 102 out of 255 is 40 percent black; the 138 used for the phone forms is about 54
  // percent.
  const QColor black40(0, 0, 0, 102);
  switch (form_) {
    case VadavuvDialogForm::desktopAlert:
    case VadavuvDialogForm::desktopPlain:
      barrier_ = config_.barrierColor.value_or(black40);
      break;
    case VadavuvDialogForm::desktopStyled:
      barrier_ = black40;  // this form ignores the caller's barrier colour
      break;
    case VadavuvDialogForm::phoneAlert:
    case VadavuvDialogForm::phoneDialog:
      barrier_ = config_.barrierColor.value_or(QColor(0, 0, 0, 138));
      break;
    // Like the styled desktop form, the sheet does not take the caller's barrier colour.
    case VadavuvDialogForm::phoneBottomSheet:
      barrier_ = QColor(0, 0, 0, 138);
      break;
  }
  // Cover the caller's window so that the barrier lies over it.
  const QWidget* window = parentWidget();
  if (window) {
    // Mapping the window's own origin to the screen covers its contents but not its title bar or
    // frame.
    setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    // build() looks for a child named dialogBackdrop, so the backdrop has to be added before it
    // runs.
    addWindowBackdrop(window, barrier_, this);
  } else {
    const QScreen* screen = QApplication::primaryScreen();
    // Without a parent window the dialog takes the screen less its panels, and a fixed size if
    // there is no screen at all.
    setGeometry(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
  }
  build(content);
}

VadavuvDialog::~VadavuvDialog() = default;


void VadavuvDialog::build(QWidget* content) {
  auto* panel = new DialogPanel(this);
  panel_ = panel;
  // Content that grows while the dialog is open (an error line shown) gets the room it needs.
  panel_->installEventFilter(new PanelLayoutWatcher([this] { placePanel(); }, panel_));
  // Only direct children are searched, so a widget of the same name inside the content is not
  // picked up. With no backdrop the cast gives null and the step is skipped.
  if (auto* backdrop = dynamic_cast<WindowBackdrop*>(
          findChild<QWidget*>(QStringLiteral("dialogBackdrop"), Qt::FindDirectChildrenOnly))) {
    // Tells the backdrop which part the panel hides. The region is in the panel's coordinates, so
    // it is moved by the panel's position; a hidden panel covers nothing.
    backdrop->setCovered([panel] {
      return panel->isVisibleTo(panel->parentWidget()) ? panel->opaqueRegion().translated(panel->pos()) : QRegion();
    });
  }
  content_ = content;
  auto* column = new QVBoxLayout(panel);
  column->setSpacing(0);
  const bool phone = form_ == VadavuvDialogForm::phoneAlert || form_ == VadavuvDialogForm::phoneDialog ||
                     form_ == VadavuvDialogForm::phoneBottomSheet;
  const QColor fill = kit::surface(this);
  const QColor border = kit::withOpacity(kit::onSurface(this), 0.12);

  // Adds one button per action in the config's order. The position in that list is the index
  // passed to chooseAction(), and so what run() returns.
  auto addButtons = [&](QBoxLayout* row) {
    if (!config_.actions) return;
    int index = 0;
    for (const auto& action : *config_.actions) {
      QAbstractButton* button = nullptr;
      if (phone) {
        button = new DialogActionButton(action.label, action.style, true, panel);
      } else if (action.style == VadavuvDialogActionStyle::cancel) {
        button = new VadavuvOutlinedButton(action.label, panel);
      } else if (action.style == VadavuvDialogActionStyle::primary) {
        button = new VadavuvButton(action.label, panel);
      } else {
        button = new VadavuvButtonDestructive(action.label, panel);
      }
      buttons_ << button;
      // Each button is wired in just one way: those derived from ButtonBase through their
      // callback, others through the clicked signal. Both capture the index by value, since the
      // counter goes on changing.
      if (auto* kitButton = qobject_cast<ButtonBase*>(button)) {
        kitButton->setOnPressed([this, index] { chooseAction(index); });
      } else {
        connect(button, &QAbstractButton::clicked, this, [this, index] { chooseAction(index); });
      }
      row->addWidget(button);
      ++index;
    }
  };

  switch (form_) {
    case VadavuvDialogForm::desktopPlain:
      // The plain form adds no fill, margins, title or buttons, so the content provides its whole
      // appearance.
      panel->setLook(Qt::transparent, 0, false);
      column->setContentsMargins(0, 0, 0, 0);
      if (content) column->addWidget(content);
      break;
    case VadavuvDialogForm::desktopAlert:
    case VadavuvDialogForm::desktopStyled: {
      // Alert and styled share this layout; they differ in that only the styled form places a
      // content widget between the message and the buttons.
      panel->setLook(fill, 12, false, border);
      column->setContentsMargins(24, 24, 24, 24);
      if (config_.title) column->addWidget(makeText(*config_.title, 18, QFont::DemiBold, panel, "dialogTitle"));
      if (config_.message) {
        column->addSpacing(8);
        auto* msg = makeText(*config_.message, 14, QFont::Normal, panel, "dialogMessage");
        msg->setStyleSheet(QString());
        column->addWidget(msg);
      }
      if (form_ == VadavuvDialogForm::desktopStyled && content) {
        column->addSpacing(16);
        // The stretch factor gives spare height to the content, so the texts and the button row
        // keep their own size.
        column->addWidget(content, 1);
      }
      auto* row = new QHBoxLayout();
      row->setSpacing(8);
      // The leading stretch pushes the buttons to the right edge.
      row->addStretch(1);
      addButtons(row);
      column->addSpacing(24);
      column->addLayout(row);
      break;
    }
    case VadavuvDialogForm::phoneAlert: {
      panel->setLook(fill, 28, false);
      column->setContentsMargins(24, 24, 24, 16);
      if (config_.title) column->addWidget(makeText(*config_.title, 22, QFont::Normal, panel, "dialogTitle"));
      if (config_.message) {
        column->addSpacing(16);
        column->addWidget(makeText(*config_.message, 14, QFont::Normal, panel, "dialogMessage"));
      }
      auto* row = new QHBoxLayout();
      row->setSpacing(8);
      row->addStretch(1);
      addButtons(row);
      column->addSpacing(24);
      column->addLayout(row);
      break;
    }
    case VadavuvDialogForm::phoneDialog: {
      panel->setLook(fill, 28, false);
      column->setContentsMargins(0, 0, 0, 0);
      if (config_.title) {
        addPaddedTitle(column, makeText(*config_.title, 22, QFont::Normal, panel, "dialogTitle"), QMargins(16, 16, 16, 16));
      }
      // A form's description says what its fields are for: a phone keeps it, under the title.
      if (config_.message) {
        // Below a title the top margin is 0, because the title's own bottom margin already leaves
        // 16 pixels; without a title the message needs the 16 itself.
        addPaddedTitle(column, makeText(*config_.message, 14, QFont::Normal, panel, "dialogMessage"),
                       QMargins(16, config_.title ? 0 : 16, 16, 0));
      }
      if (content) column->addWidget(content, 1);
      // The divider and the button row appear together, so a dialog without actions ends with its
      // content.
      if (config_.actions) {
        auto* divider = new QFrame(panel);
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(1);
        column->addWidget(divider);
        auto* row = new QHBoxLayout();
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(8);
        row->addStretch(1);
        addButtons(row);
        column->addLayout(row);
      }
      break;
    }
    // The sheet shows its handle, title and content; the config's message and actions are not laid
    // out in this form.
    case VadavuvDialogForm::phoneBottomSheet: {
      panel->setLook(fill, 16, true);
      column->setContentsMargins(0, 0, 0, 0);
      column->addWidget(makeDragHandle(kit::withOpacity(kit::onSurface(this), 0.3), 12, 8, panel));
      if (config_.title) {
        addPaddedTitle(column, makeText(*config_.title, 16, QFont::DemiBold, panel, "dialogTitle"), QMargins(16, 8, 16, 8));
      }
      if (content) column->addWidget(content, 1);
      column->addSpacing(16);
      break;
    }
  }
  placePanel();
}

// Computes the panel's rectangle in the dialog's coordinates from its current size hint, so it can
// be called again whenever the content or the window changes. Before build() has made the panel
// there is nothing to place.
void VadavuvDialog::placePanel() {
  if (!panel_) return;
  const QSize area = size();
  const QSize hint = panel_->sizeHint().expandedTo(panel_->minimumSizeHint());
  QRect r;
  switch (form_) {
    case VadavuvDialogForm::desktopPlain: {
      // The plain form may fill the whole area; unlike the other desktop forms it keeps no margin.
      const QSize s = hint.boundedTo(area);
      r = QRect(QPoint((area.width() - s.width()) / 2, (area.height() - s.height()) / 2), s);
      break;
    }
    case VadavuvDialogForm::desktopAlert: {
      // Keeps the width between 420 and 560, but the window's limit wins: a hint of 700 gives 560,
      // and in a 500-wide window 452, which leaves 24 pixels on each side.
      const int w = std::min(area.width() - 48, std::max(420, std::min(hint.width(), 560)));
      // heightForWidth is positive when the layout's height depends on its width, as with wrapped
      // text; otherwise the height comes from the hint.
      const int h = std::min(area.height() - 48, panel_->heightForWidth(w) > 0 ? panel_->heightForWidth(w) : hint.height());
      r = QRect((area.width() - w) / 2, (area.height() - h) / 2, w, h);
      break;
    }
    case VadavuvDialogForm::desktopStyled: {
      const int maxW = config_.maxWidth.value_or(800);
      // The maximum outranks the 420 floor: with maxWidth 360 the panel is 360 wide even if its
      // hint is larger.
      const int w = std::min({area.width() - 48, maxW, std::max(hint.width(), 420)});
      const int hfw = panel_->heightForWidth(w);
      const int h = std::min(area.height() - 48, hfw > 0 ? hfw : hint.height());
      r = QRect((area.width() - w) / 2, (area.height() - h) / 2, w, h);
      break;
    }
    case VadavuvDialogForm::phoneAlert:
    case VadavuvDialogForm::phoneDialog: {
      // Unless the config sets a maximum, a phone dialog takes up to 80 percent of the height, 640
      // of 800 for example; an alert leaves 48 pixels in total.
      const int maxH = form_ == VadavuvDialogForm::phoneDialog ? config_.maxHeight.value_or(area.height() * 8 / 10)
                                                                : area.height() - 48;
      // The floor of 280 still yields to 90 percent of the window: at a width of 300 the panel
      // gets 270.
      const int w = std::min(area.width() * 9 / 10, std::max(280, hint.width()));
      const int hfw = panel_->heightForWidth(w);
      const int h = std::min(maxH, hfw > 0 ? hfw : hint.height());
      r = QRect((area.width() - w) / 2, (area.height() - h) / 2, w, h);
      break;
    }
    case VadavuvDialogForm::phoneBottomSheet: {
      const int maxH = config_.maxHeight.value_or(area.height() * 8 / 10);
      const int hfw = panel_->heightForWidth(area.width());
      const int h = std::min(maxH, hfw > 0 ? hfw : hint.height());
      // Spans the full width and rests on the bottom edge, so a growing sheet extends upwards.
      r = QRect(0, area.height() - h, area.width(), h);
      break;
    }
  }
  panel_->setGeometry(r);
}

void VadavuvDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The backdrop is in no layout, so it has to be resized by hand to go on covering the dialog.
  if (auto* backdrop = findChild<QWidget*>(QStringLiteral("dialogBackdrop"), Qt::FindDirectChildrenOnly))
    backdrop->setGeometry(rect());
  placePanel();
}

void VadavuvDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), barrier_);
}

void VadavuvDialog::mousePressEvent(QMouseEvent* event) {
  // The panel's geometry is in the dialog's coordinates, as is the event position, so they compare
  // directly. A press outside ends here and does not reach the base class.
  if (panel_ && !panel_->geometry().contains(event->position().toPoint())) {
    tapBarrier();
    return;
  }
  QDialog::mousePressEvent(event);
}

void VadavuvDialog::tapBarrier() {
  // The phone bottom sheet always closes on a barrier tap.
  if (config_.barrierDismissible || form_ == VadavuvDialogForm::phoneBottomSheet) {
    chosen_ = -1;
    reject();
  }
}

void VadavuvDialog::chooseAction(int index) {
  // A validator that returns false keeps the dialog open and leaves chosen_ as it was, so the user
  // can correct the input and press again.
  if (validator_ && !validator_(index)) return;
  chosen_ = index;
  accept();
}

// Closes with the given index like chooseAction(), but without asking the validator.
void VadavuvDialog::pick(int index) {
  chosen_ = index;
  accept();
}

void VadavuvDialog::setOpenHookForTesting(std::function<void(QDialog*)> hook) { dialogOpenHook() = std::move(hook); }

void VadavuvDialog::runOpenHook(QDialog* dialog) {
  if (!dialogOpenHook()) return;
  // The zero timer fires once exec() is running its event loop, when the dialog is open. With the
  // dialog as context, the call is dropped if the dialog is destroyed first.
  QTimer::singleShot(0, dialog, [dialog] {
    // Checked again because the hook may have been cleared between scheduling and firing.
    if (dialogOpenHook()) dialogOpenHook()(dialog);
  });
}

int VadavuvDialog::run() {
  // Clears the choice of an earlier run, so that a dialog can be shown more than once.
  chosen_ = -1;
  runOpenHook(this);
  exec();
  // Any close that does not accept, such as the Escape key, gives -1 whatever chosen_ holds.
  return result() == QDialog::Accepted ? chosen_ : -1;
}

std::optional<bool> VadavuvDialog::confirm(QWidget* context, const QString& message, const QString& confirmLabel,
                                           const QString& title) {
  // Cancel carries false and the confirming button true, in the order in which the buttons appear.
  return alert<bool>(context, title, message,
                     {{l10n::uiText(l10n::CommonText::cancelLabel), false, VadavuvDialogActionStyle::cancel},
                      {confirmLabel, true, VadavuvDialogActionStyle::primary}});
}

std::optional<bool> VadavuvDialog::confirmDestructive(QWidget* context, const QString& message, const QString& title,
                                                      const QString& cancelText, const QString& deleteText) {
  // An empty label falls back to the translated default for its button, so callers can override
  // just one of the two.
  return alert<bool>(context, title, message,
                     {{cancelText.isEmpty() ? l10n::uiText(l10n::CommonText::cancelLabel) : cancelText, false,
                       VadavuvDialogActionStyle::cancel},
                      {deleteText.isEmpty() ? l10n::uiText(l10n::CommonText::commonDelete) : deleteText, true,
                       VadavuvDialogActionStyle::destructive}});
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_dialog.cpp"
