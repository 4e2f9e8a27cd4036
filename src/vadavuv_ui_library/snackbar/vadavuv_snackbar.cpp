#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui {
namespace {

constexpr const char* kToasterProperty = "vadavuvToaster";
constexpr int kToastWidth = 356;
constexpr int kMargin = 16;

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
    : QWidget(parent), title_(title), message_(message), type_(type), action_(action) {
  setAttribute(Qt::WA_TranslucentBackground);
  const auto& kit = currentComponentKit();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(12);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  auto* titleLabel = new QLabel(title, this);
  titleLabel->setObjectName("toastTitle");
  styleLabel(titleLabel, currentTheme().labelLarge.withSize(13).withWeight(600).withColor(
                             kit.colors.popoverForeground));
  auto* messageLabel = new QLabel(message, this);
  messageLabel->setObjectName("toastMessage");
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

void VadavuvToast::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& kit = currentComponentKit();
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(borderColor(), 1));
  p.setBrush(kit.colors.popover);
  p.drawRoundedRect(r, kit.radius, kit.radius);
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

VadavuvToaster* VadavuvToaster::of(const QWidget* context) {
  if (context == nullptr) return applicationToaster();
  for (const QWidget* w = context; w != nullptr; w = w->parentWidget()) {
    if (auto* toaster = w->property(kToasterProperty).value<VadavuvToaster*>()) return toaster;
  }
  // A window as context (a use case without a screen of its own): the toaster inside it.
  return context && context->isWindow() ? context->findChild<VadavuvToaster*>() : nullptr;
}

void VadavuvToaster::show(const QString& title, const QString& message, SnackbarType type,
                          QWidget* action) {
  if (current_) {
    current_->hide();
    current_->deleteLater();
  }
  current_ = new VadavuvToast(title, message, type, action, host_);
  place();
  current_->show();
  current_->raise();
  timer_->start(durationMs_);
}

void VadavuvToaster::hideToast() {
  timer_->stop();
  if (!current_) return;
  current_->hide();
  current_->deleteLater();
  current_ = nullptr;
}

void VadavuvToaster::place() {
  if (!current_) return;
  const int width = std::min(kToastWidth, std::max(0, host_->width() - 2 * kMargin));
  current_->setFixedWidth(width);
  current_->adjustSize();
  const QSize size = current_->size();
  current_->move(host_->width() - kMargin - size.width(), host_->height() - kMargin - size.height());
}

bool VadavuvToaster::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_ && event->type() == QEvent::Resize) place();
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
