// The detail panel as the user sees it for no, one and several selected
// files, and the measured size of a picture: known, unreadable or late.
#include "files/views/resource_detail_panel.h"

#include "files/views/files_view_test_env.h"


using namespace mofan;
using mofan::test::pumpUntil;

namespace {

// Works one lazily built panel against a loopback server. Tests select resources, let events run,
// then compare the texts the panel reports showing.
class ResourceDetailPanelTest : public mofan::test::FilesViewTest {
protected:
    // Builds the panel on the first call and returns the same one afterwards. resolutionShown()
    // reads panel_ directly, so a test has to call this first.
    ResourceDetailPanel* panel()
    {
        if (!panel_) {
            panel_ = new ResourceDetailPanel(cacheManager_, &window_);
            panel_->resize(300, 700);
            window_.show();
        }
        return panel_;
    }
    QString resolutionShown() const
    {
        // The panel's texts come as a flat list in which a value follows its label, so the size is
        // the entry right after "尺寸". A missing label, or one with nothing behind it, gives a null
        // string.
        const QStringList texts = panel_->shownTexts();
        const qsizetype at = texts.indexOf("尺寸");
        return at < 0 || at + 1 >= texts.size() ? QString() : texts[at + 1];
    }

    ResourceDetailPanel* panel_ = nullptr;
};

} // namespace

TEST_F(ResourceDetailPanelTest, AHintOneFilesDetailsOrTheCountOfSeveral)
{
    EXPECT_EQ(panel()->shownTexts(), QStringList{"单击素材即可查看信息"});

    // Named like a picture, but the server files it as a document.
    const UserResource doc = resource("3", "pdf", "a.png", 1536);
    panel()->setSelection({doc});
    const QStringList one = panel()->shownTexts();
    EXPECT_TRUE(one.contains("a.png"));
    // Taking two entries from the label on checks that the value stands directly behind it: 1536 /
    // 1024 = 1.5.
    EXPECT_EQ(one.mid(one.indexOf("文件大小"), 2), (QStringList{"文件大小", "1.5 KB"}));
    EXPECT_TRUE(one.contains("创建日期"));
    EXPECT_FALSE(one.contains("尺寸")) << "only pictures get a size row";
    EXPECT_TRUE(one.contains("删除") && one.contains("下载"));

    panel()->setSelection({doc, resource("4", "image", "", 512), resource("5", "word", "", 1024)});
    const QStringList many = panel()->shownTexts();
    EXPECT_TRUE(many.contains("已选择 3 个文件"));
    // 1536 + 512 + 1024 = 3072 bytes, which is 3.0 KB.
    EXPECT_TRUE(many.contains("总大小: 3.0 KB"));
    EXPECT_TRUE(many.contains("删除") && many.contains("下载"));

    panel()->setSelection({});
    EXPECT_EQ(panel()->shownTexts(), QStringList{"单击素材即可查看信息"});
}

TEST_F(ResourceDetailPanelTest, APicturesSizeIsMeasuredOnceOrUnknownWhenUnreadable)
{
    servePicture("1", QSize(1920, 1080));
    // File 2 arrives with status 200 and an image type but a body that is no picture, while file 3
    // fails with 404. Both have to end in the same "未知".
    server_.reply("GET", "/files/2", test::Reply::text("not a picture", 200, "image/png"));
    server_.reply("GET", "/files/3", test::Reply::empty(404));
    const struct {
        const char* id;
        const char* shown;
    } cases[] = {{"1", "1920×1080"}, {"2", "未知"}, {"3", "未知"}};
    for (const auto& c : cases) {
        panel()->setSelection({resource(c.id)});
        // Checked before pumpUntil lets events run, so the loading text is what the selection
        // itself puts up.
        EXPECT_EQ(resolutionShown(), "加载中...") << c.id;
        ASSERT_TRUE(pumpUntil([&] { return resolutionShown() != "加载中..."; })) << c.id;
        EXPECT_EQ(resolutionShown(), QString::fromUtf8(c.shown)) << c.id;
    }

    // Shown again, the known text comes at once.
    panel()->setSelection({});
    // No events are pumped between this selection and the check, so a size that had to be fetched
    // again would still read "加载中...".
    panel()->setSelection({resource("1")});
    EXPECT_EQ(resolutionShown(), "1920×1080");
}

TEST_F(ResourceDetailPanelTest, APictureThatTakesTenSecondsIsUnknown)
{
    test::ReplyGate gate;
    const std::shared_future<void> released = gate.waiter();
    const QByteArray png = test::pngOf(Qt::red, QSize(640, 480));
    // The handler holds its reply until the gate opens. It captures the future and the picture
    // bytes by value, so it does not lean on the test's locals.
    server_.handle("GET", "/files/7", [released, png](const test::RecordedRequest&) {
        released.wait();
        return test::Reply::text(png.toStdString(), 200, "image/png");
    });
    panel()->setSelection({resource("7")});
    // The clock may move only once the request has arrived, so that the time-out meets a load that
    // is really under way.
    ASSERT_TRUE(server_.waitForRequestsTo("/files/7", 1));
    // Stops one millisecond short of the limit, where the text must still be the loading one; the
    // next single millisecond tips it.
    storage_.clock->advance(ResourceDetailPanel::kResolutionTimeoutMs - 1);
    EXPECT_EQ(resolutionShown(), "加载中...");
    storage_.clock->advance(1);
    EXPECT_EQ(resolutionShown(), "未知");

    // Now the valid 640×480 picture is let go, too late to replace the text.
    gate.open();
    test::processPendingEvents();
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount() >= 1; }));
    EXPECT_EQ(resolutionShown(), "未知") << "the time-out decided";
}
