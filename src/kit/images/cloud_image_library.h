#pragma once
// The user's cloud image library as the image pickers open it. The files
// feature registers the implementation in the service registry; while none
// is registered the pickers offer local files only.
#include "kit/images/cloud_image_choice.h"

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;

namespace mofan {

class CloudImageLibrary {
public:
    // A tap on one picture of an embedded gallery: its object key and address.
    using OnPicked = std::function<void(const CloudImageChoice&)>;

    virtual ~CloudImageLibrary() = default;

    // Shows the library in a dialog of 61.8 % of the width and height of the
    // window of `context`; completes when it closes, with what the user
    // confirmed.
    virtual QCoro::Task<CloudImageChoice> choose(QWidget* context) = 0;

    // The library's grid to embed in another view (the editor's image
    // menu): every tap hands over the tapped picture at once.
    virtual QWidget* makeGallery(OnPicked onPicked, QWidget* parent) = 0;
};

} // namespace mofan
