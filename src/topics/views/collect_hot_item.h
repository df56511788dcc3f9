#pragma once
// Saves a hot item to the user's collections through the IndexBloc the root
// view provides above `context`; "收藏成功" or "收藏失败" follow from the
// bloc. Without a bloc to send to, the error toast "收藏失败" shows at once.
#include "topics/models/hot_detail_item.h"

class QWidget;

namespace mofan {

struct IndexEventAddCollection;

// The save event for an item: its id, title, cover, address and heat, and
// the given source key (a collection entry has no cover).
IndexEventAddCollection collectionEventFor(const HotDetailItem& item, const QString& sourceKey);

void collectHotItem(QWidget* context, const HotDetailItem& item, const QString& sourceKey);

} // namespace mofan
