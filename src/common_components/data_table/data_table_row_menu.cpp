/*
 * Builds the context menu of one table row from the row, its domain and a set of service
 * functions. A row that is not a training session with an id gets only the details entry or the
 * day menu; for a session, search, tagging, removal and deletion follow. Tags and tag types are
 * read once while the menu is built, whereas the actions run later. The actions therefore capture
 * copies of the row, the id and the services instead of references to the arguments.
 */
#include "common_components/data_table/data_table_row_menu.h"

#include "common_components/data_table/data_table_with_data_query_controller.h"
#include "core/data/row_date.h"
#include "l10n/app_texts.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/tags/tag_chip_squared.h"

#include <QLabel>
#include <QUuid>

namespace vadavuv::ui::components {
namespace {

using ui::LucideIcon;
using ui::VadavuvMenuItem;

// A tag's colour dot, the trailing mark of a tag entry.
std::function<QWidget*()> colorDot(const QString& colorText) {
  // Returns a factory, so each call makes a new dot; the colour text is captured by value because
  // the tag may be gone by then.
  return [colorText] { return new ui::TagColorContainer(colorText, nullptr, 12); };
}

std::optional<QDateTime> rowDate(const Json& row) {
  try {
    if (auto d = core::getSuitableDateTimeFromDataPoint(row)) return d->toQDateTime();
  } catch (const std::exception&) {
    // An unreadable date counts as none.
  }
  return std::nullopt;
}

VadavuvMenuItem item(LucideIcon icon, const QString& label, std::function<void()> onTap) {
  VadavuvMenuItem i;
  i.icon = icon;
  i.label = label;
  i.onTap = std::move(onTap);
  return i;
}

VadavuvMenuItem submenu(LucideIcon icon, const QString& label, std::vector<VadavuvMenuItem> items) {
  VadavuvMenuItem i;
  i.icon = icon;
  i.label = label;
  i.subItems = std::move(items);
  i.trailing = [] {
    auto* chevron = new QLabel(QStringLiteral("›"));
    return chevron;
  };
  return i;
}

}  // namespace

std::vector<VadavuvMenuItem> getDataTableMenuItems(const Json& row, db::DomainType domain, bool phoneSized,
                                                   const DataTableRowMenuServices& s,
                                                   std::function<void(const Json& row)> onChanged,
                                                   std::function<void(const Json& row)> onDelete) {
  std::vector<VadavuvMenuItem> items;
  const bool training = domain == db::DomainType::training;
  const auto date = rowDate(row);
  const auto id = getIdFromDataPoint(row);
  // The clock by value: the items outlive the call and the services it was given.
  const auto now = [clock = s.now] { return clock ? clock() : QDateTime::currentDateTime(); };

  // Training rows take this branch even when dated, so they never get the day menu. The tap acts
  // only for a training row with an id and an openSession service; for an undated row of another
  // domain it does nothing.
  if (!date || training) {
    auto open = s.openSession;
    items.push_back(item(LucideIcon::info, l10n::uiText(l10n::Text::rowMenuShowDetails), [training, id, open] {
      if (training && id && open) open(*id);
    }));
  } else if (s.dayMenu) {
    for (auto& entry : s.dayMenu(*date)) items.push_back(std::move(entry));
  }
  // Past this point the row is a session with an id, which is why the actions below dereference id
  // without checking it.
  if (!training || !id) return items;

  std::vector<DataTableMenuTag> sessionTags;
  std::vector<DataTableMenuTag> types;
  // A failed read costs only the entries that need it. If tagsForSession throws, both lists stay
  // empty and there are no quick adds or removals; if tagTypes throws, the session's tags are
  // already loaded and can still be removed.
  try {
    if (s.tagsForSession) sessionTags = s.tagsForSession(*id);
    if (s.tagTypes) types = s.tagTypes();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to load the tags of the session"), QString::fromUtf8(e.what()));
  }

  if (s.findSimilar) {
    const Json rowCopy = row;
    items.push_back(item(LucideIcon::search,
                         l10n::uiText(l10n::Text::findSimilarSessions),
                         [s, rowCopy, sessionTags, id] {
                           std::vector<DataTableMenuTag> tags;
                           // Runs on tap, not while the menu is built. Tags carried by the row
                           // itself come first, and the ones loaded for the session are used only
                           // if the row has none.
                           for (const auto& t : extractTableTags({rowCopy}, DateTime::now())) {
                             tags.push_back({t.id, t.name(), t.color});
                           }
                           if (tags.empty()) tags = sessionTags;
                           // Caught inside the action because the menu function has long returned
                           // when it runs, so its own try blocks no longer apply.
                           try {
                             s.findSimilar(*id, tags);
                           } catch (const std::exception& e) {
                             getLogger().error(QStringLiteral("Failed to open similar sessions"), QString::fromUtf8(e.what()));
                             if (s.showError) {
                               s.showError(l10n::uiText(l10n::Text::errorTitle), l10n::uiText(l10n::Text::failedToOpenSimilarSessions));
                             }
                           }
                         }));
  }

  // Held back instead of being added at once, since its place depends on phoneSized: top level on
  // a phone, otherwise inside the add submenu.
  std::optional<VadavuvMenuItem> dialogItem;
  if (s.openTagDialog) {
    const Json rowCopy = row;
    dialogItem = item(LucideIcon::tag, phoneSized ? l10n::uiText(l10n::Text::explorerTagSession) : l10n::uiText(l10n::Text::explorerOpenTagDialog),
                      [s, rowCopy, id, date, now, onChanged] {
                        // An undated session is tagged with the time of the tap. onChanged runs
                        // only if the dialog reports a saved tag, so cancelling does not trigger
                        // it.
                        if (s.openTagDialog(date.value_or(now()), *id) && onChanged) onChanged(rowCopy);
                      });
  }
  std::vector<VadavuvMenuItem> quickAdds;
  if (s.insertTag) {
    for (const auto& type : types) {
      const Json rowCopy = row;
      auto quick = item(LucideIcon::tag, type.name, [s, type, rowCopy, id, date, now, onChanged] {
        try {
          DataTableNewTag tag;
          // The newId service lets the caller determine ids; without it a random UUID is written
          // without braces.
          tag.id = s.newId ? s.newId() : QUuid::createUuid().toString(QUuid::WithoutBraces);
          tag.abstractTagId = type.id;
          tag.sessionId = *id;
          tag.at = date.value_or(now());
          s.insertTag(tag);
          // Comes after the insert, so an insert that throws skips the notification.
          if (onChanged) onChanged(rowCopy);
        } catch (const std::exception& e) {
          // A failed quick add leaves the table as it was.
          getLogger().warning(QStringLiteral("Quick add of a tag failed"), QString::fromUtf8(e.what()));
        }
      });
      quick.trailing = colorDot(type.color);
      quickAdds.push_back(std::move(quick));
    }
  }
  // With a dialog and three tag types, a phone gets two top-level entries, the dialog and a
  // submenu of three quick adds. Otherwise there is one submenu of four, with the dialog first.
  if (phoneSized) {
    if (dialogItem) items.push_back(*dialogItem);
    if (!quickAdds.empty()) items.push_back(submenu(LucideIcon::tag, l10n::uiText(l10n::Text::rowMenuQuickAddTag), quickAdds));
  } else if (dialogItem || !quickAdds.empty()) {
    std::vector<VadavuvMenuItem> add;
    if (dialogItem) add.push_back(*dialogItem);
    for (auto& q : quickAdds) add.push_back(std::move(q));
    items.push_back(submenu(LucideIcon::tag, l10n::uiText(l10n::Text::tagFieldAdd), std::move(add)));
  }

  // Lists the tags loaded for the session, not those carried by the row, because removal needs the
  // ids under which they are stored. Without tags or without the service the submenu is left out.
  if (!sessionTags.empty() && s.removeTag) {
    std::vector<VadavuvMenuItem> removals;
    for (const auto& tag : sessionTags) {
      const Json rowCopy = row;
      auto removal = item(LucideIcon::x, tag.name, [s, tag, rowCopy, onChanged] {
        try {
          s.removeTag(tag.id);
          if (onChanged) onChanged(rowCopy);
        } catch (const std::exception& e) {
          getLogger().error(QStringLiteral("Failed to remove the tag"), QString::fromUtf8(e.what()));
          // Unlike a failed quick add, which is only logged, a failed removal is also shown to the
          // user with the exception's own text.
          if (s.showError) s.showError(l10n::uiText(l10n::Text::errorTitle), QString::fromUtf8(e.what()));
        }
      });
      removal.trailing = colorDot(tag.color);
      removals.push_back(std::move(removal));
    }
    items.push_back(submenu(LucideIcon::x, l10n::uiText(l10n::Text::explorerRemoveTag), std::move(removals)));
  }

  // Reached only for sessions with an id because of the early return above; for other rows
  // onDelete is ignored. The entry calls it directly, so any confirmation is up to the caller.
  if (onDelete) {
    const Json rowCopy = row;
    auto remove = item(LucideIcon::trash, l10n::uiText(l10n::Text::rowMenuRemoveSession), [onDelete, rowCopy] { onDelete(rowCopy); });
    items.push_back(std::move(remove));
  }
  return items;
}

}  // namespace vadavuv::ui::components
