#pragma once
// The hot-topic pages in the route table, and the ways into them:
//   "/my"                 HotTopicsPage
//   "/my/paginated_list"  HotSourceListPage for the extra's "hotData"
//   "/my/hot_detail"      HotDetailPage for the extra's "item"
// Every page reads the IndexBloc the root view provides.
#include "topics/models/hot_detail_item.h"
#include "topics/models/hot_source_summary.h"

#include "shell/root/page_context.h"
#include "shell/router/app_routes.h"

#include <optional>

namespace mofan {

void addHotTopicPages(RootPageTable& pages);

// Pushes the list page of a source with {"hotData": summary}.
void openHotSourceList(const HotSourceSummary& summary);
// Pushes the detail page of an item with {"item": item}.
void openHotDetail(const HotDetailItem& item);

std::optional<HotSourceSummary> hotSummaryFromExtra(const RouteExtra& extra);
std::optional<HotDetailItem> hotDetailItemFromExtra(const RouteExtra& extra);

} // namespace mofan
