/*
 * Builds the range dialog, runs it and turns its result into a range or nothing. The picker writes
 * each change into a shared value, which is read only after the dialog has closed. On a desktop
 * the two buttons come from the dialog's configuration, on a phone from a row inside the content;
 * in both cases 0 means cancel and 1 means start.
 */
#include "integrations/screens/manual_sync_range_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"

namespace vadavuv::integrations {

std::optional<DateTimeRange> runManualSyncRangeDialog(QWidget* parent, const ManualSyncRangeDialogTexts& texts,
                                                      const DateTimeRange& initial, bool phone,
                                                      const std::function<QDateTime()>& now) {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("manualSyncContent"));
  auto* column = new QVBoxLayout(content);
  // A sheet leaves its content's edges to it: the text and the range stand in as its title does.
  column->setContentsMargins(phone ? 16 : 0, 0, phone ? 16 : 0, 0);
  auto* body = new QLabel(texts.body, content);
  // Keeps markup characters in the text from being read as rich text.
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  body->setFont(ui::currentTheme().bodyMedium.font());
  body->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(body);
  column->addSpacing(16);
  // Begins as `initial`, so pressing start without touching the picker returns that range. Shared
  // because the picker's callback keeps its own reference.
  auto chosen = std::make_shared<DateTimeRange>(initial);
  ui::VadavuvTimeRange shown;
  shown.start = initial.start;
  shown.end = initial.end;
  auto* picker = new ui::VadavuvWidgetTimeRangePickerWithSettings(shown, phone, content);
  picker->setObjectName(QStringLiteral("manualSyncPicker"));
  picker->setOnChanged([chosen, now](const ui::VadavuvTimeRange& range) {
    // The clock is read at each change, not when the dialog opens, and once for both ends: with
    // both cleared the range is exactly 2,419,200 s = 28 × 86,400 s long. An empty `now` means the
    // system clock.
    const QDateTime current = now ? now() : QDateTime::currentDateTime();
    *chosen = DateTimeRange{range.start.value_or(current.addSecs(-2'419'200)), range.end.value_or(current)};
  });
  column->addWidget(picker);

  ui::VadavuvDialogConfig config;
  config.title = texts.title;
  config.maxWidth = 500;
  config.useBottomSheet = phone;
  // The phone layout leaves `actions` unset, as it brings its own buttons.
  if (!phone) {
    // The order counts: the position of a button is the result of run(), so start must stay
    // second.
    config.actions = std::vector<ui::VadavuvDialogButtonSpec>{
        {l10n::uiText(l10n::CommonText::cancelLabel), ui::VadavuvDialogActionStyle::cancel},
        {l10n::uiText(l10n::PlanningText::manualSyncStart), ui::VadavuvDialogActionStyle::primary}};
  }
  ui::VadavuvDialog dialog(parent, content, config);
  // Added after the dialog is built because the buttons call pick() on it. They hold it by
  // reference, which works because it lives on this stack frame until run() has returned.
  if (phone) {
    column->addSpacing(24);
    auto* row = new QHBoxLayout;
    auto* cancel = new ui::VadavuvTextButton(l10n::uiText(l10n::CommonText::cancelLabel));
    cancel->setObjectName(QStringLiteral("manualSyncCancel"));
    auto* start = new ui::VadavuvButton(l10n::uiText(l10n::PlanningText::manualSyncStart));
    start->setObjectName(QStringLiteral("manualSyncStart"));
    cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    start->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cancel->setOnPressed([&dialog] { dialog.pick(0); });
    start->setOnPressed([&dialog] { dialog.pick(1); });
    row->addWidget(cancel, 1);
    row->addWidget(start, 1);
    column->addLayout(row);
  }
  // Each result other than 1 counts as cancelled, and the range picked so far is thrown away.
  if (dialog.run() != 1) return std::nullopt;
  return *chosen;
}

}  // namespace vadavuv::integrations
