/*
 * Clears group and other permissions through the process's file mode mask.
 */
#include "utils/private_files.h"

#include <sys/stat.h>

namespace vadavuv {

void keepNewFilesPrivate() { ::umask(S_IRWXG | S_IRWXO); }

}  // namespace vadavuv
