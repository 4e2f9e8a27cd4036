/*
 * Shows several sessions in one graph under a row of chips, one chip per session, with buttons to
 * remove a session or add more. The session list is the state everything is drawn from: adding and
 * removing change it and then call refresh, which rebuilds the chips and hands the graph's
 * provider new data. Adding runs from the picker dialog, which yields ids only, through the loader
 * that fetches the sessions for them.
 */
#include "features/training/comparison/session_comparison_view.h"

#include "features/training/model/session_wall_clock.h"

#include "features/training/comparison/session_comparison_map.h"
#include "features/training/components/graph/graph_hover_position.h"
#include "features/training/components/graph/training_multi_session_graph.h"
#include "features/training/components/graph/training_multi_session_graph_provider.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace vadavuv::training {

// Used for both the chips and the picker, so a session reads the same in each. The two parts go
// into one arg call, which keeps a type text that itself contains "%2" from being filled in.
QString comparisonSessionLabel(const TrainingSession& session) {
  const QDateTime start = sessionWallClock(session, session.startTime);
  const QString type = session.type.isEmpty() ? QStringLiteral("Training Session") : ui::cap(session.type);
  return QStringLiteral("%1 · %2").arg(type, start.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

SessionComparisonView::SessionComparisonView(std::vector<TrainingSession> sessions, SessionComparisonServices services,
                                             QWidget* parent)
    : QWidget(parent),
      sessions_(std::move(sessions)),
      services_(std::move(services)),
      provider_(new TrainingMultiSessionGraphProvider(nullptr, this)),
      hover_(new GraphHoverPositionNotifier(this)) {
  setObjectName(QStringLiteral("sessionComparisonView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  chipRow_ = new QWidget(this);
  chips_ = new QHBoxLayout(chipRow_);
  chips_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(chipRow_);
  graph_ = new TrainingMultiSessionGraph(provider_, {}, hover_, this);
  graph_->setMinimumHeight(400);
  column->addWidget(graph_, 1);
  // Has to come after chips_ and chipRow_ are made, since it fills them, and gives the first
  // sessions to the provider.
  refresh();
}

SessionComparisonView::~SessionComparisonView() = default;

void SessionComparisonView::refresh() {
  // takeAt hands over the layout item but leaves the widget alive, so each is disposed of
  // separately. The widget goes by deleteLater because a chip's own remove button may have led
  // here, and deleting it at once would destroy it while its handler still runs. The stretch at
  // the end has no widget, hence the test.
  while (QLayoutItem* item = chips_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  std::vector<Json> maps;
  QHash<QString, QColor> colors;
  for (const TrainingSession& s : sessions_) {
    maps.push_back(comparisonSessionMap(s));
    // Depends on the id alone, not on the place in the list, so removing a neighbour does not pass
    // its colour on.
    const QColor color = ui::generateSeededColor(s.id);
    colors.insert(s.id, color);
    auto* chip = new QWidget(chipRow_);
    chip->setObjectName(QStringLiteral("comparisonChip"));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 2, 2);
    auto* dot = new QLabel(QStringLiteral("●"), chip);
    dot->setStyleSheet(QStringLiteral("color:%1").arg(color.name()));
    row->addWidget(dot);
    row->addWidget(new QLabel(comparisonSessionLabel(s), chip));
    auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::x, 14, true, chip);
    remove->setObjectName(QStringLiteral("removeComparedSession"));
    remove->setTooltipText(QStringLiteral("Remove from comparison"));
    // The handler needs its own copy: s refers into sessions_, which removeSession changes.
    const QString id = s.id;
    remove->setOnPressed([this, id] { removeSession(id); });
    row->addWidget(remove);
    chips_->addWidget(chip);
  }
  // Rebuilt with the chips, since the loop above empties the whole row. It is disabled when there
  // is no function to list sessions.
  auto* add = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::plus, QStringLiteral("Add Sessions"), chipRow_);
  add->setObjectName(QStringLiteral("addComparedSessions"));
  add->setEnabled(static_cast<bool>(services_.listSessions));
  add->setOnPressed([this] { chooseSessions(); });
  chips_->addWidget(add);
  chips_->addStretch();
  provider_->initialize(std::move(maps), colors);
}

// Drops ids already compared, so only new sessions are loaded. With nothing new, or no loader, it
// returns without redrawing.
void SessionComparisonView::addSessions(const QStringList& ids) {
  QStringList missing;
  for (const QString& id : ids)
    if (std::none_of(sessions_.begin(), sessions_.end(), [&](const TrainingSession& s) { return s.id == id; }))
      missing << id;
  if (missing.isEmpty() || !services_.loadSessions) return;
  try {
    // The loader finishes before the first push_back, so if it throws, the compared sessions are
    // as they were and no redraw is needed.
    for (TrainingSession& s : services_.loadSessions(missing)) sessions_.push_back(std::move(s));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error adding multiple sessions to workbench: ") + QString::fromUtf8(e.what()));
    ui::VadavuvDialog::alert<bool>(this, QStringLiteral("Error"),
                                   QStringLiteral("The sessions could not be loaded: ") + QString::fromUtf8(e.what()),
                                   {{QStringLiteral("OK"), true, ui::VadavuvDialogActionStyle::primary}});
    return;
  }
  refresh();
}

void SessionComparisonView::removeSession(const QString& id) {
  // An unknown id removes nothing but still redraws. Taking out the last session leaves the add
  // button alone in the row.
  std::erase_if(sessions_, [&](const TrainingSession& s) { return s.id == id; });
  refresh();
}

void SessionComparisonView::chooseSessions() {
  if (!services_.listSessions) return;
  std::vector<TrainingSession> stored;
  try {
    // A failure here is only logged and no picker opens, whereas a failed load in addSessions also
    // shows a dialog.
    stored = services_.listSessions();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error listing sessions to compare: ") + QString::fromUtf8(e.what()));
    return;
  }
  auto* list = new QListWidget;
  list->setObjectName(QStringLiteral("comparisonPicker"));
  list->setMinimumSize(360, 320);
  for (const TrainingSession& s : stored) {
    // Leaves out sessions already in the comparison, so the picker offers only ones that can be
    // added.
    if (std::any_of(sessions_.begin(), sessions_.end(), [&](const TrainingSession& b) { return b.id == s.id; })) continue;
    auto* item = new QListWidgetItem(comparisonSessionLabel(s), list);
    // The id travels with the item because labels need not be unique: two sessions of one type may
    // start in the same minute.
    item->setData(Qt::UserRole, s.id);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only once an item has a check state, so the flag alone would not show
    // one.
    item->setCheckState(Qt::Unchecked);
  }
  ui::VadavuvDialogConfig config;
  config.title = QStringLiteral("Compare with");
  config.actions = std::vector<ui::VadavuvDialogButtonSpec>{{QStringLiteral("Cancel"), ui::VadavuvDialogActionStyle::cancel},
                                                           {QStringLiteral("Add"), ui::VadavuvDialogActionStyle::primary}};
  // Becomes null if the view is destroyed while the dialog is open; the test after run() then
  // skips addSessions.
  QPointer<SessionComparisonView> self(this);
  ui::VadavuvDialog dialog(this, list, config);
  QStringList chosen;
  // Index 1 is "Add", by its place in config.actions; reordering the actions means changing this
  // test and the one after run(). Cancel collects nothing, and both buttons are accepted, even
  // "Add" with no box ticked, which addSessions then ignores.
  dialog.setActionValidator([&](int index) {
    if (index == 1)
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) chosen << list->item(i)->data(Qt::UserRole).toString();
    return true;
  });
  if (dialog.run() == 1 && self) addSessions(chosen);
}

}  // namespace vadavuv::training
