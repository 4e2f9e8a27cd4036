// The widgets a message embeds: their cards, their actions and the cards of what cannot be drawn.
#include "features/assistant/screens/agent_message_parts.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "l10n/number_format.h"
#include "features/assistant/screens/agent_chat_parts.h"
#include "features/assistant/model/stored_values.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/screens/chat_spinner.h"

#include "features/assistant/screens/agent_attachment_picker.h"
#include "features/assistant/screens/embedded_content.h"
#include "features/assistant/screens/query_parameter_visualizer.h"

#include "common_components/ai/skeleton_shimmer.h"
#include "common_components/json_highlighted_widget/json_highlighted_widget.h"
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/script_texts.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "utils/util.h"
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

namespace vadavuv::assistant {

namespace {

// How one kind of error card looks: its colour and icon, its type sizes, the gap between its two
// lines, the margin above and below it and the padding inside.
struct ErrorCardLook {
  // Has no default worth drawing: a default QColor is invalid, so each function that makes a look
  // must set it.
  QColor colour;
  ui::LucideIcon glyph = ui::LucideIcon::circleAlert;
  int iconSize = 20;
  // Empty means the theme's own heading size; a value replaces it.
  std::optional<qreal> headingSize;
  qreal detailSize = 12;
  int detailGap = 4;
  int margin = 8;
  int padding = 12;
};

ErrorCardLook redCard() {
  ErrorCardLook look;
  // Read from the theme at each call, so a card built after a theme change has the new colour.
  look.colour = ui::currentTheme().colorScheme.error;
  return look;
}

// A warning rather than a failure: an embed that is missing or too large to draw.
ErrorCardLook orangeCard() {
  ErrorCardLook look;
  // A fixed colour, unlike the red card's, so it is the same in every theme.
  look.colour = QColor(0xFFFB8C00);
  look.glyph = ui::LucideIcon::triangleAlert;
  return look;
}

// A card tinted with its colour: an icon beside its bold heading and the detail below it.
QWidget* errorCard(const ErrorCardLook& look, const QString& name, const QString& headingText, const QString& detailText,
                   QWidget* parent) {
  const auto& theme = ui::currentTheme();
  // The margin belongs to this outer widget because the card paints its own background; a margin
  // inside the card would be tinted too. The holder is what is returned, while the name the caller
  // gives goes to the card inside it.
  auto* holder = new QWidget(parent);
  holder->setObjectName(QStringLiteral("agentChatErrorCardMargin"));
  auto* outer = new QVBoxLayout(holder);
  outer->setContentsMargins(0, look.margin, 0, look.margin);
  auto* card = new chat_parts::Bubble(ui::withOpacity(look.colour, 0.1), holder, look.colour);
  card->setObjectName(name);
  outer->addWidget(card);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(look.padding, look.padding, look.padding, look.padding);
  row->setSpacing(8);
  auto* icon = new ui::VadavuvIcon(look.glyph, look.iconSize, card);
  icon->setObjectName(QStringLiteral("agentChatWidgetErrorIcon"));
  icon->setColor(look.colour);
  row->addWidget(icon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(look.detailGap);
  // The size is optional but the weight is not: the heading is set to 700 in either case.
  const ui::TextStyle headingStyle = look.headingSize ? theme.labelLarge.withSize(*look.headingSize) : theme.labelLarge;
  auto* heading = chat_parts::selectableLabel(headingText, headingStyle.withWeight(700), theme.colorScheme.onSurface, card);
  heading->setObjectName(QStringLiteral("agentChatWidgetErrorTitle"));
  texts->addWidget(heading);
  auto* detail = chat_parts::selectableLabel(detailText, theme.bodyMedium.withSize(look.detailSize), theme.colorScheme.onSurface, card);
  detail->setObjectName(QStringLiteral("agentChatWidgetErrorDetail"));
  texts->addWidget(detail);
  row->addLayout(texts, 1);
  return holder;
}

// A prompt's own padding, bounded: a side past this would push the question out of the chat.
constexpr double kMaxPromptPadding = 256;

// No padding stays "none" and is passed on as such. A side out of range throws, and
// questionPrompt, which calls this inside its try block, draws an error card with the message.
std::optional<QMargins> promptMargins(const std::optional<QuestionPromptPadding>& padding) {
  if (!padding) return std::nullopt;
  for (const double side : {padding->left, padding->top, padding->right, padding->bottom}) {
    // Written as a negated range on purpose: NaN fails every comparison, so it is refused here
    // too, which a test for "below 0 or above 256" would let through.
    if (!(side >= 0 && side <= kMaxPromptPadding)) {
      throw std::invalid_argument("padding " + QString::number(side).toStdString() + " is outside 0-256");
    }
  }
  // Rounded to whole pixels only after the check: 12.5 becomes 13, and 256 is still accepted.
  return QMargins(qRound(padding->left), qRound(padding->top), qRound(padding->right), qRound(padding->bottom));
}

// The cards drawn in place of what cannot be shown: a widget the text names but nobody
// registered (or a block that failed), and an embedded piece that failed (its text given).
QWidget* widgetParseErrorCard(const QString& id, const QString& error, QWidget* parent) {
  return errorCard(redCard(), QStringLiteral("agentChatWidgetError"), l10n::uiText(l10n::ChatText::chatWidgetParseError) + id, error, parent);
}

QWidget* embeddedContentErrorCard(const QString& text, QWidget* parent) {
  return errorCard(redCard(), QStringLiteral("agentChatEmbeddedError"), l10n::uiText(l10n::ChatText::chatEmbeddedContentErrorTitle), text, parent);
}

}  // namespace

// After this, registry_ is not null, so the other methods use it without a test. With the chat's
// registry, ids registered by one message can be found by another; with a private one, only by
// this message.
MessageEmbeds::MessageEmbeds(const MessageViewContext& context, std::shared_ptr<MarkdownWidgetRegistry> registry)
    : context_(context), registry_(registry ? std::move(registry) : std::make_shared<MarkdownWidgetRegistry>()) {}

// The view's address is the owner key for everything registered here, so one call gives it all up.
MessageEmbeds::~MessageEmbeds() { registry_->release(context_.view); }

// First half of a rebuild, called while the old content still exists. Detached cards belong to
// nobody but views_ until widgetView gives them a parent again or endRebuild deletes them. Cards
// inside `kept` are left alone, because that part moves to the new content as a whole.
void MessageEmbeds::beginRebuild(const QWidget* kept) {
  for (auto& [id, view] : views_) {
    if (view && !(kept && kept->isAncestorOf(view))) view->setParent(nullptr);
  }
  // Everything is given up and registered again as the content is rebuilt, so an id the message no
  // longer shows does not linger in the registry.
  registry_->release(context_.view);
}

// Second half of a rebuild: a card still without a parent was not asked for by the new content. It
// is deleted, and its entry goes with it so that no later lookup finds it.
void MessageEmbeds::endRebuild() {
  for (auto it = views_.begin(); it != views_.end();) {
    if (it->second && !it->second->parent()) {
      delete it->second.data();
      // erase returns the next entry; advancing an erased iterator would be undefined, which is
      // why the loop header has no increment.
      it = views_.erase(it);
    } else {
      ++it;
    }
  }
}

void MessageEmbeds::registerWidget(const QString& embedId, const Json& spec) { registry_->registerWidget(embedId, spec, context_.view); }

// Finds the specification in two steps: the one the piece carries, or else the one registered
// under its id. A piece that already failed is turned into an error card before either.
QWidget* MessageEmbeds::embeddedWidget(const BodyPiece& piece, QWidget* parent) {
  if (piece.error) {
    getLogger().error(QStringLiteral("Error processing embedded content: ") + *piece.error);
    return embeddedContentErrorCard(l10n::uiText(l10n::ChatText::chatEmbeddedContentErrorPrefix) + *piece.error, parent);
  }
  std::optional<Json> spec = piece.spec;
  if (spec) {
    // Registering it first lets a later piece name the same widget by id alone.
    registerWidget(piece.widgetId, *spec);
  } else {
    // Depends on what was registered so far, so a reference works only after the piece or message
    // that carries the object.
    spec = registry_->spec(piece.widgetId);
  }
  // The text names an embed nobody registered (or its object has not streamed in yet).
  if (!spec && !piece.fromBlock) return widgetParseErrorCard(piece.widgetId, l10n::uiText(l10n::ChatText::chatWidgetNotFoundDetail), parent);
  // A structured block without a specification gets here too, and widgetView draws its orange "not
  // registered" card; a reference in the text got the red card above.
  return widgetView(piece.widgetId, spec, parent);
}

QWidget* MessageEmbeds::questionPrompt(const BodyPiece& piece, QWidget* parent) {
  if (piece.error) {
    // The block's model could not be read.
    getLogger().error(QStringLiteral("Error processing structured question prompt block: ") + *piece.error);
    return embeddedContentErrorCard(l10n::uiText(l10n::ChatText::chatQuestionPromptErrorPrefix) + *piece.error, parent);
  }
  try {
    const AgentMessageActions* actions = context_.actions;
    // Copied for the click handler, since `piece` belongs to the shown body, which setMessage
    // replaces while the prompt may stay on screen.
    const QString prompt = piece.prompt;
    const QWidget* window = context_.view->window();
    // Widths from 1 to 599 count as narrow. A width of 0, from a window not laid out yet, does
    // not, and neither does 600.
    const bool narrow = window && window->width() > 0 && window->width() < 600;
    // The margins are worked out in this call, so a padding out of range lands in the outer catch
    // and the question is replaced by a card. The inner try is for later, when the click happens
    // and the outer one is long gone.
    return new chat_parts::QuestionPrompt(withVisibleDirectionControls(piece.text), [actions, prompt] {
      try {
        if (actions && actions->injectText) actions->injectText(prompt);
      } catch (const std::exception& e) {
        // The composer stays as it was; the click is not lost silently.
        getLogger().error(QStringLiteral("Error handling question prompt click"), QString::fromUtf8(e.what()));
      }
    }, narrow, promptMargins(piece.padding), parent);
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    getLogger().error(QStringLiteral("Error registering question prompt ") + piece.questionId, error);
    ErrorCardLook look = redCard();
    // A question takes little room in the text, so its error card is smaller than the usual red
    // one.
    look.iconSize = 16;
    look.headingSize = 12;
    look.detailSize = 11;
    look.margin = 4;
    return errorCard(look, QStringLiteral("agentChatQuestionError"),
                     l10n::uiText(l10n::ChatText::chatQuestionPromptErrorTitle).arg(piece.questionId), error, parent);
  }
}

// Passes the specification through a row of checks, each with its own card: present, version 2,
// not too long. Then it reuses a card built earlier for the same content, or builds one. The
// caller gets a widget in every case and puts it into its layout.
QWidget* MessageEmbeds::widgetView(const QString& embedId, const std::optional<Json>& spec, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  if (!spec) {
    // A reference to an embed this chat never registered: an orange card that names it.
    return errorCard(orangeCard(), QStringLiteral("agentChatWidgetError"),
                     l10n::uiText(l10n::ChatText::chatWidgetNotFoundTitle),
                     l10n::uiText(l10n::ChatText::chatWidgetNotRegistered).arg(embedId), parent);
  }
  ErrorCardLook registryLook = redCard();
  registryLook.detailGap = 8;
  registryLook.padding = 16;
  // Captures by reference, which holds only because it is called within this method and not kept
  // by a handler.
  const auto registryError = [&](const QString& error) {
    getLogger().error(QStringLiteral("Error registering widget ") + embedId, error);
    return errorCard(registryLook, QStringLiteral("agentChatWidgetError"), l10n::uiText(l10n::ChatText::chatWidgetErrorTitle).arg(embedId),
                     error, parent);
  };
  try {
    // Reading the version may itself throw; that and a version other than 2 end in the same error
    // card.
    const qint64 version = ui::normalizeVadavuvWidgetSpecVersionFromMap(*spec);
    if (version != 2) {
      throw FormatError("Unsupported widget schema version. Expected VadavuvWidgetSpecV2 with version: 2, got " +
                        std::to_string(version) + ".");
    }
  } catch (const std::exception& e) {
    return registryError(QString::fromUtf8(e.what()));
  }
  // Written out once for two uses: its length is the measure of size, and its text is part of the
  // key under which the card is kept.
  const QString dumped = QString::fromStdString(spec->dump());
  if (dumped.size() > kShownTextLimit) {
    // A view of so much (a table of 100,000 columns) would hold the window for seconds.
    return errorCard(orangeCard(), QStringLiteral("agentChatWidgetTooLarge"), l10n::uiText(l10n::ChatText::chatWidgetTooLargeTitle),
                     l10n::uiText(l10n::ChatText::chatWidgetTooLarge).arg(renderedWidgetDisplayName(embedId, *spec), l10n::formatGrouped(dumped.size())),
                     parent);
  }
  // Id and content together: a widget that changes under the same id gets a new card, while an
  // unchanged one is found again after a rebuild.
  const QString key = embedId + QChar(0x1F) + dumped;
  if (auto it = views_.find(key); it != views_.end() && it->second) {
    // Reusing the card spares drawing the widget anew and keeps its state, such as an opened
    // configuration. setParent hides a widget, so show has to follow.
    it->second->setParent(parent);
    it->second->show();
    return it->second;
  }
  auto* card = new chat_parts::Bubble(theme.colorScheme.surfaceContainerLow, parent, theme.colorScheme.outlineVariant);
  card->setObjectName(QStringLiteral("agentChatWidget"));
  // The cards share one object name; this property tells them apart.
  card->setProperty("embedId", embedId);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 8, 6, 8);
  column->setSpacing(6);
  auto* header = new QHBoxLayout;
  header->setSpacing(4);
  auto* titleLabel = new chat_parts::ElidedLabel(renderedWidgetDisplayName(embedId, *spec), card);
  titleLabel->setObjectName(QStringLiteral("agentChatWidgetTitle"));
  titleLabel->setFont(theme.labelMedium.font());
  header->addWidget(titleLabel, 1);
  // The body: the widget, or its specification as JSON while the configuration is shown.
  QWidget* view = nullptr;
  const AgentMessageActions* actions = context_.actions;
  if (actions && actions->widgetView) {
    try {
      // May return null as well as throw. Null leads to the plain label below, an exception to an
      // error card.
      view = actions->widgetView(*spec, card);
    } catch (const std::exception& e) {
      // The failure in the widget's place, said; the card is not kept, so a redraw tries again.
      delete card;
      return registryError(QString::fromUtf8(e.what()));
    }
  }
  if (view) {
    // Raises a low minimum but leaves a higher one: 120 becomes 180, 240 stays 240.
    view->setMinimumHeight(std::max(view->minimumHeight(), 180));
  } else {
    // Without a drawn widget the card still names its kind, taken from "view" at the top level or
    // else from "presentation".
    QString kind = jsonString(*spec, "view");
    if (kind.isEmpty() && spec->contains("presentation")) kind = jsonString((*spec)["presentation"], "view");
    view = chat_parts::selectableLabel(kind, theme.labelSmall, theme.colorScheme.onSurfaceVariant, card);
  }
  // The same text serves the configuration box and the copy button, so what is copied is what is
  // shown.
  const QString config = formatJsonData(*spec);
  // The handlers may run after a rebuild has deleted the card; guarded pointers let them notice.
  QPointer<QWidget> cardRef(card);
  QPointer<QWidget> viewRef(view);
  // A default that goes where the application sends it; a failure is logged and said in a toast.
  using Destination = std::function<void(const Json&, QWidget*)> ChatWidgetDestinations::*;
  const ChatWidgetDestinations destinations = actions ? actions->widgetDestinations : ChatWidgetDestinations{};
  // Makes the handler for one destination, chosen by a pointer to member. The chosen function is
  // copied into the handler, because `destinations` is a local that ends with this method.
  auto leadsTo = [cardRef, &destinations](Destination where, QString missing, QString logged, QString toast) {
    return [cardRef, go = destinations.*where, missing, logged, toast](const Json& widget) {
      if (!cardRef) return;
      try {
        // A destination the application did not set is thrown as an error, so it takes the same
        // path as a failing one: a log entry and a toast rather than a click without effect.
        if (!go) throw std::runtime_error(missing.toStdString());
        go(widget, cardRef);
      } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        // A log text ending in ": " is a prefix and gets the error appended; any other is a full
        // message, with the error passed beside it. Of the two defaults, the dashboard one is the
        // first kind and the explorer one the second.
        if (logged.endsWith(QLatin1String(": "))) {
          getLogger().error(logged + error);
        } else {
          getLogger().error(logged, error);
        }
        ui::showVadavuvErrorSnackbar(cardRef, l10n::uiText(l10n::CommonText::errorTitle), toast + error);
      }
    };
  };
  RenderedWidgetAction addToDashboard{QStringLiteral("add_to_dashboard"), l10n::uiText(l10n::ChatText::chatAddToDashboard),
                                      leadsTo(&ChatWidgetDestinations::addToDashboard, QStringLiteral("no dashboards to add to"),
                                              QStringLiteral("Error showing add to dashboard dialog: "), l10n::uiText(l10n::ScriptText::scriptErrorPrefix)),
                                      ui::LucideIcon::plus};
  // The last member is a condition: it holds only for a specification whose "type" is "graph".
  RenderedWidgetAction openInExplorer{QStringLiteral("open_in_explorer"), l10n::uiText(l10n::ChatText::chatOpenInExplorer),
                                      leadsTo(&ChatWidgetDestinations::openInExplorer, QStringLiteral("the metrics explorer is not available"),
                                              QStringLiteral("Error opening widget in explorer"),
                                              QStringLiteral("Failed to open widget in Explorer: ")),
                                      ui::LucideIcon::externalLink,
                                      [](const Json& widget) { return jsonString(widget, "type") == QLatin1String("graph"); }};
  // The configuration's box is made when first shown: most cards never show it.
  RenderedWidgetAction toggleConfig{QStringLiteral("toggle_config"), l10n::uiText(l10n::ChatText::chatToggleConfig), [cardRef, viewRef, config](const Json&) {
    if (!cardRef || !viewRef) return;
    // Searches direct children only, so a text box of the same name deeper in the drawn widget is
    // not mistaken for this one.
    auto* box = cardRef->findChild<QPlainTextEdit*>(QStringLiteral("agentChatWidgetConfig"), Qt::FindDirectChildrenOnly);
    if (!box) {
      // The cast is unchecked and relies on jsonBox making a QPlainTextEdit; if it made another
      // kind of widget, this line would have to change with it.
      box = static_cast<QPlainTextEdit*>(chat_parts::jsonBox(config, 400, cardRef));
      box->setObjectName(QStringLiteral("agentChatWidgetConfig"));
      // Hidden at first so that the test below reads true on the first click, and that click opens
      // the box.
      box->hide();
      cardRef->layout()->addWidget(box);
    }
    // isHidden tells whether this box itself was hidden, whereas isVisible would also be false
    // while a parent is not on screen. The view then gets the opposite state, so exactly one of
    // the two is shown.
    const bool showConfig = box->isHidden();
    box->setVisible(showConfig);
    viewRef->setVisible(!showConfig);
  }, static_cast<ui::LucideIcon>(0xE093)};
  const RenderedWidgetActionsConfig actionsConfig = actions ? actions->widgetActions : RenderedWidgetActionsConfig{};
  // Decided when the card is built; a reused card keeps the button form it was made with.
  const bool phone = ui::app_layout::isMobileSize(context_.view->window());
  for (const auto& action : actionsConfig.getAllActions(*spec, addToDashboard, openInExplorer, toggleConfig)) {
    auto* button = new ui::VadavuvIconButton(action.icon, 16, phone, card);
    button->setObjectName(QStringLiteral("agentChatWidgetAction_") + action.id);
    button->setTooltipText(action.tooltip);
    auto handler = action.onPressed;
    // A copy for the handler, since `spec` refers to the caller's object, which may be gone by the
    // time of the click.
    const Json widget = *spec;
    // After the click: an action may open a dialog or leave the page.
    QPointer<QWidget> self(context_.view);
    button->setOnPressed([self, handler, widget] {
      // Tied to the message view: if that is deleted before the event loop gets here, the action
      // is dropped.
      QTimer::singleShot(0, self, [handler, widget] {
        if (handler) handler(widget);
      });
    });
    header->addWidget(button);
  }
  auto* copy = new ui::VadavuvIconButton(ui::LucideIcon::copy, 16, phone, card);
  copy->setObjectName(QStringLiteral("agentChatWidgetCopy"));
  copy->setTooltipText(l10n::uiText(l10n::ChatText::chatCopyConfiguration));
  QPointer<QWidget> self(context_.view);
  copy->setOnPressed([config, self] {
    // Copies first, as that needs no widget; the notice follows only if the message view still
    // exists.
    chat_parts::copyToClipboard(config);
    if (self) ui::showVadavuvSuccessSnackbar(self, l10n::uiText(l10n::ChatText::chatCopied), l10n::uiText(l10n::ChatText::chatConfigurationCopied));
  });
  header->addWidget(copy);
  column->addLayout(header);
  column->addWidget(view);
  // Stored at the very end, after every exit with an error card, so only a finished card is found
  // on the next rebuild.
  views_[key] = card;
  return card;
}

}  // namespace vadavuv::assistant
