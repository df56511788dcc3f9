#pragma once
// A shipped picture (a platform's logo) drawn to the widget's square with
// rounded corners; nothing when the asset cannot be read. Its asset path is
// kept as the property "asset".
#include <QImage>
#include <QWidget>

namespace mofan {

class RoundedAssetPicture : public QWidget {
    Q_OBJECT
public:
    RoundedAssetPicture(const QString& asset, int size, int radius, QWidget* parent = nullptr);

    QString asset() const { return property("asset").toString(); }
    bool isLoaded() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    int radius_;
};

// "assets/images/platform_logos/<key>.png"
QString publishPlatformLogo(const QString& platform);

} // namespace mofan
