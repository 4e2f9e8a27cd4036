/*
 * Declares the rows for tag types, for tags placed in time and for the links between templates and
 * tag types, with the companions used to write them. Each table has one column macro that is
 * handed to both the row and the companion macro, so a column added there reaches both. Tags and
 * template tags point to their type through abstract_tag_id.
 */
#pragma once

#include "data/table/table_macros.h"

namespace vadavuv::tags {

// Each entry gives the C++ member, the column name, the stored type and whether null is allowed.
// customName is the one nullable column here, so code that shows a name needs tagTypeCode to fall
// back on.
#define VADAVUV_ABSTRACT_TAGS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(tagTypeCode, "tag_type_code", ::vadavuv::db::Text, NotNull, "", "") \
  C(customName, "custom_name", ::vadavuv::db::Text, Nullable, "", "") \
  C(integration, "integration", ::vadavuv::db::Text, NotNull, "", "") \
  C(color, "color", ::vadavuv::db::Text, NotNull, "", "")

VADAVUV_DB_ROW(AbstractTag, VADAVUV_ABSTRACT_TAGS_COLUMNS)
VADAVUV_DB_COMPANION(AbstractTagsCompanion, AbstractTag, VADAVUV_ABSTRACT_TAGS_COLUMNS)

#define VADAVUV_TAGS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(abstractTagId, "abstract_tag_id", ::vadavuv::db::Text, NotNull, "", "") \
  C(startTime, "start_time", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(endTime, "end_time", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(startDay, "start_day", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(endDay, "end_day", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(sessionId, "session_id", ::vadavuv::db::Text, Nullable, "", "") \
  C(comment, "comment", ::vadavuv::db::Text, Nullable, "", "") \
  C(integration, "integration", ::vadavuv::db::Text, NotNull, "", "")

VADAVUV_DB_ROW(Tag, VADAVUV_TAGS_COLUMNS)
VADAVUV_DB_COMPANION(TagsCompanion, Tag, VADAVUV_TAGS_COLUMNS)

#define VADAVUV_TEMPLATE_TAGS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(templateId, "template_id", ::vadavuv::db::Text, NotNull, "", "") \
  C(abstractTagId, "abstract_tag_id", ::vadavuv::db::Text, NotNull, "", "REFERENCES abstract_tags (id)") \
  C(createdDate, "created_date", ::vadavuv::db::DateTime, NotNull, "", "")

VADAVUV_DB_ROW(TemplateTag, VADAVUV_TEMPLATE_TAGS_COLUMNS)
VADAVUV_DB_COMPANION(TemplateTagsCompanion, TemplateTag, VADAVUV_TEMPLATE_TAGS_COLUMNS)


}  // namespace vadavuv::tags
