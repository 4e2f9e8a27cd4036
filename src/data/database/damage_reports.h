#pragma once

#include <functional>

#include "data/database/damaged_file.h"

namespace vadavuv::db {

// Damage a store comes upon while the app runs (a corrupt page or block read for a query), as
// opposed to the damage start-up finds before it opens a file. Start-up installs the sink that
// shows it to the user; each file is reported once per run, whoever reads it.
using DamageSink = std::function<void(const DamagedFile&)>;
void setDamageSink(DamageSink sink);
void reportDamage(const DamagedFile& damage);
// Forgets which files were reported (tests that damage a file again).
void resetReportedDamage();

}  // namespace vadavuv::db
