// The video cover field: the first frame as the cover of a form without one,
// the cover editor's confirm adding or replacing the cover through the
// form's callbacks, uploads through the loopback server, removal, the
// dialog's buttons as a user presses them, and an upload under way when the
// field goes or the user signs out.
#include "media/views/publish_cover_field.h"

#include "core/cloud/image_cache_service.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_card.h"
#include "kit/forms/image_slot_view.h"
#include "kit/forms/publish_image_picker.h"
#include "kit/forms/publish_image_slot_row.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/themed_frame.h"
#include "media/media_test_env.h"
#include "media/views/cover_editor.h"
#include "support/async.h"
#include "support/images.h"
#include "support/kit_test_util.h"
#include "support/reply_gate.h"
#include "support/signed_in_storage.h"
#include "support/strip_ansi.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <QBuffer>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <cmath>

namespace mofan {
namespace {

// Requests to these two paths show how far an upload got. The check comes first, so no request
// there means that no upload began; a refused check leaves the registration path without one.
const char* kCoverFieldCheckPath = "/api/v1/add-resource-check";
const char* kCoverFieldRegisterPath = "/api/v1/add-resource";

// A single-colour picture in the 300x400 size of a cut cover. The colour is what makes the bytes
// of one test cover differ from another's.
QByteArray coverFieldPng(QColor colour)
{
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What the form's three callbacks were called with.
struct CoverFormCalls {
    // The tests hold this through a shared pointer, and so does each callback, so calls that
    // arrive after a field has been deleted are still recorded.
    QList<std::pair<int, UploadedMedia>> added;
    QList<std::tuple<int, UploadedMedia, ViewMediaItem>> replaced;
    QList<ViewMediaItem> removed;
    // The id that the form hands back when a cover is added. Setting it to nullopt plays a form
    // that took the picture but gave no id, and the field must then show no cover.
    std::optional<QString> nextId = QStringLiteral("m-1");
};

// Records the call and answers with the id set at that moment. The shared pointer is taken by
// value, so the record lives as long as the coroutine does.
QCoro::Task<std::optional<QString>> coverFormAdd(std::shared_ptr<CoverFormCalls> calls, int index, UploadedMedia media)
{
    calls->added.append({index, media});
    co_return std::optional<QString>(calls->nextId);
}

QCoro::Task<> coverFormReplace(std::shared_ptr<CoverFormCalls> calls, int index, UploadedMedia media,
                               ViewMediaItem current)
{
    calls->replaced.append({index, media, current});
    co_return;
}

QCoro::Task<> coverFormRemove(std::shared_ptr<CoverFormCalls> calls, ViewMediaItem item)
{
    calls->removed.append(item);
    co_return;
}

class CoverFieldTest : public ::testing::Test {
protected:
    CoverFieldTest()
    {
        storage.acceptUploads();
        server.reply("GET", "/u1/*",
                     test::Reply::text(test::pngOf(QColor(0xe0, 0x70, 0x30), QSize(90, 120)).toStdString(), 200,
                                       "image/png"));
        QFile file(video);
        file.open(QIODevice::WriteOnly);
        file.write("clip");
        frame.resize(400, 400);
    }
    // Lets queued work run while the server, the storage and the frame still exist.
    ~CoverFieldTest() override { test::processPendingEvents(); }

    // Builds a field on the shared frame. A test with several fields gives each its own record
    // through `into`, so calls can be traced to the field they came from; otherwise the fixture's
    // record is used. The callbacks hold the record and not the field or the fixture, as some of
    // them run after the field has gone.
    PublishCoverField* open(QString videoPath, std::optional<ViewMediaItem> initial,
                            std::shared_ptr<CoverFormCalls> into = nullptr)
    {
        const std::shared_ptr<CoverFormCalls> form = into ? into : calls;
        PublishCoverField::Params params;
        params.label = "封面";
        params.labelWidth = 80;
        params.videoPath = std::move(videoPath);
        params.initialCover = std::move(initial);
        params.addCover = [form](int index, UploadedMedia media) { return coverFormAdd(form, index, media); };
        params.replaceCover = [form](int index, UploadedMedia media, ViewMediaItem current) {
            return coverFormReplace(form, index, media, current);
        };
        params.removeCover = [form](ViewMediaItem item) { return coverFormRemove(form, item); };
        auto* field = new PublishCoverField(std::move(params), sources(), &frame);
        field->move(20, 20);
        field->show();
        test::showActive(&frame);
        return field;
    }
    PublishImageSources sources() { return {std::make_shared<ImageCacheService>(cacheDir.path()), nullptr}; }
    QStringList logLines() { return test::stripAnsi(logs.lines()); }
    // Looks for a dialog that is visible, so one that was closed but not yet deleted counts as
    // gone. The tests use it both to wait for the opening and to wait for the closing.
    QWidget* editorDialog() const
    {
        for (DialogCard* card : frame.findChildren<DialogCard*>())
            if (card->objectName() == "coverEditorDialog" && card->isVisible())
                return card;
        return nullptr;
    }
    // Gives nullptr while no dialog is open, so a test must first wait for editorDialog() before
    // it clicks or reads a button.
    GeneralButton* dialogButton(const char* name) const
    {
        return editorDialog() ? editorDialog()->findChild<GeneralButton*>(name) : nullptr;
    }
    static QList<ImageEntry> shownImages(PublishCoverField* field)
    {
        return field->imageField()->controller()->images();
    }

    test::UdpLogListener logs;
    test::TestServer server;
    // The order of the members matters: the storage is built on the server, and the video path on
    // FFmpeg's folder. Destruction runs the other way, so the frame with its fields goes before
    // the services they use.
    test::SignedInStorage storage {server};
    test::RecordingFfmpeg ffmpeg {true};
    QString video = ffmpeg.folder() + "/作品 1.mp4";
    QTemporaryDir cacheDir;
    ThemedFrame frame;
    std::shared_ptr<CoverFormCalls> calls = std::make_shared<CoverFormCalls>();
};

TEST_F(CoverFieldTest, AnInitialCoverStartsNoCaptureAndNoUpload)
{
    const ViewMediaItem initial {"m-7", server.baseUrl() + "/u1/old.png"};
    // A video is given as well, so it is the existing cover that prevents the capture and not the
    // lack of a clip.
    PublishCoverField* field = open(video, initial);
    test::processPendingEvents();
    EXPECT_EQ(field->cover(), std::optional<ViewMediaItem>(initial));
    EXPECT_EQ(shownImages(field), QList<ImageEntry>({ImageEntry {"m-7", initial.url}}));
    EXPECT_TRUE(ffmpeg.runs().isEmpty());
    EXPECT_TRUE(server.requestsTo(kCoverFieldCheckPath).empty());
    EXPECT_TRUE(calls->added.isEmpty());
    EXPECT_EQ(field->labelText()->text(), "封面");
    EXPECT_EQ(field->captureButton()->labelText()->text(), "截取封面");
    EXPECT_EQ(field->width(), PublishCoverField::kWidth);
}

TEST_F(CoverFieldTest, WithoutACoverTheFirstFrameBecomesTheCoverOnceTheFormGivesAnId)
{
    calls->nextId = "m-9";
    PublishCoverField* field = open(video, std::nullopt);
    // The cover appears at the end of a chain: capture at 0 s, upload, the form's add callback,
    // then the id it returns. Waiting for the cover therefore covers all the steps that the checks
    // below look at.
    ASSERT_TRUE(test::pumpUntil([&] { return field->cover().has_value(); }, 10000));
    ASSERT_EQ(ffmpeg.runs().size(), 1);
    EXPECT_EQ(ffmpeg.runs().first().mid(0, 4), QStringList({"-ss", "0", "-i", video}));
    ASSERT_EQ(calls->added.size(), 1);
    EXPECT_EQ(calls->added.first().first, 0);
    const QString url = calls->added.first().second.url;
    // The two halves come from different places: the id from the form and the url from the upload.
    EXPECT_EQ(*field->cover(), (ViewMediaItem {"m-9", url}));
    EXPECT_EQ(shownImages(field), QList<ImageEntry>({ImageEntry {"m-9", url}})) << "the image field follows the url";

    // No id back: uploaded, but no cover; no video: nothing at all.
    auto second = std::make_shared<CoverFormCalls>();
    second->nextId = std::nullopt;
    PublishCoverField* noId = open(video, std::nullopt, second);
    ASSERT_TRUE(test::pumpUntil([&] { return second->added.size() == 1; }, 10000));
    // The record is filled before the callback's answer gets back to the field, so the pending
    // events must run before the absence of a cover means something.
    test::processPendingEvents();
    EXPECT_FALSE(noId->cover());
    EXPECT_TRUE(shownImages(noId).isEmpty());

    auto third = std::make_shared<CoverFormCalls>();
    const int runsBefore = ffmpeg.runs().size();
    PublishCoverField* noVideo = open(QString(), std::nullopt, third);
    test::processPendingEvents();
    EXPECT_EQ(ffmpeg.runs().size(), runsBefore);
    EXPECT_TRUE(third->added.isEmpty());
    EXPECT_FALSE(noVideo->cover());
}

TEST_F(CoverFieldTest, ConfirmingWithoutACoverAddsItOnce)
{
    // Without a video no first frame is captured, so the confirm below is the sole source of a
    // cover.
    PublishCoverField* field = open(QString(), std::nullopt);
    // The clock is set because the upload's file name carries its time in milliseconds, as in
    // cover_1717000000123.jpg.
    storage.clock->setNow(QDateTime::fromMSecsSinceEpoch(1717000000123));
    calls->nextId = "m-2";
    // The result tells the dialog whether it may close: true after a finished upload, false after
    // a refused one.
    const bool close = test::runTask(field->confirmCoverEdit(coverFieldPng(Qt::red)));
    EXPECT_TRUE(close);
    const auto registered = server.requestsTo(kCoverFieldRegisterPath);
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered.at(0).json()["filename"], "cover_1717000000123.jpg");
    ASSERT_EQ(calls->added.size(), 1);
    EXPECT_TRUE(calls->replaced.isEmpty());
    const UploadedMedia media = calls->added.first().second;
    EXPECT_EQ(calls->added.first().first, 0);
    EXPECT_EQ(media.url, server.baseUrl() + "/" + media.objectKey);
    EXPECT_EQ(*field->cover(), (ViewMediaItem {"m-2", media.url}));
    // Log lines arrive over UDP, some time after the call has returned, so they are waited for.
    // The check that the other message is absent comes second, when the line that was due has
    // already arrived.
    ASSERT_TRUE(test::pumpUntil([&] { return logLines().contains("视频抽取封面完成，新增 url: " + media.url); }));
    EXPECT_FALSE(logLines().join('\n').contains("替换 url"));
}

TEST_F(CoverFieldTest, ConfirmingWithACoverReplacesItAndKeepsTheId)
{
    const ViewMediaItem initial {"m-7", server.baseUrl() + "/u1/old.png"};
    PublishCoverField* field = open(video, initial);
    const bool close = test::runTask(field->confirmCoverEdit(coverFieldPng(Qt::blue)));
    EXPECT_TRUE(close);
    EXPECT_TRUE(calls->added.isEmpty());
    ASSERT_EQ(calls->replaced.size(), 1);
    const auto& [index, replacement, current] = calls->replaced.first();
    const UploadedMedia& media = replacement; // the log check below captures it
    EXPECT_EQ(index, 0);
    // The form receives the cover as it was before the change, so it can find the entry to
    // replace. The id stays m-7 and just the url becomes new.
    EXPECT_EQ(current, initial);
    EXPECT_NE(media.url, initial.url);
    EXPECT_EQ(*field->cover(), (ViewMediaItem {"m-7", media.url}));
    EXPECT_EQ(shownImages(field), QList<ImageEntry>({ImageEntry {"m-7", media.url}}));
    ASSERT_TRUE(test::pumpUntil([&] { return logLines().contains("视频抽取封面完成，替换 url: " + media.url); }));
    EXPECT_FALSE(logLines().join('\n').contains("新增 url"));
}

TEST_F(CoverFieldTest, ARefusedUploadChangesNothingAndKeepsTheDialog)
{
    // The capacity check answers with a non-zero code, so the upload ends before the registration.
    // This reply stays in force for the dialog part below, which is why a second toast is expected
    // there.
    server.replyJson("POST", kCoverFieldCheckPath, {{"code", 1}, {"data", nullptr}, {"msg", "满了"}});
    PublishCoverField* field = open(QString(), std::nullopt);
    EXPECT_FALSE(test::runTask(field->confirmCoverEdit(coverFieldPng(Qt::red))));
    EXPECT_EQ(storage.toasts->errors, QStringList({"云空间容量不足，无法上传文件"}));
    EXPECT_TRUE(calls->added.isEmpty());
    EXPECT_TRUE(server.requestsTo(kCoverFieldRegisterPath).empty());
    EXPECT_FALSE(field->cover());

    // The same through the dialog: it stays open for another try.
    runDetached(field->openCoverEditor());
    ASSERT_TRUE(test::pumpUntil([&] { return editorDialog() != nullptr; }));
    // Sets a finished crop by hand, as the field has no video from which the editor could cut one.
    editorDialog()->findChild<CoverEditor*>()->setCroppedCover(coverFieldPng(Qt::green));
    QTest::mouseClick(dialogButton("coverEditorConfirm"), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return storage.toasts->errors.size() == 2; }));
    test::processPendingEvents();
    EXPECT_TRUE(editorDialog());
    // The confirm button must have stopped loading, otherwise the dialog would stay open without
    // letting the user try again.
    EXPECT_FALSE(dialogButton("coverEditorConfirm")->isLoading());
    QTest::mouseClick(dialogButton("coverEditorCancel"), Qt::LeftButton);
    EXPECT_TRUE(test::pumpUntil([&] { return editorDialog() == nullptr; }));
}

TEST_F(CoverFieldTest, TheDialogsButtonsAsAUserPressesThem)
{
    PublishCoverField* field = open(QString(), std::nullopt);

    // "取消": nothing uploaded.
    QTest::mouseClick(field->captureButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return editorDialog() != nullptr; }));
    // With a crop in place the cancel button is the one reason why nothing is uploaded; without it
    // the missing crop would prevent the upload just as well.
    editorDialog()->findChild<CoverEditor*>()->setCroppedCover(coverFieldPng(Qt::red));
    QTest::mouseClick(dialogButton("coverEditorCancel"), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return editorDialog() == nullptr; }));
    test::processPendingEvents();
    EXPECT_TRUE(server.requestsTo(kCoverFieldCheckPath).empty());
    EXPECT_TRUE(calls->added.isEmpty());

    // "确定" before the editor has cut anything: a warning, nothing uploaded,
    // the dialog stays.
    QTest::mouseClick(field->captureButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return editorDialog() != nullptr; }));
    QTest::mouseClick(dialogButton("coverEditorConfirm"), Qt::LeftButton);
    test::processPendingEvents();
    EXPECT_EQ(test::visibleToasts(&frame), QStringList({"封面还未截取好，请稍后再试"}));
    EXPECT_TRUE(editorDialog());
    EXPECT_TRUE(server.requestsTo(kCoverFieldCheckPath).empty());

    // "确定" with a crop: added, the dialog closes.
    calls->nextId = "m-5";
    // This is still the dialog that showed the warning, so a confirm that came too early can be
    // repeated in place.
    editorDialog()->findChild<CoverEditor*>()->setCroppedCover(coverFieldPng(Qt::green));
    QTest::mouseClick(dialogButton("coverEditorConfirm"), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return editorDialog() == nullptr; }, 10000));
    ASSERT_EQ(calls->added.size(), 1);
    EXPECT_EQ(field->cover()->id, "m-5");
    EXPECT_EQ(server.requestsTo(kCoverFieldRegisterPath).size(), 1u);
}

TEST_F(CoverFieldTest, RemovingTheCoverTellsTheFormAndLeavesNoCover)
{
    const ViewMediaItem initial {"m-7", server.baseUrl() + "/u1/old.png"};
    PublishCoverField* field = open(QString(), initial);
    ASSERT_EQ(field->imageField()->slotRow()->slotViews().size(), 1);
    ImageSlotView* slot = field->imageField()->slotRow()->slotViews().first();
    // The slot loads its picture from the server first, and the delete button is then brought up
    // by moving the pointer onto the slot.
    ASSERT_TRUE(test::pumpUntil([&] { return slot->showsPicture(); }, 10000));
    test::pointerEnters(slot);
    ASSERT_TRUE(slot->deleteButton()->isVisibleTo(slot));
    QTest::mouseClick(slot->deleteButton()->button(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return !field->cover().has_value(); }));
    // The form gets the whole item, id and url, while the field has already given up its own copy.
    EXPECT_EQ(calls->removed, QList<ViewMediaItem>({initial}));
    test::processPendingEvents();
    EXPECT_TRUE(shownImages(field).isEmpty());

    // A later confirm adds rather than replaces.
    EXPECT_TRUE(test::runTask(field->confirmCoverEdit(coverFieldPng(Qt::red))));
    // With the cover gone the field is back in the state of a form without one, so the choice
    // between add and replace follows the present cover and not the one the field was opened with.
    EXPECT_EQ(calls->added.size(), 1);
    EXPECT_TRUE(calls->replaced.isEmpty());
}

TEST_F(CoverFieldTest, AFieldForAnotherRecordStartsAnew)
{
    // The first record's field goes while its first frame is still on the way.
    auto first = std::make_shared<CoverFormCalls>();
    first->nextId = "m-1";
    QPointer<PublishCoverField> old = open(video, std::nullopt, first);
    // Deleting the field does not stop its work: the capture and the upload go on, and the cover
    // still reaches the first form, as the wait below requires.
    delete old;

    auto second = std::make_shared<CoverFormCalls>();
    second->nextId = "m-2";
    PublishCoverField* field = open(video, std::nullopt, second);
    ASSERT_TRUE(test::pumpUntil([&] { return first->added.size() == 1 && field->cover().has_value(); }, 10000));
    EXPECT_EQ(field->cover()->id, "m-2") << "the first record's late cover does not land here";
    // One call per record and two runs in total show that each field captured once and that
    // neither result was delivered twice or to the wrong form.
    EXPECT_EQ(second->added.size(), 1);
    EXPECT_EQ(ffmpeg.runs().size(), 2);
}

// The registration of an uploaded picture, held until the gate opens.
void holdCoverRegistration(test::TestServer& server, std::shared_ptr<test::ReplyGate> gate)
{
    // The server counts a request before its handler answers, so a test can see that the
    // registration has arrived while the reply is still held back. The handler shares ownership of
    // the gate, which therefore outlives the test's own pointer if need be.
    server.handle("POST", kCoverFieldRegisterPath, [gate](const test::RecordedRequest&) {
        gate->wait();
        return test::Reply::json(test::SignedInStorage::registeredFileReply());
    });
}

TEST_F(CoverFieldTest, AConfirmedCoverIsAttachedWhenTheFieldGoesDuringItsUploadButNotAfterASignOut)
{
    struct Case {
        const char* name;
        const char* storedUser; // none: the same user stays
        bool fieldGoes;
        int attached;
    };
    // A field that goes does not cancel the confirmed cover, but a change of user does, whether to
    // nobody or to someone else. A null storedUser leaves the sign-in alone, while an empty string
    // signs out.
    const Case cases[] = {
        {"the field goes", nullptr, true, 1},
        {"signed out", "", false, 0},
        {"someone else signed in", R"({"uuid":"u2","token":"tok-2"})", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases before may have left another user or none behind, so each one signs the first
        // user in again.
        storage.storeUser(R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com"}})");
        auto form = std::make_shared<CoverFormCalls>();
        QPointer<PublishCoverField> field = open(QString(), std::nullopt, form);
        auto gate = std::make_shared<test::ReplyGate>();
        holdCoverRegistration(server, gate);
        // The server keeps the requests of earlier cases, so a new registration is recognised by
        // the count growing and not by its being 1.
        const std::size_t registrations = server.requestsTo(kCoverFieldRegisterPath).size();
        bool closed = false;
        bool ended = false;
        // Everything is passed as parameters, which are copied into the coroutine, instead of
        // being captured, since captures live in the lambda object. The two flags are locals of
        // this loop, so a case must not end before `ended` is set.
        auto confirm = [](QPointer<PublishCoverField> on, QByteArray cover, bool* closed, bool* ended) -> QCoro::Task<> {
            *closed = co_await on->confirmCoverEdit(std::move(cover));
            *ended = true;
        };
        runDetached(confirm(field, coverFieldPng(Qt::red), &closed, &ended));
        // Now the upload is halfway: the request has arrived and its reply waits at the gate. The
        // sign-out or the deletion has to fall into exactly this gap, so the gate is opened after
        // them.
        ASSERT_TRUE(test::pumpUntil([&] { return server.requestsTo(kCoverFieldRegisterPath).size() > registrations; }));
        if (c.storedUser)
            storage.storeUser(QString::fromUtf8(c.storedUser));
        if (c.fieldGoes)
            delete field;
        gate->open();
        ASSERT_TRUE(test::pumpUntil([&] { return ended; }));
        // The answer is true in all three cases, also when the cover was dropped: after a change
        // of user there is nothing left to try again in the dialog.
        EXPECT_TRUE(closed);
        EXPECT_EQ(form->added.size(), c.attached);
        // The pointer turned null by itself if the field was deleted, so the cover is read just in
        // the cases where the field stayed.
        if (field) {
            EXPECT_EQ(field->cover().has_value(), c.attached == 1);
        }
    }
}

TEST_F(CoverFieldTest, TheFirstFrameIsAttachedWhenTheFieldGoesButNotAfterASignOut)
{
    struct Case {
        const char* name;
        bool signOut;
        int attached;
    };
    // The field goes in both cases, so the sign-out alone decides whether the first frame is
    // attached. Unlike the confirmed cover, this work starts by itself when the field opens.
    for (const Case c : {Case{"the field goes", false, 1}, Case{"the field goes and the user signs out", true, 0}}) {
        SCOPED_TRACE(c.name);
        storage.storeUser(R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com"}})");
        auto gate = std::make_shared<test::ReplyGate>();
        holdCoverRegistration(server, gate);
        const std::size_t registrations = server.requestsTo(kCoverFieldRegisterPath).size();
        auto form = std::make_shared<CoverFormCalls>();
        QPointer<PublishCoverField> field = open(video, std::nullopt, form);
        ASSERT_TRUE(test::pumpUntil([&] { return server.requestsTo(kCoverFieldRegisterPath).size() > registrations; },
                                    10000));
        delete field;
        if (c.signOut)
            storage.storeUser(QString());
        gate->open();
        if (c.attached) {
            ASSERT_TRUE(test::pumpUntil([&] { return form->added.size() == 1; }));
        } else {
            // A cover that is not added leaves nothing to wait for in the form, so the log line
            // marks the moment when the work was given up. Checking the record before it would
            // prove nothing.
            ASSERT_TRUE(test::pumpUntil([&] { return logLines().contains(u"视频第一帧封面未设置: 登录已变"_qs); }));
            EXPECT_TRUE(form->added.isEmpty());
        }
    }
}

// The contrast ratio of two opaque colours, from their relative luminance.
double coverFieldContrast(const QColor& a, const QColor& b)
{
    // This is the WCAG formula: each channel is turned from sRGB to linear light, then weighted,
    // with green counting most. Alpha is ignored, hence the need for opaque colours. Black and
    // white give (1 + 0.05) / (0 + 0.05) = 21 and equal colours give 1. Taking the larger one on
    // top makes the order of the arguments irrelevant.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(CoverFieldTest, TheCaptureButtonsLabelAndIconReadOnItsFillInLightAndDark)
{
    PublishCoverField* field = open(QString(), std::nullopt);
    GeneralButton* capture = field->captureButton();
    auto* icon = qobject_cast<SvgIcon*>(capture->params().icon);
    ASSERT_NE(icon, nullptr);
    // Its 12-pixel label is normal-size text: AA asks 4.5 to 1.
    for (Brightness brightness : {Brightness::light, Brightness::dark, Brightness::light}) {
        // The theme changes while the field is on screen, and light comes a second time at the
        // end, so colours that were computed once and kept would be found in either direction.
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        test::processPendingEvents();
        const QColor fill = capture->resolvedBackground();
        // Without this check the contrast could also be reached by giving the button another fill.
        // Label and icon have to adapt to the primary colour, not the other way round.
        EXPECT_EQ(fill, themeOf(capture).colorScheme().primary) << "still the primary button";
        EXPECT_GE(coverFieldContrast(capture->resolvedForeground(), fill), 4.5) << int(brightness);
        // The contrast was measured on the colour the button resolved, so this makes sure the
        // label is really drawn in it.
        EXPECT_EQ(capture->labelText()->textColor(), capture->resolvedForeground());
        EXPECT_GE(coverFieldContrast(icon->tint(), fill), 4.5) << int(brightness);
    }
}

class CoverFieldScreenshots : public CoverFieldTest, public testing::WithParamInterface<Brightness> {};

TEST_P(CoverFieldScreenshots, WithAndWithoutCover)
{
    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    frame.resize(400, 280);
    // Neither a cover nor a video, so this field starts no work and shows its empty state.
    PublishCoverField* without = open(QString(), std::nullopt);
    without->move(20, 20);
    PublishCoverField* with = open(QString(), ViewMediaItem {"m-7", server.baseUrl() + "/u1/cover.png"});
    // open() places each field at the same spot, so both are moved apart afterwards to stand side
    // by side in the picture.
    with->move(210, 20);
    // The cover's picture comes from the loopback server, so the grab has to wait until the slot
    // shows it; an earlier one would catch the slot still loading.
    ASSERT_TRUE(test::pumpUntil(
        [&] { return with->imageField()->slotRow()->slotViews().value(0)->showsPicture(); }, 10000));
    test::processPendingEvents();
    EXPECT_TRUE(frame.grab().toImage().save(QDir(test::screenshotDir()).filePath("cover-field-" + mode + ".png")));
}
INSTANTIATE_TEST_SUITE_P(Modes, CoverFieldScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
