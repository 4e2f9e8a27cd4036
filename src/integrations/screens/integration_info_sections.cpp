/*
 * Builds the widgets that the integrations' information pages have in common. The helpers read the
 * current theme and texts once, while building, so a widget keeps the look it was made with until
 * it is built again. The header and the metric section make their text through the shared label
 * helper, then adjust or place it. Widgets come back without a parent unless the caller gives one,
 * so the caller must put them in a layout or own them.
 */
#include "integrations/screens/integration_info_sections.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common_components/data_display/labeled_data.h"
#include "l10n/app_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/fonts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::integrations {

QLabel* infoPageLabel(const QString& text, const ui::TextStyle& style, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(style.font());
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QFrame* infoPageDivider() {
  auto* line = new QFrame;
  line->setObjectName(QStringLiteral("integrationDivider"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setStyleSheet(QStringLiteral("color: rgba(128,128,128,80)"));
  return line;
}

QWidget* infoPageHeader(const QString& title, std::function<void()> onClose) {
  auto* header = new QWidget;
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 20, true, header);
  close->setObjectName(QStringLiteral("integrationInfoClose"));
  close->setToolTip(l10n::uiText(l10n::Text::commonClose));
  // The callback is moved into the button, and an empty one makes the press do nothing.
  close->setOnPressed([onClose = std::move(onClose)] {
    if (onClose) onClose();
  });
  row->addWidget(close);
  row->addSpacing(8);
  // The large headline: the title style enlarged.
  auto* label = infoPageLabel(title, ui::currentTheme().titleLarge, header);
  label->setObjectName(QStringLiteral("integrationInfoTitle"));
  label->setFont(ui::scaledFont(label->font(), 1.4));
  // The stretch gives the title the width left over by the button, so a long title wraps within
  // it.
  row->addWidget(label, 1);
  return header;
}

// Takes over `whenNone` in either case: it is put in the section or deleted, so the caller must
// not use it after a call that had variables. With no variables and no `whenNone`, the section
// keeps its heading and an empty chip area.
QWidget* metricTypesSection(const QStringList& variables, const QString& about, QWidget* whenNone) {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* section = new QWidget;
  section->setObjectName(QStringLiteral("metricsSection"));
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(infoPageLabel(l10n::uiText(l10n::Text::integrationsMetricTypes), theme.titleMedium));
  if (!about.isEmpty()) column->addWidget(infoPageLabel(about, theme.bodySmall));
  if (variables.isEmpty() && whenNone) {
    column->addWidget(whenNone);
    return section;
  }
  // Reached when chips are shown or when the pointer is null, for which delete does nothing.
  delete whenNone;
  auto* wrap = new QWidget;
  auto* flow = new ui::FlowLayout(wrap, 8, 8);
  flow->setContentsMargins(0, 0, 0, 0);
  const auto brightness = theme.colorScheme.dark ? ui::Brightness::dark : ui::Brightness::light;
  for (const QString& variable : variables) {
    auto* chip = new ui::components::OutlinedText(variable, ui::getColorForVariable(variable, brightness), wrap);
    chip->setObjectName(QStringLiteral("metricType"));
    flow->addWidget(chip);
  }
  column->addWidget(wrap);
  return section;
}

}  // namespace vadavuv::integrations
