#pragma once
// The logo above the sign-in and sign-up forms: the logo at the given size, a
// 40-pixel gap and the title.
#include <QWidget>

class QLabel;

namespace mofan {

inline constexpr const char* kLogoPath = "assets/images/logo/morvane.png";

// The logo image from the assets beside the executable, scaled to `size`.
QPixmap logoPixmap(int size);

class LogoHeader : public QWidget {
    Q_OBJECT
public:
    LogoHeader(int size, const QString& title, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return title_; }

private:
    QLabel* title_;
};

} // namespace mofan
