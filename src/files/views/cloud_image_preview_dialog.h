#pragma once
// A picture of the cloud space shown whole, at most 80 % of the window's
// width and height, which the user can zoom with the wheel and move by
// dragging.
#include "files/models/user_resource.h"

#include <QGraphicsView>

#include <QCoro/QCoroTask>

namespace mofan {

class ResourcePicture;

class CloudImagePreviewDialog : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr double kWindowShare = 0.8;
    static constexpr double kMinScale = 0.8;
    static constexpr double kMaxScale = 2.5;

    // `bounds` is the window's size.
    CloudImagePreviewDialog(UserResource resource, QSize bounds, QWidget* parent = nullptr);

    ResourcePicture* picture() const { return picture_; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    ResourcePicture* picture_ = nullptr;
    double scale_ = 1;
};

QCoro::Task<> showCloudImagePreview(UserResource resource, QWidget* context);

} // namespace mofan
