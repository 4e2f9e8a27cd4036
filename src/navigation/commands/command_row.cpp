/*
 * Turns a Command into one clickable palette line. The constructor builds the icon, labels and tag
 * chips once, while paintEvent() draws the selection background and the assistant line's outline
 * from the current state and theme. The row does not select itself: it reports hover and tap
 * through its two callbacks and leaves calling setSelected() to the code that holds it.
 */
#include "navigation/commands/command_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::ui::components {

namespace {


// Shared by the icon, the name and the outline of the assistant line, so the three match on dark
// and light themes.
QColor accent() { return currentTheme().isDark() ? QColor(0xFF, 0xCA, 0xCA) : QColor(0xC2, 0x18, 0x5B); }

class RowIcon : public QWidget {
 public:
  RowIcon(LucideIcon icon, QColor color, QWidget* parent) : QWidget(parent), icon_(icon), color_(color) {
    setFixedSize(16, 16);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintLucideIcon(p, QRectF(rect()), icon_, color_, 16);
  }

 private:
  LucideIcon icon_;
  QColor color_;
};

// The plain-text format shows a value that looks like markup literally; QLabel would otherwise
// guess and render it as rich text.
QLabel* smallText(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  QFont font = currentTheme().bodySmall.font();
  font.setPixelSize(12);
  label->setFont(font);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, currentTheme().colorScheme.onSurfaceVariant);
  label->setPalette(pal);
  return label;
}

// A small coloured tag chip.
QLabel* tagChip(const CommandTag& tag, QWidget* parent) {
  auto* chip = new QLabel(tag.label, parent);
  chip->setTextFormat(Qt::PlainText);
  chip->setObjectName(QStringLiteral("commandTagChip"));
  // A tag colour that does not parse falls back to the theme's primary colour.
  QColor color = parseColor(tag.color).value_or(currentTheme().colorScheme.primary);
  QFont font = currentTheme().labelSmall.font();
  chip->setFont(font);
  chip->setContentsMargins(6, 1, 6, 1);
  chip->setAutoFillBackground(true);
  QPalette pal = chip->palette();
  pal.setColor(QPalette::Window, withOpacity(color, 0.25));
  pal.setColor(QPalette::WindowText, currentTheme().colorScheme.onSurface);
  chip->setPalette(pal);
  return chip;
}

}  // namespace

// The assistant line is recognised by comparing its name with the localised text, so a command
// worded differently gets the ordinary look.
CommandRow::CommandRow(const Command& command, bool phoneForm, QWidget* parent)
    : QWidget(parent), name_(command.name), ask_(command.name == l10n::uiText(l10n::ShellText::askAssistant)), phone_(phoneForm) {
  setObjectName(QStringLiteral("commandRow"));
  setCursor(Qt::PointingHandCursor);
  if (phone_) setMinimumHeight(44);
  const QColor foreground = currentTheme().colorScheme.onSurface;

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(10);
  auto* icon = new RowIcon(command.icon, ask_ ? accent() : foreground, this);
  row->addWidget(icon, 0, Qt::AlignTop);

  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  auto* name = new QLabel(command.name, this);
  name->setTextFormat(Qt::PlainText);
  name->setObjectName(QStringLiteral("commandName"));
  QFont nameFont = currentTheme().bodyMedium.font();
  nameFont.setPixelSize(14);
  nameFont.setWeight(QFont::Medium);
  name->setFont(nameFont);
  QPalette pal = name->palette();
  pal.setColor(QPalette::WindowText, ask_ ? accent() : foreground);
  name->setPalette(pal);
  column->addWidget(name);

  // A screen reader reads the secondary line with the row, as the eye takes them together.
  if (command.secondaryWidgets) {
    // The list wins: when a command carries both secondaryWidgets and secondaryText, the single
    // text is not shown.
    setAccessibleDescription(command.secondaryWidgets->join(QLatin1Char(' ')));
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    for (const QString& item : *command.secondaryWidgets) line->addWidget(smallText(item, this));
    line->addStretch(1);
    column->addLayout(line);
  } else if (command.secondaryText) {
    setAccessibleDescription(*command.secondaryText);
    column->addWidget(smallText(*command.secondaryText, this));
  }
  if (command.subWidgets && !command.subWidgets->empty()) {
    auto* tags = new QHBoxLayout;
    tags->setContentsMargins(0, 4, 0, 4);
    tags->setSpacing(4);
    for (const auto& tag : *command.subWidgets) tags->addWidget(tagChip(tag, this));
    tags->addStretch(1);
    column->addLayout(tags);
  }
  row->addLayout(column, 1);
  // Must stay last, because it reaches just the children that exist by now. With them transparent
  // to the mouse, a release over a label or chip arrives at the row, so the whole line acts as one
  // target.
  for (auto* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CommandRow::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  update();
}

void CommandRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 6, 6);
  if (selected_) p.fillPath(path, currentTheme().isDark() ? QColor(0x42, 0x42, 0x42) : QColor(0xEE, 0xEE, 0xEE));
  if (ask_) {
    p.setPen(QPen(accent(), 1));
    p.drawPath(path);
  }
}

void CommandRow::enterEvent(QEnterEvent*) {
  // In the phone form, pointer entry is not reported, so onHover stays silent there.
  if (!phone_ && onHover) onHover();
}

void CommandRow::mouseReleaseEvent(QMouseEvent* event) {
  // Qt delivers the release to the widget that was pressed even after the pointer has left it; the
  // rect test lets the user cancel by dragging off the row.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    // The callback is copied to a local first because a tap may destroy this row, and with it the
    // onTap member while it is still running. Nothing of the row is touched afterwards.
    if (auto tap = onTap) tap();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace vadavuv::ui::components

#include "moc_command_row.cpp"
