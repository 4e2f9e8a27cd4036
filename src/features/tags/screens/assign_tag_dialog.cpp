/*
 * Builds the form that puts tag types on a date or a training session, and runs it in a dialog or,
 * at mobile size, a page sheet. The types read from the database become checkable cards; clicking
 * one changes the selection, from which the card ticks and the mobile chips are redrawn.
 * Confirming turns the selection into one row per type, stores the rows together and hands them
 * back as models. A refused or failed attempt returns nothing and leaves its reason in the form,
 * which then stays open. A second page of the same form creates a new type and reloads the cards
 * once it is saved.
 */
#include "features/tags/screens/assign_tag_dialog.h"

#include "data/table/database.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/data/tag_queries.h"
#include "features/tags/screens/add_tag_view.h"
#include "features/tags/screens/tag_texts.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/shell_texts.h"
#include "l10n/texts/tag_texts.h"
#include "utils/uuid.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/tags/tag_chip_squared.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace vadavuv::tags {

namespace {

// Returns the session's type with its first letter raised, so "running" gives "Running", and
// writes the formatted start into `when`. No such session, or a type that is not text, gives an
// empty string. `when` is left untouched unless start_time holds an integer, read as seconds since
// the epoch, so the caller passes in an empty string and tests it afterwards. A failing query
// throws to the caller.
QString sessionSummary(QWidget* context, db::Database& database, const QString& sessionId, QString* when) {
  const auto rows = database.select(QStringLiteral("SELECT type, start_time FROM training_sessions WHERE id = ?"), {sessionId});
  if (rows.empty()) return {};
  const auto* type = rows.front().find(QStringLiteral("type"));
  const auto* start = rows.front().find(QStringLiteral("start_time"));
  QString text = type && std::holds_alternative<QString>(*type) ? std::get<QString>(*type) : QString();
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  if (start && std::holds_alternative<qint64>(*start))
    *when = ui::DateFormatHelper::formatDateTime(context, QDateTime::fromSecsSinceEpoch(std::get<qint64>(*start)));
  return text;
}

// One tag type of the list: its dot, its name and code; checked while selected.
class TagTypeCard : public QPushButton {
 public:
  // Clicking flips the button's checked state by itself; AssignTagView then sets the state again
  // from its selection, which is the one that counts.
  TagTypeCard(const AbstractTag& type, QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("tagTypeCard"));
    setCheckable(true);
    setAccessibleName(type.customName.value_or(type.id));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(new ui::TagColorContainer(type.color, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* title = new QLabel(type.customName.value_or(type.id), this);
    title->setTextFormat(Qt::PlainText);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    auto* code = new QLabel(type.tagTypeCode, this);
    code->setTextFormat(Qt::PlainText);
    // The labels lie on top of the button, so they let the mouse through; clicks and hover then
    // reach the button wherever the pointer is on the card.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    code->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title);
    texts->addWidget(code);
    row->addLayout(texts, 1);
    auto* tick = new QLabel(QStringLiteral("\u2713"), this);
    tick->setObjectName(QStringLiteral("tagTypeSelected"));
    tick->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont tf = tick->font();
    tf.setBold(true);
    tick->setFont(tf);
    tick->setVisible(false);
    row->addWidget(tick);
    // The tick follows `toggled`, not `clicked`, so it also appears when rebuildList checks the
    // card of an already selected type from code.
    connect(this, &QPushButton::toggled, tick, &QLabel::setVisible);
    // QPushButton works out its size from its own text and icon, and this one has neither. Without
    // a minimum height the two lines of text in the child layout would be squeezed.
    setMinimumHeight(56);
    setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: 1px solid palette(mid); border-radius: 8px; }"
                                 "QPushButton:checked { border: 2px solid palette(highlight); background: palette(alternate-base); }"));
  }
};

}  // namespace

// Page 0 is the assign form and the second page holds the creation form. With a session id the
// form shows a summary of that session and no date field, so the day stays the initial one unless
// setSelectedDate changes it; without an id the user can pick the day.
AssignTagView::AssignTagView(AssignTagServices services, const QDateTime& initialDate, std::optional<QString> sessionId,
                             bool isMobile, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      sessionId_(std::move(sessionId)),
      isMobile_(isMobile),
      selectedDate_(initialDate) {
  setObjectName(QStringLiteral("assignTagView"));
  auto* outer = new QVBoxLayout(this);
  // The sheet has no padding of its own; the dialog has.
  outer->setContentsMargins(isMobile_ ? 16 : 0, 0, isMobile_ ? 16 : 0, isMobile_ ? 16 : 0);
  pages_ = new QStackedWidget(this);
  outer->addWidget(pages_);

  auto* assign = new QWidget(pages_);
  auto* column = new QVBoxLayout(assign);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  if (sessionId_ && services_.database) {
    QString when;
    try {
      const QString type = sessionSummary(this, *services_.database, *sessionId_, &when);
      if (!type.isEmpty()) {
        auto* title = new QLabel(type, assign);
        title->setTextFormat(Qt::PlainText);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        column->addWidget(title);
        if (!when.isEmpty()) column->addWidget(new QLabel(when, assign));
      }
    } catch (const std::exception&) {
      // The summary is a courtesy; the form works without it.
    }
  }
  // date_ exists only when no session is given, so code that uses it has to test for null first.
  if (!sessionId_) {
    date_ = new QDateEdit(selectedDate_.date(), assign);
    date_->setObjectName(QStringLiteral("tagDate"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(ui::getDateOnlyFormat(ui::DateFormatHelper::activePattern(this)).pattern());
    connect(date_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
      // The picker changes the day and keeps the time: a form opened for 3 May 14:30 and moved to
      // 5 May stores 5 May 14:30.
      selectedDate_ = QDateTime(d, selectedDate_.time());
    });
    column->addWidget(date_);
  }
  // chipsBox_ and chips_ stay null on the desktop, where the checked cards alone show the
  // selection; rebuildChips returns early then.
  if (isMobile_) {
    chipsBox_ = new QWidget(assign);
    auto* box = new QVBoxLayout(chipsBox_);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new QLabel(l10n::uiText(l10n::TagText::assignTagSelected), chipsBox_));
    chips_ = new QWidget(chipsBox_);
    new ui::FlowLayout(chips_, 8, 8);
    box->addWidget(chips_);
    column->addWidget(chipsBox_);
  }
  ui::TextFieldOptions commentOptions;
  commentOptions.label = l10n::uiText(l10n::TagText::assignTagComment);
  commentOptions.hint = l10n::uiText(l10n::TagText::assignTagCommentHint);
  commentOptions.maxLines = 2;
  comment_ = new ui::VadavuvTextField(commentOptions, assign);
  comment_->setObjectName(QStringLiteral("tagComment"));
  connect(comment_, &ui::OutlinedTextFieldBase::textChanged, this, [this](const QString& t) {
    // An empty field counts as no comment, so clearing the text again stores the same as never
    // having typed. Spaces alone are kept as a comment.
    comment_text_ = t.isEmpty() ? std::nullopt : std::optional<QString>(t);
  });
  column->addWidget(comment_);
  error_ = new QLabel(assign);
  // The message can carry exception text, which plain format shows literally even if it looks like
  // markup.
  error_->setTextFormat(Qt::PlainText);
  error_->setObjectName(QStringLiteral("assignTagError"));
  error_->setWordWrap(true);
  error_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  error_->hide();
  column->addWidget(error_);
  if (isMobile_) column->addWidget(new QLabel(l10n::uiText(l10n::TagText::assignTagAvailable), assign));

  auto* listHost = new QWidget(assign);
  list_ = new QVBoxLayout(listHost);
  list_->setContentsMargins(0, 0, 0, 0);
  list_->setSpacing(6);
  // On mobile the cards stand directly in the column, and the stretch added at the end keeps
  // everything at the top. On the desktop they scroll in an area of their own, which takes the
  // spare height and keeps the date and comment fields in view.
  if (isMobile_) {
    column->addWidget(listHost);
  } else {
    auto* scroll = new QScrollArea(assign);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(listHost);
    scroll->setMinimumHeight(180);
    column->addWidget(scroll, 1);
  }
  create_ = new ui::VadavuvTextButton(l10n::uiText(l10n::TagText::assignTagCreateNew), assign);
  create_->setObjectName(QStringLiteral("createNewTag"));
  connect(create_, &QAbstractButton::clicked, this, [this] { showCreate(true); });
  column->addWidget(create_, 0, Qt::AlignLeft);
  if (isMobile_) column->addStretch(1);
  // This page has to be added first, because showCreate returns to it by index 0.
  pages_->addWidget(assign);

  createPage_ = new QWidget(pages_);
  createPage_->setObjectName(QStringLiteral("createTagPage"));
  auto* createColumn = new QVBoxLayout(createPage_);
  createColumn->setContentsMargins(0, 0, 0, 0);
  auto* header = new QHBoxLayout;
  auto* back = new QToolButton(createPage_);
  back->setObjectName(QStringLiteral("createTagBack"));
  back->setText(QStringLiteral("←"));
  back->setAccessibleName(l10n::uiText(l10n::ShellText::back));
  connect(back, &QToolButton::clicked, this, [this] { showCreate(false); });
  header->addWidget(back);
  header->addWidget(new QLabel(l10n::uiText(l10n::ChatText::chatToolCreateTag), createPage_), 1);
  createColumn->addLayout(header);
  pages_->addWidget(createPage_);

  // Comes last because loading fills list_, may write to error_ and refreshes the chips, so those
  // widgets must exist by now.
  loadTags();
}

// Both directions first drop the previous creation form, so each opening starts with a fresh,
// empty one. Without a database a request to show it ends on the assign page instead.
void AssignTagView::showCreate(bool show) {
  if (addView_) {
    addView_->deleteLater();
    addView_ = nullptr;
  }
  if (show && services_.database) {
    // The close callback comes from the very view that showCreate is about to discard, so a zero
    // timer lets that call return first. With `this` as the timer's context, nothing runs if the
    // form is gone by then. The saved callback reloads at once, so the new type is in the list
    // when the user comes back; it is not selected automatically.
    addView_ = new AddTagView(
        *services_.database, std::nullopt, [this] { QTimer::singleShot(0, this, [this] { showCreate(false); }); },
        [this] { loadTags(); }, createPage_);
    static_cast<QVBoxLayout*>(createPage_->layout())->addWidget(addView_, 1);
    pages_->setCurrentWidget(createPage_);
  } else {
    pages_->setCurrentIndex(0);
  }
}

// A missing database is thrown as an exception so that it takes the same path as a failed query.
// On failure availableTags_ keeps its earlier contents, and the list is rebuilt either way.
void AssignTagView::loadTags() {
  try {
    if (!services_.database) throw std::runtime_error("no database");
    availableTags_ = getAbstractTags(*services_.database);
  } catch (const std::exception& e) {
    setError(failureText(l10n::TagText::tagsLoadFailed, QString::fromUtf8(e.what())));
  }
  rebuildList();
}

// Cards are added in the order of availableTags_ with nothing before them, so card i belongs to
// type i; toggleTag relies on this. Checked states are taken from selectedTags_, so a selection
// survives the reload that follows creating a type.
void AssignTagView::rebuildList() {
  while (auto* item = list_->takeAt(0)) {
    // takeAt hands over the layout item but not its widget, so the two are deleted separately.
    if (auto* w = item->widget()) w->deleteLater();
    delete item;
  }
  QWidget* host = list_->parentWidget();
  if (availableTags_.empty()) {
    auto* empty = new QWidget(host);
    empty->setObjectName(QStringLiteral("noTagsYet"));
    auto* column = new QVBoxLayout(empty);
    column->setAlignment(Qt::AlignCenter);
    auto* icon = new ui::VadavuvIcon(ui::LucideIcon::tag, 48, empty);
    icon->setObjectName(QStringLiteral("noTagsYetIcon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* words = new QLabel(l10n::uiText(l10n::TagText::assignTagNoTags), empty);
    words->setAlignment(Qt::AlignCenter);
    column->addWidget(words);
    list_->addWidget(empty);
  }
  for (const auto& type : availableTags_) {
    auto* card = new TagTypeCard(type, host);
    const bool selected = std::any_of(selectedTags_.begin(), selectedTags_.end(),
                                      [&](const AbstractTag& t) { return t.id == type.id; });
    card->setChecked(selected);
    // The click handler keeps its own copy of the id, since availableTags_ can be replaced by a
    // later load while the card still exists.
    const QString id = type.id;
    connect(card, &QPushButton::clicked, this, [this, id] { toggleTag(id); });
    list_->addWidget(card);
  }
  list_->addStretch(1);
  rebuildChips();
}

void AssignTagView::rebuildChips() {
  if (!chips_) return;
  // Deleted at once: a later rebuild must not find the old chips still in the row.
  for (auto* chip : chips_->findChildren<ui::TagChipSquared*>(Qt::FindDirectChildrenOnly)) delete chip;
  for (const auto& type : selectedTags_) chips_->layout()->addWidget(new ui::TagChipSquared(type.color, displayName(type), 1.0, {}, chips_));
  chipsBox_->setVisible(!selectedTags_.empty());
}

// Removes the type if it is selected, otherwise adds a copy of it at the end. The selection
// therefore follows the order of picking: choosing A, then B, then A twice more gives B, A, and
// chips and stored rows use that order. An id that is neither selected nor available changes
// nothing.
void AssignTagView::toggleTag(const QString& abstractTagId) {
  const auto at = std::find_if(selectedTags_.begin(), selectedTags_.end(),
                               [&](const AbstractTag& t) { return t.id == abstractTagId; });
  if (at != selectedTags_.end()) {
    selectedTags_.erase(at);
  } else {
    const auto found = std::find_if(availableTags_.begin(), availableTags_.end(),
                                    [&](const AbstractTag& t) { return t.id == abstractTagId; });
    if (found != availableTags_.end()) selectedTags_.push_back(*found);
  }
  // The position in the layout doubles as the index into availableTags_. With three types the
  // layout has four items: indexes 0 to 2 are cards and 3 is the stretch, which has no widget and
  // is skipped. The placeholder for an empty list is no button, so the cast skips it too.
  for (int i = 0; i < list_->count(); ++i)
    if (auto* card = qobject_cast<QPushButton*>(list_->itemAt(i)->widget())) {
      const int index = i;
      if (index < static_cast<int>(availableTags_.size()))
        card->setChecked(std::any_of(selectedTags_.begin(), selectedTags_.end(), [&](const AbstractTag& t) {
          return t.id == availableTags_[static_cast<std::size_t>(index)].id;
        }));
    }
  rebuildChips();
}

// When the day differs, setDate triggers the dateChanged handler, which rebuilds selectedDate_
// from the new day and the time already held. As the new value is stored beforehand, its time is
// kept.
void AssignTagView::setSelectedDate(const QDateTime& date) {
  selectedDate_ = date;
  if (date_) date_->setDate(date.date());
}

void AssignTagView::setError(const QString& text) {
  errorText_ = text;
  error_->setText(text);
  error_->setVisible(!text.isEmpty());
}

// Stores one tag per selected type, all with the same time, session and comment but each with its
// own id: three types give three rows. An empty selection is refused before anything else happens.
// `result` is filled only after storing and converting have both succeeded, so a returned value
// means the whole assignment went through.
std::optional<std::vector<TagModel>> AssignTagView::performAssignment() {
  if (selectedTags_.empty()) {
    setError(l10n::uiText(l10n::TagText::assignTagSelectOne));
    return std::nullopt;
  }
  // Callers ask isAssigning before they start another assignment. The catch below lets execution
  // reach the lines that reset the flag and the button, so the form can be used again after a
  // failure.
  assigning_ = true;
  create_->setEnabled(false);
  setError({});
  std::optional<std::vector<TagModel>> result;
  try {
    if (!services_.database) throw std::runtime_error("no database");
    std::vector<Tag> rows;
    for (const auto& type : selectedTags_) {
      Tag tag;
      tag.id = services_.newId ? services_.newId() : Uuid().v4();
      tag.abstractTagId = type.id;
      tag.startTime = selectedDate_;
      tag.endTime = selectedDate_;
      // The day columns hold local midnights, as every day lookup compares them.
      tag.startDay = tagDay(selectedDate_);
      tag.endDay = tag.startDay;
      tag.sessionId = sessionId_;
      tag.comment = comment_text_;
      tag.integration = QStringLiteral("vadavuv");
      rows.push_back(std::move(tag));
    }
    // All rows go to the database layer in one call, and the models are built from what it
    // returns, not from the rows prepared here.
    const auto stored = assignTags(*services_.database, rows);
    std::vector<TagModel> out;
    for (const auto& tag : stored) {
      const auto type = std::find_if(selectedTags_.begin(), selectedTags_.end(),
                                     [&](const AbstractTag& t) { return t.id == tag.abstractTagId; });
      out.push_back(TagModel::fromEntity(TypedTag{tag, *type}));
    }
    result = std::move(out);
  } catch (const std::exception& e) {
    setError(failureText(l10n::TagText::tagsAssignFailed, QString::fromUtf8(e.what())));
  }
  assigning_ = false;
  create_->setEnabled(true);
  return result;
}

QString AssignTagDialog::title(bool forSession) {
  return l10n::uiText(forSession ? l10n::TagText::assignTagToSession : l10n::TagText::assignTagToDate);
}

// `stored` is filled by reference from inside the dialog or sheet and read after it has closed; it
// stays empty when the user cancels. The guard notices if `context` was destroyed in the meantime,
// in which case neither callback runs.
void AssignTagDialog::show(QWidget* context, const QDateTime& date, AssignTagServices services,
                           std::optional<QString> sessionId, std::function<void(const std::vector<TagModel>&)> onSave) {
  std::optional<std::vector<TagModel>> stored;
  const QString title = AssignTagDialog::title(sessionId.has_value());
  QPointer<QWidget> guard(context);
  if (ui::app_layout::isMobileSize(context)) {
    auto* confirm = new QToolButton;
    confirm->setObjectName(QStringLiteral("confirmAssignTag"));
    confirm->setText(QStringLiteral("✓"));
    confirm->setAccessibleName(l10n::uiText(l10n::TagText::assignTagAssign));
    ui::VadavuvPageSheetOptions options;
    options.title = title;
    options.showCloseButton = false;
    options.trailing = confirm;
    ui::VadavuvDialog::showPageSheet(
        context,
        [&](QDialog* sheet, QScrollArea*) -> QWidget* {
          auto* view = new AssignTagView(services, date, sessionId, true);
          QObject::connect(confirm, &QToolButton::clicked, view, [view, sheet, &stored] {
            if (view->isAssigning()) return;
            // The sheet closes only on success; otherwise it stays open with the error shown in
            // the view.
            if (auto result = view->performAssignment()) {
              stored = std::move(result);
              ui::VadavuvDialog::closeSheetWith(sheet, true);
            }
          });
          return view;
        },
        options);
  } else {
    auto* view = new AssignTagView(services, date, sessionId, false);
    ui::VadavuvDialogConfig config;
    config.title = title;
    config.maxWidth = 800;
    config.maxHeight = 600;
    config.actions = std::vector<ui::VadavuvDialogButtonSpec>{{l10n::uiText(l10n::CommonText::cancelLabel), ui::VadavuvDialogActionStyle::cancel},
                                                              {l10n::uiText(l10n::TagText::assignTagAssign), ui::VadavuvDialogActionStyle::primary}};
    ui::VadavuvDialog dialog(context, view, std::move(config));
    // A refused assignment keeps the dialog open with the entries and the error.
    dialog.setActionValidator([view, &stored](int index) {
      // The index follows the order of config.actions: 0 is cancel and may always close, 1 is
      // assign and closes only when tags were stored.
      if (index != 1) return true;
      if (view->isAssigning()) return false;
      stored = view->performAssignment();
      return stored.has_value();
    });
    dialog.run();
  }
  if (!stored || !guard) return;
  if (onSave) onSave(*stored);
  if (sessionId && !stored->empty() && services.onSessionTagged) {
    auto onTagged = services.onSessionTagged;
    const QString id = *sessionId;
    auto tags = *stored;
    // onSave has already run by now. The session callback waits for the next turn of the event
    // loop, after show has returned, so it works on copies of the id, the tags and the function.
    // It is dropped if the context widget is destroyed first.
    QTimer::singleShot(0, guard, [onTagged, id, tags] { onTagged(id, tags); });
  }
}

}  // namespace vadavuv::tags

#include "moc_assign_tag_dialog.cpp"
