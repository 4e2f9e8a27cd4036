#pragma once

#include "scripting/script_call.h"
#include "utils/json.h"

#include <QString>

namespace vadavuv::scripting {

// A sandboxed Lua 5.4 run: base (without load, dofile, loadfile, require, collectgarbage, print),
// string (plain find, split and replace; no dump, match, gmatch, gsub), table, math and utf8;
// nothing reaches files, network or processes. Memory is capped, and past the deadline every
// instruction raises and no message handler of xpcall runs, so no handler, pcall or __close
// keeps a run alive. Never throws.
//
// Values: maps are string-keyed tables, lists sequences from 1, null an absent key in a map and
// the global `null` (also `json.null`) in a list; `json.object()` and `json.array()` make empty
// tables that come back as {} and []; date-times are userdata with iso() and ms(). A returned table
// keyed 1..n comes back as a list, any other as a map with its keys in text order; a function (or
// any value without a JSON form) comes back as null, and the logs say so. A table inside itself
// is refused, and a conversion past maxValues or memoryBytes is refused with the reason. An error
// value of any kind becomes the error text (a table by its __tostring, else as JSON).
ScriptRunResult runScript(const ScriptCall& call, const ScriptLimits& limits = {});

// The error of a run the process's script memory budget refused: what all runs at one time may
// hold together is bounded, whatever each may hold.
QString budgetText();
// What the runs of the process hold of that budget now, and the budget.
std::size_t scriptBytesHeld();
std::size_t scriptBytesBudget();
// Tests and benches set their own budget.
void setScriptBytesBudget(std::size_t bytes);

// The interpreter's text form of a value as logs show it: text as it is, other values as JSON.
QString scriptValueText(const Json& value);

}  // namespace vadavuv::scripting
