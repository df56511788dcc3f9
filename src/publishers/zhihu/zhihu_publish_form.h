#pragma once
// The Zhihu form: the title (at most 100, required), up to three topics, the
// creation statement labelled by the server's configuration, the cover
// (150 × 120, sent as the record's cover address) and the question the
// article answers.
#include "publishers/platform_publish_form.h"
#include "publishing/forms/publish_components.h"

namespace mofan {

class ZhihuPublishForm final : public TypedPublishForm<ZhihuPublishComponent, ViewZhihuEntity> {
public:
    ZhihuPublishForm(ZhihuPublishComponent* component, PublishFormServices services, PublishFormLookups lookups);

protected:
    void build() override;

private:
    void placeTopics();
    void placeStatement();
    void placeCover();
    void placeQuestion();
};

PublishComponent* makeZhihuPublishForm(const PublishRecord& record, const ViewEntity& document,
                                       const PublishFormServices& services, const PublishFormLookups& lookups,
                                       QWidget* parent);

} // namespace mofan
