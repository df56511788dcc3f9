#pragma once
// Draws an SVG picture from the assets. A path that does not begin with
// "assets/" is taken under "assets/images/", and ".svg" is appended when
// missing. The size defaults to the picture's own size. The picture is tinted
// (source-in) with the given colour, or without one with the foreground
// colour around it (the theme's icon colour unless a hover box sets another).
#include <QColor>
#include <QWidget>
#include <optional>

class QIcon;
class QSvgRenderer;

namespace mofan {

// The picture of an SVG asset (the same paths as `SvgIcon`) as an icon of
// `size`, tinted with `color`, for buttons that take a QIcon. Drawn by the SVG
// renderer: a QIcon read from a file goes through the image plugins, and the
// first such read loads them all.
QIcon tintedSvgIcon(const QString& path, QSize size, const QColor& color, qreal dpr);

class SvgIcon : public QWidget {
    Q_OBJECT
public:
    explicit SvgIcon(const QString& path, std::optional<QSize> size = std::nullopt, QColor color = {},
                     QWidget* parent = nullptr);
    // A picture given as SVG text instead of an asset.
    static SvgIcon* fromData(const QByteArray& svg, QSize size, QColor color = {}, QWidget* parent = nullptr);

    // "grid/checkmark" -> "assets/images/grid/checkmark.svg"
    static QString assetPath(const QString& path);
    QString path() const { return path_; }
    bool isLoaded() const;
    QColor tint() const;
    // An invalid colour goes back to the foreground colour around the icon.
    void setColor(const QColor& color);
    // Drawn mirrored while the layout runs right to left (arrows).
    void setMirroredInRtl(bool on);
    // Off: the picture keeps its own colours (multicoloured pictures).
    void setTinted(bool on);
    // Turns the picture about its centre (1.0 is a full turn).
    void setTurns(double turns);
    double turns() const { return turns_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SvgIcon(const QByteArray& svg, QSize size, QColor color, QWidget* parent);
    // Read from the file on first use.
    QSvgRenderer& renderer() const;

    QString path_;
    QColor color_;
    mutable QSvgRenderer* renderer_ = nullptr;
    QSize size_;
    bool mirroredInRtl_ = false;
    bool tinted_ = true;
    double turns_ = 0;
};

} // namespace mofan
