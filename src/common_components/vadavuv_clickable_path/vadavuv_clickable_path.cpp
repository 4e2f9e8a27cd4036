/*
 * Draws a path as a clickable widget and turns mouse releases into opening it, or into a menu that
 * offers copying or opening. A click and the menu's open entry run the same routine, so directory
 * creation and error handling behave alike for both. Failed opens and finished copies go through
 * one notice routine, which prefers a process-wide sink over the snack bars. Painting works from
 * fixed pixel offsets that have to agree with the heights the size hint reports.
 */
#include "common_components/vadavuv_clickable_path/vadavuv_clickable_path.h"

#include "common_components/context_menu/app_show_menu.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/notice_texts.h"
#include "platform/process_runner.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "l10n/texts/planning_texts.h"
#include "l10n/texts/settings_texts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTextLayout>

namespace vadavuv::ui::components {
namespace {

// Holds the single sink shared by all instances. It is returned by reference so that the setter
// can assign to it, and being a function-local static it is constructed on first use.
std::function<void(PathNoticeKind, const QString&, const QString&)>& noticeSink() {
  static std::function<void(PathNoticeKind, const QString&, const QString&)> sink;
  return sink;
}

// The pixmap has 32 device pixels at ratio 2, so painting happens in a 16 by 16 logical square and
// stays sharp on high-density screens. The colour is fixed when the icon is made; building the
// menu anew for each click picks up the current theme.
QIcon menuIcon(LucideIcon icon) {
  QPixmap pm(32, 32);
  pm.setDevicePixelRatio(2);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  paintLucideIcon(p, QRectF(0, 0, 16, 16), icon, kit::onSurface(), 16);
  return QIcon(pm);
}

}  // namespace

VadavuvClickablePath::VadavuvClickablePath(const QString& label, const QString& path, PathType type, PathStyle style,
                                           LucideIcon icon, QWidget* parent)
    : QWidget(parent), label_(label), path_(path), type_(type), style_(style), icon_(icon) {
  setToolTip(l10n::uiText(l10n::PlanningText::planningOpenInFileExplorer));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  kit::followTheme(this);
}

void VadavuvClickablePath::setNoticeSink(
    std::function<void(PathNoticeKind, const QString&, const QString&)> sink) {
  noticeSink() = std::move(sink);
}

// An installed sink takes the notice alone; without one, the kind decides between the error and
// the success snack bar.
void VadavuvClickablePath::notice(PathNoticeKind kind, const QString& title, const QString& message) {
  if (noticeSink()) {
    noticeSink()(kind, title, message);
  } else if (kind == PathNoticeKind::error) {
    showVadavuvErrorSnackbar(this, title, message);
  } else {
    showVadavuvSuccessSnackbar(this, title, message);
  }
}

void VadavuvClickablePath::openPath() {
  // The guard turns null if this widget is destroyed while the path is being opened, and the
  // handler below then logs the error but shows no notice.
  QPointer<VadavuvClickablePath> self(this);
  try {
    if (type_ == PathType::directory && !QDir(path_).exists()) {
      getLogger().info(QStringLiteral("Creating directory: ") + path_);
      // mkpath also creates missing parent folders. The exception joins this failure with a failed
      // open in the one handler below.
      if (!QDir().mkpath(path_)) throw std::runtime_error("could not create " + path_.toStdString());
    }
    // The path is one argument of an argument vector, never shell text; the click does not wait.
    if (!platform::openPath(*platform::processRunner(), path_)) throw std::runtime_error("open command failed");
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error opening file location"), QString::fromUtf8(e.what()));
    if (self) notice(PathNoticeKind::error, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::NoticeText::failureOpenFileLocation));
  }
}

void VadavuvClickablePath::copyPath() {
  QApplication::clipboard()->setText(path_);
  notice(PathNoticeKind::success, l10n::uiText(l10n::CommonText::pathCopied), l10n::uiText(l10n::CommonText::pathCopiedMessage));
}

QMenu* VadavuvClickablePath::buildContextMenu() {
  auto* menu = new QMenu(this);
  menu->addAction(menuIcon(LucideIcon::copy), l10n::uiText(l10n::SettingsText::settingsCopyToClipboard), this,
                  &VadavuvClickablePath::copyPath);
  menu->addAction(menuIcon(LucideIcon::folderOpen), l10n::uiText(l10n::SettingsText::settingsOpenInFileExplorer), this,
                  &VadavuvClickablePath::openPath);
  return menu;
}

void VadavuvClickablePath::mouseReleaseEvent(QMouseEvent* event) {
  // Qt keeps sending mouse events to the widget that was pressed, so a release can arrive from
  // outside it; dragging off before letting go thus cancels the click.
  if (!rect().contains(event->position().toPoint())) return;
  if (event->button() == Qt::LeftButton) {
    openPath();
  } else if (event->button() == Qt::RightButton) {
    QMenu* menu = buildContextMenu();
    // The menu position is handed over in the coordinates of the top-level window, not of this
    // widget.
    const QPoint inWindow = mapTo(window(), event->position().toPoint());
    showAppMenu(this, menu, inWindow);
    // Deletion waits for the event loop, so the menu still exists while this handler returns.
    // Without it, each secondary click would leave another child menu behind.
    menu->deleteLater();
  }
}

QSize VadavuvClickablePath::sizeHint() const {
  return style_ == PathStyle::card ? QSize(320, 8 + 18 + 4 + 34 + 8) : QSize(320, 44);
}

void VadavuvClickablePath::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& scheme = ThemeController::instance().theme().colorScheme;
  QFont pathFont(QStringLiteral("monospace"));
  pathFont.setStyleHint(QFont::Monospace);
  pathFont.setPixelSize(12);
  pathFont.setUnderline(true);
  if (style_ == PathStyle::simple) {
    QFont title = font();
    title.setPixelSize(14);
    title.setWeight(QFont::Medium);
    p.setFont(title);
    p.setPen(scheme.onSurface);
    p.drawText(QRect(0, 0, width(), 20), Qt::AlignLeft | Qt::AlignVCenter, label_);
    QFont f = font();
    f.setPixelSize(12);
    f.setUnderline(true);
    p.setFont(f);
    p.setPen(QColor(0xFF2196F3));
    p.drawText(QRect(0, 24, width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f).elidedText(path_, Qt::ElideRight, width()));
    return;
  }
  const QColor fill = scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest : scheme.surface;
  p.setPen(QPen(kit::withOpacity(scheme.outline, 0.3), 1));
  p.setBrush(kit::withOpacity(fill, underMouse() ? 0.7 : 0.5));
  // The half-pixel inset centres the 1 px outline on whole pixels, which keeps it crisp under
  // antialiasing and inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  const QRect inner = rect().adjusted(8, 8, -8, -8);
  paintLucideIcon(p, QRectF(inner.left(), inner.top() + 2, 14, 14), icon_, scheme.primary, 14);
  QFont labelFont = font();
  labelFont.setPixelSize(11);
  labelFont.setWeight(QFont::Medium);
  p.setFont(labelFont);
  p.setPen(scheme.primary);
  // The 40 px taken off the width leave 20 on each side, for the leading icon and for the
  // external-link icon.
  p.drawText(QRect(inner.left() + 20, inner.top(), inner.width() - 40, 18), Qt::AlignLeft | Qt::AlignVCenter, label_);
  paintLucideIcon(p, QRectF(inner.right() - 12, inner.top() + 3, 12, 12), LucideIcon::externalLink,
                  kit::withOpacity(scheme.primary, 0.7), 12);
  // The path: two lines at most, the last one elided.
  p.setFont(pathFont);
  const QFontMetrics fm(pathFont);
  QTextLayout layout(path_, pathFont);
  layout.beginLayout();
  // 22 is the label's 18 px plus the 4 px gap counted in the size hint.
  int y = inner.top() + 22;
  for (int line = 0; line < 2; ++line) {
    // The layout only finds where the text wraps; the painter draws the pieces. A path that fits
    // on one line gives an invalid second line, which ends the loop.
    QTextLine l = layout.createLine();
    if (!l.isValid()) break;
    l.setLineWidth(inner.width());
    QString text = path_.mid(l.textStart(), l.textLength());
    // With 100 characters and a second line covering 40 to 77, 78 is below 100, so everything from
    // 40 on is elided to the width. Eliding just the wrapped piece would hide that more follows.
    if (line == 1 && l.textStart() + l.textLength() < path_.size()) {
      text = fm.elidedText(path_.mid(l.textStart()), Qt::ElideRight, inner.width());
    }
    p.drawText(QRect(inner.left(), y, inner.width(), fm.height()), Qt::AlignLeft, text);
    y += fm.height();
  }
  layout.endLayout();
}

}  // namespace vadavuv::ui::components

#include "moc_vadavuv_clickable_path.cpp"
