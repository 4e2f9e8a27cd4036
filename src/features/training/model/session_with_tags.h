/*
 * Pairs a session with its tags; equality compares both, while the hash takes the session alone,
 * so values that differ just in their tags collide and equal ones still agree.
 */
#pragma once

#include "features/training/model/session_model.h"
#include "features/tags/model/tag_model.h"

#include <vector>

namespace vadavuv::training {

struct TrainingSessionWithTags {
  TrainingSession trainingSession;
  std::vector<tags::TagModel> tags;

  bool operator==(const TrainingSessionWithTags& o) const {
    return trainingSession == o.trainingSession && tags == o.tags;
  }
  std::size_t hash() const { return trainingSession.hash(); }
  QString toString() const;
  Json toMap() const;
  QString toJson() const;
};

}  // namespace vadavuv::training
