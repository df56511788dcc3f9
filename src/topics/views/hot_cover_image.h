#pragma once
// A hot item's cover picture, cropped to fill its box; a plain grey box while
// it loads, when it cannot be had and when there is no cover.
#include <QImage>
#include <QWidget>

#include <QCoro/QCoroTask>

namespace mofan {

class HotCoverImage : public QWidget {
    Q_OBJECT
public:
    HotCoverImage(const QString& url, QSize size, double cornerRadius = 0, QWidget* parent = nullptr);

    QString url() const { return url_; }
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> load(QPointer<HotCoverImage> self, QString url);

    QString url_;
    double cornerRadius_;
    QImage picture_;
};

// The part of `image` that fills `box` when scaled to cover it, centred.
QRectF coverSourceRect(const QSizeF& image, const QSizeF& box);

} // namespace mofan
