#pragma once
// "新版可用" with a download icon on a pink-to-orange pill: shown in the
// header once the silent version check found a newer client. A tap asks the
// updater to check now.
#include <QAbstractButton>

#include <functional>

namespace mofan {

class GeneralText;
class SvgIcon;

class UpdateBadge : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;
    inline static const QString kText = QStringLiteral("新版可用");

    explicit UpdateBadge(std::function<void()> onTap, QWidget* parent = nullptr);

    GeneralText* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    GeneralText* label_ = nullptr;
    SvgIcon* icon_ = nullptr;
};

} // namespace mofan
