#pragma once
// The user's cloud image library as the image pickers open it. The media
// tools register the implementation in the service registry; while none is
// registered the pickers offer local files only.
#include "kit/images/cloud_image_choice.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace mofan {

class CloudImageLibrary {
public:
    virtual ~CloudImageLibrary() = default;

    // Shows the library in a dialog of 61.8 % of the width and height of the
    // window of `context`; completes when it closes, with what the user
    // confirmed.
    virtual QCoro::Task<CloudImageChoice> choose(QWidget* context) = 0;
};

} // namespace mofan
