// The large preview of a picked picture: fitted at first, zoomed no further
// than twice the size that covers the view, and closed only by its own
// button or Escape.
#include "kit/images/image_preview_dialog.h"

#include "kit/menu/tooltip_icon_button.h"
#include "kit/overlay/overlay_layer.h"
#include "support/async.h"
#include "support/files.h"
#include "support/images.h"
#include "support/kit_test_util.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace mofan {
namespace {

class ImagePreviewDialogTest : public test::WithFakeClock {
protected:
    void SetUp() override
    {
        // A wide picture: 400 x 100.
        ASSERT_TRUE(test::writeFile(file(), test::pngOf(Qt::darkCyan, QSize(400, 100))));
        host = std::make_unique<QLabel>("page");
        host->resize(800, 600);
        test::showActive(host.get());
        task = showImagePreview(file(), host.get());
        ASSERT_TRUE(test::pumpUntil([&] { return dialog() != nullptr; }));
        advance(400);
    }
    QString file() const { return dir.filePath("photo.png"); }
    ImagePreviewDialog* dialog() const
    {
        const auto found = host->findChildren<ImagePreviewDialog*>();
        return found.isEmpty() ? nullptr : found.front();
    }
    bool closed()
    {
        return test::pumpUntil([&] {
            advance(50);
            return task.isReady();
        });
    }

    QTemporaryDir dir;
    std::unique_ptr<QLabel> host;
    QCoro::Task<> task;
};

TEST_F(ImagePreviewDialogTest, OpensFittedAndZoomsUpToTwiceCovering)
{
    ImagePreviewDialog* preview = dialog();
    ASSERT_TRUE(preview->hasPicture());
    const int margin = ImagePreviewDialog::kWindowMargin;
    EXPECT_EQ(preview->size(), QSize(800 - 2 * margin, 600 - 2 * margin));
    const double fit = preview->minimumScale();
    const double cover2 = preview->maximumScale();
    EXPECT_DOUBLE_EQ(preview->scale(), fit);
    // The wide picture fits by its width and covers by its height; the view
    // is the dialog less the same padding on every side.
    const double viewWidth = fit * 400;
    const double viewHeight = viewWidth - (preview->width() - preview->height());
    EXPECT_NEAR(cover2, 2 * viewHeight / 100, 1e-9);

    const QPointF centre = QRectF(preview->rect()).center();
    preview->zoomBy(100, centre);
    EXPECT_DOUBLE_EQ(preview->scale(), cover2);
    preview->zoomBy(0.001, centre);
    EXPECT_DOUBLE_EQ(preview->scale(), fit);
}

TEST_F(ImagePreviewDialogTest, AClickBesideItDoesNotCloseItButEscapeDoes)
{
    QWidget* barrier = OverlayLayer::of(host.get())->entries().front();
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(4, 4));
    advance(400);
    EXPECT_FALSE(task.isReady());
    EXPECT_NE(dialog(), nullptr);
    QTest::keyClick(barrier, Qt::Key_Escape);
    EXPECT_TRUE(closed());
}

TEST_F(ImagePreviewDialogTest, ItsCloseButtonClosesIt)
{
    QTest::mouseClick(dialog()->closeButton()->button(), Qt::LeftButton);
    EXPECT_TRUE(closed());
}

} // namespace
} // namespace mofan
