/*
 * Builds a scrolling dashboard of lanes, sections and tiles as nested Qt layouts from one set of
 * inputs, and reports user edits through the callbacks in those inputs. New inputs or a real
 * change of lane geometry throw the whole widget tree away and build it again from top to bottom,
 * so no tile state is kept here between builds. Button handlers therefore copy what they need, and
 * those that change lanes or sections wait for the event loop before calling out. The view does
 * not change its own widget list: a move, removal or addition becomes visible when the owner
 * passes updated inputs back.
 */
#include "vadavuv_ui_library/dashboard/lanes/lane_dashboard_view.h"

#include "l10n/number_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vadavuv::ui {
namespace {

// The theme is read at the time of the call, so the colour a button receives is the one that was
// current when its section was built.
QColor accent() { return currentTheme().isDark() ? QColor(0xFE, 0xCA, 0xCA) : QColor(0xC2, 0x18, 0x5B); }

// Dashed outline of a lane (left and right edges) or a section (top and bottom) in edit mode.
class DashedOutline : public QWidget {
 public:
  // The orientation picks the pair of edges to draw: true for a lane, false for a section. Both
  // fields are plain data, so assigning them schedules no repaint; the builders set editing_ right
  // after construction.
  DashedOutline(bool vertical, QWidget* parent) : QWidget(parent), vertical_(vertical) {}
  bool vertical_;
  bool editing_ = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!editing_) return;
    QPainter p(this);
    QPen pen(withOpacity(currentTheme().colorScheme.outline, 0.3), 2);
    pen.setDashPattern({2, 2});  // 4 on, 4 off at width 2
    p.setPen(pen);
    if (vertical_) {
      // The lines lie 1 px inside the edges because a 2 px pen is centred on its line. Drawn at 0
      // or at the full width, half of the stroke would be clipped by the widget.
      p.drawLine(QPointF(1, 0), QPointF(1, height()));
      p.drawLine(QPointF(width() - 1, 0), QPointF(width() - 1, height()));
    } else {
      p.drawLine(QPointF(0, 1), QPointF(width(), 1));
      p.drawLine(QPointF(0, height() - 1), QPointF(width(), height() - 1));
    }
  }
};

// Plain text format makes Qt show characters such as < literally instead of detecting rich text.
QLabel* smallText(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(currentTheme().bodySmall.font());
  return label;
}

}  // namespace

// A lane occupies its own width plus 16 px of margins, which is why 496 (480 + 16) decides how
// many fit. For a width of 1200 on a desktop, 1200 / 496 gives 2 lanes of (1200 - 32) / 2 = 584;
// with their margins they take 600 each and fill the view. At exactly 600 the view is still
// stacked, with one lane of 584.
LaneGeometry laneGeometryForWidth(double width, bool isMobile) {
  LaneGeometry g;
  if (width <= 600 || isMobile) {
    g.stacked = true;
    g.lanesPerRow = 1;
    g.laneWidth = width - 16;
    return g;
  }
  g.lanesPerRow = std::max(1, int(std::floor(width / 496)));
  g.laneWidth = std::max(480.0, (width - 16.0 * g.lanesPerRow) / g.lanesPerRow);
  return g;
}

// An empty result means the height depends on the content, and buildTile() then asks the finished
// tile for it. A view without a case of its own gets 300.
std::optional<int> laneTileHeight(WidgetView view) {
  switch (view) {
    case WidgetView::note:
    case WidgetView::markdown:
      return std::nullopt;
    case WidgetView::chart:
    case WidgetView::progressCalendar:
    case WidgetView::sessionMap:
    case WidgetView::trainingSessionSamples:
      return 400;
    case WidgetView::table:
      return 350;
    case WidgetView::basicCalendar:
      return 500;
    case WidgetView::statCard:
    case WidgetView::progressBar:
    case WidgetView::recentTraining:
    case WidgetView::recentSleep:
      return 200;
    default:
      return 300;
  }
}

// The presentation is checked before the view because a circular progress bar would otherwise get
// the 200 of its view type. A spec with another presentation yields a null pointer here and falls
// through to the height by view.
std::optional<int> laneTileHeight(const VadavuvWidgetSpecV2& spec) {
  const auto* progress = spec.presentation.as<ProgressBarPresentation>();
  if (progress && progress->circular) return 250;
  return laneTileHeight(spec.view());
}

// The first build happens here, before a layout may have given the view its final size;
// resizeEvent() corrects the geometry later if the lanes come out different.
LaneDashboardView::LaneDashboardView(LaneDashboardInputs inputs, QWidget* parent)
    : QScrollArea(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("laneDashboardView"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  rebuild();
}

LaneDashboardView::~LaneDashboardView() = default;

// Rebuilds at once, which deletes the existing tiles and buttons. A caller reached from inside one
// of those widgets must not rely on it afterwards.
void LaneDashboardView::setInputs(LaneDashboardInputs inputs) {
  inputs_ = std::move(inputs);
  rebuild();
}

void LaneDashboardView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  const int width = viewport()->width();
  if (width == builtForWidth_ || rebuildQueued_) return;
  const auto g = laneGeometryForWidth(width, inputs_.isMobile);
  if (g.lanesPerRow == geometry_.lanesPerRow && g.stacked == geometry_.stacked &&
      std::abs(g.laneWidth - geometry_.laneWidth) < 1) {
    return;
  }
  // The flag folds a burst of resize events into one rebuild, which reads the width current when
  // it runs. The zero timer moves the replacement of the content out of the resize event, and with
  // this view as its context it does not fire once the view is gone.
  rebuildQueued_ = true;
  QTimer::singleShot(0, this, [this] { rebuild(); });
}

// Makes a complete new content widget and hands it to the scroll area, which deletes the previous
// one. The geometry is settled first because the lane and tile widths derive from it.
void LaneDashboardView::rebuild() {
  rebuildQueued_ = false;
  // Read before setWidget() swaps the content, so that the reader's place can be restored at the
  // end.
  const int scroll = verticalScrollBar()->value();
  // Falls back to the view's own width while the viewport has none.
  const int width = viewport()->width() > 0 ? viewport()->width() : this->width();
  builtForWidth_ = width;
  geometry_ = laneGeometryForWidth(width, inputs_.isMobile);
  auto lanes = LanesFromWidgets::buildLanes(inputs_.widgets, inputs_.emptyLaneIndices, inputs_.emptySectionIndices);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // With no lanes the empty state takes the whole height and the function ends here, so neither
  // the add button nor the bottom padding is added. Without a builder a blank widget stands in.
  if (lanes.empty()) {
    QWidget* empty = inputs_.emptyStateBuilder ? inputs_.emptyStateBuilder(content) : new QWidget(content);
    column->addWidget(empty, 1);
    setWidget(content);
    return;
  }
  const int perRow = geometry_.stacked ? 1 : geometry_.lanesPerRow;
  // Steps through the lanes one row at a time. Five lanes at two per row start rows at 0, 2 and 4,
  // and std::min stops the last row after one lane. The stretches on both sides centre a row,
  // including such a partly filled one.
  for (std::size_t start = 0; start < lanes.size(); start += std::size_t(perRow)) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch(1);
    for (std::size_t i = start; i < std::min(lanes.size(), start + std::size_t(perRow)); ++i) {
      row->addWidget(buildLane(lanes[i], geometry_.laneWidth, geometry_.stacked, content), 0, Qt::AlignTop);
    }
    row->addStretch(1);
    column->addLayout(row);
  }
  if (inputs_.isEditing && !geometry_.stacked) {
    auto* add = new VadavuvOutlinedButton(l10n::uiText(l10n::PlanningText::laneAddLane), content);
    add->setObjectName(QStringLiteral("addLaneButton"));
    add->setMaximumWidth(int(geometry_.laneWidth));
    // The callback is copied at the press, so it stays valid if the inputs are replaced while it
    // runs. An empty index is passed, as this button names no particular position.
    add->setOnPressed([this] {
      auto onAddLane = inputs_.onAddLane;
      QTimer::singleShot(0, this, [onAddLane] {
        if (onAddLane) onAddLane(std::nullopt);
      });
    });
    auto* holder = new QHBoxLayout;
    holder->setContentsMargins(8, 8, 8, 8);
    holder->addStretch(1);
    holder->addWidget(add);
    holder->addStretch(1);
    column->addLayout(holder);
  }
  if (inputs_.bottomPadding > 0) column->addSpacing(int(std::lround(inputs_.bottomPadding)));
  column->addStretch(1);
  setWidget(content);
  verticalScrollBar()->setValue(scroll);
}

// Returns one lane as a fixed-width column: delete control, sections, then the add button. The
// delete control is left out when stacked, but the add-section button stays in edit mode for both
// layouts.
QWidget* LaneDashboardView::buildLane(const DashboardLaneRenderable& lane, double laneWidth, bool stacked,
                                      QWidget* parent) {
  auto* outline = new DashedOutline(true, parent);
  outline->editing_ = inputs_.isEditing;
  outline->setObjectName(QStringLiteral("lane_%1").arg(lane.laneIndex));
  // The extra 16 px are the 8 px margins on the left and right, which leaves the sections exactly
  // laneWidth.
  outline->setFixedWidth(int(std::lround(laneWidth + 16)));
  auto* column = new QVBoxLayout(outline);
  column->setContentsMargins(8, 8, 8, 4);
  column->setSpacing(0);
  // Copied because the handlers below outlive the lane reference, which points into a local list
  // of rebuild().
  const qint64 index = lane.laneIndex;
  if (inputs_.isEditing && !stacked) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 8, 8, 8);
    row->addStretch(1);
    auto* del = new VadavuvIconButton(LucideIcon::trash, 16, true, outline);
    del->setObjectName(QStringLiteral("deleteLaneButton"));
    del->setDestructive(true);
    del->setTooltipText(l10n::uiText(l10n::PlanningText::laneDeleteLane));
    // Deferred because deletion can lead to a rebuild that destroys this very button while its
    // press is still being handled. Passing false lets deleteLane() ask first.
    del->setOnPressed([this, index] { QTimer::singleShot(0, this, [this, index] { deleteLane(index, false); }); });
    row->addWidget(del);
    column->addLayout(row);
  }
  if (inputs_.isEditing && lane.sections.empty()) {
    auto* empty = smallText(l10n::uiText(l10n::PlanningText::laneEmpty), outline);
    empty->setContentsMargins(24, 24, 24, 24);
    column->addWidget(empty);
  }
  for (const auto& section : lane.sections) {
    column->addWidget(buildSection(section, laneWidth, stacked, outline));
    column->addSpacing(8);
  }
  if (inputs_.isEditing) {
    auto* add = new VadavuvOutlinedIconButton(LucideIcon::plus, l10n::uiText(l10n::PlanningText::laneAddSection), outline);
    add->setObjectName(QStringLiteral("addSectionButton"));
    add->setOnPressed([this, index] {
      auto onAddSection = inputs_.onAddSection;
      QTimer::singleShot(0, this, [onAddSection, index] {
        if (onAddSection) onAddSection(index);
      });
    });
    column->addWidget(add);
  }
  return outline;
}

// Returns one section: in edit mode a toolbar, then either a placeholder text or the tiles in
// rows. The section's lane and index are copied for the handlers, which run long after the
// reference has expired.
QWidget* LaneDashboardView::buildSection(const DashboardSection& section, double laneWidth, bool stacked,
                                         QWidget* parent) {
  auto* outline = new DashedOutline(false, parent);
  outline->editing_ = inputs_.isEditing;
  outline->setObjectName(QStringLiteral("section_%1_%2").arg(section.laneIndex).arg(section.index));
  auto* column = new QVBoxLayout(outline);
  column->setContentsMargins(0, 0, 0, 8);
  column->setSpacing(0);
  const qint64 lane = section.laneIndex;
  const qint64 index = section.index;
  // Used for the toolbar and again under the tiles, so a long section offers the buttons at both
  // ends. The describe button appears only if its callback is set, which is why its handler calls
  // it without a check; the manual one tests its callback when it runs.
  auto addButtons = [this, lane, index](QWidget* owner, QBoxLayout* into) {
    if (inputs_.onDescribeNewWidget) {
      auto* describe = new VadavuvButton(l10n::uiText(l10n::PlanningText::laneDescribeNewWidget), owner);
      describe->setIcon(LucideIcon::sparkles);
      describe->setBackgroundColor(accent());
      auto onDescribe = inputs_.onDescribeNewWidget;
      describe->setOnPressed([onDescribe, lane, index] { onDescribe(lane, index); });
      into->addWidget(describe);
    }
    auto* manual = new VadavuvOutlinedIconButton(LucideIcon::plus, l10n::uiText(l10n::PlanningText::laneAddWidgetManually), owner);
    manual->setObjectName(QStringLiteral("addWidgetManuallyButton"));
    manual->setFixedWidth(200);
    auto onAdd = inputs_.onAddWidgetToSection;
    manual->setOnPressed([this, onAdd, lane, index] {
      QTimer::singleShot(0, this, [onAdd, lane, index] {
        // The false is addAtTop, and it is the same for the buttons above and below the tiles.
        if (onAdd) onAdd(lane, index, false);
      });
    });
    into->addWidget(manual);
  };
  if (inputs_.isEditing) {
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(8, 8, 8, 0);
    toolbar->setSpacing(8);
    if (!stacked) addButtons(outline, toolbar);
    toolbar->addStretch(1);
    auto* del = new VadavuvIconButton(LucideIcon::trash, 16, true, outline);
    del->setObjectName(QStringLiteral("deleteSectionButton"));
    del->setDestructive(true);
    del->setTooltipText(l10n::uiText(l10n::PlanningText::laneDeleteSection));
    del->setOnPressed([this, lane, index] {
      QTimer::singleShot(0, this, [this, lane, index] { deleteSection(lane, index, false); });
    });
    toolbar->addWidget(del);
    column->addLayout(toolbar);
  }
  auto* body = new QVBoxLayout;
  body->setContentsMargins(12, 12, 12, 12);
  body->setSpacing(8);
  if (section.widgets.empty()) {
    auto* none = smallText(l10n::uiText(l10n::PlanningText::laneNoWidgets), outline);
    none->setAlignment(Qt::AlignCenter);
    body->addWidget(none);
  } else {
    // Takes off the body's 12 px margins on both sides. A lane of 584 leaves 560; a pair of tiles
    // then gets (560 - 8) / 2 = 276 each, and 276 + 8 + 276 fills the row again.
    const int contentWidth = int(laneWidth) - 24;
    // A row holds indices into section.widgets, not widgets. Two indices mean a pair side by side;
    // a single one is either a full-width tile or a lone half, which the trailing stretch keeps at
    // the left.
    for (const auto& row : sectionRows(section.widgets)) {
      auto* rowLayout = new QHBoxLayout;
      rowLayout->setSpacing(8);
      const auto& first = section.widgets[row[0]];
      if (row.size() == 2) {
        const int half = (contentWidth - 8) / 2;
        rowLayout->addWidget(buildTile(first, lane, index, half, outline), 0, Qt::AlignTop);
        rowLayout->addWidget(buildTile(section.widgets[row[1]], lane, index, half, outline), 0, Qt::AlignTop);
      } else if (first.size == LaneWidgetSize::full) {
        rowLayout->addWidget(buildTile(first, lane, index, contentWidth, outline), 1, Qt::AlignTop);
      } else {
        rowLayout->addWidget(buildTile(first, lane, index, contentWidth / 2, outline), 0, Qt::AlignTop);
        rowLayout->addStretch(1);
      }
      body->addLayout(rowLayout);
    }
    if (inputs_.isEditing && !stacked) {
      auto* again = new QHBoxLayout;
      again->setContentsMargins(0, 12, 0, 0);
      again->setSpacing(8);
      addButtons(outline, again);
      again->addStretch(1);
      body->addLayout(again);
    }
  }
  column->addLayout(body);
  return outline;
}

// Returns the tile for one section entry. The entry carries just an id and a size, so the spec is
// looked up in the inputs, and the first match wins.
QWidget* LaneDashboardView::buildTile(const DashboardSectionWidget& item, qint64 lane, qint64 section, int width,
                                      QWidget* parent) {
  const VadavuvWidgetSpecV2* spec = nullptr;
  for (const auto& w : inputs_.widgets) {
    if (w.id == item.widgetId) {
      spec = &w;
      break;
    }
  }
  // An id without a spec still takes up a visible place, 100 px high, and in edit mode it can be
  // removed by that id.
  if (!spec) {
    auto* box = new QWidget(parent);
    box->setFixedHeight(100);
    auto* layout = new QVBoxLayout(box);
    auto* text = new QLabel(l10n::uiText(l10n::PlanningText::laneWidgetNotFound).arg(item.widgetId), box);
    text->setStyleSheet(QStringLiteral("color: #E53935;"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    if (inputs_.isEditing) {
      auto* remove = new VadavuvTextButton(l10n::uiText(l10n::PlanningText::laneRemove), box);
      auto onRemove = inputs_.onRemoveWidget;
      remove->setOnPressed([onRemove, id = item.widgetId] {
        if (onRemove) onRemove(id);
      });
      layout->addWidget(remove, 0, Qt::AlignCenter);
    }
    return box;
  }
  // The pointer leads into inputs_.widgets, which setInputs() replaces. The builders below may be
  // called later, so they hold this copy instead.
  const VadavuvWidgetSpecV2 copy = *spec;
  // Taken from the size of this view, separately from inputs_.isMobile, which drives the lane
  // geometry.
  const bool narrowWindow = isMobileSize(static_cast<const QWidget*>(this));
  DashboardWidgetWithActionButtons::Options options;
  auto builder = inputs_.widgetBuilder;
  options.contentBuilder = [builder, copy](QWidget* p) { return builder ? builder(copy, p) : nullptr; };
  auto menu = inputs_.menuItemBuilder;
  const bool editing = inputs_.isEditing;
  // The two unnamed position arguments are ignored; the menu gets the lane and section this tile
  // was built for.
  options.menuItemsBuilder = [menu, copy, lane, section](bool isEditing, bool isMobile, qint64, qint64) {
    return menu ? menu(copy, isEditing, isMobile, lane, section) : DashboardMenuItems{};
  };
  options.showMenu = inputs_.contextMenuBuilder;
  options.isMobile = narrowWindow;
  options.isEditing = editing;
  if (editing) {
    // The arrow bar works out its moves on this snapshot of the widgets. After a change it is out
    // of date, and the rebuild that follows new inputs supplies a fresh one.
    const auto widgets = inputs_.widgets;
    auto modify = inputs_.onModifyWidget;
    auto addLane = inputs_.onAddLane;
    options.overlayBuilder = [copy, item, widgets, lane, section, narrowWindow, modify, addLane](QWidget* p, bool, bool) {
      return new LaneArrowButtons(copy, item, widgets, lane, section, narrowWindow, modify, addLane, p);
    };
  }
  auto* tile = new DashboardWidgetWithActionButtons(std::move(options), parent);
  tile->setObjectName(QStringLiteral("laneTile_") + copy.id);
  // The width is fixed before the height is chosen, because the content-sized branch below
  // measures the wrapped text at tile->width().
  tile->setFixedWidth(std::max(120, width));
  if (const auto height = laneTileHeight(copy)) {
    tile->setFixedHeight(*height);
  } else {
    // A note is as tall as its wrapped text at the tile's width, never below 100: the section
    // gives it no more than it asks for, and a bare minimum cut its last lines off.
    tile->setFixedHeight(std::max(100, tile->heightForWidth(tile->width())));
  }
  return tile;
}

// Removes a lane by way of its widgets: if it has some, onRemoveWidget runs once for each of them,
// and onRemoveLane is called only for a lane without widgets. A lane that is not found has no
// sections, so no question is asked.
void LaneDashboardView::deleteLane(qint64 lane, bool confirmed) {
  std::size_t sections = 0;
  // The lanes are rebuilt the same way as for display, so sections without widgets count too. A
  // lane of two empty sections therefore still asks, and the question says 2.
  for (const auto& l : LanesFromWidgets::buildLanes(inputs_.widgets, inputs_.emptyLaneIndices, inputs_.emptySectionIndices)) {
    if (l.laneIndex == lane) sections = l.sections.size();
  }
  if (sections > 0 && !confirmed) {
    const auto answer = VadavuvDialog::confirmDestructive(
        this,
        l10n::uiText(l10n::PlanningText::laneDeleteLaneQuestion).arg(l10n::formatGrouped(static_cast<qint64>(sections))),
        l10n::uiText(l10n::PlanningText::laneDeleteLaneTitle), l10n::uiText(l10n::CommonText::cancelLabel),
        l10n::uiText(l10n::PlanningText::laneDelete));
    // A dialog closed without an answer counts as a refusal.
    if (!answer.value_or(false)) return;
  }
  // The ids are gathered before the first callback, since a removal may bring new inputs and
  // replace the list being walked. The callback is copied below for the same reason.
  std::vector<QString> ids;
  for (const auto& w : inputs_.widgets) {
    if (w.layout.x == lane) ids.push_back(w.id);
  }
  if (ids.empty()) {
    if (inputs_.onRemoveLane) inputs_.onRemoveLane(lane);
    return;
  }
  auto onRemove = inputs_.onRemoveWidget;
  for (const auto& id : ids) {
    if (onRemove) onRemove(id);
  }
}

// Works like deleteLane() for one section, where layout.x is the lane and layout.y the section.
// Here the question depends on the number of widgets, so an empty section goes to onRemoveSection
// without asking.
void LaneDashboardView::deleteSection(qint64 lane, qint64 section, bool confirmed) {
  std::vector<QString> ids;
  for (const auto& w : inputs_.widgets) {
    if (w.layout.x == lane && w.layout.y == section) ids.push_back(w.id);
  }
  if (!ids.empty() && !confirmed) {
    const auto answer = VadavuvDialog::confirmDestructive(
        this,
        l10n::uiText(l10n::PlanningText::laneDeleteSectionQuestion).arg(l10n::formatGrouped(static_cast<qint64>(ids.size()))),
        l10n::uiText(l10n::PlanningText::laneDeleteSectionTitle), l10n::uiText(l10n::CommonText::cancelLabel),
        l10n::uiText(l10n::PlanningText::laneDelete));
    if (!answer.value_or(false)) return;
  }
  if (ids.empty()) {
    if (inputs_.onRemoveSection) inputs_.onRemoveSection(lane, section);
    return;
  }
  auto onRemove = inputs_.onRemoveWidget;
  for (const auto& id : ids) {
    if (onRemove) onRemove(id);
  }
}

// Builds the row of buttons and records each one's action under its tooltip. A wide view gets
// left, up, down and right; a mobile one gets up, down and a switch between half and full width.
LaneArrowButtons::LaneArrowButtons(VadavuvWidgetSpecV2 spec, DashboardSectionWidget sectionWidget,
                                   std::vector<VadavuvWidgetSpecV2> widgets, qint64 laneIndex, qint64 sectionIndex,
                                   bool isMobile, std::function<void(const VadavuvWidgetSpecV2&)> onModifyWidget,
                                   std::function<void(std::optional<qint64>)> onAddLane, QWidget* parent)
    : QWidget(parent),
      spec_(std::move(spec)),
      sectionWidget_(std::move(sectionWidget)),
      widgets_(std::move(widgets)),
      lane_(laneIndex),
      section_(sectionIndex),
      isMobile_(isMobile),
      onModifyWidget_(std::move(onModifyWidget)),
      onAddLane_(std::move(onAddLane)) {
  setObjectName(QStringLiteral("laneArrowButtons"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(2);
  // Creates the move calculator anew at each press from the bar's own copies. The lambda is itself
  // copied into the actions, so it captures this and nothing local to the constructor.
  auto moves = [this] { return LaneMoves(spec_, sectionWidget_.size, widgets_, lane_, section_); };
  auto add = [&](LucideIcon icon, const QString& tip, std::function<void()> run) {
    auto* button = new VadavuvIconButton(icon, isMobile_ ? 16 : 14, true, this);
    button->setTooltipText(tip);
    // The move rebuilds the lanes (and this bar); run it once the press is over.
    button->setOnPressed([this, run] { QTimer::singleShot(0, this, run); });
    row->addWidget(button);
    actions_.push_back({tip, run});
  };
  if (!isMobile_) add(LucideIcon::chevronLeft, l10n::uiText(l10n::PlanningText::laneMoveLeft), [this, moves] { apply(moves().moveLeft()); });
  add(LucideIcon::chevronUp, l10n::uiText(l10n::PlanningText::laneMoveUp), [this, moves] { apply(moves().moveUp()); });
  add(LucideIcon::chevronDown, l10n::uiText(l10n::PlanningText::laneMoveDown), [this, moves] { apply(moves().moveDown()); });
  if (!isMobile_) {
    add(LucideIcon::chevronRight, l10n::uiText(l10n::PlanningText::laneMoveRight), [this, moves] { apply(moves().moveRight()); });
  } else {
    // A layout width above 2 counts as full: at 3 the button offers half width, at 2 it offers
    // full width.
    const bool full = spec_.layout.width > 2;
    add(full ? LucideIcon::minimize2 : LucideIcon::maximize2,
        full ? l10n::uiText(l10n::HomeText::homeMenuMakeHalfWidth) : l10n::uiText(l10n::HomeText::homeMenuMakeFullWidth), [this, moves] {
          // The switch changes one widget and yields a spec rather than a move result, so it
          // bypasses apply().
          if (onModifyWidget_) onModifyWidget_(moves().toggledWidth());
        });
  }
}

void LaneArrowButtons::paintEvent(QPaintEvent*) {
  // Dark enough to read over the tile's title.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), 8, 8);
  p.fillPath(path, QColor(0, 0, 0, 190));
}

// Runs an action by its exact tooltip text, which is the translated one. It does so directly,
// without the zero timer a click goes through, and an unknown text does nothing.
void LaneArrowButtons::press(const QString& tooltip) {
  for (const auto& [tip, run] : actions_) {
    if (tip == tooltip) run();
  }
}

void LaneArrowButtons::apply(const LaneMoveResult& result) {
  // A copy: handing the changes on may rebuild the lanes and delete this bar.
  const LaneMoveResult changes = result;
  auto addLane = onAddLane_;
  auto modify = onModifyWidget_;
  // A new lane is requested before the changed widgets are handed on, so the request precedes any
  // widget that is to move into that lane. Without an index in the result just the widgets are
  // passed.
  if (changes.addLaneAt && addLane) addLane(changes.addLaneAt);
  for (const auto& spec : changes.changes) {
    if (modify) modify(spec);
  }
}

}  // namespace vadavuv::ui

#include "moc_lane_dashboard_view.cpp"
