/*
 * Shows a counting chip that opens a card listing its entries over the host window. Hover and
 * clicks lead to showCard, which builds the card as a child of the top-level window, so the chip's
 * own bounds don't clip it, and installs an event filter there so that place can follow resizes.
 * removeCard undoes this. The pointer card_ is the shared state: null means closed, and it decides
 * the toggle, part of the border colour and whether showCard does anything.
 */
#include "features/assistant/screens/info_bar_tooltips.h"

#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::assistant {
namespace {

class Card : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& theme = ui::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(path, theme.colorScheme.surface);
    p.setPen(QPen(theme.colorScheme.outline, 1));
    p.drawPath(path);
  }
};

// Below the card on compact screens: a tap anywhere else closes it.
class Cover : public QWidget {
 public:
  Cover(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    // Closing hides this cover and schedules its deletion, so it waits until the press has been
    // delivered. With the cover as context, the call is dropped if the cover is gone by then.
    QTimer::singleShot(0, this, onTap_);
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

DataInfoTooltipChip::DataInfoTooltipChip(Kind kind, QStringList items, QWidget* parent)
    : QLabel(parent), kind_(kind), items_(std::move(items)) {
  setObjectName(kind_ == Kind::integrations ? QStringLiteral("agentChatIntegrations") : QStringLiteral("agentChatSportTypes"));
  setText(kind_ == Kind::integrations ? l10n::uiText(l10n::ChatText::chatIntegrationsChip).arg(items_.size())
                                      : l10n::uiText(l10n::ChatText::chatSportTypesChip).arg(items_.size()));
  setCursor(Qt::PointingHandCursor);
  QFont f = ui::currentTheme().labelSmall.font();
  f.setWeight(QFont::Medium);
  setFont(f);
  restyle();
  if (items_.isEmpty()) {
    setFixedSize(0, 0);
    hide();
  }
}

// Card and cover are children of the window, not of the chip, so they would outlive it unless
// deleted here. If the window has already destroyed them, the QPointers are null and the deletes
// do nothing.
DataInfoTooltipChip::~DataInfoTooltipChip() {
  if (window()) window()->removeEventFilter(this);
  delete cover_.data();
  delete card_.data();
}

bool DataInfoTooltipChip::compact() const { return (window() ? window()->width() : 1000) < 600; }

void DataInfoTooltipChip::restyle() {
  const auto& theme = ui::currentTheme();
  const QColor border = hovered_ || card_ ? theme.colorScheme.primary : theme.colorScheme.outlineVariant;
  setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 4px; padding: 1px 6px; }")
                    .arg(theme.colorScheme.primaryContainer.name(), border.name()));
}

void DataInfoTooltipChip::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  hovered_ = true;
  restyle();
  // Compact screens skip this: a tap can enter the chip first, and its release would then toggle
  // the card shut again.
  if (!compact()) showCard();
}

void DataInfoTooltipChip::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  hovered_ = false;
  restyle();
  // On compact screens the cover laid over the chip can itself cause a leave, which must not close
  // the card.
  if (!compact()) removeCard();
}

void DataInfoTooltipChip::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  if (card_) {
    removeCard();
  } else {
    showCard();
  }
}

void DataInfoTooltipChip::showCard() {
  if (items_.isEmpty() || card_) return;
  QWidget* top = window();
  if (!top || top == this) return;
  const auto& theme = ui::currentTheme();
  const bool small = compact();
  above_ = false;
  if (small) {
    auto* cover = new Cover([this] { removeCard(); }, top);
    cover->setObjectName(QStringLiteral("agentChatInfoCover"));
    cover->setGeometry(top->rect());
    cover->show();
    cover->raise();
    cover_ = cover;
  }
  auto* card = new Card(top);
  card->setObjectName(QStringLiteral("agentChatInfoCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(8);
  auto* header = new QHBoxLayout;
  auto* title = new QLabel(kind_ == Kind::integrations ? l10n::uiText(l10n::ChatText::chatIntegrationsCount).arg(items_.size())
                                                       : l10n::uiText(l10n::ChatText::chatSportTypesCount).arg(items_.size()),
                           card);
  QFont tf = theme.labelMedium.font();
  tf.setWeight(QFont::DemiBold);
  title->setFont(tf);
  header->addWidget(title, 1);
  if (small) {
    auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 18, true, card);
    close->setObjectName(QStringLiteral("agentChatInfoClose"));
    close->setTooltipText(l10n::uiText(l10n::CommonText::commonClose));
    close->setColor(ui::withOpacity(theme.colorScheme.onSurface, 0.6));
    close->setOnPressed([this] { QTimer::singleShot(0, this, [this] { removeCard(); }); });
    header->addWidget(close);
  }
  column->addLayout(header);
  auto* entries = new QWidget(card);
  entries->setObjectName(QStringLiteral("agentChatInfoEntries"));
  auto* flow = new ui::FlowLayout(entries, 4, 4);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const QString& item : items_) {
    auto* pill = new QLabel(kind_ == Kind::integrations ? item.toUpper() : item, entries);
    // Entries are shown literally; a QLabel left to detect the format could render one as rich
    // text.
    pill->setTextFormat(Qt::PlainText);
    QFont pf = theme.labelSmall.font();
    pf.setPixelSize(small ? 12 : 11);
    pill->setFont(pf);
    pill->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 4px; padding: 1px 6px; }")
                            .arg(theme.colorScheme.onPrimaryContainer.name(), theme.colorScheme.primaryContainer.name(),
                                 theme.colorScheme.outlineVariant.name()));
    flow->addWidget(pill);
  }
  // Leaves 8 px on each side of the window, within 100 to 300: a window 250 wide gives 234, one
  // 800 wide gives 300.
  const int width = std::clamp(top->width() - 16, 100, 300);
  card->setFixedWidth(width);
  const int cap = std::clamp(int(top->height() * 0.45), 120, 420);
  // The 16 taken off are the column's left and right margins; the entries wrap in what is left.
  const int needed = std::max(1, flow->heightForWidth(width - 16));
  if (needed > cap) {
    // A long list scrolls inside the card.
    auto* scroll = new QScrollArea(card);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(entries);
    scroll->setFixedHeight(cap);
    column->addWidget(scroll);
  } else {
    entries->setFixedHeight(needed);
    column->addWidget(entries);
  }
  card->setFixedHeight(column->sizeHint().height());
  // Set before place and restyle, which both read it. Placing before show keeps the card from
  // appearing at the window's corner first.
  card_ = card;
  top->installEventFilter(this);
  place();
  card->show();
  // Raised after the cover, so that taps on the card reach it and not the cover.
  card->raise();
  restyle();
}

void DataInfoTooltipChip::place() {
  if (!card_) return;
  QWidget* top = window();
  const QSize size = card_->sizeHint().expandedTo(card_->size());
  QPoint at = mapTo(top, QPoint(0, height() + 4));
  // A card that would run past the window's bottom stands above the chip instead.
  if (above_ || at.y() + size.height() > top->height() - 8) {
    // Remembered until the card closes, so a resize doesn't make it jump between the two sides.
    above_ = true;
    at = mapTo(top, QPoint(0, 0)) - QPoint(0, size.height() + 4);
  }
  // Keeps the card 8 px inside the window: at x 200 in a 400 px window, a 300 px card overruns 392
  // by 108 and moves to 92. The left edge is checked last, so it wins when both can't hold.
  int shift = 0;
  const int right = top->width() - 8;
  if (at.x() + size.width() > right) shift = right - (at.x() + size.width());
  if (at.x() + shift < 8) shift += 8 - (at.x() + shift);
  at.rx() += shift;
  card_->move(at);
}

void DataInfoTooltipChip::removeCard() {
  if (window()) window()->removeEventFilter(this);
  if (cover_) {
    cover_->hide();
    cover_->deleteLater();
  }
  if (card_) {
    card_->hide();
    card_->deleteLater();
  }
  // Cleared at once though deletion comes later: isShowing turns false and showCard can build a
  // new card right away. restyle must follow, as the border colour depends on card_.
  cover_.clear();
  card_.clear();
  above_ = false;
  restyle();
}

bool DataInfoTooltipChip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
    if (cover_) cover_->setGeometry(window()->rect());
    place();
  }
  // The window still gets the event; the filter only watches it.
  return QLabel::eventFilter(watched, event);
}

QWidget* makeIntegrationsTooltipWidget(const QStringList& items, QWidget* parent) {
  return new DataInfoTooltipChip(DataInfoTooltipChip::Kind::integrations, items, parent);
}

QWidget* makeSportTypesTooltipWidget(const QStringList& items, QWidget* parent) {
  return new DataInfoTooltipChip(DataInfoTooltipChip::Kind::sportTypes, items, parent);
}

}  // namespace vadavuv::assistant

#include "moc_info_bar_tooltips.cpp"
