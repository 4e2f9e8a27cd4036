#pragma once

#include <QWidget>

namespace vadavuv::training {

struct TrainingSession;

// "BIOMECHANICS": running and cycling dynamics as coloured tiles, each the session mean of one
// series; empty for other sports or without such samples.
class SessionBiomechanicsSection : public QWidget {
  Q_OBJECT

 public:
  explicit SessionBiomechanicsSection(const TrainingSession& session, QWidget* parent = nullptr);
  bool isEmpty() const { return empty_; }

 private:
  bool empty_ = true;
};

}  // namespace vadavuv::training
