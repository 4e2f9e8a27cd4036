/*
 * Computes dashboard layout changes as plain functions over a list of widgets, without touching
 * the list passed in. The next-index functions find a free lane, section, order or phone row, and
 * the shift functions make room inside a section by returning a changed copy. The phone functions
 * work on a separate order, kept in the small-screen fields, and leave lane, section and z alone.
 */
#include "features/home/controllers/dashboard_layout_edits.h"

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <algorithm>
#include <tuple>

namespace vadavuv::home {

// Gaps are not reused: widgets in lanes 0 and 2 with a placeholder lane 4 give 5, not 1. The
// optional tells an empty dashboard, which gives 0, from one whose largest lane is 0, which gives
// 1.
qint64 nextEmptyLaneIndex(const Widgets& widgets, const std::set<qint64>& emptyLanes) {
  std::optional<qint64> largest;
  for (const auto& w : widgets) largest = std::max(largest.value_or(w.layout.x), w.layout.x);
  for (qint64 lane : emptyLanes) largest = std::max(largest.value_or(lane), lane);
  return largest ? *largest + 1 : 0;
}

qint64 nextEmptySectionIndex(const Widgets& widgets, const EmptySectionIndices& emptySections, qint64 lane) {
  std::optional<qint64> largest;
  for (const auto& w : widgets) {
    if (w.layout.x == lane) largest = std::max(largest.value_or(w.layout.y), w.layout.y);
  }
  if (auto it = emptySections.find(lane); it != emptySections.end()) {
    for (qint64 s : it->second) largest = std::max(largest.value_or(s), s);
  }
  return largest ? *largest + 1 : 0;
}

qint64 findNextZValueForSection(const Widgets& widgets, qint64 lane, qint64 section) {
  std::optional<qint64> largest;
  for (const auto& w : widgets) {
    if (w.layout.x == lane && w.layout.y == section) largest = std::max(largest.value_or(w.layout.z), w.layout.z);
  }
  return largest ? *largest + 1 : 0;
}

// With orders 0, 1, 2 and fromZ 1 the result is 0, 2, 3, which leaves order 1 free for an
// insertion.
Widgets shiftSectionFrom(const Widgets& widgets, qint64 lane, qint64 section, qint64 fromZ) {
  Widgets out;
  out.reserve(widgets.size());
  for (const auto& w : widgets) {
    if (w.layout.x == lane && w.layout.y == section && w.layout.z >= fromZ) {
      out.push_back(w.copyWithLayout({.z = w.layout.z + 1}));
    } else {
      out.push_back(w);
    }
  }
  return out;
}

Widgets shiftWidgetsInSection(const Widgets& widgets, qint64 lane, qint64 section) {
  Widgets out;
  out.reserve(widgets.size());
  for (const auto& w : widgets) {
    out.push_back(w.layout.x == lane && w.layout.y == section ? w.copyWithLayout({.z = w.layout.z + 1}) : w);
  }
  return out;
}

Widgets mobileListOrderedWidgets(const Widgets& widgets) {
  Widgets out = widgets;
  auto key = [](const VadavuvWidgetSpecV2& w) {
    return std::make_tuple(w.layout.smallScreenY.value_or(w.layout.y), w.layout.smallScreenX.value_or(w.layout.x),
                           w.layout.z);
  };
  // The sort is stable, so widgets with equal row, column and z keep their order from the list.
  std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  return out;
}

qint64 nextMobileListOrderIndex(const Widgets& widgets) {
  if (widgets.empty()) return 0;
  qint64 largest = widgets.front().layout.smallScreenY.value_or(widgets.front().layout.y);
  for (const auto& w : widgets) largest = std::max(largest, w.layout.smallScreenY.value_or(w.layout.y));
  return largest + 1;
}

// Each phone entry fills a row of its own: column 0, width 2, and the order index as its row. A
// height already set is kept, otherwise the view's default is used.
VadavuvWidgetSpecV2 normalizeWidgetForMobileList(const VadavuvWidgetSpecV2& widget, qint64 orderIndex) {
  const qint64 height = widget.layout.smallScreenHeight.value_or(
      VadavuvWidgetSpecV2::getDefaultDimensions(widget.view()).smallScreenHeight);
  return widget.copyWithLayout(
      {.smallScreenX = 0, .smallScreenY = orderIndex, .smallScreenWidth = 2, .smallScreenHeight = height});
}

std::optional<Widgets> reorderMobileListWidgets(const Widgets& widgets, int oldIndex, int newIndex) {
  Widgets ordered = mobileListOrderedWidgets(widgets);
  const int n = int(ordered.size());
  if (oldIndex < 0 || oldIndex >= n || newIndex < 0 || newIndex > n) return std::nullopt;
  VadavuvWidgetSpecV2 moving = ordered[std::size_t(oldIndex)];
  ordered.erase(ordered.begin() + oldIndex);
  // Removing the entry moves later ones up by one. In A B C D, moving 0 to 3 inserts at 2 and
  // gives B C A D; moving 3 to 1 needs no correction and gives A D B C. A newIndex equal to the
  // size means the end.
  const int insertAt = oldIndex < newIndex ? newIndex - 1 : newIndex;
  ordered.insert(ordered.begin() + insertAt, std::move(moving));
  Widgets out;
  out.reserve(widgets.size());
  // The result keeps the order of the input list; only the small-screen fields carry the new
  // positions, with the place in the phone order as the row.
  for (const auto& w : widgets) {
    for (std::size_t i = 0; i < ordered.size(); ++i) {
      if (ordered[i].id == w.id) {
        out.push_back(normalizeWidgetForMobileList(w, qint64(i)));
        break;
      }
    }
  }
  return out;
}

// The pointer refers into the given list and is valid only until that list is changed or
// destroyed.
const VadavuvWidgetSpecV2* findWidget(const Widgets& widgets, const QString& id) {
  for (const auto& w : widgets) {
    if (w.id == id) return &w;
  }
  return nullptr;
}

}  // namespace vadavuv::home
