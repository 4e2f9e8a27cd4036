/*
 * Collects FIT messages in the order the chained calls name them, then encodes them in that order
 * with the codec's builder. Nothing is sorted, checked or added on the way, so a test can leave
 * out the file id or put records out of time order.
 */
#include "fit_fixture.h"

#include "vadavuv_fit_codec/src/field_encoder.h"
#include "vadavuv_fit_codec/src/fit_file_builder.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "vadavuv_fit_codec/src/message_factory.h"
#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/record_message.h"
#include "vadavuv_fit_codec/src/profile/messages/session_message.h"

#include <QDateTime>

namespace vadavuv::training::testing {

FitFixture& FitFixture::fileId(FitFields f) {
  messages_.push_back({Kind::fileId, 0, std::move(f)});
  return *this;
}
FitFixture& FitFixture::session(FitFields f) {
  messages_.push_back({Kind::session, 0, std::move(f)});
  return *this;
}
FitFixture& FitFixture::lap(FitFields f) {
  messages_.push_back({Kind::lap, 0, std::move(f)});
  return *this;
}
FitFixture& FitFixture::record(FitFields f) {
  messages_.push_back({Kind::record, 0, std::move(f)});
  return *this;
}
FitFixture& FitFixture::message(std::uint16_t globalId, FitFields f) {
  messages_.push_back({Kind::other, globalId, std::move(f)});
  return *this;
}

// Builds everything anew from the stored list and leaves it unchanged, so one fixture can be
// encoded repeatedly or extended between calls.
std::vector<std::uint8_t> FitFixture::bytes() const {
  fit::FitFileBuilder builder;
  for (const auto& [kind, globalId, fields] : messages_) {
    std::shared_ptr<fit::DataMessage> m;
    switch (kind) {
      case Kind::fileId: m = std::make_shared<fit::FileIdMessage>(); break;
      case Kind::session: m = std::make_shared<fit::SessionMessage>(); break;
      case Kind::lap: m = std::make_shared<fit::LapMessage>(); break;
      case Kind::record: m = std::make_shared<fit::RecordMessage>(); break;
      // Only this kind reads globalId; the four above fix their class and store 0.
      case Kind::other: m = fit::MessageFactory::create(fit::MessageFactory::find(globalId), {}); break;
    }
    for (const auto& [id, value] : fields) fit::setFieldValue(*m, id, value);
    builder.add(m);
  }
  return builder.fileBytes();
}

// The trailing Z matters: Qt reads ISO text without an offset as local time.
// "1970-01-01T00:01:00Z" gives 60000.
std::int64_t utcMs(const char* iso) {
  return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
}

}  // namespace vadavuv::training::testing
