/*
 * Builds the screens that list, add, edit and delete custom metrics and take or show their manual
 * values, either inside one switching widget or as separate dialogs. CustommetricListDialog keeps
 * the current view and the selected metric; showView() sets both and rebuild() replaces the
 * content to match. Rows and forms report back through callbacks, and those that switch the view
 * are queued, so the sender's handler ends before its widget is replaced. The form checks the name
 * and formula, stores the metric through a use case or the notifier's repository, and then tells
 * its owner, which refreshes the notifier and returns to the list.
 */
#include "features/metrics/screens/custom_metrics/custom_metric_screens.h"
#include "features/metrics/screens/custom_metrics/custom_metric_parts.h"

#include "common_components/filter/filter_input.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include <algorithm>
#include <QStackedLayout>
#include <QTabBar>
#include <QListWidget>

#include <QPointer>

#include <QDialog>

#include "data/table/database.h"
#include "features/metrics/custom_metrics/evaluator/custom_metric_evaluator.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/metrics/screens/custom_metrics/custom_metric_text_input.h"
#include "features/metrics/screens/metrics_screen_icons.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/planning_texts.h"
#include "utils/name_validation.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace vadavuv::metrics {

namespace {

// A row that reports a press on its free area.
class CustomMetricRowFrame : public QFrame {
 public:
  // Needs no Q_OBJECT, since the press is handed on through a std::function and not a signal. The
  // row's labels let mouse events pass up to this frame, while its buttons keep theirs, so
  // pressing the trash button does not open the form as well.
  explicit CustomMetricRowFrame(std::function<void()> onTap, QWidget* parent) : QFrame(parent), onTap_(std::move(onTap)) {
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};


}  // namespace

// ---- the list ----

QString CustomMetricList::subtitleOf(const CustomMetric& metric) {
  // A formula is shown in quotes, so a + b reads "a + b". An unset value type leaves its place in
  // the text empty. The return after the switch serves a type value that matches none of the
  // cases.
  switch (metric.type) {
    case CustomMetricType::script: return l10n::uiText(l10n::MetricsText::customMetricFromScript);
    case CustomMetricType::calculation: return QLatin1Char('"') + metric.expression + QLatin1Char('"');
    case CustomMetricType::manualInput: return l10n::uiText(l10n::MetricsText::customMetricManualInputOf).arg(metric.valueType.value_or(QString()));
  }
  return {};
}

CustomMetricList::CustomMetricList(const std::vector<CustomMetric>& metrics, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  for (const CustomMetric& metric : metrics) {
    // The lambda holds its own copy of the metric. The loop's reference points into the caller's
    // vector, and rebuild() passes a local one that is gone long before a row is pressed. The
    // button handlers below copy it for the same reason.
    auto* row = new CustomMetricRowFrame([this, metric] { if (callbacks_.onEdit) callbacks_.onEdit(metric); }, this);
    row->setObjectName(QStringLiteral("customMetricRow"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(10, 6, 6, 6);
    auto* texts = new QVBoxLayout();
    auto* title = new QLabel(metric.name, row);
    // The name is shown letter for letter; QLabel's default format would render a name that looks
    // like markup.
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* subtitle = new QLabel(subtitleOf(metric), row);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    h->addLayout(texts, 1);
    // Manual-input metrics alone have typed values, so the buttons to view and add them are left
    // out for scripts and formulas. The delete button below is there for all types.
    if (metric.type == CustomMetricType::manualInput) {
      auto* show = new ui::VadavuvIconButton(kListIcon, 16, true, row);
      show->setToolTip(l10n::uiText(l10n::MetricsText::customMetricViewValues));
      // The button shows an icon and no text, so a screen reader takes its name from here.
      show->setAccessibleName(show->toolTip());
      connect(show, &QAbstractButton::clicked, this, [this, metric] {
        if (callbacks_.onViewManualInputValues) callbacks_.onViewManualInputValues(metric);
      });
      h->addWidget(show);
      auto* add = new ui::VadavuvIconButton(ui::LucideIcon::plus, 16, true, row);
      add->setToolTip(l10n::uiText(l10n::MetricsText::customMetricAddValue));
      add->setAccessibleName(add->toolTip());
      connect(add, &QAbstractButton::clicked, this, [this, metric] {
        if (callbacks_.onAddManualInputValue) callbacks_.onAddManualInputValue(metric);
      });
      h->addWidget(add);
    }
    auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 16, true, row);
    remove->setObjectName(QStringLiteral("deleteMetric"));
    connect(remove, &QAbstractButton::clicked, this, [this, metric] { requestDelete(metric); });
    h->addWidget(remove);
    layout->addWidget(row);
    rows_.push_back(row);
  }
}

void CustomMetricList::requestDelete(const CustomMetric& metric) {
  // The answer is optional: a dialog closed without a choice gives no value, and value_or(false)
  // counts that as a no. The list removes nothing itself; onDelete does the work, and the row
  // stays until the owner builds a new list.
  const auto answer = ui::VadavuvDialog::confirmDestructive(
      this, l10n::uiText(l10n::MetricsText::customMetricDeleteQuestion).arg(metric.name),
      l10n::uiText(l10n::MetricsText::customMetricDelete));
  if (answer.value_or(false) && callbacks_.onDelete) callbacks_.onDelete(metric);
}

// ---- the add-or-edit form ----

AddOrUpdateCustomMetricView::AddOrUpdateCustomMetricView(const CustomMetricScreenServices& services,
                                                         std::optional<CustomMetric> metric,
                                                         std::function<void(const CustomMetric&)> onSave,
                                                         std::function<void()> onCancel, QWidget* parent,
                                                         Variant variant)
    : QWidget(parent), services_(services), metric_(std::move(metric)), onSave_(std::move(onSave)), onCancel_(std::move(onCancel)) {
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(12);
  auto* heading = new QLabel(metric_ ? l10n::uiText(l10n::MetricsText::customMetricEdit) : l10n::uiText(l10n::MetricsText::customMetricAdd), this);
  heading->setFont(ui::currentTheme().titleMedium.withWeight(600).font());
  layout->addWidget(heading);
  heading_ = heading;
  // A script metric gets a cut-down form. As a dialog it has the heading and a note, so name_ is
  // never created; otherwise the name field is added but type_ and the buttons are not. save() and
  // errorText() test these pointers for that reason, and a new method that uses the fields must do
  // the same.
  const bool script = metric_ && metric_->type == CustomMetricType::script;
  if (script && variant == Variant::dialog) {
    layout->addWidget(new QLabel(l10n::uiText(l10n::MetricsText::customMetricScriptNote), this));
    layout->addStretch(1);
    return;
  }
  ui::TextFieldOptions nameOptions;
  nameOptions.label = l10n::uiText(l10n::MetricsText::customMetricName);
  nameOptions.hint = l10n::uiText(l10n::MetricsText::customMetricNameHint);
  nameOptions.autofocus = true;
  nameOptions.maxLines = 1;
  // Blanks are refused as they are typed.
  nameOptions.inputFilters.push_back([](const QString&, const QString& next) {
    // Cleans the whole new text and not just the last key: "net profit" comes back as "netprofit".
    // Tabs and line breaks go the same way.
    return QString(next).remove(QRegularExpression(QStringLiteral("\\s")));
  });
  name_ = new ui::VadavuvTextField(nameOptions, this);
  name_->setObjectName(QStringLiteral("metricName"));
  // The user sees and edits the name without kCustomPrefix; save() puts the prefix back in front
  // before storing.
  if (metric_) name_->setText(QString(metric_->name).remove(kCustomPrefix));
  connect(name_, &ui::OutlinedTextFieldBase::textChanged, this, [this] {
    // An error belongs to the text it was raised for, so the first change after a refused save
    // takes it away.
    if (name_->hasError()) name_->setErrorText(QString());
  });
  layout->addWidget(name_);
  if (script) {
    // A script owns its metric: the name is shown, nothing here can store it.
    layout->addWidget(new QLabel(l10n::uiText(l10n::MetricsText::customMetricScriptNote), this));
    layout->addStretch(1);
    return;
  }
  // The order of the items carries meaning: 0 is a formula and 1 is manual input. The preset
  // below, showKind() and save() all compare with index 1, so a new item must go after these two
  // or all three places must change.
  type_ = new QComboBox(this);
  type_->setObjectName(QStringLiteral("metricType"));
  type_->setPlaceholderText(l10n::uiText(l10n::MetricsText::customMetricSelectType));
  type_->addItem(l10n::uiText(l10n::MetricsText::customMetricExpression));
  type_->addItem(l10n::uiText(l10n::MetricsText::customMetricManualInput));
  if (metric_ && metric_->type == CustomMetricType::manualInput) type_->setCurrentIndex(1);
  layout->addWidget(type_);
  valueTypeRow_ = new QWidget(this);
  auto* vt = new QHBoxLayout(valueTypeRow_);
  vt->setContentsMargins(0, 0, 0, 0);
  vt->addWidget(new QLabel(l10n::uiText(l10n::MetricsText::customMetricValueType), valueTypeRow_));
  valueType_ = new QComboBox(valueTypeRow_);
  valueType_->setObjectName(QStringLiteral("metricValueType"));
  // These words are stored as they stand, because save() takes currentText() as the value type.
  // They are data and not labels: translating them would change what is written and break the
  // comparison with "text" below. Any stored value other than "text" shows as "number".
  valueType_->addItems({QStringLiteral("number"), QStringLiteral("text")});
  if (metric_ && metric_->valueType == QLatin1String("text")) valueType_->setCurrentIndex(1);
  vt->addWidget(valueType_, 1);
  layout->addWidget(valueTypeRow_);
  // A formula metric counts only the sessions that meet its filters.
  if (metric_) filters_ = metric_->filters;
  filterRow_ = new QWidget(this);
  filterRow_->setObjectName(QStringLiteral("metricFilters"));
  auto* fl = new QVBoxLayout(filterRow_);
  fl->setContentsMargins(0, 0, 0, 0);
  fl->setSpacing(4);
  fl->addWidget(new QLabel(l10n::uiText(l10n::MetricsText::customMetricFilters), filterRow_));
  // The input starts from filters_ and writes each change back to it, so save() reads the member
  // and never asks the widget.
  filterInput_ = new ui::components::FilterInput(
      filters_, [this](const std::vector<ui::VadavuvFilter>& f) { filters_ = f; }, filterRow_);
  filterInput_->setObjectName(QStringLiteral("metricFilterInput"));
  fl->addWidget(filterInput_);
  auto notifier = services_.notifier;
  formula_ = new CustomMetricTextInput(
      services_.catalogue,
      [notifier] {
        QStringList names;
        // Read anew on each call, so the formula field sees the names the notifier holds at that
        // moment and not those from when the form was opened. Without a notifier the list is
        // empty.
        if (notifier)
          for (const auto& m : notifier->customMetrics()) names << m.name;
        return names;
      },
      metric_ ? metric_->expression : QString(), this);
  formula_->setObjectName(QStringLiteral("metricFormula"));
  layout->addWidget(formula_);
  // Under the formula, so the formula stays right under the type choice.
  layout->addWidget(filterRow_);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* cancelButton = new ui::VadavuvTextButton(l10n::uiText(l10n::MetricsText::customMetricCancel), this);
  auto* saveButton = new ui::VadavuvButton(l10n::uiText(l10n::MetricsText::customMetricSave), this);
  saveButton->setObjectName(QStringLiteral("saveMetric"));
  connect(cancelButton, &QAbstractButton::clicked, this, &AddOrUpdateCustomMetricView::cancel);
  connect(saveButton, &QAbstractButton::clicked, this, &AddOrUpdateCustomMetricView::save);
  buttons->addWidget(cancelButton);
  buttons->addWidget(saveButton);
  layout->addLayout(buttons);
  // The rows stand at the top, each right under the one before it.
  layout->addStretch(1);
  // Connected after the rows are built: the index may already have been set to 1 above, when
  // formula_ and filterRow_ did not exist yet and showKind() would have used them. The direct call
  // then applies that first choice.
  connect(type_, qOverload<int>(&QComboBox::currentIndexChanged), this, &AddOrUpdateCustomMetricView::showKind);
  showKind();
}

void AddOrUpdateCustomMetricView::showKind() {
  // Any index but 1 counts as a formula, including -1, when nothing is chosen. save() decides the
  // same way, so the visible rows match what will be stored. Hidden rows keep their content, and
  // switching back and forth loses nothing typed.
  const bool manual = type_->currentIndex() == 1;
  valueTypeRow_->setVisible(manual);
  formula_->setVisible(!manual);
  filterRow_->setVisible(!manual);
}

QString AddOrUpdateCustomMetricView::errorText() const { return name_ ? name_->errorText() : QString(); }

void AddOrUpdateCustomMetricView::cancel() {
  if (onCancel_) onCancel_();
}

void AddOrUpdateCustomMetricView::save() {
  // A second press while the first is storing (a dialog's loop can run in between) is ignored.
  if (!name_ || !type_ || saving_) return;
  saving_ = true;
  // Clears the flag on every way out, including the early returns through fail() and an exception.
  // Without it, one refused name would leave saving_ set and each later press would be ignored.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{saving_};
  // Errors of the name and of storing appear at the name field. An empty text removes the message,
  // which is how the success path and a refused formula use it.
  const auto fail = [this](const QString& text) { name_->setErrorText(text); };
  const QString bare = name_->text().trimmed();
  if (bare.isEmpty()) return fail(l10n::uiText(l10n::MetricsText::customMetricNameEmpty));
  if (!NameValidation::isUrlSafeName(bare)) return fail(l10n::uiText(l10n::CommonText::nameMetricNotUrlSafe));
  const bool manual = type_->currentIndex() == 1;
  CustomMetric m;
  // An edit keeps the id of the metric it started from; a new metric gets a fresh UUID. The rest
  // of m starts blank and not as a copy, so a formula turned into manual input leaves its old
  // expression and filters behind.
  m.id = metric_ ? metric_->id : Uuid().v4();
  m.name = kCustomPrefix + bare;
  m.type = manual ? CustomMetricType::manualInput : CustomMetricType::calculation;
  if (manual) {
    m.valueType = valueType_->currentText();
  } else {
    m.expression = formula_->text().trimmed();
    m.filters = filters_;
    // A formula the engine could never evaluate is refused here, in the field, not on every chart.
    try {
      // The parse result is dropped; the call is made for the exception it throws on a bad
      // formula. That message goes under the formula field, and fail() with an empty text then
      // clears the name's error, so the user sees one message in the right place. Manual input
      // skips this check.
      CustomMetricEvaluator().parse(m.expression);
      formula_->setErrorText(QString());
    } catch (const std::exception& e) {
      formula_->setErrorText(custom_metric_parts::customMetricErrorText(e));
      return fail(QString());
    }
  }
  try {
    // Starts as a success because the repository calls return nothing here and report trouble by
    // throwing, whereas a use case returns its failure. The check after the branches turns such a
    // failure into an exception, so both routes end in the same catch, with one log entry and one
    // message.
    Result<void, CustomMetricFailure> result = Success<void>{};
    if (!metric_) {
      // The use case goes first and the notifier's repository is the fallback, so a caller that
      // sets no use case must supply a notifier. The update branch follows the same rule and
      // passes the old metric along with the new one.
      if (services_.useCases.save) result = services_.useCases.save->call(m);
      else services_.notifier->repository()->saveCustomMetric(m);
    } else {
      if (services_.useCases.update) result = services_.useCases.update->call(*metric_, m);
      else services_.notifier->repository()->updateCustomMetric(*metric_, m);
    }
    if (result.isFailure()) throw std::runtime_error(result.error().message.toStdString());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error saving metric: ") + custom_metric_parts::customMetricErrorText(e));
    return fail(l10n::uiText(l10n::MetricsText::customMetricSaveFailed).arg(custom_metric_parts::customMetricErrorText(e)));
  }
  fail(QString());
  // Reached after storing has succeeded; each refusal above returned earlier. The owner can
  // therefore read the metric back at once and needs no error handling of its own.
  if (onSave_) onSave_(m);
}

// ---- manual values ----

void AddOrUpdateCustomMetricView::hideHeading() {
  // For an owner that already names the form in its own header, as CustommetricListDialog does.
  if (heading_) heading_->hide();
}

// ---- the list dialog ----

CustommetricListDialog::CustommetricListDialog(CustomMetricScreenServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  auto* layout = new QVBoxLayout(this);
  auto* header = new QHBoxLayout();
  header->addStretch(1);
  auto* titles = new QVBoxLayout();
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("customMetricsTitle"));
  // Theme styles carry pixel sizes: scaling a point size would scale -1.
  title_->setFont(ui::currentTheme().titleLarge.font());
  title_->setAlignment(Qt::AlignCenter);
  subtitle_ = new QLabel(this);
  subtitle_->setTextFormat(Qt::PlainText);
  subtitle_->setFont(ui::currentTheme().bodyLarge.withSize(16).withWeight(400).font());
  subtitle_->setAlignment(Qt::AlignCenter);
  titles->addWidget(title_);
  titles->addWidget(subtitle_);
  header->addLayout(titles);
  header->addStretch(1);
  auto* button = new ui::VadavuvIconButton(ui::LucideIcon::plus, 16, true, this);
  button->setObjectName(QStringLiteral("customMetricsHeaderButton"));
  connect(button, &QAbstractButton::clicked, this, &CustommetricListDialog::pressHeaderButton);
  headerButton_ = button;
  header->addWidget(button);
  layout->addLayout(header);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  layout->addWidget(line);
  problem_ = new QLabel(this);
  problem_->setTextFormat(Qt::PlainText);
  problem_->setObjectName(QStringLiteral("customMetricsProblem"));
  problem_->setWordWrap(true);
  problem_->hide();
  layout->addWidget(problem_);
  body_ = new QVBoxLayout();
  layout->addLayout(body_, 1);
  layout->addStretch(0);
  // A change in the notifier redraws the list view alone. In the other views a rebuild would throw
  // away a half-filled form; they get fresh data anyway, because going back to the list reads the
  // metrics again.
  if (services_.notifier) connect(services_.notifier.get(), &CustomMetricsNotifier::changed, this, [this] {
      if (view_ == CustomMetricView::list) rebuild();
    });
  // Must stay last: rebuild() uses the title, subtitle, header button, problem label and body_
  // created above.
  rebuild();
}

QString CustommetricListDialog::title() const { return title_->text(); }

void CustommetricListDialog::pressHeaderButton() {
  // From the list the button opens an empty form; from the form or the values list it leads back.
  // Passing nullopt drops the earlier selection, so a metric edited before does not turn "add"
  // into "edit". During manual input the button is hidden and a call does nothing.
  if (view_ == CustomMetricView::manualInput) return;
  showView(view_ == CustomMetricView::list ? CustomMetricView::add : CustomMetricView::list, std::nullopt);
}

void CustommetricListDialog::showView(CustomMetricView view, std::optional<CustomMetric> selected) {
  view_ = view;
  selected_ = std::move(selected);
  rebuild();
}

void CustommetricListDialog::rebuild() {
  // Hidden at once, so old and new content are not seen together, but deleted later: a rebuild can
  // be started by a handler of the old content itself, which must be able to return first.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  // The constructor stores a VadavuvIconButton in headerButton_, and this unchecked cast depends
  // on that.
  auto* icon = static_cast<ui::VadavuvIconButton*>(headerButton_);
  icon->setVisible(view_ != CustomMetricView::manualInput);
  icon->setIcon(view_ == CustomMetricView::list ? ui::LucideIcon::plus : kListIcon);
  // Hidden for each view first; the values list alone shows it again, with the metric's name.
  subtitle_->hide();
  const QString problem = services_.notifier ? services_.notifier->problem() : QString();
  problem_->setText(problem);
  problem_->setVisible(!problem.isEmpty());
  QWidget* next = nullptr;
  switch (view_) {
    case CustomMetricView::manualInput:
      title_->setText(l10n::uiText(l10n::MetricsText::customMetricAddManualInput));
      if (selected_) {
        next = new AddManualInputView(services_, services_.now ? services_.now() : QDateTime::currentDateTime(), selected_,
                                      [this] { QMetaObject::invokeMethod(this, [this] { showView(CustomMetricView::list, std::nullopt); }, Qt::QueuedConnection); },
                                      this);
      }
      break;
    case CustomMetricView::manualInputsList:
      title_->setText(l10n::uiText(l10n::MetricsText::customMetricManualInputValues));
      if (selected_) {
        subtitle_->setText(selected_->name);
        subtitle_->show();
        next = new ManualInputValuesList(services_.database, *selected_, this);
      }
      break;
    case CustomMetricView::add: {
      // The header names the form, and says which of the two it is: the form's own heading would
      // say it a second time.
      title_->setText(selected_ ? l10n::uiText(l10n::MetricsText::customMetricEdit) : l10n::uiText(l10n::MetricsText::customMetricAdd));
      auto* form = new AddOrUpdateCustomMetricView(
          services_, selected_,
          [this](const CustomMetric&) {
            // The form has stored it; the list only reads it back.
            if (services_.notifier) services_.notifier->refreshCustomMetrics();
            // The form's save() is still running when this is called, so the switch waits in the
            // event queue until it has returned. selected_ is read when the queued call runs; the
            // list does not use it, and the next press of the header button clears it.
            QMetaObject::invokeMethod(this, [this] { showView(CustomMetricView::list, selected_); }, Qt::QueuedConnection);
          },
          [this] { QMetaObject::invokeMethod(this, [this] { showView(CustomMetricView::list, selected_); }, Qt::QueuedConnection); },
          this);
      form->hideHeading();
      next = form;
      break;
    }
    case CustomMetricView::list:
      break;
  }
  // Also the way out for a view that cannot be built: manualInput or manualInputsList without a
  // selected metric leaves next empty. view_ is set back to list and the title and button are set
  // again, so the header button and the notifier's changes act on what is really shown.
  if (!next) {
    view_ = CustomMetricView::list;
    title_->setText(l10n::uiText(l10n::MetricsText::customMetricTitle));
    icon->setVisible(true);
    icon->setIcon(ui::LucideIcon::plus);
    std::vector<CustomMetric> metrics = services_.notifier ? services_.notifier->customMetrics() : std::vector<CustomMetric>{};
    CustomMetricList::Callbacks callbacks;
    callbacks.onEdit = [this](const CustomMetric& m) {
      QMetaObject::invokeMethod(this, [this, m] { showView(CustomMetricView::add, m); }, Qt::QueuedConnection);
    };
    callbacks.onDelete = [this](const CustomMetric& m) {
      try {
        // Used without a null check because rows exist only when a notifier supplied the metrics.
        // A failure is shown in the problem label and stays there until the next rebuild writes
        // the notifier's own problem text over it.
        services_.notifier->deleteCustomMetric(m);
      } catch (const std::exception& e) {
        problem_->setText(l10n::uiText(l10n::MetricsText::customMetricDeleteFailed).arg(custom_metric_parts::customMetricErrorText(e)));
        problem_->show();
      }
    };
    callbacks.onAddManualInputValue = [this](const CustomMetric& m) {
      QMetaObject::invokeMethod(this, [this, m] { showView(CustomMetricView::manualInput, m); }, Qt::QueuedConnection);
    };
    callbacks.onViewManualInputValues = [this](const CustomMetric& m) {
      QMetaObject::invokeMethod(this, [this, m] { showView(CustomMetricView::manualInputsList, m); }, Qt::QueuedConnection);
    };
    next = new CustomMetricList(metrics, std::move(callbacks), this);
  }
  content_ = next;
  body_->addWidget(next);
}

void showCustomMetricListDialog(QWidget* context, const CustomMetricScreenServices& services) {
  auto* content = new CustommetricListDialog(services);
  // The dialog is 600 wide where the window has room; its frame's padding (24 a side) is inside
  // that, so the content takes the rest: wider, its header button, Save and the fields' ends
  // were cut off. A phone's dialog takes the screen's width.
  constexpr int kDialogWidth = 600;
  constexpr int kDialogPadding = 24;
  // 600 - 2 * 24 leaves 552 for the content. Without a context there is no window to measure, so
  // the desktop width applies.
  if (!context || !ui::isMobileSize(context)) content->setMinimumWidth(kDialogWidth - 2 * kDialogPadding);
  ui::VadavuvDialogOptions<bool> options;
  options.maxWidth = kDialogWidth;
  // No actions from the dialog itself: the form inside has its own Save and Cancel.
  options.actions = std::vector<ui::VadavuvDialogAction<bool>>{};
  ui::VadavuvDialog::show<bool>(context, content, options);
}

void showCustomMetricValueDialog(QWidget* context, const CustomMetricScreenServices& services, const CustomMetric& metric) {
  auto* holder = new QWidget;
  holder->setObjectName(QStringLiteral("customMetricValueDialog"));
  // At most 420, less in a narrow window: a window 400 wide gives 360, one 1000 wide gives 420.
  // Without a context it is 420.
  holder->setMinimumWidth(std::min(420, context ? context->window()->width() - 40 : 420));
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  // The callback may come after the dialog has gone. The guard turns null once the holder is
  // deleted, and the callback then does nothing; a plain pointer would dangle. Otherwise the
  // holder's window is the dialog around it, and accept() closes it.
  QPointer<QWidget> guard = holder;
  const QDateTime now = services.now ? services.now() : QDateTime::currentDateTime();
  column->addWidget(new AddManualInputView(services, now, metric, [guard] {
    if (!guard) return;
    if (auto* dialog = qobject_cast<QDialog*>(guard->window())) dialog->accept();
  }, holder));
  ui::VadavuvDialogOptions<bool> options;
  options.title = l10n::uiText(l10n::MetricsText::customMetricAddManualInput);
  options.maxWidth = 600;
  options.actions = std::vector<ui::VadavuvDialogAction<bool>>{};
  ui::VadavuvDialog::show<bool>(context, holder, options);
}

void showManualInputValuesDialog(QWidget* context, const CustomMetricScreenServices& services, const CustomMetric& metric) {
  // The values list is built on the database, so without one no dialog opens.
  if (!services.database) return;
  auto* holder = new QWidget;
  holder->setObjectName(QStringLiteral("manualInputValuesDialog"));
  holder->setMinimumWidth(std::min(420, context ? context->window()->width() - 40 : 420));
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  auto* name = new QLabel(metric.name, holder);
  name->setTextFormat(Qt::PlainText);
  column->addWidget(name);
  column->addWidget(new ManualInputValuesList(services.database, metric, holder));
  ui::VadavuvDialogOptions<bool> options;
  options.title = l10n::uiText(l10n::MetricsText::customMetricManualInputValues);
  options.maxWidth = 600;
  // A single Close button; its true is not looked at, since the result of show() is dropped.
  options.actions = std::vector<ui::VadavuvDialogAction<bool>>{{l10n::uiText(l10n::MetricsText::customMetricClose), true}};
  ui::VadavuvDialog::show<bool>(context, holder, options);
}

void showCustomMetricInputDialog(QWidget* context, const CustomMetricScreenServices& services, const QDate& date) {
  // The day's noon unless it is today: a value typed for a past day belongs to that day.
  const QDateTime now = services.now ? services.now() : QDateTime::currentDateTime();
  // With now at 15:30 today, today's date gives 15:30, while yesterday's, or that of any other
  // day, gives 12:00 on that day. The clock is read once, so midnight cannot fall between the
  // comparison and the use.
  const QDateTime at = date == now.date() ? now : QDateTime(date, QTime(12, 0));
  auto* holder = new QWidget;
  holder->setObjectName(QStringLiteral("customMetricInputDialog"));
  holder->setMinimumWidth(420);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  QPointer<QWidget> guard = holder;
  // No metric is passed, unlike in showCustomMetricValueDialog(), which opens the same view for a
  // given one. The guard does the same work here as there.
  auto* view = new AddManualInputView(services, at, std::nullopt, [guard] {
    if (!guard) return;
    if (auto* dialog = qobject_cast<QDialog*>(guard->window())) dialog->accept();
  }, holder);
  column->addWidget(view);
  ui::VadavuvDialogOptions<bool> options;
  options.title = l10n::uiText(l10n::MetricsText::customMetricAddManualInput);
  options.maxWidth = 600;
  options.actions = std::vector<ui::VadavuvDialogAction<bool>>{};
  ui::VadavuvDialog::show<bool>(context, holder, options);
}

}  // namespace vadavuv::metrics

#include "moc_custom_metric_screens.cpp"
