/*
 * Converts the user and the profile between JSON and Qt values. Reading is strict: a value of the
 * wrong kind throws std::runtime_error with the key or part named, and the caller gets no
 * half-filled object. Writing goes through `toMap`, which `toJson` turns into text.
 */
#include "authentication/vadavuv_user.h"

#include <algorithm>

#include <QHash>

#include <stdexcept>

namespace vadavuv::authentication {
namespace {

// A missing key and a null both give an empty string; a number or other type throws.
QString userTextField(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return QString();
  if (!it->is_string()) throw std::runtime_error(std::string("user: \"") + key + "\" is not text");
  return QString::fromStdString(it->get<std::string>());
}

// Stricter than the text fields: times are required, so a missing key, a null or a non-text value
// throws.
QDateTime userTimeField(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || !it->is_string()) throw std::runtime_error(std::string("user: \"") + key + "\" is missing");
  QDateTime t = QDateTime::fromString(QString::fromStdString(it->get<std::string>()), Qt::ISODateWithMs);
  if (!t.isValid()) throw std::runtime_error(std::string("user: \"") + key + "\" is not a time");
  // The instant stays the same and only its presentation changes: 12:00Z reads 14:00 on a machine
  // two hours ahead of UTC.
  return t.toLocalTime();
}

}  // namespace

VadavuvUser VadavuvUser::fromMap(const Json& map) {
  if (!map.is_object()) throw std::runtime_error("user: not an object");
  VadavuvUser u;
  u.id = userTextField(map, "id");
  u.email = userTextField(map, "email");
  u.displayName = userTextField(map, "displayName");
  u.createdAt = userTimeField(map, "createdAt");
  u.updatedAt = userTimeField(map, "updatedAt");
  if (auto it = map.find("polarUserId"); it != map.end() && !it->is_null()) {
    // An id that is not text is kept as its JSON text, so the number 42 becomes "42".
    u.polarUserId = it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
  }
  return u;
}

Json VadavuvUser::toMap() const {
  Json m = Json::object();
  m["id"] = id.toStdString();
  m["email"] = email.toStdString();
  m["displayName"] = displayName.toStdString();
  m["createdAt"] = createdAt.toString(Qt::ISODateWithMs).toStdString();
  m["updatedAt"] = updatedAt.toString(Qt::ISODateWithMs).toStdString();
  // The key is written even without a value, as null, which `fromMap` reads back as no id.
  m["polarUserId"] = polarUserId ? Json(polarUserId->toStdString()) : Json(nullptr);
  return m;
}

QString VadavuvUser::toJson() const { return QString::fromStdString(toMap().dump()); }

// Times compare as instants. `polarUserId` takes no part here or in `hash`; the two must use the
// same fields, so that equal users get equal hashes.
bool VadavuvUser::operator==(const VadavuvUser& o) const {
  return id == o.id && email == o.email && displayName == o.displayName && createdAt == o.createdAt &&
         updatedAt == o.updatedAt;
}

std::size_t VadavuvUser::hash() const {
  return qHashMulti(0, id, email, displayName, createdAt.toMSecsSinceEpoch(), updatedAt.toMSecsSinceEpoch());
}

// One entry that is not text rejects the whole profile. An empty array is accepted, and the first
// appearance of a name sets its place.
VadavuvUserInfo VadavuvUserInfo::fromApiMap(const Json& map) {
  if (!map.is_object() || !map.contains("user") || !map.contains("integrations"))
    throw std::runtime_error("profile: \"user\" and \"integrations\" are required");
  VadavuvUserInfo info;
  info.user = VadavuvUser::fromMap(map.at("user"));
  const Json& list = map.at("integrations");
  if (!list.is_array()) throw std::runtime_error("profile: \"integrations\" is not an array");
  for (const Json& name : list) {
    if (!name.is_string()) throw std::runtime_error("profile: an integration name is not text");
    const QString text = QString::fromStdString(name.get<std::string>());
    // A name listed twice is one connection: it syncs and shows once.
    if (std::find(info.integrations.begin(), info.integrations.end(), text) == info.integrations.end()) {
      info.integrations.push_back(text);
    }
  }
  return info;
}

Json VadavuvUserInfo::toMap() const {
  Json list = Json::array();
  // Braces holding pairs that begin with text build a JSON object, so an entry here is an object
  // with name and method, whereas `fromApiMap` reads plain strings.
  for (const QString& name : integrations) list.push_back(Json{{"name", name.toStdString()}, {"method", "oauth"}});
  return Json{{"user", user.toMap()}, {"integrations", list}};
}

QString VadavuvUserInfo::toJson() const { return QString::fromStdString(toMap().dump()); }

}  // namespace vadavuv::authentication
