/*
 * Turns nights into the side list's text, rows and pixels. The model holds flat rows, where a
 * night is only an index into the state's nights; the delegate looks the night up when it paints.
 * Heights, opacity, scale and colours in motion come from the looks interface on each call, so an
 * animation changes the picture without touching the rows. The text helpers serve the painting,
 * the header titles and the filter.
 */
#include "features/explorer/sleep/sleep_side_list_rows.h"

#include "features/sleep/model/sleep.h"
#include "l10n/calendar_names.h"
#include "l10n/texts/sleep_texts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QDate>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>

namespace vadavuv::explorer {
namespace {

constexpr int kSleepHeaderHeight = 44;
// Height of a fully shown night. The insets and text lines in paint() add up to it, so they have
// to change together.
constexpr int kSleepItemHeight = 88;

// From a (t = 0) to b (t = 1), channel by channel.
QColor sleepMixColor(const QColor& a, const QColor& b, double t) {
  // Values of t outside 0 to 1 give an end colour unchanged, so nothing is extrapolated.
  if (t <= 0.0) return a;
  if (t >= 1.0) return b;
  const auto mix = [t](double x, double y) { return x + (y - x) * t; };
  return QColor::fromRgbF(static_cast<float>(mix(a.redF(), b.redF())), static_cast<float>(mix(a.greenF(), b.greenF())),
                          static_cast<float>(mix(a.blueF(), b.blueF())), static_cast<float>(mix(a.alphaF(), b.alphaF())));
}

QString providerLabelOf(const SleepSessionSearchResult& s) {
  return s.providerLabel ? *s.providerLabel : sleep::buildSleepProviderLabel(s.integration);
}

}  // namespace

QString sleepMonthTitle(const QString& monthKey) {
  // A key such as "2024-03" becomes the date "2024-03-01" for parsing. A key that does not form a
  // valid date is shown as it is.
  const QDate d = QDate::fromString(monthKey + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) return monthKey;
  return l10n::uiText(l10n::SleepText::sleepMonthHeaderTitle).arg(QString::number(d.year()), l10n::monthName(d.month()));
}

// Leftover seconds are dropped, not rounded: 5399 s gives 1 hour and 29 minutes, and 59 s gives 0
// minutes.
QString sleepListDuration(qint64 seconds) {
  const qint64 h = seconds / 3600;
  const qint64 m = (seconds % 3600) / 60;
  if (h >= 1) return l10n::uiText(l10n::SleepText::sleepDurationHoursMinutes).arg(h).arg(m);
  return l10n::uiText(l10n::SleepText::sleepDurationMinutes).arg(m);
}

QString sleepMetricsLine(const SleepSessionSearchResult& s) {
  QStringList parts;
  if (s.duration > 0) parts << sleepListDuration(s.duration);
  if (s.sleepScore && *s.sleepScore > 0) parts << l10n::uiText(l10n::SleepText::sleepScorePrefix) + QString::number(*s.sleepScore);
  if (s.hrAvg && *s.hrAvg > 0) parts << QString::number(*s.hrAvg) + QStringLiteral(" bpm");
  return parts.join(QStringLiteral(" • "));
}

QString sleepItemDatePattern(const QString& themePattern) {
  QString p = themePattern.isEmpty() ? QStringLiteral("yyyy-MM-dd") : themePattern;
  // Cuts from the spaces before "HH:mm" to the end, so seconds or other text after the time go
  // too. Being static, the expression is built once.
  static const QRegularExpression timePart(QStringLiteral("\\s*HH:mm.*$"));
  p.remove(timePart);
  return p;
}

// The caller has to pass text already in lower case, since only the night's own side is lowered
// here.
bool sleepMatchesFilter(const SleepSessionSearchResult& s, const QString& lowered) {
  if (s.integration.toLower().contains(lowered)) return true;
  QString date = s.date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  // The pattern writes no time zone, so a UTC date gets its "Z" by hand; lowering then makes it
  // "z", which a typed "z" can match.
  if (s.date.timeSpec() == Qt::UTC) date += QLatin1Char('Z');
  return date.toLower().contains(lowered);
}

SleepSideListModel::SleepSideListModel(QObject* parent) : QAbstractListModel(parent) {}

void SleepSideListModel::setRows(std::vector<Row> rows) {
  // The reset calls have to enclose the swap, so that views drop their old indexes and read the
  // rows again.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int SleepSideListModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: only the invalid root index has rows below it.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SleepSideListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const Row& r = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case kIsHeaderRole:
      return r.header;
    case kMonthKeyRole:
      return r.month;
    case kCountRole:
      return r.count;
    case kOpenRole:
      return r.open;
    case kSleepIndexRole:
      // The index travels as qulonglong because paint() reads it back with toULongLong().
      return QVariant::fromValue<qulonglong>(r.sleep);
    case Qt::DisplayRole:
      // Night rows have no display text; the delegate builds theirs from the night itself.
      return r.header ? sleepMonthTitle(r.month) : QString();
    default:
      return {};
  }
}

// The looks object is not owned and has to outlive the delegate. The state is held through a
// QPointer, which becomes null when the state is destroyed.
SleepSideListDelegate::SleepSideListDelegate(const SleepSideListLooks* looks, SleepExplorerState* state, QObject* parent)
    : QStyledItemDelegate(parent), list_(looks), state_(state) {}

// Headers keep their height, while night rows scale with their month's reveal: at 0.25 a row is 22
// px high, at 1.0 it is 88 px.
QSize SleepSideListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool header = index.data(SleepSideListModel::kIsHeaderRole).toBool();
  if (header) return {option.rect.width(), kSleepHeaderHeight};
  const double reveal = list_->monthReveal(index.data(SleepSideListModel::kMonthKeyRole).toString());
  return {option.rect.width(), static_cast<int>(std::lround(kSleepItemHeight * reveal))};
}

void SleepSideListDelegate::paint(QPainter* p, const QStyleOptionViewItem& shown, const QModelIndex& index) const {
  // Each way out of this method has to restore the painter, because clip, opacity and scale would
  // otherwise carry over to the next row.
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  QStyleOptionViewItem option(shown);
  if (!index.data(SleepSideListModel::kIsHeaderRole).toBool()) {
    // An opening or closing month: the card fades and unfolds from the top of its row.
    const double reveal = list_->monthReveal(index.data(SleepSideListModel::kMonthKeyRole).toString());
    if (reveal < 1.0) {
      // The row may be only 22 px high at a reveal of 0.25, yet the card is laid out at its full
      // 88 px. The clip shows the top 22 px of it, at a quarter of the opacity, so the texts are
      // cut off and not squeezed.
      p->setClipRect(shown.rect);
      p->setOpacity(reveal);
      option.rect.setHeight(kSleepItemHeight);
    }
  }
  const auto& scheme = ui::currentTheme().colorScheme;
  const bool hovered = option.state & QStyle::State_MouseOver;
  if (index.data(SleepSideListModel::kIsHeaderRole).toBool()) {
    const bool open = index.data(SleepSideListModel::kOpenRole).toBool();
    const QString month = index.data(SleepSideListModel::kMonthKeyRole).toString();
    // Lit while open or under the pointer; the hover colours come and go over 150 ms.
    const double lit = open ? 1.0 : list_->headerHover(month);
    // The half pixels put the 1 px outline on whole pixels, and the 4.5 at the top leaves a gap to
    // the row above.
    const QRectF r = QRectF(option.rect).adjusted(0.5, 4.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, 8, 8);
    p->fillPath(path, scheme.surface);
    p->setPen(QPen(sleepMixColor(ui::withOpacity(scheme.outline, 0.4), scheme.outlineVariant, lit), 1));
    p->drawPath(path);
    const QColor accent = sleepMixColor(scheme.onSurfaceVariant, scheme.primary, lit);
    ui::paintLucideIcon(*p, QRectF(r.left() + 10, r.center().y() - 8, 16, 16),
                        open ? ui::LucideIcon::calendarDays : ui::LucideIcon::calendar, accent, 16);
    QFont f = option.font;
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    p->setFont(f);
    p->setPen(sleepMixColor(scheme.onSurface, scheme.primary, lit));
    // The 34 px on the left clear the icon, which ends at 26 px; the 60 px on the right are left
    // for the count and the chevron.
    p->drawText(r.adjusted(34, 0, -60, 0), Qt::AlignVCenter | Qt::AlignLeft, sleepMonthTitle(month));
    f.setPixelSize(12);
    f.setWeight(QFont::Medium);
    p->setFont(f);
    p->setPen(accent);
    p->drawText(r.adjusted(0, 0, -34, 0), Qt::AlignVCenter | Qt::AlignRight,
                QString::number(index.data(SleepSideListModel::kCountRole).toInt()));
    // The chevron stands upright (pointing down) while open and a quarter turn counter-clockwise
    // while closed, turning with the month's 200 ms opening or closing.
    const double upright = list_->isMonthAnimating(month) ? list_->monthReveal(month) : (open ? 1.0 : 0.0);
    const QRectF chevron(r.right() - 28, r.center().y() - 10, 20, 20);
    p->save();
    // Moving the centre to the origin and back makes the chevron turn in place. At an upright of
    // 0.25 it is turned by -67.5 degrees.
    p->translate(chevron.center());
    p->rotate(-90.0 * (1.0 - upright));
    p->translate(-chevron.center());
    ui::paintLucideIcon(*p, chevron, ui::LucideIcon::chevronDown, accent, 18);
    p->restore();
    p->restore();
    return;
  }
  const std::size_t i = index.data(SleepSideListModel::kSleepIndexRole).toULongLong();
  // Without a state, or with an index past its nights, the row stays blank.
  if (!state_ || i >= state_->allSleeps().size()) {
    p->restore();
    return;
  }
  const auto& sleep = state_->allSleeps()[i];
  // menuButtonRect() uses the same insets to find the menu button, so both have to change
  // together.
  const QRectF card = QRectF(option.rect).adjusted(4, 4, -4, -2);
  // Under the pointer the whole card, border included, grows about its centre.
  if (const double scale = list_->itemScale(sleep.id); scale != 1.0) {
    const QPointF centre = card.center();
    // Scaling works about the origin, hence the move to the centre and back: at 1.02 a card 200 px
    // wide gains 2 px on each side.
    p->translate(centre);
    p->scale(scale, scale);
    p->translate(-centre);
  }
  QPainterPath path;
  path.addRoundedRect(card, 8, 8);
  p->fillPath(path, hovered ? scheme.surfaceContainerHigh : scheme.surfaceContainerLow);
  // The border runs outside the card, so it takes no room from the content. A fully transparent
  // one is skipped.
  if (const QColor border = list_->borderColor(sleep.id); border.alpha() > 0) {
    QPainterPath outline;
    outline.addRoundedRect(card.adjusted(-2, -2, 2, 2), 9, 9);
    p->setPen(QPen(border, 2));
    p->drawPath(outline);
  }
  // An 88 px row leaves a card of 82 px and 62 px inside it. The last text line starts at 44 and
  // is 18 high, which uses exactly those 62 px.
  const QRectF inner = card.adjusted(12, 10, -12, -10);
  QFont f = option.font;
  f.setPixelSize(14);
  f.setWeight(QFont::DemiBold);
  p->setFont(f);
  p->setPen(scheme.onSurface);
  p->drawText(QRectF(inner.left(), inner.top(), inner.width() - 110, 20), Qt::AlignVCenter | Qt::AlignLeft,
              list_->itemDate(sleep));
  // The provider chip and the menu button.
  QFont chipFont = option.font;
  chipFont.setPixelSize(10);
  chipFont.setWeight(QFont::DemiBold);
  const QString chip = sleep.integration.toUpper();
  const int chipWidth = QFontMetrics(chipFont).horizontalAdvance(chip) + 12;
  // The 24 px keep the 18 px menu icon and a gap of 6 px free. The chip grows to the left with its
  // text, which has 6 px on either side.
  const QRectF chipRect(inner.right() - 24 - chipWidth, inner.top() + 1, chipWidth, 18);
  QPainterPath chipPath;
  chipPath.addRoundedRect(chipRect, 9, 9);
  // A theme that sets no container colours falls back to its primary pair.
  p->fillPath(chipPath, scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary);
  p->setFont(chipFont);
  p->setPen(scheme.onPrimaryContainer.isValid() ? scheme.onPrimaryContainer : scheme.onPrimary);
  p->drawText(chipRect, Qt::AlignCenter, chip);
  // This icon lies within the 26 px square that menuButtonRect() returns, with a few pixels to
  // spare around it.
  ui::paintLucideIcon(*p, QRectF(inner.right() - 18, inner.top() + 1, 18, 18), ui::LucideIcon::ellipsis,
                      scheme.onSurfaceVariant, 18);
  ui::paintLucideIcon(*p, QRectF(inner.left(), inner.top() + 26, 12, 12), ui::LucideIcon::moon, scheme.onSurfaceVariant, 12);
  f.setPixelSize(12);
  f.setWeight(QFont::Normal);
  p->setFont(f);
  p->setPen(scheme.onSurface);
  p->drawText(QRectF(inner.left() + 18, inner.top() + 22, inner.width() - 18, 20), Qt::AlignVCenter | Qt::AlignLeft,
              QFontMetrics(f).elidedText(providerLabelOf(sleep), Qt::ElideRight, static_cast<int>(inner.width() - 18)));
  f.setPixelSize(11);
  p->setFont(f);
  p->setPen(scheme.onSurfaceVariant);
  p->drawText(QRectF(inner.left(), inner.top() + 44, inner.width(), 18), Qt::AlignVCenter | Qt::AlignLeft,
              sleepMetricsLine(sleep));
  p->restore();
}

}  // namespace vadavuv::explorer

#include "moc_sleep_side_list_rows.cpp"
