/*
 * Draws a small tab chip from a moon glyph, a title label and a close button laid out in one row.
 * The enter and leave handlers flip a single hover flag and ask for a repaint; the paint handler
 * then takes its fill from that flag and the optional tab colour.
 */
#include "navigation/tabs/vadavuv_explorer_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui::components {

namespace {

// The moon glyph before the title.
class MoonIcon : public QWidget {
 public:
  explicit MoonIcon(QWidget* parent) : QWidget(parent) { setFixedSize(12, 12); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintLucideIcon(p, QRectF(rect()), LucideIcon::moon, currentTheme().colorScheme.onSurface, 12);
  }
};

}  // namespace

VadavuvExplorerTab::VadavuvExplorerTab(const QString& title, std::function<void()> onClose,
                                       std::optional<QColor> tabColor, std::function<void(bool)> onHover,
                                       QWidget* parent)
    : QWidget(parent), color_(tabColor), onHover_(std::move(onHover)) {
  setObjectName(QStringLiteral("vadavuvExplorerTab"));
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  // The extra 2 px on each side match the inset of the painted background, so the contents keep 6
  // and 2 px inside the visible chip.
  row->setContentsMargins(6 + 2, 0, 2 + 2, 0);
  row->setSpacing(0);
  row->addWidget(new MoonIcon(this));
  row->addSpacing(4);
  title_ = new QLabel(title, this);
  // Plain text keeps a title that contains markup from being rendered as rich text.
  title_->setTextFormat(Qt::PlainText);
  QFont font = currentTheme().labelSmall.font();
  font.setWeight(QFont::Normal);
  title_->setFont(font);
  QPalette pal = title_->palette();
  pal.setColor(QPalette::WindowText, currentTheme().colorScheme.onSurface);
  title_->setPalette(pal);
  row->addWidget(title_);
  row->addSpacing(8);
  closeButton_ = new VadavuvIconButton(LucideIcon::x, 12, true, this);
  closeButton_->setObjectName(QStringLiteral("explorerTabClose"));
  closeButton_->setOnPressed(std::move(onClose));
  row->addWidget(closeButton_);
}

QString VadavuvExplorerTab::title() const { return title_->text(); }

QColor VadavuvExplorerTab::tabColor() const {
  // A given colour always shows, at 0.3 opacity at rest and 0.7 under the pointer; without one the
  // chip has a background only while hovered.
  if (color_) return withOpacity(*color_, hovered_ ? 0.7 : 0.3);
  if (!hovered_) return QColor(Qt::transparent);
  const ColorScheme& c = currentTheme().colorScheme;
  return withOpacity(c.primaryContainer.isValid() ? c.primaryContainer : c.primary, 0.7);
}

void VadavuvExplorerTab::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(2, 0, -2, 0), 8, 8);
  p.fillPath(path, tabColor());
}

void VadavuvExplorerTab::enterEvent(QEnterEvent*) {
  // The flag changes before the callback runs, so a callback that reads isHovered() or tabColor()
  // gets the new state.
  hovered_ = true;
  update();
  if (onHover_) onHover_(true);
}

void VadavuvExplorerTab::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
  if (onHover_) onHover_(false);
}

}  // namespace vadavuv::ui::components

#include "moc_vadavuv_explorer_tab.cpp"
