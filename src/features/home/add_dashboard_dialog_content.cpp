/*
 * Builds the content of the "add dashboard" dialog and runs that dialog. One tab takes a typed
 * name and, except on phones, a layout; the other picks a premade template. The Add button, the
 * Return key and submitting the name field all lead to createDashboard(), which checks the active
 * tab, calls the creation callback and then accepts the surrounding dialog. Input errors are shown
 * in place and leave the dialog open.
 */
#include "features/home/add_dashboard_dialog_content.h"

#include "features/home/import/premade_template_picker.h"
#include "features/home/dashboard_widget/widgets/segmented_choice.h"
#include "features/training/screens/components/details_text.h"
#include "l10n/app_localizations.h"
#include "vadavuv_ui_library/checkbox/radio_style.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QButtonGroup>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

using dashboard::DashboardLayoutType;

namespace {

// Gives `field` the keys once its dialog or page is up. Focus given while the content is still
// being built was lost: the window that opened took it for its first button instead.
class FocusWhenShown : public QObject {
 public:
  // The filter is a child of the watched widget, so it is also freed if that widget is never
  // shown.
  FocusWhenShown(QWidget* shown, QWidget* field) : QObject(shown), field_(field) { shown->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      // Works for the first show only; showing the widget again later must not pull the focus back
      // to the field.
      watched->removeEventFilter(this);
      // The zero delay lets the showing finish first. The lambda copies the guarded pointer
      // instead of using `this`, because this object is deleted soon afterwards.
      QTimer::singleShot(0, field_, [field = field_] {
        if (field && field->isVisible()) field->setFocus(Qt::OtherFocusReason);
      });
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> field_;
};

}  // namespace

AddDashboardDialogContent::AddDashboardDialogContent(const l10n::AppLocalizations* texts, bool phone,
                                                     CreateDashboardCallback onCreate, QWidget* parent)
    : QWidget(parent), texts_(texts), onCreate_(std::move(onCreate)) {
  setObjectName(QStringLiteral("addDashboardContent"));
  if (!phone) setFixedWidth(600);
  const auto& theme = ui::currentTheme();
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(12);
  auto* tabBar = new SegmentedChoice({l10n::uiText(l10n::HomeText::homeManual), l10n::uiText(l10n::HomeText::homePremade)}, 0,
                                     [this](int i) { selectTab(i); }, this);
  layout->addWidget(tabBar, 0, Qt::AlignHCenter);
  tabs_ = new QStackedWidget(this);
  layout->addWidget(tabs_);

  auto* manual = new QWidget;
  auto* manualColumn = new QVBoxLayout(manual);
  manualColumn->setContentsMargins(0, 0, 0, 0);
  manualColumn->setSpacing(8);
  ui::TextFieldOptions options;
  options.label = l10n::uiText(l10n::HomeText::homeName);
  options.autofocus = true;
  name_ = new ui::VadavuvDenseTextField(options, manual);
  name_->setObjectName(QStringLiteral("dashboardName"));
  // Typing clears the old errors at once instead of leaving them until the next attempt.
  connect(name_, &ui::OutlinedTextFieldBase::textChanged, this, [this](const QString&) {
    setPremadeError(false);
    setNameError({});
  });
  connect(name_, &ui::OutlinedTextFieldBase::submitted, this, [this](const QString&) { createDashboard(); });
  manualColumn->addWidget(name_);
  new FocusWhenShown(this, name_);
  // On phones layoutGroup_ stays null and layout_ keeps its initial value, which is then what the
  // creation callback receives.
  if (!phone) {
    manualColumn->addWidget(training::styledLabel(l10n::uiText(l10n::HomeText::homeLayoutType), theme.bodyMedium.withWeight(700), manual));
    layoutGroup_ = new QButtonGroup(this);
    const std::vector<std::pair<QString, DashboardLayoutType>> choices = {
        {l10n::uiText(l10n::HomeText::homeGridLayoutOption), DashboardLayoutType::grid},
        {l10n::uiText(l10n::HomeText::homeLanesLayoutOption), DashboardLayoutType::lane}};
    for (const auto& [label, value] : choices) {
      auto* row = new QRadioButton(label, manual);
      ui::styleRadioButton(row);
      row->setObjectName(value == DashboardLayoutType::grid ? QStringLiteral("gridLayout") : QStringLiteral("laneLayout"));
      row->setChecked(value == layout_);
      // The enum value doubles as the button id, so the handler below can cast the id straight
      // back to a layout.
      layoutGroup_->addButton(row, static_cast<int>(value));
      manualColumn->addWidget(row);
    }
    // idClicked comes from user clicks, not from setChecked(), so setLayoutType() can check a
    // button without calling itself again.
    connect(layoutGroup_, &QButtonGroup::idClicked, this,
            [this](int id) { setLayoutType(static_cast<DashboardLayoutType>(id)); });
  }
  manualColumn->addStretch();
  tabs_->addWidget(manual);

  // The name field's text handler already uses picker_, so text must not be set in that field
  // before this line.
  picker_ = new PremadeTemplatePicker(texts_, phone, [this] { setPremadeError(false); });
  tabs_->addWidget(picker_);
}

// The typed name and the chosen template both survive a switch of tabs; only the template error is
// cleared.
void AddDashboardDialogContent::selectTab(int index) {
  tab_ = index;
  tabs_->setCurrentIndex(index);
  setPremadeError(false);
}

void AddDashboardDialogContent::setLayoutType(DashboardLayoutType layout) {
  layout_ = layout;
  if (layoutGroup_) {
    if (auto* b = layoutGroup_->button(static_cast<int>(layout))) b->setChecked(true);
  }
}

void AddDashboardDialogContent::setNameError(const QString& text) {
  name_->setErrorText(text);
}

void AddDashboardDialogContent::setPremadeError(bool on) {
  picker_->setErrorText(on ? dashboard::textOf(texts_, l10n::HomeText::dashboardPleaseSelect) : QString());
}

// Returns false when the input is refused, with the reason shown on the active tab. A typed name
// is trimmed first: "  Race " is created as "Race" with no template, while a name of spaces alone
// counts as empty.
bool AddDashboardDialogContent::createDashboard() {
  if (tab_ != 0) {
    const auto chosen = picker_->chosenDashboard();
    if (!chosen) {
      setPremadeError(true);
      return false;
    }
    if (onCreate_) onCreate_(chosen->first, chosen->second, layout_);
  } else {
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
      setNameError(dashboard::textOf(texts_, l10n::HomeText::dashboardNameEmpty));
      return false;
    }
    setNameError({});
    setPremadeError(false);
    if (onCreate_) onCreate_(name, std::nullopt, layout_);
  }
  // Runs after the callback, so the dashboard has been handed over before the dialog closes.
  // Outside a QDialog the cast gives null and nothing is closed.
  if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->accept();
  return true;
}

// Gets the keys that the focused child leaves unhandled; returning without the base call keeps
// Return from travelling on to the dialog.
void AddDashboardDialogContent::keyPressEvent(QKeyEvent* event) {
  // The main Enter key only; the keypad's is left to the fields.
  if (event->key() == Qt::Key_Return && !(event->modifiers() & Qt::KeypadModifier)) {
    createDashboard();
    return;
  }
  QWidget::keyPressEvent(event);
}

void showAddDashboardDialog(QWidget* parent, CreateDashboardCallback onCreate) {
  const bool phone = ui::app_layout::isMobileSize(parent);
  auto* content = new AddDashboardDialogContent(l10n::AppLocalizations::of(parent), phone, std::move(onCreate));
  ui::VadavuvDialogConfig config;
  config.title = phone ? l10n::uiText(l10n::HomeText::homeAddDashboardTitle) : l10n::uiText(l10n::HomeText::homeNewDashboardTitle);
  config.actions = std::vector<ui::VadavuvDialogButtonSpec>{{l10n::uiText(l10n::CommonText::cancelLabel), ui::VadavuvDialogActionStyle::cancel},
                                                            {l10n::uiText(l10n::GraphText::graphAdd), ui::VadavuvDialogActionStyle::primary}};
  config.maxWidth = 640;
  // The validator below lets button 0, Cancel, close as usual. For button 1 it runs
  // createDashboard(), drops the result and returns false, so the dialog does not close a second
  // time after the content has accepted it.
  ui::VadavuvDialog dialog(parent, content, config);
  // "Add" closes only when the content accepted the input; the content closes the dialog itself.
  dialog.setActionValidator([content](int index) { return index != 1 || (content->createDashboard(), false); });
  dialog.run();
}

}  // namespace vadavuv::home

#include "moc_add_dashboard_dialog_content.cpp"
