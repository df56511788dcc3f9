#pragma once
// A text in the theme's body-medium style with the given size, weight and
// colour over it, wrapped to the width, at most maxLines lines, and cut by
// the overflow (clip unless told otherwise).
#include <QColor>
#include <QWidget>
#include <optional>

namespace mofan {

class GeneralText : public QWidget {
    Q_OBJECT
public:
    enum class Overflow { clip, ellipsis, visible };

    struct Params {
        QString text {};
        std::optional<double> fontSize {};
        std::optional<int> fontWeight {};
        QColor color {};
        Qt::Alignment textAlign = Qt::AlignLeft;
        std::optional<int> maxLines {};
        Overflow overflow = Overflow::clip;
    };

    explicit GeneralText(Params params, QWidget* parent = nullptr);
    GeneralText(const QString& text, QWidget* parent = nullptr);

    QString text() const { return params_.text; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    void setFontWeight(int weight);
    const Params& params() const { return params_; }

    // The lines shown at a width (after wrapping, the line limit and the
    // ellipsis), as a user reads them.
    QStringList visibleLines(int width) const;
    QFont textFont() const;
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Line {
        QString text;
        double width;
    };
    std::vector<Line> layoutLines(double width) const;

    Params params_;
};

} // namespace mofan
