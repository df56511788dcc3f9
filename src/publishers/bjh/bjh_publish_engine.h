#pragma once
// The engine that publishes Baijiahao records. Before its platform step it
// builds the record's publish task and writes it to the debug log as JSON;
// the platform step itself, sending the task with the account's cookies, is
// not known to this app, so every attempt ends as failed, naming Baijiahao.
#include "publishing/models/platform_publish_task.h"
#include "publishing/models/view_bjh_entity.h"
#include "publishing/services/publish_engine.h"

namespace mofan {

// The task of the record for the account: title the record's name, the media
// addresses as covers (the first also as the vertical cover), the article
// body, and the delayed publish time in seconds since the epoch (0 to publish
// at once). Raises when a delayed time cannot be read.
PlatformPublishTask bjhPublishTask(const ViewBjhEntity& record, const PlatformEntity& account, QString content);

class BjhPublishEngine final : public PlatformPublishEngine {
public:
    QString platform() const override { return QStringLiteral("baijiahao"); }

protected:
    QCoro::Task<void> prepare(PublishRecord record, PlatformEntity account, ViewEntity document) override;
};

} // namespace mofan
