#pragma once
// The Douyin form: the title (at most 30), the description with topic and
// people suggestions, the cover of the record's video, the place, the
// collection (its cursor starting at 0) and the publish time.
#include "publishers/platform_publish_form.h"
#include "publishing/forms/publish_components.h"

namespace mofan {

class DouyinPublishForm final : public TypedPublishForm<DouyinPublishComponent, ViewDouyinEntity> {
public:
    DouyinPublishForm(DouyinPublishComponent* component, PublishFormServices services, PublishFormLookups lookups);

protected:
    void build() override;
};

PublishComponent* makeDouyinPublishForm(const PublishRecord& record, const ViewEntity& document,
                                        const PublishFormServices& services, const PublishFormLookups& lookups,
                                        QWidget* parent);

} // namespace mofan
