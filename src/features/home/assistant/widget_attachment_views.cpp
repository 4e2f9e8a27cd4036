/*
 * Shows the widgets attached to a prompt and lets the user pick one more. WidgetAttachmentChips
 * keeps no list of its own: setAttachments() rebuilds the chips from the caller's list, and a
 * remove button just reports the widget id through onRemove, so the caller has to change its list
 * and set it again. pickWidgetToAttach() opens a sheet of AttachRow tiles; the pressed tile closes
 * the sheet with its index, which is then turned back into a widget.
 */
#include "features/home/assistant/widget_attachment_views.h"

#include "l10n/texts/home_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "widget_spec/widget_enums.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::home {
namespace {

QString shownTitle(const QString& title) { return title.isEmpty() ? l10n::uiText(l10n::HomeText::homeUntitled) : title; }

// One widget of the picker: a bordered tile that is pressed as a whole.
class AttachRow : public QWidget {
 public:
  AttachRow(const VadavuvWidgetSpecV2& spec, bool attached, std::function<void()> onPress, QWidget* parent)
      : QWidget(parent), onPress_(std::move(onPress)) {
    const auto& theme = ui::currentTheme();
    setObjectName(QStringLiteral("attachWidgetRow"));
    setAccessibleName(shownTitle(spec.title));
    setCursor(Qt::PointingHandCursor);
    // A plain QWidget subclass doesn't draw the border from its style sheet without this.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#attachWidgetRow { border: 1px solid rgba(255, 255, 255, 60); border-radius: 12px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    auto* icon = new ui::VadavuvIcon(attached ? ui::LucideIcon::circleCheck : ui::LucideIcon::plus, 18, this);
    icon->setColor(Qt::white);
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(shownTitle(spec.title), this);
    title->setFont(theme.bodyLarge.withWeight(600).font());
    title->setStyleSheet(QStringLiteral("color: white;"));
    texts->addWidget(title);
    auto* kind = new QLabel(ui::enumTexts(spec.view()).name(spec.view()), this);
    kind->setFont(theme.bodySmall.font());
    kind->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 166);"));
    texts->addWidget(kind);
    row->addLayout(texts, 1);
    // The tile takes the press wherever it lands.
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Acts on release, so a press dragged off the tile is called off. The callback comes last
    // because it may close the sheet that holds this tile.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onPress_) onPress_();
  }

 private:
  std::function<void()> onPress_;
};

}  // namespace

WidgetAttachmentChips::WidgetAttachmentChips(std::function<void(const QString&)> onRemove, QWidget* parent)
    : QWidget(parent), onRemove_(std::move(onRemove)) {
  setObjectName(QStringLiteral("widgetAttachmentChips"));
  // Installs itself as this widget's layout, which is why layout() can be used from here on.
  new ui::FlowLayout(this, 6, 6);
  layout()->setContentsMargins(0, 0, 0, 0);
  hide();
}

void WidgetAttachmentChips::setAttachments(const std::vector<WidgetAttachment>& attachments) {
  // The old chips go at once (one of them may hold the button being pressed: deleted later).
  for (QWidget* old : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    layout()->removeWidget(old);
    old->hide();
    old->deleteLater();
  }
  const auto& theme = ui::currentTheme();
  for (const auto& a : attachments) {
    auto* chip = new QWidget(this);
    chip->setObjectName(QStringLiteral("widgetAttachmentChip"));
    chip->setAccessibleName(shownTitle(a.widgetName));
    chip->setAttribute(Qt::WA_StyledBackground);
    // The colour is read now: after a theme change the chips keep it until the next
    // setAttachments().
    chip->setStyleSheet(QStringLiteral("#widgetAttachmentChip { background: %1; border-radius: 8px; }")
                            .arg(theme.colorScheme.surfaceContainerHighest.name()));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 2, 2);
    row->setSpacing(2);
    auto* title = new QLabel(shownTitle(a.widgetName), chip);
    title->setFont(theme.labelMedium.font());
    row->addWidget(title);
    auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::x, 12, true, chip);
    remove->setObjectName(QStringLiteral("removeWidgetAttachment"));
    remove->setTooltipText(l10n::uiText(l10n::HomeText::homeRemoveAttachment));
    // Copied for the callback, as `attachments` belongs to the caller and may be gone when the
    // button is pressed.
    const QString id = a.widgetId;
    QPointer<WidgetAttachmentChips> self(this);
    remove->setOnPressed([self, id] {
      if (self && self->onRemove_) self->onRemove_(id);
    });
    row->addWidget(remove);
    layout()->addWidget(chip);
  }
  // An empty list hides the whole widget, so an enclosing layout gives it no room.
  setVisible(!attachments.empty());
}

// Returns a copy of the picked widget, or none when the sheet closes without a pick. `attached`
// just chooses the tile's icon: a widget already attached can be picked again, so duplicates are
// left to the caller.
std::optional<VadavuvWidgetSpecV2> pickWidgetToAttach(QWidget* context, const std::vector<VadavuvWidgetSpecV2>& widgets,
                                                      const std::vector<WidgetAttachment>& attached) {
  ui::VadavuvPageSheetOptions options;
  options.title = l10n::uiText(l10n::HomeText::homeAttachWidgetContext);
  options.initialHeightRatio = 0.6;
  options.minHeightRatio = 0.3;
  const auto chosen = ui::VadavuvDialog::showPageSheet(context, [&](QDialog* sheet, QScrollArea*) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("attachWidgetList"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 16, 20);
    column->setSpacing(10);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
      const bool isAttached = std::any_of(attached.begin(), attached.end(),
                                          [&](const WidgetAttachment& a) { return a.widgetId == widgets[i].id; });
      QPointer<QDialog> at(sheet);
      // Captured by value, since the tile's callback runs after this turn of the loop is over. The
      // index is the sheet's result: with three widgets, the second tile answers 1.
      const int index = static_cast<int>(i);
      column->addWidget(new AttachRow(widgets[i], isAttached, [at, index] {
        if (at) ui::VadavuvDialog::closeSheetWith(at, index);
      }, box));
    }
    // Keeps a short list of tiles together at the top of the sheet.
    column->addStretch(1);
    return box;
  }, options);
  if (!chosen || !chosen->canConvert<int>()) return std::nullopt;
  const int index = chosen->toInt();
  // Checked before the vector is read: with three widgets, 0 to 2 pass and anything else gives
  // none.
  if (index < 0 || index >= static_cast<int>(widgets.size())) return std::nullopt;
  return widgets[static_cast<std::size_t>(index)];
}

}  // namespace vadavuv::home

#include "moc_widget_attachment_views.cpp"
