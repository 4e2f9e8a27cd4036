#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::db {

// The data domains; the value names are how a domain is stored, passed between windows and shown.
enum class DomainType { training, sleep, activity, sensing, stress };

// "DomainType.training" and the like.
QString toString(DomainType value);
// "training" and the like.
QString domainTypeName(DomainType value);
// Full text, bare name, or any text whose part after its last "." is a name (case-sensitive).
std::optional<DomainType> parseDomainType(const QString& text);
const std::vector<DomainType>& allDomainTypes();

}  // namespace vadavuv::db
