// A journey that reads the application's objects by name: allowed.
#include "vadavuv_app/app_objects.h"

void probeObjectsJourney(const vadavuv::app::AppObjects& objects) { objects.settingsNotifier(); }
