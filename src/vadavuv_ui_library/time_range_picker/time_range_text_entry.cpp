/*
 * Lays out two date fields with save and cancel buttons and an error line, and translates between
 * their text and a time range. `showRange` writes a range into the fields, and `read` turns the
 * typed text back into one. The `editing_` flag keeps the two apart: while it is set, `showRange`
 * leaves the fields alone so typing is not overwritten. Focus changes, `read` and the owner's
 * `setEditing` all write that flag.
 */
#include "vadavuv_ui_library/time_range_picker/time_range_text_entry.h"

#include "l10n/texts/common_texts.h"
#include "l10n/texts/script_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/layout/layout_builder.h"
#include "vadavuv_ui_library/time_range_picker/time_range_presets.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_date_text_field.h"
#include "widget_spec/range_date_limits.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace vadavuv::ui {

TimeRangeTextEntry::TimeRangeTextEntry(QWidget* parent)
    : QWidget(parent),
      start_(new VadavuvDateTextField(l10n::uiText(l10n::ScriptText::scriptStartDate), this)),
      end_(new VadavuvDateTextField(l10n::uiText(l10n::ScriptText::scriptEndDate), this)),
      error_(new QLabel(earlyRangeDateMessage(), this)),
      save_(new VadavuvIconButton(LucideIcon::check, 16, false, this)),
      cancel_(new VadavuvIconButton(LucideIcon::x, 16, false, this)) {
  setObjectName(QStringLiteral("textEntryRow"));
  start_->setObjectName(QStringLiteral("timeRangeStartField"));
  end_->setObjectName(QStringLiteral("timeRangeEndField"));
  save_->setObjectName(QStringLiteral("timeRangeTextSave"));
  save_->setTooltipText(l10n::uiText(l10n::CommonText::saveChanges));
  cancel_->setObjectName(QStringLiteral("timeRangeTextCancel"));
  cancel_->setTooltipText(l10n::uiText(l10n::CommonText::cancelLabel));
  error_->setTextFormat(Qt::PlainText);
  error_->setObjectName(QStringLiteral("timeRangeDateError"));
  // The message is fixed at construction; `read` only switches its visibility.
  error_->hide();
  Column{Margins{12, 8}, Spacing{4},
         Row{Spacing{0}, LayoutItem(start_).stretch(1), Space{8}, new QLabel(QStringLiteral("-"), this), Space{8},
             LayoutItem(end_).stretch(1), Space{8}, save_, Space{4}, cancel_},
         error_}
      .attachTo(this);
  connect(start_, &VadavuvDateTextField::edited, this, &TimeRangeTextEntry::edited);
  connect(end_, &VadavuvDateTextField::edited, this, &TimeRangeTextEntry::edited);
  // Return in the start field reports the text first and then moves on to the end field.
  connect(start_, &VadavuvDateTextField::submitted, this, [this] {
    Q_EMIT edited();
    end_->lineEdit()->setFocus();
  });
  // The focus is cleared after the signal, so the focus handler below resets `editing_` even if a
  // listener called `read`, which sets it.
  connect(end_, &VadavuvDateTextField::submitted, this, [this] {
    Q_EMIT edited();
    end_->lineEdit()->clearFocus();
  });
  connect(save_, &QAbstractButton::clicked, this, &TimeRangeTextEntry::saveRequested);
  connect(cancel_, &QAbstractButton::clicked, this, &TimeRangeTextEntry::cancelRequested);
  // Focus on either date field marks the fields as being edited.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    editing_ = now && (now == start_->lineEdit() || now == end_->lineEdit());
  });
}

TimeRangeTextEntry::~TimeRangeTextEntry() {
  // The focus leaves the date fields while QWidget's destructor takes them down, when this is no
  // longer a text entry.
  disconnect(qApp, nullptr, this, nullptr);
}

// A missing end of the range leaves its field's text as it was. Setting text from code does not
// raise `edited`, so this does not loop back as user input.
void TimeRangeTextEntry::showRange(const VadavuvTimeRange& range, const QString& pattern) {
  if (editing_) return;
  if (range.start) start_->setText(range.start->toLocalTime().toString(pattern));
  if (range.end) end_->setText(range.end->toLocalTime().toString(pattern));
}

// With "2024-05-10" typed as the start, an empty end field and a current end of 20 May 18:00, the
// result is 10 May at midnight and 20 May 18:00. A typed date loses the time of day; an end taken
// from `current` keeps it.
std::optional<std::pair<QDateTime, QDateTime>> TimeRangeTextEntry::read(const VadavuvTimeRange& current,
                                                                        const QDateTime& now) {
  editing_ = true;
  // An early date is refused where it was typed; the range keeps its other end.
  const bool earlyStart = isDateTextBeforeEarliest(start_->text());
  const bool earlyEnd = isDateTextBeforeEarliest(end_->text());
  // Set on each read, not only on failure, so correcting a date also removes its mark and the
  // message.
  start_->setError(earlyStart);
  end_->setError(earlyEnd);
  error_->setVisible(earlyStart || earlyEnd);
  // An early date comes back as none here, just like unreadable text, and so falls back to the
  // current value below.
  const auto s = parseDateText(start_->text());
  const auto e = parseDateText(end_->text());
  if (!s && !e) return std::nullopt;
  return std::make_pair(s ? s->startOfDay() : current.start.value_or(now), e ? e->startOfDay() : current.end.value_or(now));
}

void TimeRangeTextEntry::setPending(bool pending) {
  save_->setVisible(pending);
  cancel_->setVisible(pending);
}

// Only the date fields change size; the buttons and the error line stay as built.
void TimeRangeTextEntry::setCompact(bool compact) {
  start_->setCompact(compact);
  end_->setCompact(compact);
}

}  // namespace vadavuv::ui

#include "moc_time_range_text_entry.cpp"
