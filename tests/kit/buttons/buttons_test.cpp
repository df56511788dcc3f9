// The shared buttons, text, input and image as a user sees and uses them.
#include "support/kit_test_util.h"

#include "kit/buttons/filled_text_button.h"
#include "kit/buttons/general_button.h"
#include "kit/buttons/plain_text_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/skeleton_boxes.h"
#include "kit/images/general_image.h"
#include "kit/inputs/general_input.h"
#include "kit/inputs/input_decorator.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"
#include "kit/theme/built_in_theme.h"
#include "support/async.h"
#include "support/test_server.h"

#include <QLabel>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QTest>

#include <cmath>

namespace mofan {
namespace {

// Suites further down that need no fake clock use plain TEST under other names, since googletest
// does not allow TEST and TEST_F in one suite.
class ControlsButtons : public test::WithFakeClock {};

// Centred in height only. The default x lies near the left edge, where the fill shows without the
// label over it: in a button 40 high it reads (3, 20).
QColor centrePixel(QWidget* w, int x = 3)
{
    return test::renderWidget(w).pixelColor(x, w->height() / 2);
}

TEST_F(ControlsButtons, SizeGivesHeightAndWidthFollowsContentUnlessGiven)
{
    struct Case {
        ButtonSize size;
        int height;
    };
    for (Case c : {Case{ButtonSize::medium, 40}, Case{ButtonSize::small, 32}, Case{ButtonSize::large, 48},
                   Case{ButtonSize::xLarge, 56}}) {
        GeneralButton button({.size = c.size, .type = ButtonType::primary, .text = "保存"});
        test::showActive(&button);
        EXPECT_EQ(button.height(), c.height) << toString(c.size).toStdString();
    }
    // A given width replaces the one taken from the content, while the height still comes from the
    // size.
    GeneralButton fixed({.size = ButtonSize::medium, .type = ButtonType::primary, .text = "保存", .width = 100});
    test::showActive(&fixed);
    EXPECT_EQ(fixed.size(), QSize(100, 40));
    EXPECT_EQ(toString(ButtonSize::medium), "ButtonSize.medium");
    EXPECT_EQ(toString(ButtonType::outline), "ButtonType.outline");
}

TEST_F(ControlsButtons, LoadingButtonIgnoresClicksDimsItsColoursAndForbidsTheCursor)
{
    int pressed = 0;
    auto* icon = new QLabel("i");
    GeneralButton button({.size = ButtonSize::medium,
                          .type = ButtonType::primary,
                          .onPressed = [&] { ++pressed; },
                          .text = "生成",
                          .icon = icon,
                          .width = 160});
    test::showActive(&button);
    const QColor primary = themeOf(&button).colors.main1;

    // A normal click first: the count of 1 shows that the handler is connected, so a count that
    // stays at 1 later means the clicks were really ignored.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(centrePixel(&button), primary);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_FALSE(button.spinner()->isVisible());

    button.setLoading(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    // The space key presses a focused button too, so loading has to block the keyboard as well as
    // the mouse.
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(pressed, 1) << "clicks are ignored while loading";
    EXPECT_EQ(button.cursor().shape(), Qt::ForbiddenCursor);
    const QColor dim = centrePixel(&button);
    // 40 % of 255 is 102; the 2 leaves room for rounding.
    EXPECT_NEAR(dim.alpha(), 102, 2) << "the primary colour at 40 %";
    // The opacity is checked just above; this compares the colour itself, which must stay the
    // primary one.
    EXPECT_TRUE(test::sameColor(dim, primary, 3));
    EXPECT_TRUE(button.spinner()->isVisible()) << "the spinner replaces the icon";
    EXPECT_FALSE(icon->isVisible());
    // The spinner counts as the leading element while the icon is hidden, so the label does not
    // shift when loading starts.
    EXPECT_EQ(button.currentGap(), 8) << "the gap stays between spinner and label";
    EXPECT_EQ(button.spinner()->size(), QSize(12, 12));
    const QColor label = button.labelText()->textColor();
    EXPECT_NEAR(label.alphaF(), 0.4, 0.01);
    // The spinner takes the label's dimmed colour, not the full one.
    EXPECT_EQ(button.spinner()->color(), label);
}

TEST_F(ControlsButtons, DisabledButtonIsDimmedWithoutSpinnerAndComesBackWhenEnabled)
{
    int pressed = 0;
    GeneralButton button({.size = ButtonSize::medium,
                          .type = ButtonType::primary,
                          .onPressed = [&] { ++pressed; },
                          .text = "上传",
                          .width = 160});
    test::showActive(&button);
    const QColor primary = themeOf(&button).colors.main1;

    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(pressed, 0);
    // A disabled button shows the plain arrow, unlike a loading one, which shows the forbidden
    // cursor.
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
    EXPECT_NEAR(centrePixel(&button).alpha(), 102, 2) << "the primary colour at 40 %";
    EXPECT_NEAR(button.labelText()->textColor().alphaF(), 0.4, 0.01);
    EXPECT_FALSE(button.spinner()->isVisible());

    button.setEnabled(true);
    // An exact match, without tolerance: enabling has to restore the full colour and leave nothing
    // of the dimming behind.
    EXPECT_EQ(centrePixel(&button), primary);
    EXPECT_NEAR(button.labelText()->textColor().alphaF(), 1.0, 0.01);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
}

TEST_F(ControlsButtons, ColoursFollowTypeGivenColoursAndLoading)
{
    const QColor red(Qt::red);
    const FixedColors& fixed = AppTheme::defaultLight().fixedColors;
    struct Case {
        const char* name;
        GeneralButton::Params params;
        QColor expectFill; // at the centre-left
        QColor expectEdge; // on the left side at mid height
        // Used directly for the edge's colour and added to 3 for its alpha: a value of 3 allows 6
        // steps of alpha, a value of 0 allows 3.
        int edgeTolerance;
    };
    // The first two rows belong together: both are loading and have no fill of their own, but only
    // the background that comes from the type turns grey. A background the caller gives is kept,
    // even a transparent one.
    const Case cases[] = {
        {"transparent given background stays transparent while loading",
         {.type = ButtonType::primary, .text = "x", .loading = true, .width = 80, .backgroundColor = Qt::transparent},
         Qt::transparent, Qt::transparent, 0},
        {"transparent type background turns grey at 10 % while loading",
         {.type = ButtonType::none, .text = "x", .loading = true, .width = 80},
         fixed.loadingButtonTint, fixed.loadingButtonTint, 3},
        {"outline with a border colour draws it 1 px",
         {.type = ButtonType::outline, .text = "x", .width = 80, .borderColor = red}, Qt::transparent, red, 3},
        {"none with a border colour draws a hairline of it",
         {.type = ButtonType::none, .text = "x", .width = 80, .borderColor = red}, Qt::transparent, red, 3},
        {"danger is the danger colour", {.type = ButtonType::danger, .text = "x", .width = 80}, fixed.dangerButton,
         fixed.dangerButton, 3},
        {"info is the info colour", {.type = ButtonType::info, .text = "x", .width = 80}, fixed.infoButton,
         fixed.infoButton, 3},
    };
    for (const Case& c : cases) {
        // Puts the row's name into each failure message, as the checks below are the same for
        // every row.
        SCOPED_TRACE(c.name);
        GeneralButton button(c.params);
        test::showActive(&button);
        const QImage image = test::renderWidget(&button);
        // Six pixels in is past any border, while x 0 lies on it, so the outline rows can expect a
        // transparent fill beside a red edge.
        const QColor fill = image.pixelColor(6, 20);
        const QColor edge = image.pixelColor(0, 20);
        EXPECT_NEAR(fill.alpha(), c.expectFill.alpha(), 3);
        // A fully transparent pixel has no colour worth comparing, so only its alpha counts.
        if (c.expectFill.alpha() > 0) {
            EXPECT_TRUE(test::sameColor(fill, c.expectFill, 3));
        }
        EXPECT_NEAR(edge.alpha(), c.expectEdge.alpha(), 3 + c.edgeTolerance);
        if (c.expectEdge.alpha() > 0) {
            EXPECT_TRUE(test::sameColor(edge, c.expectEdge, c.edgeTolerance));
        }
    }
}

TEST_F(ControlsButtons, GapOnlyBetweenALeadingElementAndALabel)
{
    // With a single element there is nothing to separate, so the gap is 0 whether that element is
    // the label or the icon.
    GeneralButton labelOnly({.text = "仅文字"});
    EXPECT_EQ(labelOnly.currentGap(), 0);
    GeneralButton iconOnly({.size = ButtonSize::small, .icon = new QLabel("i")});
    EXPECT_EQ(iconOnly.currentGap(), 0);
    // The default gap depends on the size: 6 here for small, against 8 for the medium button in
    // the loading test.
    GeneralButton both({.size = ButtonSize::small, .text = "两者", .icon = new QLabel("i")});
    EXPECT_EQ(both.currentGap(), 6);
    // A given gap replaces the one that comes from the size.
    GeneralButton custom({.text = "两者", .icon = new QLabel("i"), .gap = 3});
    EXPECT_EQ(custom.currentGap(), 3);
}

TEST(ControlsText, OverflowClipsByDefaultAndEllipsisOnlyWhenAsked)
{
    const QString longText = "这是一段很长很长很长很长很长很长的文字 that keeps going";
    GeneralText clipped({.text = longText, .maxLines = 1});
    GeneralText ellipsis({.text = longText, .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis});
    // 120 is the width to lay out for, so the widgets need not be shown or resized.
    const QStringList clippedLines = clipped.visibleLines(120);
    const QStringList ellipsisLines = ellipsis.visibleLines(120);
    ASSERT_EQ(clippedLines.size(), 1);
    ASSERT_EQ(ellipsisLines.size(), 1);
    // 0x2026 is the single ellipsis character, not three dots.
    EXPECT_FALSE(clippedLines[0].endsWith(QChar(0x2026)));
    EXPECT_TRUE(ellipsisLines[0].endsWith(QChar(0x2026)));
    // Clipping cuts the text but puts nothing in its place, so the visible line is still the start
    // of the original.
    EXPECT_TRUE(longText.startsWith(clippedLines[0]));

    GeneralText wrapped({.text = longText, .maxLines = 2});
    EXPECT_EQ(wrapped.visibleLines(120).size(), 2);
    // Without maxLines the text takes as many lines as it needs, here more than the two allowed
    // above.
    GeneralText free({.text = longText});
    EXPECT_GT(free.visibleLines(120).size(), 2);
    EXPECT_EQ(GeneralText({.text = "短"}).visibleLines(120), QStringList{"短"});

    GeneralText sized({.text = "x", .fontSize = 20, .fontWeight = 700});
    EXPECT_EQ(sized.textFont().pixelSize(), 20);
    // Qt's Bold is weight 700, so the number is passed on unchanged.
    EXPECT_EQ(sized.textFont().weight(), QFont::Bold);
}

TEST(ControlsText, ALineHeightSpacesTheLinesByTheFontSize)
{
    const QString text = QStringLiteral("第一行\n第二行\n第三行");
    GeneralText spaced({.text = text, .fontSize = 14, .lineHeight = 1.5});
    // Each line is 21 px high whatever the font's own metrics say, and 400 px is wide enough that
    // only the newlines break the text.
    EXPECT_EQ(spaced.heightForWidth(400), 63) << "three lines of 14 x 1.5";
    EXPECT_EQ(spaced.sizeHint().height(), 63);
    GeneralText plain({.text = text, .fontSize = 14});
    // Without a line height the font's own spacing counts, and the sum is rounded up once. With a
    // spacing of 16.4 that is 49.2, so 50, where rounding each line would give 51.
    EXPECT_EQ(plain.heightForWidth(400), int(std::ceil(3 * QFontMetricsF(plain.textFont()).lineSpacing())));
}

TEST(ControlsText, AColourFromTheThemeFollowsItsChanges)
{
    ThemedFrame host;
    // The colour is given as a function of the theme, so it can be worked out again when the
    // host's theme changes; a fixed colour would keep its light value.
    auto* text = new GeneralText({.text = "说明", .colorOf = [](const AppTheme& theme) { return theme.colors.hint; }},
                                 &host);
    EXPECT_EQ(text->textColor(), themeOf(&host).colors.hint);
    host.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    EXPECT_EQ(text->textColor(), themeOf(&host).colors.hint);
    // Makes sure the dark hint differs from the light one; otherwise the check above would pass
    // even if the text had ignored the change.
    EXPECT_NE(text->textColor(), AppTheme::defaultLight().colors.hint);
    text->setColor(Qt::red);
    EXPECT_EQ(text->textColor(), QColor(Qt::red)) << "a colour set later wins";
}

TEST(ControlsText, ATextGivenItsHintedWidthKeepsToOneLine)
{
    // Sixty combinations, mixing Chinese, Latin and digits, because text widths vary with script,
    // weight and size.
    for (const QString& text : {QStringLiteral("消耗 10 积分"), QStringLiteral("粘贴文本"), QStringLiteral("AI Studio 工作室")})
        for (const int weight : {400, 500, 600, 700, 800})
            for (const double size : {12.0, 13.0, 14.0, 16.0}) {
                GeneralText label({.text = text, .fontSize = size, .fontWeight = weight});
                // The hint is in whole pixels while text is measured in fractions. A hint even
                // slightly too narrow would push the end of the label onto a second line.
                EXPECT_EQ(label.visibleLines(label.sizeHint().width()), QStringList{text})
                    << text.toStdString() << " " << weight << " " << size;
            }
}

TEST(ControlsInput, GeneralInputShowsTheControllerTextAndReportsTaps)
{
    // Declared before the input, which holds a pointer to it, so it is destroyed after the input.
    TextController controller;
    controller.setText("已失效");
    int taps = 0;
    GeneralInput input({.controller = &controller, .hint = "请选择类型", .onTap = [&] { ++taps; }});
    input.resize(200, 40);
    test::showActive(&input);
    EXPECT_EQ(input.field()->text(), "已失效");
    EXPECT_TRUE(input.field()->isReadOnly());
    EXPECT_EQ(input.field()->placeholderText(), "请选择类型");
    EXPECT_GE(input.height(), 40);
    // The keys go straight to the inner field, which is read-only, so neither it nor the
    // controller's text may change.
    QTest::keyClicks(input.field(), "abc");
    EXPECT_EQ(input.text(), "已失效") << "typing is not possible";
    // The click lands on the inner line edit, not on the input around it, and must still reach
    // onTap exactly once.
    QTest::mouseClick(input.field(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // Text set on the controller after construction has to show up in the input too.
    controller.setText("登录成功");
    EXPECT_EQ(input.text(), "登录成功");

    input.setErrorText("!");
    const FixedColors& fixed = themeOf(&input).fixedColors;
    // x 0 at y 20 lies on the decorator's left border.
    EXPECT_TRUE(test::sameColor(test::renderWidget(input.decorator()).pixelColor(0, 20), fixed.inputErrorBorder, 3));
    // The error text is still set here, so this also shows that the disabled border wins over the
    // error border.
    input.setEnabled(false);
    EXPECT_TRUE(
        test::sameColor(test::renderWidget(input.decorator()).pixelColor(0, 20), fixed.inputDisabledBorder, 3));
}

TEST(ControlsImage, AvatarLoadsOverHttpAndFallsBackWithoutOrOnFailure)
{
    test::TestServer server;
    server.reply("GET", "/avatar.png", test::Reply::text(test::pngOf(Qt::green).toStdString(), 200, "image/png"));
    const QColor fallback = AppTheme::defaultLight().fixedColors.imageFallback;

    // An empty address goes to the fallback at once, with no loading phase and no need to run the
    // event loop.
    GeneralImage empty("");
    EXPECT_EQ(empty.size(), QSize(48, 48));
    EXPECT_EQ(empty.phase(), GeneralImage::Phase::fallback);
    EXPECT_NEAR(test::renderWidget(&empty).pixelColor(24, 24).alpha(), fallback.alpha(), 2);

    GeneralImage avatar(server.url("/avatar.png").toString());
    // The reply cannot have been handled yet, as the event loop has not run since the image was
    // made.
    EXPECT_EQ(avatar.phase(), GeneralImage::Phase::loading);
    ASSERT_TRUE(test::pumpUntil([&] { return avatar.phase() != GeneralImage::Phase::loading; }));
    EXPECT_EQ(avatar.phase(), GeneralImage::Phase::loaded);
    const QImage shown = test::renderWidget(&avatar);
    EXPECT_EQ(shown.pixelColor(24, 24), QColor(Qt::green));
    // The corner pixel is about 32 px from the middle of the 48 px image, outside the radius of
    // 24.
    EXPECT_EQ(shown.pixelColor(1, 1).alpha(), 0) << "cut to a circle";

    // No reply was set up for this path, so the load fails and the image must end in the fallback
    // phase instead of loading forever.
    GeneralImage missing(server.url("/missing.png").toString());
    ASSERT_TRUE(test::pumpUntil([&] { return missing.phase() != GeneralImage::Phase::loading; }));
    EXPECT_EQ(missing.phase(), GeneralImage::Phase::fallback);
    // One request for the avatar and one for the missing picture.
    EXPECT_EQ(server.requestCount(), 2u) << "the empty address never asked for anything";
}

TEST(ControlsSkeleton, BoxesWrapEightApartFromTheStart)
{
    SkeletonBoxes boxes(5, 100, 40);
    // Three boxes need 3 x 100 + 2 x 8 = 316 of the 330 px; a fourth would need 424, so it starts
    // the second row.
    const auto rects = boxes.boxRects(330);
    ASSERT_EQ(rects.size(), 5);
    EXPECT_EQ(rects[0], QRectF(0, 0, 100, 40));
    // The third box starts after two steps of 108, a box and its gap each.
    EXPECT_EQ(rects[2], QRectF(216, 0, 100, 40));
    EXPECT_EQ(rects[3], QRectF(0, 48, 100, 40));
    // Two rows of 40 with one gap of 8 between them; no gap follows the last row.
    EXPECT_EQ(boxes.heightForWidth(330), 88);
}

TEST_F(ControlsButtons, TextButtonsUseThePrimaryColours)
{
    int filledTaps = 0;
    FilledTextButton filled("开始", [&] { ++filledTaps; });
    PlainTextButton plain("取消", [] {});
    test::showActive(&filled);
    test::showActive(&plain);
    const ColorScheme scheme = themeOf(&filled).colorScheme();
    // Lower bounds only, since the label's font may make the button larger than its minimum.
    EXPECT_GE(filled.width(), 100);
    EXPECT_GE(filled.height(), 40);
    // Three pixels from the top is above the label, so the pixel shows the fill alone.
    EXPECT_TRUE(test::sameColor(test::renderWidget(&filled).pixelColor(50, 3), scheme.primary, 3));
    EXPECT_EQ(filled.label()->textColor(), scheme.onPrimary);
    // The plain button has the primary colour on its label, where the filled one has it as
    // background.
    EXPECT_EQ(plain.label()->textColor(), scheme.primary);
    QTest::mouseClick(&filled, Qt::LeftButton);
    EXPECT_EQ(filledTaps, 1);
}

} // namespace
} // namespace mofan
