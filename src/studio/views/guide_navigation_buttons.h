#pragma once
// The corner controls of the studio feature guide: "上一页" (when a previous
// page exists), 8 px, "跳过引导"; each a 36 px rounded square with an icon
// and its tooltip, faintly filled and more strongly bordered while hovered
// (180 ms).
#include "kit/hover/tap_area.h"

#include <functional>
#include <memory>

namespace mofan {

class ClockAnimation;
class SvgIcon;

class GuideRoundButton : public TapArea {
    Q_OBJECT
public:
    static constexpr int kSize = 36;
    static constexpr int kIconSize = 18;
    static constexpr qint64 kHoverMs = 180;

    GuideRoundButton(int icon, const QString& tooltip, std::function<void()> onTap, QWidget* parent = nullptr);
    ~GuideRoundButton() override;

    int icon() const { return icon_; }
    double hoverProgress() const;

protected:
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int icon_;
    SvgIcon* glyph_ = nullptr;
    std::unique_ptr<ClockAnimation> hover_;
};

class GuideNavigationButtons : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 8;
    static constexpr int kPreviousIcon = 0xF570;
    static constexpr int kSkipIcon = 0xF647;

    GuideNavigationButtons(bool showPrevious, std::function<void()> onSkip, std::function<void()> onPrevious,
                           QWidget* parent = nullptr);

    void setShowPrevious(bool show);
    bool showsPrevious() const;
    GuideRoundButton* previousButton() const { return previous_; }
    GuideRoundButton* skipButton() const { return skip_; }

private:
    GuideRoundButton* previous_ = nullptr;
    GuideRoundButton* skip_ = nullptr;
};

} // namespace mofan
