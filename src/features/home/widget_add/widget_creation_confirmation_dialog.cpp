/*
 * Shows a proposed widget in a live preview tile and reports the user's answer through one
 * callback. The constructor builds a tag for the tile's controller, and the destructor removes the
 * registry entry under that same tag. Both answers, handleSave and handleCancel, go through
 * closed_, so the callback runs at most once. The static show wraps the panel in a modal dialog,
 * blocks until it ends and returns the result.
 */
#include "features/home/widget_add/widget_creation_confirmation_dialog.h"

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/controller_utils/widget_controller_registry.h"
#include "features/home/dashboard_widget/vadavuv_widget_widget.h"
#include "features/training/screens/components/details_text.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/tag_texts.h"

namespace vadavuv::home {

// The registry is held by reference and used again in the destructor, so it has to outlive this
// widget. The tag joins the widget id and this object's address in hex: id "w1" at address 0x7f3a
// gives "confirm_preview_w1_7f3a".
WidgetCreationConfirmationDialog::WidgetCreationConfirmationDialog(
    DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers, ui::VadavuvWidgetSpecV2 widget, bool isUpdate,
    std::function<void(const WidgetConfirmationResult&)> onClose, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), controllers_(controllers), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("widgetConfirmation"));
  // Two confirmations of one widget never share a preview controller.
  tag_ = QStringLiteral("confirm_preview_") + widget.id + QStringLiteral("_") +
         QString::number(reinterpret_cast<quintptr>(this), 16);
  const auto& theme = ui::currentTheme();
  auto* layout = new QVBoxLayout(this);
  auto* header = new QHBoxLayout;
  auto* icon = new ui::VadavuvIcon(isUpdate ? ui::LucideIcon::pencil : ui::LucideIcon::plus, 20, this);
  header->addWidget(icon);
  auto* title = training::styledLabel((isUpdate ? l10n::uiText(l10n::TagText::tagsUpdate) : l10n::uiText(l10n::TagText::tagsCreate)) +
                                          QStringLiteral(" Widget"),
                                      theme.titleMedium, this);
  title->setObjectName(QStringLiteral("confirmationTitle"));
  header->addWidget(title);
  header->addStretch();
  auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 18, true, this);
  close->setOnPressed([this] { handleCancel(); });
  header->addWidget(close);
  layout->addLayout(header);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  layout->addWidget(line);
  layout->addWidget(training::styledLabel(l10n::uiText(l10n::HomeText::homePreview), theme.labelMedium, this));
  // Takes the member services_ because the parameter of that name was moved from in the
  // initializer list. The stretch of 1 gives the tile the spare height.
  auto* tile = new VadavuvWidgetWidget(services_, controllers_, widget, true, tag_, this);
  layout->addWidget(tile, 1);

  auto* actions = new QHBoxLayout;
  auto* feedbackLink = new ui::VadavuvTextButton(l10n::uiText(l10n::HomeText::homeLeaveFeedback), this);
  feedbackLink->setObjectName(QStringLiteral("feedbackLink"));
  feedbackLink->setOnPressed([this] { setShowFeedbackField(!showsFeedbackField()); });
  actions->addWidget(feedbackLink);
  actions->addStretch();
  auto* cancel = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::CommonText::cancelLabel), this);
  cancel->setOnPressed([this] { handleCancel(); });
  auto* save = new ui::VadavuvButton(l10n::uiText(l10n::CommonText::saveLabel), this);
  save->setObjectName(QStringLiteral("confirmSave"));
  save->setOnPressed([this] { handleSave(); });
  actions->addWidget(cancel);
  actions->addWidget(save);
  layout->addLayout(actions);
  ui::TextFieldOptions options;
  options.hint = l10n::uiText(l10n::HomeText::homeWhatShouldChange);
  options.maxLines = 2;
  feedback_ = new ui::VadavuvDenseTextField(options, this);
  feedback_->setObjectName(QStringLiteral("feedbackField"));
  feedback_->hide();
  // Enter in the feedback field answers as a cancel that carries the text, since feedback is a
  // request for changes and not an approval.
  connect(feedback_, &ui::OutlinedTextFieldBase::submitted, this, [this](const QString&) { handleCancel(); });
  layout->addWidget(feedback_);
}

WidgetCreationConfirmationDialog::~WidgetCreationConfirmationDialog() {
  // Runs before QWidget's destructor deletes the children, so the tile still exists when its
  // controller leaves the registry.
  controllers_.remove(tag_);
}

// isHidden reads the field's own flag. isVisible would also be false while the dialog itself is
// not shown yet, and the toggle would then go the wrong way.
bool WidgetCreationConfirmationDialog::showsFeedbackField() const { return !feedback_->isHidden(); }

void WidgetCreationConfirmationDialog::setShowFeedbackField(bool show) { feedback_->setVisible(show); }

void WidgetCreationConfirmationDialog::handleSave() {
  if (closed_) return;
  // Set before the callback runs, so an answer triggered from inside it finds the dialog already
  // closed.
  closed_ = true;
  if (onClose_) onClose_({true, std::nullopt});
}

void WidgetCreationConfirmationDialog::handleCancel() {
  if (closed_) return;
  closed_ = true;
  // The text is read whether or not the field is showing, so feedback typed and then folded away
  // is still sent. Blank input such as "  " trims to nothing and becomes nullopt.
  const QString text = feedback_->text().trimmed();
  if (onClose_) onClose_({false, text.isEmpty() ? std::nullopt : std::optional<QString>(text)});
}

WidgetConfirmationResult WidgetCreationConfirmationDialog::show(QWidget* context, DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers,
                                                                bool isUpdate, const ui::VadavuvWidgetSpecV2& widget) {
  QDialog host(context ? context->window() : nullptr);
  host.setModal(true);
  WidgetConfirmationResult result;
  // The lambda refers to `result`, which is destroyed before `host` and therefore before this
  // child. The destructor of the content must not call onClose_.
  auto* content = new WidgetCreationConfirmationDialog(services, controllers, widget, isUpdate, [&](const WidgetConfirmationResult& r) {
    result = r;
    host.accept();
  }, &host);
  auto* layout = new QVBoxLayout(&host);
  layout->addWidget(content);
  const int screenHeight = host.screen() ? host.screen()->availableGeometry().height() : 900;
  // 85 % of the available height, kept within 400 to 720: a height of 1000 gives 850 and so 720,
  // 600 gives 510, and 400 gives 340 and so 400.
  host.resize(520, std::clamp(static_cast<int>(screenHeight * 0.85), 400, 720));
  host.exec();
  return result;
}

}  // namespace vadavuv::home

#include "moc_widget_creation_confirmation_dialog.cpp"
