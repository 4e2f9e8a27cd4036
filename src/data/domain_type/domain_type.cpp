/*
 * Converts domain types to text and back. The functions all draw on the one table in texts(), so a
 * new type needs its pair there.
 */
#include "data/domain_type/domain_type.h"

#include "utils/enum_text.h"

namespace vadavuv::db {
namespace {

const EnumTexts<DomainType>& texts() {
  // Built once, on the first call, even when several threads arrive together.
  static const EnumTexts<DomainType> t("DomainType", {{DomainType::training, "training"},
                                                      {DomainType::sleep, "sleep"},
                                                      {DomainType::activity, "activity"},
                                                      {DomainType::sensing, "sensing"},
                                                      {DomainType::stress, "stress"}});
  return t;
}

}  // namespace

QString toString(DomainType value) { return texts().toString(value); }

QString domainTypeName(DomainType value) { return texts().name(value); }

std::optional<DomainType> parseDomainType(const QString& text) { return texts().parse(text); }

const std::vector<DomainType>& allDomainTypes() {
  // Static, so the reference handed out stays valid after the call returns.
  static const std::vector<DomainType> values = texts().values();
  return values;
}

}  // namespace vadavuv::db
