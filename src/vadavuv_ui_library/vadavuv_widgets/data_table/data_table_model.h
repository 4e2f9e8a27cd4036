/*
 * Keeps the rows as JSON and presents them to Qt's views through a permutation, so sorting moves
 * indexes and leaves the rows where they are. Row numbers in the public methods are shown
 * positions, which rowAt() translates to stored ones. Selection, date pattern and value reader are
 * read from the table's config on each call; the model does not notice when they change, so
 * refreshAll() has to announce it. Tags are held apart from the rows and found by row id.
 */
#pragma once

// The data table's model and the measures its files share.

#include "vadavuv_ui_library/vadavuv_widgets/data_table/data_table_config.h"

#include "utils/util.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QAbstractTableModel>
#include <QHash>

#include <functional>
#include <utility>

#include <vector>
#include "l10n/texts/common_texts.h"

namespace vadavuv::ui {

namespace data_table_parts {

inline constexpr int kRowHeight = 34;
inline constexpr int kHeaderHeight = 38;
inline constexpr int kHeaderIconSize = 16;
inline constexpr int kTagsRole = Qt::UserRole + 1;

inline QVariant toVariant(const Json& v, const DataTableValueReader& reader) {
  if (v.is_null()) return {};
  // Asked before the type checks, so a value the reader recognises becomes a date-time whatever
  // its JSON type.
  if (reader.dateTime) {
    if (auto dt = reader.dateTime(v)) return *dt;
  }
  if (v.is_boolean()) return v.get<bool>();
  // is_number() is true for integers too, so this test has to come first: 7 stays an integer, 7.5
  // becomes a double.
  if (v.is_number_integer()) return QVariant::fromValue<qlonglong>(v.get<qint64>());
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  return jsonValueText(v);
}

inline const Json& nullJson() {
  // Static so that field() can hand out a reference that stays valid.
  static const Json null;
  return null;
}

// A missing key, a stored null and a row that is no object look the same to the caller. Otherwise
// the reference points into `row` and lives no longer than it.
inline const Json& field(const Json& row, const QString& key) {
  if (!row.is_object()) return nullJson();
  const auto it = row.find(key.toStdString());
  return it == row.end() ? nullJson() : *it;
}

}  // namespace data_table_parts

// The rows in the table's order: `order_` maps shown rows to the stored copy.
class DataTableModel : public QAbstractTableModel {
 public:
  // `config` is the table's own, which outlives the model; `rowColor` the table's tint of a row.
  DataTableModel(const VadavuvDataTableConfig& config, std::function<QColor(int row)> rowColor, QObject* parent)
      : QAbstractTableModel(parent), config_(&config), rowColor_(std::move(rowColor)) {}

  // Called without a check for an empty function, so the constructor must be given a real one.
  QColor rowColor(int row) const { return rowColor_(row); }

  // Shows the rows in the order given. An earlier sort is dropped, and the caller has to sort
  // again to get it back.
  void setRows(std::vector<Json> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    order_.resize(rows_.size());
    std::iota(order_.begin(), order_.end(), 0);
    rebuildTagIndex();
    endResetModel();
  }
  void setColumns(std::vector<VadavuvDataTableColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
  }
  // Sends dataChanged instead of a reset, so views keep their current cell and persistent indexes.
  void setTags(std::vector<VadavuvDataTableTag> tags) {
    tags_ = std::move(tags);
    rebuildTagIndex();
    refreshAll();
  }
  void refreshAll() {
    // With no rows or no columns the last index would be at -1, so nothing is sent.
    if (rowCount({}) > 0 && columnCount({}) > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1));
  }

  const std::vector<VadavuvDataTableColumn>& columns() const { return columns_; }
  // With `order_` {2, 0, 1}, shown row 0 is rows_[2]. There is no bounds check, and the reference
  // holds until the next setRows().
  const Json& rowAt(int row) const { return rows_[order_[static_cast<std::size_t>(row)]]; }
  std::size_t size() const { return rows_.size(); }

  // Returns pointers into `tags_`, valid until the next setTags(), in the order the tags were
  // given. A row without an id has no tags.
  std::vector<const VadavuvDataTableTag*> tagsOf(const Json& row) const {
    std::vector<const VadavuvDataTableTag*> out;
    const auto id = dataTableRowId(row);
    if (!id) return out;
    const auto it = tagIndex_.find(*id);
    if (it == tagIndex_.end()) return out;
    for (int i : it.value()) out.push_back(&tags_[static_cast<std::size_t>(i)]);
    return out;
  }

  // Sorts from the order now shown, and stably, so the previous sort decides between equal values.
  // Descending swaps the operands instead of reversing the result, which keeps ties in place: keys
  // {5, 3, 5} shown as 0, 1, 2 become 1, 0, 2 ascending and 0, 2, 1 descending.
  void sort(const VadavuvDataTableColumn& column, bool ascending) {
    const DataTableValueReader& reader = config_->values;
    Q_EMIT layoutAboutToBeChanged();
    // Copied before sorting; the persistent indexes below still carry row numbers of this old
    // order.
    std::vector<int> previous = order_;
    // Computes one key per stored row up front, so the reader is not called again in each
    // comparison. `keys` is indexed by stored row, as are the values in `order_`.
    auto byKey = [&](auto keyOf) {
      using Key = decltype(keyOf(rows_[0]));
      std::vector<Key> keys;
      keys.reserve(rows_.size());
      for (const auto& r : rows_) keys.push_back(keyOf(r));
      std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return ascending ? keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)]
                         : keys[static_cast<std::size_t>(b)] < keys[static_cast<std::size_t>(a)];
      });
    };
    if (!rows_.empty()) {
      switch (column.kind) {
        case VadavuvDataTableColumnKind::date: {
          // Taken once, so that undated rows share one key and tie; ascending, they come after
          // past dates and before future ones.
          const qint64 now = QDateTime::currentMSecsSinceEpoch();
          byKey([&](const Json& r) {
            std::optional<QDateTime> d;
            if (reader.rowDate) d = reader.rowDate(r);
            return d ? d->toMSecsSinceEpoch() : now;
          });
          break;
        }
        case VadavuvDataTableColumnKind::tags:
          byKey([](const Json& r) {
            const Json& tags = data_table_parts::field(r, QStringLiteral("tags"));
            return tags.is_array() ? static_cast<qint64>(tags.size()) : qint64{0};
          });
          break;
        case VadavuvDataTableColumnKind::metric: {
          // Looked up as one flat name, dots included, not as a path into nested objects.
          const std::string key = column.key.toStdString();
          std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            const Json& ra = rows_[static_cast<std::size_t>(a)];
            const Json& rb = rows_[static_cast<std::size_t>(b)];
            const auto ia = ra.is_object() ? ra.find(key) : ra.end();
            const auto ib = rb.is_object() ? rb.find(key) : rb.end();
            const Json& va = (ra.is_object() && ia != ra.end()) ? *ia : data_table_parts::nullJson();
            const Json& vb = (rb.is_object() && ib != rb.end()) ? *ib : data_table_parts::nullJson();
            // Compared pair by pair because the result depends on the kinds of both values, which
            // a single key per row could not express.
            const int c = compareVadavuvDataTableCellValues(va, vb, reader);
            return ascending ? c < 0 : c > 0;
          });
          break;
        }
        // Check and menu columns have no order of their own, so the rows stay as they are.
        default:
          break;
      }
    }
    // Keep the persistent indexes (current cell, selection) on their rows.
    std::vector<int> position(order_.size());
    // The inverse of `order_`: {2, 0, 1} gives {1, 2, 0}, so stored row 2 is now shown at 0.
    for (std::size_t i = 0; i < order_.size(); ++i) position[static_cast<std::size_t>(order_[i])] = static_cast<int>(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const auto& idx : from) {
      // Old shown row to stored row to new shown row: with a previous order of {0, 1, 2} and a new
      // one of {2, 0, 1}, an index on row 2 moves to row 0.
      const int stored = previous[static_cast<std::size_t>(idx.row())];
      to.push_back(index(position[static_cast<std::size_t>(stored)], idx.column()));
    }
    // Has to happen between the two layout signals, with both lists matching entry by entry.
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged();
  }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size())) return {};
    const auto& c = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) {
      switch (c.kind) {
        case VadavuvDataTableColumnKind::date:
          return l10n::uiText(l10n::CommonText::tableDate);
        case VadavuvDataTableColumnKind::tags:
          return l10n::uiText(l10n::CommonText::tableTags);
        case VadavuvDataTableColumnKind::metric:
          return c.key == QLatin1String("position_samples") ? l10n::uiText(l10n::CommonText::tableRoutePreview)
                                                            : getVariableFieldName(c.key);
        default:
          return QString();
      }
    }
    // The header shows a readable name, so the tooltip gives the raw key.
    if (role == Qt::ToolTipRole && c.kind == VadavuvDataTableColumnKind::metric) return c.key;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
  }

  // Cells are not marked selectable; ticks come from the config's `selectedRowIds`. A row without
  // an id could not be recorded there, so its box is not checkable.
  Qt::ItemFlags flags(const QModelIndex& idx) const override {
    if (!idx.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (columns_[static_cast<std::size_t>(idx.column())].kind == VadavuvDataTableColumnKind::check &&
        dataTableRowId(rowAt(idx.row())))
      f |= Qt::ItemIsUserCheckable;
    return f;
  }

  // The delegate calls this directly for plain cells, and data() returns the same text.
  QString text(int row, int column) const {
    const Json& r = rowAt(row);
    const auto& c = columns_[static_cast<std::size_t>(column)];
    const DataTableValueReader& reader = config_->values;
    switch (c.kind) {
      case VadavuvDataTableColumnKind::date: {
        std::optional<QDateTime> d;
        if (reader.rowDate) d = reader.rowDate(r);
        return d ? ui::DateFormatter(dateOnlyPattern(config_->datePattern)).format(*d) : QStringLiteral("-");
      }
      case VadavuvDataTableColumnKind::metric: {
        const Json& v = data_table_parts::field(r, c.key);
        if (c.key == QLatin1String("position_samples")) {
          const Json& trail = data_table_parts::field(r, QStringLiteral("crumbTrailLocations"));
          return trail.is_array() && !trail.empty() ? l10n::uiText(l10n::CommonText::tableRoute) : QStringLiteral("-");
        }
        // Tested before `cellText`, so that callback does not receive a null.
        if (v.is_null()) return QStringLiteral("-");
        if (reader.cellText) {
          if (auto shown = reader.cellText(c.key, v)) return *shown;
        }
        return attemptToFormatVariableData(c.key, data_table_parts::toVariant(v, reader));
      }
      case VadavuvDataTableColumnKind::tags: {
        const auto tags = tagsOf(r);
        if (tags.empty()) return QStringLiteral("-");
        if (tags.size() == 1) return tags.front()->name;
        return l10n::uiText(l10n::CommonText::tableTagCount).arg(tags.size());
      }
      default:
        return QString();
    }
  }

  QVariant data(const QModelIndex& idx, int role) const override {
    if (!idx.isValid()) return {};
    const auto& c = columns_[static_cast<std::size_t>(idx.column())];
    switch (role) {
      case Qt::DisplayRole:
        return text(idx.row(), idx.column());
      case Qt::CheckStateRole: {
        if (c.kind != VadavuvDataTableColumnKind::check) return {};
        const auto id = dataTableRowId(rowAt(idx.row()));
        return static_cast<int>(id && config_->selectedRowIds.contains(*id) ? Qt::Checked : Qt::Unchecked);
      }
      case Qt::BackgroundRole: {
        const QColor color = rowColor_(idx.row());
        // A variant holding an invalid colour would still convert to QColor and pass the
        // delegate's test, hence the empty variant.
        return color.isValid() ? QVariant(color) : QVariant();
      }
      case Qt::ToolTipRole: {
        if (c.kind != VadavuvDataTableColumnKind::tags) return {};
        const auto tags = tagsOf(rowAt(idx.row()));
        // A single tag is already named in the cell; only the count pill needs its names listed.
        if (tags.size() < 2) return {};
        QStringList names;
        for (const auto* t : tags) names << t->name;
        return names.join(QLatin1Char('\n'));
      }
      default:
        return {};
    }
  }

 private:
  // Stores positions in `tags_`, so it must run whenever that list is replaced. Tags for rows A,
  // B, A give A {0, 2} and B {1}.
  void rebuildTagIndex() {
    tagIndex_.clear();
    for (std::size_t i = 0; i < tags_.size(); ++i) tagIndex_[tags_[i].rowId].push_back(static_cast<int>(i));
  }

  const VadavuvDataTableConfig* config_;
  std::function<QColor(int row)> rowColor_;
  std::vector<Json> rows_;
  // Always a permutation of 0 to rows_.size() - 1; rowAt() and sort() index with its values
  // unchecked.
  std::vector<int> order_;
  std::vector<VadavuvDataTableColumn> columns_;
  std::vector<VadavuvDataTableTag> tags_;
  QHash<QString, std::vector<int>> tagIndex_;
};

}  // namespace vadavuv::ui
