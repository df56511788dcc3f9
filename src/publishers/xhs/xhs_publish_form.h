#pragma once
// The Xiaohongshu form: the title (at most 20, required), the note's
// pictures (up to 18, read from the body, 120 × 90) as the record holds them
// with the cover choice, the text with topic and people suggestions, the
// place and the publish time.
#include "publishers/platform_publish_form.h"
#include "publishing/forms/publish_components.h"

namespace mofan {

class XhsPublishForm final : public TypedPublishForm<XhsPublishComponent, ViewXhsEntity> {
public:
    XhsPublishForm(XhsPublishComponent* component, PublishFormServices services, PublishFormLookups lookups);

protected:
    void build() override;
};

PublishComponent* makeXhsPublishForm(const PublishRecord& record, const ViewEntity& document,
                                     const PublishFormServices& services, const PublishFormLookups& lookups,
                                     QWidget* parent);

} // namespace mofan
