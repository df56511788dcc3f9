/*
 * Shows a square icon from a bundled file when the name resolves to one that can be decoded,
 * otherwise from the network behind a spinner. Both paths end in show, which stores the image,
 * removes the spinner and repaints. With no usable source nothing is painted.
 */
#include "agents_market/views/agent_icon.h"

#include "core/config/asset_path.h"
#include "core/state/run_detached.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/images/network_image.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

// Corners of the icon box, relative to its size (8 px on a 40 px box).
constexpr double kAgentIconCornerRatio = 0.2;
// The spinner takes half the box.
constexpr double kAgentIconSpinnerRatio = 0.5;
constexpr double kAgentIconSpinnerStroke = 2.0;

} // namespace

AgentIcon::AgentIcon(const QString& icon, const QString& remoteIcon, int size, QWidget* parent) : QWidget(parent)
{
    setFixedSize(size, size);
    if (!icon.isEmpty()) {
        // The server names the file; only a file shipped in the assets is read.
        if (const std::optional<QString> path = bundledAssetFilePath(icon)) {
            QImage local(*path);
            // A file that can't be decoded falls through to the remote image.
            if (!local.isNull()) {
                show(Source::localFile, std::move(local));
                return;
            }
        }
    }
    if (remoteIcon.isEmpty())
        return;
    // A 48 px box gets a 24 px spinner, placed 12 px in from the left and top.
    const int spinnerSize = int(size * kAgentIconSpinnerRatio);
    spinner_ = new LoadingSpinner(spinnerSize, QColor(), kAgentIconSpinnerStroke, this);
    spinner_->move((size - spinnerSize) / 2, (size - spinnerSize) / 2);
    source_ = Source::loading;
    runDetached(load(QPointer<AgentIcon>(this), remoteIcon));
}

// Pointer and address are passed by value so that they last across the wait; the icon may be
// deleted meanwhile, as when a tile changes its card.
QCoro::Task<> AgentIcon::load(QPointer<AgentIcon> self, QString url)
{
    QImage image = co_await loadNetworkImage(url);
    if (!self)
        co_return;
    if (image.isNull())
        self->show(Source::empty, QImage());
    else
        self->show(Source::network, std::move(image));
}

void AgentIcon::show(Source source, QImage image)
{
    source_ = source;
    image_ = std::move(image);
    // Null for a bundled image, which is shown before a spinner is made.
    if (spinner_) {
        spinner_->deleteLater();
        spinner_ = nullptr;
    }
    update();
}

void AgentIcon::setCircular(bool circular)
{
    circular_ = circular;
    update();
}

void AgentIcon::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // On a 48 px box the radius is 9.6, or 24 for a circle.
    const double radius = circular_ ? width() / 2.0 : width() * kAgentIconCornerRatio;
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius, radius);
    p.setClipPath(clip);
    // Fits the whole image inside the box and centres it: 100 by 50 in a 48 px box becomes 48 by
    // 24, drawn 12 px down. The clip follows the box, not the image.
    QSizeF shown = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    p.drawImage(target, image_);
}

} // namespace mofan
