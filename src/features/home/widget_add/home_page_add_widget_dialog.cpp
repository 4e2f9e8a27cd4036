/*
 * Runs the editor in which a dashboard widget is created or changed: a manual editor, an assistant
 * chat and a preview around one working copy, current_. Manual edits enter through
 * onWidgetChanged; a type choice, the assistant's tool and an accepted chat widget go through
 * transitionToWidget, which keeps the working id. Both bring the controller under that id up to
 * date and end in refresh. A change of width class, tab or chat collapse rebuilds the layout from
 * the members. Save and cancel release the controllers and set finished_ before calling back, and
 * the destructor releases them if neither ran.
 */
#include "features/home/widget_add/home_page_add_widget_dialog.h"

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/graph/graph_with_data_query_controller.h"
#include "common_components/progress_bar/progress_bar_controller.h"
#include "common_components/stat_card/text_query_widget_controller.h"
#include "common_components/query/widget_query_scope.h"
#include "common_components/widget_editor/pending_edits.h"
#include "common_components/controller_utils/widget_controller_registry.h"
#include "features/dashboard/screens/templates/premade_dashboards.h"
#include "features/home/dashboard_widget/widget_kinds.h"
#include "features/home/dashboard_widget/widgets/segmented_choice.h"
#include "features/home/dashboard_widget/widget_controllers.h"
#include "features/home/widget_add/widget_assistant_chat.h"
#include "features/home/widget_add/widget_dialog_logic.h"
#include "features/home/widget_add/widget_manual_edit_section.h"
#include "features/training/screens/components/details_text.h"
#include "features/training/screens/session_map_widget/multi_session_map_with_query.h"
#include "l10n/app_localizations.h"
#include "utils/json_reader.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QDialog>

#include <algorithm>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

using ui::WidgetView;
using ui::components::AbstractVadavuvWidgetController;
using ui::components::GraphWithDataQueryController;

namespace {

QFrame* divider(Qt::Orientation orientation, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(orientation == Qt::Vertical ? QFrame::VLine : QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  return line;
}

// setWidget gives the child to the scroll area, which deletes it with itself; as a resizable
// widget the child follows the size of the viewport.
QScrollArea* scrolling(QWidget* child, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(child);
  return scroll;
}


// The assistant's chat about the dialog's widget; its widget tool and "Apply changes" act on the
// dialog while it lives.
QWidget* assistantChat(AddEditWidgetDialog* dialog, const DashboardWidgetServices& services, dashboard::LayoutMode mode,
                       QWidget* parent) {
  // Without a chat factory the pane holds a centred notice, so the caller still gets a widget to
  // lay out.
  auto factory = services.assistantChat;
  if (!factory) {
    const auto& theme = ui::currentTheme();
    auto* text = training::styledLabel(l10n::uiText(l10n::HomeText::homeAssistantNotAvailable), theme.bodyMedium,
                                       parent, theme.colorScheme.onSurfaceVariant);
    text->setObjectName(QStringLiteral("assistantUnavailable"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    return text;
  }
  WidgetAssistantChatOptions options;
  // Both keys come from the working id, which type changes and layout rebuilds leave alone, so a
  // chat created again by buildLayout carries the same keys as the one before it. For id w1 they
  // are agent_chat_w1 and agent_chat_widget_add_w1.
  options.widgetKey = QStringLiteral("agent_chat_") + dialog->currentWidget().id;
  options.chatInstanceKey = QStringLiteral("agent_chat_widget_add_") + dialog->currentWidget().id;
  options.context = {{"modules", Json::array({"dashboard"})}, {"widget_mode", "embed"}};
  options.inputHint = dialog->isNewWidget() ? QStringLiteral("e.g., \"Create a heart rate chart\" or \"Show my weekly activity\"")
                                            : l10n::uiText(l10n::HomeText::homeDescribeTheChanges);
  // The callbacks below may be called after the dialog has gone, so they reach it through a
  // pointer that turns null with it.
  QPointer<AddEditWidgetDialog> self(dialog);
  options.messageDecorator = [self](const QString& text) {
    // The working copy is serialized at each call, so the text goes out with edits that are not
    // saved yet.
    return self ? aiWidgetMessageDecorator(text, self->currentWidget().toJson()) : text;
  };
  options.toolOverrides[QStringLiteral("create_or_update_dashboard_widget")] = [self](const Json& args) -> Json {
    if (!self) return {{"success", false}, {"error", "the dialog is closed"}, {"message", "The widget dialog is closed"}};
    return self->handleCreateOrUpdateWidgetFromAi(args);
  };
  RenderedWidgetAction accept;
  accept.id = QStringLiteral("accept_change");
  accept.icon = ui::LucideIcon::check;
  accept.tooltip = l10n::uiText(l10n::HomeText::homeApplyChangesToWidget);
  accept.onPressed = [self](const Json& rendered) {
    if (self) self->acceptRenderedWidget(rendered);
  };
  options.widgetActions = {accept};
  QWidget* chat = factory->createChat(options, parent);
  // The extra wide layout gives the chat a column of its own and lets it fill the height; in the
  // tabbed layouts it stops at 600 px.
  chat->setMaximumHeight(mode == dashboard::LayoutMode::extraWide ? QWIDGETSIZE_MAX : 600);
  return chat;
}

}  // namespace

// An absent initialWidget means a new widget. Members are initialised in declaration order and
// controllers_ is built from services_, so services_ has to be declared ahead of it. buildLayout
// comes last because it reads current_, selectedView_, mode_ and root_.
AddEditWidgetDialog::AddEditWidgetDialog(DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers, std::optional<ui::VadavuvWidgetSpecV2> initialWidget,
                                         OnSave onSave, std::function<void()> onCancel, std::optional<int> laneIndex,
                                         std::optional<int> sectionIndex, bool isDialog, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)), controllers_(services_, controllers),
      onSave_(std::move(onSave)),
      onCancel_(std::move(onCancel)),
      laneIndex_(laneIndex),
      sectionIndex_(sectionIndex),
      isDialog_(isDialog),
      isNewWidget_(!initialWidget.has_value()),
      typeChoice_([self = QPointer<AddEditWidgetDialog>(this)](WidgetView view) {
        // The drop-down that reports the choice is rebuilt by it; finish the report first.
        QTimer::singleShot(0, self, [self, view] { if (self) self->handleTypeChanged(view); });
      }) {
  setObjectName(QStringLiteral("addEditWidgetDialog"));
  // Created once, while each layout rebuild makes a new preview. The callback therefore looks
  // preview_ up on every call instead of capturing it.
  highlight_ = new PreviewHighlight([this](double strength) {
    if (preview_) preview_->setHighlight(strength);
  }, this);

  if (isNewWidget_) {
    const QString id = services_.newId ? services_.newId() : Uuid().v4();
    current_ = newWidgetSpec(id, laneIndex_, sectionIndex_, QDateTime::currentDateTime());
    // The title counts as a default until the user or the assistant gives another. defaultTitles_
    // collects the defaults handed out so far, which is how a later spec's title is recognised as
    // one of them.
    titleIsDefault_ = true;
    defaultTitles_ = {current_.title};
    selectedView_ = current_.view();
    controllers_.registerFor(current_);
  } else {
    current_ = workingCopyOf(*initialWidget, laneIndex_, sectionIndex_);
    selectedView_ = current_.view();
    // The controllers are registered before the layout is built, since the manual section and the
    // preview created there are given the same registry.
    controllers_.registerFor(current_);
    controllers_.syncWith(current_);
  }
  if (isDialog_) {
    // The dialog form: a card with a thin border, set off from the window under it.
    const auto& kit = ui::currentComponentKit().colors;
    // A plain QWidget subclass paints a style sheet background only with this attribute. The
    // selector by object name keeps the border off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#addEditWidgetDialog { background: %1; border: 1px solid %2; border-radius: 8px; }")
                      .arg(kit.card.name(), kit.border.name()));
  }
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(isDialog_ ? 16 : 0, isDialog_ ? 16 : 0, isDialog_ ? 16 : 0, isDialog_ ? 16 : 0);
  // A first estimate from the width before the dialog is laid out; resizeEvent rebuilds if the
  // real width falls into another class.
  mode_ = dashboard::layoutModeForWidth(width());
  buildLayout();
}

AddEditWidgetDialog::~AddEditWidgetDialog() {
  // Closed without save or cancel: the preview's controllers go with it.
  if (!finished_) controllers_.release(current_.id);
}

// Blocks in a nested event loop until the host closes, then returns the saved spec, or nothing if
// it was cancelled or closed. The callbacks may capture saved and host by reference because both
// outlive exec(), and the editor is a child of host and is destroyed with it.
std::optional<ui::VadavuvWidgetSpecV2> AddEditWidgetDialog::showModal(QWidget* context, DashboardWidgetServices services, ui::components::WidgetControllerRegistry& controllers,
                                                                      std::optional<ui::VadavuvWidgetSpecV2> initialWidget,
                                                                      std::optional<int> laneIndex,
                                                                      std::optional<int> sectionIndex) {
  QWidget* window = context ? context->window() : nullptr;
  const bool phone = ui::app_layout::isMobileSize(window);
  QDialog host(window);
  host.setModal(true);
  host.setWindowTitle(initialWidget ? l10n::uiText(l10n::HomeText::homeEditWidgetTitle) : l10n::uiText(l10n::HomeText::homeAddWidgetTitle));
  std::optional<ui::VadavuvWidgetSpecV2> saved;
  auto* dialog = new AddEditWidgetDialog(
      services, controllers, std::move(initialWidget),
      [&saved, &host](const ui::VadavuvWidgetSpecV2& spec) {
        saved = spec;
        host.accept();
      },
      [&host] { host.reject(); }, laneIndex, sectionIndex, !phone, &host);
  auto* layout = new QVBoxLayout(&host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(dialog);
  // The phone form takes the whole window's size, the dialog form 80% of its width and 90% of its
  // height: a window of 1500 by 1000 gives 1200 by 900. Without a window there is nothing to
  // measure, so fixed sizes stand in.
  if (phone && !window) {
    host.resize(800, 900);
  } else if (phone) {
    host.resize(window->size());
  } else if (window) {
    host.resize(static_cast<int>(window->width() * 0.8), static_cast<int>(window->height() * 0.9));
  } else {
    host.resize(1280, 860);
  }
  // Over the middle of the window, also where no window manager places it.
  if (window) host.move(window->mapToGlobal(window->rect().center()) - QPoint(host.width() / 2, host.height() / 2));
  host.exec();
  return saved;
}

// Replaces the working copy with a spec that may be of another type. The incoming id is discarded
// for the working one, because the controllers, the preview and the chat keys go by it.
void AddEditWidgetDialog::transitionToWidget(const ui::VadavuvWidgetSpecV2& incoming) {
  const QString workingId = current_.id;
  const WidgetView oldView = current_.view();
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.id = workingId;
  ui::VadavuvWidgetSpecV2 next = incoming.copyWith(changes);
  // A title outside defaultTitles_ was chosen by someone and ends the defaults for the rest of the
  // dialog's life. A title inside it is computed again for the new spec and added to the set, so
  // the next type change still recognises it as a default.
  if (titleIsDefault_) {
    // A title the assistant chose is the widget's name; the kept default follows the new type.
    if (!defaultTitles_.contains(next.title)) titleIsDefault_ = false;
    else defaultTitles_.insert(next.title = defaultWidgetTitle(next));
  }
  // With the same view the registered controller can take the new spec. Another view gets a new
  // controller under the same id, so the old one is released first, and the default size is
  // applied before registering so that the controller and current_ start from the same spec.
  if (next.view() == oldView) {
    if (auto controller = controllers_.find(workingId)) controller->updateWidget(next);
  } else {
    controllers_.release(workingId);
    next = withViewDefaultSize(next);
    controllers_.registerFor(next);
  }
  current_ = next;
  selectedView_ = next.view();
  // The change came from outside the manual section, so its fields are reloaded too.
  refresh(true);
}

// A chosen type takes the same path as a widget from the assistant, so title, size and controller
// are handled in one place.
void AddEditWidgetDialog::handleTypeChanged(WidgetView view) { transitionToWidget(specForTypeChange(current_, view)); }

// Takes an edit made in the manual section. Unlike transitionToWidget it keeps the registered
// controller and normally leaves the section's fields alone, since the user may still be typing in
// them.
void AddEditWidgetDialog::onWidgetChanged(const ui::VadavuvWidgetSpecV2& spec) {
  ui::VadavuvWidgetSpecV2 next = spec;
  if (titleIsDefault_) {
    if (!defaultTitles_.contains(spec.title)) titleIsDefault_ = false;  // the user named it
    else defaultTitles_.insert(next.title = defaultWidgetTitle(spec));
  }
  // Puts the old title on the new spec and compares: if the result equals current_, the title is
  // the sole difference. Going from "Pace" to "Pace 2" with the same data gives true; changing a
  // metric as well gives false. This has to happen before current_ is overwritten.
  ui::VadavuvWidgetSpecV2Changes sameTitle;
  sameTitle.title = current_.title;
  const bool onlyTitle = next.copyWith(sameTitle) == current_;
  // True when the default title was computed anew and differs from the one the manual section
  // sent, so its title field is out of date.
  const bool retitled = next.title != spec.title;
  current_ = next;
  if (auto controller = controllers_.find(next.id)) {
    if (onlyTitle) {
      // A title typed key by key reaches the tile without fetching its data again.
      controller->spec.set(next);
    } else {
      controller->updateWidget(next);
      // Graphs, text queries and progress bars are told to fetch again after the update; a
      // controller of another kind gets updateWidget alone.
      if (auto graph = std::dynamic_pointer_cast<GraphWithDataQueryController>(controller)) {
        getLogger().debug(QStringLiteral("Dialog preview: forcing graph refetch for ") + next.id +
                          QStringLiteral(" after widget change"));
        graph->fetchData();
      } else if (std::dynamic_pointer_cast<ui::components::TextQueryWidgetController>(controller) ||
                 std::dynamic_pointer_cast<ui::components::ProgressBarController>(controller)) {
        controller->fetchData();
      }
    }
  }
  refresh(false);
  // The header's field shows the title the metric gave.
  if (retitled && manual_) manual_->setWidget(current_);
}

// Commits open edits, releases the preview's controllers and hands the result on. finished_ is set
// before onSave_ because the callback may close the dialog, and the destructor must not release
// the controllers a second time.
void AddEditWidgetDialog::handleSave() {
  if (finished_) return;
  // A limit typed a moment ago (still debounced) or a title whose save icon was not pressed.
  ui::components::commitPendingEdits(this);
  // Committing runs the editors' callbacks, so the state is checked again before anything is
  // released.
  if (finished_) return;
  ui::VadavuvWidgetSpecV2Changes changes;
  // Just the result gets the id to be saved under. current_ keeps the working id, which the
  // release further down needs to find the controllers.
  changes.id = savedWidgetId(current_.id);
  const ui::VadavuvWidgetSpecV2 result = current_.copyWith(changes);
  if (const auto* chart = result.presentation.as<ui::ChartPresentation>()) {
    if (const auto* query = result.data.analyticsQuery()) {
      getLogger().debug(QStringLiteral("Dialog save: chart widget %1 has %2 series and %3 metrics")
                            .arg(result.id)
                            .arg(chart->series.size())
                            .arg(query->metrics.size()));
    }
  }
  controllers_.release(current_.id);
  finished_ = true;
  if (onSave_) onSave_(result);
}

// Releases the controllers unless that has been done, and sets finished_ before the callback, so
// the destructor finds nothing left to release.
void AddEditWidgetDialog::handleCancel() {
  if (!finished_) controllers_.release(current_.id);
  finished_ = true;
  if (onCancel_) onCancel_();
}

// Answers the assistant's tool call by merging its widget into the working copy and showing it in
// the preview; nothing is saved until the user presses Save. Bad input and standard exceptions
// become an answer with success false, so the chat gets a reason back. The argument checks and the
// merge leave current_ as it was.
Json AddEditWidgetDialog::handleCreateOrUpdateWidgetFromAi(const Json& arguments) {
  try {
    getLogger().debug(QStringLiteral("Dialog: Handling create_or_update_dashboard_widget from AI"));
    // Comes before dump() and the merge, which have to walk into nested values: very deep nesting
    // could use up the stack there.
    if (!jsonDepthWithin(arguments, kDefaultJsonLimits.maxDepth)) {
      const std::string reason = "the arguments are nested deeper than 64 levels";
      return {{"success", false}, {"error", reason}, {"message", "Failed to parse widget JSON: " + reason}};
    }
    getLogger().debug(QStringLiteral("Dialog: Args: ") + QString::fromStdString(arguments.dump()));
    // Looks the key up only in an object. The test below relies on its order: found is
    // dereferenced last, after a missing key has been ruled out. A key that is present but null
    // counts as missing.
    const auto found = arguments.is_object() ? arguments.find("vadavuv_widget") : arguments.end();
    if (!arguments.is_object() || found == arguments.end() || found->is_null()) {
      return {{"success", false}, {"error", "vadavuv_widget parameter is required"},
              {"message", "vadavuv_widget parameter is required"}};
    }
    Json generated = *found;
    // The widget may come as an object or as text holding one. The text {"title":"Pace"} is parsed
    // and goes on like the object itself, the text [1] parses but is refused as not an object, and
    // a bare number 5 ends in the last branch with its type named.
    if (generated.is_string()) {
      auto read = readJson(generated.get<std::string>());
      if (read.isFailure()) {
        const std::string reason = "the text is " + read.error().message;
        return {{"success", false}, {"error", "Invalid JSON string for vadavuv_widget parameter: " + reason},
                {"message", "Failed to parse widget JSON: " + reason}};
      }
      generated = std::move(read.value());
      if (!generated.is_object()) {
        return {{"success", false}, {"error", "Invalid JSON string for vadavuv_widget parameter: not an object"},
                {"message", "Failed to parse widget JSON: not an object"}};
      }
    } else if (!generated.is_object()) {
      return {{"success", false}, {"error", std::string("vadavuv_widget must be Map or JSON string, got: ") + generated.type_name()},
              {"message", "Invalid widget format"}};
    }
    ui::VadavuvWidgetSpecV2 merged;
    // Caught apart from the outer handler so that the answer can say the configuration was at
    // fault; the dialog has not changed at this point.
    try {
      merged = mergeWidgetFromAiJson(generated, current_);
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Dialog: Error merging VadavuvWidgetSpecV2 from AI JSON"), errorText(e));
      return {{"success", false}, {"error", std::string("Failed to merge widget changes: ") + e.what()},
              {"message", std::string("Invalid widget configuration: ") + e.what()}};
    }
    getLogger().debug(QStringLiteral("Dialog: Parsed widget - title: ") + merged.title + QStringLiteral(", view: ") +
                      widgetTypeDisplayName(merged.view()));
    transitionToWidget(merged);
    // Started after the transition, when the preview already shows the merged widget.
    highlight_->start();
    getLogger().debug(QStringLiteral("Dialog: Widget preview updated successfully"));
    // The answer is read from current_ and not from merged, because transitionToWidget puts the
    // working id back and may have replaced a default title.
    const Json presentation = current_.presentation.toMap();
    return {{"success", true},
            {"message", "Widget preview updated successfully. Click Save to apply changes."},
            {"widget_id", current_.id.toStdString()},
            {"widget_name", current_.title.toStdString()},
            {"widget_type", presentation.value("view", "")},
            {"action", "previewed"}};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Dialog: Error in create_or_update_dashboard_widget override"), errorText(e));
    return {{"success", false}, {"error", e.what()}, {"message", std::string("Failed to update widget preview: ") + e.what()}};
  }
}

// Brings a widget rendered in the chat into the working copy and reports the outcome in a
// snackbar. A title of nothing but spaces, or a spec that throws while being read, is refused
// before the working copy is touched.
bool AddEditWidgetDialog::acceptRenderedWidget(const Json& renderedSpec) {
  try {
    ui::VadavuvWidgetSpecV2 spec = ui::VadavuvWidgetSpecV2::fromExternalMap(renderedSpec);
    if (spec.title.trimmed().isEmpty()) {
      ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::HomeText::homeValidationError), l10n::uiText(l10n::HomeText::homeWidgetTitleEmpty));
      return false;
    }
    // The place the dialog was opened for wins over the one in the rendered spec: lane 2 and
    // section 1 give x = 2 and y = 1 whatever the spec says. Without them its own position stays.
    if (laneIndex_) spec.layout.x = *laneIndex_;
    if (sectionIndex_) spec.layout.y = *sectionIndex_;
    transitionToWidget(spec);
    ui::showVadavuvSuccessSnackbar(this, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::HomeText::homeWidgetUpdated));
    return true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to accept widget change"), errorText(e));
    ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::CommonText::errorTitle),
                                 l10n::uiText(l10n::HomeText::homeApplyWidgetFailed) + errorText(e));
    return false;
  }
}

// Tab 0 is the manual editor and tab 1 the chat. Another index, or the tab already shown, is
// ignored and costs no rebuild.
void AddEditWidgetDialog::setSelectedTabIndex(int index) {
  if (index < 0 || index > 1 || index == tab_) return;
  tab_ = index;
  buildLayout();
}

// The flag shapes the three-column layout alone, but it is kept while another layout is shown and
// applies again when the dialog is wide enough.
void AddEditWidgetDialog::setAiChatCollapsed(bool collapsed) {
  if (aiCollapsed_ == collapsed) return;
  aiCollapsed_ = collapsed;
  buildLayout();
}

void AddEditWidgetDialog::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Judges the width inside the side margins: 1000 px with margins of 16 counts as 968. Rebuilding
  // just on a change of class lets the chat and the scroll positions survive ordinary resizing.
  const dashboard::LayoutMode mode = dashboard::layoutModeForWidth(width() - root_->contentsMargins().left() * 2);
  if (mode != mode_) {
    mode_ = mode;
    buildLayout();
  }
}

// Pushes the working state into the parts the present layout has. handEditor is true when the
// change came from outside the manual section; after the section's own edits a reload could
// disturb the field being typed in.
void AddEditWidgetDialog::refresh(bool handEditor) {
  if (title_) title_->setText(isNewWidget_ ? l10n::uiText(l10n::HomeText::homeAddWidgetTitle) : l10n::uiText(l10n::HomeText::homeEditWidgetTitle));
  typeChoice_.follow(selectedView_, mode_ == dashboard::LayoutMode::narrow);
  if (manual_ && handEditor) manual_->setWidget(current_);
  if (preview_) {
    preview_->setWidget(current_, current_.id);
    // A preview made while the highlight is running takes over its present strength at once.
    preview_->setHighlight(highlight_->strength());
  }
}

// Replaces the whole body with one arranged by mode_, tab_ and aiCollapsed_. Edits that have
// reached current_ survive, since the new editor and preview are filled from it. The body's own
// controls must not call this straight from their callbacks, because it disposes of them; the tabs
// and the collapse buttons go through a zero timer.
void AddEditWidgetDialog::buildLayout() {
  if (body_) {
    root_->removeWidget(body_);
    body_->hide();  // a deferred delete waits for the loop that posted it: out of sight now
    body_->deleteLater();
  }
  // The old drop-down and title go with the old body, so references to them are dropped before new
  // ones are made.
  typeChoice_.forget();
  title_ = nullptr;
  body_ = new QWidget(this);
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  if (isDialog_) {
    auto* header = new QHBoxLayout;
    title_ = training::styledLabel(QString(), ui::currentTheme().titleLarge, body_);
    title_->setObjectName(QStringLiteral("widgetDialogTitle"));
    header->addWidget(title_);
    header->addStretch();
    // The narrow page builds the drop-down itself, above the preview, so the header leaves it out
    // there.
    if (mode_ != dashboard::LayoutMode::narrow) header->addWidget(typeChoice_.build(body_, false, selectedView_));
    auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 18, true, body_);
    close->setObjectName(QStringLiteral("widgetDialogClose"));
    close->setOnPressed([this] { handleCancel(); });
    header->addWidget(close);
    column->addLayout(header);
  } else {
    // The phone form fills the window: its bar closes, names and saves the widget.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 0);
    auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 18, true, body_);
    close->setObjectName(QStringLiteral("widgetDialogClose"));
    close->setOnPressed([this] { handleCancel(); });
    header->addWidget(close);
    title_ = training::styledLabel(QString(), ui::currentTheme().titleMedium, body_);
    title_->setObjectName(QStringLiteral("widgetDialogTitle"));
    header->addWidget(title_, 1);
    auto* save = new ui::VadavuvButton(l10n::uiText(l10n::CommonText::saveLabel), body_);
    save->setObjectName(QStringLiteral("widgetDialogSave"));
    save->setOnPressed([this] { handleSave(); });
    header->addWidget(save);
    column->addLayout(header);
  }

  // Neither the section nor the preview gets a parent here. Each branch below has to place or
  // adopt both, or they would stay outside body_ and not be deleted with it.
  manual_ = new WidgetManualEditSection(services_, controllers_.registry(), current_, [this](const ui::VadavuvWidgetSpecV2& s) { onWidgetChanged(s); });
  preview_ = new PreviewWidgetWrapper(services_, controllers_.registry());
  // The narrow page scrolls and has no fixed height to share out, so the preview is held at 420
  // px; in the other layouts it can grow from 300.
  preview_->setMinimumHeight(mode_ == dashboard::LayoutMode::narrow ? 420 : 300);
  if (mode_ == dashboard::LayoutMode::narrow) preview_->setFixedHeight(420);

  // Choosing a tab rebuilds the body and with it this bar, so the choice is acted on after the
  // bar's callback has returned.
  const auto tabBar = [this](QWidget* parent) {
    auto* bar = new SegmentedChoice({l10n::uiText(l10n::HomeText::homeManualEdit), l10n::uiText(l10n::HomeText::homeAiChat)}, tab_,
                                    [this](int i) { QTimer::singleShot(0, this, [this, i] { setSelectedTabIndex(i); }); },
                                    parent);
    bar->setObjectName(QStringLiteral("widgetDialogTabs"));
    return bar;
  };

  if (mode_ == dashboard::LayoutMode::narrow) {
    // Under the preview the page scrolls on to an editor a user can work in.
    manual_->setScrollingEditorMinimumHeight(480);
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->addWidget(typeChoice_.build(inner, true, selectedView_));
    innerColumn->addWidget(preview_);
    innerColumn->addWidget(divider(Qt::Horizontal, inner));
    innerColumn->addWidget(tabBar(inner), 0, Qt::AlignHCenter);
    QWidget* pane = tab_ == 0 ? static_cast<QWidget*>(manual_) : assistantChat(this, services_, mode_, inner);
    // With the chat in front the editor is still adopted and hidden: it is deleted with the body,
    // and manual_ stays valid for refresh to fill with the assistant's changes.
    if (tab_ != 0) manual_->setParent(inner), manual_->hide();
    // Centred at up to 400 px, but as wide as that when the room allows: held by its alignment
    // alone the pane shrank to its content, a note's field to a third of the phone.
    pane->setMaximumWidth(400);
    auto* paneRow = new QHBoxLayout;
    paneRow->addStretch();
    paneRow->addWidget(pane, 1);
    paneRow->addStretch();
    innerColumn->addLayout(paneRow);
    innerColumn->addStretch();
    column->addWidget(scrolling(inner, body_), 1);
  } else if (mode_ == dashboard::LayoutMode::wide) {
    // Two columns of equal stretch: the tabs with the editor or the chat on the left, the preview
    // always in view on the right.
    auto* row = new QHBoxLayout;
    auto* left = new QWidget(body_);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(tabBar(left), 0, Qt::AlignHCenter);
    if (tab_ == 0) {
      leftColumn->addWidget(scrolling(manual_, left), 1);
    } else {
      manual_->setParent(left);
      manual_->hide();
      leftColumn->addWidget(assistantChat(this, services_, mode_, left), 1);
    }
    row->addWidget(left, 1);
    row->addWidget(divider(Qt::Vertical, body_));
    row->addWidget(preview_, 1);
    column->addLayout(row, 1);
  } else {
    // Chat, editor and preview stand side by side, so there are no tabs and tab_ is not read. The
    // stretches 2, 3 and 2 share 1400 px as about 400, 600 and 400, before dividers, spacing and
    // minimum sizes.
    auto* row = new QHBoxLayout;
    // While collapsed no chat widget exists, just a strip of 44 px, and the editor and preview
    // share the rest 3 to 2. Expanding creates the chat again.
    if (aiCollapsed_) {
      auto* strip = new QWidget(body_);
      strip->setFixedWidth(44);
      auto* stripColumn = new QVBoxLayout(strip);
      auto* expand = new ui::VadavuvIconButton(ui::LucideIcon::panelLeftOpen, 18, true, strip);
      expand->setObjectName(QStringLiteral("expandAiChat"));
      expand->setToolTip(l10n::uiText(l10n::HomeText::widgetDialogShowChat));
      expand->setOnPressed([this] { QTimer::singleShot(0, this, [this] { setAiChatCollapsed(false); }); });
      stripColumn->addWidget(expand);
      stripColumn->addStretch();
      row->addWidget(strip);
    } else {
      auto* chatColumn = new QWidget(body_);
      auto* chatLayout = new QVBoxLayout(chatColumn);
      chatLayout->setContentsMargins(0, 0, 0, 0);
      auto* bar = new QHBoxLayout;
      bar->addWidget(training::styledLabel(QStringLiteral("vadavuv.ai"), ui::currentTheme().titleSmall, chatColumn));
      bar->addStretch();
      auto* collapse = new ui::VadavuvIconButton(ui::LucideIcon::panelLeftClose, 18, true, chatColumn);
      collapse->setObjectName(QStringLiteral("collapseAiChat"));
      collapse->setToolTip(l10n::uiText(l10n::HomeText::widgetDialogHideChat));
      collapse->setOnPressed([this] { QTimer::singleShot(0, this, [this] { setAiChatCollapsed(true); }); });
      bar->addWidget(collapse);
      chatLayout->addLayout(bar);
      chatLayout->addWidget(assistantChat(this, services_, mode_, chatColumn), 1);
      row->addWidget(chatColumn, 2);
    }
    row->addWidget(divider(Qt::Vertical, body_));
    // The editors' forms need the most room of the three.
    row->addWidget(scrolling(manual_, body_), 3);
    row->addWidget(divider(Qt::Vertical, body_));
    row->addWidget(preview_, 2);
    column->addLayout(row, 1);
  }

  // The phone form already has its save button in the bar at the top.
  if (isDialog_) {
    auto* save = new ui::VadavuvButton(l10n::uiText(l10n::CommonText::saveLabel), body_);
    save->setObjectName(QStringLiteral("widgetDialogSave"));
    save->setOnPressed([this] { handleSave(); });
    column->addWidget(save, 0, Qt::AlignRight);
  }
  root_->addWidget(body_);
  built_ = true;
  // Fills in the title, which was created empty, and the preview. The manual section was just
  // constructed from current_, so it needs no reload.
  refresh(false);
}

}  // namespace vadavuv::home

#include "moc_home_page_add_widget_dialog.cpp"
