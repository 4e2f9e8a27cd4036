#pragma once

#include "features/planning/screens/planning_screen_context.h"

#include <QFrame>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvDenseTextField;
}

namespace vadavuv::planning {

class GarminWorkoutsSection;

// Templates whose title, sport name or description holds the (lower-cased) query; all for an
// empty one; stored order.
bool templateMatches(const TrainingSessionTemplate& t, const QString& query);
std::vector<TrainingSessionTemplate> filterTemplates(const std::vector<TrainingSessionTemplate>& templates,
                                                     const QString& query);

// The template list's empty state: "No Results" for a search; "Templates Could Not Be Read" with
// the reason when the templates file cannot be read (`problem`); else "No Templates" with a
// "Create Template" button.
class PlanningEmptyState : public QWidget {
  Q_OBJECT

 public:
  PlanningEmptyState(const QString& searchQuery, std::function<void()> onCreateTemplate, QWidget* parent = nullptr,
                     const QString& problem = {});
};

// One template: its card, a drag source carrying the template, tags and the action bar.
class TemplateListItem : public QFrame {
  Q_OBJECT

 public:
  TemplateListItem(TrainingSessionTemplate t, const PlanningScreenContext& ctx,
                   std::function<void(QWidget* at, const TrainingSessionTemplate&)> onContextMenu, bool showActions,
                   QWidget* parent = nullptr);
  const TrainingSessionTemplate& templateRecord() const { return template_; }
  QStringList tagNames() const { return tagNames_; }
  // Adds a tag of that name unless the template has one (case aside); the template is updated.
  void addTag(const QString& name);
  // Half opacity while the card is dragged; 1 otherwise.
  void setDragFaded(bool faded);
  // What follows the pointer: the same card 280 px wide on a raised surface (corner radius 8),
  // its menu doing nothing; `grab` is where the pointer holds this card.
  PlanningDragFeedback dragFeedback(const QPoint& grab) const;
  static constexpr int kDragFeedbackWidth = 280;
  qreal dragOpacity() const;
  // In the phone's templates sheet: no grip and no drag (nothing there to drop on), and the
  // sheet's buttons at the right of the card's own bar.
  void placeInSheet(const std::vector<QWidget*>& actions);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void loadTags();
  TrainingSessionTemplate template_;
  PlanningScreenContext ctx_;
  QStringList tagNames_;
  QVBoxLayout* cardHolder_ = nullptr;
  QWidget* view_ = nullptr;
  QLineEdit* tagInput_ = nullptr;
  QWidget* grip_ = nullptr;
  QHBoxLayout* bar_ = nullptr;
  bool draggable_ = true;
  QPoint pressPos_;
  bool pressed_ = false;
};

// A template's place in the sidebar's list: it stands at an estimated height and builds its card
// when it first comes into view (or is asked for it).
class TemplateCardSlot : public QWidget {
  Q_OBJECT

 public:
  TemplateCardSlot(TrainingSessionTemplate t, int estimatedHeight, QWidget* parent = nullptr);
  const TrainingSessionTemplate& templateRecord() const { return template_; }
  TemplateListItem* card() const { return card_; }
  TemplateListItem* build(const PlanningScreenContext& ctx,
                          const std::function<void(QWidget* at, const TrainingSessionTemplate&)>& onContextMenu);
  // Builds the place's content with `make` (which returns it, the card inside it); once only.
  TemplateListItem* buildWith(const std::function<QWidget*(QWidget* parent)>& make);

 private:
  TrainingSessionTemplate template_;
  TemplateListItem* card_ = nullptr;
};

// The places of a scrolling list whose cards are built when they come into view, with one
// estimated card's height below it, so a scroll finds its next card built.
void buildPlacesInView(QScrollArea* scroll, const std::vector<TemplateCardSlot*>& places,
                       const std::function<void(TemplateCardSlot*)>& build);
inline constexpr int kEstimatedCardHeight = 170;

// The desktop page's 300-px column of templates: new, refresh, settings, search, the FIT
// folder (when the FIT export is on), the draggable cards and, with Garmin connected, the
// account's Garmin workouts.
class TemplateSidebar : public QWidget {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void()> onCreateTemplate;
    std::function<void()> onRefresh;
    std::function<void()> onOpenSettings;
    std::function<void(QWidget* at, const TrainingSessionTemplate&)> onTemplateContextMenu;
  };
  TemplateSidebar(const PlanningScreenContext& ctx, Actions actions, QWidget* parent = nullptr);

  void setSearchText(const QString& text);
  QString searchQuery() const { return query_; }
  // The cards shown now, in list order (built when not built yet).
  std::vector<TemplateListItem*> items() const;
  // How many cards exist; the others wait out of view.
  int builtCards() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refreshFromState();
  // Cards are kept while their template stays the same; only new or changed ones are built.
  void syncCards();
  // A search shows and hides the kept cards.
  void applyFilter();
  // Builds the cards of the places in (or near) the list's view.
  void buildCardsInView();
  void scheduleBuildInView();
  PlanningScreenContext ctx_;
  Actions actions_;
  QString query_;
  std::vector<TemplateCardSlot*> slots_;
  std::vector<TemplateCardSlot*> shown_;
  QScrollArea* scroll_ = nullptr;
  bool buildScheduled_ = false;
  QWidget* emptyState_ = nullptr;
  quint64 cardsRevision_ = 0;
  bool cardsBuilt_ = false;
  std::optional<bool> fitShownFor_;
  QString fitDirectoryFor_;
  ui::VadavuvDenseTextField* search_ = nullptr;
  QWidget* refresh_ = nullptr;
  QWidget* fitPath_ = nullptr;
  QWidget* listBody_ = nullptr;
  QVBoxLayout* list_ = nullptr;
  GarminWorkoutsSection* garmin_ = nullptr;
};

// Asks before deleting a template, then deletes it through the planning state.
void confirmTemplateDelete(QWidget* context, PlanningState& planning, const TrainingSessionTemplate& t);

// The FIT export folder: "Loading app directory..." until there is one, else a clickable path.
QWidget* buildFitExportPathCard(const QString& appDirectory, QWidget* parent);

}  // namespace vadavuv::planning
