#pragma once

#include "features/planning/session_links/session_link_type.h"
#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vadavuv::planning {

// A performed session linked to the planned session it fulfils. An empty id marks a link not
// stored yet.
struct SessionLink {
  QString id;
  QString plannedSessionId;
  QString trainingSessionId;
  SessionLinkType linkType = SessionLinkType::manual;
  QDateTime createdDate;
  std::optional<QString> notes;

  // Same id and same two sessions.
  bool operator==(const SessionLink& o) const {
    return id == o.id && plannedSessionId == o.plannedSessionId && trainingSessionId == o.trainingSessionId;
  }
  SessionLink copyWith(QString newId, QDateTime newCreatedDate) const {
    SessionLink c = *this;
    c.id = std::move(newId);
    c.createdDate = std::move(newCreatedDate);
    return c;
  }
  Json toMap() const;
  std::string toJson() const { return toMap().dump(); }
  QString toString() const;
};

// Whether a planned session is linked, and to which performed session.
struct SessionLinkStatus {
  bool isLinked = false;
  std::optional<QString> linkedTrainingSessionId;
  bool operator==(const SessionLinkStatus&) const = default;
  QString toString() const;
};

}  // namespace vadavuv::planning
