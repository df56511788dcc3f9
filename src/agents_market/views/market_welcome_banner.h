#pragma once
// The welcome card at the top of the market home: the slogan typed out
// letter by letter behind a "|" cursor (150 ms per character over the
// slogan's length plus 8, easing in and out, once), the number of creative
// scenes (the tiles below it), the second line, and seven stars at the
// right. The whole card fades in over a second each time the home is built.
#include <QWidget>

#include <memory>

namespace mofan {

class ClockAnimation;
class MarketFadeIn;

class MarketWelcomeBanner : public QWidget {
    Q_OBJECT
public:
    inline static const QString kSlogan = QStringLiteral("AI x 自媒体 x 创作 = 生产力 Max");
    static constexpr qint64 kMsPerCharacter = 150;
    static constexpr int kExtraCharacters = 8;
    static constexpr qint64 kFadeMs = 1000;
    static constexpr int kStarsSize = 150;

    // The slogan's typing, from start to end.
    static qint64 typingMs();
    // "✍️写文章、找灵感、脚本创作等、发现 N 个创作场景"
    static QString scenesText(int tileCount);

    explicit MarketWelcomeBanner(int tileCount, QWidget* parent = nullptr);
    ~MarketWelcomeBanner() override;

    void setTileCount(int tileCount);
    int tileCount() const { return tileCount_; }

    // What a person reads now: the typed part of the slogan with its cursor,
    // and the two lines under it.
    QString shownSlogan() const;
    QString scenesLine() const { return scenesText(tileCount_); }
    QString secondLine() const;
    double opacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int typedCharacters() const;

    int tileCount_ = 0;
    std::unique_ptr<ClockAnimation> typing_;
    MarketFadeIn* fade_ = nullptr;
};

} // namespace mofan
