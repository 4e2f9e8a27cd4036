/*
 * Puts the sample graph on the session page and opens the same graph full screen. Both views work
 * on one settings object and one selection object, so a change made in either reaches the other.
 * Hover and trim events leave the graph through callbacks in its options and end up in the page's
 * controller.
 */
#include "features/training/screens/components/graph/session_sample_graph_section.h"

#include "features/training/screens/components/details_text.h"
#include "features/training/screens/components/graph/session_chart_rows.h"
#include "features/training/screens/components/graph/training_graph_full_screen_dialog.h"
#include "features/training/screens/components/graph/training_multi_value_graph.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "features/training/notifiers/session_selection_notifier.h"

#include <QLabel>
#include <QVBoxLayout>
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// Shared by the embedded graph and the dialog so that both report hover and trim alike. The
// lambdas keep the raw controller pointer, so the controller must outlive every graph built with
// these options; `screens` is copied into its lambda and has no such limit.
TrainingMultiValueGraphOptions graphOptions(TrainingSessionDetailsController* controller, const DetailScreens& screens) {
  TrainingMultiValueGraphOptions options;
  options.graphId = controller->session().id;
  options.onHoverTimeChanged = [controller](const DateTime& time) { controller->updateCurrentTime(time); };
  options.onTrim = [controller](const TrainingSession& session, const DateTime& start, const DateTime& end) {
    controller->handleTrim(session, start, end);
  };
  options.openInDetail = [screens](QWidget* screen, const QString& title) { openInDetail(screens, screen, title); };
  options.fillHeight = true;
  return options;
}

}  // namespace

SessionSampleGraphSection::SessionSampleGraphSection(
    TrainingSessionDetailsController* controller,
    std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings, QWidget* parent,
    SessionSelectionNotifier* selection, GraphSettingsNotifier* settings, GraphTimeSpanCallback onDataTimeSpan,
    DetailScreens screens)
    : QWidget(parent), controller_(controller), athleteSettings_(std::move(athleteSettings)), screens_(std::move(screens)) {
  setObjectName(QStringLiteral("sessionSampleGraphSection"));
  // A notifier made here is a child of the section and dies with it, while one passed in keeps its
  // owner. Both pointers must be set before the graph below is created from them.
  settings_ = settings ? settings : new GraphSettingsNotifier(getAvailableVariables(controller->session()), this);
  selection_ = selection ? selection : new SessionSelectionNotifier(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(sectionHeading(l10n::uiText(l10n::SessionText::detailsTrainingData), this));
  column->addSpacing(16);
  TrainingMultiValueGraphOptions options = graphOptions(controller, screens_);
  // Set only here and not in graphOptions, so the full-screen dialog does not offer to open itself
  // again.
  options.showFullScreenOption = true;
  options.onFullScreen = [this] { showGraphFullScreen(); };
  options.onDataTimeSpan = std::move(onDataTimeSpan);
  graph_ = new TrainingMultiValueGraph(controller->session(), controller, settings_, selection_, std::move(options), this);
  // The options ask the graph to fill its height, so the height is decided here.
  graph_->setFixedHeight(505);
  column->addWidget(graph_);
}

void SessionSampleGraphSection::showGraphFullScreen() {
  // The same session's zone: the page's, not asked for again.
  OptimalZoneSource pageZone = [zone = controller_->optimalZone()](const QString&) { return zone; };
  // The zone was copied into pageZone, so the dialog keeps the value from the moment it was
  // opened, whatever session id it asks for.
  auto* dialog = new TrainingGraphFullScreenDialog(controller_->session(), athleteSettings_, std::move(pageZone), settings_,
                                                   selection_, graphOptions(controller_, screens_), window());
  // open() returns at once, so the dialog cannot live on the stack and has to free itself when
  // closed.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

}  // namespace vadavuv::training

#include "moc_session_sample_graph_section.cpp"
