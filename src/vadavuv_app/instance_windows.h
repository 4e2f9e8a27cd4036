#pragma once

#include "vadavuv_app/instance_channel.h"

class QWidget;

namespace vadavuv::app {

// What the first instance does with a later start's request: brings its main window to the
// front, or opens the secondary window ("multi_window") as a window of this process, which owns
// the stores. Returns the window brought up (a new one is deleted when closed).
QWidget* serveInstanceRequest(const InstanceRequest& request, QWidget* mainWindow);

// The windows opened for later starts that are still open.
int openInstanceWindows();

}  // namespace vadavuv::app
