/*
 * Shows the sport as a title and, when a tag store is given, the session's tags as removable chips
 * followed by an input for new ones. The chips are never edited in place: adding and removing
 * write to the store, and the callback registered with its watch reads the tags again and rebuilds
 * the row. The input is made once and moved behind the new chips on each reload. Store errors are
 * caught here, and end in the log or in a snackbar.
 */
#include "features/training/screens/components/session_title_and_tags.h"

#include "common_components/input/tag_input_field/tag_input_field.h"
#include "features/training/screens/components/details_text.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/model/tag_model.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "features/training/model/session_model.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <exception>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// Reads hexadecimal first and decimal second. "#3B82F6" and "0x3B82F6" have six digits left and
// become FF3B82F6, while the decimal 4282090230 has ten, skips the hexadecimal step and gives the
// same colour. Unreadable text gets the default at the end.
QColor tagColor(const QString& text) {
  QString t = text.trimmed();
  bool ok = false;
  quint64 argb = 0;
  if (t.startsWith(QLatin1Char('#'))) t = t.mid(1);
  else if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) t = t.mid(2);
  if (t.size() == 6 || t.size() == 8) argb = t.toULongLong(&ok, 16);
  // Six digits carry no alpha, and without this step the colour would be fully transparent. Eight
  // digits bring their own.
  if (ok && t.size() == 6) argb |= 0xFF000000u;
  // Parses the whole text again, prefix included, so a short form such as "#abc" fails here too
  // and takes the default.
  if (!ok) argb = text.trimmed().toULongLong(&ok, 10);
  return ok ? QColor::fromRgba(static_cast<QRgb>(argb)) : QColor::fromRgba(0xFF3B82F6);
}

// A small square-cornered chip in the tag type's colour with a remove control.
class TagChip : public QWidget {
 public:
  TagChip(const SessionTag& tag, std::function<void()> onRemove, QWidget* parent) : QWidget(parent) {
    // Set before the label and the button, which both take their colour from it.
    color_ = tagColor(tag.color);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 2, 2);
    row->setSpacing(2);
    auto* label = styledLabel(tag.tagTypeCode, ui::currentTheme().labelSmall.withWeight(600), this, color_);
    label->setObjectName(QStringLiteral("tagLabel"));
    row->addWidget(label);
    auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::x, 12, true, this);
    remove->setObjectName(QStringLiteral("removeTag"));
    remove->setColor(color_);
    remove->setOnPressed([onRemove] { onRemove(); });
    row->addWidget(remove);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = color_;
    // Fill and border are the tag's colour at 12 and 40 per cent opacity, so the background shows
    // through and the label in full colour stays readable.
    fill.setAlphaF(0.12);
    QColor border = color_;
    border.setAlphaF(0.4);
    p.setPen(border);
    p.setBrush(fill);
    // Half a pixel in on each side keeps the one-pixel border inside the widget: a 60 px wide chip
    // is outlined from 0.5 to 59.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  }

 private:
  QColor color_;
};

}  // namespace

// Copies the id and the times out of the session, so the reference need not outlive the
// constructor. The times are kept for tags created later.
SessionTitleAndTags::SessionTitleAndTags(const TrainingSession& session, std::shared_ptr<SessionTagStore> tags,
                                         std::shared_ptr<Uuid> uuid, QWidget* parent,
                                         std::function<qint64()> nowMs)
    : QWidget(parent),
      sessionId_(session.id),
      start_(session.startTime.toQDateTime()),
      end_(session.endTime.toQDateTime()),
      tags_(std::move(tags)),
      uuid_(std::move(uuid)),
      nowMs_(std::move(nowMs)) {
  setObjectName(QStringLiteral("sessionTitleAndTags"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  const QString titleText = ui::sportDisplayName(session.type);
  title_ = styledLabel(titleText, ui::currentTheme().titleLarge.withWeight(700), this);
  title_->setObjectName(QStringLiteral("sessionTitle"));
  title_->setWordWrap(true);
  row->addWidget(title_, 1, Qt::AlignVCenter);
  // Without a store the widget is just a title. tagArea_ and input_ stay null, and the methods
  // that need the store return early.
  if (!tags_) {
    row->addStretch(1);
    return;
  }
  tagArea_ = new QWidget(this);
  tagArea_->setObjectName(QStringLiteral("tagArea"));
  new ui::FlowLayout(tagArea_, 8, 6);
  row->addWidget(tagArea_, 1, Qt::AlignVCenter);
  reloadTags();
  // Registered after the first load, when the tag area and its layout exist for reloadTags to
  // fill.
  tags_->watch(this, [this] { reloadTags(); });
}

void SessionTitleAndTags::reloadTags() {
  if (!tags_ || !tagArea_) return;
  try {
    shown_ = tags_->tagsForSession(sessionId_);
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Session tags not loaded: ") + QString::fromUtf8(e.what()));
    // A failed read shows no chips rather than old ones; the input below is still offered.
    shown_.clear();
  }
  auto* flow = tagArea_->layout();
  while (QLayoutItem* item = flow->takeAt(0)) {
    // The input is taken out of the layout but not deleted, so text being typed survives a reload.
    // The chips go later, since a press on a chip's remove button may be what led here.
    if (item->widget() && item->widget() != input_) item->widget()->deleteLater();
    delete item;
  }
  for (const auto& tag : shown_) {
    // Copied for the callback, because tag refers into shown_, which the next reload replaces.
    const QString id = tag.id;
    auto* chip = new TagChip(tag, [this, id] { removeTag(id); }, tagArea_);
    chip->setObjectName(QStringLiteral("tag_") + id);
    flow->addWidget(chip);
  }
  if (!input_) {
    input_ = new ui::components::TagInputField([this](const QString& name) { addTagToSession(name); }, 120, ui::LucideIcon::tag,
                                   tagArea_);
    input_->setObjectName(QStringLiteral("tagInput"));
    // The stored tag types, read as the user types: one added elsewhere meanwhile is offered too.
    input_->setSuggestionSource([store = tags_](const QString& text) {
      std::vector<ui::components::TagSuggestion> out;
      // The callback holds its own shared pointer to the store, so it does not depend on this
      // widget's member.
      if (!store) return out;
      try {
        for (const auto& type : tags::tagTypesMatching(store->abstractTags(), text))
          out.push_back({type.customName.value_or(QString()), type.tagTypeCode,
                         tags::parseTagColor(type.color).value_or(QColor(0xFF9E9E9E))});
      } catch (const std::exception& e) {
        getLogger().warning(QStringLiteral("Tag types not read: ") + QString::fromUtf8(e.what()));
      }
      return out;
    });
  }
  // Added last on each reload, which keeps the input behind the chips.
  flow->addWidget(input_);
}

void SessionTitleAndTags::removeTag(const QString& tagId) {
  if (!tags_) return;
  try {
    // Nothing is redrawn here after success; the chip goes when the store's watch callback runs
    // reloadTags.
    tags_->deleteTag(tagId);
  } catch (const std::exception& e) {
    // The chip stays until the tag is really gone.
    getLogger().warning(QStringLiteral("Tag not removed: ") + QString::fromUtf8(e.what()));
  }
}

void SessionTitleAndTags::addTagToSession(const QString& name) {
  // An empty name is dropped without a message. Other text is passed on as it is, untrimmed.
  if (name.isEmpty() || !tags_) return;
  QPointer<SessionTitleAndTags> self(this);
  try {
    const QString tagId = uuid_ ? uuid_->v4() : Uuid().v4();
    // A clock passed to the constructor replaces the system time, which gives a fixed creation
    // time where one is needed.
    const qint64 now = nowMs_ ? nowMs_() : QDateTime::currentMSecsSinceEpoch();
    const auto fresh = buildNewSessionTag(name, sessionId_, start_, end_, now, tagId, storedTagTypeIds(*tags_));
    // The type is stored before the tag that refers to it. Its own try block keeps a failure here
    // from stopping the tag insert.
    try {
      tags_->insertAbstractTag(fresh.tagType);
    } catch (const std::exception& e) {
      // The tag insert below reports what matters to the user.
      getLogger().warning(QStringLiteral("Tag type not stored: ") + QString::fromUtf8(e.what()));
    }
    tags_->insertTag(fresh.tag);
    // The insert can trigger callbacks, so the widget is checked again before it serves as the
    // snackbar's parent.
    if (self) {
      ui::showVadavuvSnackbar(this, l10n::uiText(l10n::CommonText::successTitle),
                              l10n::uiText(l10n::SessionText::detailsTagQuoteOpen) + name + l10n::uiText(l10n::SessionText::detailsTagAddedClose),
                              ui::SnackbarType::success);
    }
  } catch (const std::exception& e) {
    if (self) {
      ui::showVadavuvSnackbar(this, l10n::uiText(l10n::CommonText::errorTitle),
                              l10n::uiText(l10n::SessionText::detailsAddTagFailed) + QString::fromUtf8(e.what()),
                              ui::SnackbarType::error);
    }
  }
}

}  // namespace vadavuv::training

#include "moc_session_title_and_tags.cpp"
