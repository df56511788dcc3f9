// The panel of a created article: the skeleton until the first piece (also
// once finished), the pieces typing out as they stream in, "Error: " while
// the stream reports an error, "抱歉，获取数据失败~" without a stream, and the
// editable output once finished with its call record, kept with the user's
// edits while the creation, record and pieces stay and replaced for another.
#include "instant_creation/media/views/creation_content_panel.h"

#include "instant_creation/output/output_views_env.h"
#include "instant_creation/output/views/editable_long_text_output.h"

#include "kit/feedback/skeleton_boxes.h"

#include <QLabel>

using namespace mofan;
using namespace mofan::test;

namespace {

TextChunkEvent piece(const QString& text)
{
    TextChunkEvent event;
    event.event = QStringLiteral("text_chunk");
    event.taskId = QStringLiteral("t1");
    event.data.text = text;
    return event;
}

// Panels share finished_ and stream_ with the fixture, so a test can drive a panel already on
// screen through them. creation_ and record_ go into the Params by value, so a change to them
// reaches a panel only through another setParams.
class CreationContentPanelTest : public OutputViewsEnv {
protected:
    void SetUp() override
    {
        OutputViewsEnv::SetUp();
        creation_.id = QStringLiteral("42");
        creation_.outputText = QStringLiteral("春天的第一场雨");
    }

    // Leaves the call record unset, as it is while a creation runs; finishedParams adds it.
    CreationContentPanel::Params params(QList<TextChunkEvent> output)
    {
        CreationContentPanel::Params p;
        p.output = std::move(output);
        p.finished = finished_;
        p.outputStream = stream_;
        p.creation = creation_;
        p.services = services();
        return p;
    }
    CreationContentPanel* panel(CreationContentPanel::Params p)
    {
        return shown(new CreationContentPanel(std::move(p)));
    }
    // Changes only the fixture. The panel gets the flag through the shared pointer, but the record
    // only with the next finishedParams, so call this before building them.
    void finishWith(const QString& recordId)
    {
        record_ = callRecord(recordId, "[]");
        finished_->set(true);
    }
    CreationContentPanel::Params finishedParams(QList<TextChunkEvent> output)
    {
        CreationContentPanel::Params p = params(std::move(output));
        p.callRecord = record_;
        return p;
    }

    std::shared_ptr<CompletedFlag> finished_ = std::make_shared<CompletedFlag>();
    std::shared_ptr<CreationOutputStream> stream_ = std::make_shared<CreationOutputStream>();
    TDWIMAiRagCreation creation_;
    Nullable<TDWIMAiCardCallRecord> record_;
};

TEST_F(CreationContentPanelTest, TheSkeletonShowsUntilTheFirstPieceEvenOnceFinished)
{
    CreationContentPanel* view = panel(params({}));
    EXPECT_EQ(view->findChild<QLabel*>("creationContentTitle")->text(), "内容创作");
    EXPECT_EQ(view->face(), CreationContentPanel::Face::skeleton);
    EXPECT_TRUE(view->skeleton()->isVisible());
    EXPECT_EQ(view->skeleton()->height(), 80);
    // A single box over the whole width, 80 high.
    EXPECT_EQ(view->skeleton()->boxRects(view->skeleton()->width()),
              (QList<QRectF>{QRectF(0, 0, view->skeleton()->width(), 80)}));

    finishWith("5");
    // Flag and record are both there, but the output is still empty, and that decides first: the
    // editable output is built yet stays hidden behind the skeleton.
    view->setParams(finishedParams({}));
    processPendingEvents();
    EXPECT_EQ(view->face(), CreationContentPanel::Face::skeleton);
    EXPECT_TRUE(view->skeleton()->isVisible());
    ASSERT_NE(view->keptView(), nullptr) << "made on the change, shown once the text has come";
    EXPECT_FALSE(view->keptView()->isVisible());
}

TEST_F(CreationContentPanelTest, PiecesTypeOutAsTheyStreamIn)
{
    CreationContentPanel* view = panel(params({}));
    // Each piece goes in twice: into the stream, which the live view types from, and into the
    // params, whose list ends the skeleton once it is not empty.
    stream_->add(piece("春天"));
    view->setParams(params({piece("春天")}));
    EXPECT_EQ(view->face(), CreationContentPanel::Face::streaming);
    ASSERT_NE(view->liveView(), nullptr);
    EXPECT_TRUE(view->liveFrame()->isVisible());
    stream_->add(piece("的第一场雨"));
    view->setParams(params({piece("春天"), piece("的第一场雨")}));
    // Typing follows the fake clock, so no text can be expected until it has moved on. The two
    // pieces are joined without anything between them.
    clock().advance(1000);
    processPendingEvents();
    EXPECT_EQ(view->liveView()->shownAnswer(), "春天的第一场雨");

    // A panel made once pieces have come shows them too.
    CreationContentPanel* late = panel(params({piece("春天"), piece("的第一场雨")}));
    // This piece goes only into the stream and setParams is not called again, so its appearance
    // shows that the late panel follows the stream by itself.
    stream_->add(piece("。"));
    clock().advance(1000);
    processPendingEvents();
    EXPECT_EQ(late->liveView()->shownAnswer(), "春天的第一场雨。");
}

TEST_F(CreationContentPanelTest, AStreamErrorShowsInPlaceOfTheTextAndNoStreamSaysSo)
{
    CreationContentPanel* view = panel(params({piece("春天")}));
    // No setParams follows: the panel hears of the failure from the stream and changes its face at
    // once.
    stream_->fail(QStringLiteral("连接中断"));
    EXPECT_EQ(view->face(), CreationContentPanel::Face::streamError);
    EXPECT_EQ(view->noticeText(), "Error: 连接中断");
    EXPECT_FALSE(view->liveFrame()->isVisible());
    // An error is not final; the next piece brings the live text back.
    stream_->add(piece("的雨"));
    EXPECT_EQ(view->face(), CreationContentPanel::Face::streaming) << "the stream went on";

    CreationContentPanel::Params none = params({piece("春天")});
    none.outputStream = nullptr;
    CreationContentPanel* without = panel(none);
    EXPECT_EQ(without->face(), CreationContentPanel::Face::noStream);
    EXPECT_EQ(without->noticeText(), "抱歉，获取数据失败~");
}

TEST_F(CreationContentPanelTest, FinishedWithItsCallRecordTheEditableOutputIsKept)
{
    const QList<TextChunkEvent> output {piece("春天的第一场雨")};
    CreationContentPanel* view = panel(params(output));
    EXPECT_EQ(view->face(), CreationContentPanel::Face::streaming);
    // False after construction and true after the first setParams below, so building the panel
    // does not count as an update.
    EXPECT_FALSE(view->updatedOnce());

    // Finished without its call record: still the streamed text.
    finished_->set(true);
    EXPECT_EQ(view->face(), CreationContentPanel::Face::streaming);

    // The page draws the panel with the record.
    record_ = callRecord(QStringLiteral("5"), "[]");
    view->setParams(finishedParams(output));
    EXPECT_TRUE(view->updatedOnce());
    EXPECT_EQ(view->face(), CreationContentPanel::Face::finished);
    EditableLongTextOutput* kept = view->keptView();
    ASSERT_NE(kept, nullptr);
    // The key joins the creation's id and the record's id: "42" and "5" give "42-5". A change of
    // either one makes another key.
    EXPECT_EQ(view->cacheKey(), "42-5");
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(kept->creation(), Nullable<TDWIMAiRagCreation>(creation_));

    // The user edits; redraws with the same creation, record and pieces keep it.
    kept->startEditing();
    EXPECT_TRUE(kept->isEditing());
    // Each redraw passes newly built Params, so the panel must go by what they contain and not by
    // which object they are.
    view->setParams(finishedParams(output));
    view->setParams(finishedParams(output));
    EXPECT_EQ(view->keptView(), kept);
    EXPECT_TRUE(kept->isEditing());

    // Another record replaces it.
    record_ = callRecord(QStringLiteral("6"), "[]");
    view->setParams(finishedParams(output));
    processPendingEvents();
    ASSERT_NE(view->keptView(), nullptr);
    // The replaced view may be gone by now, so kept is only compared as an address and no longer
    // used.
    EXPECT_NE(view->keptView(), kept);
    EXPECT_EQ(view->cacheKey(), "42-6");
    EXPECT_FALSE(view->keptView()->isEditing());

    // So does another creation.
    EditableLongTextOutput* second = view->keptView();
    // The record is still "6", so the creation's id alone changes the key from "42-6" to "43-6".
    creation_.id = QStringLiteral("43");
    view->setParams(finishedParams(output));
    processPendingEvents();
    EXPECT_NE(view->keptView(), second);
    EXPECT_EQ(view->cacheKey(), "43-6");
}

TEST_F(CreationContentPanelTest, WithoutACreationTheKeyStartsWithNull)
{
    // Either half may be missing, and "null" then takes its place, so the key always has two
    // parts.
    EXPECT_EQ(CreationContentPanel::cacheKeyFor({}, callRecord(QStringLiteral("5"), "[]")), "null-5");
    EXPECT_EQ(CreationContentPanel::cacheKeyFor(creation_, {}), "42-null");
    finishWith("5");
    CreationContentPanel::Params p = finishedParams({piece("春天")});
    // A missing creation does not hold back the editable output: the flag, the record and a piece
    // are enough.
    p.creation = {};
    CreationContentPanel* view = panel(p);
    EXPECT_EQ(view->face(), CreationContentPanel::Face::finished) << "built on the first draw";
    EXPECT_EQ(view->cacheKey(), "null-5");
    ASSERT_NE(view->keptView(), nullptr);

    // A redraw that finds the creation running again drops the kept output;
    // the key stays as it was.
    finished_->set(false);
    // These params also lack the call record, so nothing is left that asks for the editable
    // output, and the streamed text returns.
    view->setParams(params({piece("春天")}));
    processPendingEvents();
    EXPECT_EQ(view->keptView(), nullptr);
    EXPECT_EQ(view->face(), CreationContentPanel::Face::streaming);
}

} // namespace
