// A finished long text and the pieces it is made of: the pictures of its
// placeholders by status (generating, failed, loaded, broken), parts that
// are neither text nor picture, the reasoning of a reasoning model with its
// fold, the poll of pictures still to come with what follows its end, the
// agents market's placeholders that are never polled, and the height report.
#include "instant_creation/output/views/long_text_output.h"

#include "instant_creation/output/output_views_env.h"
#include "instant_creation/output/views/output_pieces.h"
#include "instant_creation/output/views/output_text_views.h"
#include "instant_creation/output/views/result_action_bar.h"

#include "instant_creation/engine/services/image_status_poller.h"

#include "kit/menu/tooltip_icon_button.h"
#include "support/console_capture.h"
#include "support/images.h"

#include <QDesktopServices>
#include <QUrl>

#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// The test that expects no polling and the test that scripts a poll reply share this path, so a
// count of zero in the one speaks of the same endpoint that is seen to be asked in the other.
constexpr char kImageStatusPath[] = "/api/v1/ai/check-image-status";

// The row's own id gets a "row-" prefix and so differs from imageId: for "1" the row is "row-1"
// and the image id "1". It is the image id that the placeholder carries and the poll sends.
// Without a url argument the field stays null.
TDWIMAiRagCreationImage longTextImage(const QString& id, const QString& status, Nullable<QString> url = {})
{
    TDWIMAiRagCreationImage image;
    image.id = QStringLiteral("row-") + id;
    image.imageId = id;
    image.prompt = QStringLiteral("提示") + id;
    image.status = status;
    image.url = std::move(url);
    return image;
}

class LongTextOutputTest : public OutputViewsEnv {
protected:
    // Hands the view back once it reports ready, so a test can read its parts and poller at once.
    // With no creation given, the text comes from the chunks alone. The readiness check is an
    // EXPECT because gtest's ASSERT macros need a function returning void; after a timeout the
    // test goes on with a view that is not ready.
    LongTextOutput* output(QList<TextChunkEvent> chunks, Nullable<TDWIMAiRagCreation> creation = {},
                           const QString& model = QStringLiteral("DeepSeek-V3"))
    {
        TDWIMAiCardCallRecord record = callRecord(QStringLiteral("rec-1"), "[]");
        // The model argument reaches the view only through this raw request, and the reasoning
        // tests depend on it. It is pasted into the JSON unescaped, so a name with a quote or a
        // backslash would spoil the text.
        record.rawRequest =
            QStringLiteral(R"({"card_id":"c1","raw_text":"","inputs":{"model":"%1"},"response_mode":"streaming","user":"u1"})")
                .arg(model);
        OutputViewServices s = services();
        // Views made in the same test append to the same list, so a test about heights has to
        // clear it at the point from which it wants to count.
        s.longTextHeightListener = [this](int height) { heights_ << height; };
        auto* view = shown(new LongTextOutput({.textChunks = std::move(chunks),
                                               .record = record,
                                               .creation = std::move(creation),
                                               .services = s}));
        EXPECT_TRUE(pumpUntil([&] { return view->isReady(); }));
        return view;
    }
    // Makes one event for each string, in order. Passing a text as two strings lets a tag open in
    // one chunk and close in the next.
    static QList<TextChunkEvent> chunks(std::initializer_list<QString> texts)
    {
        QList<TextChunkEvent> list;
        for (const QString& text : texts) {
            TextChunkEvent chunk;
            chunk.data.text = text;
            list << chunk;
        }
        return list;
    }
    static OutputPartsList* partsOf(const Json& parts)
    {
        return new OutputPartsList(parts, true, {}, nullptr);
    }

    // Reported heights in order of arrival; the last one is the current one.
    QList<int> heights_;
};

} // namespace

TEST_F(LongTextOutputTest, EachStatusOfAPictureShowsItsFace)
{
    // The fourth field is the error text: "f" has one and "g" has none, which is what makes their
    // shown lines differ. The key "n" has no entry, so the first placeholder stands for a picture
    // nothing is known about.
    ImageInfoMap statuses;
    statuses.insert(QStringLiteral("f"), ImageInfo{"f", "雨", {}, QStringLiteral("x"), ImageStatus::failed});
    statuses.insert(QStringLiteral("g"), ImageInfo{"g", "云", {}, {}, ImageStatus::failed});
    statuses.insert(QStringLiteral("p"), ImageInfo{"p", "风", {}, {}, ImageStatus::processing});
    const Json parts = Json::array({Json{{"type", "image_prompt"}, {"key", "n"}, {"prompt", "山"}},
                                    Json{{"type", "image_prompt"}, {"key", "p"}, {"prompt", "风"}},
                                    Json{{"type", "image_prompt"}, {"key", "f"}, {"prompt", "雨"}},
                                    Json{{"type", "image_prompt"}, {"key", "g"}, {"prompt", "云"}}});
    auto* list = shown(new OutputPartsList(parts, true, statuses, nullptr));
    const std::vector<GeneratedImageItem*> items = list->imageItems();
    // The items are indexed up to 3 below, so a wrong count must end the test here instead of
    // reading past the vector.
    ASSERT_EQ(items.size(), 4u);

    // No entry: generating for ever; processing alike.
    EXPECT_EQ(items[0]->face(), GeneratedImageItem::Face::generating);
    EXPECT_EQ(shownTexts(items[0]), (QStringList{"正在生成图片...", "山"}));
    EXPECT_EQ(items[1]->face(), GeneratedImageItem::Face::generating);
    EXPECT_EQ(items[2]->face(), GeneratedImageItem::Face::failed);
    EXPECT_EQ(shownTexts(items[2]), (QStringList{"图片生成失败", "错误信息: x", "雨"}));
    EXPECT_EQ(shownTexts(items[3]), (QStringList{"图片生成失败", "云"})) << "no reason, no reason line";
}

TEST_F(LongTextOutputTest, AFinishedPictureLoadsOrShowsItCouldNot)
{
    // Both pictures carry the status success, so the download alone decides the face: bytes that
    // decode as a PNG give picture, the 404 gives broken.
    server_.reply("GET", "/img/ok.png", Reply::text(pngOf(Qt::red).toStdString(), 200, "image/png"));
    server_.reply("GET", "/img/gone.png", Reply::empty(404));
    ImageInfoMap statuses;
    statuses.insert(QStringLiteral("a"),
                    ImageInfo{"a", "红", server_.baseUrl() + QStringLiteral("/img/ok.png"), {}, ImageStatus::success});
    statuses.insert(QStringLiteral("b"),
                    ImageInfo{"b", "无", server_.baseUrl() + QStringLiteral("/img/gone.png"), {}, ImageStatus::success});
    auto* list = shown(new OutputPartsList(Json::array({Json{{"type", "image_prompt"}, {"key", "a"}, {"prompt", "红"}},
                                                        Json{{"type", "image_prompt"}, {"key", "b"}, {"prompt", "无"}}}),
                                           true, statuses, nullptr));
    const std::vector<GeneratedImageItem*> items = list->imageItems();
    ASSERT_EQ(items.size(), 2u);
    // The two downloads may finish in either order, so one condition waits for both faces.
    ASSERT_TRUE(pumpUntil([&] {
        return items[0]->face() == GeneratedImageItem::Face::picture && items[1]->face() == GeneratedImageItem::Face::broken;
    }));
    EXPECT_EQ(shownTexts(items[0]), QStringList{"红"}) << "the prompt under the picture";
}

TEST_F(LongTextOutputTest, TextsShowAsTextAndOtherPartsShowNothing)
{
    // The chart object and the bare number leave no empty text behind: four entries give two shown
    // texts, in their original order.
    auto* list = shown(partsOf(Json::array({"第一段", Json{{"type", "chart"}, {"key", "c"}}, 5, "第二段"})));
    EXPECT_EQ(shownTexts(list), (QStringList{"第一段", "第二段"}));
    EXPECT_TRUE(list->imageItems().empty());
    list->setMarkdown(false);
    // Counted with no turn of the event loop after the switch, so the Markdown views must have
    // left the child tree by the time setMarkdown returns; merely scheduling their deletion would
    // still leave them to be found.
    EXPECT_EQ(list->findChildren<PlainTextView*>().size(), 2);
    EXPECT_TRUE(list->findChildren<MarkdownTextView*>().isEmpty());
}

TEST_F(LongTextOutputTest, InTheAgentsMarketAPlaceholderGeneratesForEverAndIsNeverPolled)
{
    // The one chunk splits into text, picture and text. The picture shows two lines of its own,
    // its state and its prompt, which makes the four texts expected below.
    LongTextOutput* view = output(chunks({QStringLiteral("开头[type:image,id:9,prompt:一只猫]结尾")}));
    const std::vector<GeneratedImageItem*> items = view->partsList()->imageItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->face(), GeneratedImageItem::Face::generating);
    EXPECT_EQ(shownTexts(view->partsList()), (QStringList{"开头", "正在生成图片...", "一只猫", "结尾"}));
    EXPECT_FALSE(view->poller().isRunning());
    // Three poll intervals pass on the test clock, and the pending events then give a request time
    // to reach the server. Without both steps a count of zero would prove nothing.
    clock().advance(ImageStatusPoller::kPollIntervalMs * 3);
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kImageStatusPath), 0u);
    // The action bar receives the text with its placeholder still in it; the placeholder is
    // dropped later, when the text is copied.
    EXPECT_EQ(view->actionBar()->content(), QStringLiteral("开头[type:image,id:9,prompt:一只猫]结尾"));
}

TEST_F(LongTextOutputTest, PicturesStillToComeArePolledAndTheirEndReloadsPointsAndTheCreation)
{
    TDWIMAiRagCreation creation;
    creation.id = QStringLiteral("42");
    creation.outputText = QStringLiteral("甲[type:image,id:1,prompt:山]乙[type:image,id:2,prompt:水]");
    // Image 1 is still to come and image 2 has already ended, so both get a status entry but only
    // "1" belongs in the poll request.
    creation.images = QList<TDWIMAiRagCreationImage>{longTextImage("1", "pending"),
                                                     longTextImage("2", "failed")};
    // The reply ends image 1 as failed, with a null address and a reason. As image 2 had failed
    // before, this single reply leaves nothing pending, which stops the poller and sets off the
    // two reloads.
    server_.replyJson("POST", kImageStatusPath,
                      ok({{"status_list", Json::array({Json{{"image_id", "1"},
                                                             {"status", "failed"},
                                                             {"image_url", nullptr},
                                                             {"error_message", "超时"}}})}}));
    server_.replyJson("GET", PointsBloc::kBalancePath.toStdString(), ok({{"power", 10}}));
    LongTextOutput* view = output(chunks({QStringLiteral("不用的块")}), creation);
    EXPECT_EQ(view->content().text, *creation.outputText) << "the creation's text wins over the chunks";
    ASSERT_EQ(view->statuses().size(), 2);
    ASSERT_TRUE(view->poller().isRunning());

    // The poll waits for a full interval on the test clock, so no request is expected until the
    // clock is moved.
    clock().advance(ImageStatusPoller::kPollIntervalMs);
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kImageStatusPath) == 1; }));
    EXPECT_EQ(server_.requestsTo(kImageStatusPath).front().json(),
              (Json{{"image_ids", Json::array({"1"})}, {"rag_creation_id", "42"}}));
    // These pointers are used while the reply is still being waited for, so a picture has to
    // change its face in place; a list that rebuilt its items would leave them dangling.
    const std::vector<GeneratedImageItem*> items = view->partsList()->imageItems();
    ASSERT_TRUE(pumpUntil([&] { return items[0]->face() == GeneratedImageItem::Face::failed; }));
    // A child added to a shown widget shows on a later turn of the event loop.
    EXPECT_TRUE(pumpUntil([&] { return shownTexts(items[0]).contains(QStringLiteral("错误信息: 超时")); }));

    // Nothing left to come: the balance and the open creation are asked again.
    ASSERT_TRUE(pumpUntil([&] {
        // The two reloads may arrive in either order. Exact counts of one also catch a reload that
        // is sent twice.
        return server_.requestCount(PointsBloc::kBalancePath.toStdString()) == 1 && server_.requestCount(kDetailPath) == 1;
    }));
    EXPECT_FALSE(view->poller().isRunning());
}

TEST_F(LongTextOutputTest, AReasoningModelsReasoningFoldsAndTheHeightIsReported)
{
    // The details block opens in the first chunk and closes in the second, so the reasoning can
    // only be separated once the chunks are joined: "先想" goes to the panel and "正文" stays as the
    // content.
    LongTextOutput* view = output(
        chunks({QStringLiteral("<details><summary>Thinking...</summary>先想"), QStringLiteral("</details>正文")}), {},
        QStringLiteral("DeepSeek-R1"));
    ASSERT_NE(view->thinkingPanel(), nullptr);
    EXPECT_EQ(view->content().text, QStringLiteral("正文"));
    EXPECT_TRUE(shownTexts(view->thinkingPanel()).contains(QStringLiteral("先想")));

    // The panel starts unfolded, so a single click folds it: the reasoning gives way to the line
    // saying that it is folded.
    QTest::mouseClick(view->thinkingPanel()->toggleButton()->button(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(view->isThinkingExpanded());
    EXPECT_TRUE(shownTexts(view->thinkingPanel()).contains(QStringLiteral("已折叠思考过程")));
    EXPECT_FALSE(shownTexts(view->thinkingPanel()).contains(QStringLiteral("先想")));

    // Dropping the earlier reports means the last entry must come from after the fold. The report
    // may be delayed, so events are pumped and the clock moved before the list is read.
    heights_.clear();
    processPendingEvents();
    clock().advance(100);
    ASSERT_FALSE(heights_.isEmpty());
    EXPECT_EQ(heights_.back(), view->height());

    // Another model keeps the reasoning in the text.
    LongTextOutput* plain = output(chunks({QStringLiteral("<details><summary>Thinking...</summary>先想</details>正文")}));
    // The text is the same but the model is the helper's default, so it is the model and not the
    // tag that decides whether there is a panel.
    EXPECT_EQ(plain->thinkingPanel(), nullptr);
}

TEST_F(LongTextOutputTest, TheMarkdownSwitchTurnsTextsAndReasoningToPlainText)
{
    LongTextOutput* view = output(chunks({QStringLiteral("<details><summary>Thinking...</summary>想</details># 标题")}),
                                  {}, QStringLiteral("DeepSeek-R1"));
    EXPECT_FALSE(view->findChildren<MarkdownTextView*>().isEmpty());
    // The click goes to the bar's button, so this also covers the path from the bar back to the
    // view that owns it.
    QTest::mouseClick(view->actionBar()->viewToggleButton()->button(), Qt::LeftButton);
    EXPECT_FALSE(view->isMarkdown());
    // The search starts at the whole view and so takes in the reasoning panel as well as the parts
    // list.
    EXPECT_TRUE(view->findChildren<MarkdownTextView*>().isEmpty());
    // Plain text keeps the "# " that Markdown would have turned into a heading.
    EXPECT_EQ(view->partsList()->findChildren<PlainTextView*>().front()->text(), QStringLiteral("# 标题"));
}

namespace {

// Records the addresses handed to the system's opener.
class OutputOpenedLinks : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its slot name through the meta-object, so "open" must match a public
    // slot taking a QUrl. The javascript scheme is registered as well, so that such a link would
    // show up in the list if it were passed on.
    OutputOpenedLinks()
    {
        for (const char* scheme : {"https", "http", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // The registration holds for the whole process; taking it back keeps links opened by later
    // tests from coming here.
    ~OutputOpenedLinks() override
    {
        for (const char* scheme : {"https", "http", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

} // namespace

TEST_F(LongTextOutputTest, AMarkdownLinkOpensInTheBrowserOnlyWhenItIsAWebAddress)
{
    OutputOpenedLinks links;
    ConsoleCapture console;
    auto* view = shown(new MarkdownTextView(QStringLiteral("[官网](https://example.com/a)\n\n[脚本](javascript:alert)\n")));
    // The signal is emitted directly, so the test needs no click position in the laid-out text.
    Q_EMIT view->anchorClicked(QUrl(QStringLiteral("https://example.com/a")));
    Q_EMIT view->anchorClicked(QUrl(QStringLiteral("javascript:alert")));
    // The refused link is sent second and its console line is waited for, so the list is read
    // after both links have been dealt with.
    ASSERT_TRUE(pumpUntil([&] { return console.texts().contains(QStringLiteral("无法打开链接: javascript:alert")); }));
    EXPECT_EQ(links.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/a"))});
}

#include "long_text_output_test.moc"
