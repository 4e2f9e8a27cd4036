/*
 * Shows the compared sessions as chips above one chart and lets the user add and remove them.
 * sessions_ is the one list behind both: adding and removing change it and then call refresh(),
 * which rebuilds the chips and hands the provider new maps and colours. chooseSessions() only
 * collects ids in a dialog; addSessions() then loads those sessions through the services. Without
 * a list or load function the step that needs it does nothing.
 */
#include "features/training/screens/comparison/session_comparison_view.h"

#include "features/training/model/session_wall_clock.h"

#include "features/training/screens/comparison/session_comparison_map.h"
#include "features/training/screens/components/graph/graph_hover_position.h"
#include "features/training/screens/components/graph/training_multi_session_graph.h"
#include "features/training/screens/components/graph/training_multi_session_graph_provider.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

QString comparisonSessionLabel(const TrainingSession& session) {
  const QDateTime start = sessionWallClock(session, session.startTime);
  const QString type = session.type.isEmpty() ? l10n::uiText(l10n::SessionText::detailsTrainingSession) : ui::sportDisplayName(session.type);
  return QStringLiteral("%1 · %2").arg(type, start.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

// The members are initialised in their declared order, so services_ is already filled when the
// provider takes its scripts. Reading them from the parameter instead would find a pointer that
// has been moved away.
SessionComparisonView::SessionComparisonView(std::vector<TrainingSession> sessions, SessionComparisonServices services,
                                             QWidget* parent)
    : QWidget(parent),
      sessions_(std::move(sessions)),
      services_(std::move(services)),
      provider_(new TrainingMultiSessionGraphProvider(services_.scripts, this)),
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
  // Comes after chipRow_, chips_ and provider_ are set, since refresh() uses all three.
  refresh();
}

SessionComparisonView::~SessionComparisonView() = default;

void SessionComparisonView::refresh() {
  // takeAt() hands over the layout item, which must be deleted here; the closing stretch is an
  // item without a widget. The widgets go through deleteLater() because a chip's own remove button
  // can be what led here, and it must outlive its running handler.
  while (QLayoutItem* item = chips_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  std::vector<Json> maps;
  QHash<QString, QColor> colors;
  for (const TrainingSession& s : sessions_) {
    maps.push_back(comparisonSessionMap(s));
    // The same colour goes to the chip's dot and, by session id, to the provider, so chip and
    // chart agree.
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
    remove->setTooltipText(l10n::uiText(l10n::SessionText::compareRemove));
    // The handler keeps its own copy of the id, as the session it came from is erased during the
    // removal.
    const QString id = s.id;
    remove->setOnPressed([this, id] { removeSession(id); });
    row->addWidget(remove);
    chips_->addWidget(chip);
  }
  auto* add = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::plus, l10n::uiText(l10n::SessionText::compareAddSessions), chipRow_);
  add->setObjectName(QStringLiteral("addComparedSessions"));
  add->setEnabled(static_cast<bool>(services_.listSessions));
  add->setOnPressed([this] { chooseSessions(); });
  chips_->addWidget(add);
  chips_->addStretch();
  provider_->initialize(std::move(maps), colors);
}

// Ids already on the bench are dropped first, and when none remain nothing is loaded or redrawn.
// With A and B on the bench, a request for B and C loads only C.
void SessionComparisonView::addSessions(const QStringList& ids) {
  QStringList missing;
  for (const QString& id : ids)
    if (std::none_of(sessions_.begin(), sessions_.end(), [&](const TrainingSession& s) { return s.id == id; }))
      missing << id;
  if (missing.isEmpty() || !services_.loadSessions) return;
  try {
    // Loading finishes before the first session is appended, so a load that throws leaves the
    // bench as it was.
    for (TrainingSession& s : services_.loadSessions(missing)) sessions_.push_back(std::move(s));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error adding multiple sessions to workbench: ") + QString::fromUtf8(e.what()));
    ui::VadavuvDialog::alert<bool>(this, l10n::uiText(l10n::CommonText::errorTitle),
                                   l10n::uiText(l10n::SessionText::compareLoadFailed) + QString::fromUtf8(e.what()),
                                   {{QStringLiteral("OK"), true, ui::VadavuvDialogActionStyle::primary}});
    return;
  }
  refresh();
}

// The id must not refer into sessions_ itself, because erasing moves the elements while the id is
// still being compared. An unknown id removes nothing but still rebuilds the view.
void SessionComparisonView::removeSession(const QString& id) {
  std::erase_if(sessions_, [&](const TrainingSession& s) { return s.id == id; });
  refresh();
}

void SessionComparisonView::chooseSessions() {
  // The add button is disabled in this case, but the method is public and can be called without
  // it.
  if (!services_.listSessions) return;
  std::vector<TrainingSession> stored;
  try {
    stored = services_.listSessions();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error listing sessions to compare: ") + QString::fromUtf8(e.what()));
    return;
  }
  // One kit check box per row, as wide as the list: a click anywhere on the row checks it.
  auto* content = new QWidget;
  auto* contentColumn = new QVBoxLayout(content);
  contentColumn->setContentsMargins(0, 0, 0, 0);
  auto* picker = new QScrollArea(content);
  picker->setObjectName(QStringLiteral("comparisonPicker"));
  picker->setWidgetResizable(true);
  picker->setFrameShape(QFrame::NoFrame);
  picker->setMinimumSize(360, 320);
  auto* rows = new QWidget(picker);
  auto* rowColumn = new QVBoxLayout(rows);
  rowColumn->setContentsMargins(0, 0, 0, 0);
  rowColumn->setSpacing(4);
  std::vector<ui::VadavuvCheckbox*> boxes;
  for (const TrainingSession& s : stored) {
    // Sessions on the bench are not offered again, so the list can end up empty even when sessions
    // are stored.
    if (std::any_of(sessions_.begin(), sessions_.end(), [&](const TrainingSession& b) { return b.id == s.id; })) continue;
    auto* box = new ui::VadavuvCheckbox(false, comparisonSessionLabel(s), rows);
    box->setObjectName(QStringLiteral("comparisonPickerRow"));
    // The box carries its session's id, so the validator can collect the choice from the boxes
    // alone, with no index into the stored list.
    box->setProperty("sessionId", s.id);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Writes the new state back into the box, where the validator reads it with value().
    box->setOnChanged([box](bool checked) { box->setValue(checked); });
    rowColumn->addWidget(box);
    boxes.push_back(box);
  }
  if (boxes.empty()) {
    auto* none = new QLabel(l10n::uiText(l10n::SessionText::compareNoOthers), rows);
    none->setObjectName(QStringLiteral("comparisonPickerEmpty"));
    rowColumn->addWidget(none);
  }
  // The stretch takes up the spare height, so a short list stays at the top.
  rowColumn->addStretch(1);
  picker->setWidget(rows);
  contentColumn->addWidget(picker, 1);
  auto* hint = new QLabel(content);
  hint->setObjectName(QStringLiteral("comparisonPickerHint"));
  hint->setWordWrap(true);
  QPalette hintPalette = hint->palette();
  hintPalette.setColor(QPalette::WindowText, ui::currentTheme().colorScheme.error);
  hint->setPalette(hintPalette);
  // Stays hidden until the validator refuses an Add.
  hint->hide();
  contentColumn->addWidget(hint);
  ui::VadavuvDialogConfig config;
  config.title = l10n::uiText(l10n::SessionText::compareWithTitle);
  config.actions = std::vector<ui::VadavuvDialogButtonSpec>{{l10n::uiText(l10n::CommonText::cancelLabel), ui::VadavuvDialogActionStyle::cancel},
                                                           {l10n::uiText(l10n::GraphText::graphAdd), ui::VadavuvDialogActionStyle::primary}};
  // The view may be destroyed while the dialog is open; the pointer then becomes null and the
  // check after run() keeps addSessions() from being called on a dead object.
  QPointer<SessionComparisonView> self(this);
  ui::VadavuvDialog dialog(this, content, config);
  QStringList chosen;
  // Captures the local variables by reference, which holds because the dialog runs and ends within
  // this method. Index 1 is Add, the second entry of config.actions; any other action may close
  // the dialog unchecked.
  dialog.setActionValidator([&](int index) {
    if (index != 1) return true;
    // Each press of Add collects the choice anew from the current state of the boxes.
    chosen.clear();
    for (const ui::VadavuvCheckbox* box : boxes)
      if (box->value()) chosen << box->property("sessionId").toString();
    if (!chosen.isEmpty()) return true;
    // Add without a choice would add nothing: say so and stay open.
    hint->setText(boxes.empty() ? l10n::uiText(l10n::SessionText::compareNothingToAdd)
                                : l10n::uiText(l10n::SessionText::compareChooseOne));
    hint->show();
    return false;
  });
  // Only Add leads on to loading, and the validator has by then made sure that at least one id is
  // chosen.
  if (dialog.run() == 1 && self) addSessions(chosen);
}

}  // namespace vadavuv::training

#include "moc_session_comparison_view.cpp"
