#pragma once

// The written column forms of every table across the schema versions, one text per group of
// tables. Parsed by schema_history.cpp.
namespace vadavuv::db::schema {

const char* trainingHistoryText();
const char* ouraHistoryText();
const char* polarHistoryText();
const char* garminHistoryText();
const char* appleIntervalsHistoryText();

}  // namespace vadavuv::db::schema
