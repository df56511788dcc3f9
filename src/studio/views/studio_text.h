#pragma once
// The text builders of the studio screens that have not yet named their
// texts' formats (members, generation, home): a text whose size, weight and
// role come from the studio palette of the theme it is shown in, cut with an
// ellipsis after maxLines; the same in the capability colours (strong or
// secondary). New texts take a TextFormat of the palette's studioRole instead. And the
// round badge of the screens' notices: a white icon on a circle in a fill
// read from the theme at each paint, its own class rather than a TintedChip
// because the fill is full strength (a gradient, a status colour).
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
