// The AI image block's result card: the picture through the image cache
// with its size and engine, the failures of loading, the prompt, the actions
// handed to the service, and the close button.
#include "ai_editing/image/ai_image_result_card.h"

#include "ai_editing/image/ai_image_views_fixture.h"
#include "kit/menu/tooltip_icon_button.h"
#include "support/console_capture.h"
#include "support/images.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace mofan;

namespace {

using Content = AiImageGeneratorBlockView::Content;

// Tests register a reply on the loopback server, open a block, show it in the editor and pump
// until loaded() holds. Everything below the block is reached through the fixture, so
// showInEditor() has to come before card().
class AiImageResultCardTest : public test::AiImageViewTest {
protected:
    std::string pictureAddress(const std::string& path = "/gen/cat.png") const
    {
        // The path has to match the one a test registers its reply under. The address is built at
        // run time from the server's own base URL.
        return server_.baseUrl().toStdString() + path;
    }
    // A completed block with the picture at `address`.
    void openCompleted(const std::string& address, Json more = Json::object())
    {
        Json attributes{{"status", "completed"}, {"resultImageUrl", address}, {"engineType", "huoshan"}};
        // The extra attributes are merged last, so a key given in `more` wins over the default
        // above it, while new keys such as "prompt" or "id" are added beside them.
        attributes.update(more);
        open(attributes);
    }
    // Looked up afresh on each call through the block, its component and its view, so it follows
    // the block when a test opens another document. It is null when there is no view to ask.
    AiImageResultCard* card() const { return view() ? view()->resultCard() : nullptr; }
    // True once the wait is over, whether it ended in a picture or in an error. Tests that expect
    // a picture have to check errorMessage() or the size as well.
    bool loaded() const { return card() && !card()->isLoading(); }
};

} // namespace

TEST_F(AiImageResultCardTest, ThePictureLoadsThroughTheCacheAndShowsItsOwnSize)
{
    const QByteArray png = test::pngOf(QColor(0x33, 0x99, 0xCC), QSize(1024, 1024));
    // The handler holds its own copies of the gate pointer and of the bytes. Waiting on the gate
    // keeps the answer back, which gives the test time to look at the card while it still loads.
    server_.handle("GET", "/gen/cat.png", [gate = gate, png](const test::RecordedRequest&) {
        gate->wait();
        return test::Reply::text(png.toStdString(), 200, "image/png");
    });
    openCompleted(pictureAddress(), Json{{"prompt", "一只猫"}});
    showInEditor();
    ASSERT_NE(card(), nullptr);
    // The cache has to be ready while the gate is still shut. The checks that follow describe a
    // card that waits for the server's answer and not for its cache.
    ASSERT_TRUE(test::pumpUntil([&] { return card()->isCacheReady(); }));
    EXPECT_TRUE(card()->isLoading());
    EXPECT_EQ(card()->bodyText(), "正在加载图片...");
    EXPECT_EQ(card()->header()->title(), "AI生图");
    EXPECT_EQ(card()->header()->closeButton()->tooltip()->message(), "关闭");
    EXPECT_EQ(card()->buttonLabels(), QStringList({"下载", "重新生成", "插入图片"}));

    gate->open();
    ASSERT_TRUE(test::pumpUntil([&] { return loaded(); }));
    // Runs the pending events and whatever is due on the fake clock now, so the frame has its
    // final geometry before it is measured.
    settle();
    EXPECT_EQ(card()->errorMessage(), "");
    ASSERT_TRUE(card()->imageSize().has_value());
    EXPECT_EQ(*card()->imageSize(), QSizeF(1024, 1024));
    // The card is narrower than the picture: the frame fits the card, the
    // badge still tells the picture's size.
    ASSERT_NE(card()->pictureFrame(), nullptr);
    // The host is 760 wide, so a picture of 1024 cannot be shown at full size. It is square, so
    // equal width and height show that the scaling kept its proportions.
    EXPECT_LT(card()->pictureFrame()->width(), 1024);
    EXPECT_EQ(card()->pictureFrame()->height(), card()->pictureFrame()->width());
    EXPECT_EQ(card()->sizeText(), "尺寸 1024 × 1024");
    EXPECT_EQ(card()->engineLabel(), "火山引擎");
    EXPECT_EQ(card()->shownPrompt(), "一只猫");
    // Exactly one request after everything has settled: neither the layout nor the scaling fetched
    // the picture again.
    EXPECT_EQ(server_.requestCount("/gen/cat.png"), 1u);
    // Looks for the picture's own fill colour in the grabbed pixels. A frame of the right size
    // that painted nothing would pass the checks above but not this one.
    EXPECT_TRUE(test::imageHasColor(card()->pictureFrame()->grab().toImage(), QColor(0x33, 0x99, 0xCC)));
}

TEST_F(AiImageResultCardTest, TheEngineLabelFollowsTheNodeAndAnUnknownOneReadsStepfun)
{
    server_.reply("GET", "/gen/cat.png", test::Reply::text(test::pngOf(Qt::red).toStdString(), 200, "image/png"));
    struct Case {
        Json engine;
        QString label;
    };
    // The last two rows cover the fallback: a name that is neither huoshan nor stepfun, and a JSON
    // null where a string is expected. Both read as the stepfun label.
    const Case cases[] = {
        {"huoshan", "火山引擎"},
        {"stepfun", "阶跃星辰"},
        {"dalle", "阶跃星辰"},
        {nullptr, "阶跃星辰"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine.dump());
        // Each round replaces the host and the document, so loaded() and card() speak of this
        // round's card and not of the one before.
        open(Json{{"status", "completed"}, {"resultImageUrl", pictureAddress()}, {"engineType", c.engine}});
        showInEditor();
        ASSERT_TRUE(test::pumpUntil([&] { return loaded(); }));
        EXPECT_EQ(card()->engineLabel(), c.label);
        EXPECT_EQ(card()->sizeText(), "尺寸 8 × 8");
        // No prompt, no prompt section.
        EXPECT_EQ(card()->shownPrompt(), "");
        EXPECT_EQ(card()->findChild<QWidget*>("aiImageResultPrompt"), nullptr);
    }
}

TEST_F(AiImageResultCardTest, EachFailureOfLoadingEndsTheWaitWithItsReason)
{
    // Status and content type both claim a picture, so this case can only fail when the bytes are
    // decoded.
    server_.reply("GET", "/gen/broken.png", test::Reply::text("this is no picture", 200, "image/png"));
    struct Case {
        const char* name;
        std::string address;
        QString error; // its start
    };
    // The empty address has a complete message of its own. The other two share a prefix that the
    // reason follows, which is why only the start is compared. No reply is registered for
    // missing.png.
    const Case cases[] = {
        {"empty address", "", "图片URL为空"},
        {"not a picture", pictureAddress("/gen/broken.png"), "图片加载失败: "},
        {"missing picture", pictureAddress("/gen/missing.png"), "图片加载失败: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew in each round and before the block opens, so it is listening when the load
        // fails and holds no line from an earlier case.
        test::ConsoleCapture console;
        openCompleted(c.address);
        showInEditor();
        ASSERT_NE(card(), nullptr);
        ASSERT_TRUE(test::pumpUntil([&] { return loaded(); }));
        EXPECT_TRUE(card()->errorMessage().startsWith(c.error)) << card()->errorMessage().toStdString();
        EXPECT_EQ(card()->bodyText(), card()->errorMessage());
        EXPECT_EQ(card()->pictureFrame(), nullptr);
        EXPECT_FALSE(card()->imageSize().has_value());
        // The actions stay.
        EXPECT_EQ(card()->buttonLabels(), QStringList({"下载", "重新生成", "插入图片"}));
        // For a real address the message must be longer than its prefix, so a reason has to follow
        // it, and the same text must reach the console. The empty address is left out because its
        // expected text is already the whole message.
        if (!c.address.empty()) {
            EXPECT_GT(card()->errorMessage().size(), c.error.size());
            EXPECT_TRUE(console.texts().contains(card()->errorMessage()));
        }
    }
}

TEST_F(AiImageResultCardTest, TheButtonsRunTheServicesActions)
{
    server_.reply("GET", "/gen/cat.png", test::Reply::text(test::pngOf(Qt::red).toStdString(), 200, "image/png"));
    server_.replyJson("POST", test::kAiImageViewsCreatePath,
                      ok(Json{{"id", "r2"}, {"image_id", "i"}, {"prompt", "猫"}, {"status", "pending"}}));

    // Download: into the folder the user picks.
    QTemporaryDir folder;
    picker->folder = folder.path();
    // The block starts with the id r1, so the later change to r2 can only come from the reply to
    // the create request.
    openCompleted(pictureAddress(), Json{{"prompt", "猫"}, {"id", "r1"}});
    showInEditor();
    ASSERT_TRUE(test::pumpUntil([&] { return loaded(); }));
    QTest::mouseClick(card()->button("下载"), Qt::LeftButton);
    // The toast is the sign that the download has ended; looking for the file before it could come
    // too early. The file takes the last part of the address, so /gen/cat.png is saved as cat.png.
    ASSERT_TRUE(test::pumpUntil([&] { return !toasts->successes.isEmpty(); }));
    EXPECT_EQ(toasts->successes, QStringList{"下载成功"});
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath("cat.png")));

    // Regenerate: back to the input view, then the new task's view.
    QTest::mouseClick(card()->button("重新生成"), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return attributeText("id") == "r2"; }));
    settle();
    // The server answered "pending", yet the block stores "generating". The old picture's address
    // has to go too, and the view follows the new status.
    EXPECT_EQ(attributeText("status"), "generating");
    EXPECT_FALSE(block()->attributes().contains("resultImageUrl"));
    EXPECT_EQ(view()->content(), Content::generating);

    // Insert: an image block takes the AI block's place.
    openCompleted(pictureAddress());
    showInEditor();
    ASSERT_TRUE(test::pumpUntil([&] { return loaded(); }));
    QTest::mouseClick(card()->button("插入图片"), Qt::LeftButton);
    // The path {1} is the place between "a" and "b". The node is read directly because block()
    // returns null as soon as the type there is no longer the AI block's.
    ASSERT_TRUE(test::pumpUntil([&] { return editor->getNodeAtPath({1})->type() == "image"; }));
    EXPECT_EQ(readText(editor->getNodeAtPath({1})->attributes(), "url").toStdString(), pictureAddress());
}

TEST_F(AiImageResultCardTest, CloseRemovesTheBlockInOneTransaction)
{
    server_.reply("GET", "/gen/cat.png", test::Reply::text(test::pngOf(Qt::red).toStdString(), 200, "image/png"));
    openCompleted(pictureAddress());
    showInEditor();
    ASSERT_TRUE(test::pumpUntil([&] { return loaded(); }));
    QTest::mouseClick(card()->header()->closeButton()->button(), Qt::LeftButton);
    // open() sets the counter to zero, so this counts the close alone. Being one transaction, it
    // is taken back by the single undo below.
    EXPECT_EQ(transactions, 1);
    EXPECT_EQ(block(), nullptr);
    EXPECT_EQ(test::blocksOf(*editor),
              test::paragraphBlockJson(test::insertJson("a")) + "," + test::paragraphBlockJson(test::insertJson("b")));
    editor->undo();
    ASSERT_NE(block(), nullptr);
}

TEST_F(AiImageResultCardTest, AFailedCloseSaysSoAndLeavesTheDocumentAsItIs)
{
    server_.reply("GET", "/gen/cat.png", test::Reply::text(test::pngOf(Qt::red).toStdString(), 200, "image/png"));
    openCompleted(pictureAddress());
    const std::string before = test::blocksOf(*editor);
    // A card whose block is not (or no longer) the document's.
    const auto gone = Node::create("ai_image_generator", block()->attributes());
    // The host owns this card. showInEditor() is not called here, so the fixture's `widget` is
    // still null and view() or card() must not be used in this test.
    auto* shown = new AiImageResultCard(*gone, editor, service, host.get());
    test::showActive(host.get());
    // Capturing starts after the card is shown, so the message found below comes from the click.
    test::ConsoleCapture console;
    QTest::mouseClick(shown->header()->closeButton()->button(), Qt::LeftButton);
    EXPECT_TRUE(console.texts().contains("删除节点失败: 节点不在文档中"));
    EXPECT_EQ(transactions, 0);
    EXPECT_EQ(test::blocksOf(*editor), before);
}
