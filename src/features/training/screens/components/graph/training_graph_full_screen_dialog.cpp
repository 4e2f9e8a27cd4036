/*
 * Covers the given window with a frameless, translucent dialog and paints its own dimmed backdrop
 * and rounded card. The constructor runs in a fixed order: it sizes the dialog, starts a private
 * controller, lays out the title row and the figures, then builds the graph, which needs that
 * controller. Times hovered on the graph flow back into the same controller. The controller, the
 * graph and the labels are children of the dialog and are deleted with it.
 */
#include "features/training/screens/components/graph/training_graph_full_screen_dialog.h"

#include "features/training/model/session_wall_clock.h"

#include "features/training/screens/components/graph/session_chart_rows.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// The value is forced to plain text because it can be the session's type, which QLabel would
// otherwise render as rich text if it looked like markup. The object name contains the label as
// displayed, so it differs between languages.
QWidget* figure(const QString& label, const QString& value, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  auto* l = new QLabel(label, w);
  QFont lf = l->font();
  lf.setPixelSize(11);
  l->setFont(lf);
  auto* value_ = new QLabel(value, w);
  value_->setTextFormat(Qt::PlainText);
  value_->setObjectName(QStringLiteral("figure_") + label);
  QFont vf = value_->font();
  vf.setBold(true);
  value_->setFont(vf);
  v->addWidget(l);
  v->addWidget(value_);
  return w;
}

}  // namespace

// formatElapsed takes milliseconds: 3725 seconds go in as 3725000 and come out as 01:02:05.
QString formatFullScreenDuration(qint64 seconds) { return formatElapsed(seconds * 1000); }

TrainingGraphFullScreenDialog::TrainingGraphFullScreenDialog(
    const TrainingSession& session, std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings,
    OptimalZoneSource optimalZone, GraphSettingsNotifier* settings, SessionSelectionNotifier* selection, TrainingMultiValueGraphOptions graphOptions,
    QWidget* window)
    : QDialog(window, Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("trainingGraphFullScreenDialog"));
  // Without this attribute the half-transparent fill in paintEvent would not let the window
  // underneath show through.
  setAttribute(Qt::WA_TranslucentBackground);
  // A dialog is a top-level widget, so its geometry is in screen coordinates and the window's
  // corner has to be mapped. The size is read once here; a later resize of the window is not
  // followed.
  if (window) setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
  // Its own controller, for the athlete settings of this session.
  controller_ = new TrainingSessionDetailsController(session, std::move(athleteSettings), this);
  // The source is handed over before onInit, so it is already in place when the controller
  // initialises.
  controller_->setOptimalZoneSource(std::move(optimalZone));
  controller_->onInit();

  auto* outer = new QVBoxLayout(this);
  // The card is painted 32 pixels inside the dialog, so a margin of 48 leaves 16 pixels of padding
  // within it.
  outer->setContentsMargins(48, 48, 48, 48);
  outer->setSpacing(0);
  auto* header = new QHBoxLayout;
  auto* titles = new QVBoxLayout;
  auto* title = new QLabel(session.type.isEmpty() ? l10n::uiText(l10n::SessionText::detailsTrainingSession) : session.type, this);
  title->setObjectName(QStringLiteral("fullScreenTitle"));
  QFont tf = title->font();
  tf.setPixelSize(20);
  tf.setBold(true);
  title->setFont(tf);
  titles->addWidget(title);
  const QDateTime start = sessionWallClock(session, session.startTime);
  titles->addWidget(new QLabel(ui::DateFormatHelper::formatDate(this, start) + l10n::uiText(l10n::SessionText::detailsDateAtTime) +
                                   start.toString(QStringLiteral("HH:mm")),
                               this));
  header->addLayout(titles, 1);
  auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true, this);
  close->setObjectName(QStringLiteral("fullScreenClose"));
  close->setOnPressed([this] { accept(); });
  header->addWidget(close, 0, Qt::AlignTop);
  outer->addLayout(header);
  outer->addSpacing(16);

  auto* figures = new QHBoxLayout;
  // A session without a type already has the generic title above, so its figure is left out rather
  // than shown empty.
  if (!session.type.isEmpty()) {
    figures->addWidget(figure(l10n::uiText(l10n::MetricsText::metricFieldType), session.type, this));
    figures->addSpacing(8);
  }
  figures->addWidget(figure(l10n::uiText(l10n::MetricsText::metricFieldDuration), formatFullScreenDuration(wholeSeconds(session.duration)), this));
  figures->addStretch(1);
  outer->addLayout(figures);
  outer->addSpacing(16);

  // The options arrive by value, so these overrides leave the caller's copy alone. They drop the
  // way into full screen and any trim bounds, and make the graph take the height that is left.
  graphOptions.graphId = QStringLiteral("training_graph");
  graphOptions.showFullScreenOption = false;
  graphOptions.onFullScreen = nullptr;
  graphOptions.trimStart.reset();
  graphOptions.trimEnd.reset();
  graphOptions.fillHeight = true;
  TrainingSessionDetailsController* controller = controller_;
  graphOptions.onHoverTimeChanged = [controller](const DateTime& t) { controller->updateCurrentTime(t); };
  graph_ = new TrainingMultiValueGraph(session, controller_, settings, selection, std::move(graphOptions), this);
  outer->addWidget(graph_, 1);
}

// The black at alpha 90 of 255 dims the window by about a third. In a dialog 1000 pixels wide the
// card runs from 32 to 968. An invalid page background falls back to the surface colour.
void TrainingGraphFullScreenDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& theme = ui::currentTheme();
  p.fillRect(rect(), QColor(0, 0, 0, 90));
  p.setPen(QPen(theme.colorScheme.outlineVariant, 1));
  p.setBrush(theme.pageBackground.isValid() ? theme.pageBackground : theme.colorScheme.surface);
  p.drawRoundedRect(QRectF(rect()).adjusted(32, 32, -32, -32), 12, 12);
}

}  // namespace vadavuv::training

#include "moc_training_graph_full_screen_dialog.cpp"
