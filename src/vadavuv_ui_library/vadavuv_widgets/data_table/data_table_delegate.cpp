/*
 * Draws the table's cells, with paint() choosing a painter by the column's kind. Tags, check
 * boxes, the menu icon and route previews are drawn by hand over a background fill, and the
 * remaining cells go through paintText(). Cell content comes from the DataTableModel by the
 * index's row and column, so an index has to be one of that model's own. Plain text is cut to the
 * cell's width once and kept in a cache keyed by shown position, which the model's change signals
 * and a theme change empty.
 */
#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/data_table_delegate.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/data_table_model.h"

#include "vadavuv_ui_library/vadavuv_widgets/crumb_trail_map/crumb_trail_map.h"

#include "utils/util.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDate>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace vadavuv::ui {

namespace {

// Tag chips and the menu button; everything else draws as plain text.
class DataTableDelegate : public QStyledItemDelegate {
 public:
  DataTableDelegate(QWidget* table, DataTableModel* model)
      : QStyledItemDelegate(table), table_(table), model_(model) {
    // Any change of the rows, their order or the columns may change what a cell shows.
    const auto forget = [this] { shown_.clear(); };
    // Cache keys are positions rather than row ids, so a sort would leave another row's text under
    // a key. The model's setRows() and setColumns() arrive here as modelReset, sort() as
    // layoutChanged, and setTags() and refreshAll() as dataChanged.
    connect(model_, &QAbstractItemModel::modelReset, this, forget);
    connect(model_, &QAbstractItemModel::layoutChanged, this, forget);
    connect(model_, &QAbstractItemModel::dataChanged, this, forget);
    connect(model_, &QAbstractItemModel::rowsInserted, this, forget);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(model_, &QAbstractItemModel::columnsInserted, this, forget);
    connect(model_, &QAbstractItemModel::columnsRemoved, this, forget);
    connect(&ThemeController::instance(), &ThemeController::changed, this, forget);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto& c = model_->columns()[static_cast<std::size_t>(index.column())];
    if (c.kind == VadavuvDataTableColumnKind::tags) {
      paintBackground(painter, option, index);
      paintTags(painter, option.rect, model_->tagsOf(model_->rowAt(index.row())));
      return;
    }
    if (c.kind == VadavuvDataTableColumnKind::check) {
      paintBackground(painter, option, index);
      paintCheckBox(painter, option.rect, index);
      return;
    }
    if (c.kind == VadavuvDataTableColumnKind::menu) {
      paintBackground(painter, option, index);
      // Placed from the right edge: with right() at 200 the icon spans x 172 to 188, whatever the
      // column's width.
      const QRectF icon(option.rect.right() - 28, option.rect.center().y() - 8, 16, 16);
      paintLucideIcon(*painter, icon, LucideIcon::ellipsis, currentTheme().colorScheme.onSurfaceVariant, 16);
      return;
    }
    if (c.kind == VadavuvDataTableColumnKind::metric && c.key == QLatin1String("position_samples")) {
      // The trail lies under its own key in the row, not under the column's key. Without a
      // non-empty array the cell falls through to paintText(), where the model supplies "-".
      const Json& trail = data_table_parts::field(model_->rowAt(index.row()), QStringLiteral("crumbTrailLocations"));
      if (trail.is_array() && !trail.empty()) {
        paintBackground(painter, option, index);
        paintRoutePreview(painter, option.rect, trail);
        return;
      }
    }
    paintText(painter, option, index);
  }

 private:
  // As the style draws an item of plain text (its panel, then the text within its margins, cut
  // with the view's elide mode), with the cut text kept per cell until its width or the rows
  // change: formatting and laying out every visible cell on each repaint (a row coming in, a
  // scroll, the pointer moving over a row) was most of the table's paint.
  void paintText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The same inset Qt's common style gives item text: a metric of 2 makes a margin of 3, so a
    // 120 px cell leaves 114 px for text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    painter->save();
    painter->setClipRect(option.rect);
    // The option is const, so the focus flag and the tint go into a copy.
    QStyleOptionViewItem panel(option);
    panel.state &= ~QStyle::State_HasFocus;
    const QColor background = model_->rowColor(index.row());
    // paint() does not call initStyleOption(), so the model's background role has not reached the
    // option and the row tint must be set here. An invalid colour leaves the option's own brush in
    // place.
    if (background.isValid()) panel.backgroundBrush = background;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);
    // Disabled wins over inactive: the window's active state matters only for an enabled cell.
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active)) group = QPalette::Inactive;
    painter->setPen(option.palette.color(group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(textRect, QStyle::visualAlignment(option.direction, option.displayAlignment),
                      shownText(index, option, textRect.width()));
    painter->restore();
  }

  // Returns a reference into the cache, good only until the next insert or clear, so use it at
  // once or copy it. A hit needs the same cell and the same width; after a column resize the entry
  // is cut anew and overwritten in place.
  const QString& shownText(const QModelIndex& index, const QStyleOptionViewItem& option, int width) const {
    // Row in the upper 32 bits, column in the lower: row 3, column 2 gives 3 * 2^32 + 2, so no two
    // cells share a key.
    const quint64 key = (quint64(quint32(index.row())) << 32) | quint32(index.column());
    auto it = shown_.find(key);
    if (it != shown_.end() && it->width == width) return it->text;
    // A screenful is a few hundred cells; a long scroll through thousands of rows starts over.
    if (it == shown_.end() && shown_.size() >= kMaxShownCells) {
      shown_.clear();
      // clear() invalidates the iterator, and the insert below depends on comparing it with end().
      it = shown_.end();
    }
    QString text = model_->text(index.row(), index.column());
    // QStyledItemDelegate does the same in displayText(), which this path bypasses.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text = QFontMetrics(option.font).elidedText(text, option.textElideMode, width);
    if (it == shown_.end()) it = shown_.insert(key, ShownText{});
    it->width = width;
    it->text = std::move(text);
    return it->text;
  }

  struct ShownText {
    int width = -1;
    QString text;
  };
  static constexpr qsizetype kMaxShownCells = 4096;

  // The track as a 100 x 50 line drawing in the primary colour.
  static void paintRoutePreview(QPainter* painter, const QRect& cell, const Json& trail) {
    std::vector<CrumbTrailLocation> points;
    points.reserve(trail.size());
    for (const Json& p : trail) {
      // Entries that are not objects, or lack a numeric latitude or longitude, are skipped, and
      // the line joins the points on either side.
      if (!p.is_object()) continue;
      const auto lat = p.find("latitude");
      const auto lng = p.find("longitude");
      if (lat == p.end() || lng == p.end() || !lat->is_number() || !lng->is_number()) continue;
      points.push_back({lat->get<double>(), lng->get<double>(), {}});
    }
    // The caller has already filled the background and returns afterwards, so a trail without one
    // usable point leaves the cell blank.
    if (points.empty()) return;
    // At most 100 px wide with 4 px free on each side: an 80 px cell gets a 72 px box.
    const QRectF box(cell.left() + 4, cell.center().y() - 25, std::min(100, cell.width() - 8), 50);
    const CrumbTrailProjection projection(points, box.size());
    QPolygonF line;
    line.reserve(static_cast<int>(points.size()));
    // The projection works in coordinates of a canvas starting at 0,0, so the box's corner is
    // added to each point.
    for (const auto& p : points) line << projection.toCanvas(p) + box.topLeft();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The box is 50 px high while kRowHeight is 34; the clip keeps the line out of neighbouring
    // rows.
    painter->setClipRect(cell);
    painter->setPen(QPen(currentTheme().colorScheme.primary, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(line);
    painter->restore();
  }

  static void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QVariant bg = index.data(Qt::BackgroundRole);
    // For a row without tint the model returns an empty variant, which does not convert to a
    // colour, and nothing is filled.
    if (bg.canConvert<QColor>()) painter->fillRect(option.rect, bg.value<QColor>());
  }

  static void paintCheckBox(QPainter* painter, const QRect& rect, const QModelIndex& index) {
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid()) return;
    // The model makes a box checkable only when its row has an id; without one the outline is
    // drawn at 40 % opacity.
    const bool enabled = index.flags().testFlag(Qt::ItemIsUserCheckable);
    const bool checked = state.toInt() == Qt::Checked;
    const auto& scheme = currentTheme().colorScheme;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect.center().x() - 8, rect.center().y() - 8, 16, 16);
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    if (checked) {
      painter->fillPath(path, scheme.primary);
      paintLucideIcon(*painter, box, LucideIcon::check, scheme.onPrimary, 12);
    } else {
      painter->setPen(QPen(enabled ? scheme.outline : withOpacity(scheme.outline, 0.4), 1.2));
      painter->drawPath(path);
    }
    painter->restore();
  }

  // The pointers refer to the model's own tag list and must not be kept beyond this call. No tag
  // draws a dash, one tag a chip in its colour, several a pill with their count.
  void paintTags(QPainter* painter, const QRect& rect, const std::vector<const VadavuvDataTableTag*>& tags) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QFont font = table_->font();
    font.setPixelSize(12);
    painter->setFont(font);
    const QFontMetrics fm(font);
    const auto& scheme = currentTheme().colorScheme;
    if (tags.empty()) {
      painter->setPen(scheme.onSurface);
      painter->drawText(rect.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("-"));
    } else if (tags.size() == 1) {
      const QColor color = tags.front()->color.isValid() ? tags.front()->color : QColor(0x9E, 0x9E, 0x9E);
      // The 24 px cover the chip's left offset (6), its inner padding (14) and 4 px at the right:
      // in a 150 px cell the name gets at most 126 px and the chip ends at 146.
      const QString name = fm.elidedText(tags.front()->name, Qt::ElideRight, rect.width() - 24);
      const QRectF chip(rect.left() + 6, rect.center().y() - 11, fm.horizontalAdvance(name) + 14, 22);
      QPainterPath path;
      path.addRoundedRect(chip, 4, 4);
      painter->fillPath(path, withOpacity(color, 0.2));
      painter->setPen(QPen(color, 1));
      painter->drawPath(path);
      painter->setPen(scheme.onSurface);
      painter->drawText(chip, Qt::AlignCenter, name);
    } else {
      const QString text = l10n::uiText(l10n::CommonText::tableTagCount).arg(tags.size());
      const QRectF pill(rect.left() + 6, rect.center().y() - 11, fm.horizontalAdvance(text) + 18, 22);
      QPainterPath path;
      path.addRoundedRect(pill, 12, 12);
      painter->fillPath(path, QColor(0x42, 0x42, 0x42));
      painter->setPen(Qt::white);
      painter->drawText(pill, Qt::AlignCenter, text);
    }
    painter->restore();
  }

  QWidget* table_;
  // Borrowed, not owned: the model has to stay alive as long as cells are painted.
  DataTableModel* model_;
  // Mutable because paint() is const and still fills it.
  mutable QHash<quint64, ShownText> shown_;
};

}  // namespace

QStyledItemDelegate* newDataTableDelegate(QWidget* table, DataTableModel* model) { return new DataTableDelegate(table, model); }

}  // namespace vadavuv::ui
