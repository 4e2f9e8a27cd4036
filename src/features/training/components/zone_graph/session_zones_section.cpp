/*
 * Builds the zone part of the details page and swaps its content as the athlete settings arrive.
 * The constructor copies the durations out of the session and decides once which headings and
 * hosts exist. Later calls of setAthleteState() only store the new state and let rebuild() replace
 * what is inside the hosts, so the headings and spacing stay in place.
 */
#include "features/training/components/zone_graph/session_zones_section.h"

#include "features/settings/models/athlete_settings.h"
#include "features/training/components/details_text.h"
#include "features/training/components/zone_graph/zone_graphs.h"
#include "features/training/model/session_model.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vadavuv::training {

namespace {

// Zones listed with a zero duration do not count, so a session with only such zones gets no graph.
bool anyTime(const ZoneDurations& durations) {
  for (const auto& [name, d] : durations)
    if (d.count() > 0) return true;
  return false;
}

// Empties the host for new content. The host must come from hostWithColumn(), as the cast to
// QVBoxLayout is not checked.
QVBoxLayout* clearedColumn(QWidget* host) {
  auto* column = static_cast<QVBoxLayout*>(host->layout());
  while (QLayoutItem* item = column->takeAt(0)) {
    // Deleting a layout item does not delete its widget, so the old graph has to be deleted
    // separately or it would stay visible under the host.
    delete item->widget();
    delete item;
  }
  return column;
}

QWidget* hostWithColumn(QWidget* parent) {
  auto* host = new QWidget(parent);
  auto* column = new QVBoxLayout(host);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return host;
}

}  // namespace

// Defined here so that the header needs only a forward declaration of AthleteSettings; a
// shared_ptr member accepts the incomplete type.
struct SessionZonesSection::State {
  ZoneDurations hr;
  ZoneDurations pace;
  Duration total{0};
  // Starts as true, so the rebuild() in the constructor shows the loading artwork until
  // setAthleteState() is called.
  bool loading = true;
  QString error;
  std::optional<athlete::AthleteSettings> settings;
};

bool SessionZonesSection::hasHeartRateZoneData(const TrainingSession& session) {
  return anyTime(session.hrDurationInZones);
}

bool SessionZonesSection::hasPaceZoneData(const TrainingSession& session) { return anyTime(session.paceDurationInZones); }

SessionZonesSection::SessionZonesSection(const TrainingSession& session, QWidget* parent)
    : QWidget(parent), state_(std::make_shared<State>()) {
  setObjectName(QStringLiteral("sessionZonesSection"));
  state_->hr = session.hrDurationInZones;
  state_->pace = session.paceDurationInZones;
  state_->total = session.duration;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const bool hr = hasHeartRateZoneData(session);
  const bool pace = hasPaceZoneData(session);
  if (hr) {
    column->addWidget(sectionHeading(QStringLiteral("HEART RATE ZONES"), this));
    column->addSpacing(16);
    hrHost_ = hostWithColumn(this);
    hrHost_->setObjectName(QStringLiteral("heartRateZones"));
    column->addWidget(hrHost_);
    // A wider gap separates the two graphs; the smaller one closes the section when no pace graph
    // follows.
    column->addSpacing(pace ? 64 : 40);
  }
  if (pace) {
    column->addWidget(sectionHeading(QStringLiteral("PACE ZONES"), this));
    column->addSpacing(16);
    paceHost_ = hostWithColumn(this);
    paceHost_->setObjectName(QStringLiteral("paceZones"));
    column->addWidget(paceHost_);
  }
  rebuild();
}

void SessionZonesSection::setAthleteState(bool loading, const QString& error,
                                          const std::optional<athlete::AthleteSettings>& settings) {
  state_->loading = loading;
  state_->error = error;
  state_->settings = settings;
  rebuild();
}

void SessionZonesSection::rebuild() {
  const athlete::AthleteSettings settings = state_->settings.value_or(athlete::AthleteSettings::defaultSettings());
  for (QWidget* host : {hrHost_, paceHost_}) {
    // A host is null when the session had no time in that kind of zone.
    if (!host) continue;
    QVBoxLayout* column = clearedColumn(host);
    // Loading is tested first, so an error passed together with loading stays hidden until loading
    // ends.
    if (state_->loading) {
      column->addWidget(new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike, host), 0, Qt::AlignCenter);
    } else if (!state_->error.isEmpty()) {
      auto* error = styledLabel(QStringLiteral("Error: ") + state_->error, ui::currentTheme().bodyMedium, host);
      error->setObjectName(QStringLiteral("zonesError"));
      error->setAlignment(Qt::AlignCenter);
      // Null hosts were skipped above, so a host that is not hrHost_ is the pace host.
      column->addWidget(error);
    } else if (host == hrHost_) {
      column->addWidget(new HeartRateZoneGraph(state_->hr, state_->total, settings.heartRateZones, host));
    } else {
      column->addWidget(new PaceZoneGraph(state_->pace, state_->total, settings.paceZones, host));
    }
  }
}

}  // namespace vadavuv::training
