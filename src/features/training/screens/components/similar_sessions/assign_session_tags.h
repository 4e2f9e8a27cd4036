#pragma once

#include "features/training/data/training_services.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace vadavuv::db {
class Database;
}
namespace vadavuv::tags {
struct TagModel;
}

namespace vadavuv::training {

class SessionTagStore;
struct TagModel;

// The assign-tags dialog for one session; once tags are stored, the similar sessions to tag
// with them.
void assignSessionTags(QWidget* context, std::shared_ptr<db::Database> database, TrainingServices training,
                       std::shared_ptr<SessionTagStore> tags, const QString& sessionId, const QDateTime& start);

// The store's tag models as the similar-session flow takes them.
std::vector<TagModel> similarFlowTags(const std::vector<tags::TagModel>& tags);

}  // namespace vadavuv::training
