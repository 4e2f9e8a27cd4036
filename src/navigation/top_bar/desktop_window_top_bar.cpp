/*
 * Builds the desktop top bar as a column: a draggable first row with the command box, sync status,
 * help and theme buttons, then a second row with the sidebar toggle and page toolbar, and below
 * them an optional tab bar. Actions leave through the callbacks in the options, except the theme
 * button, which switches the theme controller directly. Texts and theme-dependent looks are set by
 * separate methods, run once at the end of construction and again when the language or theme
 * changes. The options also hold the current sidebar state, which decides the toggle's icon and
 * the width of the leading area.
 */
#include "navigation/top_bar/desktop_window_top_bar.h"

#include <QAction>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include <algorithm>

#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/top_bar/desktop_window_top_bar_sync_status.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::ui::components {
namespace {

QIcon glyphIcon(LucideIcon icon, const QColor& color, int size) {
  // The pixmap has twice the pixels in each direction and a device pixel ratio of 2, so the glyph
  // stays sharp on dense screens. For size 12 it is 24 by 24 pixels, while painting still uses 12
  // by 12 coordinates.
  QPixmap pixmap(size * 2, size * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  paintLucideIcon(p, QRectF(0, 0, size, size), icon, color, size);
  return QIcon(pixmap);
}

}  // namespace

WindowDragArea::WindowDragArea(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("windowDragArea")); }

void WindowDragArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The platform carries out the move from here on. The handle is null until the top-level
    // widget has a native window, hence the check.
    if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
  }
  QWidget::mousePressEvent(event);
}

void WindowDragArea::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The state belongs to the top-level window, so a double click switches that between maximized
    // and normal, not this area.
    QWidget* top = window();
    if (top->isMaximized()) {
      top->showNormal();
    } else {
      top->showMaximized();
    }
  }
  QWidget::mouseDoubleClickEvent(event);
}

QString DesktopWindowTopBar::commandBoxTooltip() {
#ifdef Q_OS_MACOS
  return l10n::uiText(l10n::ShellText::commandBoxTooltipMac);
#else
  return l10n::uiText(l10n::ShellText::commandBoxTooltip);
#endif
}

// The sync status reads its source from options_, not from the parameter, which has been moved
// from by then. Widgets created here without a parent get one when they are added to a layout
// whose widget is known, or when that layout is installed.
DesktopWindowTopBar::DesktopWindowTopBar(Options options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      commandBox_(new QLineEdit),
      sync_(new DesktopWindowTopBarSyncStatus(options_.syncSource)),
      help_(new VadavuvIconButton(LucideIcon::circleHelp, 16, true)),
      theme_(new VadavuvIconButton(LucideIcon::moon, 16, true)),
      leading_(new QWidget),
      leadingAnimation_(new QVariantAnimation(this)),
      secondRow_(new QHBoxLayout),
      column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("desktopWindowTopBar"));
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);

  // First row: the drag area fills it; the command box sits centred on top of it.
  auto* firstRow = new WindowDragArea;
  firstRow->setFixedHeight(46);
  auto* firstLayout = new QHBoxLayout(firstRow);
  firstLayout->setContentsMargins(8, 4, 16, 4);
  firstLayout->setSpacing(0);
  firstLayout->addStretch(1);
  commandBox_->setObjectName(QStringLiteral("commandBox"));
  // The box only looks like an input: it takes no typing, and the event filter turns clicks and
  // certain keys into the command box callback.
  commandBox_->setReadOnly(true);
  commandBox_->setFixedSize(320, 26);
  commandBox_->setCursor(Qt::PointingHandCursor);
  // Tab focus lets the keyboard reach the box, while a click does not leave focus on it.
  commandBox_->setFocusPolicy(Qt::TabFocus);
  commandBox_->installEventFilter(this);
  firstLayout->addWidget(commandBox_);
  firstLayout->addStretch(1);
  firstLayout->addWidget(sync_);
  firstLayout->addSpacing(8);
  help_->setObjectName(QStringLiteral("topBarHelpButton"));
  help_->setOnPressed([this] {
    if (options_.onHelp) options_.onHelp(this);
  });
  firstLayout->addWidget(help_);
  firstLayout->addSpacing(8);
  theme_->setObjectName(QStringLiteral("topBarThemeButton"));
  theme_->setOnPressed([] { ThemeController::instance().toggleDarkMode(); });
  firstLayout->addWidget(theme_);
  column_->addWidget(firstRow);

  // Second row: the leading area in line with the sidebar, then the page toolbar.
  auto* second = new QWidget;
  secondRowWidget_ = second;
  second->setObjectName(QStringLiteral("topBarSecondRow"));
  // 40 px, taller only where a page's toolbar needs it (the phone forms' larger controls).
  second->setMinimumHeight(40);
  second->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  second->setLayout(secondRow_);
  secondRow_->setContentsMargins(0, 0, 0, 0);
  secondRow_->setSpacing(0);
  leading_->setObjectName(QStringLiteral("topBarLeadingArea"));
  auto* leadingLayout = new QHBoxLayout(leading_);
  leadingLayout->setContentsMargins(13, 0, 0, 0);
  // Without a toggle callback there is no toggle button, and leadingTargetWidth() gives the area a
  // width of 0.
  if (options_.onToggleSidebar) {
    toggle_ = new VadavuvIconButton(LucideIcon::panelLeftClose, 16, true);
    toggle_->setObjectName(QStringLiteral("sidebarToggleButton"));
    toggle_->setOnPressed([this] {
      if (options_.onToggleSidebar) options_.onToggleSidebar();
    });
    leadingLayout->addWidget(toggle_, 0, Qt::AlignLeft | Qt::AlignVCenter);
  }
  leadingLayout->addStretch(1);
  leading_->setFixedWidth(leadingTargetWidth());
  secondRow_->addWidget(leading_);
  secondRow_->addSpacing(8);
  // This stretch has to stay the last item of the row, because setToolbar() inserts just before
  // it.
  secondRow_->addStretch(1);
  column_->addWidget(second);

  leadingAnimation_->setObjectName(QStringLiteral("topBarLeadingSlide"));
  leadingAnimation_->setDuration(280);
  leadingAnimation_->setEasingCurve(QEasingCurve::InOutCubic);
  // Each animation step sets a fixed width, so the layout moves the toolbar along with the leading
  // area.
  connect(leadingAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { leading_->setFixedWidth(qRound(value.toReal())); });

  // Runs after the second row has its stretch, as the insert position is counted from the end. The
  // text and theme calls follow once the widgets they touch exist.
  setToolbar(options_.toolbar);
  applyTexts();
  applyTheme();
  connect(&ThemeController::instance(), &ThemeController::changed, this, &DesktopWindowTopBar::applyTheme);
}

int DesktopWindowTopBar::leadingTargetWidth() const {
  if (!options_.onToggleSidebar) return 0;
  return options_.isSidebarExpanded ? kExpandedLeadingWidth : kCollapsedLeadingWidth;
}

void DesktopWindowTopBar::setSidebarToggleShown(bool shown) {
  leading_->setVisible(shown);
  // Without the toggle and a toolbar the row would stay empty.
  secondRowWidget_->setVisible(shown || toolbar_);
}

void DesktopWindowTopBar::setSidebarExpanded(bool expanded) {
  // An unchanged state returns early, so repeated calls do not restart the slide.
  if (options_.isSidebarExpanded == expanded) return;
  // Stored first, because both applyToggle() and leadingTargetWidth() read the new state from the
  // options.
  options_.isSidebarExpanded = expanded;
  applyToggle();
  if (!options_.onToggleSidebar) return;
  leadingAnimation_->stop();
  // Starting from the present width lets a change in mid-slide turn round smoothly; if the area
  // has reached 100 px, the new slide begins at 100 and not at an end position.
  leadingAnimation_->setStartValue(static_cast<qreal>(leading_->width()));
  leadingAnimation_->setEndValue(static_cast<qreal>(leadingTargetWidth()));
  leadingAnimation_->start();
}

void DesktopWindowTopBar::applyTexts() {
  commandBox_->setPlaceholderText(l10n::uiText(l10n::ShellText::commandBoxPlaceholder));
  commandBox_->setToolTip(commandBoxTooltip());
  help_->setTooltipText(l10n::uiText(l10n::CommonText::helpAndGettingStarted));
  applyToggle();
}

void DesktopWindowTopBar::changeEvent(QEvent* event) {
  // Texts are fetched again here because the widgets hold finished strings that do not follow a
  // language change by themselves.
  if (event->type() == QEvent::LanguageChange) applyTexts();
  QWidget::changeEvent(event);
}

void DesktopWindowTopBar::applyToggle() {
  if (!toggle_) return;
  // The icon and tooltip name what a press will do, not the present state: an expanded sidebar
  // offers closing.
  toggle_->setIcon(options_.isSidebarExpanded ? LucideIcon::panelLeftClose : LucideIcon::panelLeftOpen);
  toggle_->setTooltipText(options_.isSidebarExpanded ? l10n::uiText(l10n::ShellText::collapseSidebar)
                                                     : l10n::uiText(l10n::ShellText::expandSidebar));
}

// The bar takes over the toolbar and later deletes it, so a caller must not reuse one that has
// been replaced. Null just removes the present toolbar.
void DesktopWindowTopBar::setToolbar(QWidget* toolbar) {
  // Passing the current toolbar again must stop here, or it would be hidden and scheduled for
  // deletion while still in use.
  if (toolbar_ == toolbar) return;
  if (toolbar_) {
    secondRow_->removeWidget(toolbar_);
    // Gone from sight at once: the deletion waits for the event loop, and the next page's
    // toolbar takes the same place.
    toolbar_->hide();
    toolbar_->deleteLater();
  }
  toolbar_ = toolbar;
  // The stretch is the last item; the toolbar goes in front of it.
  if (toolbar_) secondRow_->insertWidget(secondRow_->count() - 1, toolbar_, 0, Qt::AlignLeft | Qt::AlignVCenter);
}

// Follows the same ownership rule as setToolbar(). The tab bar is appended to the column, which
// puts it below the second row.
void DesktopWindowTopBar::setTabBar(QWidget* tabBar) {
  if (tabBar_ == tabBar) return;
  if (tabBar_) {
    column_->removeWidget(tabBar_);
    tabBar_->hide();
    tabBar_->deleteLater();
  }
  tabBar_ = tabBar;
  if (tabBar_) column_->addWidget(tabBar_);
}

bool DesktopWindowTopBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == commandBox_) {
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress) {
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && options_.onCommandBoxTap) {
        options_.onCommandBoxTap();
      }
      // Every mouse button press is consumed, also without a callback, so the line edit does not
      // start its own cursor or selection handling.
      return true;
    }
    if (type == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Only Return, Enter and Space open the command box, and only with a callback set; other
      // keys such as Tab go on to the line edit, so focus can still move away.
      if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && options_.onCommandBoxTap) {
        options_.onCommandBoxTap();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void DesktopWindowTopBar::applyTheme() {
  const VadavuvThemeData& theme = currentTheme();
  const ColorScheme& c = theme.colorScheme;
  // The button shows the mode it switches to: a sun while dark mode is on, a moon otherwise.
  theme_->setIcon(ThemeController::instance().isDarkMode() ? LucideIcon::sun : LucideIcon::moon);
  commandBox_->setFont(theme.bodyMedium.withSize(12).font());
  // Colours are written with their alpha part, since the plain name() form would drop the opacity
  // of the border colour.
  commandBox_->setStyleSheet(QStringLiteral("QLineEdit#commandBox { background: %1; color: %2; border: 1px solid %3;"
                                            " border-radius: 6px; padding: 0 6px; }"
                                            "QLineEdit#commandBox:focus { border: 1.4px solid %4; }")
                                 .arg(c.surfaceContainerHigh.name(QColor::HexArgb), c.onSurface.name(QColor::HexArgb),
                                      withOpacity(c.onSurface, 0.2).name(QColor::HexArgb),
                                      c.primary.name(QColor::HexArgb)));
  // The search icon has the theme's colour baked in, so the old action is taken off before a new
  // one is added; otherwise each theme change would put another icon in the box.
  for (QAction* action : commandBox_->actions()) commandBox_->removeAction(action);
  commandBox_->addAction(glyphIcon(LucideIcon::search, withOpacity(c.onSurface, 0.6), 12), QLineEdit::LeadingPosition);
  update();
}

// Fits the command box to the bar: a width of 400 gives 400 - 180 = 220 px, 500 and above give
// 320, and 320 or less give 140.
void DesktopWindowTopBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // 320 px, narrower only where the phone layout leaves less room beside the buttons.
  commandBox_->setFixedWidth(std::clamp(width() - 180, 140, 320));
}

void DesktopWindowTopBar::paintEvent(QPaintEvent*) {
  const ColorScheme& c = currentTheme().colorScheme;
  QPainter p(this);
  // Falls back to the plain surface colour when the scheme does not define the highest container
  // colour.
  p.fillRect(rect(), c.surfaceContainerHighest.isValid() ? c.surfaceContainerHighest : c.surface);
}

}  // namespace vadavuv::ui::components

#include "moc_desktop_window_top_bar.cpp"
