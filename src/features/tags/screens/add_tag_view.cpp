/*
 * Shows the form that creates a tag type or edits one, and writes it to the database. A type
 * passed to the constructor switches the texts, fills the fields and makes save() update instead
 * of insert. The save button and submitting the name field both lead to save(), which checks the
 * name, writes the row and then calls onSaved before onClose. When it fails, the message appears
 * at the name field and the form stays open.
 */
#include "features/tags/screens/add_tag_view.h"
#include "vadavuv_ui_library/input/field_editor.h"
#include <QTimer>
#include <QPointer>

#include "features/tags/data/abstract_tag.h"
#include "features/tags/model/tag_model.h"
#include "features/tags/screens/tag_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/color/vadavuv_color_picker.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/tag_texts.h"

namespace vadavuv::tags {

// Alpha comes first: opaque red 0xFFF44336 gives "0xfff44336". Nothing is padded, so an alpha
// below 16 would give fewer than eight digits, which parseTagColor refuses or misreads. The view
// therefore keeps its selected colour opaque.
QString tagColorText(const QColor& color) {
  // The form other readers of the tag tables (the sync peers, earlier builds) read.
  return QStringLiteral("0x%1").arg(static_cast<quint32>(color.rgba()), 0, 16);
}

AddTagView::AddTagView(db::Database& database, std::optional<AbstractTag> tag, std::function<void()> onClose,
                       std::function<void()> onSaved, QWidget* parent)
    : QWidget(parent),
      database_(database),
      tag_(std::move(tag)),
      onClose_(std::move(onClose)),
      onSaved_(std::move(onSaved)) {
  setObjectName(QStringLiteral("addTagView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  auto* title = new QLabel(isEditing() ? l10n::uiText(l10n::TagText::tagsEditTag) : l10n::uiText(l10n::TagText::tagsAddTag), this);
  QFont tf = title->font();
  // A font set in pixels reports a point size of -1, so then the pixel size is scaled instead.
  if (tf.pointSizeF() > 0)
    tf.setPointSizeF(tf.pointSizeF() * 1.25);
  else
    tf.setPixelSize(qMax(1, qRound(tf.pixelSize() * 1.25)));
  tf.setBold(true);
  title->setFont(tf);
  column->addWidget(title);

  ui::TextFieldOptions nameOptions;
  nameOptions.label = l10n::uiText(l10n::TagText::tagsTagName);
  nameOptions.hint = l10n::uiText(l10n::TagText::tagsTagNameHint);
  nameOptions.autofocus = true;
  name_ = new ui::VadavuvTextField(nameOptions, this);
  name_->setObjectName(QStringLiteral("tagNameField"));
  column->addWidget(name_);

  // Tells the user that the code of another integration's type stays; save() keeps it and changes
  // just the custom name and the colour.
  if (tag_ && tag_->integration != QLatin1String("vadavuv")) {
    auto* note = new QLabel(l10n::uiText(l10n::TagText::tagsCodeLocked), this);
    note->setWordWrap(true);
    column->addWidget(note);
  }

  column->addWidget(new QLabel(l10n::uiText(l10n::TagText::tagsTagColor), this));
  picker_ = new ui::VadavuvColorPicker(selectedColor_, this);
  picker_->setObjectName(QStringLiteral("tagColorPicker"));
  column->addWidget(picker_);
  // Stores the colour directly and not through setSelectedColor, which would set the picker again
  // from within its own signal.
  connect(picker_, &ui::VadavuvColorPicker::colorChanged, this, [this](const QColor& c) {
    QColor opaque = c;
    opaque.setAlpha(255);
    selectedColor_ = opaque;
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancel_ = new ui::VadavuvTextButton(l10n::uiText(l10n::CommonText::cancelLabel), this);
  cancel_->setObjectName(QStringLiteral("tagFormCancel"));
  save_ = new ui::VadavuvButton(isEditing() ? l10n::uiText(l10n::TagText::tagsUpdate) : l10n::uiText(l10n::TagText::tagsCreate), this);
  save_->setObjectName(QStringLiteral("tagFormSave"));
  buttons->addWidget(cancel_);
  buttons->addWidget(save_);
  column->addLayout(buttons);
  connect(cancel_, &QAbstractButton::clicked, this, [this] {
    if (onClose_) onClose_();
  });
  connect(save_, &QAbstractButton::clicked, this, [this] { save(); });
  connect(name_, &ui::OutlinedTextFieldBase::submitted, this, [this] { save(); });

  // Has to come after the name field and the picker exist, as both are written here. A new type
  // also passes its starting colour through setSelectedColor, so the member and the picker agree
  // and alpha is full.
  if (tag_) {
    name_->setText(tag_->customName.value_or(QString()));
    setSelectedColor(parseTagColor(tag_->color).value_or(QColor(0xFF2196F3)));
  } else {
    setSelectedColor(selectedColor_);
  }
}

void AddTagView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget gets a show event each time it reappears; focus is taken the first time, so a later
  // one does not pull the cursor away from another field.
  if (focusedOnce_) return;
  focusedOnce_ = true;
  // The name is what the user types first. Queued, so that it comes after whatever the
  // dialog focuses as it opens.
  QPointer<AddTagView> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->name_->editor()->focusEditor();
  });
}

void AddTagView::setSelectedColor(const QColor& color) {
  QColor opaque = color;
  opaque.setAlpha(255);
  selectedColor_ = opaque;
  picker_->setCurrentColor(opaque);
}

// An empty text clears the message.
void AddTagView::setError(const QString& text) {
  errorText_ = text;
  name_->setErrorText(text);
}

// True means the row was written and the callbacks have run. After that the view may no longer
// exist, so a caller must not touch it.
bool AddTagView::save() {
  const QString name = name_->text().trimmed();
  if (name.isEmpty()) {
    setError(l10n::uiText(l10n::TagText::tagsNameEmpty));
    return false;
  }
  try {
    const auto taken = isEditing() ? std::nullopt : findAbstractTagByName(database_, name);
    // A name the user made before is that type again: it takes the new colour. A type of another
    // integration keeps its name to itself.
    if (taken && taken->integration != QLatin1String("vadavuv")) {
      setError(l10n::uiText(l10n::TagText::tagsNameExists).arg(name));
      return false;
    }
    AbstractTag row;
    // An edited type keeps its id because stored tags refer to it; a new id would cut them off.
    row.id = isEditing() ? tag_->id : freeCustomTagId(database_, name);
    // For a type made here the code follows the name. Another integration's code must survive a
    // rename: the Oura sync looks types up by it, so "tag_sauna" stays even when the name becomes
    // "Hot room".
    row.tagTypeCode = isEditing() && tag_->integration != QLatin1String("vadavuv") ? tag_->tagTypeCode : name;
    row.customName = name;
    row.integration = isEditing() ? tag_->integration : QStringLiteral("vadavuv");
    row.color = tagColorText(selectedColor_);
    if (taken) {
      // Starts from the stored row, so its id, code and name stay and just the colour changes. The
      // id picked for the new row goes unused.
      AbstractTag recoloured = *taken;
      recoloured.color = row.color;
      updateAbstractTag(database_, taken->id, recoloured);
    } else if (isEditing()) {
      updateAbstractTag(database_, tag_->id, row);
    } else {
      insertAbstractTag(database_, row);
    }
  } catch (const std::exception& e) {
    setError(failureText(isEditing() ? l10n::TagText::tagsUpdateFailed : l10n::TagText::tagsCreateFailed,
                         QString::fromUtf8(e.what())));
    return false;
  }
  // Clears an earlier message while the view surely still exists.
  setError({});
  // The callbacks may delete this view.
  auto onSaved = onSaved_;
  auto onClose = onClose_;
  if (onSaved) onSaved();
  if (onClose) onClose();
  return true;
}

}  // namespace vadavuv::tags

#include "moc_add_tag_view.cpp"
