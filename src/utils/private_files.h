#pragma once

namespace vadavuv {

// Every file and folder the process makes from now on is its user's alone (0600 / 0700): the
// stores, logs, chats and backups hold the athlete's health data. Files already there keep their
// modes. Called once at start, before any other thread runs (the mask is the process's).
void keepNewFilesPrivate();

}  // namespace vadavuv
