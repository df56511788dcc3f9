#pragma once
// One pending-publish record of any of the seven platforms, for code that
// handles them alike (the account panel's rows, the forms' updates, a run).
#include "publishing/models/publish_records.h"
#include "records/union.h"

namespace mofan {

class PublishRecord : public Union<PublishRecord, ViewZhihuEntity, ViewXhsEntity, ViewToutiaoEntity,
                                   ViewShipinhaoEntity, ViewDouyinEntity, ViewKuaishouEntity, ViewBjhEntity> {
public:
    using Union::Union;

    const QString& id() const
    {
        return visit([](const auto& record) -> const QString& { return record.id; });
    }
};

} // namespace mofan
