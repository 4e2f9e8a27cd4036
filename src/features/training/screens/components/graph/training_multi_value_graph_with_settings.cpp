/*
 * Holds back a training graph until the athlete settings have been read. Construction puts an
 * animated placeholder in the layout and fixes part of the graph options; the first show queues
 * loadNow(), which reads the repository, passes the result to the controller and swaps in either
 * the graph or an error label. Two flags keep the read to a single run, whether it starts from the
 * queue or from a direct call. A trim range set before the graph exists waits in options_, from
 * which the graph is later built.
 */
#include "features/training/screens/components/graph/training_multi_value_graph_with_settings.h"

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QLabel>
#include <QVBoxLayout>
#include "l10n/texts/graph_texts.h"

namespace vadavuv::training {

TrainingMultiValueGraphWithSettings::TrainingMultiValueGraphWithSettings(
    const TrainingSession& session, TrainingSessionDetailsController* controller, GraphSettingsNotifier* settings,
    SessionSelectionNotifier* selection, std::shared_ptr<athlete::AbstractAthleteSettingsRepository> repository,
    TrainingMultiValueGraphOptions options, QWidget* parent)
    : QWidget(parent),
      session_(session),
      controller_(controller),
      settings_(settings),
      selection_(selection),
      repository_(std::move(repository)),
      options_(std::move(options)) {
  setObjectName(QStringLiteral("trainingMultiValueGraphWithSettings"));
  // This graph never offers full screen and always draws the fixed palette.
  options_.showFullScreenOption = false;
  // Clears whatever callback the caller put in the options, so the graph is handed no full-screen
  // action.
  options_.onFullScreen = {};
  options_.lapColors = lapPalette();
  options_.graphId = QStringLiteral("training_graph");
  options_.fillHeight = true;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bike = new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike, this);
  bike->setObjectName(QStringLiteral("graphSettingsLoading"));
  bike->setFixedSize(64, 64);
  auto* holder = new QWidget(this);
  auto* centre = new QVBoxLayout(holder);
  centre->addWidget(bike, 0, Qt::AlignCenter);
  replaceContent(holder);
}

std::vector<QColor> TrainingMultiValueGraphWithSettings::lapPalette() {
  // QColor takes these as RGB values and ignores the top byte, so each colour is opaque:
  // 0xFF2196F3 gives red 0x21, green 0x96, blue 0xF3.
  return {QColor(0xFF2196F3), QColor(0xFF4CAF50), QColor(0xFFFF9800), QColor(0xFF9C27B0),
          QColor(0xFFF44336), QColor(0xFFFFEB3B), QColor(0xFF009688), QColor(0xFFE91E63)};
}

void TrainingMultiValueGraphWithSettings::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (loadStarted_) return;
  // Later shows, such as after the widget was hidden, stop at the check above. The queued call is
  // tied to this widget, so Qt drops it if the widget is destroyed first.
  loadStarted_ = true;
  // After the first frame, so the bike shows while the file is read.
  QMetaObject::invokeMethod(this, [this] { loadNow(); }, Qt::QueuedConnection);
}

void TrainingMultiValueGraphWithSettings::loadNow() {
  // Set here too, so that a direct call made before the first show keeps showEvent() from queuing
  // another.
  loadStarted_ = true;
  if (loaded_) return;
  // Set before the read: a read that throws is not repeated, and the error label stays.
  loaded_ = true;
  std::optional<athlete::AthleteSettings> athlete;
  try {
    // Without a repository the default settings stand in and the graph is still built.
    athlete = repository_ ? repository_->loadAthleteSettings() : athlete::AthleteSettings::defaultSettings();
  } catch (const std::exception& e) {
    auto* error = new QLabel(l10n::uiText(l10n::GraphText::graphSettingsLoadError) + QString::fromUtf8(e.what()), this);
    error->setObjectName(QStringLiteral("graphSettingsError"));
    error->setAlignment(Qt::AlignCenter);
    error->setWordWrap(true);
    replaceContent(error);
    return;
  }
  // The controller gets the settings before the graph is constructed with it. The guarded pointer
  // is null if the controller has been destroyed while the load was pending.
  if (controller_) controller_->setAthleteSettings(*athlete);
  graph_ = new TrainingMultiValueGraph(session_, controller_, settings_, selection_, options_, this);
  replaceContent(graph_);
}

void TrainingMultiValueGraphWithSettings::setTrimRange(std::optional<DateTime> start, std::optional<DateTime> end) {
  // Kept even when a graph is already there; before the load, this copy is how the range reaches
  // the graph. Empty values clear the trim.
  options_.trimStart = start;
  options_.trimEnd = end;
  if (graph_) graph_->setTrimRange(std::move(start), std::move(end));
}

void TrainingMultiValueGraphWithSettings::replaceContent(QWidget* content) {
  // The old widget is destroyed once control is back in the event loop, and Qt then takes it out
  // of the layout.
  if (content_) content_->deleteLater();
  content_ = content;
  layout()->addWidget(content);
}

}  // namespace vadavuv::training

#include "moc_training_multi_value_graph_with_settings.cpp"
