#pragma once
// The large title of an article being published: 60 high with 60 on each
// side, 32 px / 500, the hint "creation.titleHintText" and the length counter
// ("12/30"). Leaving it saves the new name; an empty or blank title goes back
// to the last saved name.
#include "publishing/views/work_name_field.h"

namespace mofan {

class DocumentTitleField : public WorkNameField {
    Q_OBJECT
public:
    static constexpr int kSideInset = 60; // off the spacing scale: the title stands in from the editor's edges

    DocumentTitleField(int maxLength, ViewEntity work, WorkNameFieldServices services = {},
                       QWidget* parent = nullptr);
};

} // namespace mofan
