/*
 * Draws one training session's sample graph in a dashboard tile, or a centred text when there is
 * no session to draw. The constructor does all the work, once: it reads the session list, lets
 * shownSessionIndex pick a position in it, and loads that one session with its samples by id.
 * Nothing here listens for later changes, so another spec needs a new object.
 */
#include "features/home/dashboard_widget/training_session_samples/training_session_samples_content.h"

#include "features/home/dashboard_widget/training_session_samples/training_session_samples_choice.h"
#include "features/training/screens/components/graph/samples_graph.h"
#include "features/training/screens/components/graph/session_chart_rows.h"
#include "l10n/texts/graph_texts.h"
#include "vadavuv_logger/log_manager.h"

#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace vadavuv::home {

TrainingSessionSamplesContent::TrainingSessionSamplesContent(const ui::VadavuvWidgetSpecV2& spec,
                                                             const SessionSamplesSources& sources, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("sessionSamplesWidgetContent"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  std::optional<training::TrainingSession> session;
  // Either source may be an empty function: without a list there is nothing to pick, and without
  // withSamples nothing is loaded. A std::exception from a source is logged and leaves `session`
  // empty, so the tile still gets its text.
  try {
    const auto sessions = sources.sessions ? sources.sessions() : std::vector<training::TrainingSession>{};
    if (const auto index = shownSessionIndex(spec, sessions); index && sources.withSamples)
      session = sources.withSamples(sessions[*index].id);
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Samples widget could not read its session: ") + QString::fromUtf8(e.what()));
  }
  // Also reached when an index was found but withSamples returned no session for its id.
  if (!session) {
    auto* none = new QLabel(l10n::uiText(l10n::GraphText::samplesWidgetNoSessionInRange), this);
    none->setObjectName(QStringLiteral("samplesWidgetNoSession"));
    none->setAlignment(Qt::AlignCenter);
    none->setWordWrap(true);
    column->addWidget(none);
    return;
  }
  sessionId_ = session->id;
  const auto selection = training::setupDefaultSelection(training::getAvailableVariables(*session));
  auto* graph = new training::TrainingSessionSamplesGraph(training::prepareChartData(*session), std::nullopt,
                                                          sessionChoiceLabel(*session), session->startTime,
                                                          session->endTime, selection.axisSides,
                                                          session->startTimeUtcOffset, this);
  // A tile has room for the chart only; the session's figures are on its own page.
  graph->fitChartToHeightLeft();
  column->addWidget(graph);
}

}  // namespace vadavuv::home

#include "moc_training_session_samples_content.cpp"
