/*
 * Shows the tag types as rows that can be edited or deleted, in a dialog that also leads to the
 * assign form. The list watches the abstract_tags table and rebuilds all its rows when told of a
 * change, so deleting or saving a type needs no refresh call of its own. The dialog switches one
 * area between this list and an editor, which is built anew for each use and discarded on closing.
 */
#include "features/tags/screens/tag_list_dialog.h"

#include "data/table/database.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/screens/add_tag_view.h"
#include "features/tags/screens/tag_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/tags/tag_chip_squared.h"

#include <QDateTime>
#include <QFrame>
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
#include "l10n/texts/common_texts.h"
#include "l10n/texts/planning_texts.h"
#include "l10n/texts/tag_texts.h"

namespace vadavuv::tags {

// One has a wording of its own without a number, and other counts, zero included, go into the
// plural text: 1 tag and 3 templates use the singular text and the plural with 3. The last `arg`
// call fills its three places in a single pass, so a type named "%2" appears as typed and is not
// replaced by a count.
QString deleteTagTypeQuestion(const QString& name, qint64 tags, qint64 templates) {
  using l10n::TextKey;
  using l10n::PlanningText;
  using l10n::TagText;
  const auto count = [](qint64 n, TextKey one, TextKey many) { return n == 1 ? l10n::uiText(one) : l10n::uiText(many).arg(n); };
  return l10n::uiText(TagText::tagsDeleteTypeQuestion)
      .arg(name, count(tags, TagText::tagsCountOne, TagText::tagsCountMany),
           count(templates, PlanningText::templatesCountOne, PlanningText::templatesCountMany));
}

TagList::TagList(db::Database& database, std::function<void(const AbstractTag&)> onEdit, QWidget* parent)
    : QWidget(parent), database_(database), onEdit_(std::move(onEdit)) {
  setObjectName(QStringLiteral("tagList"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* host = new QWidget(scroll);
  rows_ = new QVBoxLayout(host);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(6);
  scroll->setWidget(host);
  outer->addWidget(scroll);
  // Neither requestDelete nor the editor's callbacks reload the list; this watch does it for them.
  // rows_ has to exist before it is set up, and the call below does the first fill.
  database_.watch({QStringLiteral("abstract_tags")}, this, [this] { reload(); });
  reload();
}

// Counts by object name because QLabel is a QFrame too: without the name, the labels inside the
// tiles would be counted as rows.
int TagList::rowCount() const { return static_cast<int>(findChildren<QFrame*>(QStringLiteral("tagTypeTile")).size()); }

// Rebuilds everything from the database. A failed read leaves just the error text in the list, and
// no types gives a single centred line.
void TagList::reload() {
  while (auto* item = rows_->takeAt(0)) {
    if (auto* w = item->widget()) {
      // A reload can start from a click on a tile's own delete button, so the old widgets are not
      // destroyed on the spot. They are hidden because they would otherwise stay visible on the
      // host until the event loop deletes them.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  QWidget* host = rows_->parentWidget();
  std::vector<AbstractTag> types;
  try {
    types = getAbstractTags(database_);
  } catch (const std::exception& e) {
    rows_->addWidget(new QLabel(failureText(l10n::TagText::tagsLoadFailed, QString::fromUtf8(e.what())), host));
    return;
  }
  if (types.empty()) {
    auto* empty = new QLabel(l10n::uiText(l10n::TagText::tagsNoTagsYet), host);
    empty->setAlignment(Qt::AlignCenter);
    rows_->addWidget(empty);
  }
  for (const auto& type : types) {
    auto* tile = new QFrame(host);
    tile->setObjectName(QStringLiteral("tagTypeTile"));
    tile->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 8, 8, 8);
    row->addWidget(new ui::TagColorContainer(type.color, tile));
    auto* edit = new QPushButton(tile);
    edit->setObjectName(QStringLiteral("editTagType"));
    edit->setFlat(true);
    edit->setAccessibleName(l10n::uiText(l10n::TagText::tagsEditPrefix) + displayName(type));
    edit->setCursor(Qt::PointingHandCursor);
    auto* texts = new QVBoxLayout(edit);
    texts->setContentsMargins(4, 2, 4, 2);
    texts->setSpacing(0);
    auto* title = new QLabel(displayName(type), edit);
    title->setTextFormat(Qt::PlainText);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    texts->addWidget(title);
    texts->addWidget(new QLabel(l10n::uiText(l10n::TagText::tagsSourcePrefix) + type.integration, edit));
    texts->addWidget(new QLabel(l10n::uiText(l10n::TagText::tagsTypeCodePrefix) + type.tagTypeCode, edit));
    // Runs after the three labels are added so that it covers them all. Letting the mouse through
    // makes the whole text area click the button beneath.
    for (auto* l : edit->findChildren<QLabel*>()) {
      l->setAttribute(Qt::WA_TransparentForMouseEvents);
      l->setTextFormat(Qt::PlainText);  // names and codes come from the providers and the assistant
    }
    // The button has no text of its own to size itself by, so this height makes room for the three
    // lines laid out inside it.
    edit->setMinimumHeight(60);
    row->addWidget(edit, 1);
    auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 16, true, tile);
    remove->setObjectName(QStringLiteral("deleteTagType"));
    // The kit's button takes its tool tip as its name whenever it redraws: each tile's says which
    // type it deletes.
    remove->setTooltipText(l10n::uiText(l10n::TagText::tagsDeletePrefix) + displayName(type));
    row->addWidget(remove);
    // `type` is captured by value, as the vector it comes from ends with this reload while the
    // tile lives on.
    connect(edit, &QPushButton::clicked, this, [this, type] {
      if (onEdit_) onEdit_(type);
    });
    connect(remove, &QAbstractButton::clicked, this, [this, type] { requestDelete(type); });
    rows_->addWidget(tile);
  }
  rows_->addStretch(1);
}

// The uses are counted first so that the question can say what depends on the type. Both a
// dismissed dialog (no answer) and a refusal leave everything as it is. A failure in counting or
// deleting ends in the same error snackbar.
void TagList::requestDelete(const AbstractTag& type) {
  try {
    const auto uses = countAbstractTagUses(database_, type.id);
    const auto answer = ui::VadavuvDialog::confirmDestructive(
        this, deleteTagTypeQuestion(displayName(type), uses.tags, uses.templates), l10n::uiText(l10n::TagText::tagsDeleteTag));
    if (!answer || !*answer) return;
    deleteAbstractTag(database_, type.id);
  } catch (const std::exception& e) {
    ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::CommonText::errorTitle),
                            failureText(l10n::TagText::tagsDeleteFailed, QString::fromUtf8(e.what())));
  }
}

TagListDialog::TagListDialog(AssignTagServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("tagListDialog"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* header = new QHBoxLayout;
  auto* assign = new ui::VadavuvTextButton(l10n::uiText(l10n::TagText::tagsAssignTags), this);
  assign->setObjectName(QStringLiteral("assignTagsNow"));
  assign->setLeadingIcon(ui::LucideIcon::tag);
  header->addWidget(assign);
  auto* title = new QLabel(l10n::uiText(l10n::TagText::tagsTitle), this);
  title->setAlignment(Qt::AlignCenter);
  QFont f = title->font();
  f.setBold(true);
  // A font sized in pixels reports a point size of -1, so the one that is set gets scaled: 10 pt
  // becomes 12 pt, and 15 px becomes 18 px.
  if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() * 1.2);
  else
    f.setPixelSize(qMax(1, qRound(f.pixelSize() * 1.2)));
  title->setFont(f);
  header->addWidget(title, 1);
  toggle_ = new QToolButton(this);
  toggle_->setObjectName(QStringLiteral("toggleTagEditor"));
  toggle_->setText(QStringLiteral("+"));
  toggle_->setAccessibleName(l10n::uiText(l10n::TagText::tagsNewTag));
  toggle_->setToolTip(l10n::uiText(l10n::TagText::tagsNewTag));
  header->addWidget(toggle_);
  column->addLayout(header);
  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  column->addWidget(divider);
  body_ = new QStackedWidget(this);
  column->addWidget(body_, 1);
  // Without a database list_ stays null, and setEditor neither opens an editor nor switches to the
  // list.
  if (services_.database) {
    list_ = new TagList(*services_.database, [this](const AbstractTag& t) { setEditor(true, t); }, body_);
    body_->addWidget(list_);
  }
  connect(toggle_, &QToolButton::clicked, this, [this] { setEditor(!showsEditor()); });
  connect(assign, &QAbstractButton::clicked, this, [this] {
    // No session id is passed, so this opens the form for a date, starting at the current moment,
    // and onSessionTagged does not run.
    AssignTagDialog::show(this, QDateTime::currentDateTime(), services_);
  });
  setMinimumSize(320, 360);
}

// Any open editor is removed first, so choosing another type never leaves two in the stack. An
// empty `edited` gives the form for a new type. removeWidget only takes the view out of the stack;
// deleteLater is what frees it.
void TagListDialog::setEditor(bool shown, std::optional<AbstractTag> edited) {
  if (editor_) {
    body_->removeWidget(editor_);
    editor_->deleteLater();
    editor_ = nullptr;
  }
  if (shown && services_.database) {
    // The close callback is put off with a zero timer because setEditor discards the view that is
    // making the call. No saved callback is needed, since the list watches the table.
    editor_ = new AddTagView(*services_.database, std::move(edited),
                             [this] { QTimer::singleShot(0, this, [this] { setEditor(false); }); }, {}, body_);
    body_->addWidget(editor_);
    body_->setCurrentWidget(editor_);
    toggle_->setText(QStringLiteral("×"));
    toggle_->setAccessibleName(l10n::uiText(l10n::TagText::tagsCloseEditor));
  } else {
    if (list_) body_->setCurrentWidget(list_);
    toggle_->setText(QStringLiteral("+"));
    toggle_->setAccessibleName(l10n::uiText(l10n::TagText::tagsNewTag));
  }
}

// The list and editor work on the database behind services.database by reference, so it must
// outlive the dialog.
void TagListDialog::showDialog(QWidget* context, AssignTagServices services) {
  ui::VadavuvDialogConfig config;
  config.maxWidth = 800;
  config.maxHeight = 600;
  config.actions = std::vector<ui::VadavuvDialogButtonSpec>{{l10n::uiText(l10n::CommonText::commonClose), ui::VadavuvDialogActionStyle::cancel}};
  auto* content = new TagListDialog(std::move(services));
  ui::VadavuvDialog dialog(context, content, std::move(config));
  dialog.run();
}

}  // namespace vadavuv::tags

#include "moc_tag_list_dialog.cpp"
