/*
 * Builds the top band of a phase card and turns its buttons and name field into signals. It
 * changes no phase itself: the owning card listens and acts. A typed name is kept at once but
 * announced after the shared field delay, so name() can be ahead of nameChanged. The band's colour
 * is held as a tint that the paint handler reads.
 */
#include "features/planning/screens/template_editor/phase_editor/phase_card_header.h"

#include "features/planning/screens/template_editor/phase_editor/phase_card_fields.h"
#include "features/planning/usecases/phase_colors.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace vadavuv::planning {

// The depth matters here just for the free space at the row's end. `fields` is used during
// construction to get the name's delay and to register the name field, and is not kept.
PhaseCardHeader::PhaseCardHeader(const QString& name, IntensityClass intensityClass, int depth, PhaseCardFields* fields,
                                 QWidget* parent)
    : QWidget(parent), tint_(getPhaseIntensityClassColor(intensityClass, 0.3)), nameText_(name) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(8);
  // Starts with the look of expanded details; the card calls showDetailsExpanded after each toggle
  // to keep icon and tooltip in step.
  expand_ = new ui::VadavuvIconButton(ui::LucideIcon::chevronDown, 16, true, this);
  expand_->setObjectName(QStringLiteral("phaseDetailsToggle"));
  expand_->setTooltipText(l10n::uiText(l10n::PlanningText::phaseCollapseDetails));
  expand_->setOnPressed([this] { Q_EMIT detailsTogglePressed(); });
  row->addWidget(expand_);
  ui::TextFieldOptions options;
  options.label = l10n::uiText(l10n::PlanningText::phaseName);
  name_ = new ui::VadavuvDenseTextField(options, this);
  name_->setObjectName(QStringLiteral("phaseNameField"));
  name_->setAccessibleName(l10n::uiText(l10n::PlanningText::phaseName));
  // Set before textChanged is connected, so filling in the stored name is not reported as an edit.
  name_->setText(nameText_);
  // The name gives way first on a narrow window.
  name_->setMinimumWidth(60);
  // Ignored makes the layout disregard the field's preferred width: it takes the space that is
  // left and can shrink to the 60 px minimum.
  name_->setSizePolicy(QSizePolicy::Ignored, name_->sizePolicy().verticalPolicy());
  auto* delay = fields->delayFor(this);
  connect(name_, &ui::VadavuvDenseTextField::textChanged, this, [this, delay](const QString& text) {
    if (text == nameText_) return;
    // Stored before the delay starts, so a step built while the report is waiting already has the
    // new name.
    nameText_ = text;
    delay->start([this] { Q_EMIT nameChanged(); });
  });
  fields->watch(name_);
  row->addWidget(name_, 1);
  auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 16, true, this);
  remove->setObjectName(QStringLiteral("deletePhase"));
  remove->setTooltipText(l10n::uiText(l10n::PlanningText::phaseDelete));
  remove->setAccessibleName(l10n::uiText(l10n::PlanningText::phaseDelete));
  remove->setOnPressed([this] { Q_EMIT deletePressed(); });
  row->addWidget(remove);
  auto* sub = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::plus, l10n::uiText(l10n::PlanningText::phaseAddSubPhase), this);
  sub->setObjectName(QStringLiteral("addSubPhase"));
  sub->setOnPressed([this] { Q_EMIT addSubPhasePressed(); });
  row->addWidget(sub);
  row->addSpacing(depth > 0 ? 0 : 40);
}

// Child widgets are destroyed after this class's members, and a late textChanged would write to
// nameText_, which is gone by then.
PhaseCardHeader::~PhaseCardHeader() { disconnectChildrenFrom(this); }

// Takes over the colour alone; the class itself is kept by the card. The repaint is requested here
// because nothing else redraws the band for a new tint.
void PhaseCardHeader::setIntensityClass(IntensityClass v) {
  tint_ = getPhaseIntensityClassColor(v, 0.3);
  update();
}

void PhaseCardHeader::showDetailsExpanded(bool expanded) {
  expand_->setIcon(expanded ? ui::LucideIcon::chevronDown : ui::LucideIcon::chevronRight);
  expand_->setTooltipText(expanded ? l10n::uiText(l10n::PlanningText::phaseCollapseDetails)
                                   : l10n::uiText(l10n::PlanningText::phaseExpandDetails));
}

void PhaseCardHeader::paintEvent(QPaintEvent*) {
  // Rounded at the top only: the card's body goes on below it.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  const QRectF r = rect();
  path.moveTo(r.left(), r.bottom());
  path.lineTo(r.left(), r.top() + 8);
  // The curve's control point is the corner itself, which rounds it over 8 px. In a band 200 px
  // wide, the right-hand curve starts at x = 192 and ends 8 px below the top edge.
  path.quadTo(r.left(), r.top(), r.left() + 8, r.top());
  path.lineTo(r.right() - 8, r.top());
  path.quadTo(r.right(), r.top(), r.right(), r.top() + 8);
  path.lineTo(r.right(), r.bottom());
  path.closeSubpath();
  p.fillPath(path, tint_);
}

}  // namespace vadavuv::planning

#include "moc_phase_card_header.cpp"
