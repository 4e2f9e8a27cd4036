/*
 * Builds the menu for one calendar day: a disabled date heading, the day's activities, its nights,
 * then the day's own actions. The records are loaded first through the caller's sources, so a
 * failed load ends in an empty menu before any entry is made. An entry's onTap runs later, after
 * this function has returned, so it holds copies of what it needs and reaches the widget through a
 * QPointer.
 */
#include "common_components/graph/day_context_menu.h"

#include <QPointer>

#include <exception>
#include <utility>

#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/sleep_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"

namespace vadavuv::ui::components {

namespace {

// The menu speaks the language of the screen it opens on.
QString dayMenuText(const QWidget* context, l10n::TextKey key) {
  const auto* texts = l10n::AppLocalizations::of(context);
  return texts ? texts->text(key) : l10n::uiText(key);
}

}  // namespace

std::vector<ui::VadavuvMenuItem> getVadavuvContextMenuItemsDefault(const QDate& date, const DayContextMenuSources& sources,
                                                                  QWidget* context) {
  // An invalid date gives an empty list, without even the heading.
  if (!date.isValid()) return {};
  std::vector<DayMenuRecord> activities;
  std::vector<DayMenuRecord> sleeps;
  try {
    if (sources.activities) activities = sources.activities(date);
    if (sources.sleeps) sleeps = sources.sleeps(date);
  } catch (const std::exception& e) {
    // Without the day's records the menu would mislead; none is shown.
    getLogger().error(QStringLiteral("Loading the day's records failed"), QString::fromUtf8(e.what()));
    return {};
  }
  const auto formatter = ui::DateFormatHelper::getSimpleDateFormatWithoutListening(context != nullptr, context);
  // The widget can go while the menu is open; the guarded pointer then turns null instead of
  // dangling, and the handlers pass that null on.
  QPointer<QWidget> at = context;

  std::vector<ui::VadavuvMenuItem> items;
  ui::VadavuvMenuItem header;
  header.icon = ui::LucideIcon::calendar;
  header.label = formatter.format(date);
  header.enabled = false;
  items.push_back(header);

  const auto recordEntry = [&](const DayMenuRecord& record, ui::LucideIcon icon, const QString& label,
                               const QString& titlePrefix) {
    ui::VadavuvMenuItem item;
    item.icon = icon;
    item.label = label;
    // A record without a valid date of its own is titled with the day the menu is for.
    const QString title = titlePrefix + formatter.format(record.date.isValid() ? record.date : date);
    // Copied out, because `record` refers into vectors that are gone by the time the entry is
    // tapped.
    auto open = record.open;
    item.onTap = [open, at, title] {
      if (open) open(at, title);
    };
    items.push_back(std::move(item));
  };
  for (const auto& a : activities) {
    recordEntry(a, ui::LucideIcon::activity,
                dayMenuText(context, l10n::CommonText::dayMenuOpenActivity).arg(a.name),
                dayMenuText(context, l10n::CommonText::dayMenuActivityTitlePrefix));
  }
  for (const auto& s : sleeps) {
    recordEntry(s, ui::LucideIcon::bed,
                dayMenuText(context, l10n::CommonText::dayMenuOpenSleep).arg(s.name),
                dayMenuText(context, l10n::SleepText::sleepTitlePrefix));
  }
  // The day's own actions, each only where the application provides it.
  const std::pair<const std::function<void(QWidget*, const QDate&)>*, std::pair<ui::LucideIcon, QString>> actions[] = {
      {&sources.assignTag, {ui::LucideIcon::tag, dayMenuText(context, l10n::CommonText::dayMenuAssignTag)}},
      {&sources.manualInput,
       {ui::LucideIcon::plus, dayMenuText(context, l10n::CommonText::dayMenuManualInput)}},
  };
  for (const auto& [action, look] : actions) {
    // An empty std::function would throw when called, so an unset action gets no entry.
    if (!*action) continue;
    ui::VadavuvMenuItem item;
    item.icon = look.first;
    item.label = look.second;
    // Copied, since `sources` is the caller's and need not live until the tap.
    auto run = *action;
    item.onTap = [run, at, date] { run(at, date); };
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace vadavuv::ui::components
