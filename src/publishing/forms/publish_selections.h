#pragma once
// The chosen items of a platform form's pickers, read again from the record's
// stored JSON texts: each list is empty or holds one item. A missing text,
// one that is not JSON or a value of the wrong kind gives an empty list.
#include "kit/dropdown/dropdown_item_model.h"
#include "records/maybe.h"

#include <QList>
#include <QString>

namespace mofan {

struct ViewDouyinEntity;

using PublishSelection = QList<DropdownItemModel>;

// A Kuaishou collection ("collectionId" as decimal text, "title").
PublishSelection kuaishouCollectionSelection(const Nullable<QString>& stored);
// "id" as text, "title".
PublishSelection kuaishouLocationSelection(const Nullable<QString>& stored);
// Only with "id": "id", "name".
PublishSelection channelsCollectionSelection(const Nullable<QString>& stored);
// Only with "uid": "uid", "name".
PublishSelection channelsLocationSelection(const Nullable<QString>& stored);
// Only with "eventTopicId": "eventTopicId", "eventCreatorNickname · eventName".
PublishSelection channelsEventSelection(const Nullable<QString>& stored);
// "city_code", "city".
PublishSelection toutiaoLocationSelection(const Nullable<QString>& stored);
// "poiOuterId", else "poiOid", else ""; "name".
PublishSelection xhsLocationSelection(const Nullable<QString>& stored);
// "question" → "id" and "title", each "" when absent.
PublishSelection zhihuQuestionSelection(const Nullable<QString>& stored);
// Douyin's own names: a collection ("mix_id", "mix_name") and a place
// ("poi_id", "poi_name").
PublishSelection douyinCollectionSelection(const Nullable<QString>& stored);
PublishSelection douyinLocationSelection(const Nullable<QString>& stored);

struct DouyinSelections {
    PublishSelection collection;
    PublishSelection location;
};
// The Douyin component's chosen collection and place from its record.
DouyinSelections restoreDouyinSelections(const ViewDouyinEntity& record);

} // namespace mofan
