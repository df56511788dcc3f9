#pragma once
// A cloud file's picture fitted whole into the widget (images through the
// app's image loader, a spinner while loading, the broken-image icon when
// it fails), or its kind's icon in its own colours on a grey field.
#include "files/models/user_resource.h"

#include <QImage>
#include <QWidget>

#include <QCoro/QCoroTask>

namespace mofan {

class LoadingSpinner;
class SvgIcon;

class ResourcePicture : public QWidget {
    Q_OBJECT
public:
    // `iconSize` is the kind icon's size for files that are no pictures.
    ResourcePicture(UserResource resource, int iconSize, QWidget* parent = nullptr);

    bool isLoaded() const { return !image_.isNull(); }
    bool hasFailed() const { return failed_; }
    // The picture's own size; empty until loaded.
    QSize imageSize() const { return image_.size(); }

Q_SIGNALS:
    // The picture arrived or failed.
    void settled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> load();
    void placeChildren();

    UserResource resource_;
    QImage image_;
    bool failed_ = false;
    SvgIcon* icon_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
};

} // namespace mofan
