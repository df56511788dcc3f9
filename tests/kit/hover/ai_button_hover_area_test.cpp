// The hover tracking inside the toolbars' AI buttons: the content built
// anew from the hovered flag as the pointer comes and goes, the fixed
// toolbar's tap, and the floating toolbar's tap left to its button.
#include "kit/hover/ai_button_hover_area.h"

#include "support/kit_test_util.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

namespace mofan {
namespace {

using test::pointerEnters;
using test::pointerLeaves;

// Draws a hover background from the flag it was built with.
class AiHoverProbeContent : public QLabel {
public:
    AiHoverProbeContent(bool hovered, QWidget* parent) : QLabel(QStringLiteral("AI改文"), parent), hovered_(hovered)
    {
        setFixedSize(80, 28);
    }
    bool hovered() const { return hovered_; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), hovered_ ? QColor(0xE0, 0xE7, 0xFF) : QColor(Qt::white));
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    bool hovered_;
};

// A button around the floating area: it takes the taps itself.
class AiHoverProbeButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

struct AiHoverBuilds {
    std::vector<bool> flags;
    FloatingAiButtonHoverArea::Builder builder()
    {
        return [this](QWidget* parent, bool hovered) {
            flags.push_back(hovered);
            return new AiHoverProbeContent(hovered, parent);
        };
    }
};

bool aiHoverBackgroundShown(QWidget* content)
{
    return test::sameColor(content->grab().toImage().pixelColor(2, 2), QColor(0xE0, 0xE7, 0xFF));
}

} // namespace

TEST(AiButtonHoverAreaTest, TheToolbarAreaFollowsThePointerAndRunsItsTapHandler)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    AiHoverBuilds builds;
    int taps = 0;
    auto* area = new ToolbarAiButtonHoverArea(builds.builder(), [&] { ++taps; }, &window);
    layout->addWidget(area);
    test::showActive(&window);
    // The cursor is the region's around it.
    EXPECT_FALSE(area->testAttribute(Qt::WA_SetCursor));

    EXPECT_FALSE(area->isHovered());
    EXPECT_FALSE(aiHoverBackgroundShown(area->content()));
    pointerEnters(area->findChild<FloatingAiButtonHoverArea*>());
    EXPECT_TRUE(area->isHovered());
    EXPECT_TRUE(aiHoverBackgroundShown(area->content()));
    pointerLeaves(area->findChild<FloatingAiButtonHoverArea*>());
    EXPECT_FALSE(area->isHovered());
    EXPECT_FALSE(aiHoverBackgroundShown(area->content()));
    EXPECT_EQ(builds.flags, std::vector<bool>({false, true, false}));

    QTest::mouseClick(area->content(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // A release outside is no tap.
    QTest::mousePress(area->content(), Qt::LeftButton);
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(area->width() + 20, 2));
    EXPECT_EQ(taps, 1);
}

TEST(AiButtonHoverAreaTest, TheFloatingAreaFollowsThePointerAndLeavesTheTapToItsButton)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new AiHoverProbeButton(&window);
    auto* inside = new QVBoxLayout(button);
    inside->setContentsMargins(0, 0, 0, 0);
    AiHoverBuilds builds;
    auto* area = new FloatingAiButtonHoverArea(builds.builder(), button);
    inside->addWidget(area);
    button->setCursor(Qt::PointingHandCursor);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    layout->addWidget(button);
    test::showActive(&window);
    EXPECT_FALSE(area->testAttribute(Qt::WA_SetCursor));

    pointerEnters(area);
    EXPECT_TRUE(area->isHovered());
    EXPECT_TRUE(aiHoverBackgroundShown(area->content()));
    pointerLeaves(area);
    EXPECT_FALSE(area->isHovered());
    EXPECT_FALSE(aiHoverBackgroundShown(area->content()));
    EXPECT_EQ(builds.flags, std::vector<bool>({false, true, false}));

    QTest::mouseClick(area->content(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

} // namespace mofan
