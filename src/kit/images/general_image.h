#pragma once
// The round avatar, 48 x 48 unless given another size. An empty address shows the fallback (a grey
// circle at 40 %); otherwise the image is fetched through the image loader,
// a shimmer shows while it loads, and a failure shows the fallback.
#include <QImage>
#include <QWidget>

#include <QCoro/QCoroTask>

namespace mofan {

class Shimmer;

class GeneralImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 48;
    enum class Phase { fallback, loading, loaded };

    explicit GeneralImage(const QString& url, QWidget* parent = nullptr, int size = kSize);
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
