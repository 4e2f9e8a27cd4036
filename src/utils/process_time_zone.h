#pragma once

namespace vadavuv {

// With TZ unset, Qt asks the C library to look at the system zone again before every local
// conversion (tzset), and glibc then checks /etc/localtime on disk each time: a file system call
// per conversion, which made imports of many timestamps spend most of their time in the kernel.
// Pins the process to the system zone file (TZ=":/etc/localtime") when TZ is unset and the file
// exists; a TZ that is set, empty (UTC) included, is left as it is. A change of the system zone
// while Vadavuv runs then applies from the next start. Returns whether it pinned.
bool pinProcessTimeZone();

}  // namespace vadavuv
