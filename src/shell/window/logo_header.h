#pragma once
// The logo above the sign-in and sign-up forms: the logo at the given size, a
// 40-pixel gap and the title.
#include <QWidget>

class QLabel;

namespace mofan {

inline constexpr const char* kLogoPath = "assets/images/logo/morvane.png";

// The logo image from the assets beside the executable, scaled to `size`.
QPixmap logoPixmap(int size);

// What the title bars show first: the logo at 28 x 28 with 4 px around it and
// the product name "墨帆" at 14 px.
QList<QWidget*> titleBarBrand();

class LogoHeader : public QWidget {
    Q_OBJECT
public:
    LogoHeader(int size, const QString& title, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return title_; }

private:
    QLabel* title_;
};

} // namespace mofan
