#pragma once
// Pieces every studio screen builds with: a text whose size, weight and
// role come from the studio colour set of the theme it is shown in (read at
// every paint, so it follows a theme change), cut with an ellipsis after
// maxLines; the same in the capability colours (strong or secondary), where
// a text of counted lines is cut with an ellipsis and gives up its width;
// and the round badge of the screens' notices, a white icon on a
// circle in a fill read from the theme at each paint.
#include <QColor>
#include <QBrush>
#include <QString>
#include <QWidget>

#include <functional>

#include <optional>

namespace mofan {

class GeneralText;
struct StudioPalette;

GeneralText* studioText(const QString& text, double size, int weight, QColor StudioPalette::*role, QWidget* parent,
                        int maxLines = 1, Qt::Alignment align = Qt::AlignLeft,
                        std::optional<double> lineHeight = std::nullopt, double opacity = 1.0);

GeneralText* capabilityText(const QString& text, int size, int weight, bool secondary, int maxLines = 0,
                            Qt::Alignment align = Qt::AlignLeft);
// Centred, uncounted lines: the loading, empty and error states' texts.
GeneralText* centredCapabilityText(const QString& text, int size, int weight, bool secondary);

class StudioIconBadge : public QWidget {
    Q_OBJECT
public:
    using Fill = std::function<QBrush(const QWidget* badge)>;
    StudioIconBadge(int size, int icon, Fill fill, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fill fill_;
};

} // namespace mofan
