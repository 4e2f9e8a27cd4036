#pragma once

#include "data/domain_type/domain_type.h"
#include "utils/json.h"
#include "vadavuv_ui_library/context_menu/vadavuv_menu_item.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace vadavuv::ui::components {

// A tag type offered for a quick add, and a tag on a session.
struct DataTableMenuTag {
  QString id;
  QString name;  // the custom name, else the type code
  QString color;
};

// What a quick add writes.
struct DataTableNewTag {
  QString id;
  QString abstractTagId;
  QString sessionId;
  QDateTime at;  // start, end and both days
  QString integration = QStringLiteral("vadavuv");
};

// What the menu reaches beyond the row; the application fills it from its stores. An absent
// function leaves its entries out.
struct DataTableRowMenuServices {
  std::function<std::vector<DataTableMenuTag>(const QString& sessionId)> tagsForSession;
  std::function<std::vector<DataTableMenuTag>()> tagTypes;
  std::function<void(const DataTableNewTag& tag)> insertTag;
  std::function<void(const QString& tagId)> removeTag;
  std::function<void(const QString& sessionId)> openSession;
  // May raise; the menu then reports "Failed to open similar sessions".
  std::function<void(const QString& sessionId, const std::vector<DataTableMenuTag>& tags)> findSimilar;
  // True when the dialog saved a tag.
  std::function<bool(const QDateTime& date, const QString& sessionId)> openTagDialog;
  // The standard menu of a calendar day (rows of other domains).
  std::function<std::vector<ui::VadavuvMenuItem>(const QDateTime& date)> dayMenu;
  std::function<void(const QString& title, const QString& message)> showError;
  std::function<QString()> newId;
  std::function<QDateTime()> now;
};

// The context menu of one table row: for a training row its details, similar sessions, tagging
// (dialog and one quick add per tag type), removing its tags and, with `onDelete`, the session;
// for a dated row of another domain the day menu. `onChanged` runs after the row's tags changed.
std::vector<ui::VadavuvMenuItem> getDataTableMenuItems(const Json& row, db::DomainType domain, bool phoneSized,
                                                       const DataTableRowMenuServices& services,
                                                       std::function<void(const Json& row)> onChanged,
                                                       std::function<void(const Json& row)> onDelete = {});

}  // namespace vadavuv::ui::components
