#pragma once
// Images at a network address. Every view that shows a remote picture loads
// it through here, so the app can put its cached loader in front of all of
// them at start-up; until then a plain download is used.
#include <QImage>
#include <QString>
#include <functional>

#include <QCoro/QCoroTask>

namespace mofan {

// Fetches the image at an address; a null image means it could not be had.
using ImageLoader = std::function<QCoro::Task<QImage>(QString url)>;

// An empty loader puts the plain download back.
void setImageLoader(ImageLoader loader);

QCoro::Task<QImage> loadNetworkImage(QString url);

} // namespace mofan
