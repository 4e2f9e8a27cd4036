#pragma once

#include "features/training/model/session_model.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::home {

// Reads the session list (newest first, no samples) and one session with its samples.
struct SessionSamplesSources {
  std::function<std::vector<training::TrainingSession>()> sessions;
  std::function<std::optional<training::TrainingSession>(const QString& id)> withSamples;
};

// The samples tile: the sample graph of the session the widget's range holds, or a text saying
// there is none.
class TrainingSessionSamplesContent : public QWidget {
  Q_OBJECT

 public:
  TrainingSessionSamplesContent(const ui::VadavuvWidgetSpecV2& spec, const SessionSamplesSources& sources,
                                QWidget* parent = nullptr);

  // The id of the session drawn; empty when none is.
  QString sessionId() const { return sessionId_; }

 private:
  QString sessionId_;
};

}  // namespace vadavuv::home
