/*
 * Turns workout steps and template tags into JSON objects. A step writes its sub-steps by calling
 * toMap on each, so nesting of any depth is kept, and optional values that are absent come out as
 * null.
 */
#include "vadavuv_ui_library/vadavuv_widgets/training_session_template/training_session_template_data.h"

namespace vadavuv::ui {

Json WorkoutStepData::toMap() const {
  Json map = Json::object();
  map["name"] = name.toStdString();
  map["intensityClass"] = intensityClass.toStdString();
  map["lengthValue"] = lengthValue;
  map["lengthUnit"] = lengthUnit.toStdString();
  map["intensityTarget"] = intensityTarget ? Json(intensityTarget->toStdString()) : Json(nullptr);
  // A list that is present but empty becomes [], distinct from the null of an absent one.
  if (subSteps) {
    Json list = Json::array();
    for (const auto& s : *subSteps) list.push_back(s.toMap());
    map["subSteps"] = std::move(list);
  } else {
    map["subSteps"] = nullptr;
  }
  map["repeatCount"] = repeatCount ? Json(*repeatCount) : Json(nullptr);
  return map;
}

Json TemplateTagData::toMap() const {
  Json map = Json::object();
  map["name"] = name.toStdString();
  map["colorHex"] = colorHex.toStdString();
  return map;
}

}  // namespace vadavuv::ui
