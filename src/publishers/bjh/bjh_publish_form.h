#pragma once
// The Baijiahao form: the title (at most 30, required), the covers (one or
// three, 120 × 90) and the vertical cover (100 × 133) as the record holds
// them, the category "分类" in levels and the publish time.
#include "media/views/select_option.h"
#include "publishers/platform_publish_form.h"
#include "publishing/forms/publish_components.h"

#include <QMap>

namespace mofan {

class BjhPublishForm final : public TypedPublishForm<BjhPublishComponent, ViewBjhEntity> {
public:
    BjhPublishForm(BjhPublishComponent* component, PublishFormServices services, PublishFormLookups lookups);

protected:
    void build() override;

private:
    void placeCategory();
};

// The category chosen earlier: "cate_d1", "cate_d2" and "cate_d3" of the
// record's stored categories as levels 0 to 2, each an option whose value
// and label are that text; it stops at the first level not there.
QMap<int, SelectOption> bjhCategorySelection(const ViewBjhEntity& record);
// The categories stored for a chosen path, in the same form.
QString bjhCategorysText(const QMap<int, SelectOption>& path);

PublishComponent* makeBjhPublishForm(const PublishRecord& record, const ViewEntity& document,
                                     const PublishFormServices& services, const PublishFormLookups& lookups,
                                     QWidget* parent);

} // namespace mofan
