#pragma once
// What the chosen image-generation settings will give an article: a header
// "预览效果" with a badge of the output size (doubled by super resolution
// with volcEngine), and below it a sketch of an article 260 wide in the
// chosen mode, tinted with the mode's accent colour, whose picture boxes
// have the chosen size's shape. Read-only; it shows what it is given.
#include "ai_editing/image/image_generation_settings.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace mofan {

class ImagePreviewPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 520;
    static constexpr int kSketchWidth = 260;

    struct Params {
        QColor accentColor;
        QString mode;
        ImageSizeOption resolution;
        bool useSr = false;
        ImageEngine engine = ImageEngine::stepsCipher;
    };

    explicit ImagePreviewPanel(Params params, QWidget* parent = nullptr);

    const Params& params() const { return params_; }
    void setParams(Params params);

    // The badge: "1024x1024".
    QString resolutionText() const;
    // The picture boxes of the sketch, top to bottom ("主题图片" ...); none
    // for a mode outside the three.
    QStringList imageLabels() const;
    // 260 divided by the size's width-to-height ratio.
    int imageBoxHeight() const;
    // The number of text lines drawn in the sketch.
    int textLineCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One row of the sketch: a text line (of a fraction of the width) or a
    // picture box with its label.
    struct SketchRow {
        double lineFraction = 0; // 0 for a picture box
        QString label;
    };
    QList<SketchRow> sketchRows() const;
    int sketchHeight() const;
    int wantedHeight() const;

    Params params_;
};

} // namespace mofan
