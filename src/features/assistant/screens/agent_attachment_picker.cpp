/*
 * Lets the user pick stored records of one kind at a time and hands the chosen ones to a callback,
 * in a popup beside a widget or in a page sheet. Choosing a kind loads its first page; the answer
 * fills loaded_, visible_ holds the rows to show, and refresh() rebuilds the list from that state.
 * The selection is kept apart from the list, by id, so it outlives a change of kind or search.
 * Handlers that may destroy the widget they were called from are put off with a zero timer.
 */
#include "features/assistant/screens/agent_attachment_picker.h"

#include "features/assistant/screens/agent_chat_search.h"
#include "features/search/domain/attachment_converter.h"

#include "l10n/number_format.h"
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/planning_texts.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/tags/tag_chip_squared.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::assistant {
namespace {

// Read from the theme at each call, so a chip built after a theme change gets the new colour.
QColor chipAccent() { return ui::currentTheme().colorScheme.primary; }

// Plain text format is forced because names and descriptions come from data: a title holding <b>
// shows those characters instead of turning bold.
QLabel* plainLabel(const QString& text, const ui::TextStyle& style, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(style.font());
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
  return label;
}

// The glyph is a code point of the icon font set here; in another font the same character would
// not draw the icon.
QLabel* iconLabel(char16_t glyph, qreal size, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(QString(QChar(glyph)), parent);
  label->setFont(ui::lucideFont(size));
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
  return label;
}

// Times are turned to local time before formatting, so a record made near midnight shows the day
// the user lived it on, not the UTC day.
QString dateText(const DateTime& value, const QWidget* context) {
  return ui::DateFormatHelper::formatDate(context, value.toLocal().toQDateTime());
}
QString dateTimeText(const DateTime& value, const QWidget* context) {
  return ui::DateFormatHelper::formatDateTimeWithSecondsWithoutListening(context, value.toLocal().toQDateTime());
}

// The application window's width, through popups and sheets opened over it.
int appWindowWidth(const QWidget* widget) {
  // window() stops at the nearest popup or sheet, so the loop goes on through each window's parent
  // until one has none. Without it a chip inside the 420 pixel popup would always take the narrow
  // layout meant for windows under 600.
  const QWidget* w = widget ? widget->window() : nullptr;
  while (w && w->parentWidget()) w = w->parentWidget()->window();
  // With no widget to ask, the answer is 1000, which the callers' test for less than 600 takes as
  // a wide window.
  return w ? w->width() : 1000;
}

char16_t kindIcon(AgentAttachmentType type) {
  switch (type) {
    case AgentAttachmentType::trainingSession: return 0xE038;
    case AgentAttachmentType::sleepData: return 0xE11E;
    case AgentAttachmentType::dailyActivity: return 0xE180;
    case AgentAttachmentType::widget: return 0xE1C1;
    case AgentAttachmentType::trainingSessionTemplate: return 0xE3A1;
    case AgentAttachmentType::plannedTrainingSession: return 0xE063;
  }
  // Reached only by a value outside the enumerators above; it gets the training session's icon.
  return 0xE038;
}

// A rounded box in one colour with an optional outline.
class Box : public QWidget {
 public:
  // An invalid or fully transparent border colour means no outline, which is how the picker's rows
  // are made.
  Box(QColor fill, QColor border, qreal radius, QWidget* parent)
      : QWidget(parent), fill_(std::move(fill)), border_(std::move(border)), radius_(radius) {}
  void setFill(QColor fill) {
    fill_ = std::move(fill);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half pixel inset puts the middle of the one pixel pen inside the widget: in a box 100
    // wide the path runs from 0.5 to 99.5 and the stroke covers 0 to 100, with nothing clipped at
    // the edges.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    p.fillPath(path, fill_);
    if (border_.isValid() && border_.alpha() > 0) {
      p.setPen(QPen(border_, 1));
      p.drawPath(path);
    }
  }

 private:
  QColor fill_, border_;
  qreal radius_;
};

// A row: a press anywhere toggles it.
class PickerRow : public Box {
 public:
  PickerRow(std::function<void()> toggle, QWidget* parent) : Box(Qt::transparent, QColor(), 6, parent), toggle_(std::move(toggle)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  // Acts on release, and only with the pointer still inside, so a press can be called off by
  // dragging away from the row.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && toggle_) {
      // The row goes with the redraw; the click finishes first.
      QTimer::singleShot(0, this, [t = toggle_] { t(); });
    }
  }

 private:
  std::function<void()> toggle_;
};

}  // namespace

// The order is a contract: the dropdown's labels are made from this list and chooseKind() takes
// the dropdown's index back into it. The last value says whether typed text is sent to the search
// (true) or matched against the rows already loaded (false).
std::vector<AttachmentPickerKind> attachmentPickerKinds() {
  using search::SearchDomain;
  // Made at each call: the labels follow the language in effect.
  return {
      {AgentAttachmentType::trainingSession, l10n::uiText(l10n::ChatText::chatKindTraining), SearchDomain::training, true},
      {AgentAttachmentType::sleepData, l10n::uiText(l10n::ChatText::chatKindSleep), SearchDomain::sleep, true},
      {AgentAttachmentType::dailyActivity, l10n::uiText(l10n::ChatText::chatKindActivity), SearchDomain::activity, true},
      {AgentAttachmentType::widget, l10n::uiText(l10n::ChatText::chatKindWidget), SearchDomain::widget, false},
      {AgentAttachmentType::trainingSessionTemplate, l10n::uiText(l10n::ChatText::chatKindTemplate), SearchDomain::template_, false},
      {AgentAttachmentType::plannedTrainingSession, l10n::uiText(l10n::ChatText::chatKindPlanned), SearchDomain::plannedSession, false},
  };
}

// Asks for one page of a single domain, so the offset counts rows of that domain alone and load()
// can step it by the page size.
search::SearchOptions attachmentPageOptions(search::SearchDomain domain, int offset) {
  search::SearchOptions options;
  options.domains = std::set<search::SearchDomain>{domain};
  options.includeTags = false;
  options.limit = kAttachmentPageSize;
  options.offset = offset;
  return options;
}

// as<>() gives null for another kind, so the first match decides. A training session without a
// sport type falls back to a general name, and a kind not listed here to its display name.
QString attachmentRowTitle(const AgentAttachment& a) {
  if (const auto* t = a.as<TrainingSessionAttachment>()) return t->sportType.value_or(l10n::uiText(l10n::ChatText::chatTrainingSession));
  if (a.as<SleepDataAttachment>()) return l10n::uiText(l10n::ChatText::chatSleepSession);
  if (a.as<DailyActivityAttachment>()) return l10n::uiText(l10n::ChatText::chatKindActivity);
  if (const auto* w = a.as<WidgetAttachment>()) return w->widgetName;
  if (const auto* t = a.as<TrainingSessionTemplateAttachment>()) return t->templateName;
  if (const auto* p = a.as<PlannedTrainingSessionAttachment>()) return p->sessionName;
  return a.getDisplayName();
}

// The small print under a row's title, in the order shown. Details that are missing, or zero where
// zero means nothing was measured, are left out rather than shown as 0; buildRow() puts the
// bullets between the rest, so no piece may bring its own.
QStringList attachmentRowSecondary(const AgentAttachment& a, const QWidget* context) {
  QStringList out;
  if (const auto* t = a.as<TrainingSessionAttachment>()) {
    out << dateTimeText(t->startTime, context);
    if (t->integration) out << *t->integration;
    if (t->distance && *t->distance > 0) out << l10n::formatFixed(*t->distance, 1) + QStringLiteral("m");
    if (t->durationMinutes && *t->durationMinutes >= 1) out << QString::number(*t->durationMinutes) + QStringLiteral(" min");
  } else if (const auto* s = a.as<SleepDataAttachment>()) {
    out << dateText(s->sleepStart, context);
    if (s->integration) out << *s->integration;
    if (s->sleepScore && *s->sleepScore > 0) out << l10n::uiText(l10n::ChatText::chatScore) + QString::number(*s->sleepScore);
    if (s->totalSleepMinutes && *s->totalSleepMinutes > 0) {
      // Divided as a double to keep the fraction: 450 minutes give 7.5 hours, where integer
      // division would give 7.
      out << l10n::uiText(l10n::ChatText::chatDurationHours).arg(l10n::formatFixed(double(*s->totalSleepMinutes) / 60.0, 1));
    }
  } else if (const auto* d = a.as<DailyActivityAttachment>()) {
    out << dateText(d->date, context);
    if (d->integration) out << *d->integration;
    if (d->caloriesBurned && *d->caloriesBurned > 0) out << QString::number(*d->caloriesBurned) + QStringLiteral(" kcal");
    if (d->steps && *d->steps >= 1) out << l10n::uiText(l10n::CommonText::searchResultSteps).arg(*d->steps);
  } else if (const auto* w = a.as<WidgetAttachment>()) {
    if (w->widgetType) out << *w->widgetType;
  } else if (const auto* t = a.as<TrainingSessionTemplateAttachment>()) {
    if (t->description && !t->description->isEmpty()) out << *t->description;
    if (t->workoutType) out << *t->workoutType;
  } else if (const auto* p = a.as<PlannedTrainingSessionAttachment>()) {
    out << dateText(p->scheduledDate, context);
    if (p->workoutType) out << *p->workoutType;
  }
  return out;
}

// Records tied to a moment are labelled by their date, since several chosen sessions would
// otherwise read alike; the other kinds go by name.
QString attachmentChipLabel(const AgentAttachment& a, const QWidget* context) {
  if (const auto* t = a.as<TrainingSessionAttachment>()) return dateTimeText(t->startTime, context);
  if (const auto* s = a.as<SleepDataAttachment>()) return dateText(s->sleepStart, context);
  if (const auto* d = a.as<DailyActivityAttachment>()) return dateText(d->date, context);
  return a.getDisplayName();
}

// Builds a fixed picture of one attachment. Without `onRemove` the chip has no cross and is for
// display only; without `label` it shows the attachment's preview text.
AgentAttachmentChip::AgentAttachmentChip(const AgentAttachment& attachment, std::function<void()> onRemove, bool showTooltip,
                                         std::optional<QString> label, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("agentAttachmentChip_") + attachment.id);
  const auto& theme = ui::currentTheme();
  const bool dark = theme.colorScheme.dark;
  // Measured on the application window rather than the chip, which has no final width yet while it
  // is being built.
  const bool narrow = appWindowWidth(parent) < 600;
  label_ = label ? *label : attachment.getPreviewText([this](const DateTime& d) { return dateText(d, this); });
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto* box = new Box(ui::withOpacity(chipAccent(), dark ? 0.18 : 0.12), ui::withOpacity(chipAccent(), dark ? 0.45 : 0.35), 4, this);
  row->addWidget(box);
  auto* inner = new QHBoxLayout(box);
  inner->setContentsMargins(narrow ? 8 : 6, narrow ? 4 : 2, narrow ? 8 : 6, narrow ? 4 : 2);
  inner->setSpacing(6);
  const QColor text = ui::withOpacity(theme.colorScheme.onSurface, dark ? 0.96 : 0.92);
  inner->addWidget(iconLabel(0xE12D, narrow ? 14 : 12, ui::withOpacity(theme.colorScheme.onSurface, dark ? 0.9 : 0.85), box));
  QFont f = theme.labelSmall.font();
  f.setPixelSize(narrow ? 12 : 11);
  f.setWeight(QFont::Medium);
  auto* caption = plainLabel(QString(), theme.labelSmall, text, box);
  caption->setObjectName(QStringLiteral("agentAttachmentChipLabel"));
  caption->setFont(f);
  // Only the drawn caption is cut, at 260 pixels; label_ keeps the full text, which the remove
  // button's tooltip uses.
  caption->setText(QFontMetrics(f).elidedText(label_, Qt::ElideRight, 260));
  inner->addWidget(caption);
  if (onRemove) {
    inner->addSpacing(-2);
    auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::x, narrow ? 12 : 10, true, box);
    remove->setObjectName(QStringLiteral("agentAttachmentChipRemove"));
    remove->setTooltipText(l10n::uiText(l10n::ChatText::chatRemoveAttachment).arg(label_));
    remove->setColor(ui::withOpacity(text, dark ? 0.85 : 0.8));
    // A small cross inside the chip, not a full touch target that would stretch it.
    remove->setFixedSize(narrow ? 18 : 14, narrow ? 18 : 14);
    // The chip goes with the removal; the click finishes first.
    remove->setOnPressed([this, onRemove] { QTimer::singleShot(0, this, onRemove); });
    inner->addWidget(remove);
  }
  if (showTooltip) setToolTip(attachment.getDisplayName());
}

// Builds the widgets once; later changes go through refresh() for the list and refreshSelection()
// for the chips and the attach button. The popup has its own title and close button and a list of
// fixed height, while the sheet lets the list take the height that is left.
AgentAttachmentPicker::AgentAttachmentPicker(Presentation presentation, ChatDomainSearch search,
                                             std::function<void(std::vector<AgentAttachment>)> onAttachmentsSelected,
                                             std::function<void()> close, QWidget* parent)
    : QWidget(parent),
      presentation_(presentation),
      domainSearch_(std::move(search)),
      onAttachmentsSelected_(std::move(onAttachmentsSelected)),
      close_(std::move(close)) {
  setObjectName(QStringLiteral("agentAttachmentPicker"));
  const auto& theme = ui::currentTheme();
  const bool popup = presentation_ == Presentation::popup;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, popup ? 8 : 0, 12, 12);
  column->setSpacing(8);
  if (popup) {
    auto* header = new QHBoxLayout;
    header->addWidget(plainLabel(l10n::uiText(l10n::ChatText::chatAttachDataTitle), theme.titleSmall, theme.colorScheme.onSurface, this), 1);
    auto* closeButton = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true, this);
    closeButton->setObjectName(QStringLiteral("attachmentPickerClose"));
    closeButton->setTooltipText(l10n::uiText(l10n::CommonText::commonClose));
    closeButton->setOnPressed([this] {
      // Closing may take the picker and this button with it, so it waits until the button's own
      // click handling has returned. The picker as context drops the call if it is already gone.
      QTimer::singleShot(0, this, [this] {
        if (close_) close_();
      });
    });
    header->addWidget(closeButton);
    column->addLayout(header);
  }
  QStringList labels;
  for (const auto& k : attachmentPickerKinds()) labels << k.label;
  // Starts at -1, with no kind chosen: kind_ stays empty, nothing is loaded and refresh() shows
  // the prompt to choose one.
  dropdown_ = new ui::VadavuvDropdownButton(labels, -1, l10n::uiText(l10n::ChatText::chatSelectDataType),
                                            popup ? std::nullopt : std::optional<QString>(l10n::uiText(l10n::ChatText::chatDataType)), std::nullopt, this);
  dropdown_->setObjectName(QStringLiteral("attachmentPickerType"));
  dropdown_->setOnChanged([this](int index) { chooseKind(index); });
  column->addWidget(dropdown_);
  searchRow_ = new QWidget(this);
  auto* searchColumn = new QVBoxLayout(searchRow_);
  searchColumn->setContentsMargins(0, 0, 0, 0);
  searchColumn->setSpacing(2);
  if (!popup) searchColumn->addWidget(plainLabel(l10n::uiText(l10n::PlanningText::planningSearch), theme.labelMedium, theme.colorScheme.onSurfaceVariant, searchRow_));
  search_ = new QLineEdit(searchRow_);
  search_->setObjectName(QStringLiteral("attachmentPickerSearch"));
  search_->setAccessibleName(l10n::uiText(l10n::PlanningText::planningSearch));
  search_->setClearButtonEnabled(true);
  searchColumn->addWidget(search_);
  // There is nothing to search before a kind is chosen; chooseKind() shows the row.
  searchRow_->hide();
  column->addWidget(searchRow_);
  debounce_ = new QTimer(this);
  debounce_->setSingleShot(true);
  // Each keystroke restarts the timer, so three letters typed 100 ms apart cause one search, 300
  // ms after the last of them.
  debounce_->setInterval(300);
  connect(debounce_, &QTimer::timeout, this, [this] {
    if (!kind_) return;
    // Already in lower case from onSearchChanged(), which is why the names and previews below are
    // lowered before they are compared.
    const QString text = lastSearch_;
    if (!kind_->searchesStore) {
      // The filter writes visible_ and leaves loaded_ whole, so a longer or shorter text is
      // matched against the full set again and not against the last matches.
      visible_.clear();
      for (const auto& a : loaded_) {
        const QString preview = a.getPreviewText([this](const DateTime& d) { return dateText(d, this); }).toLower();
        if (a.getDisplayName().toLower().contains(text) || preview.contains(text)) visible_.push_back(a);
      }
      refresh();
    } else {
      load(true, text);
    }
  });
  // textChanged fires for changes made by code as well as by typing, which is why chooseKind()
  // blocks signals when it clears the field.
  connect(search_, &QLineEdit::textChanged, this, [this] { onSearchChanged(); });

  selectedHeading_ = plainLabel(QString(), theme.labelMedium, theme.colorScheme.onSurface, this);
  selectedHeading_->setObjectName(QStringLiteral("attachmentPickerSelectedHeading"));
  selectedHeading_->hide();
  column->addWidget(selectedHeading_);
  if (popup) {
    // The popup wraps its chips in a bordered box.
    selectedBox_ = new Box(Qt::transparent, ui::withOpacity(theme.colorScheme.outline, 0.4), 6, this);
    // Here the box that is shown or hidden and the widget that holds the chips are one and the
    // same. In the sheet they differ: selectedBox_ is the scroll area and selectedRow_ the widget
    // inside it. refreshSelection() relies on selectedRow_ having a layout in both cases.
    selectedRow_ = selectedBox_;
    new ui::FlowLayout(selectedRow_, 6, 6);
    selectedRow_->layout()->setContentsMargins(6, 6, 6, 6);
  } else {
    // The sheet keeps them on one line that scrolls sideways.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    selectedRow_ = new QWidget(scroll);
    auto* row = new QHBoxLayout(selectedRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    scroll->setWidget(selectedRow_);
    scroll->setFixedHeight(44);
    selectedBox_ = scroll;
  }
  selectedBox_->setObjectName(QStringLiteral("attachmentPickerSelected"));
  selectedBox_->hide();
  column->addWidget(selectedBox_);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("attachmentPickerList"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(popup ? QFrame::HLine : QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  listArea_ = new QWidget(scroll_);
  listColumn_ = new QVBoxLayout(listArea_);
  listColumn_->setContentsMargins(0, 4, 0, 4);
  listColumn_->setSpacing(2);
  scroll_->setWidget(listArea_);
  if (popup) scroll_->setFixedHeight(260);
  // The stretch of 1 gives the sheet's list all spare height; the popup's list has its height
  // fixed and takes none.
  column->addWidget(scroll_, popup ? 0 : 1);

  attach_ = new ui::VadavuvButton(l10n::uiText(l10n::ChatText::chatAttach), this);
  attach_->setObjectName(QStringLiteral("attachmentPickerAttach"));
  // Attaching ends in closing the picker, so it too waits for the click to finish.
  attach_->setOnPressed([this] { QTimer::singleShot(0, this, [this] { attachSelected(); }); });
  if (popup) {
    column->addWidget(attach_, 0, Qt::AlignRight);
  } else {
    column->addWidget(attach_);
  }
  // These two come last because they write to the list, heading, chip row and button made above.
  refresh();
  refreshSelection();
}

AgentAttachmentPicker::~AgentAttachmentPicker() = default;

// Decides whether the list may offer a further page. A typed text rules it out, and so does a kind
// whose search is a filter over the loaded rows.
bool AgentAttachmentPicker::canLoadMore() const { return kind_ && kind_->searchesStore && search_->text().isEmpty(); }

// Switches the list to another kind and loads its first page. Choosing the kind already shown does
// nothing, so its rows are kept; the selection is not touched, so one message can carry records of
// several kinds.
void AgentAttachmentPicker::chooseKind(int index) {
  const auto kinds = attachmentPickerKinds();
  if (index < 0 || index >= int(kinds.size())) return;
  if (kind_ && kind_->type == kinds[size_t(index)].type) return;
  // Set before the dropdown is moved, so a call coming back with the same index would stop at the
  // check above.
  kind_ = kinds[size_t(index)];
  dropdown_->setCurrentIndex(index);
  loaded_.clear();
  visible_.clear();
  nextOffset_ = 0;
  hasMore_ = true;
  {
    // Without the blocker, clearing the field would run onSearchChanged() and redraw the list
    // halfway through the switch.
    const QSignalBlocker block(search_);
    search_->clear();
  }
  // A search still waiting was typed for the former kind; left running, it would be carried out on
  // the new one.
  debounce_->stop();
  search_->setPlaceholderText(l10n::uiText(l10n::ChatText::chatSearchKind).arg(kind_->label.toLower()));
  searchRow_->show();
  load(true, std::nullopt);
}

// Asks for one page and returns at once; the answer comes to the callback below. With `reset` the
// page replaces the loaded rows, otherwise it is added after them. Nothing happens before a kind
// is chosen.
void AgentAttachmentPicker::load(bool reset, std::optional<QString> searchQuery) {
  if (!kind_) return;
  if (reset) {
    nextOffset_ = 0;
    hasMore_ = true;
  }
  loading_ = true;
  error_.reset();
  // Drawn before the request goes out: an empty list turns to the loading notice, while rows
  // already there stay and only lose their button for more.
  refresh();
  // Copied because kind_ may have changed by the time the answer arrives; the callback compares
  // the two and drops an answer for a kind no longer shown.
  const AttachmentPickerKind kind = *kind_;
  const int offset = reset ? 0 : nextOffset_;
  auto task = chatDomainSearchTask(domainSearch_, attachmentPageOptions(kind.domain, offset), searchQuery);
  // The picker may be closed while the search runs, so the callback holds a pointer that turns
  // null instead of `this`.
  QPointer<AgentAttachmentPicker> self(this);
  askChatDomainSearch(page_, task, [self, reset, kind, searchQuery](std::optional<search::SearchResultSet> set, const QString& error) {
    // Only the latest load, of the kind shown now, counts.
    if (!self || !self->kind_ || self->kind_->type != kind.type) return;
    std::vector<AgentAttachment> page;
    QString failure = error;
    if (set) {
      getLogger().debug(search::domainName(kind.domain) + QStringLiteral(" search returned ") +
                        QString::number(set->getResultsForDomain(kind.domain).size()) + QStringLiteral(" results for query: ") +
                        searchQuery.value_or(QStringLiteral("null")));
      // A record that cannot be converted throws; it is caught here and shown like a failed
      // search, so loading_ does not stay set.
      try {
        page = search::searchResultsToAttachments(set->getResultsForDomain(kind.domain));
      } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
      }
    }
    if (!set || !failure.isEmpty()) {
      getLogger().error(QStringLiteral("Error loading domain data: ") + failure, failure);
      self->loading_ = false;
      // The user sees a general message; the details go to the log alone. loaded_ is left as it
      // was.
      self->error_ = l10n::uiText(l10n::ChatText::chatLoadFailed);
      self->refresh();
      return;
    }
    // A full page is the only sign that more may follow. When the rows end exactly on a page's
    // edge, the button for more is offered once again, the next page comes back empty and the
    // button then goes.
    const bool full = int(page.size()) >= kAttachmentPageSize;
    if (reset) {
      self->loaded_ = std::move(page);
      self->nextOffset_ = kAttachmentPageSize;
    } else {
      for (auto& a : page) self->loaded_.push_back(std::move(a));
      // Moves by the page size, not by the number of rows received, since the offset counts the
      // search's rows: pages start at 0, then one page size, then two.
      self->nextOffset_ += kAttachmentPageSize;
    }
    self->hasMore_ = full;
    self->visible_ = self->loaded_;
    self->loading_ = false;
    self->refresh();
  });
}

void AgentAttachmentPicker::onSearchChanged() {
  debounce_->stop();
  lastSearch_ = search_->text().toLower();
  if (lastSearch_.isEmpty()) {
    visible_ = loaded_;
    refresh();
    return;
  }
  debounce_->start();
  // The rows wait for the timer, but this redraw takes away the button for more at once, as
  // canLoadMore() is false while there is text.
  refresh();
}

// Sets a state rather than flipping it: an attachment already chosen is not added twice, and
// removing one that is not there changes nothing. Ids decide, as the copies held by rows and chips
// are separate objects.
void AgentAttachmentPicker::setSelected(const AgentAttachment& attachment, bool selected) {
  const auto it = std::find_if(selected_.begin(), selected_.end(), [&](const AgentAttachment& a) { return a.id == attachment.id; });
  if (selected && it == selected_.end()) selected_.push_back(attachment);
  if (!selected && it != selected_.end()) selected_.erase(it);
  // Both are needed: the chips and the button's count come from the first, the row's checkbox and
  // tint from the second.
  refreshSelection();
  refresh();
}

void AgentAttachmentPicker::attachSelected() {
  if (selected_.empty()) return;
  // A copy, because the popup empties selected_ before the callback receives the list.
  const auto chosen = selected_;
  if (presentation_ == Presentation::popup) {
    selected_.clear();
    refreshSelection();
  }
  if (onAttachmentsSelected_) onAttachmentsSelected_(chosen);
  if (close_) close_();
}

// Rebuilds the chips from selected_ and brings the heading, box and attach button into line with
// their number.
void AgentAttachmentPicker::refreshSelection() {
  const int n = int(selected_.size());
  selectedHeading_->setText(l10n::uiText(l10n::ChatText::chatSelectedCount).arg(n));
  selectedHeading_->setVisible(n > 0);
  selectedBox_->setVisible(n > 0);
  QLayout* flow = selectedRow_->layout();
  // takeAt() hands over the layout item but not its widget, so each is disposed of separately. The
  // widget is hidden first because deleteLater() leaves it alive until control returns to the
  // event loop, where it would be seen beside the new chips.
  while (QLayoutItem* item = flow->takeAt(0)) {
    if (item->widget()) {
      item->widget()->hide();
      item->widget()->deleteLater();
    }
    delete item;
  }
  for (const auto& a : selected_) {
    QPointer<AgentAttachmentPicker> self(this);
    // The chip keeps its own copy: a reference into selected_ would dangle once the vector is
    // changed.
    const AgentAttachment copy = a;
    flow->addWidget(new AgentAttachmentChip(a, [self, copy] {
      if (self) self->setSelected(copy, false);
    }, false, attachmentChipLabel(a, this), selectedRow_));
  }
  // Pushes the sheet's chips to the left. The stretch is a layout item without a widget, so the
  // loop above removes the old one and they do not pile up. The popup's flow layout fails the cast
  // and needs none.
  if (auto* row = qobject_cast<QHBoxLayout*>(flow)) row->addStretch(1);
  // With nothing chosen the popup keeps its button in place but disabled, while the sheet hides
  // it.
  if (presentation_ == Presentation::popup) {
    attach_->setLabel(n == 0 ? l10n::uiText(l10n::ChatText::chatAttach) : l10n::uiText(l10n::ChatText::chatAttachCount).arg(n));
    attach_->setEnabledInput(n > 0);
  } else {
    attach_->setLabel(l10n::uiText(l10n::ChatText::chatAttachCount).arg(n));
    attach_->setVisible(n > 0);
  }
  Q_EMIT stateChanged();
}

// Builds a row for the state of this moment. It is not updated later: a change of selection makes
// refresh() build a new one.
QWidget* AgentAttachmentPicker::buildRow(const AgentAttachment& a, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  const bool chosen = std::any_of(selected_.begin(), selected_.end(), [&](const AgentAttachment& s) { return s.id == a.id; });
  QPointer<AgentAttachmentPicker> self(this);
  const AgentAttachment copy = a;
  // Asks for the opposite of the state the row was drawn with, so a second call before the redraw
  // repeats the same request instead of undoing it.
  auto toggle = [self, copy, chosen] {
    if (self) self->setSelected(copy, !chosen);
  };
  auto* row = new PickerRow(toggle, parent);
  row->setObjectName(QStringLiteral("attachmentPickerRow_") + a.id);
  if (chosen) row->setFill(ui::withOpacity(theme.colorScheme.primaryContainer, 0.3));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(8);
  auto* check = new ui::VadavuvCheckbox(chosen, QString(), row);
  check->setObjectName(QStringLiteral("attachmentPickerCheck"));
  check->setOnChanged([self, copy](bool on) {
    // The picker is the timer's context, not the checkbox, which the redraw destroys.
    if (self) QTimer::singleShot(0, self, [self, copy, on] { if (self) self->setSelected(copy, on); });
  });
  layout->addWidget(check, 0, Qt::AlignTop);
  layout->addWidget(iconLabel(kindIcon(a.kind()), 16, theme.colorScheme.primary, row), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  auto* title = plainLabel(QString(), theme.bodyMedium, theme.colorScheme.onSurface, row);
  title->setObjectName(QStringLiteral("attachmentPickerRowTitle"));
  const QString full = attachmentRowTitle(a);
  // Cut to a width set by the presentation, as the final width of the row is not known before it
  // is laid out.
  title->setText(QFontMetrics(title->font()).elidedText(full, Qt::ElideRight, presentation_ == Presentation::popup ? 330 : 420));
  title->setToolTip(full);
  // Lets a press on the title reach the row beneath, so the whole row toggles.
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  texts->addWidget(title);
  const QStringList secondary = attachmentRowSecondary(a, this);
  Json tags = Json::array();
  // An attachment is of one kind, so at most one of these three lines finds tags; the others leave
  // the empty array alone.
  if (const auto* t = a.as<TrainingSessionAttachment>(); t && t->tags) tags = *t->tags;
  if (const auto* s = a.as<SleepDataAttachment>(); s && s->tags) tags = *s->tags;
  if (const auto* d = a.as<DailyActivityAttachment>(); d && d->tags) tags = *d->tags;
  if (!secondary.isEmpty() || (tags.is_array() && !tags.empty())) {
    auto* line = new QWidget(row);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* flow = new ui::FlowLayout(line, 4, 2);
    flow->setContentsMargins(0, 0, 0, 0);
    const QColor muted = theme.colorScheme.onSurfaceVariant;
    for (int i = 0; i < secondary.size(); ++i) {
      if (i > 0) flow->addWidget(plainLabel(QStringLiteral("•"), theme.labelSmall, muted, line));
      flow->addWidget(plainLabel(secondary[i], theme.labelSmall, muted, line));
    }
    if (tags.is_array() && !tags.empty()) {
      if (!secondary.isEmpty()) flow->addWidget(plainLabel(QStringLiteral(" • "), theme.labelSmall, muted, line));
      for (const auto& tag : tags) {
        // Tags are raw JSON, so their shape is checked as they are read: an entry that is not an
        // object is skipped, and a missing or non-text field reads as an empty string.
        if (!tag.is_object()) continue;
        const auto text = [&](const char* key) {
          const auto it = tag.find(key);
          return it != tag.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
        };
        // A custom name wins over the type code: with "Hills" as customName the chip says Hills,
        // and with null there it shows tagTypeCode. contains() must come first, as the library
        // does not allow [] on a const object for a key it lacks.
        const QString name = tag.contains("customName") && tag["customName"].is_string() ? text("customName") : text("tagTypeCode");
        flow->addWidget(new ui::TagChipSquared(text("color"), name, 1.0, {}, line));
      }
    }
    texts->addWidget(line);
  }
  layout->addLayout(texts, 1);
  return row;
}

// Throws the list away and rebuilds it from the current state. The order of the branches matters:
// no kind comes first, then an error, which hides rows already loaded, then loading, which shows
// only when there are no rows, then the empty notice and last the rows.
void AgentAttachmentPicker::refresh() {
  const auto& theme = ui::currentTheme();
  while (QLayoutItem* item = listColumn_->takeAt(0)) {
    if (item->widget()) {
      item->widget()->hide();
      // deleteLater() and not delete, since a redraw can start from a handler of a widget in this
      // very list.
      item->widget()->deleteLater();
    }
    delete item;
  }
  // Returns the layout so that a branch can add a widget of its own under the text.
  auto centred = [&](char16_t glyph, const QString& text, const QString& name) {
    auto* holder = new QWidget(listArea_);
    holder->setObjectName(name);
    auto* c = new QVBoxLayout(holder);
    c->addStretch(1);
    if (glyph) c->addWidget(iconLabel(glyph, 28, ui::withOpacity(theme.colorScheme.onSurfaceVariant, 0.5), holder), 0, Qt::AlignHCenter);
    auto* label = plainLabel(text, theme.bodyMedium, theme.colorScheme.onSurfaceVariant, holder);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    c->addWidget(label, 0, Qt::AlignHCenter);
    c->addStretch(1);
    listColumn_->addWidget(holder, 1);
    return c;
  };
  if (!kind_) {
    auto* c = centred(presentation_ == Presentation::popup ? 0xE1D2 : 0xE21E, l10n::uiText(l10n::ChatText::chatSelectADataType),
                      QStringLiteral("attachmentPickerPrompt"));
    if (presentation_ == Presentation::sheet) {
      auto* hint = plainLabel(l10n::uiText(l10n::ChatText::chatChooseDataType), theme.bodySmall,
                              theme.colorScheme.onSurfaceVariant, listArea_);
      hint->setAlignment(Qt::AlignCenter);
      // The layout holds a stretch, the icon, the text and a stretch, four items, so count() - 1
      // is 3 and the hint goes in before the closing stretch, staying centred with the rest.
      c->insertWidget(c->count() - 1, hint, 0, Qt::AlignHCenter);
    }
  } else if (error_) {
    auto* c = centred(0xE077, *error_, QStringLiteral("attachmentPickerError"));
    auto* retryButton = new ui::VadavuvButton(l10n::uiText(l10n::CommonText::commonRetry), listArea_);
    retryButton->setObjectName(QStringLiteral("attachmentPickerRetry"));
    retryButton->setOnPressed([this] { QTimer::singleShot(0, this, [this] { retry(); }); });
    // Joining this layout makes the button a child of the centred holder, so it goes away with the
    // holder at the next redraw.
    c->insertWidget(c->count() - 1, retryButton, 0, Qt::AlignHCenter);
  } else if (visible_.empty() && loading_) {
    centred(0xE10A, l10n::uiText(l10n::SettingsText::settingsLoadingDots), QStringLiteral("attachmentPickerLoading"));
  } else if (visible_.empty()) {
    // An empty result reads differently with a text in the field: nothing matched, rather than
    // nothing there.
    centred(0xE0F9, search_->text().isEmpty() ? l10n::uiText(l10n::ChatText::chatNoData) : l10n::uiText(l10n::ChatText::chatNoItems),
            QStringLiteral("attachmentPickerEmpty"));
  } else {
    for (const auto& a : visible_) listColumn_->addWidget(buildRow(a, listArea_));
    // Hidden while a page is on its way, so a second press cannot ask for the same offset again.
    if (canLoadMore() && hasMore_ && !loading_) {
      auto* more = new ui::VadavuvTextButton(l10n::uiText(l10n::ChatText::chatLoadMore), listArea_);
      more->setObjectName(QStringLiteral("attachmentPickerLoadMore"));
      more->setOnPressed([this] { QTimer::singleShot(0, this, [this] { loadMore(); }); });
      listColumn_->addWidget(more, 0, Qt::AlignHCenter);
    }
    // Takes up the height left over, so a few rows stay at the top instead of spreading out.
    listColumn_->addStretch(1);
  }
  Q_EMIT stateChanged();
}

// Opens the picker beside `anchor` and returns only when the popup has closed; the choice arrives
// through the callback before that. A null anchor opens nothing.
void AgentAttachmentPicker::showPopup(QWidget* anchor, ChatDomainSearch search,
                                      std::function<void(std::vector<AgentAttachment>)> onAttachmentsSelected) {
  if (!anchor) return;
  const auto& theme = ui::currentTheme();
  // Owned by the window: the chip may be rebuilt while the popup is open.
  QDialog popup(anchor->window(), Qt::Popup | Qt::FramelessWindowHint);
  popup.setObjectName(QStringLiteral("agentAttachmentPopup"));
  popup.setAttribute(Qt::WA_TranslucentBackground);
  auto* outer = new QVBoxLayout(&popup);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new Box(theme.colorScheme.surfaceContainerHigh, ui::withOpacity(theme.colorScheme.outline, 0.25), 12, &popup);
  outer->addWidget(frame);
  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(0, 0, 0, 0);
  // The popup lives on this function's stack, so the close callback holds a guarded pointer that
  // turns null with it.
  QPointer<QDialog> guard(&popup);
  auto* picker = new AgentAttachmentPicker(Presentation::popup, std::move(search), std::move(onAttachmentsSelected), [guard] {
    if (guard) guard->accept();
  }, frame);
  inner->addWidget(picker);
  popup.setFixedWidth(420);
  popup.adjustSize();
  // The height is settled before the position, because opening above the anchor needs it.
  const int h = std::min(520, popup.sizeHint().height());
  popup.resize(420, h);
  // Below the chip when it fits on the screen, else above it.
  QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
  const QRect screen = anchor->screen() ? anchor->screen()->availableGeometry() : QRect(0, 0, 1600, 1000);
  const QRect window = anchor->window()->geometry();
  // The nearer of the two lower edges counts, so the popup does not hang out of a window that ends
  // above the screen's edge.
  const int bottom = std::min(screen.bottom(), window.bottom());
  // With the edge at 900, an anchor 30 high at 860 and a popup 400 high, the top would be 894 and
  // the bottom 1294, so it moves to 860 - 400 - 4 = 456.
  if (at.y() + h > bottom) at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - h - 4);
  // Keeps the 420 pixels on the screen: where the right edge is 1919, an x of 1700 becomes 1499.
  // The inner max keeps the upper bound from falling below the lower one on a narrower screen,
  // which std::clamp does not allow.
  at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() - 420)));
  popup.move(at);
  // Runs its own event loop, which keeps `popup` and the picker inside it alive while the user
  // chooses.
  popup.exec();
}

// The same picker in a page sheet, whose options carry the title, so the picker adds no header of
// its own.
void AgentAttachmentPicker::showSheet(QWidget* context, ChatDomainSearch search,
                                      std::function<void(std::vector<AgentAttachment>)> onAttachmentsSelected) {
  ui::VadavuvPageSheetOptions options;
  options.title = l10n::uiText(l10n::ChatText::chatAttachDataTitle);
  ui::VadavuvDialog::showPageSheet(context, [search = std::move(search), callback = std::move(onAttachmentsSelected)](QDialog* sheet, QScrollArea*) -> QWidget* {
    QPointer<QDialog> guard(sheet);
    auto* picker = new AgentAttachmentPicker(Presentation::sheet, search, callback, [guard] {
      // The sheet closes with an empty value, as the chosen attachments have already gone out
      // through the callback.
      if (guard) ui::VadavuvDialog::closeSheetWith(guard, QVariant());
    });
    picker->setMinimumHeight(420);
    return picker;
  }, options);
}

}  // namespace vadavuv::assistant

#include "moc_agent_attachment_picker.cpp"
