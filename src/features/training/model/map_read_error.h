#pragma once

#include "utils/result.h"

#include <QString>

namespace vadavuv::training {

// Why a map could not be read into a training record: the key and the expected kind of value.
struct MapReadError {
  QString key;
  QString message;
};

template <class T>
using MapResult = vadavuv::Result<T, MapReadError>;

}  // namespace vadavuv::training
