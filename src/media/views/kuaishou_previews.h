#pragma once
// How a cover looks on Kuaishou: the cover laid over a phone-screen mock-up
// of the discovery page or of the profile page, under a title.
#include <QImage>
#include <QRectF>
#include <QWidget>

class QLabel;

namespace mofan {

class KuaishouPreview : public QWidget {
    Q_OBJECT
public:
    struct Shape {
        QString title;
        QString mockupAsset;
        double widthPerHeight;   // the mock-up's width over its height
        double coverWidthShare;  // of the mock-up's width
        double coverLeftShare;   // of the mock-up's width
        double coverTopShare;    // of the mock-up's height
    };

    KuaishouPreview(Shape shape, const QByteArray& cover, double height, QWidget* parent = nullptr);

    void setCover(const QByteArray& cover);
    // The mock-up's drawn width and the cover's place on it.
    double mockupWidth() const { return mockupWidth_; }
    QRectF coverRect() const { return coverRect_; }
    QLabel* titleLabel() const { return title_; }
    bool hasMockup() const { return !mockup_.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* title_ = nullptr;
    QWidget* box_ = nullptr;
    QImage mockup_;
    QImage cover_;
    double height_;
    double mockupWidth_;
    QRectF coverRect_;
};

class KuaishouDiscoveryPreview : public KuaishouPreview {
    Q_OBJECT
public:
    KuaishouDiscoveryPreview(const QByteArray& cover, double height, QWidget* parent = nullptr);
};

class KuaishouProfilePreview : public KuaishouPreview {
    Q_OBJECT
public:
    KuaishouProfilePreview(const QByteArray& cover, double height, QWidget* parent = nullptr);
};

} // namespace mofan
