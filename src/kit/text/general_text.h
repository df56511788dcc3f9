#pragma once
// A text in the theme's body-medium style with the given size, weight and
// colour over it, wrapped to the width, at most maxLines lines, and cut by
// the overflow (clip unless told otherwise).
#include <QColor>
#include <QFont>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QFontMetricsF;

namespace mofan {

struct AppTheme;
struct TextFormat;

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
        // Each line's height as a multiple of the font size, the text in its
        // middle; the font's own line spacing when absent.
        std::optional<double> lineHeight {};
        // The colour read from the theme at every paint, so it follows a
        // theme change; wins over `color`.
        std::function<QColor(const AppTheme&)> colorOf {};
    };

    explicit GeneralText(Params params, QWidget* parent = nullptr);
    GeneralText(const QString& text, QWidget* parent = nullptr);
    // The params in the format: its size and weight, its role's colour.
    GeneralText(Params params, const TextFormat& format, QWidget* parent = nullptr);

    QString text() const { return params_.text; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    void setFontWeight(int weight);
    void setFormat(const TextFormat& format);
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
        // As shown: without the spaces at its ends.
        QString text;
        // Its advance, measured at the first paint that aligns it; -1 before.
        double advance = -1;
    };
    // The lines at one width and font. Shaping is what a text costs, and a
    // text is measured and painted at the same width again and again (a
    // grid repaints every tile), so the last two widths' lines are kept until
    // the text, the font or the font database changes.
    struct Layout {
        double width = -1;
        QFont font;
        int fontGeneration = -1;
        std::vector<Line> lines;
    };
    std::vector<Line>& linesAt(double width, const QFont& font) const;
    std::vector<Line> layoutLines(double width, const QFont& font) const;
    void forgetLayout();
    // From one line's top to the next's, and from a line's top to its baseline.
    double lineStep(const QFontMetricsF& metrics, const QFont& font) const;
    double baselineOffset(const QFontMetricsF& metrics, const QFont& font) const;

    Params params_;
    mutable std::array<Layout, 2> layouts_;
    // The widest paragraph unwrapped, for the size hint, and its font.
    struct NaturalWidth {
        QFont font;
        int fontGeneration = -1;
        double width = 0;
    };
    mutable std::optional<NaturalWidth> natural_;
    // The text font last handed out, with the widget font it came from: Qt
    // keeps the engines a font has resolved in the font's shared data, so
    // handing out the same font object spares every measure looking them up
    // again (a new copy costs that lookup at each metric and layout).
    struct FontKept {
        QFont source;
        QFont font;
        int fontGeneration = -1;
    };
    mutable std::optional<FontKept> fontKept_;
};

} // namespace mofan
