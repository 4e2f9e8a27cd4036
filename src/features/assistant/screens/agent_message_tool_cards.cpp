// The cards of a message's tool calls: approvals, results, the query run, a confirmation.
#include "features/assistant/screens/agent_message_parts.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/screens/agent_chat_parts.h"
#include "features/assistant/model/answer_bounds.h"
#include "features/assistant/model/stored_values.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/screens/chat_spinner.h"

#include "features/assistant/screens/agent_attachment_picker.h"
#include "features/assistant/screens/answer_layout.h"
#include "features/assistant/screens/embedded_content.h"
#include "features/assistant/screens/query_parameter_visualizer.h"

#include "common_components/ai/skeleton_shimmer.h"
#include "common_components/json_highlighted_widget/json_highlighted_widget.h"
#include "l10n/number_format.h"
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include "l10n/app_localizations.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/laid_out_markdown.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QTextLayout>
#include <QVariantAnimation>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace vadavuv::assistant {

namespace {

// A tool's text in a monospace box. Past the shown bound only its first part is laid out, said so,
// and "Show all" lays the whole out on a worker.
class BoundedTextBox : public QWidget {
 public:
  // The text is measured in UTF-16 units against kShownTextLimit. A text within the limit gets the
  // box alone; a longer one also gets the notice row, whose button starts the layout of the whole
  // text.
  BoundedTextBox(const QString& text, const QString& name, int maxHeight, QWidget* parent, const QColor& tint = QColor())
      : QWidget(parent), text_(text) {
    // The holder and the inner box get related names: for "agentChatToolError" the holder is
    // "agentChatToolErrorHolder". The inner name has to survive the swap in showWhole.
    setObjectName(name + QStringLiteral("Holder"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    qsizetype shown = text.size();
    if (text.size() > kShownTextLimit) {
      // The cut prefers a line end, searched backwards from the limit, but not one that would give
      // up more than a quarter of the allowance. With a limit of 1000, a newline at 900 cuts
      // there; one at 700 lies under 750, so the cut falls at 1000. No newline gives -1 and also
      // ends at the limit.
      shown = text.lastIndexOf(QLatin1Char('\n'), kShownTextLimit - 1);
      if (shown < kShownTextLimit * 3 / 4) shown = kShownTextLimit;
    }
    box_ = chat_parts::jsonBox(text.left(shown), maxHeight, this, tint);
    box_->setObjectName(name);
    column->addWidget(box_);
    // With nothing hidden the constructor stops here, so row_ and notice_ stay null and showAll
    // has no button to start it.
    if (shown == text.size()) return;
    const auto& theme = ui::currentTheme();
    row_ = new QWidget(this);
    row_->setObjectName(QStringLiteral("agentChatResultHidden"));
    auto* layout = new QHBoxLayout(row_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The count is what the excerpt leaves out: a text of 1200 cut at 900 reports 300, grouped as
    // the locale writes it.
    notice_ = chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatResultHidden).arg(l10n::formatGrouped(text.size() - shown)),
                                          theme.bodySmall, theme.colorScheme.onSurfaceVariant, row_);
    notice_->setObjectName(QStringLiteral("agentChatResultHiddenNotice"));
    layout->addWidget(notice_, 1);
    auto* button = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::ChatText::chatShowAll), row_);
    button->setObjectName(QStringLiteral("agentChatShowWholeResult"));
    QPointer<BoundedTextBox> self(this);
    // The button is disabled at once so that a second click cannot queue another run. The work
    // waits for the event loop because the finished layout deletes the row this button sits in;
    // the timer is tied to the box and is dropped if the box goes first.
    button->setOnPressed([self, button] {
      button->setEnabled(false);
      QTimer::singleShot(0, self, [self] {
        if (self) self->showAll();
      });
    });
    layout->addWidget(button, 0, Qt::AlignTop);
    column->addWidget(row_);
  }

 private:
  void showAll() {
    // A set layout_ means a run is under way, a set document_ means it has finished. Either way
    // there is nothing to start, and after the finish notice_ no longer exists, so this check has
    // to come before its use.
    if (layout_ || document_) return;
    notice_->setText(l10n::uiText(l10n::ChatText::chatLayingOutRest));
    QPointer<BoundedTextBox> self(this);
    // The layout width is the box's current width less 24, but at least 100: a box 500 wide lays
    // out at 476, and one not yet given a real width still gets a usable column.
    layout_ = AnswerLayout::startPlain(this, text_, chat_parts::monospace(), std::max(100, width() - 24),
                                       [self](std::unique_ptr<QTextDocument> document) {
                                         // The layout can finish after a redraw has destroyed this
                                         // box, hence the guarded pointer in place of a plain
                                         // this.
                                         if (!self) return;
                                         self->layout_.reset();
                                         // The document is stored before showWhole runs, since the
                                         // view made there draws from document_.
                                         self->document_ = std::move(document);
                                         self->showWhole();
                                       });
  }
  // Puts the laid out document in the excerpt's place, in the same layout slot and under the same
  // object name, then removes the notice row.
  void showWhole() {
    const auto& theme = ui::currentTheme();
    // The view gets a plain pointer while document_ keeps the ownership, so document_ must not be
    // reset or replaced as long as this view is shown.
    auto* view = new ui::LaidOutDocumentView(document_.get(), theme.colorScheme.onSurface, this);
    view->setObjectName(box_->objectName());
    // The view is as tall as its content plus 4, up to 600: content of 250 gives 254, content of
    // 900 gives 600.
    view->setFixedHeight(std::min(600, view->sizeHint().height() + 4));
    // replaceWidget takes the old box out of the layout but leaves it alive, so it is deleted by
    // hand, and only after its name has been read above.
    layout()->replaceWidget(box_, view);
    delete box_;
    box_ = view;
    // The notice and the button are children of the row and go with it.
    delete row_;
    row_ = nullptr;
    // A child made after its parent is already on screen starts hidden in Qt, so it is shown
    // explicitly.
    view->show();
  }

  // The whole text, kept beside the excerpt because showAll lays it out from the start and not
  // from the cut.
  QString text_;
  // The widget now showing text: the excerpt at first, the document view after showWhole.
  QWidget* box_ = nullptr;
  // Null when the text fits and again once the whole text is shown.
  QWidget* row_ = nullptr;
  QLabel* notice_ = nullptr;
  // Set only while a layout runs; together with document_ it tells showAll whether to start.
  std::shared_ptr<AnswerLayout> layout_;
  std::unique_ptr<QTextDocument> document_;
};

// A tool's arguments as the user reads them: a program that the code tool runs as its lines, the
// other arguments as JSON.
QWidget* argumentsView(const QString& toolName, const Json& arguments, QWidget* parent) {
  // A tool served under the "mcp." prefix is treated like the plain one: "mcp.run_code" becomes
  // "run_code".
  const QString bare = toolName.startsWith(QLatin1String("mcp.")) ? toolName.mid(4) : toolName;
  // Arguments that are not an object have no keys to look up; end() then stands for "no code", and
  // the test below sends them to the JSON view.
  const auto code = arguments.is_object() ? arguments.find("code") : arguments.end();
  if (bare != QLatin1String("run_code") || code == arguments.end() || !code->is_string()) {
    auto* json = new ui::components::JsonHighlightedWidget(withVisibleDirectionControls(arguments), 200, parent);
    json->setObjectName(QStringLiteral("agentChatArgumentsJson"));
    return json;
  }
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  // jsonBox has to return a QPlainTextEdit here, because the cast below is unchecked.
  auto* program = chat_parts::jsonBox(withVisibleDirectionControls(QString::fromStdString(code->get<std::string>())), 300, box);
  program->setObjectName(QStringLiteral("agentChatCodeArgument"));
  // Code keeps its lines and indents as written.
  static_cast<QPlainTextEdit*>(program)->setLineWrapMode(QPlainTextEdit::NoWrap);
  column->addWidget(program);
  // The arguments are const, so the program is taken out of a copy; otherwise it would appear
  // twice. With {"code": "...", "timeout": 5} the JSON view shows only the timeout, and with
  // nothing but code there is no JSON view.
  Json others = arguments;
  others.erase("code");
  if (!others.empty()) {
    auto* json = new ui::components::JsonHighlightedWidget(withVisibleDirectionControls(others), 200, box);
    json->setObjectName(QStringLiteral("agentChatArgumentsJson"));
    column->addWidget(json);
  }
  return box;
}

// What the database ran for a query: its text, parameters, the checks' warnings and when.
QWidget* queryDetailsBox(const Json& metadata, QWidget* parent) {
  // The query heading and box are built unconditionally, while parameters, warnings and the time
  // appear only when the metadata carries them.
  const auto& theme = ui::currentTheme();
  const QColor orange(0xFFFB8C00);
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("agentChatQueryDetails"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(4);
  const auto heading = [&](l10n::TextKey text, const QColor& color) {
    column->addWidget(chat_parts::selectableLabel(l10n::uiText(text), theme.labelMedium, color, box));
  };
  heading(l10n::ChatText::chatSqlQuery, theme.colorScheme.onSurface);
  // The height bound of 100000 is in practice no bound, so that a long query is not squeezed like
  // the lists below, which get 200.
  auto* query = chat_parts::jsonBox(jsonString(metadata, "query"), 100000, box);
  query->setObjectName(QStringLiteral("agentChatSqlQuery"));
  column->addWidget(query);
  // Gives null for a missing, non-array or empty entry, so that no heading stands over an empty
  // box. The pointer leads into metadata and holds only as long as that does.
  const auto list = [&metadata](const char* name) -> const Json* {
    const auto it = metadata.find(name);
    return it != metadata.end() && it->is_array() && !it->empty() ? &*it : nullptr;
  };
  if (const Json* parameters = list("parameters")) {
    QStringList items;
    // Strings are shown bare and other values as JSON, so ["abc", 5, null] reads as [abc, 5,
    // null]. The text is for reading: a string "5" and a number 5 look the same in it.
    for (const auto& p : *parameters) items << (p.is_string() ? QString::fromStdString(p.get<std::string>()) : QString::fromStdString(p.dump()));
    heading(l10n::ChatText::chatQueryParameters, theme.colorScheme.onSurface);
    auto* shown = chat_parts::jsonBox(QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']'), 200, box);
    shown->setObjectName(QStringLiteral("agentChatSqlParameters"));
    column->addWidget(shown);
  }
  if (const Json* warnings = list("validationWarnings")) {
    QStringList lines;
    // One bullet a warning; a warning that is not a string is shown as its JSON instead of being
    // dropped.
    for (const auto& w : *warnings) lines << QStringLiteral("\u2022 ") + (w.is_string() ? QString::fromStdString(w.get<std::string>()) : QString::fromStdString(w.dump()));
    heading(l10n::ChatText::chatValidationWarnings, orange);
    auto* shown = chat_parts::jsonBox(lines.join(QLatin1Char('\n')), 200, box, ui::withOpacity(orange, 0.1));
    shown->setObjectName(QStringLiteral("agentChatSqlWarnings"));
    column->addWidget(shown);
  }
  // The time is appended as the metadata has it, with no parsing or change of time zone.
  const QString executedAt = jsonString(metadata, "executedAt");
  if (!executedAt.isEmpty()) {
    auto* when = chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatQueryExecutedAt) + executedAt, theme.labelSmall,
                                             theme.colorScheme.onSurfaceVariant, box);
    when->setObjectName(QStringLiteral("agentChatSqlExecutedAt"));
    column->addWidget(when);
  }
  return box;
}

}  // namespace

// What the user has unfolded, switched to JSON or typed is kept in this object's maps and not in
// the widgets, so cards built anew by a redraw come back as they were left. Calls are keyed by
// their id, results by their index.
MessageToolCards::MessageToolCards(const MessageViewContext& context, MessageEmbeds& embeds) : context_(context), embeds_(embeds) {}

// Applies a state change and redraws once the current click has returned, because the redraw can
// replace the very button being pressed. The change comes first since the card builders read the
// maps it writes. The timer is tied to the view and not to this object, so this object has to stay
// alive as long as the view does.
void MessageToolCards::afterClick(std::function<void()> change) {
  QTimer::singleShot(0, context_.view, [this, change = std::move(change)] {
    change();
    context_.redraw();
  });
}

// Decides which calls approvalCard lists. An approved call does not count, and a rejected one
// counts only in a cancelled message; a call the user rejected while the answer went on drops out
// of the card.
bool MessageToolCards::awaitsDecision(const PendingToolCall& call) const {
  // A call still in the list when its answer was stopped was never decided: its card stays
  // for the user to see what was asked, with nothing left to press.
  return call.status == ToolCallApprovalStatus::pending ||
         (call.status == ToolCallApprovalStatus::rejected && context_.message->status == AgentMessageStatus::cancelled);
}

// Uses the same test as the filter in approvalCard, so a true result means that card has at least
// one call to show. An empty list gives false.
bool MessageToolCards::anyAwaitsDecision() const {
  const auto& calls = context_.message->pendingToolCalls;
  return std::any_of(calls.begin(), calls.end(), [this](const PendingToolCall& c) { return awaitsDecision(c); });
}

// Builds the prompt, an optional status line and the option buttons. The request's status decides
// what can be pressed: empty, "pending" and "failed" leave the options open, and other values
// close them.
QWidget* MessageToolCards::confirmation(const Json& request, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("agentChatConfirmation"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(6);
  const QString prompt = jsonString(request, "confirmationPrompt");
  if (!prompt.isEmpty()) column->addWidget(chat_parts::selectableLabel(prompt, theme.bodyMedium, theme.colorScheme.onSurface, box));
  const QString status = jsonString(request, "status");
  const QString selected = jsonString(request, "selectedOptionId");
  // While the choice travels, and when it did not arrive, the card says so over the options.
  if (status == QLatin1String("submitting") || status == QLatin1String("failed")) {
    // A failed choice gets the error colour and, further down, live buttons again, so the user can
    // retry.
    const bool failed = status == QLatin1String("failed");
    auto* line = chat_parts::selectableLabel(
        l10n::uiText(failed ? l10n::ChatText::chatChoiceFailed : l10n::ChatText::chatChoiceSubmitting), theme.bodySmall,
        failed ? theme.colorScheme.error : ui::withOpacity(theme.colorScheme.onSurface, 0.65), box);
    line->setObjectName(QStringLiteral("agentChatConfirmationStatus"));
    column->addWidget(line);
  }
  const auto options = request.find("confirmationOptions");
  // Without an array of options the box ends here, with the prompt and the status line if there
  // were any.
  if (options == request.end() || !options->is_array()) return box;
  // One button an id, and only so many: the rest are counted below them.
  std::set<QString> seen;
  int shown = 0;
  int more = 0;
  for (const auto& option : *options) {
    const QString id = jsonString(option, "id");
    // Repeats are dropped before anything is counted, so they use up neither a button nor the
    // remainder. With a limit of 2, the ids a, b, a, c give buttons for a and b and a remainder of
    // 1.
    if (!seen.insert(id).second) continue;
    if (shown == kShownConfirmationOptions) {
      ++more;
      continue;
    }
    ++shown;
    const QString label = jsonString(option, "label");
    auto* button = new ui::VadavuvOutlinedButton(label, box);
    button->setObjectName(QStringLiteral("agentChatConfirmationOption_") + id);
    button->setTextColor(chat_parts::accent());
    const bool open = status.isEmpty() || status == QLatin1String("pending") || status == QLatin1String("failed");
    // While a choice travels, the chosen button stays enabled so that it stands out from the rest,
    // but it gets no handler below and pressing it sends nothing.
    button->setEnabled(open || id == selected);
    const QString messageId = context_.message->id;
    // The handler takes the message id and the actions pointer by value, so it does not reach back
    // into this object or the request when pressed.
    const AgentMessageActions* actions = context_.actions;
    if (open) {
      button->setOnPressed([actions, messageId, id, label] {
        if (actions && actions->confirm) actions->confirm(messageId, id, label);
      });
    }
    column->addWidget(button, 0, Qt::AlignLeft);
  }
  if (more > 0) {
    auto* rest = chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::moreOptions).arg(l10n::formatGrouped(more)), theme.bodySmall,
                                             theme.colorScheme.onSurfaceVariant, box);
    rest->setObjectName(QStringLiteral("agentChatConfirmationMore"));
    column->addWidget(rest);
  }
  return box;
}

QWidget* MessageToolCards::approvalCard(QWidget* parent) {
  const auto& theme = ui::currentTheme();
  // These pointers lead into the message's own list and are good only while the card is being
  // built. The button handlers therefore keep copied ids and never a call.
  std::vector<const PendingToolCall*> pending;
  for (const auto& call : context_.message->pendingToolCalls) {
    if (awaitsDecision(call)) pending.push_back(&call);
  }
  // A cancelled message still lists its undecided calls, but with the decision buttons disabled
  // and a text saying so.
  const bool open = context_.message->status != AgentMessageStatus::cancelled;
  auto* card = new chat_parts::Bubble(theme.colorScheme.surfaceContainer, parent, theme.colorScheme.outlineVariant);
  card->setObjectName(QStringLiteral("agentChatApprovalCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(8);
  column->addLayout(approvalHeader(pending, open, card));
  // The number picks the wording: one call has its own sentence, while three put 3 into the
  // sentence for several.
  const int n = int(pending.size());
  const QString explanation = open ? (n == 1 ? l10n::uiText(l10n::ChatText::chatApprovalOne) : l10n::uiText(l10n::ChatText::chatApprovalMany).arg(n))
                                   : l10n::uiText(l10n::ChatText::chatApprovalStopped);
  column->addWidget(chat_parts::selectableLabel(explanation, theme.bodySmall, theme.colorScheme.onSurfaceVariant, card));
  for (const auto* call : pending) column->addWidget(approvalCall(*call, open, card));
  return card;
}

// The title row; with several calls waiting, "Reject all" and "Approve all" beside it.
QHBoxLayout* MessageToolCards::approvalHeader(const std::vector<const PendingToolCall*>& pending, bool open, QWidget* card) {
  const auto& theme = ui::currentTheme();
  auto* header = new QHBoxLayout;
  const AgentMessageActions* actions = context_.actions;
  header->addWidget(chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatToolApprovalRequired), theme.titleSmall, theme.colorScheme.onSurface, card), 1);
  // A single call has its own buttons in approvalCall, so the pair for all calls would only repeat
  // them.
  if (pending.size() > 1) {
    // The ids are copied because deciding the first call can change the message's list while the
    // loop still has calls to go through.
    std::vector<QString> ids;
    for (const auto* call : pending) ids.push_back(call->id);
    auto* rejectAll = new ui::VadavuvButtonDestructive(l10n::uiText(l10n::ChatText::chatRejectAll), card);
    rejectAll->setObjectName(QStringLiteral("agentChatRejectAll"));
    // As the single decisions: after the click, since the first decision rebuilds this card.
    QWidget* self = context_.view;
    rejectAll->setOnPressed([self, actions, ids] {
      QTimer::singleShot(0, self, [actions, ids] {
        if (!actions || !actions->reject) return;
        // Rejecting all passes no instructions, even where the user has typed some for one of the
        // calls.
        for (const auto& id : ids) actions->reject(id, std::nullopt);
      });
    });
    rejectAll->setEnabled(open);
    header->addWidget(rejectAll);
    auto* approveAll = new ui::VadavuvButton(l10n::uiText(l10n::ChatText::chatApproveAll), card);
    approveAll->setObjectName(QStringLiteral("agentChatApproveAll"));
    approveAll->setOnPressed([self, actions, ids] {
      QTimer::singleShot(0, self, [actions, ids] {
        if (!actions || !actions->approve) return;
        for (const auto& id : ids) actions->approve(id);
      });
    });
    approveAll->setEnabledInput(open);
    header->addWidget(approveAll);
  }
  return header;
}

// Makes the chevron that opens or closes one section. The map is captured by reference, so it must
// be one of this object's members and never a local one; the key is copied.
QWidget* MessageToolCards::foldButton(std::map<QString, bool>& folds, const QString& key, bool open, const QString& name,
                                      const QString& tooltip, QWidget* parent) {
  auto* button = new ui::VadavuvIconButton(open ? ui::LucideIcon::chevronUp : ui::LucideIcon::chevronDown, 14, true, parent);
  button->setObjectName(name);
  button->setTooltipText(tooltip);
  button->setOnPressed([this, &folds, key] {
    // The click flips the stored value and does not use the open argument, which only picks the
    // icon. A key not yet in the map counts as false, so the first click opens the section.
    afterClick([&folds, key] { folds[key] = !folds[key]; });
  });
  return button;
}

// One waiting call: its name and description, its parameters when expanded, then the decision.
QWidget* MessageToolCards::approvalCall(const PendingToolCall& call, bool open, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  const QString id = call.id;
  auto* callCard = new chat_parts::Bubble(theme.colorScheme.surface, parent, theme.colorScheme.outlineVariant);
  callCard->setObjectName(QStringLiteral("agentChatApproval_") + id);
  auto* callColumn = new QVBoxLayout(callCard);
  callColumn->setContentsMargins(10, 8, 10, 8);
  callColumn->setSpacing(6);
  auto* top = new QHBoxLayout;
  auto* titles = new QVBoxLayout;
  auto* name = chat_parts::selectableLabel(toolDisplayName(call.toolName), theme.labelLarge, theme.colorScheme.onSurface, callCard);
  name->setObjectName(QStringLiteral("agentChatApprovalName"));
  titles->addWidget(name);
  if (call.description) titles->addWidget(chat_parts::selectableLabel(*call.description, theme.labelSmall, theme.colorScheme.onSurfaceVariant, callCard));
  top->addLayout(titles, 1);
  // Looking up an unknown id adds it as false, so a new call starts folded.
  const bool expanded = expandedCalls_[id];
  top->addWidget(foldButton(expandedCalls_, id, expanded, QStringLiteral("agentChatApprovalDetails"),
                            l10n::uiText(l10n::ChatText::chatToolCallDetails), callCard));
  callColumn->addLayout(top);
  if (expanded && !call.arguments.empty()) addApprovalParameters(callColumn, call, callCard);
  // The instructions field replaces the buttons only while the call can still be decided. If the
  // answer is stopped in the middle of a rejection, the card goes back to the buttons, now
  // disabled.
  if (!rejectingCalls_[id] || !open) {
    addApprovalButtons(callColumn, id, open, callCard);
  } else {
    addRejectInstructions(callColumn, id, callCard);
  }
  return callCard;
}

// The call's arguments, as a query summary or as JSON, with copy and view buttons.
void MessageToolCards::addApprovalParameters(QVBoxLayout* callColumn, const PendingToolCall& call, QWidget* callCard) {
  const auto& theme = ui::currentTheme();
  // The copy button acts within the click and without a timer, so a guarded pointer checks that
  // the view still exists before the snackbar is shown on it.
  QPointer<QWidget> self(context_.view);
  const QString id = call.id;
  auto* paramsRow = new QHBoxLayout;
  paramsRow->addWidget(chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatParameters), theme.labelMedium, theme.colorScheme.onSurface, callCard), 1);
  auto* copy = new ui::VadavuvIconButton(ui::LucideIcon::copy, 14, true, callCard);
  copy->setObjectName(QStringLiteral("agentChatCopyArguments"));
  copy->setTooltipText(l10n::uiText(l10n::ChatText::chatCopyArguments));
  // The text to copy is fixed when the card is built and is the same in both views. It does not
  // pass through withVisibleDirectionControls, unlike the arguments shown below.
  const QString args = formatJsonData(call.arguments);
  copy->setOnPressed([self, args] {
    chat_parts::copyToClipboard(args);
    if (self) ui::showVadavuvSuccessSnackbar(self, l10n::uiText(l10n::ChatText::chatCopied), l10n::uiText(l10n::ChatText::chatArgumentsCopied));
  });
  paramsRow->addWidget(copy);
  const bool raw = rawJson_[id];
  // Icon and tooltip stand for the view a click leads to, not for the one on screen.
  auto* view = new ui::VadavuvIconButton(raw ? ui::LucideIcon::eye : static_cast<ui::LucideIcon>(0xE093), 14, true, callCard);
  view->setObjectName(QStringLiteral("agentChatParametersView"));
  view->setTooltipText(raw ? l10n::uiText(l10n::ChatText::chatShowFormatted) : l10n::uiText(l10n::ChatText::chatShowRawJson));
  view->setOnPressed([this, id] { afterClick([this, id] { rawJson_[id] = !rawJson_[id]; }); });
  // The label is at index 0 and the copy button at 1, so inserting at 1 puts the view switch
  // between them.
  paramsRow->insertWidget(1, view);
  callColumn->addLayout(paramsRow);
  // The metric query reads as a summary, a program as its lines, unless the user asks for the JSON.
  if (!raw && isVadavuvQueryTool(call.toolName)) {
    callColumn->addWidget(new VadavuvQueryParameterVisualizerWidget(withVisibleDirectionControls(call.arguments), callCard));
  } else {
    // As JSON when the user asks for it.
    callColumn->addWidget(argumentsView(raw ? QString() : call.toolName, call.arguments, callCard));
  }
}

// Reject, approve and "approve and don't ask again".
void MessageToolCards::addApprovalButtons(QVBoxLayout* callColumn, const QString& id, bool open, QWidget* callCard) {
  const auto& theme = ui::currentTheme();
  QWidget* self = context_.view;
  const AgentMessageActions* actions = context_.actions;
  auto* buttons = new QHBoxLayout;
  auto* reject = new ui::VadavuvButtonDestructive(l10n::uiText(l10n::ChatText::chatReject), callCard);
  reject->setObjectName(QStringLiteral("agentChatReject"));
  reject->setIcon(ui::LucideIcon::triangleAlert);
  // This first press sends no decision. It only marks the call as being rejected, and the redraw
  // then brings addRejectInstructions, whose confirm button calls the reject action.
  reject->setOnPressed([this, id] { afterClick([this, id] { rejectingCalls_[id] = true; }); });
  auto* approve = new ui::VadavuvButton(l10n::uiText(l10n::ChatText::chatApprove), callCard);
  approve->setObjectName(QStringLiteral("agentChatApprove"));
  approve->setIcon(ui::LucideIcon::check);
  // Nothing is redrawn from here, unlike with the reject button: the handler only passes the id to
  // the approve action. It captures no this, just copied values.
  approve->setOnPressed([self, actions, id] {
    // The card goes with the decision; the click finishes first.
    QTimer::singleShot(0, self, [actions, id] {
      if (actions && actions->approve) actions->approve(id);
    });
  });
  reject->setEnabled(open);
  approve->setEnabledInput(open);
  buttons->addWidget(reject, 1);
  buttons->addWidget(approve, 1);
  callColumn->addLayout(buttons);
  auto* always = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::ChatText::chatApproveAlways), callCard);
  always->setObjectName(QStringLiteral("agentChatApproveDontAsk"));
  always->setOnPressed([self, actions, id] {
    // Deferred for the same reason as the plain approval, and dropped if the view goes before the
    // timer fires.
    QTimer::singleShot(0, self, [actions, id] {
      if (actions && actions->approveAndDontAskAgain) actions->approveAndDontAskAgain(id);
    });
  });
  always->setEnabled(open);
  // The outlined button draws no disabled state of its own.
  if (!open) always->setTextColor(ui::withOpacity(theme.colorScheme.onSurface, 0.38));
  callColumn->addWidget(always);
}

// Rejecting: the optional instructions for the assistant, with cancel and confirm.
void MessageToolCards::addRejectInstructions(QVBoxLayout* callColumn, const QString& id, QWidget* callCard) {
  const auto& theme = ui::currentTheme();
  const AgentMessageActions* actions = context_.actions;
  callColumn->addWidget(chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatInstructionsOptional), theme.labelMedium,
                                  theme.colorScheme.onSurface, callCard));
  auto* field = new QPlainTextEdit(callCard);
  field->setObjectName(QStringLiteral("agentChatRejectInstructions"));
  field->setPlaceholderText(l10n::uiText(l10n::ChatText::chatRejectHint));
  // Text typed earlier comes back after a redraw, and also after cancelling and pressing reject
  // again, since cancel leaves instructions_ alone. It is set before the signal is connected, so
  // filling the field does not count as an edit.
  field->setPlainText(instructions_[id]);
  // Room for two lines plus 16 for the frame and margins: a line spacing of 18 gives a height of
  // 52.
  field->setFixedHeight(field->fontMetrics().lineSpacing() * 2 + 16);
  // Each edit is stored right away, because a redraw replaces the field and would otherwise lose
  // the text.
  QObject::connect(field, &QPlainTextEdit::textChanged, context_.view, [this, field, id] { instructions_[id] = field->toPlainText(); });
  callColumn->addWidget(field);
  // The field is not on screen while the card is still being built, so it takes the focus on the
  // next turn of the event loop. The timer belongs to the field and is dropped with it.
  QTimer::singleShot(0, field, [field] { field->setFocus(); });
  auto* buttons = new QHBoxLayout;
  auto* cancel = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::CommonText::cancelLabel), callCard);
  cancel->setObjectName(QStringLiteral("agentChatRejectCancel"));
  cancel->setOnPressed([this, id] { afterClick([this, id] { rejectingCalls_[id] = false; }); });
  auto* confirm = new ui::VadavuvButtonDestructive(l10n::uiText(l10n::ChatText::chatReject), callCard);
  confirm->setObjectName(QStringLiteral("agentChatRejectConfirm"));
  confirm->setOnPressed([this, actions, id] {
    QTimer::singleShot(0, context_.view, [this, actions, id] {
      // The text is read from the map and not from the field, which may be gone by now. Outer
      // spaces are cut, so "  too broad " is sent as "too broad", and a text of nothing but spaces
      // is sent as no instructions.
      const QString text = instructions_[id].trimmed();
      if (actions && actions->reject) actions->reject(id, text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    });
  });
  buttons->addWidget(cancel, 1);
  buttons->addWidget(confirm, 1);
  callColumn->addLayout(buttons);
}

// The head row is always built; the details and the query box depend on the fold state kept under
// this result's index. For a template result the finished card is wrapped in a holder with a
// preview above it.
QWidget* MessageToolCards::toolResult(const AgentToolResult& result, int index, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* card = new chat_parts::Bubble(theme.colorScheme.surfaceContainerLow, parent, theme.colorScheme.outlineVariant);
  card->setObjectName(QStringLiteral("agentChatToolResult"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 6, 6, 6);
  column->setSpacing(4);
  auto* row = new QHBoxLayout;
  auto* mark = chat_parts::selectableLabel(result.success ? QStringLiteral("✓") : QStringLiteral("✕"), theme.labelLarge,
                         result.success ? QColor(0xFF2E7D32) : theme.colorScheme.error, card);
  mark->setObjectName(result.success ? QStringLiteral("agentChatToolResultOk") : QStringLiteral("agentChatToolResultFailed"));
  row->addWidget(mark, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->addWidget(chat_parts::selectableLabel(result.toolName, theme.labelMedium, theme.colorScheme.onSurface, card));
  if (result.messageToUser && !result.messageToUser->isEmpty()) {
    auto* message = chat_parts::selectableLabel(*result.messageToUser, theme.labelSmall, theme.colorScheme.onSurfaceVariant, card);
    // Only about two lines of the message show in the head row: a line spacing of 15 caps it at
    // 32.
    message->setMaximumHeight(message->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(message);
  }
  // The notice is in the head row, so the user learns of a cut result without opening the details.
  if (isCutToolValue(result.result)) {
    auto* cut = chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatResultCut), theme.labelSmall,
                             QColor(0xFFFB8C00), card);
    cut->setObjectName(QStringLiteral("agentChatToolResultCut"));
    texts->addWidget(cut);
  }
  // Warnings are counted here even while the query box is folded, for tools whose name contains
  // "query" in any case.
  if (result.toolName.toLower().contains(QStringLiteral("query")) && result.metadata) {
    const auto warnings = result.metadata->find("validationWarnings");
    if (warnings != result.metadata->end() && warnings->is_array() && !warnings->empty()) {
      texts->addWidget(chat_parts::selectableLabel(QStringLiteral("%1 warnings").arg(warnings->size()), theme.labelSmall, QColor(0xFFFB8C00), card));
    }
  }
  row->addLayout(texts, 1);
  // Fold state goes by position in the message, so a result keeps its state only while its index
  // stays the same.
  const QString key = QString::number(index);
  const bool open = expandedResults_[key];
  row->addWidget(foldButton(expandedResults_, key, open, QStringLiteral("agentChatToolResultDetails"),
                            l10n::uiText(l10n::ChatText::chatToolCallDetails), card),
                 0, Qt::AlignTop);
  const QString lowerName = result.toolName.toLower();
  const bool queryDetails = lowerName.contains(QStringLiteral("query")) && result.metadata.has_value();
  // This can be true only when the result has metadata, which the query box at the end relies on:
  // it dereferences the optional without another check.
  const bool sqlOpen = lowerName.contains(QStringLiteral("sql")) && queryDetails && expandedQueries_[key];
  if (lowerName.contains(QStringLiteral("sql")) && result.metadata) {
    row->addWidget(foldButton(expandedQueries_, key, sqlOpen, QStringLiteral("agentChatToolResultQuery"),
                              l10n::uiText(l10n::ChatText::chatToggleSqlDetails), card),
                   0, Qt::AlignTop);
  }
  column->addLayout(row);
  if (open) {
    column->addWidget(chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatToolCallInformation), theme.labelMedium, theme.colorScheme.onSurface, card));
    column->addWidget(chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatToolName) + result.toolName, theme.labelSmall, theme.colorScheme.onSurfaceVariant, card));
    column->addWidget(chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatStatus) + (result.success ? l10n::uiText(l10n::CommonText::successTitle) : l10n::uiText(l10n::ChatText::chatStatusFailed)),
                                theme.labelSmall, result.success ? QColor(0xFF2E7D32) : theme.colorScheme.error, card));
    column->addWidget(chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatExecutedAt) + isoText(result.timestamp), theme.labelSmall,
                                theme.colorScheme.onSurfaceVariant, card));
    // Missing and empty arguments both give an empty text here, which leaves out the arguments
    // section.
    const QString args = result.arguments && !result.arguments->empty() ? formatJsonData(*result.arguments) : QString();
    if (!args.isEmpty()) {
      auto* argsRow = new QHBoxLayout;
      argsRow->setSpacing(4);
      argsRow->addWidget(chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatToolArguments), theme.labelMedium, theme.colorScheme.onSurface, card));
      // The character is a glyph of the icon font, so the label needs the font set on the next
      // line to draw it.
      auto* info = chat_parts::selectableLabel(QString(QChar(char16_t(0xE0F9))), theme.labelMedium, theme.colorScheme.onSurfaceVariant, card);
      info->setFont(ui::lucideFont(12));
      info->setToolTip(l10n::uiText(l10n::ChatText::chatTemporaryAccess));
      argsRow->addWidget(info);
      argsRow->addStretch(1);
      column->addLayout(argsRow);
      column->addWidget(argumentsView(result.toolName, *result.arguments, card));
    }
    // A null result is left out when the call has arguments and shown when it has none, so that
    // the details are not left without any data. An empty but present arguments object counts as
    // having them.
    if (!result.result.is_null() || !result.arguments) {
      const QString text = formatJsonData(result.result);
      // A result whose formatted text equals that of the arguments is not shown a second time.
      if (text != args) {
        column->addWidget(chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatToolResult), theme.labelMedium, theme.colorScheme.onSurface, card));
        column->addWidget(new BoundedTextBox(withVisibleDirectionControls(text), QStringLiteral("agentChatToolResultJson"), 200, card));
      }
    }
    if (result.error) {
      column->addWidget(chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatErrorColon), theme.labelMedium, theme.colorScheme.error, card));
      // The error passes through the same bounded box as the result, so a very long one is also
      // cut with a way to show it all.
      column->addWidget(new BoundedTextBox(withVisibleDirectionControls(*result.error), QStringLiteral("agentChatToolError"), 200, card,
                                           ui::withOpacity(theme.colorScheme.error, 0.08)));
    }
    if (result.metadata && !result.metadata->empty()) {
      column->addWidget(chat_parts::selectableLabel(l10n::uiText(l10n::ChatText::chatAdditionalMetadata), theme.labelMedium, theme.colorScheme.onSurface, card));
      column->addWidget(new BoundedTextBox(withVisibleDirectionControls(formatJsonData(*result.metadata)), QStringLiteral("agentChatToolMetadata"), 150, card));
    }
  }
  // The query box depends on its own fold and can be open while the other details are closed.
  if (sqlOpen) column->addWidget(queryDetailsBox(*result.metadata, card));
  // Other results end here with the bare card; what follows is only for a template preview.
  if (!isTemplatePreviewResult(result)) return card;
  // A template widget the assistant created: its live preview above the card.
  try {
    const QString widgetId = jsonString(result.result, "widget_id");
    QString title = jsonString(result.result, "widget_name");
    if (title.isEmpty()) title = l10n::uiText(l10n::ChatText::chatTrainingTemplate);
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("agentChatTemplatePreview"));
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    // A result without a widget id still gets a preview, under a fixed id for the view.
    stack->addWidget(embeds_.widgetView(widgetId.isEmpty() ? QStringLiteral("template_preview") : widgetId,
                                     templatePreviewSpec(widgetId, title, QDateTime::currentDateTime()), holder));
    // The card was made as a child of the outer parent, so it moves into the holder, which is what
    // the caller now receives and places.
    card->setParent(holder);
    stack->addWidget(card);
    return holder;
  } catch (const std::exception& e) {
    // A preview that cannot be built is logged and does not cost the user the result: the card is
    // returned alone.
    getLogger().error(QStringLiteral("Error building training template preview"), QString::fromUtf8(e.what()));
    return card;
  }
}

// The name has to match exactly, with no "mcp." prefix taken off and no change of case. Success
// and an object as result are checked before the lookup, and a widget_type that is not a string
// counts as no match rather than throwing.
bool isTemplatePreviewResult(const AgentToolResult& result) {
  if (result.toolName != QLatin1String("create_or_update_dashboard_widget") || !result.success || !result.result.is_object()) return false;
  const auto type = result.result.find("widget_type");
  return type != result.result.end() && type->is_string() && type->get<std::string>() == "trainingSessionTemplate";
}

// Describes one widget at the origin, 4 wide and 3 high. The time comes in as an argument, so the
// default range depends on the caller's clock and the same input gives the same range.
Json templatePreviewSpec(const QString& widgetId, const QString& title, const QDateTime& now) {
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = widgetId;
  spec.title = title;
  spec.kind = ui::WidgetKind::visualization;
  spec.layout.x = 0;
  spec.layout.y = 0;
  spec.layout.z = 0;
  spec.layout.width = 4;
  spec.layout.height = 3;
  ui::EntitySelectionData data;
  data.source = QStringLiteral("templates");
  // The widget's own id is also the one selected entity, which is how the view is pointed at the
  // template just created.
  data.entityIds = std::vector<QString>{widgetId};
  spec.data = data;
  spec.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::trainingSessionTemplate);
  spec.timeRange = ui::VadavuvTimeRange::defaultTimeRange(now);
  return spec.toMap();
}

}  // namespace vadavuv::assistant
