#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/wrapped_label.h"

namespace vadavuv::ui {
namespace {

constexpr const char* kToasterProperty = "vadavuvToaster";
// The bottom pixels of a toaster's host that its toasts keep free (the lasting notices stand there).
constexpr const char* kToastBottomInsetProperty = "vadavuvToastBottomInset";
constexpr const char* kNoticesAboveProperty = "vadavuvNoticesAbove";
constexpr const char* kNoticeOverlayProperty = "vadavuvNoticeOverlay";
constexpr int kToastWidth = 356;
constexpr int kMargin = 16;

bool isDialogWindow(const QWidget* w) {
  return w->isWindow() && w->parentWidget() && (w->windowType() == Qt::Dialog || w->windowType() == Qt::Sheet);
}

void styleLabel(QLabel* label, const TextStyle& style) {
  label->setFont(style.font());
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, style.color);
  label->setPalette(p);
}

}  // namespace

QColor snackbarBorderColor(SnackbarType type) {
  switch (type) {
    case SnackbarType::error:
      return currentTheme().colorScheme.error;
    case SnackbarType::success:
      return getGreen();
    case SnackbarType::info:
      return currentTheme().colorScheme.primary;
  }
  return currentTheme().colorScheme.primary;
}

VadavuvToast::VadavuvToast(const QString& title, const QString& message, SnackbarType type,
                           QWidget* action, QWidget* parent)
    : QWidget(parent), message_(message), type_(type), action_(action) {
  setObjectName(QStringLiteral("toast"));
  setAttribute(Qt::WA_TranslucentBackground);
  const auto& kit = currentComponentKit();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(12);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  // Drawn once into a picture: a toast over an import's dialog is repainted with the progress
  // under it, frame after frame.
  auto* titleLabel = new PicturedLabel(title, this);
  titleLabel->setWordWrap(false);
  titleLabel->setObjectName("toastTitle");
  // Notices carry file names, server answers and script errors: never read as markup.
  titleLabel->setTextFormat(Qt::PlainText);
  styleLabel(titleLabel, currentTheme().labelLarge.withSize(13).withWeight(600).withColor(
                             kit.colors.popoverForeground));
  auto* messageLabel = new PicturedLabel(message, this);
  messageLabel_ = messageLabel;
  messageLabel->setObjectName("toastMessage");
  messageLabel->setTextFormat(Qt::PlainText);
  messageLabel->setWordWrap(true);
  styleLabel(messageLabel, currentTheme().labelMedium.withColor(kit.colors.mutedForeground));
  texts->addWidget(titleLabel);
  texts->addWidget(messageLabel);
  row->addLayout(texts, 1);
  if (action_) {
    action_->setParent(this);
    row->addWidget(action_, 0, Qt::AlignVCenter);
  }
}

void VadavuvToast::setMessage(const QString& message) {
  if (message == message_) return;
  message_ = message;
  messageLabel_->setText(message);
}

// A toast shown over a dialog under an import's progress is repainted with it, frame after frame.
void VadavuvToast::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const auto& kit = currentComponentKit();
  surface_.setLook(kit.colors.popover, kit.radius, false, borderColor());
  surface_.paint(p, size(), event->region(), devicePixelRatioF());
}

VadavuvToaster::VadavuvToaster(QWidget* host) : QObject(host), host_(host) {
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &VadavuvToaster::hideToast);
  host_->installEventFilter(this);
}

VadavuvToaster* VadavuvToaster::install(QWidget* host) {
  if (auto* existing = host->property(kToasterProperty).value<VadavuvToaster*>()) return existing;
  auto* toaster = new VadavuvToaster(host);
  host->setProperty(kToasterProperty, QVariant::fromValue(toaster));
  return toaster;
}

namespace {

// A notice from work that has no screen of its own (an import finishing in the background) must
// reach the user even when no window of the application has focus: the active window's toaster,
// else the one of the first visible window holding one.
VadavuvToaster* applicationToaster() {
  if (QWidget* active = QApplication::activeWindow()) {
    if (VadavuvToaster* toaster = VadavuvToaster::of(active)) return toaster;
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (VadavuvToaster* toaster = VadavuvToaster::of(w)) return toaster;
  }
  return nullptr;
}

}  // namespace

// Besides the toaster above the context: a context in a dialog on screen over a window that holds
// a toaster gets one of the dialog's own (made on first use); in a closed dialog, the toaster of
// the window it belongs to.

// A notice promised while a modal dialog or a sheet stands over the toaster's window would be
// drawn under it, unseen: the dialog or sheet in front shows it instead.
VadavuvToaster* VadavuvToaster::inFront(VadavuvToaster* found) {
  if (!found || !found->host_) return found;
  QWidget* window = found->host_->window();
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != window && modal->isVisible() && isDialogWindow(modal)) {
    for (const QWidget* w = modal->parentWidget(); w != nullptr; w = w->parentWidget()) {
      if (w->window() == window) return inFront(install(modal));
    }
  }
  const QList<QWidget*> children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    QWidget* overlay = *it;
    if (overlay->isWindow() || !overlay->isVisible() || !overlay->property(kNoticeOverlayProperty).toBool()) continue;
    if (overlay == found->host_ || overlay->isAncestorOf(found->host_)) return found;
    return install(overlay);
  }
  return found;
}

void showNoticesOnOverlay(QWidget* overlay) {
  if (overlay) overlay->setProperty(kNoticeOverlayProperty, true);
}

VadavuvToaster* VadavuvToaster::of(const QWidget* context) { return inFront(behind(context)); }

VadavuvToaster* VadavuvToaster::behind(const QWidget* context) {
  if (context == nullptr) return applicationToaster();
  const auto isDialog = isDialogWindow;
  for (const QWidget* w = context; w != nullptr; w = w->parentWidget()) {
    auto* toaster = w->property(kToasterProperty).value<VadavuvToaster*>();
    // The toaster a dialog got while open shows nothing once it has closed.
    if (toaster && !(isDialog(w) && !w->isVisible())) return toaster;
  }
  // A window as context (a use case without a screen of its own): the toaster inside it.
  if (context->isWindow()) {
    if (auto* toaster = context->findChild<VadavuvToaster*>()) return toaster;
  }
  QWidget* window = context->window();
  QWidget* owner = window ? window->parentWidget() : nullptr;
  // A dialog on screen over a window of the application: its notices show on the dialog, where
  // the user is looking, and not under it.
  if (owner && window->isVisible() && isDialog(window)) {
    for (const QWidget* w = owner; w != nullptr; w = w->parentWidget()) {
      if (w->isWindow() && (w->property(kToasterProperty).isValid() || w->findChild<VadavuvToaster*>())) {
        return install(window);
      }
    }
  }
  // A dialog that has closed: the window it belongs to.
  for (const QWidget* w = owner; w != nullptr; w = w->parentWidget()) {
    if (auto* toaster = w->property(kToasterProperty).value<VadavuvToaster*>()) return toaster;
    if (w->isWindow()) {
      if (auto* toaster = w->findChild<VadavuvToaster*>()) return toaster;
    }
  }
  // A card floating over the window beside its pages (a composer overlay): the toaster of the
  // window's pages, which stands under it.
  if (window && !isDialog(window)) {
    if (auto* toaster = window->findChild<VadavuvToaster*>()) return toaster;
  }
  return nullptr;
}

void VadavuvToaster::show(const QString& title, const QString& message, SnackbarType type,
                          QWidget* action) {
  if (current_) {
    current_->hide();
    current_->deleteLater();
  }
  current_ = new VadavuvToast(title, message, type, action, host_);
  keptFonts_.clear();
  for (const QLabel* text : current_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) keptFonts_.push_back(text->font());
  place();
  current_->show();
  current_->raise();
  timer_->start(durationMs_);
}

VadavuvToast* VadavuvToaster::showLasting(const QString& title, const QString& message, SnackbarType type) {
  show(title, message, type);
  timer_->stop();
  return current_;
}

bool VadavuvToaster::updateLasting(const VadavuvToast* toast, const QString& message) {
  if (!toast || toast != current_ || timer_->isActive()) return false;
  current_->setMessage(message);
  place();
  return true;
}

void VadavuvToaster::endLasting(const VadavuvToast* toast) {
  if (toast && toast == current_ && !timer_->isActive()) timer_->start(durationMs_);
}

void VadavuvToaster::hideToast() {
  timer_->stop();
  if (!current_) return;
  current_->hide();
  current_->deleteLater();
  current_ = nullptr;
}

void keepNoticesAbove(QWidget* bar) {
  if (bar) bar->setProperty(kNoticesAboveProperty, true);
}

int noticeBottomBarInset(const QWidget* host) {
  if (!host) return 0;
  int inset = 0;
  for (const QWidget* bar : host->findChildren<QWidget*>()) {
    if (!bar->property(kNoticesAboveProperty).toBool() || !bar->isVisibleTo(host)) continue;
    const int top = bar->mapTo(host, QPoint(0, 0)).y();
    if (top > 0 && top < host->height()) inset = std::max(inset, host->height() - top);
  }
  return inset;
}

void VadavuvToaster::place() {
  if (!current_) return;
  const int width = std::min(kToastWidth, std::max(0, host_->width() - 2 * kMargin));
  // The height the wrapped message needs at this width, so no line is cut off.
  QLayout* layout = current_->layout();
  const int height = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                           : current_->sizeHint().height();
  current_->setFixedSize(width, std::max(height, current_->minimumSizeHint().height()));
  // Above what stands in the corner already (the lasting notices, which keep the host's
  // kToastBottomInsetProperty free), never over it.
  // On a dialog or a sheet the bottom holds its buttons, which a notice would cover: the top.
  if (isDialogWindow(host_) || host_->property(kNoticeOverlayProperty).toBool()) {
    current_->move(host_->width() - kMargin - width, kMargin);
    current_->raise();
    return;
  }
  const int inset = std::max(0, host_->property(kToastBottomInsetProperty).toInt());
  const int bottom = host_->height() - kMargin - noticeBottomBarInset(host_) - inset;
  current_->move(host_->width() - kMargin - width, std::max(0, bottom - current_->height()));
  current_->raise();
}

bool VadavuvToaster::eventFilter(QObject* watched, QEvent* event) {
  if (watched != host_) return false;
  if (event->type() == QEvent::Resize) place();
  if (event->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kToastBottomInsetProperty) {
    place();
  }
  return false;
}

bool showVadavuvSnackbar(const QWidget* context, const QString& title, const QString& message,
                         SnackbarType type, QWidget* action) {
  VadavuvToaster* toaster = VadavuvToaster::of(context);
  if (toaster == nullptr) {
    getLogger().error("No toaster above the widget showing a notice", title + ": " + message);
    delete action;
    return false;
  }
  toaster->show(title, message, type, action);
  return true;
}

bool showVadavuvErrorSnackbar(const QWidget* context, const QString& title, const QString& message) {
  return showVadavuvSnackbar(context, title, message, SnackbarType::error);
}

bool showVadavuvSuccessSnackbar(const QWidget* context, const QString& title,
                                const QString& message) {
  return showVadavuvSnackbar(context, title, message, SnackbarType::success);
}

bool showVadavuvInfoSnackbar(const QWidget* context, const QString& title, const QString& message) {
  return showVadavuvSnackbar(context, title, message, SnackbarType::info);
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_snackbar.cpp"
