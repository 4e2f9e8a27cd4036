/*
 * Lays out the template editor's top bar and passes its presses on as signals, acting on none of
 * them itself. The constructor builds the fixed parts once; setState() then swaps Save for its
 * progress label and rebuilds the assistant control. That control's holder starts empty, so the
 * owner must call setState() once before it appears and again after each change.
 */
#include "features/planning/screens/template_editor/template_editor_bar.h"

#include "features/planning/screens/template_editor/template_editor_headings.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vadavuv::planning {

TemplateEditorBar::TemplateEditorBar(bool editing, bool hasAssistant, QWidget* parent)
    : QWidget(parent), hasAssistant_(hasAssistant) {
  setObjectName(QStringLiteral("templateEditorHeader"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 8, 16, 8);
  row->setSpacing(8);
  auto* back = new ui::VadavuvIconButton(ui::LucideIcon::arrowLeft, 18, true, this);
  back->setObjectName(QStringLiteral("templateEditorBack"));
  back->setTooltipText(l10n::uiText(l10n::PlanningText::templateBackToPlanning));
  back->setAccessibleName(l10n::uiText(l10n::PlanningText::templateBackToPlanning));
  back->setOnPressed([this] { Q_EMIT backPressed(); });
  row->addWidget(back);
  title_ = editorHeading(editing ? l10n::uiText(l10n::PlanningText::templateEditTitle) : l10n::uiText(l10n::PlanningText::templateCreateTitle),
                         this, 18);
  row->addWidget(title_);
  row->addStretch(1);
  // An empty holder that keeps the control's place between the stretch and Save while setState()
  // replaces the button inside it.
  assistantControl_ = new QWidget(this);
  auto* assistantRow = new QHBoxLayout(assistantControl_);
  assistantRow->setContentsMargins(0, 0, 0, 0);
  row->addWidget(assistantControl_);
  // Save and the progress label share this holder, and setState() shows one of them at a time.
  auto* saveHolder = new QWidget(this);
  auto* saveRow = new QHBoxLayout(saveHolder);
  saveRow->setContentsMargins(0, 0, 0, 0);
  save_ = new ui::VadavuvButton(editing ? l10n::uiText(l10n::PlanningText::templateUpdate) : l10n::uiText(l10n::PlanningText::templateSave),
                                saveHolder);
  save_->setObjectName(QStringLiteral("templateEditorSave"));
  save_->setOnPressed([this] { Q_EMIT savePressed(); });
  saveRow->addWidget(save_);
  saving_ = new QLabel(l10n::uiText(l10n::PlanningText::templateSaving), saveHolder);
  saving_->setObjectName(QStringLiteral("templateEditorSaving"));
  saving_->hide();
  saveRow->addWidget(saving_);
  row->addWidget(saveHolder);
}

void TemplateEditorBar::hideTitle() { title_->hide(); }

void TemplateEditorBar::setState(bool canSave, bool saving, bool assistantShown) {
  // canSave only enables the button, while saving alone decides whether the button or the label is
  // visible.
  save_->setEnabledInput(canSave);
  save_->setVisible(!saving);
  saving_->setVisible(saving);
  auto* row = assistantControl_->layout();
  // takeAt() hands over the layout item but does not delete its widget, so both are released. The
  // widget goes through deleteLater() because this can run inside the old button's own press, when
  // a receiver of its signal calls setState().
  while (QLayoutItem* item = row->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  if (!hasAssistant_) return;
  if (!assistantShown) {
    auto* open = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::sparkles, QStringLiteral("vadavuv.ai"), assistantControl_);
    open->setObjectName(QStringLiteral("templateEditorAssistant"));
    // Lightness runs from 0 to 255: a window colour of #202020 has 32 and counts as dark, white
    // has 255 and does not. It is read on each rebuild, so a changed palette shows after the next
    // setState().
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    open->setBorderColor(dark ? QColor::fromRgba(0xFFFECACA) : QColor::fromRgba(0xFFC2185B));
    open->setOnPressed([this] { Q_EMIT assistantOpenPressed(); });
    row->addWidget(open);
  } else {
    auto* close = new ui::VadavuvIconButton(ui::LucideIcon::panelLeftClose, 18, true, assistantControl_);
    close->setObjectName(QStringLiteral("templateEditorAssistantCollapse"));
    close->setTooltipText(l10n::uiText(l10n::PlanningText::templateCollapseToSide));
    close->setAccessibleName(l10n::uiText(l10n::PlanningText::templateCollapseToSide));
    close->setOnPressed([this] { Q_EMIT assistantCollapsePressed(); });
    row->addWidget(close);
  }
}

}  // namespace vadavuv::planning

#include "moc_template_editor_bar.cpp"
