/*
 * Turns a session's running and cycling dynamics into titled panels of coloured tiles. The
 * constructor computes the figures once through sessionBiomechanics, notes whether there are none,
 * and otherwise stacks the running panel above the cycling one. A panel builds its tiles into a
 * flow layout, and a tile takes its look from its two flags. Colours and fonts are read from the
 * theme while building, so a theme change reaches the section when its owner builds a new one.
 */
#include "features/training/screens/details_view/session_biomechanics_section.h"

#include "features/training/screens/components/details_text.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "features/training/screens/components/rounded_box.h"
#include "features/training/screens/details_view/session_biomechanics.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

const QColor kWarningOrange(0xFF, 0x98, 0x00);
const QColor kGreen(0x4C, 0xAF, 0x50);
const QColor kAmber(0xFF, 0xC1, 0x07);

// The switch has no default label, so a compiler that checks enum switches can point out a metric
// added without an icon. The return after it covers a value outside those listed.
ui::LucideIcon iconFor(BiomechanicsMetric metric) {
  switch (metric) {
    case BiomechanicsMetric::strideLength: return ui::LucideIcon::footprints;
    case BiomechanicsMetric::groundContact: return ui::LucideIcon::clock;
    case BiomechanicsMetric::verticalOscillation: return ui::LucideIcon::arrowUpDown;
    case BiomechanicsMetric::stanceBalance: return ui::LucideIcon::personStanding;
    case BiomechanicsMetric::cyclingBalance: return ui::LucideIcon::activity;
    case BiomechanicsMetric::torqueEffectiveness: return ui::LucideIcon::zap;
    case BiomechanicsMetric::pedalSmoothness: return ui::LucideIcon::refreshCw;
  }
  return ui::LucideIcon::activity;
}

QWidget* buildTile(const BiomechanicsTile& tile, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  // The warning flag wins: a tile that is both warning and good is orange, and one that is neither
  // is amber. This one colour then tints the fill, border, icons and texts.
  const QColor color = tile.isWarning ? kWarningOrange : tile.isGood ? kGreen : kAmber;
  auto* box = new RoundedBox(ui::withOpacity(color, 0.1), ui::withOpacity(color, 0.3), 8, parent);
  box->setObjectName(QStringLiteral("biomechanicsTile"));
  // The properties copy the tile's data onto the box, where it can be read by name through
  // QObject::property.
  box->setProperty("metricLabel", tile.label);
  box->setProperty("valueText", tile.text);
  box->setProperty("isGood", tile.isGood);
  box->setProperty("isWarning", tile.isWarning);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  // With the layout's own spacing at zero the addSpacing calls alone set the gaps; otherwise the
  // two would add up.
  row->setSpacing(0);
  auto* icon = new ui::VadavuvIcon(iconFor(tile.metric), 16, box);
  icon->setColor(color);
  row->addWidget(icon);
  row->addSpacing(8);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(styledLabel(tile.label, theme.labelSmall, box, ui::withOpacity(color, 0.8)));
  texts->addWidget(styledLabel(tile.text, theme.titleSmall.withWeight(700), box, color));
  row->addLayout(texts);
  if (tile.isWarning) {
    row->addSpacing(8);
    auto* alert = new ui::VadavuvIcon(ui::LucideIcon::triangleAlert, 14, box);
    alert->setObjectName(QStringLiteral("warningIcon"));
    alert->setColor(color);
    row->addWidget(alert);
  }
  return box;
}

QWidget* buildPanel(const BiomechanicsPanel& panel, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  // A theme may leave surfaceContainerHighest unset, which shows as an invalid QColor; the plain
  // surface colour then serves as the fill.
  QColor fill = theme.colorScheme.surfaceContainerHighest.isValid() ? theme.colorScheme.surfaceContainerHighest
                                                                    : theme.colorScheme.surface;
  auto* box = new RoundedBox(ui::withOpacity(fill, 0.3), QColor(), 12, parent);
  box->setObjectName(QStringLiteral("biomechanicsPanel"));
  box->setProperty("panelTitle", panel.title);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(0);
  column->addWidget(styledLabel(panel.title, theme.labelMedium, box, ui::withOpacity(theme.colorScheme.onSurface, 0.6)));
  column->addSpacing(12);
  auto* tiles = new QWidget(box);
  auto* flow = new ui::FlowLayout(tiles, 12, 12);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const auto& tile : panel.tiles) flow->addWidget(buildTile(tile, tiles));
  column->addWidget(tiles);
  return box;
}

}  // namespace

SessionBiomechanicsSection::SessionBiomechanicsSection(const TrainingSession& session, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("sessionBiomechanicsSection"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const SessionBiomechanics data = sessionBiomechanics(session);
  // Set before the early return, so isEmpty() is right on both paths; an empty section keeps its
  // bare layout without even a heading.
  empty_ = data.isEmpty();
  if (empty_) return;
  column->addWidget(sectionHeading(l10n::uiText(l10n::SessionText::detailsBiomechanics), this));
  column->addSpacing(16);
  if (data.running) column->addWidget(buildPanel(*data.running, this));
  // The gap belongs between two panels, so a session with one of them gets no stray space.
  if (data.running && data.cycling) column->addSpacing(16);
  if (data.cycling) column->addWidget(buildPanel(*data.cycling, this));
}

}  // namespace vadavuv::training

#include "moc_session_biomechanics_section.cpp"
