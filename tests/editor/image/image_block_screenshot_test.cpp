// Renders image blocks for a person to look at, light and dark: pictures
// left, centred and right, the loading and failure views, and the hover
// menu with its alignment popover open.
#include "editor/image/image_block_fixture.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/popover/anchored_popover.h"
#include "support/files.h"
#include "support/screenshots.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>

#include <atomic>
#include <thread>

namespace mofan {
namespace {

// Draws a page of image blocks in each brightness and saves the frames as pictures for a person to
// judge; the assertions only make sure the blocks reached the wanted state first. page() writes
// the local pictures and registers a route that holds its reply, so one block stays in its loading
// view. The release_ flag is shared between the fixture and that route, and setting it ends the
// hold. A test opens the page, sets the theme, waits for the pictures that can settle and then
// calls save().
class ImageBlockScreenshots : public test::ImageBlockTest, public testing::WithParamInterface<Brightness> {
protected:
    // This body runs before the base class destroys its server, so a held request ends after at
    // most one more 10 ms sleep instead of the full 500 × 10 ms, 5 s.
    ~ImageBlockScreenshots() override { *release_ = true; }

    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    void save(const QString& name)
    {
        // Animations run on the storage's fake clock, so nothing moves unless it is advanced;
        // without this step the popover would be caught partway through opening.
        storage.clock->advance(400);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(frame->grab().toImage().save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
    // A landscape picture with a gradient sky and a sun, as a file.
    QString scenery(const QString& name, const QColor& top, const QColor& bottom)
    {
        QImage image(320, 200, QImage::Format_ARGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, 200);
        sky.setColorAt(0, top);
        sky.setColorAt(1, bottom);
        painter.fillRect(image.rect(), sky);
        painter.setBrush(QColor(255, 220, 120));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(230, 70), 30, 30);
        painter.setBrush(QColor(40, 90, 60));
        painter.drawRect(0, 150, 320, 50);
        // The painter has to finish with the image before the image is saved.
        painter.end();
        const QString path = files.filePath(name);
        image.save(path);
        return path;
    }
    std::string page()
    {
        // The handler takes its own share of the flag, so it does not depend on the fixture's
        // member while it waits.
        auto release = release_;
        server.handle("GET", "/u1/slow.png", [release](const test::RecordedRequest&) {
            for (int i = 0; i < 500 && !*release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return test::Reply::empty(404);
        });
        const QString broken = files.filePath("broken.png");
        test::writeFile(broken, "not a picture");
        auto image = [](const QString& url, const std::string& more) {
            return test::imageBlockJson(R"({"url":")" + url.toStdString() + "\"" + more + "}");
        };
        // Blocks by path: 0 text, 1 to 3 the pictures, 4 text, 5 the held download, 6 the broken
        // file. The tests address them by these numbers. The middle picture has no align attribute
        // and shows the default.
        return test::paragraphJson("左对齐、居中、右对齐的图片：") + ","
            + image(scenery("left.png", QColor(90, 150, 230), QColor(200, 230, 250)), R"(,"width":180,"align":"left")")
            + "," + image(scenery("center.png", QColor(240, 140, 90), QColor(250, 220, 170)), R"(,"width":240)") + ","
            + image(scenery("right.png", QColor(120, 90, 200), QColor(220, 200, 250)), R"(,"width":180,"align":"right")")
            + "," + test::paragraphJson("加载中与加载失败：") + ","
            + image("https://cdn.example/u1/slow.png", R"(,"width":300)") + "," + image(broken, R"(,"width":300)");
    }

    std::shared_ptr<std::atomic<bool>> release_ = std::make_shared<std::atomic<bool>>(false);
};

TEST_P(ImageBlockScreenshots, AlignedPicturesLoadingAndFailure)
{
    openImagePage(page(), true, {720, 1000});
    frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    // Path 5 is left out because its reply is held; waiting for it would only run into the time
    // limit.
    for (const Path& path : {Path{1}, Path{2}, Path{3}, Path{6}})
        ASSERT_NE(settled(path), ResizableImageView::loading);
    ASSERT_EQ(picture({5})->view(), ResizableImageView::loading);
    save("image-blocks");
}

TEST_P(ImageBlockScreenshots, TheMenuWithTheAlignmentPopover)
{
    openImagePage(page(), true, {720, 1000});
    frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    ASSERT_EQ(settled({2}), ResizableImageView::image);
    // The menu exists only while the pointer is over the block, so the hover comes before menu()
    // is read.
    test::pointerEnters(imageBlock({2}));
    auto* menu = qobject_cast<ImageBlockMenu*>(imageBlock({2})->menu());
    ASSERT_TRUE(menu);
    tapButton(menu->alignButton()->button()->button());
    save("image-block-menu");
}

INSTANTIATE_TEST_SUITE_P(Themes, ImageBlockScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const testing::TestParamInfo<Brightness>& info) {
                             // This becomes part of the test's name, where only letters, digits
                             // and underscores are allowed.
                             return info.param == Brightness::dark ? "dark" : "light";
                         });

} // namespace
} // namespace mofan
