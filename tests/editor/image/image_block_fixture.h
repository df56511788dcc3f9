#pragma once
// The article editor with image blocks: a signed-in user whose storage is the
// loopback server, the image cache in a temporary folder, pictures written
// as files or served, and helpers to hover, drag and wait for pictures.
#include "editor/editor_page_fixture.h"

#include "core/cloud/image_cache_service.h"
#include "editor/image/image_block_component.h"
#include "editor/image/image_block_menu.h"
#include "editor/image/resizable_image.h"
#include "support/files.h"
#include "support/images.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"

#include <QTemporaryDir>

namespace mofan::test {

inline std::string imageBlockJson(const std::string& data)
{
    return R"({"type":"image","data":)" + data + "}";
}

class ImageBlockTest : public EditorPageTest {
protected:
    // The page goes while the server and the storage it talks to are there.
    ~ImageBlockTest() override
    {
        transactionCount_.cancel();
        frame.reset();
        processPendingEvents();
    }

    // The page over `blocks`; editable or read-only from the start.
    void openImagePage(const std::string& blocks, bool editable = true, QSize size = {640, 420})
    {
        frame.reset(); // a page opened before refers to the state replaced here
        state = std::make_unique<EditorState>(documentWith(blocks), *clock);
        state->setEditable(editable);
        frame = std::make_unique<ThemedFrame>();
        frame->resize(size);
        DocumentEditorPageOptions options;
        options.imageCache = imageCache;
        page = new DocumentEditorPage(*state, std::move(options), frame.get());
        page->setGeometry(QRect(QPoint(), size));
        showActive(frame.get());
    }

    ImageBlockComponent* imageBlock(const Path& path) const
    {
        return qobject_cast<ImageBlockComponent*>(component(path));
    }
    ResizableImage* picture(const Path& path) const
    {
        ImageBlockComponent* block = imageBlock(path);
        return block ? block->image() : nullptr;
    }
    // Waits until the picture of the block leaves its loading view.
    ResizableImageView settled(const Path& path) const
    {
        pumpUntil([&] {
            ResizableImage* image = picture(path);
            return image && image->view() != ResizableImageView::loading;
        });
        QCoreApplication::sendPostedEvents();
        ResizableImage* image = picture(path);
        return image ? image->view() : ResizableImageView::loading;
    }
    // A PNG of `size` written as a file; its path.
    QString pictureFile(const QString& name, QSize size = {80, 60}, const QColor& color = Qt::red) const
    {
        const QString path = files.filePath(name);
        writeFile(path, pngOf(color, size));
        return path;
    }
    // The image's box in the editor's viewport.
    QRectF boxInViewport(const Path& path) const
    {
        ResizableImage* image = picture(path);
        return image->imageBox().translated(image->mapTo(editor()->viewport(), QPoint(0, 0)));
    }
    // The width the block's content has.
    int contentWidth(const Path& path) const { return picture(path)->width(); }

    // Drags a handle by `dx` pixels and lets go.
    static void dragHandle(ImageResizeHandle* handle, qreal dx)
    {
        const QPointF local(2, handle->height() / 2.0);
        const QPointF global = handle->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &press);
        const QPointF movedGlobal = global + QPointF(dx, 0);
        const QPointF movedLocal = handle->mapFromGlobal(movedGlobal);
        QMouseEvent move(QEvent::MouseMove, movedLocal, movedGlobal, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        const QPointF endLocal = handle->mapFromGlobal(movedGlobal);
        QMouseEvent release(QEvent::MouseButtonRelease, endLocal, movedGlobal, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(handle, &release);
    }
    static void tapButton(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    // The transactions applied from now on.
    std::shared_ptr<int> countTransactions()
    {
        auto count = std::make_shared<int>(0);
        transactionCount_ = state->transactionStream().listen([count](const TransactionEvent&) { ++*count; });
        return count;
    }

    TestServer server;
    SignedInStorage storage{server};
    QTemporaryDir cacheDir;
    QTemporaryDir files;
    std::shared_ptr<ImageCacheService> imageCache =
        std::make_shared<ImageCacheService>(cacheDir.filePath("tidewell_image_cache"));

private:
    Subscription transactionCount_;
};

} // namespace mofan::test
