/*
 * Reads and writes workout templates as JSON, accepting either a parsed tree or the views of the
 * record reader. Both fromMap overloads run the one readTemplate, which counts the stored steps
 * before it builds them and then makes equal step texts share memory. toMap is the reverse and
 * writes the tags under tagIds only, so a template read through the tags key is stored back under
 * the other one.
 */
#include "features/planning/model/training_session_template.h"

#include "features/planning/model/planning_json.h"

#include <QSet>

#include <array>
#include <vector>

namespace vadavuv::planning {

namespace {

namespace jf = json_fields;

// Indexed by the value of WorkoutType, so the order must match the enum: strength is 5 and entry 5
// is "strength". The names are also the stored form, so a changed name no longer matches stored
// templates.
constexpr std::array<const char*, 10> kWorkoutTypeNames{"swim",     "bike", "run",    "xTrain", "mtb",
                                                        "strength", "xcSki", "rowing", "walk",   "other"};

template <class V>
std::optional<integrations::IntegrationMetadata> readIntegration(const V& map) {
  const auto v = jf::find(map, "integration");
  if (!v) return std::nullopt;
  return integrations::IntegrationMetadata::fromMap(jf::asJson(*v));
}

// The step nodes of a stored structure, counted on its text form; stops past the bound.
template <class V>
int storedStepNodes(const V& steps, int counted) {
  for (const auto& item : steps) {
    // Counts before the type check, so an item that is no object counts too; it is refused later,
    // when the step is read.
    if (++counted > kTemplateMaxSteps) return counted;
    if (!item.is_object()) continue;
    // The running total goes in and comes back: a block of two steps followed by a single step
    // counts 1, 2, 3, then 4.
    if (const auto nested = jf::find(item, "steps"); nested && nested->is_array()) counted = storedStepNodes(*nested, counted);
    if (counted > kTemplateMaxSteps) return counted;
  }
  return counted;
}

}  // namespace

QString enumName(WorkoutType v) { return QString::fromLatin1(kWorkoutTypeNames[static_cast<std::size_t>(v)]); }
QString textForm(WorkoutType v) { return QStringLiteral("WorkoutType.") + enumName(v); }

Json TrainingSessionTemplate::toMap() const {
  Json map = Json::object();
  map["id"] = id.toStdString();
  map["title"] = title.toStdString();
  map["description"] = jf::textOrNull(description);
  map["workoutType"] = enumName(workoutType).toStdString();
  map["totalTimePlanned"] = jf::realOrNull(totalTimePlanned);
  map["distancePlanned"] = jf::realOrNull(distancePlanned);
  map["tssPlanned"] = jf::realOrNull(tssPlanned);
  map["ifPlanned"] = jf::realOrNull(ifPlanned);
  map["caloriesPlanned"] = jf::realOrNull(caloriesPlanned);
  map["energyPlanned"] = jf::realOrNull(energyPlanned);
  map["elevationGainPlanned"] = jf::realOrNull(elevationGainPlanned);
  Json steps = Json::array();
  for (const auto& s : structure) steps.push_back(s.toMap());
  map["structure"] = std::move(steps);
  map["structureDisplayUnit"] = structureDisplayUnit.toStdString();
  map["tagIds"] = jf::textList(tagIds);
  map["createdDate"] = jf::millis(createdDate);
  map["modifiedDate"] = jf::millisOrNull(modifiedDate);
  // This key is left out when there is no value, while an absent integration is written as null.
  if (garminWorkoutId) map["garminWorkoutId"] = garminWorkoutId->toStdString();
  map["integration"] = integration ? integration->toMap() : Json(nullptr);
  appendVersionTo(map);
  return map;
}

std::string TrainingSessionTemplate::toJson() const { return toMap().dump(); }

// Steps repeat their names and units (each phase of a repeat, "Warm up" in many templates):
// equal texts of one template share one copy, so thousands of steps keep each text once.
static void shareStepTexts(std::vector<WorkoutStep>& steps, QSet<QString>& seen) {
  const auto share = [&](QString& text) {
    if (text.isEmpty()) return;
    const auto it = seen.constFind(text);
    // QString copies share their data, so the assignment drops this step's own copy and points it
    // at the first equal one.
    if (it != seen.constEnd()) text = *it;
    else seen.insert(text);
  };
  for (WorkoutStep& step : steps) {
    share(step.name);
    if (step.cadenceTarget) share(step.cadenceTarget->unit);
    if (step.repeatCondition && step.repeatCondition->unit) share(*step.repeatCondition->unit);
    // The same set goes down, so nested steps also share with the outer ones.
    if (step.steps) shareStepTexts(*step.steps, seen);
  }
}

template <class V>
TrainingSessionTemplate readTemplate(const V& map) {
  jf::requireObject(map, "template");
  // The version fields go through the constructor because version_ is private and has no setter.
  TrainingSessionTemplate t(jf::text(map, "id"), jf::text(map, "title"),
                            jf::exactEnum(map, "workoutType", kWorkoutTypeNames, WorkoutType::other),
                            jf::requiredMillis(map, "createdDate"), jf::versionOf(map));
  t.description = jf::optionalText(map, "description");
  t.totalTimePlanned = jf::optionalReal(map, "totalTimePlanned");
  t.distancePlanned = jf::optionalReal(map, "distancePlanned");
  t.tssPlanned = jf::optionalReal(map, "tssPlanned");
  t.ifPlanned = jf::optionalReal(map, "ifPlanned");
  t.caloriesPlanned = jf::optionalReal(map, "caloriesPlanned");
  t.energyPlanned = jf::optionalReal(map, "energyPlanned");
  t.elevationGainPlanned = jf::optionalReal(map, "elevationGainPlanned");
  if (const auto v = jf::find(map, "structure")) {
    if (!v->is_array()) jf::wrongType("structure", "an array");
    // Comes before reserve and the loop, so an oversized list costs a count that stops early and
    // no steps.
    if (storedStepNodes(*v, 0) > kTemplateMaxSteps) {
      throw PlanningRecordError("the template \"" + t.title.toStdString() + "\" holds more than " +
                                std::to_string(kTemplateMaxSteps) + " steps");
    }
    t.structure.reserve(v->size());
    for (const auto& item : *v) t.structure.push_back(WorkoutStep::fromMap(item));
    QSet<QString> seen;
    shareStepTexts(t.structure, seen);
  }
  t.structureDisplayUnit = jf::text(map, "structureDisplayUnit", QStringLiteral("meter"));
  // When both keys exist, tagIds wins and tags is ignored, even if tagIds is an empty list. The
  // key passed on is the one that was read, so an error names the right one.
  if (const auto v = jf::find(map, "tagIds")) {
    t.tagIds = jf::readTextList(*v, "tagIds");
  } else if (const auto legacy = jf::find(map, "tags")) {
    t.tagIds = jf::readTextList(*legacy, "tags");
  }
  t.modifiedDate = jf::optionalMillis(map, "modifiedDate");
  t.garminWorkoutId = jf::optionalText(map, "garminWorkoutId");
  t.integration = readIntegration(map);
  return t;
}
TrainingSessionTemplate TrainingSessionTemplate::fromMap(const Json& map) { return readTemplate(map); }
TrainingSessionTemplate TrainingSessionTemplate::fromMap(const RecordValue& map) { return readTemplate(map); }

QString TrainingSessionTemplate::toString() const {
  return QStringLiteral("TrainingSessionTemplate(id: ") + id + QStringLiteral(", title: ") + title +
         QStringLiteral(", workoutType: ") + textForm(workoutType) + QStringLiteral(", structure: ") +
         QString::number(structure.size()) + QStringLiteral(" steps)");
}

int countStepNodes(const std::vector<WorkoutStep>& steps) {
  int n = 0;
  // A block adds 1 for itself and the count of its steps: a block of two plus a single step gives
  // 4. steps is dereferenced on the word of isRepeatBlock, which must be true only when it is set.
  for (const auto& s : steps) n += 1 + (s.isRepeatBlock() ? countStepNodes(*s.steps) : 0);
  return n;
}

}  // namespace vadavuv::planning
