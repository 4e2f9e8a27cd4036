/*
 * Builds the widget for each of the page's views and opens the dialogs that its tiles and lists
 * ask for. buildView() makes the loading box, the phone list, the lanes or the grid; the last
 * three get buildEmptyState() as a callback, so the view decides when it is built. The free
 * functions receive the controller and the dialogs as arguments and need no HomePage. Callbacks
 * that may run later hold the page by QPointer and the controller by weak_ptr and check them
 * first, since either can be gone by then.
 */
#include "features/home/home_page.h"

#include "features/home/assistant/home_composer_cards.h"
#include "features/home/controllers/dashboard_layout_edits.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/grid/dashboard_grid.h"
#include "features/home/lanes/home_lane_dashboard_view.h"
#include "features/home/phone/mobile_dashboard_list.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dashboard/empty_dashboard_state.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/layout/layout_builder.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::home {

// Offers the ways to fill an empty dashboard: add a widget, add a lane on a lane dashboard, and
// import a training file if the start-up code supplied that. cards_ must be set before the creator
// below runs, as it is used there without a check.
QWidget* HomePage::buildEmptyState(QWidget* parent, bool lanes) {
  std::vector<QWidget*> actions;
  QPointer<HomePage> self(this);
  auto* add = new ui::VadavuvButton(l10n::uiText(l10n::HomeText::homeAddWidget));
  add->setObjectName(QStringLiteral("emptyStateAddWidget"));
  add->setIcon(ui::LucideIcon::plus);
  std::weak_ptr<HomePageController> weak = env_.controller;
  add->setOnPressed([self, weak] {
    // Edit mode goes on before the editor opens, and nothing here turns it off if the user
    // cancels. The page is checked separately afterwards, so a page that is gone by then opens
    // nothing.
    if (auto c = weak.lock()) c->dashboards().setEditMode(true);
    if (self) openHomeAddWidgetDialog(self->env_.controller, self->env_.dialogs, self->window(), 0, 0, false);
  });
  actions.push_back(add);
  if (lanes) {
    auto* lane = new ui::VadavuvTextButton(l10n::uiText(l10n::PlanningText::laneAddLane));
    lane->setOnPressed([weak] {
      if (auto c = weak.lock()) {
        c->dashboards().setEditMode(true);
        c->emptyPlaces().addLane();
      }
    });
    actions.push_back(lane);
  }
  if (env_.dialogs.importTrainingFile) {
    auto* import = new ui::VadavuvTextButton(l10n::uiText(l10n::HomeText::homeImportTrainingFile));
    import->setObjectName(QStringLiteral("homeImportButton"));
    import->setLeadingIcon(ui::LucideIcon::fileUp);
    import->setOnPressed(env_.dialogs.importTrainingFile);
    actions.push_back(import);
  }
  // EmptyDashboardState calls this with the parent to use. The theme is read inside, so the labels
  // take the fonts in force when they are built.
  auto creator = [self](QWidget* p) -> QWidget* {
    const auto& theme = ui::currentTheme();
    auto* box = new QWidget(p);
    auto* layout = new QVBoxLayout(box);
    // Without a page, or when buildCreator() returns null, the gap below the prompt is left out
    // too and the title comes first.
    if (QWidget* prompt = self ? self->cards_->buildCreator(0, 0, box, false) : nullptr) {
      layout->addWidget(prompt);
      layout->addSpacing(12);
    }
    auto* title = new QLabel(l10n::uiText(l10n::HomeText::homeNoWidgetsYet), box);
    title->setFont(theme.titleMedium.font());
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* text = new QLabel(l10n::uiText(l10n::HomeText::homeNoWidgetsYetAbout), box);
    text->setFont(theme.bodyMedium.font());
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    return box;
  };
  return new ui::EmptyDashboardState(creator, actions, parent);
}

// Each view becomes a child of the page; putting it into the layout and removing the former one is
// left to the caller. Whatever is not loading, phoneList or lanes ends at the grid, so View::none
// gives a grid as well.
QWidget* HomePage::buildView(View view) {
  if (view == View::loading) {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("homeLoading"));
    auto* layout = new QVBoxLayout(box);
    auto* spinner = new ui::VadavuvIconSvgBouncySpinAnimated(box);
    spinner->setFixedSize(48, 48);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    return box;
  }
  QPointer<HomePage> self(this);
  if (view == View::phoneList) {
    auto* list = new MobileDashboardList(env_.controller, notifier_, actions_, env_.tileContent, this);
    list->setEmptyState([self](QWidget* p) { return self ? self->buildEmptyState(p, false) : nullptr; });
    // `done` ends the list's pull, so it is called even when the page has gone; otherwise
    // refreshHomeFromPhoneList() takes over that duty.
    list->setOnRefresh([self](std::function<void()> done) {
      if (self) {
        refreshHomeFromPhoneList(self->env_.controller, self, std::move(done));
      } else if (done) {
        done();
      }
    });
    return list;
  }
  if (view == View::lanes) {
    auto* lanes = new HomeLaneDashboardView(
        env_.controller, notifier_, actions_, env_.tileContent,
        [self](QWidget* p) { return self ? self->buildEmptyState(p, true) : new QWidget(p); }, this);
    // Asked once, while the lanes are built: if the assistant becomes available later, the option
    // appears only when the view is built again.
    if (cards_->available()) {
      lanes->setDescribeNewWidget([self](qint64 lane, qint64 section) {
        if (self) self->cards_->showCreatorCard(lane, section);
      });
    }
    return lanes;
  }
  return new DashboardGrid(env_.controller, notifier_, actions_, env_.tileContent,
                           [self](QWidget* p) { return self ? self->buildEmptyState(p, false) : new QWidget(p); }, this);
}

void openHomeWidgetEditor(const std::shared_ptr<HomePageController>& controller, const HomePageDialogs& dialogs,
                          QWidget* window, const VadavuvWidgetSpecV2& spec) {
  // The widget is looked up by its id and the editor starts from the dashboard's own version, not
  // from the `spec` passed in. A widget that is no longer on the dashboard opens nothing.
  const auto* stored = findWidget(controller->currentDashboardWidgets(), spec.id);
  if (!stored || !dialogs.addEditWidget) return;
  std::weak_ptr<HomePageController> weak = controller;
  // The edit is dropped if the controller has gone before the editor saves. modifyWidget() must
  // come before save(), so that the stored dashboard contains the edit.
  dialogs.addEditWidget(window, *stored, std::nullopt, std::nullopt, [weak](const VadavuvWidgetSpecV2& edited) {
    auto c = weak.lock();
    if (!c) return;
    c->widgetEdits().modifyWidget(edited);
    // Outside edit mode nothing else writes the dashboard: the edit would be gone at the next start.
    if (!c->dashboards().isEditMode()) c->dashboards().save();
  });
}

void openHomeAddWidgetDialog(const std::shared_ptr<HomePageController>& controller, const HomePageDialogs& dialogs,
                             QWidget* window, std::optional<qint64> lane, std::optional<qint64> section, bool addAtTop) {
  // Here the user is told that there is no editor, whereas openHomeWidgetEditor() returns silently
  // in that case.
  if (!dialogs.addEditWidget) {
    ui::showVadavuvInfoSnackbar(window, l10n::uiText(l10n::HomeText::homeAddWidget),
                                l10n::uiText(l10n::HomeText::homeEditorNotAvailable));
    return;
  }
  std::weak_ptr<HomePageController> weak = controller;
  // Lane and section go to the editor and are captured as well, because the finished widget is
  // placed by them once the editor saves.
  dialogs.addEditWidget(window, std::nullopt, lane, section, [weak, lane, section, addAtTop](const VadavuvWidgetSpecV2& spec) {
    if (auto c = weak.lock()) c->widgetEdits().placeAndAddNewWidget(spec, lane, section, addAtTop);
  });
}

void showHomeWidgetFullScreen(const TileContentFactory& tileContent, QWidget* window, const VadavuvWidgetSpecV2& spec) {
  if (!tileContent) return;
  auto* content = new QWidget;
  ui::Column{ui::LayoutItem(tileContent(spec, true, content)).stretch(1)}.attachTo(content);
  // A 1920 x 1080 window gives limits of 1856 x 1016 and a content minimum of 1600 x 896 (1016 -
  // 120). A window of 300 x 200 falls back to 320 x 240, with a content minimum of 320 x 120.
  const int w = std::max(320, window->width() - 64);
  const int h = std::max(240, window->height() - 64);
  content->setMinimumSize(std::min(w, 1600), std::min(h - 120, 1000));
  ui::VadavuvDialogOptions<int> options;
  options.title = spec.title;
  options.maxWidth = w;
  options.maxHeight = h;
  options.actions = std::vector<ui::VadavuvDialogAction<int>>{{l10n::uiText(l10n::CommonText::commonClose), 0}};
  ui::VadavuvDialog::show<int>(window, content, options);
}

void refreshHomeFromPhoneList(const std::shared_ptr<HomePageController>& controller, QWidget* page,
                              std::function<void()> done) {
  std::weak_ptr<HomePageController> weak = controller;
  QPointer<QWidget> self(page);
  // Widgets are reloaded only from this callback, after the synchronisation, so that they read
  // what it brought in. The controller must not be null at the call itself; only the callback
  // allows for its loss.
  controller->refreshIntegrations([weak, self, done](std::optional<QString> error) {
    // The list's spinner stops whatever the outcome.
    struct Finish {
      // Calling from the destructor covers each way out below: controller gone, synchronisation
      // failed, or reloads requested. In the last case it runs after reload() has been called for
      // each widget.
      std::function<void()> f;
      ~Finish() {
        if (f) f();
      }
    } finish{done};
    // The page is needed only for the error message: if it has gone but the controller lives, the
    // widgets are still reloaded.
    auto c = weak.lock();
    if (!c) return;
    if (error) {
      if (self) ui::showVadavuvErrorSnackbar(self->window(), l10n::uiText(l10n::HomeText::homeRefreshTitle), l10n::uiText(l10n::HomeText::homeRefreshFailed) + *error);
      return;
    }
    const auto widgets = c->currentDashboardWidgets();
    for (const auto& w : widgets) c->dataRefresh().reload(w);
  });
}

}  // namespace vadavuv::home
