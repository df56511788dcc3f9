#pragma once
// Two pieces every studio screen builds with: a text whose size, weight and
// role come from the studio colour set of the theme it is shown in (read at
// every paint, so it follows a theme change), cut with an ellipsis after
// maxLines; and the round badge of the screens' notices, a white icon on a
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
