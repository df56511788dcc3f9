/*
 * Drives image blocks through an editor page and checks the widgets, the document, the console
 * lines and the requests that result. A typical test builds node JSON with imageWithUrl, opens a
 * page, waits in settled() for the loading view to end, and then sends pointer events or applies a
 * transaction. Replies are registered before the page opens, because opening it starts the
 * download. Opening another page replaces both frame and state, so block, picture and menu
 * pointers have to be fetched again. Popover animations and link expiry follow the storage's fake
 * clock, which moves only when a test advances it.
 */
#include "editor/image/image_block_fixture.h"

#include "core/cloud/image_cache.h"
#include "core/config/asset_path.h"
#include "editor/image/image_block_images.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/popover/anchored_popover.h"
#include "platform/clipboard/editor_clipboard.h"
#include "support/console_capture.h"
#include "support/reply_gate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QUrlQuery>

#include <atomic>
#include <thread>

namespace mofan {
namespace {

using test::imageBlockJson;
using test::paragraphJson;

// `more` is pasted in right after the address, so it has to start with a comma, as in
// ,"width":200. Neither string is escaped; quotes or backslashes in them would break the JSON.
std::string imageWithUrl(const QString& url, const std::string& more = {})
{
    return imageBlockJson(R"({"url":")" + url.toStdString() + "\"" + more + "}");
}

// Keeps the matching lines in the order they were written, so a test can count one kind of message
// and ignore whatever else was logged.
QStringList imageConsoleLinesStartingWith(const test::ConsoleCapture& console, const QString& prefix)
{
    QStringList out;
    for (const QString& line : console.texts()) {
        if (line.startsWith(prefix))
            out << line;
    }
    return out;
}

class ImageBlockComponentTest : public test::ImageBlockTest {};

TEST_F(ImageBlockComponentTest, AWebAddressIsFetchedOnceThroughTheImageCache)
{
    // The address has no scheme, so the whole of it, host included, is requested as a path from
    // the storage.
    server.reply("GET", "/example.com/a.png", test::Reply::text(test::pngOf(Qt::blue, {40, 30}).toStdString(), 200,
                                                               "image/png"));
    std::string blocks = imageWithUrl("example.com/a.png");
    // Eighty paragraphs make the page much taller than the 420 pixel window, so that scrolling to
    // the end takes the image block far out of view.
    for (int i = 0; i < 80; ++i)
        blocks += "," + paragraphJson("line " + std::to_string(i));
    test::ConsoleCapture console;
    openImagePage(blocks);
    ASSERT_EQ(settled({0}), ResizableImageView::image);
    EXPECT_EQ(picture({0})->image().size(), QSize(40, 30));
    EXPECT_EQ(server.requestCount("/example.com/a.png"), 1u);
    EXPECT_EQ(imageConsoleLinesStartingWith(console, "加载网络图像, src: "),
              QStringList{"加载网络图像, src: example.com/a.png"});

    // Far out of view the block goes; back in view it shows its picture at
    // once, without a request.
    editor()->verticalScrollBar()->setValue(editor()->verticalScrollBar()->maximum());
    // The block is dropped and built again while events are processed, so each scroll is followed
    // by this before the component is looked up.
    test::processPendingEvents();
    EXPECT_EQ(editor()->componentFor(node({0})), nullptr);
    editor()->verticalScrollBar()->setValue(0);
    test::processPendingEvents();
    ASSERT_TRUE(picture({0}));
    EXPECT_EQ(picture({0})->view(), ResizableImageView::image);
    // The condition is never true, so this only keeps events running for a while; a second request
    // would have time to reach the server before the count is read.
    test::pumpUntil([] { return false; }, 50);
    EXPECT_EQ(server.requestCount("/example.com/a.png"), 1u);
    EXPECT_EQ(imageConsoleLinesStartingWith(console, "加载网络图像").size(), 1);
}

TEST_F(ImageBlockComponentTest, WidthFollowsTheNodeAndTheWindow)
{
    const QString file = pictureFile("a.png", {80, 60});
    openImagePage(imageWithUrl(file) + "," + imageWithUrl(file, R"(,"width":12.5)") + ","
                  + imageWithUrl(file, R"(,"width":200)"));
    for (const Path& path : {Path{0}, Path{1}, Path{2}})
        ASSERT_EQ(settled(path), ResizableImageView::image);
    // Without a width attribute the picture fills the content. At 80 by 60 its height is three
    // quarters of that, so 400 wide would give 300 high.
    EXPECT_EQ(picture({0})->imageBox().width(), contentWidth({0})) << "as wide as the window allows";
    EXPECT_EQ(picture({0})->imageBox().height(), contentWidth({0}) * 60.0 / 80.0) << "its own height for the width";
    // The stored 12.5 is raised to the minimum when shown.
    EXPECT_EQ(picture({1})->imageBox().width(), 30) << "never under 30";
    EXPECT_EQ(picture({2})->imageBox().width(), 200);
}

TEST_F(ImageBlockComponentTest, DraggingAHandleResizesByAlignmentAndStoresOnce)
{
    struct Case {
        const char* what;
        std::string align;
        bool right;
        qreal dx;
        double stored;
    };
    // A centred picture grows on both sides, so 10 pixels of drag add 20: 200 becomes 220. A
    // picture held at one side grows by the drag alone, to 210. Dragging outwards is positive for
    // the right handle and negative for the left. 200 - 300 is -100, which is stored as 30. The
    // fourth case has no align attribute and behaves as centred.
    const std::vector<Case> cases = {
        {"centred, the right handle 10 to the right", R"(,"align":"center")", true, 10, 220},
        {"left, the right handle 10 to the right", R"(,"align":"left")", true, 10, 210},
        {"right, the left handle 10 to the left", R"(,"align":"right")", false, -10, 210},
        {"centred, the left handle 10 to the left", "", false, -10, 220},
        {"a drag ending below 30 stores 30", R"(,"align":"left")", true, -300, 30},
    };
    const QString file = pictureFile("a.png", {80, 60});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openImagePage(imageWithUrl(file, R"(,"width":200)" + c.align));
        ASSERT_EQ(settled({0}), ResizableImageView::image);
        ResizableImage* image = picture({0});
        // Counting starts once the picture has settled, so only the drag is counted.
        const auto transactions = countTransactions();
        dragHandle(c.right ? image->rightHandle() : image->leftHandle(), c.dx);
        // Press, move and release together make one transaction; the width is not stored for each
        // move.
        EXPECT_EQ(*transactions, 1);
        EXPECT_EQ(node({0}).attribute("width"), Json(c.stored));
        test::processPendingEvents();
        EXPECT_EQ(picture({0})->imageBox().width(), c.stored);
        // As the drag is one transaction, a single undo goes all the way back to 200.
        ASSERT_TRUE(state->undo());
        EXPECT_EQ(node({0}).attribute("width"), Json(200));
    }
}

TEST_F(ImageBlockComponentTest, ReadOnlyShowsNoHandlesButTheMenu)
{
    const QString file = pictureFile("a.png");
    for (const bool editable : {true, false}) {
        SCOPED_TRACE(editable ? "editable" : "read-only");
        openImagePage(imageWithUrl(file, R"(,"width":200)"), editable);
        ASSERT_EQ(settled({0}), ResizableImageView::image);
        // Resizing would change the document, so the handles follow the editable state, while the
        // menu checked below appears in both.
        EXPECT_EQ(picture({0})->leftHandle()->isVisible(), editable);
        EXPECT_EQ(picture({0})->rightHandle()->isVisible(), editable);
        test::pointerEnters(imageBlock({0}));
        ASSERT_TRUE(imageBlock({0})->menu());
        EXPECT_TRUE(imageBlock({0})->menu()->isVisible());
    }
}

TEST_F(ImageBlockComponentTest, LoadingAndFailureViews)
{
    // Announces more bytes than it sends, so the transfer itself fails. The next reply arrives
    // whole but does not decode, which is logged under a different message.
    server.replyCutOff("GET", "/u1/cut.png", "only the start", 5000);
    server.reply("GET", "/u1/text.png", test::Reply::text("not a picture", 200, "image/png"));
    server.reply("GET", "/u1/gone.png", test::Reply::empty(404));
    struct Case {
        const char* url;
        ResizableImageView view;
        const char* line;
    };
    // A 404 is not a failure for the view: the cache answers with its own picture, so the block
    // ends in the image view and the case has no console line to look for.
    const std::vector<Case> cases = {
        {"https://cdn.example/u1/cut.png", ResizableImageView::failed, "网络图像加载错误: "},
        {"https://cdn.example/u1/text.png", ResizableImageView::failed, "网络图像显示失败: "},
        {"https://cdn.example/u1/gone.png", ResizableImageView::image, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        test::ConsoleCapture console;
        openImagePage(imageWithUrl(c.url, R"(,"width":300)"));
        EXPECT_EQ(settled({0}), c.view);
        if (c.line) {
            // The failure box is 100 high, not in proportion to the width of 300.
            EXPECT_EQ(picture({0})->imageBox().height(), 100);
            EXPECT_TRUE(picture({0})->failedBox()->isVisible());
            EXPECT_EQ(picture({0})->failedBox()->text(), i18n("editor.imageLoadFailed"));
            // Guards the line above, which would also pass if the text were missing and the key
            // itself were shown on both sides.
            EXPECT_NE(i18n("editor.imageLoadFailed"), "editor.imageLoadFailed");
            EXPECT_EQ(imageConsoleLinesStartingWith(console, c.line).size(), 1) << console.texts().join("\n").toStdString();
            // The shorter prefix matches both failure messages, so one line in total means the
            // failure is reported once and under one heading only.
            EXPECT_EQ(imageConsoleLinesStartingWith(console, "网络图像").size(), 1);
        } else {
            // The storage does not hold it: the cache's missing-image picture.
            const QImage missing(assetFilePath(QString::fromLatin1(kMissingImageAsset)));
            EXPECT_EQ(picture({0})->image().size(), missing.size());
        }
    }
}

TEST_F(ImageBlockComponentTest, TheLoadingViewStaysUntilThePictureIsThere)
{
    // Set by the test and read by the handler while it holds the reply, hence atomic. The handler
    // gives up after 500 × 10 ms, so a test that stops early does not hang.
    auto release = std::make_shared<std::atomic<bool>>(false);
    const QByteArray png = test::pngOf(Qt::blue, {40, 30});
    server.handle("GET", "/u1/slow.png", [release, png](const test::RecordedRequest&) {
        for (int i = 0; i < 500 && !*release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return test::Reply::text(png.toStdString(), 200, "image/png");
    });
    openImagePage(imageWithUrl("https://cdn.example/u1/slow.png", R"(,"width":300)"));
    ASSERT_TRUE(picture({0}));
    // Makes sure the download is under way before the loading view is checked; otherwise the check
    // could pass without a request having been sent.
    test::pumpUntil([&] { return server.requestCount("/u1/slow.png") == 1; });
    EXPECT_EQ(picture({0})->view(), ResizableImageView::loading);
    // While loading, the height is half the width, 300 to 150. Once the picture is there its own
    // 40 by 30 shape counts, and 300 wide gives 225 high.
    EXPECT_EQ(picture({0})->imageBox().size(), QSizeF(300, 150));
    EXPECT_TRUE(picture({0})->spinner()->isVisible());
    *release = true;
    EXPECT_EQ(settled({0}), ResizableImageView::image);
    EXPECT_EQ(picture({0})->imageBox().size(), QSizeF(300, 225));
    EXPECT_FALSE(picture({0})->spinner()->isVisible());
}

TEST_F(ImageBlockComponentTest, AMissingLocalFileFailsAtOnce)
{
    test::ConsoleCapture console;
    const QString missing = files.filePath("gone.png");
    // Built without a page or an event loop run, so the failed view checked next must already be
    // set when the constructor returns.
    ResizableImage image({.src = missing, .width = 200, .images = std::make_shared<ImageBlockImages>(imageCache)});
    EXPECT_EQ(image.view(), ResizableImageView::failed);
    // With 400 pixels of room and a width of 200 the height is still that of the failure box.
    EXPECT_EQ(image.heightAt(400), 100);
    EXPECT_EQ(console.texts(), QStringList({"加载本地文件, src: " + missing, "本地文件不存在: " + missing}));
}

TEST_F(ImageBlockComponentTest, WhatCannotBeShownSaysSoQuietly)
{
    test::ConsoleCapture console;
    for (const char* url : {"not an address", "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="}) {
        SCOPED_TRACE(url);
        openImagePage(imageWithUrl(url));
        ImageBlockComponent* block = imageBlock({0});
        ASSERT_TRUE(block);
        // There is no picture to wait for here: the address is turned down when the block is
        // built, so settled() is not used.
        EXPECT_EQ(block->content(), ImageBlockComponent::Content::unsupported);
        ASSERT_TRUE(block->unsupportedBox());
        EXPECT_EQ(block->unsupportedBox()->height(), 52);
        EXPECT_EQ(block->unsupportedBox()->text(), i18n("document.imageBlock.unableToLoadImage"));
        EXPECT_NE(block->unsupportedBox()->text(), "document.imageBlock.unableToLoadImage");
    }
    // The console covers both addresses; neither may leave a loading or failure line.
    EXPECT_EQ(console.texts(), QStringList());
}

TEST_F(ImageBlockComponentTest, TheMenuAppearsOnHoverOverAnAddress)
{
    const QString file = pictureFile("a.png");
    openImagePage(imageWithUrl("") + "," + imageWithUrl(file, R"(,"width":200)"));
    // Only the second block is waited for; the first has an empty address and never gets a
    // picture.
    ASSERT_EQ(settled({1}), ResizableImageView::image);

    test::pointerEnters(imageBlock({0}));
    EXPECT_EQ(imageBlock({0})->content(), ImageBlockComponent::Content::placeholder);
    EXPECT_EQ(imageBlock({0})->menu(), nullptr) << "none over a placeholder";

    ImageBlockComponent* block = imageBlock({1});
    test::pointerEnters(block);
    auto* menu = qobject_cast<ImageBlockMenu*>(block->menu());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->height(), 32);
    EXPECT_EQ(menu->geometry().top(), 0);
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge. The
    // menu ends 10 pixels before the block does.
    EXPECT_EQ(menu->geometry().right() + 1, block->width() - 10);
    // The align button's position is mapped into the copy button's parent so the x values can be
    // compared. The order from the left is copy, align, delete.
    EXPECT_LT(menu->copyButton()->x(), menu->alignButton()->mapTo(menu->copyButton()->parentWidget(), QPoint()).x());
    EXPECT_LT(menu->alignButton()->mapTo(menu->copyButton()->parentWidget(), QPoint()).x(), menu->deleteButton()->x());
    test::pointerLeaves(block);
    // Leaving removes the menu altogether, so menu() gives null rather than a hidden widget.
    EXPECT_EQ(block->menu(), nullptr);
}

TEST_F(ImageBlockComponentTest, AlignmentShowsAndIsChosenInThePopover)
{
    struct Case {
        std::string align;
        const char* icon;
        Qt::Alignment placed;
    };
    const QString file = pictureFile("a.png");
    // The icon and the placement are decided separately: "justify" shows the left icon, yet the
    // picture stands in the centre. No attribute at all means centre for both.
    const std::vector<Case> cases = {
        {"", "assets/icons/16x/align_center.svg", Qt::AlignHCenter},
        {R"(,"align":"justify")", "assets/icons/16x/align_left.svg", Qt::AlignHCenter},
        {R"(,"align":"left")", "assets/icons/16x/align_left.svg", Qt::AlignLeft},
        {R"(,"align":"right")", "assets/icons/16x/align_right.svg", Qt::AlignRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        openImagePage(imageWithUrl(file, R"(,"width":200)" + c.align));
        ASSERT_EQ(settled({0}), ResizableImageView::image);
        const QRectF box = picture({0})->imageBox();
        const qreal content = contentWidth({0});
        // With 600 pixels of content, a picture 200 wide starts at 0 on the left, at 200 centred
        // and at 400 on the right.
        const qreal expectedLeft = c.placed == Qt::AlignLeft ? 0 : c.placed == Qt::AlignRight ? content - 200
                                                                                              : (content - 200) / 2;
        EXPECT_EQ(box.left(), expectedLeft);
        test::pointerEnters(imageBlock({0}));
        auto* menu = qobject_cast<ImageBlockMenu*>(imageBlock({0})->menu());
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->alignButton()->iconPath(), c.icon);
    }
}

TEST_F(ImageBlockComponentTest, ThePopoverKeepsTheMenuAndTheSelectionUntilAChoice)
{
    const QString file = pictureFile("a.png");
    openImagePage(paragraphJson("text") + "," + imageWithUrl(file, R"(,"width":200)"), true, {640, 420});
    ASSERT_EQ(settled({1}), ResizableImageView::image);
    ImageBlockComponent* block = imageBlock({1});
    test::pointerEnters(block);
    auto* menu = qobject_cast<ImageBlockMenu*>(block->menu());
    ASSERT_TRUE(menu);
    ImageAlignButton* align = menu->alignButton();
    tapButton(align->button()->button());
    // The popover animates on the app's clock, the storage's fake one.
    storage.clock->advance(400);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(align->popover()->isOpen());
    QWidget* panel = align->popover()->panel();
    ASSERT_TRUE(panel);
    const QRect buttonBox(align->button()->mapToGlobal(QPoint()), align->button()->size());
    const QRect panelBox(panel->mapToGlobal(QPoint()), panel->size());
    // bottom() is the last row inside the button, so adding 1 gives the first row under it, and
    // the gap of 10 comes on top of that.
    EXPECT_EQ(panelBox.top(), buttonBox.bottom() + 1 + 10) << "below the button, 10 further down";
    EXPECT_NEAR(panelBox.center().x(), buttonBox.center().x(), 1) << "centred on it";

    EXPECT_TRUE(block->keepMenuOpen());
    // While the popover is open the state refuses taps; choosing an alignment lifts this again, as
    // checked further down.
    EXPECT_FALSE(state->canTap(QPointF(5, 5))) << "taps do not move the editor's selection";
    test::pointerLeaves(block);
    EXPECT_TRUE(block->menu()) << "the open popover keeps the menu";

    // Counted from here, so that opening the popover is left out and the choice alone has to
    // account for the one transaction.
    const auto transactions = countTransactions();
    auto* right = panel->findChild<TooltipIconButton*>("imageAlign_right");
    ASSERT_TRUE(right);
    // A choice rebuilds the menu, which may take the button with it.
    const QPointer<ImageAlignButton> alignAfterChoice(align);
    tapButton(right->button());
    test::processPendingEvents();
    // The guarded pointer turns null if the button was deleted, so both outcomes pass: the button
    // is gone, or it remains with its popover closed.
    EXPECT_FALSE(alignAfterChoice && alignAfterChoice->popover() && alignAfterChoice->popover()->isOpen());
    EXPECT_EQ(*transactions, 1);
    EXPECT_EQ(node({1}).attribute("align"), Json("right"));
    EXPECT_FALSE(block->keepMenuOpen());
    EXPECT_TRUE(state->canTap(QPointF(5, 5)));
    // The old menu pointer may no longer be valid, so the block is hovered again and the icon is
    // read from the menu it has now.
    test::pointerEnters(block);
    ASSERT_TRUE(block->menu());
    EXPECT_EQ(qobject_cast<ImageBlockMenu*>(block->menu())->alignButton()->iconPath(),
              "assets/icons/16x/align_right.svg");
    test::pointerLeaves(block);
    EXPECT_EQ(block->menu(), nullptr) << "the next pointer exit hides the menu";
}

TEST_F(ImageBlockComponentTest, CopyLinkSignsTheKeyForADay)
{
    struct Case {
        QString url;
        QString path;
    };
    // A full address loses its scheme and host and keeps its path as the key; a bare key is used
    // as it is. Both end up under the storage's own address.
    const std::vector<Case> cases = {
        {"https://cdn.example/a/b.png", "/a/b.png"},
        {"u1/k.png", "/u1/k.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // The toasts outlive the page, so the first case's message would otherwise end the second
        // case's wait at once.
        storage.toasts->successes.clear();
        openImagePage(imageWithUrl(c.url, R"(,"width":200)"));
        test::pointerEnters(imageBlock({0}));
        auto* menu = qobject_cast<ImageBlockMenu*>(imageBlock({0})->menu());
        ASSERT_TRUE(menu);
        // A known text, so that a link that was never copied shows up as a mismatch below.
        QGuiApplication::clipboard()->setText("before");
        tapButton(menu->copyButton()->button());
        ASSERT_TRUE(test::pumpUntil([&] { return !storage.toasts->successes.isEmpty(); }));
        EXPECT_EQ(storage.toasts->successes, QStringList{"图片链接已复制到剪贴板，有效期为 24 小时"});
        const QUrl copied(QGuiApplication::clipboard()->text());
        // The query carries the signature and expiry, so it is removed before the address is
        // compared.
        EXPECT_EQ(copied.toString(QUrl::RemoveQuery), server.baseUrl() + c.path);
        const qint64 expires = QUrlQuery(copied).queryItemValue("Expires").toLongLong();
        // A day is 86400 seconds, and the clock counts milliseconds, hence the division. The
        // comparison can be exact because the fake clock stands still between the click and this
        // line.
        EXPECT_EQ(expires, storage.clock->nowMs() / 1000 + 86400);
    }
    // All slashes between host and key are dropped, two in this address.
    EXPECT_EQ(imageLinkObjectKey("http://cdn.example//x/y.png"), "x/y.png");
}

TEST_F(ImageBlockComponentTest, CopyLinkThatCannotBeSignedSaysSoAndLeavesTheClipboard)
{
    // A user record without the storage settings: no address can be signed.
    storage.storeUser(R"({"uuid":"u1","token":"tok-1"})");
    openImagePage(imageWithUrl("u1/k.png", R"(,"width":200)"));
    test::pointerEnters(imageBlock({0}));
    auto* menu = qobject_cast<ImageBlockMenu*>(imageBlock({0})->menu());
    ASSERT_TRUE(menu);
    // Marks the clipboard, so the last check can tell that a failed copy did not touch it.
    QGuiApplication::clipboard()->setText("before");
    tapButton(menu->copyButton()->button());
    ASSERT_TRUE(test::pumpUntil([&] { return !storage.toasts->errors.isEmpty(); }));
    EXPECT_EQ(storage.toasts->errors, QStringList{QString::fromUtf8(kImageLinkFailedMessage)});
    EXPECT_TRUE(storage.toasts->successes.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

TEST_F(ImageBlockComponentTest, DeleteRemovesTheBlockAndLeavesNoSelection)
{
    const QString file = pictureFile("a.png");
    openImagePage(paragraphJson("a") + "," + imageWithUrl(file, R"(,"width":200)") + "," + paragraphJson("b"), true,
                  {640, 420});
    // Puts a caret in the first paragraph, so that the empty selection at the end is the work of
    // the deletion and not just the starting state.
    state->setSelection(Selection::collapsed({{0}, 1}));
    test::pointerEnters(imageBlock({1}));
    auto* menu = qobject_cast<ImageBlockMenu*>(imageBlock({1})->menu());
    ASSERT_TRUE(menu);
    const auto transactions = countTransactions();
    tapButton(menu->deleteButton()->button());
    test::processPendingEvents();
    EXPECT_EQ(*transactions, 1);
    // Both neighbours stay as they were and in order, with no empty paragraph left where the image
    // stood.
    EXPECT_EQ(blocks(), paragraphJson("a") + "," + paragraphJson("b"));
    EXPECT_EQ(selection(), std::nullopt);
}

TEST_F(ImageBlockComponentTest, AnotherAddressIsLoadedWhenTheNodeChanges)
{
    // The two pictures differ in size, so the image size alone tells which one is showing.
    const QString red = pictureFile("red.png", {40, 30}, Qt::red);
    const QString green = pictureFile("green.png", {20, 30}, Qt::green);
    openImagePage(imageWithUrl(red, R"(,"width":200)"));
    ASSERT_EQ(settled({0}), ResizableImageView::image);
    // Kept only to compare addresses later: a new url must reach the existing view instead of
    // having a new one built.
    ResizableImage* shown = picture({0});
    Transaction change;
    change.updateAttributesAtPath({0}, Json{{"url", green.toStdString()}});
    state->apply(std::move(change));
    // Waits for the size and not through settled(), because the view is already out of its loading
    // state from the first picture.
    ASSERT_TRUE(test::pumpUntil([&] { return picture({0})->image().size() == QSize(20, 30); }));
    EXPECT_EQ(picture({0}), shown) << "the same view loads the new address";
    ASSERT_TRUE(state->undo());
    ASSERT_TRUE(test::pumpUntil([&] { return picture({0})->image().size() == QSize(40, 30); }));
}

TEST_F(ImageBlockComponentTest, APictureArrivingAfterItsAddressChangedIsNotShown)
{
    // The user undoes a slow picture's insert of another address, or the node is
    // given another while its first picture downloads.
    auto gate = std::make_shared<test::ReplyGate>();
    const QByteArray slow = test::pngOf(Qt::red, {40, 30});
    // Holds the first reply until the gate opens. The second picture is served in the meantime,
    // which makes the older download finish last.
    server.handle("GET", "/u1/first.png", [gate, slow](const test::RecordedRequest&) {
        gate->wait();
        return test::Reply::text(slow.toStdString(), 200, "image/png");
    });
    server.reply("GET", "/u1/second.png",
                 test::Reply::text(test::pngOf(Qt::green, {20, 30}).toStdString(), 200, "image/png"));
    openImagePage(imageWithUrl("https://cdn.example/u1/first.png", R"(,"width":200)"));
    // The first download has to be at the server before the address changes; otherwise there would
    // be no late picture to turn away.
    ASSERT_TRUE(server.waitForRequestsTo("/u1/first.png", 1));
    Transaction change;
    change.updateAttributesAtPath({0}, Json{{"url", "https://cdn.example/u1/second.png"}});
    state->apply(std::move(change));
    ASSERT_TRUE(test::pumpUntil([&] { return picture({0})->image().size() == QSize(20, 30); }));
    // Starts after the second picture is shown, so the console holds only what the late arrival
    // causes.
    test::ConsoleCapture console;
    gate->open();
    // The first download ends (the cache keeps it for later) and shows nothing.
    ASSERT_TRUE(test::pumpUntil([&] {
        return console.texts().contains(
            QStringLiteral("图像地址已更换，旧图不再显示: https://cdn.example/u1/first.png"));
    }));
    // Read after the console line, when the late picture has been dealt with; any sooner and the
    // check could pass before it arrived.
    EXPECT_EQ(picture({0})->image().size(), QSize(20, 30));
    EXPECT_EQ(picture({0})->view(), ResizableImageView::image);
}

TEST_F(ImageBlockComponentTest, TheSelectionBoxIsThePicture)
{
    const QString file = pictureFile("a.png", {80, 60});
    openImagePage(imageWithUrl(file, R"(,"width":200,"align":"right")"));
    ASSERT_EQ(settled({0}), ResizableImageView::image);
    ImageBlockComponent* block = imageBlock({0});
    const QRectF box = block->selectionBox();
    // 200 wide with the 80 by 60 shape gives 150 high; the box leaves out the empty space beside
    // the picture.
    EXPECT_EQ(box.size(), QSizeF(200, 150));
    // The block's width cancels out, leaving the right edge of the picture's widget, which a
    // right-aligned picture touches.
    EXPECT_EQ(box.right(), block->width() - (block->width() - picture({0})->geometry().right() - 1));
    state->setSelectionType(SelectionType::block);
    // Start and end are the same position; with the block selection type this still selects the
    // whole image, and its one rectangle is the selection box.
    state->updateSelectionWithReason(Selection{{{0}, 0}, {{0}, 0}});
    EXPECT_EQ(block->selectionRects(), QList<QRectF>{box});
}

} // namespace
} // namespace mofan

namespace mofan {
namespace {

TEST_F(ImageBlockComponentTest, ABlockGoingWithItsPopoverOpenLetsTapsThroughAgain)
{
    const QString file = pictureFile("a.png");
    openImagePage(paragraphJson("text") + "," + imageWithUrl(file, R"(,"width":200)"));
    ASSERT_EQ(settled({1}), ResizableImageView::image);
    test::pointerEnters(imageBlock({1}));
    auto* menu = qobject_cast<ImageBlockMenu*>(imageBlock({1})->menu());
    ASSERT_TRUE(menu);
    tapButton(menu->alignButton()->button()->button());
    ASSERT_FALSE(state->canTap(QPointF(5, 5)));
    // Takes the page away with no choice made and no pointer exit, so only the teardown of the
    // widgets can allow taps again. The state belongs to the fixture and outlives the frame, which
    // is why it can still be asked; block and menu pointers are no longer valid.
    frame.reset();
    test::processPendingEvents();
    EXPECT_TRUE(state->canTap(QPointF(5, 5)));
}

} // namespace
} // namespace mofan

namespace mofan {
namespace {

TEST_F(ImageBlockComponentTest, TheHandlesShowTheirBarsWhileThePointerIsOverThePicture)
{
    const QString file = pictureFile("a.png", {80, 60});
    openImagePage(imageWithUrl(file, R"(,"width":200,"align":"left")"));
    ASSERT_EQ(settled({0}), ResizableImageView::image);
    ResizableImage* image = picture({0});
    // Sends the move straight to the picture's widget with no button held, which makes it a hover
    // and not a drag. The point is in the widget's own coordinates.
    const auto moveTo = [image](QPointF point) {
        QMouseEvent move(QEvent::MouseMove, point, image->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(image, &move);
    };
    EXPECT_FALSE(image->rightHandle()->barShown());
    moveTo(image->imageBox().center());
    EXPECT_TRUE(image->pointerInside());
    EXPECT_TRUE(image->leftHandle()->barShown());
    EXPECT_TRUE(image->rightHandle()->barShown());
    // Each handle is set 5 pixels in from its edge. A picture from 0 to 200 has its right handle,
    // 5 wide, on columns 190 to 194, and its left handle starting at 5.
    EXPECT_EQ(image->rightHandle()->geometry().right() + 1, qRound(image->imageBox().right()) - 5);
    EXPECT_EQ(image->leftHandle()->geometry().left(), qRound(image->imageBox().left()) + 5);
    EXPECT_EQ(image->rightHandle()->width(), 5);
    EXPECT_EQ(image->rightHandle()->cursor().shape(), Qt::SizeHorCursor);
    // At the height of the picture but 40 pixels past its right edge: being inside the widget is
    // not enough, the pointer has to be within the image box.
    moveTo(QPointF(image->imageBox().right() + 40, 10));
    EXPECT_FALSE(image->rightHandle()->barShown()) << "beside the picture, not over it";
}

} // namespace
} // namespace mofan
