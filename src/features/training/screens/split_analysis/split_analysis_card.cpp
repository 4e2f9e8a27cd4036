/*
 * Shows how the two halves of a session compare. The split type picks a colour, an icon and a
 * word, and that colour runs through the icon, the heading and the difference, with the spans of
 * both halves below. Everything is set once in the constructor, so another split needs a new card.
 */
#include "features/training/screens/split_analysis/split_analysis_card.h"

#include "features/training/screens/components/details_text.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "features/training/screens/components/rounded_box.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include "l10n/number_format.h"
#include "l10n/period_format.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

struct SplitLook {
  QColor color;
  ui::LucideIcon icon;
  QString word;
};

// The switch has no default, which lets the compiler warn when a new split type isn't handled. A
// value outside the enumerators falls through to the look of an even split.
SplitLook lookOf(SplitType type) {
  switch (type) {
    case SplitType::negative: return {QColor::fromRgba(0xFF22C55E), ui::LucideIcon::arrowDown, l10n::uiText(l10n::SessionText::splitNegative)};
    case SplitType::positive: return {QColor::fromRgba(0xFFEF4444), ui::LucideIcon::arrowUp, l10n::uiText(l10n::SessionText::splitPositive)};
    case SplitType::even: return {QColor::fromRgba(0xFF6B7280), ui::LucideIcon::minus, l10n::uiText(l10n::SessionText::splitEven)};
  }
  return {QColor::fromRgba(0xFF6B7280), ui::LucideIcon::minus, l10n::uiText(l10n::SessionText::splitEven)};
}

// Minutes aren't carried over into hours: 3,725 seconds gives 62 minutes and 5 seconds.
QString spanText(Duration d) {
  const qint64 seconds = wholeSeconds(d);
  return l10n::minutesSecondsText(seconds / 60, seconds % 60);
}

}  // namespace

// The pieces are joined without spaces, so the translated texts have to bring their own
// separators.
QString splitHalvesText(const SplitAnalysis& split) {
  return l10n::uiText(l10n::SessionText::splitFirstHalf) + spanText(split.firstHalfDuration) + l10n::uiText(l10n::SessionText::splitSecondHalf) +
         spanText(split.secondHalfDuration);
}

// Reads what it needs from the split and keeps no reference, so the split may go once the card is
// built.
SplitAnalysisCard::SplitAnalysisCard(const SplitAnalysis& split, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("splitAnalysisCard"));
  const auto& theme = ui::currentTheme();
  const SplitLook look = lookOf(split.splitType);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* iconBox = new RoundedBox(ui::withOpacity(look.color, 0.15), QColor(), 6, this);
  // The size and the margins belong together: 32 less 7 on either side leaves exactly the icon's
  // 18.
  iconBox->setFixedSize(32, 32);
  auto* iconLayout = new QVBoxLayout(iconBox);
  iconLayout->setContentsMargins(7, 7, 7, 7);
  auto* icon = new ui::VadavuvIcon(look.icon, 18, iconBox);
  icon->setObjectName(QStringLiteral("splitIcon"));
  icon->setColor(look.color);
  iconLayout->addWidget(icon, 0, Qt::AlignCenter);
  row->addWidget(iconBox, 0, Qt::AlignTop);
  row->addSpacing(12);

  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  auto* line = new QWidget(this);
  // A flow layout lets word, heading and difference wrap when the card is narrow.
  auto* flow = new ui::FlowLayout(line, 8, 4);
  flow->setContentsMargins(0, 0, 0, 0);
  const ui::TextStyle small = theme.labelSmall.withWeight(700);
  QLabel* word = styledLabel(look.word.toUpper(), small, line, look.color);
  word->setObjectName(QStringLiteral("splitWord"));
  flow->addWidget(word);
  flow->addWidget(styledLabel(l10n::uiText(l10n::SessionText::splitHeading), small, line, look.color));
  QLabel* difference = styledLabel(l10n::localizeNumberText(split.formattedDifference()), theme.titleMedium.withWeight(700), line, look.color);
  difference->setObjectName(QStringLiteral("splitDifference"));
  flow->addWidget(difference);
  column->addWidget(line);
  QLabel* halves = styledLabel(splitHalvesText(split), theme.bodySmall, this,
                               ui::withOpacity(theme.colorScheme.onSurface, 0.7));
  halves->setObjectName(QStringLiteral("splitHalves"));
  halves->setWordWrap(true);
  column->addWidget(halves);
  // Hands the column to the row, which owns it from here; the stretch gives the text all width
  // beside the icon.
  row->addLayout(column, 1);
}

}  // namespace vadavuv::training

#include "moc_split_analysis_card.cpp"
