#pragma once
// The title of a video work in its general settings: 60 high, inset 4, 24 px
// / 500, the hint "creation.videoTitleHintText" and the length counter. A
// title is optional: leaving it empty saves the empty name.
#include "kit/theme/spacing_steps.h"
#include "publishing/views/work_name_field.h"

namespace mofan {

class WorkTitleField : public WorkNameField {
    Q_OBJECT
public:
    static constexpr int kSideInset = spaceStep::kXs;

    WorkTitleField(int maxLength, ViewEntity work, WorkNameFieldServices services = {}, QWidget* parent = nullptr);
};

} // namespace mofan
