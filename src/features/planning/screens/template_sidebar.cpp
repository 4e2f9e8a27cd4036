/*
 * Shows the planning screen's template list, with search, tags, drag to schedule and deletion.
 * TemplateSidebar listens to the planning state and, when the templates' revision moves, matches
 * its places to the new list, then filters them by the search text. A place starts as an empty
 * TemplateCardSlot of estimated height and gets its TemplateListItem only when it comes near the
 * visible area, because cards are costly to build. Scrolling builds at once, while layout changes
 * and filtering go through one queued pass. Cards write tag changes to the planning state and do
 * not alter their own record.
 */
#include "features/planning/screens/template_sidebar.h"

#include "common_components/vadavuv_clickable_path/vadavuv_clickable_path.h"
#include "features/planning/screens/garmin_workouts_section.h"
#include "features/planning/screens/template_data_conversion.h"
#include "features/planning/state/planning_state.h"
#include "features/tags/template_tags.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_widgets/training_session_template/training_session_template_widget.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <exception>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/planning_texts.h"
#include "l10n/texts/shell_texts.h"

namespace vadavuv::planning {

namespace {

// Plain text is forced because titles and names come from the user: a template called
// "<b>Hills</b>" has to show its brackets instead of turning bold.
QLabel* text(const QString& s, QWidget* parent, int px = 12, QFont::Weight w = QFont::Normal) {
  auto* l = new QLabel(s, parent);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  QFont f = l->font();
  f.setPixelSize(px);
  f.setWeight(w);
  l->setFont(f);
  return l;
}

}  // namespace

// The query must already be in lower case, since only the template's texts are lowered here: "run"
// finds "Long Run", but "Run" finds nothing. The sidebar lowers its search text before storing it.
// Spaces count, and an empty query matches every template.
bool templateMatches(const TrainingSessionTemplate& t, const QString& query) {
  if (query.isEmpty()) return true;
  return t.title.toLower().contains(query) || enumName(t.workoutType).toLower().contains(query) ||
         (t.description && t.description->toLower().contains(query));
}

// Returns copies in the order given, with the same lower-case rule for the query as
// templateMatches().
std::vector<TrainingSessionTemplate> filterTemplates(const std::vector<TrainingSessionTemplate>& templates,
                                                     const QString& query) {
  if (query.isEmpty()) return templates;
  std::vector<TrainingSessionTemplate> out;
  for (const auto& t : templates)
    if (templateMatches(t, query)) out.push_back(t);
  return out;
}

// Picks one of three messages, and an active search wins over a problem: with both a query and an
// unreadable file, the text says that nothing matched. The button to create a template is offered
// only when there is neither.
PlanningEmptyState::PlanningEmptyState(const QString& searchQuery, std::function<void()> onCreateTemplate, QWidget* parent,
                                       const QString& problem)
    : QWidget(parent) {
  setObjectName(QStringLiteral("planningEmptyState"));
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  const bool searching = !searchQuery.isEmpty();
  // A file that cannot be read is not an empty list: a new template could not be kept either.
  const bool unreadable = !searching && !problem.isEmpty();
  auto* icon = new ui::VadavuvIcon(searching    ? ui::LucideIcon::search
                                   : unreadable ? ui::LucideIcon::triangleAlert
                                                : ui::LucideIcon::calendarDays,
                                   48, this);
  column->addWidget(icon, 0, Qt::AlignHCenter);
  auto* title = text(searching    ? l10n::uiText(l10n::PlanningText::planningNoResults)
                     : unreadable ? l10n::uiText(l10n::PlanningText::planningTemplatesUnreadable)
                                  : l10n::uiText(l10n::PlanningText::planningNoTemplates),
                     this, 16, QFont::DemiBold);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  auto* line = text(searching    ? l10n::uiText(l10n::PlanningText::planningNoTemplateMatches)
                    : unreadable ? problem
                                 : l10n::uiText(l10n::PlanningText::planningCreateFirstTemplate),
                    this);
  line->setObjectName(QStringLiteral("planningEmptyStateText"));
  line->setTextFormat(Qt::PlainText);
  line->setAlignment(Qt::AlignCenter);
  column->addWidget(line);
  if (!searching && !unreadable) {
    auto* create = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::PlanningText::planningCreateTemplate), this);
    connect(create, &QAbstractButton::clicked, this, [onCreateTemplate] {
      // The callback may be empty; the button then does nothing.
      if (onCreateTemplate) onCreateTemplate();
    });
    column->addWidget(create, 0, Qt::AlignHCenter);
  }
  column->addStretch(1);
}

// ---- TemplateListItem ----

TemplateListItem::TemplateListItem(TrainingSessionTemplate t, const PlanningScreenContext& ctx,
                                   std::function<void(QWidget*, const TrainingSessionTemplate&)> onContextMenu,
                                   bool showActions, QWidget* parent)
    : QFrame(parent), template_(std::move(t)), ctx_(ctx) {
  setObjectName(QStringLiteral("templateCard_") + template_.id);
  setAccessibleName(template_.title);
  const auto& cs = ui::currentTheme().colorScheme;
  // The frame is painted here: a style sheet on the card would put every widget inside it under
  // the style-sheet style, which makes a card several times slower to build.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 8);
  column->setSpacing(4);
  cardHolder_ = new QVBoxLayout();
  cardHolder_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(cardHolder_);
  // Runs once cardHolder_ exists, because it puts the template's view into that layout. The holder
  // keeps the view's position above the divider when loadTags() replaces it.
  loadTags();
  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  divider->setStyleSheet(QStringLiteral("color:%1;").arg(ui::withOpacity(cs.outlineVariant, 0.5).name(QColor::HexArgb)));
  column->addWidget(divider);
  auto* bar = new QHBoxLayout();
  bar_ = bar;
  auto* grip = new ui::VadavuvIcon(ui::LucideIcon::gripVertical, 16, this);
  grip_ = grip;
  grip->setToolTip(l10n::uiText(l10n::PlanningText::planningDragToSchedule));
  grip->setCursor(Qt::OpenHandCursor);
  bar->addWidget(grip);
  if (template_.garminWorkoutId && !template_.garminWorkoutId->isEmpty()) {
    auto* badge = text(QStringLiteral("✓ Garmin"), this, 9);
    badge->setObjectName(QStringLiteral("garminBadge"));
    badge->setStyleSheet(QStringLiteral("color:%1; background:%2; border-radius:4px; padding:2px 6px;")
                             .arg(cs.primary.name(), ui::withOpacity(cs.primary, 0.1).name(QColor::HexArgb)));
    bar->addWidget(badge);
  }
  bar->addStretch(1);
  // tagInput_ stays null without actions, and dragFeedback() relies on that to give its copy the
  // same parts as this card.
  if (showActions) {
    tagInput_ = new QLineEdit(this);
    tagInput_->setObjectName(QStringLiteral("templateTagInput"));
    tagInput_->setPlaceholderText(l10n::uiText(l10n::PlanningText::planningAddTag));
    tagInput_->setAccessibleName(l10n::uiText(l10n::PlanningText::planningAddTag));
    tagInput_->setFixedWidth(100);
    connect(tagInput_, &QLineEdit::returnPressed, this, [this] {
      // The name is taken and the field cleared before addTag(), which changes the planning state
      // and may lead to this card being replaced.
      const QString name = tagInput_->text().trimmed();
      tagInput_->clear();
      addTag(name);
    });
    bar->addWidget(tagInput_);
    auto* actions = new ui::VadavuvIconButton(ui::LucideIcon::ellipsis, 18, true, this);
    actions->setTooltipText(l10n::uiText(l10n::PlanningText::planningActions));
    actions->setAccessibleName(l10n::uiText(l10n::PlanningText::planningActions));
    QPointer<ui::VadavuvIconButton> at = actions;
    actions->setOnPressed([this, at, onContextMenu] {
      if (onContextMenu) onContextMenu(at.data(), template_);
    });
    bar->addWidget(actions);
  }
  column->addLayout(bar);
}

void TemplateListItem::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& cs = ui::currentTheme().colorScheme;
  p.setPen(QPen(cs.outlineVariant, 1));
  // Drawing half a pixel inside the edge puts the 1 pixel outline on whole pixels and keeps it
  // within the card. On a card 276 wide the line runs from 0.5 to 275.5 and covers the first and
  // last pixel columns.
  p.setBrush(cs.surfaceContainerLow);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// Reads the tags and replaces the view that shows them. The names are cleared first, so a repeated
// call does not double them. Without a database, or when reading fails, the card still gets its
// view, just without the tags that could not be read.
void TemplateListItem::loadTags() {
  tagNames_.clear();
  std::vector<ui::TemplateTagData> tags;
  if (ctx_.database) {
    try {
      for (const auto& tag : tags::getTemplateTagsWithAbstractTag(*ctx_.database, template_.id)) {
        tagNames_ << tag.displayName();
        tags.push_back({tag.displayName(), tag.color()});
      }
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Failed to load template tags"), QString::fromUtf8(e.what()));
    }
  }
  if (view_) {
    cardHolder_->removeWidget(view_);
    // Deleted later instead of at once, so a view that is still handling an event can finish.
    view_->deleteLater();
  }
  view_ = new ui::TrainingSessionTemplateWidget(template_.id, toTrainingSessionTemplateData(template_, std::move(tags)), this);
  // The card is the drag source: the view takes no press of its own, so presses and moves reach
  // the card, while a click on the view's header still opens its structure.
  cardHolder_->addWidget(view_);
}

// Does nothing for an empty name or when the database or planning state is missing. Otherwise it
// creates the tag in the database first, as the template's record needs the id that comes back,
// and then sends a changed copy of the record to the planning state.
void TemplateListItem::addTag(const QString& name) {
  if (name.isEmpty() || !ctx_.database || !ctx_.planning) return;
  try {
    // Names are compared without regard to case, so adding "tempo" to a template that has "Tempo"
    // ends here without a message.
    for (const auto& existing : tags::getTemplateTagsWithAbstractTag(*ctx_.database, template_.id))
      if (existing.displayName().compare(name, Qt::CaseInsensitive) == 0) return;
    const QString tagId = tags::createAndAddTemplateTag(*ctx_.database, template_.id, name, tags::getDefaultTagColor());
    // template_ itself stays as it was. The sidebar compares it with the new record to see that
    // this card is out of date, so changing it here would hide the difference.
    TrainingSessionTemplate changed = template_;
    changed.tagIds.push_back(tagId);
    changed.modifiedDate = QDateTime::currentDateTime();
    ctx_.planning->updateTemplate(changed);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to add template tag"), QString::fromUtf8(e.what()));
    ui::showVadavuvSnackbar(this, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::PlanningText::planningAddTagFailed), ui::SnackbarType::error);
  }
}

void TemplateListItem::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    // Kept for two uses: the distance that starts a drag, and the point where the dragged picture
    // is held.
    pressPos_ = event->position().toPoint();
  }
  QFrame::mousePressEvent(event);
}

// For a card shown outside the list: it can no longer be dragged, so the grip goes too. The given
// buttons become children of the card, which owns them from here on, and stand at the end of its
// bottom bar in the order given.
void TemplateListItem::placeInSheet(const std::vector<QWidget*>& actions) {
  draggable_ = false;
  grip_->hide();
  for (QWidget* action : actions) {
    action->setParent(this);
    bar_->addWidget(action);
  }
}

void TemplateListItem::mouseMoveEvent(QMouseEvent* event) {
  if (!draggable_) return QFrame::mouseMoveEvent(event);
  // The distance is the sum of both directions. With a start distance of 10, a move by 6 and 3
  // gives 9 and is still a click, while 6 and 5 gives 11 and starts the drag.
  if (!pressed_ || (event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance()) return;
  // Cleared before the drag starts, so that further moves cannot start a second one from the same
  // press.
  pressed_ = false;
  auto* drag = new QDrag(this);
  drag->setMimeData(PlanningDragPayload{PlanningDragPayload::Kind::templateId, template_.id}.toMime());
  const PlanningDragFeedback feedback = dragFeedback(pressPos_);
  drag->setPixmap(feedback.pixmap);
  drag->setHotSpot(feedback.hotSpot);
  // The card stays in its place at half opacity while it is dragged.
  QPointer<TemplateListItem> self = this;
  setDragFaded(true);
  // exec() returns only when the drag has ended, and events are handled meanwhile. A drop may
  // change the list and delete this card, so the guarded pointer is checked before the card is
  // touched again.
  drag->exec(Qt::CopyAction);
  if (self) setDragFaded(false);
}

// Builds a second card on the stack, lays it out without showing it and renders it into the drag
// picture. This card is left alone, so its width and state do not affect the result. The copy
// reads its tags from the database again.
PlanningDragFeedback TemplateListItem::dragFeedback(const QPoint& grab) const {
  // A copy of the card at the feedback's width; its menu does nothing.
  TemplateListItem copy(template_, ctx_, {}, tagInput_ != nullptr, nullptr);
  copy.setAttribute(Qt::WA_DontShowOnScreen);
  copy.setFixedWidth(kDragFeedbackWidth);
  copy.ensurePolished();
  copy.layout()->activate();
  // The labels wrap, so the height depends on the width and has to be asked for at the feedback's
  // width. The layout is activated again after the resize, since the parts would otherwise be
  // rendered at their earlier places.
  const int h = copy.hasHeightForWidth() ? copy.heightForWidth(kDragFeedbackWidth) : copy.sizeHint().height();
  copy.resize(kDragFeedbackWidth, std::max(h, copy.minimumSizeHint().height()));
  copy.layout()->activate();
  return raisedDragFeedback(copy.size(), 8, grab, [&copy](QPainter& p, const QRect& r) {
    copy.render(&p, r.topLeft(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  });
}

void TemplateListItem::setDragFaded(bool faded) {
  if (!faded) {
    // Setting no effect also deletes the present one, as the widget owns its effect.
    setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = new QGraphicsOpacityEffect(this);
  effect->setOpacity(0.5);
  setGraphicsEffect(effect);
}

// Gives 1.0 while no fade is set, so a resting card counts as fully opaque.
qreal TemplateListItem::dragOpacity() const {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
  return effect ? effect->opacity() : 1.0;
}

// ---- TemplateCardSlot ----


TemplateCardSlot::TemplateCardSlot(TrainingSessionTemplate t, int estimatedHeight, QWidget* parent)
    : QWidget(parent), template_(std::move(t)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // The estimate gives the scroll bar a plausible length and each place a position before any card
  // exists. buildWith() lifts it again.
  setFixedHeight(estimatedHeight);
}

TemplateListItem* TemplateCardSlot::build(const PlanningScreenContext& ctx,
                                          const std::function<void(QWidget*, const TrainingSessionTemplate&)>& onContextMenu) {
  // The lambda is used only during this call, so capturing the arguments by reference is enough.
  return buildWith([&](QWidget* parent) { return new TemplateListItem(template_, ctx, onContextMenu, true, parent); });
}

// Fills the place once; later calls return the same card and do not run make. The widget from make
// must be a TemplateListItem or contain one, as with a card inside a wrapper, because card_ is
// what marks the place as built.
TemplateListItem* TemplateCardSlot::buildWith(const std::function<QWidget*(QWidget* parent)>& make) {
  if (card_) return card_;
  // Undoes both halves of setFixedHeight(), so the place takes the height its content needs. The
  // places below may move as a result, which is why the sidebar checks the view again after layout
  // changes.
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  QWidget* content = make(this);
  card_ = qobject_cast<TemplateListItem*>(content);
  if (!card_) card_ = content->findChild<TemplateListItem*>();
  layout()->addWidget(content);
  return card_;
}

// Calls build for each unbuilt place that touches the visible stretch, extended downwards by one
// estimated card. Nothing happens while the area is hidden, since its geometry would say little.
// Places hidden by the filter are skipped.
void buildPlacesInView(QScrollArea* scroll, const std::vector<TemplateCardSlot*>& places,
                       const std::function<void(TemplateCardSlot*)>& build) {
  if (!scroll->isVisible() || !scroll->widget()) return;
  // The area gives its list a new size only on a later layout request: sized now, the places
  // stand where they will be drawn, not squeezed into the list's old size.
  QWidget* body = scroll->widget();
  const int needed = body->sizeHint().height();
  if (scroll->widgetResizable() && needed > body->height()) body->resize(body->width(), needed);
  if (body->layout()) body->layout()->activate();
  const int top = scroll->verticalScrollBar()->value();
  // The extra height has the next card ready before it scrolls in: at scroll position 400 with a
  // viewport of 600, places starting as far down as 1000 plus one estimated card are built.
  const int bottom = top + scroll->viewport()->height() + kEstimatedCardHeight;
  for (auto* place : places) {
    if (place->card() || !place->isVisibleTo(scroll->widget())) continue;
    const QRect g = place->geometry();
    // Overlap is enough: a place that begins above the view but ends inside it is built as well.
    if (g.bottom() >= top && g.top() <= bottom) build(place);
  }
}

// ---- TemplateSidebar ----

TemplateSidebar::TemplateSidebar(const PlanningScreenContext& ctx, Actions actions, QWidget* parent)
    : QWidget(parent), ctx_(ctx), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("templateSidebar"));
  setFixedWidth(300);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  auto* header = new QHBoxLayout();
  header->addWidget(text(l10n::uiText(l10n::PlanningText::planningTemplates), this, 16, QFont::DemiBold));
  header->addStretch(1);
  const auto iconButton = [this, header](ui::LucideIcon icon, const QString& tip, std::function<void()> action) {
    auto* b = new ui::VadavuvIconButton(icon, 16, true, this);
    b->setTooltipText(tip);
    b->setAccessibleName(tip);
    b->setOnPressed([action] {
      if (action) action();
    });
    header->addWidget(b);
    return b;
  };
  iconButton(ui::LucideIcon::plus, l10n::uiText(l10n::PlanningText::planningNewTemplate), actions_.onCreateTemplate);
  refresh_ = iconButton(ui::LucideIcon::refreshCw, l10n::uiText(l10n::PlanningText::planningRefreshTemplates), actions_.onRefresh);
  iconButton(ui::LucideIcon::settings, l10n::uiText(l10n::ShellText::navSettings), actions_.onOpenSettings);
  column->addLayout(header);
  ui::TextFieldOptions options;
  options.label = l10n::uiText(l10n::PlanningText::planningSearch);
  options.hint = l10n::uiText(l10n::PlanningText::planningSearchTemplates);
  search_ = new ui::VadavuvDenseTextField(options, this);
  search_->setObjectName(QStringLiteral("templateSearch"));
  connect(search_, &ui::VadavuvDenseTextField::textChanged, this, [this](const QString& t) {
    // Lowered here once, as templateMatches() expects, instead of for every template.
    query_ = t.toLower();
    applyFilter();
  });
  column->addWidget(search_);
  fitPath_ = new QWidget(this);
  auto* fitLayout = new QVBoxLayout(fitPath_);
  fitLayout->setContentsMargins(0, 0, 0, 0);
  column->addWidget(fitPath_);
  auto* scroll = new QScrollArea(this);
  scroll_ = scroll;
  scroll->setObjectName(QStringLiteral("templateList"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  listBody_ = new QWidget(scroll);
  list_ = new QVBoxLayout(listBody_);
  list_->setContentsMargins(0, 0, 0, 0);
  list_->setSpacing(8);
  list_->addStretch(1);
  scroll->setWidget(listBody_);
  column->addWidget(scroll, 1);
  garmin_ = new GarminWorkoutsSection(ctx_.planning, this);
  column->addWidget(garmin_);
  // Both are watched because either can bring places into view: the list when its cards change
  // height, the viewport when the window grows.
  listBody_->installEventFilter(this);
  scroll->viewport()->installEventFilter(this);
  connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildCardsInView(); });
  connect(ctx_.planning, &PlanningState::changed, this, [this] { refreshFromState(); });
  // Comes last, as it uses the refresh button, the FIT area, the Garmin section and the list made
  // above, and creates the first set of places.
  refreshFromState();
}

void TemplateSidebar::setSearchText(const QString& text) { search_->setText(text); }

// Called for each change of the planning state, whatever its kind, so the costly parts are guarded
// by what they were last built for.
void TemplateSidebar::refreshFromState() {
  refresh_->setEnabled(!ctx_.planning->isLoading());
  if (garmin_) garmin_->refreshFromState();
  // The FIT folder card only when the switch or the folder changed.
  const bool fitOn = ctx_.planning->settings().garminExportEnabled;
  // Without a source for the directory the path is empty, and the FIT area shows its loading text
  // until a later call brings a path.
  const QString directory = ctx_.appDirectory ? ctx_.appDirectory() : QString();
  // While the switch is off, a new directory is ignored. That loses nothing: turning the switch on
  // differs from fitShownFor_, so the card is then built with the current directory.
  if (fitShownFor_ != fitOn || (fitOn && directory != fitDirectoryFor_)) {
    fitShownFor_ = fitOn;
    fitDirectoryFor_ = directory;
    auto* fitLayout = fitPath_->layout();
    while (QLayoutItem* item = fitLayout->takeAt(0)) {
      if (item->widget()) item->widget()->deleteLater();
      delete item;
    }
    if (fitOn) fitLayout->addWidget(buildFitExportPathCard(directory, fitPath_));
    fitPath_->setVisible(fitOn);
  }
  // A change of planned sessions, settings or the loading flag leaves the cards alone.
  if (!cardsBuilt_ || cardsRevision_ != ctx_.planning->templatesRevision()) syncCards();
}

// Matches the places to the template list by id and keeps those whose record is unchanged,
// together with their built cards. After editing one template out of 50, 49 places stay and one is
// new and still empty. The scroll area and its list body are not replaced.
void TemplateSidebar::syncCards() {
  cardsBuilt_ = true;
  cardsRevision_ = ctx_.planning->templatesRevision();
  QHash<QString, TemplateCardSlot*> kept;
  for (auto* slot : slots_) kept.insert(slot->templateRecord().id, slot);
  std::vector<TemplateCardSlot*> next;
  next.reserve(ctx_.planning->templateList().size());
  for (const auto& t : ctx_.planning->templateList()) {
    const auto it = kept.find(t.id);
    // Every field counts (tags, steps, the Garmin id): the record's map form compares them all.
    if (it != kept.end() && *it && (*it)->templateRecord() == t && (*it)->templateRecord().toMap() == t.toMap()) {
      // The map entry is emptied when its place is reused, so whatever is left in the map
      // afterwards belongs to a removed or changed template.
      next.push_back(*it);
      *it = nullptr;
    } else {
      auto* slot = new TemplateCardSlot(t, kEstimatedCardHeight, listBody_);
      // Hidden explicitly, because a layout in a visible window would otherwise show a new child
      // by itself. applyFilter() decides whether the place appears.
      slot->hide();
      next.push_back(slot);
    }
  }
  for (auto* slot : std::as_const(kept)) {
    if (!slot) continue;
    list_->removeWidget(slot);
    slot->hide();
    if (slot->card()) slot->card()->setProperty("leaving", true);
    // Deleted later, since the change may have come from this place's own card, for example from
    // its tag field, whose handler is still running.
    slot->deleteLater();
  }
  // The layout holds the places in list order, then the stretch.
  while (QLayoutItem* item = list_->takeAt(0)) delete item;
  for (auto* slot : next) list_->addWidget(slot);
  list_->addStretch(1);
  // Has to be set before applyFilter(), which goes through slots_ and replaces shown_, where
  // removed places may still be listed.
  slots_ = std::move(next);
  applyFilter();
}

// Recomputes shown_, the matching places in list order, and shows or hides each place to fit.
// Cards already built are kept while hidden, so clearing the search brings them back without
// building them again.
void TemplateSidebar::applyFilter() {
  shown_.clear();
  // Showing a place lays its parents out at once: with the list's layout off, a search that shows
  // a hundred places lays the list out once instead of a hundred times.
  list_->setEnabled(false);
  for (auto* slot : slots_) {
    const bool visible = templateMatches(slot->templateRecord(), query_);
    if (visible) shown_.push_back(slot);
    // Compared relative to the list, so the test also works while the sidebar itself is not on
    // screen; isVisible() would then be false for every place.
    if (slot->isVisibleTo(listBody_) != visible) slot->setVisible(visible);
  }
  list_->setEnabled(true);
  // The layout took no notice of changes while it was off, so it is told that its sizes are out of
  // date.
  list_->invalidate();
  // The message depends on the search text and on the reason for the empty list, so an old one is
  // discarded instead of reused.
  if (emptyState_) {
    list_->removeWidget(emptyState_);
    emptyState_->hide();
    emptyState_->deleteLater();
    emptyState_ = nullptr;
  }
  if (shown_.empty()) {
    emptyState_ = new PlanningEmptyState(query_, actions_.onCreateTemplate, listBody_,
                                         ctx_.planning ? ctx_.planning->templatesProblem() : QString());
    list_->insertWidget(0, emptyState_, 1);
  }
  scheduleBuildInView();
}

// Builds every matching card, also those far outside the view, so a call on a long list gives up
// the saving of building on demand. Use builtCards() to count without building.
std::vector<TemplateListItem*> TemplateSidebar::items() const {
  std::vector<TemplateListItem*> out;
  out.reserve(shown_.size());
  for (auto* slot : shown_) out.push_back(slot->build(ctx_, actions_.onTemplateContextMenu));
  return out;
}

int TemplateSidebar::builtCards() const {
  int n = 0;
  for (auto* slot : slots_) n += slot->card() ? 1 : 0;
  return n;
}

// Only watches: the event always goes on to its receiver. Building cards causes new layout
// requests, which lead back here until no place in view is empty.
bool TemplateSidebar::eventFilter(QObject* watched, QEvent* event) {
  // The places have their geometry once the list is laid out.
  if ((watched == listBody_ || watched == scroll_->viewport()) &&
      (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
    scheduleBuildInView();
  return QWidget::eventFilter(watched, event);
}

// Many events in a row lead to a single pass, which runs from the event loop once the current work
// has returned.
void TemplateSidebar::scheduleBuildInView() {
  if (buildScheduled_) return;
  buildScheduled_ = true;
  QMetaObject::invokeMethod(this, [this] {
    // Reset before building, so a layout change caused by the new cards can ask for another pass
    // instead of being swallowed.
    buildScheduled_ = false;
    buildCardsInView();
  }, Qt::QueuedConnection);
}

void TemplateSidebar::buildCardsInView() {
  // A hidden sidebar builds nothing; the show event of the list or its viewport schedules the pass
  // that was skipped.
  if (!isVisible()) return;
  buildPlacesInView(scroll_, shown_, [this](TemplateCardSlot* slot) { slot->build(ctx_, actions_.onTemplateContextMenu); });
}

void confirmTemplateDelete(QWidget* context, PlanningState& planning, const TrainingSessionTemplate& t) {
  // The window is used instead of the widget that was clicked, because a card can be replaced
  // while the dialog is open. The pointer is guarded as the window may close too; a null context
  // gives a dialog without a parent and no message afterwards.
  QPointer<QWidget> anchor = context ? context->window() : nullptr;
  const auto confirmed = ui::VadavuvDialog::confirmDestructive(
      anchor, l10n::uiText(l10n::PlanningText::planningDeleteTemplateQuestion).arg(t.title),
      l10n::uiText(l10n::PlanningText::planningDeleteTemplate));
  // A dialog closed without an answer gives no value and counts as a refusal, just like an
  // explicit no.
  if (!confirmed || !*confirmed) return;
  const bool ok = planning.deleteTemplate(t.id);
  // The template is deleted even if the window has gone meanwhile; only the message about the
  // result is left out.
  if (!anchor) return;
  if (ok) {
    ui::showVadavuvSnackbar(anchor.data(), l10n::uiText(l10n::PlanningText::planningTemplateDeleted), QString(), ui::SnackbarType::success);
  } else {
    ui::showVadavuvSnackbar(anchor.data(), l10n::uiText(l10n::PlanningText::planningDeleteTemplateFailed), QString(), ui::SnackbarType::error);
  }
}

// Returns a widget owned by parent in either case. An empty directory gives a plain loading text,
// which the sidebar replaces once the directory it gets is a different one.
QWidget* buildFitExportPathCard(const QString& appDirectory, QWidget* parent) {
  if (appDirectory.isEmpty()) return text(l10n::uiText(l10n::PlanningText::planningLoadingAppDirectory), parent);
  // The kit's path card: a click opens the folder (made first when missing), a secondary click
  // offers copying the path.
  const QString label = l10n::uiText(l10n::PlanningText::planningFitExportPath);
  auto* card = new ui::components::VadavuvClickablePath(label, PlanningSettings::getGarminExportPath(appDirectory),
                                                        ui::components::PathType::directory,
                                                        ui::components::PathStyle::card, ui::LucideIcon::folderOpen,
                                                        parent);
  card->setObjectName(QStringLiteral("fitExportPath"));
  card->setAccessibleName(label);
  card->setToolTip(l10n::uiText(l10n::PlanningText::planningOpenInFileExplorer));
  return card;
}

}  // namespace vadavuv::planning

#include "moc_template_sidebar.cpp"
