/*
 * Holds the text of the scripting help as one Markdown literal, built into the program and
 * returned as it stands. It tells script writers the function shape, the helpers, the return forms
 * and the limits, so it has to change together with the way scripts are run.
 */
#include "features/custom_scripting/screens/custom_script_help.h"

namespace vadavuv::custom_scripting {

// Numbers to check the examples by after a change: in hr_tss an average of 140 gives 140 / 155 =
// 0.903, which the third branch turns into 0.759, so one hour (3600 seconds) scores 0.759 squared
// times 100, about 57.6. In fitness a first day of 100 moves the start value of 50 to 2/43 * 100 +
// 41/43 * 50, about 52.3; a day without a score counts as 0 and gives about 47.7.
QString customScriptHelpMarkdown() {
  // A raw literal keeps quotes and line breaks as typed. A closing parenthesis directly followed
  // by a double quote would end it early, so no example may contain that pair.
  return QStringLiteral(R"(# Vadavuv Scripting Help

Vadavuv scripts allow you to perform custom calculations and data transformations. Scripts are written in Lua 5.4 and operate on maps of data (Lua tables keyed by text).

## Script Structure

A script is a function that takes the data of one context (a training session, or the days of a date range). The function name must match the "Script Name" defined in the editor.

- **Session Scripts** get one training session as a map and the pre-calculated metrics: `function mySessionScript(session, preCalculatedMetrics)`.
- **Date Scripts** get the list of day maps of the range, earliest first: `function myDateScript(historicalData, preCalculatedMetrics)`.

```lua
function mySessionScript(session, preCalculatedMetrics)
  local distance = session["polar.training.distance"]
  if type(distance) ~= "number" then return {} end
  return {["custom.my_custom_distance"] = distance * 1.1}
end
```

## Available Data

The maps hold metrics whose keys depend on the data source, such as `session['polar.training.distance']`, `day['garmin.activity.steps']` or `day['oura.sleep.hr_average']`. A missing value is `nil`; inside a list it is `null`. Date-times offer `t:iso()` and `t:ms()`.

Helpers: `logger:log(value)`, `logger:logAll(list)`, `logger:logWithLabel(label, value)`, `copyMap(map)`, plain `string.find`, `string.split(text, separator)` and `string.replace(text, from, to)`. Files, the network, `load` and pattern matching are not available.

## Return Values

Return a map: the input with fields added (`copyMap(session)`) or a new map. A date script may return one map or a list of day maps, each with its `date`.

## Example Scripts

### Example 1: Custom rTSS (Heart Rate Training Stress Score)

```lua
function hr_tss(session)
  local duration = session["garmin.training.duration"]
  local average = session["garmin.training.hr_average"]
  if type(duration) ~= "number" or type(average) ~= "number" then return {} end
  local threshold = 155.0
  local maximum = 190.0
  local factor = average / threshold
  if factor <= 0.82 then factor = factor * 0.64
  elseif factor <= 0.89 then factor = factor * 0.76
  elseif factor <= 0.94 then factor = factor * 0.84
  else factor = factor * 0.92 end
  local hours = duration / 3600
  local score = hours * factor ^ 2 * 100
  logger:logWithLabel("share of maximum", average / maximum)
  return {["custom.hr_tss"] = score}
end
```

### Example 2: 42-day fitness (EWMA) over days

```lua
function fitness(historicalData)
  local results = {}
  local running = 50.0
  local alpha = 2.0 / 43.0
  for _, day in ipairs(historicalData) do
    running = alpha * (day["custom.hr_tss"] or 0.0) + (1.0 - alpha) * running
    results[#results + 1] = {date = day.date, ["custom.fitness"] = running}
  end
  return results
end
```

**Important Notes:**

- **Function Name**: must match the "Script Name".
- **Error Handling**: check for missing values and their types before using them.
- **Performance**: scripts run for each data point and stop after 5 seconds; keep them efficient.
- **Data Keys**: the keys depend on the connected integrations and the data processed.
)");
}

}  // namespace vadavuv::custom_scripting
