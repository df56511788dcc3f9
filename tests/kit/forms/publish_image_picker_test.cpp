// The image picker as a user drives it: an empty slot asks where the image
// comes from, local files are uploaded to the cloud space, library images
// are taken as they are, and a slot's delete button reports to the form.
// Renders the row and the source dialog in light and dark mode to PNG
// (MOFAN_SCREENSHOT_DIR, default "screenshots").
#include "core/cloud/image_cache_service.h"
#include "core/config/asset_path.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/forms/cover_type_radio_group.h"
#include "kit/forms/image_slot_view.h"
#include "kit/forms/tappable_choice.h"
#include "kit/forms/image_source_dialog.h"
#include "kit/forms/publish_image_picker.h"
#include "kit/forms/publish_image_slot_row.h"
#include "kit/hover/focus_card.h"
#include "kit/i18n/app_locale.h"
#include "kit/i18n/localization.h"
#include "kit/images/cloud_image_library.h"
#include "kit/images/image_preview_dialog.h"
#include "kit/text/general_text.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "platform/files/file_picker_service.h"
#include "support/async.h"
#include "support/files.h"
#include "support/images.h"
#include "support/kit_test_util.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

namespace mofan {
namespace {

class PickedFiles : public FilePickerService {
public:
    QCoro::Task<QStringList> pickFiles(QStringList extensions, bool multiple) override
    {
        // The request is recorded before the answer, so a test can check the allowed extensions
        // and whether several files were permitted.
        asked.append({extensions, multiple});
        // Returns a copy, so the same prepared files can answer more than one prompt. The multiple
        // flag does not shorten the list, which lets a test see what the picker does with surplus
        // files.
        co_return QStringList(files);
    }
    QStringList files;
    QList<std::pair<QStringList, bool>> asked;
};

// Answers the library prompt at once with a choice the test prepared, without showing any window.
// The gallery is an empty widget owned by its parent.
class ChosenLibraryImages : public CloudImageLibrary {
public:
    QCoro::Task<CloudImageChoice> choose(QWidget*) override { co_return CloudImageChoice(choice); }
    QWidget* makeGallery(OnPicked, QWidget* parent) override { return new QWidget(parent); }
    CloudImageChoice choice;
};

// Shared setup: a server that accepts uploads and serves pictures, signed-in storage with a clock
// the tests can move, prepared answers to the prompts, and a frame to hold the pickers. The added
// and removed lists record what the form is told.
class PublishImagePickerTest : public ::testing::Test {
protected:
    PublishImagePickerTest()
    {
        storage.acceptUploads();
        // Any address under /u1/ gets the same 64 by 48 picture, so tests can make up image names
        // freely.
        server.reply("GET", "/u1/*", test::Reply::text(test::pngOf(QColor(0x30, 0x90, 0xe0), QSize(64, 48)).toStdString(),
                                                       200, "image/png"));
        frame.resize(760, 420);
    }

    // Builds a picker in Custom mode whose callbacks write to the added and removed lists, lays it
    // out and shows the frame. The frame owns the picker, so callers do not delete it.
    PublishImagePicker* makePicker(QList<ImageEntry> images = {})
    {
        PublishImagePicker::Params p;
        p.mode = CoverType::Custom;
        p.images = std::move(images);
        p.onAdded = [this](int index, UploadedImageInfo info) -> QCoro::Task<std::optional<QString>> {
            added.append({index, info.objectKey});
            // The string returned here becomes the new image's id, which is how a test can match
            // images()[0].id with the recorded object key.
            co_return std::optional<QString>(info.objectKey);
        };
        p.onRemoved = [this](int position, ImageEntry entry) { removed.append({position, entry.address}); };
        // The library pointer is handed over at this moment, so a test that wants the cloud button
        // enabled must set library before calling makePicker. The files object is shared, so its
        // answers can still be changed afterwards.
        auto* picker = new PublishImagePicker(std::move(p), {std::make_shared<ImageCacheService>(cache.path()), files, library}, &frame);
        picker->setGeometry(20, 20, 720, 160);
        test::showActive(&frame);
        return picker;
    }

    // Looks through the frame's descendants and gives nullptr while no dialog is open, so it can
    // serve as the condition of a wait.
    ImageSourceDialog* sourceDialog() const
    {
        const auto found = frame.findChildren<ImageSourceDialog*>();
        return found.isEmpty() ? nullptr : found.front();
    }

    // Writes count small pictures named p0.png, p1.png and so on. The names start at 0 on each
    // call, so a later call rewrites the earlier files rather than adding to them.
    QStringList localFiles(int count)
    {
        QStringList out;
        for (int i = 0; i < count; ++i) {
            const QString path = picked.filePath(QStringLiteral("p%1.png").arg(i));
            EXPECT_TRUE(test::writeFile(path, test::pngOf(QColor(0xe0, 0x60, 0x40), QSize(80, 60))));
            out << path;
        }
        return out;
    }

    // Takes the last slot view, which is the empty one in a free list that still has room, and
    // returns once the source dialog exists. It returns void because ASSERT_TRUE leaves the
    // function without a value.
    void clickEmptySlot(PublishImagePicker* picker)
    {
        QTest::mouseClick(picker->slotRow()->slotViews().last(), Qt::LeftButton);
        ASSERT_TRUE(test::pumpUntil([&] { return sourceDialog() != nullptr; }));
    }

    // Members are built in this order and destroyed in reverse: storage needs the server to exist
    // first, and the frame with its pickers goes before the folders, the storage and the server
    // they may use.
    test::TestServer server;
    test::SignedInStorage storage {server};
    std::shared_ptr<PickedFiles> files = std::make_shared<PickedFiles>();
    // The cloud image library; none is offered without one.
    std::shared_ptr<ChosenLibraryImages> library;
    QTemporaryDir cache;
    QTemporaryDir picked;
    ThemedFrame frame;
    QList<std::pair<int, QString>> added;
    QList<std::pair<int, QString>> removed;
};

TEST_F(PublishImagePickerTest, LocalFilesFromTheEmptySlotAreUploadedAndAdded)
{
    PublishImagePicker* picker = makePicker();
    files->files = localFiles(2);
    clickEmptySlot(picker);
    EXPECT_FALSE(sourceDialog()->cloudButton()->isEnabled()) << "no library given";
    QTest::mouseClick(sourceDialog()->localButton(), Qt::LeftButton);

    // Picking, uploading and adding are asynchronous, so the test waits for both images before it
    // reads any of the records.
    ASSERT_TRUE(test::pumpUntil([&] { return picker->controller()->images().size() == 2; }));
    ASSERT_EQ(files->asked.size(), 1);
    EXPECT_EQ(files->asked[0].first, QStringList({"jpg", "jpeg", "png"}));
    EXPECT_TRUE(files->asked[0].second) << "a free list takes several files";
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(picker->controller()->images()[0].id, added[0].second);
    // Two pictures and the empty slot that a free list keeps at its end make three views.
    ASSERT_TRUE(test::pumpUntil([&] { return picker->slotRow()->slotViews().size() == 3; }));
    EXPECT_TRUE(picker->slotRow()->slotViews()[0]->showsPicture());
}

TEST_F(PublishImagePickerTest, LibraryImagesAreAddedAndRemovingTellsTheFormPositionZero)
{
    // Set before makePicker, which passes the library on to the picker; with it the cloud button
    // becomes usable.
    library = std::make_shared<ChosenLibraryImages>();
    library->choice.objectKeys = {"u1/a.png", "u1/b.png"};
    library->choice.addresses = {"u1/a.png", "u1/b.png"};
    PublishImagePicker* picker = makePicker();
    clickEmptySlot(picker);
    ASSERT_TRUE(sourceDialog()->cloudButton()->isEnabled());
    QTest::mouseClick(sourceDialog()->cloudButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return picker->controller()->images().size() == 2; }));
    // Both additions report index 0, although the second image ends up behind the first. The order
    // of the calls, not the index, tells them apart.
    EXPECT_EQ(added, (QList<std::pair<int, QString>>{{0, "u1/a.png"}, {0, "u1/b.png"}}));
    // Library images come with their addresses, so the local file prompt must not have been
    // opened.
    EXPECT_TRUE(files->asked.isEmpty());

    // The removal is a coroutine started without awaiting it, so its effect is waited for on the
    // next line.
    runDetached(picker->controller()->removeSlotImage(picker->controller()->slots().first()));
    ASSERT_TRUE(test::pumpUntil([&] { return picker->controller()->images().size() == 1; }));
    // Position 0 with the address of the first image shows which entry left the list.
    EXPECT_EQ(removed, (QList<std::pair<int, QString>>{{0, "u1/a.png"}}));
}

TEST_F(PublishImagePickerTest, ReplaceTakesOneLocalFileAndTellsTheFormThePreviousImage)
{
    QList<std::tuple<int, QString, QString>> replaced;
    PublishImagePicker::Params p;
    p.mode = CoverType::Triple;
    p.images = {{"a", "u1/a.png"}, {"b", "u1/b.png"}};
    // The form gets the slot's index, the uploaded image and the entry it replaces. The callback
    // returns nothing, unlike onAdded, so it offers no new id.
    p.onReplaced = [&replaced](int index, UploadedImageInfo info,
                               std::optional<ImageEntry> previous) -> QCoro::Task<> {
        replaced.append({index, info.objectKey, previous ? previous->id : QString()});
        co_return;
    };
    auto* picker = new PublishImagePicker(std::move(p), {std::make_shared<ImageCacheService>(cache.path()), files, library}, &frame);
    picker->setGeometry(20, 20, 720, 160);
    test::showActive(&frame);
    // The second slot shows a picture, so hovering it offers replace.
    ImageSlotView* second = picker->slotRow()->slotViews()[1];
    // The view's slot is copied, given a local file and set again, which shows a picture at once
    // without waiting for a download.
    ImageSlot shown = second->slot();
    shown.localFile = localFiles(1).first();
    second->setSlot(shown);
    test::pointerEnters(second);
    ASSERT_TRUE(second->replaceButton()->isVisibleTo(second));
    // Two files are offered although one image is being replaced, to show that the surplus file is
    // ignored.
    files->files = localFiles(2);

    QTest::mouseClick(second->replaceButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return sourceDialog() != nullptr; }));
    QTest::mouseClick(sourceDialog()->localButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return replaced.size() == 1; }));
    ASSERT_EQ(files->asked.size(), 1);
    EXPECT_FALSE(files->asked[0].second) << "one file replaces one image";
    // Index 1 and previous id "b" both point to the second slot, so the choice went to the slot
    // whose button was clicked.
    EXPECT_EQ(std::get<0>(replaced[0]), 1);
    EXPECT_EQ(std::get<2>(replaced[0]), "b");
    // The address begins as "u1/b.png"; a full http address shows that the uploaded picture has
    // taken its place in the controller.
    ASSERT_TRUE(test::pumpUntil([&] { return picker->controller()->images()[1].address.startsWith("http"); }));
    EXPECT_EQ(picker->controller()->images()[1].id, "b") << "the id stays";
    EXPECT_EQ(picker->controller()->images().size(), 2);
    EXPECT_EQ(server.requestsTo("/api/v1/add-resource").size(), 1u) << "only the first file was uploaded";
}

TEST_F(PublishImagePickerTest, AFreeListGlidesToItsEndAfterAnAddition)
{
    // A library image needs no upload, which keeps this test about the scrolling.
    library = std::make_shared<ChosenLibraryImages>();
    library->choice.objectKeys = {"u1/d.png"};
    library->choice.addresses = {"u1/d.png"};
    PublishImagePicker* picker = makePicker({{"a", "u1/a.png"}, {"b", "u1/b.png"}, {"c", "u1/c.png"}});
    // Narrowed to 300 pixels so that the slots no longer fit and the row has somewhere to scroll.
    picker->setGeometry(20, 20, 300, 160);
    clickEmptySlot(picker);
    QTest::mouseClick(sourceDialog()->cloudButton(), Qt::LeftButton);
    // Three images, the added one and the empty slot make five views.
    ASSERT_TRUE(test::pumpUntil([&] { return picker->slotRow()->slotViews().size() == 5; }));
    QScrollBar* bar = picker->slotRow()->scrollArea()->horizontalScrollBar();
    // The scroll range appears once the wider row has been laid out; before that, value and
    // maximum could both be 0 and the end would seem reached.
    ASSERT_TRUE(test::pumpUntil([&] { return bar->maximum() > 0; }));
    EXPECT_EQ(bar->value(), 0);
    const qint64 start = storage.clock->nowMs();
    // One millisecond short of the delay, the row must still stand at its start. The clock moves
    // when the test advances it, which makes this edge exact.
    storage.clock->advance(PublishImageSlotRow::kScrollDelayMs - 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0) << "waits 200 ms";
    ASSERT_TRUE(test::pumpUntil([&] {
        // Moves time in steps of 16 ms so the glide can advance a little on each poll.
        storage.clock->advance(16);
        return bar->value() == bar->maximum();
    }));
    // The delay plus the glide's length is the expected time; the extra 64 ms allow for four steps
    // of 16 ms.
    EXPECT_LE(storage.clock->nowMs() - start, PublishImageSlotRow::kScrollDelayMs + PublishImageSlotRow::kScrollMs + 64);
}

TEST_F(PublishImagePickerTest, ChoosingACoverTypeReshapesTheRowAndKeepsTheImages)
{
    QList<CoverType> told;
    PublishImagePicker::Params p;
    p.mode = CoverType::Triple;
    // Two images for three slots, so the second can serve as the one to look for after the row has
    // shrunk and grown again.
    p.images = {{"a", "u1/a.png"}, {"b", "u1/b.png"}};
    p.coverTypeOptions = {{CoverType::Single, "单图"}, {CoverType::Triple, "三图"}, {CoverType::None, "无封面"}};
    p.onModeChanged = [&told](CoverType mode) { told.append(mode); };
    auto* picker = new PublishImagePicker(std::move(p), {std::make_shared<ImageCacheService>(cache.path()), files, library}, &frame);
    picker->setGeometry(20, 20, 720, 220);
    test::showActive(&frame);
    ASSERT_EQ(picker->slotRow()->slotViews().size(), 3);

    QTest::mouseClick(picker->coverTypes()->choices()[0], Qt::LeftButton);
    EXPECT_EQ(picker->mode(), CoverType::Single);
    EXPECT_TRUE(picker->coverTypes()->choices()[0]->isShownChecked());
    // Single shows one slot, but the second image is not dropped; it has to come back when Triple
    // is chosen at the end.
    EXPECT_EQ(picker->slotRow()->slotViews().size(), 1);

    QTest::mouseClick(picker->coverTypes()->choices()[2], Qt::LeftButton);
    EXPECT_FALSE(picker->slotRow()->isVisibleTo(picker)) << "no row without a cover";

    QTest::mouseClick(picker->coverTypes()->choices()[1], Qt::LeftButton);
    EXPECT_TRUE(picker->slotRow()->isVisibleTo(picker));
    ASSERT_EQ(picker->slotRow()->slotViews().size(), 3);
    // The slot's image is optional, so an empty entry stands in if it is missing and the
    // comparison fails instead of the access.
    EXPECT_EQ(picker->slotRow()->slotViews()[1]->slot().image.valueOr(ImageEntry()).id, "b") << "the images stayed";
    // One report for each choice, in click order, and none for the mode the picker started with.
    EXPECT_EQ(told, QList<CoverType>({CoverType::Single, CoverType::None, CoverType::Triple}));
}

TEST_F(PublishImagePickerTest, TheFieldsHeightFollowsItsBaseTheSlotsAndTheChoices)
{
    const QList<CoverTypeOption> options = {{CoverType::Single, "单图"}, {CoverType::Triple, "三图"}, {CoverType::None, "无"}};
    const struct {
        const char* name;
        CoverType mode;
        bool withOptions;
        int height;
    } cases[] = {
        {"Single with options", CoverType::Single, true, 170},
        {"Single without options", CoverType::Single, false, 130},
        {"None with options", CoverType::None, true, 80},
    };
    for (const auto& c : cases) {
        PublishImagePicker::Params p;
        p.mode = c.mode;
        p.coverTypeOptions = c.withOptions ? options : QList<CoverTypeOption>();
        p.baseHeight = 80;
        p.slotSize = {120, 90};
        p.width = 360;
        // The height is worked out from the parameters alone and then compared with a real picker
        // below, so the calculation and the layout cannot drift apart.
        EXPECT_EQ(PublishImagePicker::fieldHeight(p, c.mode), c.height) << c.name;
        auto* picker = new PublishImagePicker(p, {std::make_shared<ImageCacheService>(cache.path()), files, library}, &frame);
        test::showActive(&frame);
        EXPECT_EQ(picker->height(), c.height) << c.name;
        EXPECT_EQ(picker->width(), 360) << c.name;
        // Deleted at once, so the frame holds no leftover picker while the next case is laid out.
        delete picker;
    }
    // Choosing None takes the slots' height away, choosing one image gives it back.
    PublishImagePicker::Params p;
    p.mode = CoverType::Single;
    p.coverTypeOptions = options;
    p.baseHeight = 80;
    p.slotSize = {120, 90};
    auto* picker = new PublishImagePicker(p, {std::make_shared<ImageCacheService>(cache.path()), files, library}, &frame);
    test::showActive(&frame);
    QTest::mouseClick(picker->coverTypes()->choices()[2], Qt::LeftButton);
    EXPECT_EQ(picker->height(), 80);
    QTest::mouseClick(picker->coverTypes()->choices()[0], Qt::LeftButton);
    EXPECT_EQ(picker->height(), 170);
    // Default parameters set no base height, and -1 is the answer that means the height is left to
    // the layout.
    PublishImagePicker::Params natural;
    EXPECT_EQ(PublishImagePicker::fieldHeight(natural, CoverType::Single), -1) << "no base, no fixed height";
    delete picker;

    // Three slots of 120 and their gaps are wider than 360: the field makes
    // room for the scroll bar under them, and gives it back with one slot.
    p.width = 360;
    picker = new PublishImagePicker(p, {std::make_shared<ImageCacheService>(cache.path()), files, library}, &frame);
    test::showActive(&frame);
    // The bar's thickness depends on the style in use, so it is asked for instead of being written
    // as a number.
    const int bar = picker->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QTest::mouseClick(picker->coverTypes()->choices()[1], Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return picker->slotRow()->slotViews().size() == 3; }));
    // The height for Single, 170, grows by exactly the bar's thickness; the slots keep their 90
    // pixels.
    EXPECT_EQ(picker->height(), 170 + bar);
    // Maps the row's bottom edge into the picker's coordinates; a larger value than the picker's
    // height would mean the bar is cut off.
    EXPECT_LE(picker->slotRow()->mapTo(picker, QPoint(0, picker->slotRow()->height())).y(), picker->height())
        << "the bar is inside the field";
    QTest::mouseClick(picker->coverTypes()->choices()[0], Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return picker->slotRow()->slotViews().size() == 1; }));
    EXPECT_EQ(picker->height(), 170);
}

TEST_F(PublishImagePickerTest, TheTitleRowShowsTheLabelAndItsSubtitle)
{
    PublishImagePicker::Params p;
    p.mode = CoverType::Custom;
    p.maximum = 18;
    p.label = "图片";
    p.labelRowWidth = 360;
    p.subtitle = "(自动从正文中读取，不超过18张)";
    auto* picker = new PublishImagePicker(p, {std::make_shared<ImageCacheService>(cache.path()), files, library}, &frame);
    test::showActive(&frame);
    ASSERT_TRUE(picker->titleRow());
    EXPECT_EQ(picker->titleRow()->size(), QSize(360, 40));
    EXPECT_EQ(picker->labelText()->text(), "图片");
    // A long title may wrap onto a second line and no further.
    EXPECT_EQ(picker->labelText()->params().maxLines, 2);
    ASSERT_TRUE(picker->subtitleText());
    EXPECT_EQ(picker->subtitleText()->text(), "(自动从正文中读取，不超过18张)");
    EXPECT_LT(picker->subtitleText()->textFont().pixelSize(), picker->labelText()->textFont().pixelSize())
        << "the subtitle in smaller type";
    EXPECT_GT(picker->subtitleText()->geometry().left(), picker->labelText()->geometry().right()) << "after the title";

    // The same parameters are reused with one text removed at a time. Without a subtitle the title
    // row stays and subtitleText() is null; without a label the row itself is gone, so callers
    // must check both pointers.
    p.subtitle.clear();
    auto* plain = new PublishImagePicker(p, {std::make_shared<ImageCacheService>(cache.path()), files, library}, &frame);
    EXPECT_TRUE(plain->titleRow());
    EXPECT_EQ(plain->subtitleText(), nullptr);
    p.label.clear();
    auto* none = new PublishImagePicker(p, {std::make_shared<ImageCacheService>(cache.path()), files, library}, &frame);
    EXPECT_EQ(none->titleRow(), nullptr) << "no title row without a label";
}

TEST_F(PublishImagePickerTest, ADisabledFieldOffersNoEmptySlot)
{
    const QList<ImageEntry> three = {{"a", "u1/a.png"}, {"b", "u1/b.png"}, {"c", "u1/c.png"}};
    for (const bool disabled : {false, true}) {
        PublishImagePicker::Params p;
        p.mode = CoverType::Custom;
        // Three images of at most five leave room for more, so the missing empty slot in the
        // second round comes from the disabled flag and not from a full list.
        p.maximum = 5;
        p.images = three;
        p.disabled = disabled;
        auto* picker = new PublishImagePicker(p, {std::make_shared<ImageCacheService>(cache.path()), files, library}, &frame);
        test::showActive(&frame);
        // Four views when enabled, the three images and the empty slot, and three when disabled.
        ASSERT_TRUE(test::pumpUntil([&] { return picker->slotRow()->slotViews().size() == (disabled ? 3 : 4); }))
            << disabled;
        EXPECT_EQ(picker->controller()->canAddImage(), !disabled);
        delete picker;
    }
}

TEST_F(PublishImagePickerTest, ZoomShowsThePictureIn800By800)
{
    // The fixture's frame of 760 by 420 is smaller than the 800 by 800 preview, so it is enlarged
    // before the picker is made.
    frame.resize(1100, 1000);
    PublishImagePicker* picker = makePicker();
    ImageSlotView* first = picker->slotRow()->slotViews()[0];
    ImageSlot shown = first->slot();
    shown.localFile = localFiles(1).first();
    first->setSlot(shown);
    // The same file goes into the controller's slot, so the model and the view agree on the
    // picture when zoom is pressed.
    picker->controller()->slots()[0]->localFile = shown.localFile;
    test::pointerEnters(first);
    ASSERT_TRUE(first->zoomButton()->isVisibleTo(first));
    QTest::mouseClick(first->zoomButton(), Qt::LeftButton);
    ImagePreviewDialog* zoom = nullptr;
    // The preview must exist and be visible. The lambda stores the pointer it finds in zoom, which
    // the checks below then use.
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto found = frame.findChildren<ImagePreviewDialog*>();
        zoom = found.isEmpty() ? nullptr : found.front();
        return zoom && zoom->isVisible();
    }));
    EXPECT_EQ(zoom->size(), PublishImagePicker::kZoomSize);
    EXPECT_EQ(zoom->size(), QSize(800, 800));
    EXPECT_TRUE(zoom->hasPicture());
    QTest::keyClick(zoom, Qt::Key_Escape);
}

// Reuses the picker fixture with a brightness as parameter, so each mode gets its own frame,
// server and folders.
class PickerScreenshots : public PublishImagePickerTest, public testing::WithParamInterface<Brightness> {};

TEST_P(PickerScreenshots, SlotRowAndSourceDialog)
{
    // Theme, translations and locale are set before the picker is built, so its first texts and
    // colours are already the ones to be pictured.
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
    Localization::instance().setLocale(AppLocale::zhCN());
    const QString dir = mofan::test::screenshotDir();
    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    // A full address on the test server, under the /u1/ path that the fixture answers with a
    // picture.
    const QString stored = server.baseUrl() + "/u1/2024/01/a.png";
    PublishImagePicker* picker = makePicker({{"a", stored}, {"b", stored}});
    // The pictures arrive over the network, so the grab waits until both are shown; the third view
    // is the empty slot.
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto views = picker->slotRow()->slotViews();
        return views.size() == 3 && views[0]->showsPicture() && views[1]->showsPicture();
    }));
    // The second slot as it looks mid-upload, the first under the pointer.
    ImageSlot uploading = picker->slotRow()->slotViews()[1]->slot();
    uploading.uploading = true;
    uploading.progress = 0.37;
    picker->slotRow()->slotViews()[1]->setSlot(uploading);
    test::pointerEnters(picker->slotRow()->slotViews()[0]);
    // Delivers the events queued by the changes above, so the grab shows their result.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(frame.grab().toImage().save(QDir(dir).filePath("image-slots-" + mode + ".png")));

    // Opens the source dialog directly for the last slot, the empty one, without a click.
    runDetached(picker->chooseImage(picker->controller()->slots().last(), std::nullopt));
    ASSERT_TRUE(test::pumpUntil([&] {
        // Time stands still unless it is advanced, so each poll moves it on by 50 ms and lets
        // timed work run.
        storage.clock->advance(50);
        return sourceDialog() != nullptr;
    }));
    // Moves the clock on by another 400 ms, so the picture is not taken at the instant the dialog
    // appears.
    storage.clock->advance(400);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(frame.grab().toImage().save(QDir(dir).filePath("image-source-dialog-" + mode + ".png")));
    QTest::keyClick(sourceDialog()->parentWidget(), Qt::Key_Escape);
}

// Runs the test once for each brightness and names the runs after the mode, as in
// Modes/PickerScreenshots.SlotRowAndSourceDialog/dark. Such names have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, PickerScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
