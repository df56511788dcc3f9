#pragma once
// The small pieces the studio detail page and its tabs are built from: texts
// whose colour follows the theme, rounded cards, tinted badges and icon
// squares.
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace mofan {

struct AppTheme;
class GeneralText;

// The theme's outline colour, the text colour when it has none.
QColor detailMutedColour(const AppTheme& theme);

struct DetailTextStyle {
    double size = 14;
    int weight = 400;
    int maxLines = 1;
    std::optional<double> lineHeight {};
    std::function<QColor(const AppTheme&)> colour {}; // null: the text colour
};
GeneralText* detailText(const QString& text, DetailTextStyle style, QWidget* parent);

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

// A small label: the text in its colour on a 10 % tint of it, a 20 % border.
class DetailBadge : public QWidget {
    Q_OBJECT
public:
    DetailBadge(QString text, std::function<QColor(const AppTheme&)> colour, int icon = 0, QWidget* parent = nullptr);

    QString text() const { return text_; }
    QColor colour() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::function<QColor(const AppTheme&)> colour_;
    int icon_;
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
