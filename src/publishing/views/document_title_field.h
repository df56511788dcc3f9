#pragma once
// The large title of an article being published: 60 high with 60 on each
// side (in a narrow area down to 18 while nine characters would not fit),
// 32 px / 500, the hint
// "creation.titleHintText" and the length counter ("12/30"). Leaving it
// saves the new name; an empty or blank title goes back to the last saved
// name.
#include "kit/theme/spacing_steps.h"
#include "publishing/views/work_name_field.h"

namespace mofan {

class DocumentTitleField : public WorkNameField {
    Q_OBJECT
public:
    static constexpr int kSideInset = 60; // off the spacing scale: the title stands in from the editor's edges
    static constexpr int kLeastSideInset = spaceStep::kLgXl; // what a narrow area keeps at its sides

    DocumentTitleField(int maxLength, ViewEntity work, WorkNameFieldServices services = {},
                       QWidget* parent = nullptr);
};

} // namespace mofan
