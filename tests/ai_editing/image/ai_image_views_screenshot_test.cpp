// Renders the AI image block's views for a person to look at, light and
// dark: the input view after a failure (with its error box), the generating
// view, and the result card with its picture.
#include "ai_editing/image/ai_image_generating_view.h"
#include "ai_editing/image/ai_image_input_view.h"
#include "ai_editing/image/ai_image_result_card.h"
#include "ai_editing/image/ai_image_views_fixture.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/screenshots.h"

#include <QBuffer>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

using namespace mofan;

namespace {

// A landscape to stand for a generated picture.
QByteArray aiImageShotPicture()
{
    // A new QImage of this size holds undefined pixels, so the gradient has to fill the whole
    // rectangle before the shapes are drawn over it.
    QImage image(1024, 768, QImage::Format_RGB32);
    QPainter painter(&image);
    // The two points differ only in y, so the colour runs from top to bottom over the full height
    // of 768.
    QLinearGradient sky(0, 0, 0, 768);
    sky.setColorAt(0, QColor(0xFF, 0xB3, 0x47));
    sky.setColorAt(1, QColor(0x6A, 0x3D, 0x9A));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xE0, 0x82));
    painter.drawEllipse(QPointF(700, 280), 110, 110);
    painter.setBrush(QColor(0x2E, 0x1A, 0x47));
    painter.drawPolygon(QPolygonF({QPointF(0, 768), QPointF(260, 430), QPointF(520, 768)}));
    painter.setBrush(QColor(0x3F, 0x25, 0x5E));
    painter.drawPolygon(QPolygonF({QPointF(330, 768), QPointF(700, 480), QPointF(1024, 700), QPointF(1024, 768)}));
    // Painting ends before the image is encoded, so no painter is still active on it when save()
    // reads it.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each test of this class runs once for each brightness, and shoot() takes the theme and the end
// of the file name from the same parameter.
class AiImageViewScreenshots : public test::AiImageViewTest, public testing::WithParamInterface<Brightness> {
public:
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }

    // `make` builds the view over the block; `ready` says when to shoot.
    void shoot(const QString& name, const Json& attributes, const std::function<QWidget*(QWidget*)>& make,
               const std::function<bool()>& ready = {})
    {
        // The document comes first because the `make` functions dereference block(), which needs
        // an open editor.
        open(attributes);
        // The frame lives on the stack and owns the view, so the view is destroyed when shoot()
        // returns, before the document it draws. A pointer kept by a caller is dangling from then
        // on.
        ThemedFrame frame;
        // The theme is set before `make` builds the view under the frame, so the view meets the
        // right brightness from the start.
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame.resize(720, 100);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(24, 24, 24, 24);
        QWidget* view = make(&frame);
        layout->addWidget(view);
        layout->addStretch(1);
        test::showActive(&frame);
        settle();
        if (ready) {
            // An expectation and not an assertion: when the wait runs out the test fails, but the
            // shot is still saved and shows what state the view was in.
            EXPECT_TRUE(test::pumpUntil(ready));
        }
        settle();
        // The frame is 720 wide with margins of 24 on both sides, which leaves 672 for the view.
        // Its height for that width plus 48 for the upper and lower margins fits the frame to it:
        // a view 400 high gives 448.
        frame.resize(720, view->heightForWidth(672) + 48);
        QApplication::processEvents();
        // Moves the fake clock on by 400 ms, so what is timed by it can advance before the shot;
        // real time passing would not do that.
        clock->advance(400);
        QApplication::processEvents();
        // The mode goes into the name so that the two runs do not overwrite each other, as in
        // ai-image-result-dark.png.
        EXPECT_TRUE(frame.grab().toImage().save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
};

} // namespace

TEST_P(AiImageViewScreenshots, InputWithTheErrorBox)
{
    shoot("ai-image-input-error",
          Json{{"prompt", "一只橘猫趴在窗台上晒太阳，水彩风格"},
               {"engineType", "huoshan"},
               {"resolution", "volc_4_3"},
               {"useSuperResolution", true},
               {"status", "error"},
               {"errorMessage", "生成图片时出错: 积分不足，无法生成图片"}},
          [this](QWidget* parent) {
              // The view is built directly and not by the block's component, so the error is
              // handed over in its configuration as well as being set in the attributes.
              return new AiImageInputView(*block(),
                                          {.editor = editor,
                                           .service = service,
                                           .hasError = true,
                                           .errorMessage = QStringLiteral("生成图片时出错: 积分不足，无法生成图片")},
                                          parent);
          });
}

TEST_P(AiImageViewScreenshots, Generating)
{
    shoot("ai-image-generating",
          Json{{"prompt", "一只橘猫趴在窗台上晒太阳，水彩风格，柔和的午后光线"}, {"status", "generating"}},
          [this](QWidget* parent) { return new AiImageGeneratingView(*block(), editor, service, parent); });
}

TEST_P(AiImageViewScreenshots, ResultCard)
{
    server_.reply("GET", "/gen/sunset.png", test::Reply::text(aiImageShotPicture().toStdString(), 200, "image/png"));
    // Captured by reference in both functions: the first sets it and the second reads it while
    // shoot() waits. It must not be used after shoot() returns, since the card goes with the
    // frame.
    AiImageResultCard* card = nullptr;
    shoot(
        "ai-image-result",
        Json{{"prompt", "群山之上的落日，紫色与橙色的天空，扁平插画风格"},
             {"engineType", "huoshan"},
             {"status", "completed"},
             {"resultImageUrl", server_.baseUrl().toStdString() + "/gen/sunset.png"}},
        [this, &card](QWidget* parent) {
            card = new AiImageResultCard(*block(), editor, service, parent);
            return card;
        },
        [&card] { return card && !card->isLoading(); });
}

INSTANTIATE_TEST_SUITE_P(Modes, AiImageViewScreenshots, testing::Values(Brightness::light, Brightness::dark));
