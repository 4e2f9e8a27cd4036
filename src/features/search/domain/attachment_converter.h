#pragma once

#include "features/assistant/model/agent_attachment.h"
#include "features/search/domain/domain_search.h"

#include <vector>

namespace vadavuv::search {

// The assistant attachment of the same kind as a found record, for the chat's attachment
// picker and @-mentions. Counts below 1 and empty tag lists are left out.
assistant::AgentAttachment searchResultToAttachment(const SearchResult& result);
// In the given order.
std::vector<assistant::AgentAttachment> searchResultsToAttachments(const std::vector<SearchResult>& results);

}  // namespace vadavuv::search
