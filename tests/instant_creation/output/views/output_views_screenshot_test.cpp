// Renders the output views, light and dark, to PNG files for a person to
// look at (MOFAN_SCREENSHOT_DIR, default "screenshots"): a stored run in each
// render mode, a long text with a picture still generating and one that
// failed, and a live view typing inside its turning frame.
#include "instant_creation/output/views/ai_response_view.h"

#include "instant_creation/output/output_views_env.h"
#include "instant_creation/output/views/editable_long_text_output.h"
#include "instant_creation/output/views/long_text_output.h"
#include "instant_creation/output/views/output_editor_page.h"
#include "instant_creation/output/views/streaming_output_views.h"

#include "editor/page/document_editor_page.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "support/kit_test_util.h"
#include "support/screenshots.h"
#include "support/typed_keys.h"

#include <QDir>
#include <QScrollArea>
#include <functional>
#include <QVBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

// Each test runs once for each brightness. A run fails when a picture cannot be saved or a view
// does not reach its state; pixels are not compared.
class OutputViewsScreenshots : public OutputViewsEnv, public testing::WithParamInterface<Brightness> {
protected:
    // Used as the end of the file name, so the light and the dark run do not overwrite each
    // other's pictures.
    QString mode() const { return GetParam() == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"); }

    // A themed page holding the view; saved once it has settled (and
    // `arrange` has put it in the state to show); a view that `fills` takes
    // the page's whole height, down to its bottom edge.
    void capture(QWidget* view, const QString& name, int height = 560, const std::function<void()>& arrange = {},
                 bool fills = false)
    {
        // The frame lives on the stack and its layout makes the view its child, so the view is
        // destroyed when capture returns. It must therefore be allocated with new and not be
        // touched afterwards; `arrange` runs while it is still alive.
        ThemedFrame frame;
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame.resize(760, height);
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(24, 24, 24, fills ? 0 : 24);
        // A filling view gets the stretch and no bottom margin. Otherwise the spacer added after
        // it takes the spare height and the view keeps to the top at its own size.
        column->addWidget(view, fills ? 1 : 0);
        if (!fills)
            column->addStretch(1);
        frame.show();
        // Handling one round of events can post more, such as layout after a resize, so several
        // rounds run before the picture is taken, and again after `arrange` has changed the view.
        for (int i = 0; i < 5; ++i)
            processPendingEvents();
        if (arrange) {
            arrange();
            for (int i = 0; i < 5; ++i)
                processPendingEvents();
        }
        // Gives names such as "response-workflow-dark.png". A save that fails, for instance
        // because the folder cannot be written, fails the test.
        EXPECT_TRUE(frame.grab().toImage().save(QDir(screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }

    // The same record serves each render mode; only the raw events, the mode and the like state
    // vary. The character count and the cost are set so that the cost line appears in its long
    // form, with 10.4 rounded to 10.
    AIResponseView* response(const std::string& raw, const char* renderMode, qint64 like = 0)
    {
        TDWIMAiCardCallRecord record = callRecord(QStringLiteral("rec-1"), raw, like);
        record.validGenerateChars = 1200;
        record.finalDeductionPower = 10.4;
        return new AIResponseView({.record = record, .renderMode = QString::fromUtf8(renderMode), .services = services()});
    }
};

TEST_P(OutputViewsScreenshots, EachRenderMode)
{
    capture(response(events({workflowFinished({{"title", "春日踏青的五个好去处"},
                                               {"items", {"西湖边的柳浪闻莺，清晨人少", "太子湾公园的郁金香花海"}},
                                               {"count", 2}})}),
                     "workflow", kCallRecordLiked),
            QStringLiteral("response-workflow"), 320);
    // The reasoning closes at the start of the second message, so the picture also depends on the
    // messages being joined before the block is cut out.
    capture(response(events({message("<details><summary>Thinking...</summary>用户想要一段关于春天的文案，先确定语气。"),
                             message("</details>\n\n## 春天的第一场雨\n\n细雨落在窗前，**空气里**满是泥土的味道。\n\n- 早起散步\n- 听雨读书")}),
                     "completion", kCallRecordDisliked),
            QStringLiteral("response-completion"));
    capture(response(events({textChunk("# 一篇长文\n\n春天来了，万物复苏。"), textChunk("走在路上，能听见鸟鸣。")}),
                     "longtext"),
            QStringLiteral("response-longtext"), 420);
}

TEST_P(OutputViewsScreenshots, PendingAndFailedPictures)
{
    TDWIMAiRagCreation creation;
    creation.id = QStringLiteral("42");
    creation.outputText = QStringLiteral("第一段文字。[type:image,id:1,prompt:雨中的西湖]第二段文字。"
                                         "[type:image,id:2,prompt:樱花树下的长椅]结尾。");
    TDWIMAiRagCreationImage pending;
    pending.imageId = QStringLiteral("1");
    pending.prompt = QStringLiteral("雨中的西湖");
    // The test clock stands still until the picture is taken, so no poll falls due and this image
    // keeps its generating face.
    pending.status = QStringLiteral("processing");
    TDWIMAiRagCreationImage failed;
    failed.imageId = QStringLiteral("2");
    failed.prompt = QStringLiteral("樱花树下的长椅");
    failed.status = QStringLiteral("failed");
    failed.errorMsg = QStringLiteral("内容审核未通过");
    creation.images = QList<TDWIMAiRagCreationImage>{pending, failed};
    // The chunks can stay empty because the creation's text is the one shown.
    auto* view = new LongTextOutput({.textChunks = {},
                                     .record = callRecord(QStringLiteral("rec-1"), "[]"),
                                     .creation = creation,
                                     .services = services()});
    capture(view, QStringLiteral("long-text-pictures"), 820);
}

TEST_P(OutputViewsScreenshots, ALiveViewInItsFrame)
{
    auto stream = std::make_shared<LiveEventStream<TextChunkEvent>>();
    // The flag is left unset, so the view goes on behaving as a stream that has not ended.
    auto flag = std::make_shared<CompletedFlag>();
    auto* live = new LongTextStreamView(stream->source(), flag, storage_.clock);
    auto* frame = new StreamingOutputFrame(live, GetParam() == Brightness::dark);
    TextChunkEvent thinking;
    thinking.data.text = QStringLiteral("<details><summary>Thinking...</summary>先列出春天的意象：雨、花、风。</details>");
    TextChunkEvent answer;
    answer.data.text = QStringLiteral("春天的雨总是来得悄无声息，落在屋檐上，也落在心里。");
    // Both chunks are queued before the clock moves, so the typing that follows depends only on
    // the three advances below.
    stream->add(thinking);
    stream->add(answer);
    clock().advance(StreamingTextView::kIdleCheckMs);
    // The length of the whole reasoning chunk, tags included, times the pause for each character:
    // enough for the reasoning to be typed out. Advancing much further would complete the answer
    // and lose the typing state.
    clock().advance(static_cast<qint64>(thinking.data.text.size()) * LongTextStreamView::kPauseMs);
    clock().advance(50); // the answer still typing, its "..." behind it
    capture(frame, QStringLiteral("live-view-frame"), 300);
}

TEST_P(OutputViewsScreenshots, AnEditableLongTextReadOnlyUnderThePointerAndInTheEditorWithAChange)
{
    TDWIMAiRagCreation creation;
    creation.id = QStringLiteral("42");
    creation.outputText = QStringLiteral("## 春天的第一场雨\n\n细雨落在窗前，**空气里满是泥土的味道**。\n\n- 早起散步\n- 听雨读书");
    // Makes a new view on each call, because the first one is destroyed together with the frame of
    // its capture.
    const auto editable = [&] {
        return new EditableLongTextOutput({.textChunks = {},
                                           .record = callRecord(QStringLiteral("rec-1"), "[]"),
                                           .creation = creation,
                                           .services = services()});
    };
    EditableLongTextOutput* readOnly = editable();
    capture(readOnly, QStringLiteral("editable-long-text-hover"), 420, [&] {
        // The pointer has to enter before the clock moves, since the glow runs from that moment.
        pointerEnters(readOnly->readOnlyFrame());
        clock().advance(EditableLongTextOutput::kGlowHalfPeriodMs); // the glow at its strongest
    });

    // The editor's height follows the window's: its hosts scroll.
    EditableLongTextOutput* editing = editable();
    // The scroll area takes ownership of the editing view and, being resizable, stretches it to
    // the viewport. Filling the page then gives the editor a definite height.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(editing);
    capture(scroll, QStringLiteral("output-editor-changed"), 620, [&] {
        editing->startEditing();
        // The page pointer is null until editing has created it, hence the check before isLoaded.
        // An ASSERT inside this lambda leaves only the lambda: the test is marked as failed, but
        // capture still goes on and saves a picture.
        ASSERT_TRUE(pumpUntil([&] { return editing->editorPage() && editing->editorPage()->isLoaded(); }));
        // Lets the fade run to its end, so the editor is not caught half transparent.
        clock().advance(OutputEditorPage::kFadeMs);
        OutputEditorPage* page = editing->editorPage();
        // Paths count blocks from 0: the heading is {0} and the paragraph {1}, so the caret stands
        // at the start of the paragraph. It has to be placed before typing, as the keys go in at
        // the selection.
        page->editorState()->setSelection(Selection::collapsed({{1}, 0}));
        typeKeysInto(page->editorPage()->editor(), QStringLiteral("清晨，"));
    }, true);
}

// Without this line the TEST_P bodies would not run. Four tests times two themes make eight runs,
// and the seven captures in them give fourteen pictures.
INSTANTIATE_TEST_SUITE_P(Themes, OutputViewsScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
