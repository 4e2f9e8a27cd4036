/*
 * Turns menu entries into the widgets of a sheet. buildSheetRow() walks an entry depth first: a
 * leaf becomes a tappable row numbered by its place in a shared list, and an entry with sub-items
 * becomes a section that holds its children's rows. A tapped row only emits its number and never
 * runs the entry's action; whoever owns the list looks the entry up. The list points into the
 * caller's entries, so these must stay in place as long as it is used.
 */
#include "vadavuv_ui_library/context_menu/menu_sheet_rows.h"

#include "vadavuv_ui_library/dialog/kit_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace vadavuv::ui {
namespace {

// Returns the label it was given so that the call can sit inside addWidget().
QLabel* coloured(QLabel* l, const QColor& c) {
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, c);
  l->setPalette(pal);
  return l;
}

// Installs the layout on the row, with the label taking the spare width. A text colour set on the
// entry is ignored unless applyTextColor is true. The layout is returned so that a section can
// append its own widget after the label.
QHBoxLayout* rowLayout(QWidget* row, const VadavuvMenuItem& item, int left, int iconSize, bool applyTextColor,
                       const QColor& defaultIcon) {
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(left, 10, 12, 10);
  h->setSpacing(12);
  auto* icon = new QLabel(lucideGlyph(item.icon), row);
  icon->setFont(lucideFont(iconSize));
  h->addWidget(coloured(icon, item.iconColor.value_or(defaultIcon)));
  auto* label = new QLabel(item.label, row);
  // Without this, QLabel would interpret a label that looks like markup.
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(QStringLiteral("sheetRowLabel"));
  h->addWidget(applyTextColor && item.textColor ? coloured(label, *item.textColor) : label, 1);
  if (item.trailing) {
    // The entry supplies a factory, called once for each row built. It may return null, and then
    // nothing is added.
    if (QWidget* t = item.trailing()) {
      t->setParent(row);
      h->addWidget(t);
    }
  }
  return h;
}

}  // namespace

MenuSheetRow::MenuSheetRow(const VadavuvMenuItem& item, int index, int indent, QWidget* parent, bool actionSheet)
    : QWidget(parent), index_(index), label_(item.label) {
  setObjectName(QStringLiteral("menuSheetRow"));
  setCursor(Qt::PointingHandCursor);
  // An action sheet is flat: the indent is ignored, the icon is larger and white by default, and
  // the entry's text colour is not applied. Otherwise an indent of 2 gives a left margin of 12 +
  // 32 = 44.
  if (actionSheet) {
    rowLayout(this, item, 12, 20, false, Qt::white);
  } else {
    rowLayout(this, item, 12 + indent * 16, 18, true, kit::onSurface(this));
  }
  setEnabled(item.enabled);
}

void MenuSheetRow::tap() {
  // Checked here as well because tap() is public and can be called without a mouse event.
  if (isEnabled()) Q_EMIT tapped(index_);
}

void MenuSheetRow::mouseReleaseEvent(QMouseEvent* event) {
  // Acts on release inside the row, so a press can be abandoned by moving off it.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

ExpandableMenuSection::ExpandableMenuSection(const VadavuvMenuItem& item, int indent, QWidget* parent)
    : QWidget(parent), header_(new QWidget(this)), body_(new QWidget(this)), subRows_(new QVBoxLayout(body_)) {
  setObjectName(QStringLiteral("expandableMenuSection"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  header_->setCursor(Qt::PointingHandCursor);
  VadavuvMenuItem headerItem = item;
  const bool ownTrailing = static_cast<bool>(item.trailing);
  // Taken off the copy so that rowLayout() does not add it. The section handles it below, because
  // an entry with its own trailing factory gets no chevron and chevron_ then stays null.
  headerItem.trailing = nullptr;
  QHBoxLayout* h = rowLayout(header_, headerItem, indent * 16 + 12, 18, true, kit::onSurface(this));
  if (ownTrailing) {
    if (QWidget* t = item.trailing()) {
      t->setParent(header_);
      h->addWidget(t);
    }
  } else {
    chevron_ = new QLabel(kit::glyph(kit::kGlyphChevronDown), header_);
    chevron_->setTextFormat(Qt::PlainText);
    chevron_->setFont(kit::iconFont(18));
    h->addWidget(chevron_);
  }
  // The header is a plain QWidget, so its clicks are picked up by filtering its events.
  header_->installEventFilter(this);
  subRows_->setContentsMargins(0, 0, 0, 0);
  subRows_->setSpacing(0);
  column->addWidget(header_);
  column->addWidget(body_);
  body_->setVisible(false);  // collapsed each time the sheet opens
}

void ExpandableMenuSection::toggleExpansion() {
  // Flipped first: the start and end values, the finished handler and the chevron all read the new
  // state.
  expanded_ = !expanded_;
  // The sub-rows unfold over 250 ms from the top.
  auto* unfold = new QVariantAnimation(this);
  unfold->setDuration(250);
  unfold->setEasingCurve(QEasingCurve::InOutCubic);
  // Taken from the layout, because a collapsed body has no useful height of its own.
  const int full = body_->sizeHint().height();
  unfold->setStartValue(expanded_ ? 0 : body_->height());
  unfold->setEndValue(expanded_ ? full : 0);
  // The limit is set before the body is shown, otherwise it would appear at full height before the
  // first animation step.
  body_->setMaximumHeight(expanded_ ? 0 : body_->height());
  body_->setVisible(true);
  connect(unfold, &QVariantAnimation::valueChanged, body_, [this](const QVariant& v) { body_->setMaximumHeight(v.toInt()); });
  connect(unfold, &QVariantAnimation::finished, body_, [this] {
    // The limit has to go once the animation ends, or a nested section opened later could not make
    // this body taller.
    body_->setMaximumHeight(QWIDGETSIZE_MAX);
    body_->setVisible(expanded_);
  });
  unfold->start(QAbstractAnimation::DeleteWhenStopped);
  // A quarter turn of the chevron when open.
  if (chevron_) chevron_->setText(kit::glyph(expanded_ ? kit::kGlyphChevronUp : kit::kGlyphChevronDown));
}

bool ExpandableMenuSection::eventFilter(QObject* watched, QEvent* event) {
  if (watched == header_ && event->type() == QEvent::MouseButtonRelease) {
    toggleExpansion();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

QWidget* buildSheetRow(const VadavuvMenuItem& item, int indent, QWidget* parent,
                       std::vector<const VadavuvMenuItem*>& leaves) {
  if (!item.hasSubItems()) {
    // Appended first, so the row's index is the new size less one. For A, B with C and D, then E,
    // the list is A, C, D, E and E reports 3; B has no index.
    leaves.push_back(&item);
    return new MenuSheetRow(item, static_cast<int>(leaves.size()) - 1, indent, parent);
  }
  // Expandable even when the entry is disabled; its own enabled flag and onTap are not used.
  auto* section = new ExpandableMenuSection(item, indent, parent);
  // Adding a row to this layout makes it a child of the section's body, so it hides and unfolds
  // with it.
  for (const auto& child : *item.subItems) section->subRowsLayout()->addWidget(buildSheetRow(child, indent + 1, section, leaves));
  return section;
}

}  // namespace vadavuv::ui

#include "moc_menu_sheet_rows.cpp"
