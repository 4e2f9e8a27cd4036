#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace vadavuv::training::fitparser {

// The FIT profile's name of a `sport` number, lower case as the profile writes it ("cycling" for
// 2, "transition" for 3, "e_biking" for 21); "unknown" for a number the profile does not name.
// A session's and a lap's type is this name: the profile name is the user's own text.
QString fitSportName(std::int64_t sport);

// The sport number a stored lap type holds when it is the bare number earlier versions stored
// ("2"); none for any other text.
std::optional<std::int64_t> storedFitSportNumber(const QString& type);

}  // namespace vadavuv::training::fitparser
