// Compiled with a headless library's flags by the HeadlessGuard test, which expects it to fail.
#include <QtWidgets/QLabel>
