#pragma once
// The small pieces the studio detail page and its tabs are built from: the
// colour roles of its texts, rounded cards, tinted badges and icon squares.
#include "kit/text/tinted_chip.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace mofan {

struct AppTheme;

// The detail page's colours as colour roles, for its TextFormat constants
// and chips.
namespace detailRole {
// The theme's outline colour: the page's muted texts.
QColor outline(const AppTheme& theme);
// The studio palette's muted grey, a value per mode (the overview's texts).
QColor muted(const AppTheme& theme);
// The theme's primary colour as its colour scheme names it.
QColor primary(const AppTheme& theme);
QColor accent(const AppTheme& theme); // the studio blue of the statistics
QColor collaboration(const AppTheme& theme);
QColor settingsAccent(const AppTheme& theme);
QColor completed(const AppTheme& theme);
QColor created(const AppTheme& theme);
QColor amber(const AppTheme& theme); // clearing the members
QColor red(const AppTheme& theme);   // deleting the studio
} // namespace detailRole

namespace detailChip {
// The badge "智能协作" in the collaboration green.
inline constexpr ChipRole collaboration{detailRole::collaboration, detailRole::collaboration};
} // namespace detailChip

// The page's small labels: the text in the role's colour on a 10 % tint of
// it inside a 20 % border, with the icon before it when one is given.
TintedChip* detailBadge(const QString& text, ChipRole role, int icon = 0, QWidget* parent = nullptr);

// A rounded card in the studio card colour with a thin border.
class DetailCard : public QWidget {
    Q_OBJECT
public:
    explicit DetailCard(QWidget* parent = nullptr, int radius = 16);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int radius_;
};

// An icon in a square tinted with its colour at `tint`.
class DetailIconSquare : public QWidget {
    Q_OBJECT
public:
    DetailIconSquare(int icon, int size, int iconSize, std::function<QColor(const AppTheme&)> colour,
                     QWidget* parent = nullptr, double tint = 0.1);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int icon_;
    int iconSize_;
    std::function<QColor(const AppTheme&)> colour_;
    double tint_;
};

} // namespace mofan
