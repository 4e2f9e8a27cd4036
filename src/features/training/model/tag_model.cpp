/*
 * Writes a tag record out twice, as one line of labelled text and as a JSON object. The two lists
 * of fields are kept by hand, so a new member has to be added to both.
 */
#include "features/training/model/tag_model.h"

#include "features/training/model/map_codec.h"
#include "features/training/model/model_text.h"

namespace vadavuv::training {

using namespace codec;

QString TagModel::toString() const {
  return text::Fields("TagModel")
      .add("integration", integration).add("id", id).add("tagTypeCode", tagTypeCode).add("startTime", startTime)
      .add("endTime", endTime).add("startDay", startDay).add("endDay", endDay).add("comment", comment)
      .add("customName", customName).add("sessionId", sessionId).add("color", color)
      .add("abstractTagId", abstractTagId)
      .str();
}

Json TagModel::toMap() const {
  Json m = Json::object();
  m["integration"] = str(integration);
  m["id"] = str(id);
  m["tag_type_code"] = str(tagTypeCode);
  m["start_time"] = millis(startTime);
  m["end_time"] = millis(endTime);
  m["start_day"] = millis(startDay);
  m["end_day"] = millis(endDay);
  // comment, custom_name and session_id go through opt rather than str because these members are
  // optionals and may hold no value.
  m["comment"] = opt(comment);
  m["custom_name"] = opt(customName);
  m["color"] = str(color);
  m["abstract_tag_id"] = str(abstractTagId);
  m["session_id"] = opt(sessionId);
  return m;
}

}  // namespace vadavuv::training
