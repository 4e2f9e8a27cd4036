/*
 * Paints the parts of a day page by hand: a session card with a hover fade, a wrapping grid of
 * metric values and a wrapping row of tag chips. Each widget measures and paints with the same
 * fonts, gaps and text helpers, so a change on one side has to be matched on the other or text
 * gets cut. On the card, enter and leave events start an animation that moves level_ between 0 and
 * 1, and each step repaints with colours mixed by that level. The metrics and chips store no
 * positions; these are worked out from the width whenever needed.
 */
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/day_page_parts.h"

#include "l10n/number_format.h"
#include "l10n/texts/home_texts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVariantAnimation>

#include <cmath>

namespace vadavuv::ui {

namespace {

// Scales the colour's own alpha instead of replacing it: a colour at 0.5 with a factor of 0.6 ends
// at 0.3.
QColor cardAlpha(QColor c, double a) {
  c.setAlphaF(c.alphaF() * a);
  return c;
}

// Blends channel by channel, alpha included: t = 0 gives from and t = 1 gives to. Keep t within
// 0..1, or a channel can leave the range a colour accepts.
QColor cardMix(const QColor& from, const QColor& to, double t) {
  return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                          from.blueF() + (to.blueF() - from.blueF()) * t,
                          from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

QFont cardBoldFont(const QFont& base, int px) {
  QFont f = base;
  f.setPixelSize(px);
  f.setBold(true);
  return f;
}

QFont cardPlainFont(const QFont& base, int px) {
  QFont f = base;
  f.setPixelSize(px);
  return f;
}

constexpr int kCardPadding = 10;

}  // namespace

// Whole minutes with the remaining seconds dropped, and no hours: 5400 s gives "90m", 59 s gives
// "0m".
QString dayCardDurationText(qint64 seconds) { return QString::number(seconds / 60) + QLatin1Char('m'); }

// ---- the session card ---------------------------------------------------------------------

SessionDetailCard::SessionDetailCard(CalendarSession session, std::function<void(bool)> onHover, QWidget* parent)
    : QWidget(parent), session_(std::move(session)), onHover_(std::move(onHover)), fade_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("daySessionCard"));
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fade_->setObjectName(QStringLiteral("daySessionCardHover"));
  fade_->setDuration(kHoverMs);
  // A step only stores the level and schedules a repaint; the colour methods and paintEvent() pick
  // it up from level_.
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    level_ = v.toDouble();
    update();
  });
}

QString SessionDetailCard::titleText() const {
  // A planned session without a title is named as its hover card names it, not left blank.
  if (session_.title.isEmpty() && session_.isPlanned) return l10n::uiText(l10n::HomeText::homeCalPlannedSession);
  return session_.title;
}

// The start time in the default locale's short format, then two spaces and the duration if the
// session has one, such as "45m" for 2700 s.
QString SessionDetailCard::timeText() const {
  QString text = QLocale().toString(session_.startTime, QLocale::ShortFormat);
  if (session_.durationSeconds) text += QStringLiteral("  ") + dayCardDurationText(*session_.durationSeconds);
  return text;
}

// At rest level_ is 0 and the fill is fully transparent; at full hover it has 5 % of the primary
// colour's alpha.
QColor SessionDetailCard::fillColor() const { return cardAlpha(currentTheme().colorScheme.primary, 0.05 * level_); }

QColor SessionDetailCard::titleColor() const {
  const auto& scheme = currentTheme().colorScheme;
  return cardMix(scheme.onSurface, scheme.primary, level_);
}

// As wide as the longer of the two lines plus padding. The 4 px between title and time is used
// again in paintEvent(), so both have to change together.
QSize SessionDetailCard::sizeHint() const {
  const QFontMetrics title(cardBoldFont(font(), 14));
  const QFontMetrics time(cardPlainFont(font(), 12));
  return {std::max(title.horizontalAdvance(titleText()), time.horizontalAdvance(timeText())) + 2 * kCardPadding,
          title.height() + 4 + time.height() + 2 * kCardPadding};
}

// The card may shrink to 80 px wide, where paintEvent() elides both lines, but it keeps its full
// height because neither line wraps.
QSize SessionDetailCard::minimumSizeHint() const { return {80, sizeHint().height()}; }

void SessionDetailCard::setHovered(bool hovered) {
  // Repeated events for the same state stop here, so onHover_ runs once per change and a running
  // fade isn't restarted.
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  // start() does nothing on an animation that is already running, so a fade under way has to be
  // stopped first.
  fade_->stop();
  // Starting from the current level avoids a jump: a pointer that leaves when the fade is at 0.4
  // fades from 0.4 to 0, not from 1.
  fade_->setStartValue(level_);
  fade_->setEndValue(hovered ? 1.0 : 0.0);
  fade_->start();
  if (onHover_) onHover_(hovered);
}

void SessionDetailCard::enterEvent(QEnterEvent*) { setHovered(true); }
void SessionDetailCard::leaveEvent(QEvent*) { setHovered(false); }

void SessionDetailCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& scheme = currentTheme().colorScheme;
  QPainterPath box;
  // The half-pixel inset centres the 1 px outline on pixels, which keeps it sharp and inside the
  // widget.
  box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  p.fillPath(box, fillColor());
  p.setPen(QPen(cardAlpha(scheme.outlineVariant.isValid() ? scheme.outlineVariant : scheme.outline, 0.6), 1));
  p.drawPath(box);
  const QFont titleFont = cardBoldFont(font(), 14);
  const QFontMetrics title(titleFont);
  const int inner = width() - 2 * kCardPadding;
  p.setFont(titleFont);
  p.setPen(titleColor());
  p.drawText(QRect(kCardPadding, kCardPadding, inner, title.height()), Qt::AlignLeft | Qt::AlignVCenter,
             title.elidedText(titleText(), Qt::ElideRight, inner));
  const QFont timeFont = cardPlainFont(font(), 12);
  p.setFont(timeFont);
  p.setPen(cardMix(cardAlpha(scheme.onSurface, 0.7), cardAlpha(scheme.primary, 0.8), level_));
  p.drawText(QRect(kCardPadding, kCardPadding + title.height() + 4, inner, QFontMetrics(timeFont).height()),
             Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(timeFont).elidedText(timeText(), Qt::ElideRight, inner));
}

// ---- the metrics --------------------------------------------------------------------------

namespace {
constexpr int kMetricItemWidth = 80;
constexpr int kMetricItemGap = 16;
constexpr int kMetricLineGap = 12;
}  // namespace

WrappedMetricDisplay::WrappedMetricDisplay(std::vector<BasicCalendarMetric> metrics, QWidget* parent)
    : QWidget(parent), metrics_(std::move(metrics)) {
  setObjectName(QStringLiteral("dayMetrics"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// A ready-made text wins over the value, and a missing or null value shows as "N/A".
QString WrappedMetricDisplay::valueText(const BasicCalendarMetric& m) {
  if (!m.text.isEmpty()) return m.text;
  if (!m.value.isValid() || m.value.isNull()) return QStringLiteral("N/A");
  bool ok = false;
  const double n = m.value.toDouble(&ok);
  if (ok && m.value.typeId() != QMetaType::QString) {
    // The tolerance absorbs floating-point noise: 2.9999999999 prints as "3", while 7.25 keeps a
    // fraction.
    return std::fabs(n - std::round(n)) < 1e-9 ? QString::number(qint64(std::round(n))) : l10n::formatFixed(n, 1);
  }
  return m.value.toString();
}

// Room for two name lines is reserved even when a name needs one, so all items are equally tall
// and the rows line up.
int WrappedMetricDisplay::itemHeight() const {
  return QFontMetrics(cardBoldFont(font(), 14)).height() + 2 + 2 * QFontMetrics(cardPlainFont(font(), 11)).height();
}

QRect WrappedMetricDisplay::itemRect(int i) const {
  const int w = std::max(width(), kMetricItemWidth);
  // The last item on a line needs no gap after it, so one gap is added to the width before
  // dividing: 272 px gives 288 / 96 = 3 items, 271 px gives 2. heightForWidth() must use the same
  // formula, or the reserved height won't fit the rows drawn.
  const int perLine = std::max(1, (w + kMetricItemGap) / (kMetricItemWidth + kMetricItemGap));
  return QRect((i % perLine) * (kMetricItemWidth + kMetricItemGap), (i / perLine) * (itemHeight() + kMetricLineGap), kMetricItemWidth, itemHeight());
}

int WrappedMetricDisplay::heightForWidth(int width) const {
  // Without this, zero lines would give a negative height, as the gap count below would be -1.
  if (metrics_.empty()) return 0;
  const int perLine = std::max(1, (std::max(width, kMetricItemWidth) + kMetricItemGap) / (kMetricItemWidth + kMetricItemGap));
  // Rounds up: 7 metrics at 3 per line give 9 / 3 = 3 lines, with two gaps between them.
  const int lines = (static_cast<int>(metrics_.size()) + perLine - 1) / perLine;
  return lines * itemHeight() + (lines - 1) * kMetricLineGap;
}

// Asks for a single line of up to four items, 368 px; a fifth metric adds height, not width.
QSize WrappedMetricDisplay::sizeHint() const {
  const int n = static_cast<int>(metrics_.size());
  const int w = n * kMetricItemWidth + std::max(0, n - 1) * kMetricItemGap;
  return {std::min(w, 4 * kMetricItemWidth + 3 * kMetricItemGap), heightForWidth(std::min(w, 4 * kMetricItemWidth + 3 * kMetricItemGap))};
}

void WrappedMetricDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const auto& scheme = currentTheme().colorScheme;
  const QFont valueFont = cardBoldFont(font(), 14);
  const QFont nameFont = cardPlainFont(font(), 11);
  const QFontMetrics names(nameFont);
  for (int i = 0; i < static_cast<int>(metrics_.size()); ++i) {
    const QRect r = itemRect(i);
    const QFontMetrics values(valueFont);
    p.setFont(valueFont);
    p.setPen(scheme.onSurface);
    p.drawText(QRect(r.left(), r.top(), r.width(), values.height()), Qt::AlignHCenter | Qt::AlignVCenter,
               values.elidedText(valueText(metrics_[std::size_t(i)]), Qt::ElideRight, r.width()));
    // The name on at most two lines, the second cut with an ellipsis.
    p.setFont(nameFont);
    p.setPen(cardAlpha(scheme.onSurface, 0.7));
    const QString name = metrics_[std::size_t(i)].name;
    QTextLayout layout(name, nameFont);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      // The width has to be set before the line's start and length are read, since it decides
      // where the text breaks.
      line.setLineWidth(r.width());
      lines << name.mid(line.textStart(), line.textLength()).trimmed();
      // When text remains after the second line, that line is replaced by everything from its
      // start on, elided to the item's width. Eliding just the wrapped piece would show no
      // ellipsis, because that piece already fits.
      if (lines.size() == 2 && line.textStart() + line.textLength() < name.size())
        lines.back() = names.elidedText(name.mid(line.textStart()), Qt::ElideRight, r.width());
    }
    layout.endLayout();
    int y = r.top() + values.height() + 2;
    for (const QString& line : lines) {
      p.drawText(QRect(r.left(), y, r.width(), names.height()), Qt::AlignHCenter | Qt::AlignVCenter, line);
      y += names.height();
    }
  }
}

// ---- the tags -----------------------------------------------------------------------------

namespace {
constexpr int kTagChipGap = 6;
constexpr int kTagChipLineGap = 4;
constexpr int kTagChipHeight = 22;
}  // namespace

TagChipRow::TagChipRow(std::vector<CalendarSessionTag> tags, QWidget* parent) : QWidget(parent), tags_(std::move(tags)) {
  setObjectName(QStringLiteral("dayTags"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Indexes below kMaxChips match tags_; the entry at kMaxChips, if present, is the count of the
// rest. Three tags over the limit give "+3".
QStringList TagChipRow::chipTexts() const {
  QStringList out;
  for (std::size_t i = 0; i < tags_.size() && i < std::size_t(kMaxChips); ++i) out << tags_[i].name;
  if (tags_.size() > std::size_t(kMaxChips)) out << QStringLiteral("+%1").arg(tags_.size() - kMaxChips);
  return out;
}

// Places chips left to right and wraps when one would pass the edge. At width 200, chips of 90, 80
// and 60 px land at x = 0, x = 96 and, as 182 + 60 exceeds 200, at x = 0 one line (26 px) down.
std::vector<QRect> TagChipRow::layoutChips(int width) const {
  const QFontMetrics fm(cardPlainFont(font(), 12));
  const QFontMetrics bold(cardBoldFont(font(), 12));
  const QStringList texts = chipTexts();
  std::vector<QRect> out;
  int x = 0, y = 0;
  const int most = std::max(width, 60);
  for (int i = 0; i < texts.size(); ++i) {
    const bool overflow = i >= kMaxChips;
    // A chip: 8 px padding, the 8 px dot and 6 px to the name (the "+n" pill has no dot).
    // (4 px of slack: an exact fit can still elide.)
    int w = overflow ? bold.horizontalAdvance(texts[i]) + 16 : 8 + 8 + 6 + fm.horizontalAdvance(texts[i]) + 8 + 4;
    w = std::min(w, most);
    // The x > 0 test keeps a chip that fills the whole width from leaving an empty line above it.
    if (x > 0 && x + w > most) {
      x = 0;
      y += kTagChipHeight + kTagChipLineGap;
    }
    out.emplace_back(x, y, w, kTagChipHeight);
    x += w + kTagChipGap;
  }
  return out;
}

// Uses the current width, so the result changes on resize; an index out of range gives a null
// rectangle.
QRect TagChipRow::chipRect(int i) const {
  const auto rects = layoutChips(width());
  return i >= 0 && i < static_cast<int>(rects.size()) ? rects[std::size_t(i)] : QRect();
}

int TagChipRow::heightForWidth(int width) const {
  const auto rects = layoutChips(width);
  // The last chip is on the lowest line. QRect::bottom() is top + height - 1, hence the + 1.
  return rects.empty() ? 0 : rects.back().bottom() + 1;
}

QSize TagChipRow::sizeHint() const {
  // Laying out at a huge width keeps the chips on one line, so the last chip's right edge is the
  // natural width.
  const auto rects = layoutChips(QWIDGETSIZE_MAX / 2);
  return rects.empty() ? QSize(0, 0) : QSize(rects.back().right() + 1, kTagChipHeight);
}

void TagChipRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& scheme = currentTheme().colorScheme;
  const auto rects = layoutChips(width());
  const QStringList texts = chipTexts();
  const QFont plain = cardPlainFont(font(), 12);
  const QFont bold = cardBoldFont(font(), 12);
  for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
    const QRectF r = QRectF(rects[std::size_t(i)]).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool overflow = i >= kMaxChips;
    // The pill must not take its colour from tags_: that index holds the first tag left out.
    const QColor color = overflow ? scheme.onSurface : tags_[std::size_t(i)].color;
    p.setPen(QPen(cardAlpha(color, overflow ? 0.3 : 0.5), 0.5));
    p.setBrush(cardAlpha(color, overflow ? 0.1 : 0.2));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    if (overflow) {
      p.setFont(bold);
      p.setPen(scheme.onSurface);
      p.drawText(r, Qt::AlignCenter, texts[i]);
      continue;
    }
    // Without this the dot would also get the chip's translucent outline.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(r.left() + 8, r.center().y() - 4, 8, 8));
    p.setFont(plain);
    p.setPen(scheme.onSurface);
    // Mirrors the widths in layoutChips(): 22 is padding, dot and gap, and 30 adds the right
    // padding. A 40 px name has a 74 px chip, 73 px after the inset, which leaves 43 px for the
    // text.
    const QRectF text(r.left() + 22, r.top(), r.width() - 30, r.height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(plain).elidedText(texts[i], Qt::ElideRight, int(text.width())));
  }
}

}  // namespace vadavuv::ui

#include "moc_day_page_parts.cpp"
