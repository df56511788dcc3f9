#pragma once
// The cover of a published job, 120 x 60 with rounded corners: the picture
// from the image cache filling the box, a spinner while it downloads, and the
// empty-image picture (fitted to the height) when there is no cover or it
// cannot be had.
#include <QImage>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class ImageCacheService;
class LoadingSpinner;

class PublishHistoryCover : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 60;
    static constexpr int kRadius = 5;
    static constexpr const char* kPlaceholder = "assets/images/empty_states/empty-img.png";

    enum class Phase { placeholder, loading, loaded };

    // Without an image cache a cover shows the placeholder.
    PublishHistoryCover(const QString& cover, std::shared_ptr<ImageCacheService> images, QWidget* parent = nullptr);
    ~PublishHistoryCover() override;

    Phase phase() const { return phase_; }
    QString cover() const { return cover_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> load(std::shared_ptr<ImageCacheService> images);
    void setPhase(Phase phase);

    QString cover_;
    Phase phase_ = Phase::placeholder;
    QImage image_;
    LoadingSpinner* spinner_ = nullptr;
};

} // namespace mofan
