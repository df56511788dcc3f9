#pragma once
// The round 48 x 48 avatar. An empty address shows the fallback (a grey
// circle at 40 %); otherwise the image is fetched through the image loader,
// a shimmer shows while it loads, and a failure shows the fallback.
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include <QCoro/QCoroTask>

namespace mofan {

class Shimmer;

class GeneralImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 48;
    enum class Phase { fallback, loading, loaded };

    // Fetches the image at an address; a null image means failure. The app
    // installs the cached network loader at start-up; without one a plain
    // network download is used.
    using Loader = std::function<QCoro::Task<QImage>(QString url)>;
    static void setLoader(Loader loader);

    explicit GeneralImage(const QString& url, QWidget* parent = nullptr);
    ~GeneralImage() override;

    QString url() const { return url_; }
    Phase phase() const { return phase_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> load();
    void setPhase(Phase phase);
    void updateShimmerColors();

    QString url_;
    Phase phase_ = Phase::fallback;
    QImage image_;
    Shimmer* shimmer_ = nullptr;
};

} // namespace mofan
