/*
 * Shows a template's tags as chips followed by an input for new ones. Two lists hold the state:
 * tagIds_ for tags that exist and pendingTagNames_ for names typed here. A change edits a list and
 * calls refresh(), which rebuilds the whole row from both. The chips and the input queue their
 * callbacks, since refresh() disposes of the widget that made the call. The database is read here,
 * not written.
 */
#include "features/planning/screens/template_editor/template_tags_editor.h"

#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/model/tag_model.h"
#include "features/tags/template_tags.h"
#include "common_components/input/tag_input_field/tag_input_field.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/tags/tag_chip_squared.h"

#include <algorithm>

namespace vadavuv::planning {

// Stores the ids and sets the layout; chips and input appear with the first refresh().
TemplateTagsEditor::TemplateTagsEditor(db::Database* database, std::vector<QString> tagIds, QWidget* parent)
    : QWidget(parent), database_(database), tagIds_(std::move(tagIds)) {
  setObjectName(QStringLiteral("templateTags"));
  new ui::FlowLayout(this, 6, 6);
}

void TemplateTagsEditor::setTagIds(std::vector<QString> tagIds) {
  tagIds_ = std::move(tagIds);
  refresh();
}

void TemplateTagsEditor::refresh() {
  auto* flow = layout();
  while (QLayoutItem* item = flow->takeAt(0)) {
    // The widget may have a call still running, so its deletion is deferred; the layout item can
    // go at once.
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  std::vector<tags::AbstractTag> known;
  if (database_) {
    try {
      known = tags::getAbstractTags(*database_);
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Could not read the tags"), QString::fromUtf8(e.what()));
    }
  }
  QStringList shownNames;
  for (const QString& id : tagIds_) {
    auto it = std::find_if(known.begin(), known.end(), [&](const tags::AbstractTag& t) { return t.id == id; });
    // An id without a known tag, also after a failed read, gets no chip but stays in tagIds_.
    if (it == known.end()) continue;
    const QString name = it->customName && !it->customName->isEmpty() ? *it->customName : it->tagTypeCode;
    shownNames << name.toLower();
    flow->addWidget(new ui::TagChipSquared(it->color, name, 0.9, [this, id] {
      QMetaObject::invokeMethod(this, [this, id] { removeTagById(id); }, Qt::QueuedConnection);
    }, this));
  }
  for (const QString& name : pendingTagNames_) {
    // A waiting name that matches a shown tag, ignoring case, gets no second chip and stays in the
    // list.
    if (shownNames.contains(name.toLower())) continue;
    flow->addWidget(new ui::TagChipSquared(QStringLiteral("#808080"), name, 0.9, [this, name] {
      QMetaObject::invokeMethod(this, [this, name] {
        std::erase_if(pendingTagNames_, [&](const QString& n) { return n == name; });
        refresh();
      }, Qt::QueuedConnection);
    }, this));
  }
  auto* input = new ui::components::TagInputField([this](const QString& name) {
    QMetaObject::invokeMethod(this, [this, name] { addTagInline(name); }, Qt::QueuedConnection);
  }, 140, {}, this);
  input->setObjectName(QStringLiteral("template_create_tag_input"));
  // Captures the database pointer rather than this; without a database there are no suggestions.
  input->setSuggestionSource([database = database_](const QString& text) {
    std::vector<ui::components::TagSuggestion> out;
    if (!database) return out;
    try {
      for (const auto& type : tags::tagTypesMatching(tags::getAbstractTags(*database), text))
        out.push_back({type.customName.value_or(QString()), type.tagTypeCode,
                       tags::parseTagColor(type.color).value_or(QColor(0xFF9E9E9E))});
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Tag types not read: ") + QString::fromUtf8(e.what()));
    }
    return out;
  });
  flow->addWidget(input);
}

// Trims the name and ignores it when empty. If a chip "run" is shown, typing " Run " adds nothing.
void TemplateTagsEditor::addTagInline(const QString& typed) {
  const QString name = typed.trimmed();
  if (name.isEmpty()) return;
  // Shown tags of that name (the template's own, or waiting ones) take no second chip.
  if (database_) {
    try {
      for (const auto& t : tags::getAbstractTags(*database_)) {
        // A tag that exists but is not on this template does not block the name; it joins the
        // waiting ones. If the read fails, the waiting names are still compared.
        if (std::find(tagIds_.begin(), tagIds_.end(), t.id) == tagIds_.end()) continue;
        const QString shown = t.customName && !t.customName->isEmpty() ? *t.customName : t.tagTypeCode;
        if (shown.toLower() == name.toLower()) return;
      }
    } catch (const std::exception&) {
    }
  }
  for (const QString& p : pendingTagNames_)
    if (p.toLower() == name.toLower()) return;
  pendingTagNames_.push_back(name);
  refresh();
}

void TemplateTagsEditor::removeTagById(const QString& abstractTagId) {
  std::erase(tagIds_, abstractTagId);
  refresh();
}

}  // namespace vadavuv::planning

#include "moc_template_tags_editor.cpp"
