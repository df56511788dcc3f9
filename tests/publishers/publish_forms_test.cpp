// The publish forms of the seven platforms, made through the form table and
// driven as a user drives them: which fields each shows under which keys,
// what every field sends to the loopback server through the publish state
// holder, the covers of the video forms, the statements and topics, the
// suggestions under a description, and building again from each new state.
#include "core/images/uploaded_image_info.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/date_picker_dialog.h"
#include "kit/dialogs/time_picker_dialog.h"
#include "kit/dropdown/search_select_box.h"
#include "kit/dropdown/search_select_item.h"
#include "kit/dropdown/search_select_list.h"
#include "kit/forms/cover_type_radio_group.h"
#include "kit/forms/image_slot_view.h"
#include "kit/forms/publish_checkbox_group_field.h"
#include "kit/forms/publish_declaration_field.h"
#include "kit/forms/publish_image_slot_row.h"
#include "kit/forms/tappable_choice.h"
#include "kit/forms/toggle_switch.h"
#include "kit/hover/hover_clear_badge.h"
#include "kit/inputs/app_text_field.h"
#include "kit/focus/focus_node.h"
#include "kit/inputs/text_controller.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "media/media_test_env.h"
#include "media/views/publish_category_field.h"
#include "media/views/publish_cover_field.h"
#include "publishers/bjh/bjh_publish_form.h"
#include "publishers/kuaishou/kuaishou_publish_form.h"
#include "publishers/zhihu/zhihu_topics_field.h"
#include "publishers/publish_forms_fixture.h"
#include "publishing/forms/publish_collection_field.h"
#include "publishing/forms/publish_collection_list.h"
#include "publishing/forms/publish_field_parts.h"
#include "publishing/forms/publish_search_select_fields.h"
#include "publishing/forms/publish_time_field.h"
#include "publishing/forms/publish_title_field.h"
#include "publishing/views/publish_coordinator.h"
#include "support/platform_sites_on_loopback.h"
#include "support/typed_keys.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimeEdit>

namespace mofan {
namespace {

using test::PublishFormsEnv;

// Adds the ways a test acts on a form: waiting for dialogs, choosing from a search and making a
// cover. The environment's members are used directly in the tests, and the destructor of that base
// takes the form down after each one.
class PublishFormsTest : public ::testing::Test, protected PublishFormsEnv {
protected:
    static QString id(PlatformPublishForm* form) { return form->record().id(); }
    // Null when the field's editor is not a single-line input, so it suits titles, searches and
    // topics but not a description.
    static QLineEdit* lineOf(AppTextField* field) { return qobject_cast<QLineEdit*>(field->editorWidget()); }
    // Waits for a dialog of the frame to open or to go.
    template <class Dialog>
    Dialog* dialog()
    {
        // The search goes through all descendants of the frame and is repeated while events run.
        // After a timeout the result is null, which is why callers assert on it before they use
        // the dialog.
        Dialog* found = nullptr;
        EXPECT_TRUE(test::pumpUntil([&] { return (found = frame.findChild<Dialog*>()) != nullptr; }));
        return found;
    }
    template <class Dialog>
    void dialogGone()
    {
        // Moves the fixture's clock a second on, for a closing that is timed by it, then waits
        // until the widget itself is gone. Without this a later lookup of the same dialog type
        // could find the old one.
        storage.clock->advance(1000);
        EXPECT_TRUE(test::pumpUntil([&] { return frame.findChild<Dialog*>() == nullptr; }));
    }
    // Types into a search select and chooses its first result.
    static void chooseFirst(SearchSelectField* field, const QString& text)
    {
        // Selecting all first makes the typed text replace what the field already shows, such as a
        // stored category level. A failed assertion here ends only this helper, not the calling
        // test, because it returns from the function it stands in.
        field->box()->field()->focusNode()->requestFocus();
        lineOf(field->box()->field())->selectAll();
        test::typeKeysInto(lineOf(field->box()->field()), text);
        ASSERT_TRUE(test::pumpUntil([&] { return field->list() && !field->list()->items().isEmpty(); }));
        QTest::mouseClick(field->list()->items().first(), Qt::LeftButton);
    }
    static QByteArray coverPng()
    {
        // A portrait picture of 300×400, encoded as PNG in memory, stands for the crop a user
        // confirms in the cover editor.
        QImage image(300, 400, QImage::Format_RGB32);
        image.fill(QColor(0x30, 0x90, 0x60));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
};

TEST_F(PublishFormsTest, EachFormShowsItsFieldsUnderTheirKeysAndItsTitleWithItsLimit)
{
    // One row for each platform. The words are in the order the form lists its fields, and the
    // comparison below is of whole lists, so a missing, extra or moved field fails.
    const struct {
        const char* platform;
        QStringList words;
        int maxCount; // 0: no title
        bool required;
    } forms[] = {
        {"baijiahao", {"title", "images", "verticalCover", "muldropdown", "time"}, 30, true},
        {"toutiao", {"title", "images", "location", "statement", "settings"}, 30, true},
        {"xiaohongshu", {"title", "images", "desc", "location", "time"}, 20, true},
        {"zhihu", {"title", "topics", "statement", "cover", "question"}, 100, true},
        {"douyin", {"title", "desc", "cover", "location", "collection", "time"}, 30, false},
        {"shipinhao", {"title", "desc", "cover", "location", "collection", "event", "time"}, 20, false},
        {"kuaishou", {"desc", "cover", "location", "collection", "domain", "individualize", "time"}, 0, false},
    };
    EXPECT_EQ(platformPublishForms()->platforms().size(), 7);
    for (const auto& row : forms) {
        SCOPED_TRACE(row.platform);
        const QString recordId = QStringLiteral("r-") + QString::fromLatin1(row.platform);
        // Ids such as "r-douyin" differ between platforms, so a key left over from another form
        // could not match.
        PlatformPublishForm* form = open(test::formRecord(QString::fromLatin1(row.platform), recordId));
        ASSERT_NE(form, nullptr);
        QStringList keys;
        for (const QString& word : row.words)
            keys << word + recordId;
        EXPECT_EQ(form->fieldKeys(), keys);
        auto* title = fieldOf<PublishTitleField>(form, "title");
        // Kuaishou is the one row without a title; the remaining checks are all about the title,
        // so the loop goes on to the next platform.
        if (row.maxCount == 0) {
            EXPECT_EQ(title, nullptr);
            continue;
        }
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "春日西湖");
        // The title 春日西湖 has four characters, so the counter reads " 4/30" for Baijiahao and "
        // 4/100" for Zhihu; the leading blank is part of the text.
        EXPECT_EQ(title->input()->counterText(), QStringLiteral(" 4/%1").arg(row.maxCount));
        EXPECT_EQ(title->requiredMark() != nullptr, row.required);
        EXPECT_FALSE(lineOf(title->input())->placeholderText().isEmpty());
        EXPECT_EQ(title->size(), QSize(PlatformPublishForm::kFieldWidth, 80));
    }
}

TEST_F(PublishFormsTest, EachFormFitsTheAccountPanelWithNothingPastItsRightEdge)
{
    // The record has just an id and a title, so these are the forms at their barest; what is
    // tested is the width of the fields, not of their content.
    for (const char* platform : {"baijiahao", "toutiao", "xiaohongshu", "zhihu", "douyin", "shipinhao", "kuaishou"}) {
        SCOPED_TRACE(platform);
        PlatformPublishForm* form = open(test::formRecord(QString::fromLatin1(platform), QStringLiteral("w1")));
        ASSERT_NE(form, nullptr);
        // The account panel gives its form its whole width and the height of a 1400×860 window.
        shown->setGeometry(16, 16, PublishCoordinator::kPanelWidth, 560);
        test::processPendingEvents();
        // What the panel shows of the column: the scroll area's view, cut at the panel's edge.
        const QWidget* viewport = form->scrollArea()->viewport();
        // The nearer of two edges counts: the viewport's right side, which a vertical scroll bar
        // may move inwards, and the panel's own width. The conversion to int gives std::min two
        // arguments of one type.
        const int shownRight =
            std::min(viewport->mapTo(shown, QPoint(viewport->width(), 0)).x(), int(PublishCoordinator::kPanelWidth));
        // Each nested widget is measured, not just the fields, so a label or button that sticks
        // out of its field is found too. The content of an inner scroll area is passed over: its
        // parent is the viewport and its grandparent the area itself.
        for (QWidget* widget : form->scrollArea()->widget()->findChildren<QWidget*>()) {
            // A row of slots scrolls inside its own field.
            if (!widget->isVisibleTo(form) || qobject_cast<QScrollArea*>(widget->parentWidget()->parentWidget()))
                continue;
            // QRect's right() is the last column inside the box: a widget at 20 with width 300
            // gives 319. A box that ends exactly at the edge is therefore still less than it and
            // passes.
            const QRect box(widget->mapTo(shown, QPoint(0, 0)), widget->size());
            EXPECT_LT(box.right(), shownRight)
                << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
        // In the panel of a tall window the fields keep their own heights, together at the top.
        shown->setGeometry(16, 16, PublishCoordinator::kPanelWidth, 1400);
        test::processPendingEvents();
        // In a tall panel the spare height must stay below the column. A field may be as high as
        // its size hint or its minimum, whichever is greater, and no higher.
        for (const QString& key : form->fieldKeys()) {
            const QWidget* field = form->field(key);
            EXPECT_LE(field->height(), std::max(field->sizeHint().height(), field->minimumHeight())) << key.toStdString();
        }
        if (auto* title = fieldOf<PublishTitleField>(form, "title")) {
            // The counter is found by its object name inside the input; a label narrower than its
            // size hint would cut off text such as " 4/100".
            auto* counter = title->input()->findChild<QLabel*>(QStringLiteral("suffix"));
            ASSERT_NE(counter, nullptr);
            EXPECT_GE(counter->width(), counter->sizeHint().width()) << "the counter shows whole";
        }
    }
}

TEST_F(PublishFormsTest, APickedTimeSendsItAsADelayAndNowSendsAnImmediatePublish)
{
    // The five platforms whose forms have a time field. Each has its own update path, so the body
    // counts start at 1 again in every round although the server is shared.
    for (const char* platform : {"baijiahao", "douyin", "kuaishou", "shipinhao", "xiaohongshu"}) {
        SCOPED_TRACE(platform);
        const QString key = QString::fromLatin1(platform);
        PlatformPublishForm* form = open(test::formRecord(key, QStringLiteral("t1")));
        auto* time = fieldOf<PublishTimeField>(form, "time");
        ASSERT_NE(time, nullptr);
        EXPECT_TRUE(time->nowRow()->isChosen()) << "no stored time: now";
        // The click is aimed at the middle of the label rather than of the row, since the row may
        // reach further than its text.
        QTest::mouseClick(time->laterRow(), Qt::LeftButton, {}, time->laterRow()->label()->geometry().center());
        ASSERT_NE(time->delayInput(), nullptr);
        // The date comes first and its confirmation leads to the time dialog. Nothing is expected
        // at the server until both are confirmed, so one pick makes one body.
        QTest::mouseClick(time->delayInput()->pickButton()->button(), Qt::LeftButton);
        DatePickerDialog* days = dialog<DatePickerDialog>();
        ASSERT_NE(days, nullptr);
        // The date lies before the fixture's present of March 2025, and the expected body shows
        // that it is sent just as picked.
        days->calendar()->setSelectedDate(QDate(2024, 1, 1));
        QTest::mouseClick(days->confirmButton(), Qt::LeftButton);
        dialogGone<DatePickerDialog>();
        TimePickerDialog* times = dialog<TimePickerDialog>();
        ASSERT_NE(times, nullptr);
        times->timeInput()->setTime(QTime(0, 0));
        QTest::mouseClick(times->confirmButton(), Qt::LeftButton);
        dialogGone<TimePickerDialog>();
        // Date and time are joined to "2024-01-01 00:00:00", with midnight written out, and the
        // flag goes along as false so that the two cannot contradict each other.
        EXPECT_EQ(formPart(waitForBody(key, 1)),
                  (Json{{"immediately_publish", false}, {"delay_at", "2024-01-01 00:00:00"}}));

        // Going back to now sends the flag alone; no delay_at key is in the body, not even an
        // empty one.
        QTest::mouseClick(time->nowRow(), Qt::LeftButton, {}, time->nowRow()->label()->geometry().center());
        EXPECT_EQ(formPart(waitForBody(key, 2)), (Json{{"immediately_publish", true}}));
    }
}

TEST_F(PublishFormsTest, ChosenPlacesCollectionsEventsAndQuestionsLeaveAsJsonTextAndClearingAsAnEmptyMap)
{
    // The whole object a lookup attaches to its item is what must reach the server, not just the
    // item's value "p9" or its label.
    const Json place{{"poi_id", "p9"}, {"poi_name", "外滩"}};
    QList<int> cursors;
    lookups.places = [place](PublishRecord, QString) -> QCoro::Task<QList<DropdownItemModel>> {
        co_return QList<DropdownItemModel>{{Json("p9"), QStringLiteral("外滩"), std::make_shared<const Json>(place)}};
    };
    // The three lookups have the same signature, so one answer serves places, events and
    // questions, and the same text is expected from each field.
    lookups.events = lookups.questions = lookups.places;
    // Writes down the cursor of every call, so that the test can tell both which page was asked
    // for first and that one page was asked for.
    lookups.collections = [&cursors](PublishRecord, int cursor) -> QCoro::Task<QList<DropdownItemModel>> {
        cursors << cursor;
        co_return QList<DropdownItemModel>{
            {Json("c1"), QStringLiteral("周末出游"), std::make_shared<const Json>(Json{{"mix_id", "c1"}})}};
    };
    // The server gets the chosen object as text inside a string, not as nested JSON, so the
    // expected value goes through the same conversion.
    const QString placeText = jsonToText(place);
    // The field's word and the server's key differ in one row: Zhihu's question is stored under
    // "event".
    const struct {
        const char* platform;
        const char* word;
        const char* key; // the JSON key the server gets
    } fields[] = {
        {"douyin", "location", "location"},       {"kuaishou", "location", "location"},
        {"shipinhao", "location", "location"},    {"toutiao", "location", "location"},
        {"xiaohongshu", "location", "location"},  {"shipinhao", "event", "event"},
        {"zhihu", "question", "event"},
    };
    // Bodies sent so far for each platform; a new entry starts at 0. Shipinhao is used for
    // location, event and collection, so its bodies are numbered 1 and 2, then 3 and 4, then 5.
    std::map<QString, std::size_t> sent;
    for (const auto& row : fields) {
        SCOPED_TRACE(std::string(row.platform) + " " + row.word);
        const QString platform = QString::fromLatin1(row.platform);
        PlatformPublishForm* form = open(test::formRecord(platform, QStringLiteral("s1")));
        auto* field = fieldOf<SearchSelectField>(form, row.word);
        ASSERT_NE(field, nullptr);
        chooseFirst(field, QStringLiteral("外"));
        EXPECT_EQ(formPart(waitForBody(platform, ++sent[platform])), (Json{{row.key, placeText.toStdString()}}));
        // Clearing sends the text "{}" rather than an empty string or null, so the stored value
        // remains readable as a JSON object.
        QTest::mouseClick(field->box()->clearBadge(), Qt::LeftButton);
        EXPECT_EQ(formPart(waitForBody(platform, ++sent[platform])), (Json{{row.key, "{}"}}));
    }

    for (const char* platform : {"douyin", "shipinhao", "kuaishou"}) {
        SCOPED_TRACE(platform);
        const QString key = QString::fromLatin1(platform);
        // Emptied for each platform, so that the comparison below sees the calls of this form
        // alone.
        cursors.clear();
        PlatformPublishForm* form = open(test::formRecord(key, QStringLiteral("c1")));
        auto* collection = fieldOf<PublishCollectionField>(form, "collection");
        ASSERT_NE(collection, nullptr);
        ASSERT_TRUE(test::pumpUntil([&] { return collection->isLoaded(); }));
        EXPECT_EQ(collection->label()->maximumWidth(), 100);
        EXPECT_EQ(collection->box()->width(), 300);
        // Shipinhao counts its pages from 1, the other two from 0. Comparing the whole list also
        // proves that loading the form asked for a single page.
        EXPECT_EQ(cursors, QList<int>{key == QLatin1String("shipinhao") ? 1 : 0}) << "the platform's first cursor";
        // The component keeps the cursor as well, and a wrong cast would give null here, so this
        // also ties the platform to its own component type.
        if (key == QLatin1String("douyin")) {
            EXPECT_EQ(dynamic_cast<DouyinPublishComponent*>(shown.data())->collectionCursor, 0);
        }
        if (key == QLatin1String("shipinhao")) {
            EXPECT_EQ(dynamic_cast<ShipinhaoPublishComponent*>(shown.data())->collectionCursor, 1);
        }
        // Focus alone opens the list, with nothing typed, because the first page was loaded
        // together with the form.
        collection->focusNode()->requestFocus();
        ASSERT_TRUE(test::pumpUntil([&] { return collection->list() && !collection->list()->items().isEmpty(); }));
        QTest::mouseClick(collection->list()->items().first(), Qt::LeftButton);
        EXPECT_EQ(formPart(waitForBody(key, ++sent[key])), (Json{{"collection", R"({"mix_id":"c1"})"}}));
    }
}

TEST_F(PublishFormsTest, WithoutLookupsTheSearchesFindNothingAndTheListsAreEmpty)
{
    // No lookup is set in this test, so each field has to cope with the absence of one: it must
    // finish loading and show that there is nothing.
    PlatformPublishForm* form = open(test::formRecord(QStringLiteral("shipinhao"), QStringLiteral("e1")));
    auto* event = fieldOf<PublishSearchSelectField>(form, "event");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->label()->text(), "活动");
    event->box()->field()->focusNode()->requestFocus();
    test::typeKeysInto(lineOf(event->box()->field()), QStringLiteral("春"));
    // A search without a lookup still ends in an open list that says so, instead of waiting for an
    // answer that cannot come.
    ASSERT_TRUE(test::pumpUntil([&] { return event->list() && event->list()->showsNoResults(); }));
    auto* collection = fieldOf<PublishCollectionField>(form, "collection");
    ASSERT_TRUE(test::pumpUntil([&] { return collection->isLoaded(); }));
    EXPECT_TRUE(collection->allItems().isEmpty());
    // An empty first page also has to end the paging, otherwise the list would keep offering more.
    EXPECT_FALSE(collection->hasMore());

    PlatformPublishForm* kuaishou = open(test::formRecord(QStringLiteral("kuaishou"), QStringLiteral("k1")));
    auto* domain = fieldOf<PublishCategoryField>(kuaishou, "domain");
    ASSERT_NE(domain, nullptr);
    ASSERT_TRUE(test::pumpUntil([&] { return domain->isLoaded(); }));
    EXPECT_EQ(domain->labelText()->text(), "领域");
    EXPECT_EQ(domain->labelText()->width(), 100);
    EXPECT_EQ(domain->depth(), 0) << "no domain tree is known";
    // Loading an empty tree must not be taken for a choice by the user and saved over the record's
    // value.
    EXPECT_TRUE(bodiesTo(QStringLiteral("kuaishou")).empty());
}

TEST_F(PublishFormsTest, TheKuaishouSwitchesLeaveTogetherAsJsonText)
{
    ViewKuaishouEntity record;
    record.id = QStringLiteral("k1");
    // Mixed values, so that a switch wired to the wrong key would show the wrong state. The text
    // has blanks after its colons and comes back without them, as it is written anew on saving.
    record.individualize = QStringLiteral(R"({"downloadType": false, "disableNearbyShow": true, "allowSameFrame": true})");
    PlatformPublishForm* form = open(PublishRecord(record));
    auto* kuaishou = dynamic_cast<KuaishouPublishForm*>(form);
    ASSERT_NE(kuaishou, nullptr);
    ToggleSwitch* download = kuaishou->individualSwitch(QStringLiteral("downloadType"));
    ASSERT_NE(download, nullptr);
    EXPECT_FALSE(download->isOn());
    EXPECT_TRUE(kuaishou->individualSwitch(QStringLiteral("disableNearbyShow"))->isOn());
    QTest::mouseClick(download, Qt::LeftButton);
    EXPECT_TRUE(download->isOn());
    // All three switches are stored as one text, so changing one sends the other two along;
    // leaving them out would lose their values on the server. Only downloadType goes from false to
    // true here.
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("kuaishou"), 1)),
              (Json{{"individualize", R"({"downloadType":true,"disableNearbyShow":true,"allowSameFrame":true})"}}));
}

TEST_F(PublishFormsTest, TheImageFieldsShowTheRecordsPicturesInTheirSlotsAndACoverTypeLeavesAsItsNumber)
{
    // The records below use a single address again and again; what matters is how many media
    // entries each has compared with the slots shown.
    const QString picture = server.baseUrl() + "/u1/one.png";
    ViewBjhEntity bjh;
    bjh.id = QStringLiteral("b1");
    bjh.coverType = 1;
    bjh.viewBjhMedia = QList<ViewBjhMedia>{{"m1", "", "b1", "image", picture, "", 0}};
    ViewToutiaoEntity toutiao;
    toutiao.id = QStringLiteral("t1");
    toutiao.coverType = 3;
    toutiao.viewToutiaoMedia = QList<ViewToutiaoMedia>{{"m1", "", "t1", "image", picture, "", 0}};
    ViewXhsEntity xhs;
    xhs.id = QStringLiteral("x1");
    xhs.coverType = -1;
    xhs.viewXhsMedia = QList<ViewXhsMedia>{{"m1", "", "x1", "image", picture, "", 0}, {"m2", "", "x1", "image", picture, "", 1}};
    ViewZhihuEntity zhihu;
    zhihu.id = QStringLiteral("z1");
    zhihu.cover = picture;

    const QStringList three = {"单图", "三图", "不设置封面"};
    // Each row gives the expected look of one field: slot size, most pictures allowed, cover
    // choices, subtitle, number of slots and whether pictures can be changed by hand. Only Zhihu's
    // cover can.
    const struct {
        PublishRecord record;
        const char* word;
        QSize slot;
        int maximum;
        QStringList choices;
        QString subtitle;
        int slots;
        bool readOnly;
    } fields[] = {
        {PublishRecord(bjh), "images", {120, 90}, 5, {"单图", "三图"}, "", 1, true},
        {PublishRecord(bjh), "verticalCover", {100, 133}, 5, {}, "", 1, true},
        {PublishRecord(toutiao), "images", {120, 90}, 5, three, "", 3, true},
        {PublishRecord(xhs), "images", {120, 90}, 18, three, "(自动从正文中读取，不超过18张)", 2, true},
        {PublishRecord(zhihu), "cover", {150, 120}, 5, {}, "", 1, false},
    };
    // The number of slots follows the cover type. Toutiao has one picture but type 3, so three
    // slots; Xiaohongshu has type -1 and two pictures, so two slots; Baijiahao with type 1 has
    // one.
    for (const auto& row : fields) {
        SCOPED_TRACE(publishRecordPlatform(row.record).toStdString() + " " + row.word);
        PlatformPublishForm* form = open(row.record);
        auto* images = fieldOf<PublishImagePicker>(form, row.word);
        ASSERT_NE(images, nullptr);
        EXPECT_EQ(images->width(), PlatformPublishForm::kFieldWidth);
        EXPECT_EQ(images->controller()->maximum(), row.maximum);
        EXPECT_EQ(images->controller()->readOnly(), row.readOnly);
        // Stays empty for fields without a choice of cover type, which is what the rows with an
        // empty list expect.
        QStringList choices;
        if (images->coverTypes())
            for (TappableChoice* choice : images->coverTypes()->choices())
                choices << choice->label()->text();
        EXPECT_EQ(choices, row.choices);
        EXPECT_EQ(images->subtitleText() ? images->subtitleText()->text() : QString(), row.subtitle);
        // Only the first slot has to show its picture: with Toutiao's three slots for one picture
        // the other two remain empty.
        ASSERT_TRUE(test::pumpUntil([&] {
            const auto views = images->slotRow()->slotViews();
            return views.size() == row.slots && views.first()->showsPicture();
        }));
        EXPECT_EQ(images->slotRow()->slotViews().first()->size(), row.slot);
    }

    // The choice of three covers, on each platform that keeps a cover type.
    for (const PublishRecord& record : {PublishRecord(bjh), PublishRecord(toutiao), PublishRecord(xhs)}) {
        const QString platform = publishRecordPlatform(record);
        SCOPED_TRACE(platform.toStdString());
        PlatformPublishForm* form = open(record);
        auto* images = fieldOf<PublishImagePicker>(form, "images");
        // The second choice is 三图, which leaves as the number 3. Toutiao's record holds 3 already
        // and the click is sent all the same. That this is body 1 also shows that displaying the
        // fields above saved nothing.
        QTest::mouseClick(images->coverTypes()->choices()[1], Qt::LeftButton);
        EXPECT_EQ(formPart(waitForBody(platform, 1)), (Json{{"cover_type", 3}}));
    }

    // Zhihu's cover is the record's cover address: a new one, and none.
    PlatformPublishForm* form = open(PublishRecord(zhihu));
    auto* cover = fieldOf<PublishImagePicker>(form, "cover");
    const QString other = server.baseUrl() + "/u1/two.png";
    // The controller gets both the storage path and the full address of a picture; the record
    // takes the full address.
    test::runTask(cover->controller()->replaceWithCloudImage(0, {"u1/two.png"}, {other}));
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("zhihu"), 1)), (Json{{"cover", other.toStdString()}}));
    // Removing the cover sends an empty string. The slot itself remains, and the next step puts a
    // picture into it.
    test::runTask(cover->controller()->removeSlotImage(cover->controller()->slots().first()));
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("zhihu"), 2)), (Json{{"cover", ""}}));
    test::runTask(cover->controller()->addCloudImages(cover->controller()->slots().first(), {"u1/one.png"}, {picture}));
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("zhihu"), 3)), (Json{{"cover", picture.toStdString()}}));
    // With no media id for this cover, the address serves as one, so the picture added last is
    // counted once.
    EXPECT_EQ(cover->controller()->images().size(), 1) << "the address stands for the cover's id";
}

// A video record "v1" with media of the kinds and addresses given.
template <class Record, class Media>
PublishRecord videoFormRecord(Nullable<QList<Media>> Record::*member, const QList<std::pair<QString, QString>>& items)
{
    // The pointer to member names the platform's own media list and lets the compiler deduce both
    // types, so a call needs no template arguments.
    Record record;
    record.id = QStringLiteral("v1");
    QList<Media> media;
    for (const auto& [type, url] : items) {
        Media item;
        // The ids are fixed by kind, so a record can have one video and one cover; the test below
        // looks for "m-cover" in what the server receives.
        item.id = type == QLatin1String("video") ? QStringLiteral("m-video") : QStringLiteral("m-cover");
        item.mediaType = type;
        item.mediaURL = url;
        media.append(item);
    }
    record.*member = media;
    return PublishRecord(record);
}

// Adds a recorder in place of ffmpeg, so a test can read which commands were run. As a member of
// the derived class it exists before any form is opened in the test, and goes before the
// environment does.
class PublishFormsCoverTest : public PublishFormsTest {
protected:
    test::RecordingFfmpeg ffmpeg {true};
};

TEST_F(PublishFormsCoverTest, AVideoCoverIsAddedReplacedAndDeletedOnTheRecordsMediaAndTheRecordsAreReadAgain)
{
    const QString video = ffmpeg.folder() + "/作品.mp4";
    // The file has to exist, but its bytes are no real video: the test looks at the arguments of
    // the recorded run, not at the frame.
    QFile file(video);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("clip");
    file.close();

    // The three platforms share the same three media calls under different prefixes. They differ
    // in the key that names the record, and in whether an added entry says that it is an image.
    const struct {
        const char* platform;
        const char* prefix; // of the media paths
        const char* recordKey;
        bool typed;
    } platforms[] = {
        {"douyin", "/api/v1/douyin-view-", "douyin_view_id", false},
        {"kuaishou", "/api/v1/kuaishou-view-", "kuaishou_view_id", false},
        {"shipinhao", "/api/v1/shipinhao-view-", "shipinhao_view_id", true},
    };
    for (const auto& row : platforms) {
        SCOPED_TRACE(row.platform);
        const std::string prefix = row.prefix;
        // The new entry's id comes back in a list; the form has to take "m-9" over as the id of
        // its cover, which is checked further down.
        server.replyJson("POST", prefix + "add-media", okReply(Json::array({Json{{"id", "m-9"}}})));
        server.replyJson("POST", prefix + "update-media", okReply(nullptr));
        server.replyJson("POST", prefix + "del-media", okReply(nullptr));
        const QString platform = QString::fromLatin1(row.platform);
        // The platform is known only at run time but the entities are separate types, so the
        // choice of media list has to be made here.
        const auto recordWith = [&](const QList<std::pair<QString, QString>>& items) -> PublishRecord {
            if (platform == QLatin1String("douyin"))
                return videoFormRecord(&ViewDouyinEntity::viewDouyinMedia, items);
            if (platform == QLatin1String("kuaishou"))
                return videoFormRecord(&ViewKuaishouEntity::viewKuaishouMedia, items);
            return videoFormRecord(&ViewShipinhaoEntity::viewShipinhaoMedia, items);
        };
        // All three platforms read their records again through one path, so the requests are
        // cleared to let its count run 1, 2, 3 in each round. The ffmpeg runs are not cleared,
        // hence the count kept from before.
        server.clearRequests();
        const int runsBefore = ffmpeg.runs().size();

        // No cover: the video's first frame becomes the cover.
        PlatformPublishForm* form = open(recordWith({{"video", video}}));
        auto* cover = fieldOf<PublishCoverField>(form, "cover");
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->labelText()->text(), "封面");
        EXPECT_EQ(cover->width(), 150);
        // Three steps lie behind this one request: the frame is captured, uploaded and then added
        // to the record, so the wait is given more time than the others.
        ASSERT_TRUE(test::pumpUntil([&] { return server.requestCount(prefix + "add-media") == 1; }, 10000));
        ASSERT_EQ(ffmpeg.runs().size(), runsBefore + 1);
        // The third and fourth arguments are the input option and its file; the rest of the
        // command is left unchecked.
        EXPECT_EQ(ffmpeg.runs().last().mid(2, 2), QStringList({"-i", video})) << "the record's video";
        const Json added = server.requestsTo(prefix + "add-media").front().json();
        ASSERT_EQ(added["media_url"].size(), 1u);
        // The uploaded name is not known beforehand, so it is copied from the body itself and
        // checked only by its "u1/" start. Comparing whole objects still catches a missing or
        // extra key, such as a media type on the wrong platform.
        Json expected{{row.recordKey, "v1"}, {"media_url", added["media_url"]}};
        if (row.typed)
            expected["media_type"] = "image";
        EXPECT_EQ(added, expected);
        EXPECT_TRUE(QString::fromStdString(added["media_url"][0].get<std::string>()).startsWith("u1/"));
        ASSERT_TRUE(test::pumpUntil([&] { return server.requestCount("/api/v1/view_data") == 1; }));
        // The environment refuses the reading of records, so the id can only come from the answer
        // to add-media; the cover appears without waiting for a fresh record.
        ASSERT_TRUE(test::pumpUntil([&] { return cover->cover().has_value(); }));
        EXPECT_EQ(cover->cover()->id, "m-9");

        // A cover: no frame; a new crop replaces it, the delete button removes it.
        const QString url = server.baseUrl() + "/u1/cover.png";
        form = open(recordWith({{"video", video}, {"image", url}}));
        cover = fieldOf<PublishCoverField>(form, "cover");
        // Gives the crop straight to the field, without opening an editor, and waits until it has
        // been uploaded and saved.
        EXPECT_TRUE(test::runTask(cover->confirmCoverEdit(coverPng())));
        ASSERT_TRUE(test::pumpUntil([&] { return server.requestCount(prefix + "update-media") == 1; }));
        const Json updated = server.requestsTo(prefix + "update-media").front().json();
        // A replacement keeps the entry's id and changes its address. The address is a single
        // string here, while adding sends a list.
        EXPECT_EQ(updated["id"], "m-cover");
        EXPECT_TRUE(updated["media_url"].is_string());
        ASSERT_TRUE(test::pumpUntil([&] { return server.requestCount("/api/v1/view_data") == 2; }));

        ImageSlotView* slot = cover->imageField()->slotRow()->slotViews().first();
        // The pointer is brought over the slot before its delete button is clicked, the way a user
        // gets to it.
        test::pointerEnters(slot);
        QTest::mouseClick(slot->deleteButton()->button(), Qt::LeftButton);
        ASSERT_TRUE(test::pumpUntil([&] { return server.requestCount(prefix + "del-media") == 1; }));
        EXPECT_EQ(server.requestsTo(prefix + "del-media").front().json(), (Json{{"id", "m-cover"}}));
        ASSERT_TRUE(test::pumpUntil([&] { return server.requestCount("/api/v1/view_data") == 3; }));
        // Counted at the end, so it covers the second form as a whole: opening it with a cover,
        // replacing that cover and even deleting it start no further capture.
        EXPECT_EQ(ffmpeg.runs().size(), runsBefore + 1) << "a record with a cover captures no frame";
    }
}

TEST_F(PublishFormsTest, TheBaijiahaoCategoryStartsFromTheStoredLevelsAndSendsTheWholePathOnAChange)
{
    ViewBjhEntity record;
    record.id = QStringLiteral("b1");
    record.categorys = QStringLiteral(R"({"cate_d1":"科技","cate_d2":"数码","cate_d3":"手机"})");
    // The stored keys count from 1 and the levels from 0, so cate_d1 becomes level 0. The names
    // serve both as value and as text, and writing the selection back gives the same text.
    const QMap<int, SelectOption> stored = bjhCategorySelection(record);
    EXPECT_EQ(stored, (QMap<int, SelectOption>{{0, {"科技", "科技"}}, {1, {"数码", "数码"}}, {2, {"手机", "手机"}}}));
    EXPECT_EQ(bjhCategorysText(stored), R"({"cate_d1":"科技","cate_d2":"数码","cate_d3":"手机"})");
    ViewBjhEntity partial = record;
    // A gap ends the path: with cate_d1 and cate_d3 but no cate_d2 only level 0 is kept, as a
    // third level means nothing without its parent.
    partial.categorys = QStringLiteral(R"({"cate_d1":"科技","cate_d3":"手机"})");
    EXPECT_EQ(bjhCategorySelection(partial).keys(), QList<int>{0});
    // Text that cannot be parsed counts as no selection.
    partial.categorys = QStringLiteral("not json");
    EXPECT_TRUE(bjhCategorySelection(partial).isEmpty());

    // 手机 and 电脑 lie side by side under 数码, so the third level can be changed while the two above
    // stay the same.
    lookups.categories = [](PublishRecord) -> QCoro::Task<std::optional<QList<SelectOption>>> {
        co_return QList<SelectOption>{
            {"科技", "科技", {{"数码", "数码", {{"手机", "手机", {}}, {"电脑", "电脑", {}}}}}},
            {"旅行", "旅行", {}},
        };
    };
    PlatformPublishForm* form = open(PublishRecord(record));
    auto* category = fieldOf<PublishCategoryField>(form, "muldropdown");
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->labelText()->text(), "分类");
    EXPECT_EQ(category->labelText()->width(), 72);
    ASSERT_TRUE(test::pumpUntil([&] { return category->isLoaded(); }));
    ASSERT_EQ(category->levelCount(), 3);
    EXPECT_EQ(category->levelSelect(0)->text(), "科技");
    EXPECT_EQ(category->levelSelect(2)->text(), "手机");
    // Events are drained first, so that a save wrongly started by filling in the stored levels
    // would have reached the server by now.
    test::processPendingEvents();
    EXPECT_TRUE(bodiesTo(QStringLiteral("baijiahao")).empty()) << "showing the stored path sends nothing";

    // Typing 电 leaves 电脑 as the result to pick. One level changes, yet all three are sent, because
    // the path is stored as one text.
    chooseFirst(category->levelSelect(2), QStringLiteral("电"));
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("baijiahao"), 1)),
              (Json{{"categorys", R"({"cate_d1":"科技","cate_d2":"数码","cate_d3":"电脑"})"}}));
    // Clearing the second level takes the third with it, so only cate_d1 remains in what is sent.
    QTest::mouseClick(category->levelSelect(1)->box()->clearBadge(), Qt::LeftButton);
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("baijiahao"), 2)), (Json{{"categorys", R"({"cate_d1":"科技"})"}}));
}

// The values and texts the dropdown offers, in order.
QStringList offeredStatements(const PublishDeclarationField* statement)
{
    QStringList offered;
    // Joins each entry as value=text, such as "no=不声明", so that one list comparison checks values,
    // labels and order.
    for (int i = 0; i < statement->dropdown()->count(); ++i)
        offered << statement->dropdown()->itemData(i).toString() + "=" + statement->dropdown()->itemText(i);
    return offered;
}

TEST_F(PublishFormsTest, TheStatementsAreTheServersConfiguredChoicesAndNoneUntilItHasLoaded)
{
    ViewToutiaoEntity toutiao;
    toutiao.id = QStringLiteral("t1");
    toutiao.creationDeclare = QStringLiteral("no");
    PlatformPublishForm* form = open(PublishRecord(toutiao));
    auto* statement = fieldOf<PublishDeclarationField>(form, "statement");
    ASSERT_NE(statement, nullptr);
    // Waits until the refused request has really been made; an empty list seen before that would
    // prove nothing.
    ASSERT_TRUE(server.waitForRequestsTo("/api/v1/get-toutiao-config", 1));
    test::processPendingEvents();
    EXPECT_EQ(offeredStatements(statement), QStringList()) << "nothing to choose without the texts";
    // Opening a list with no entries must not show an empty popup.
    statement->dropdown()->showPopup();
    test::processPendingEvents();
    EXPECT_FALSE(statement->dropdown()->view()->isVisible());
    EXPECT_EQ(statement->label()->text(), "创作声明");
    // Without its texts the choice keeps its width and asks for a choice.
    EXPECT_EQ(statement->dropdown()->width(), 300);
    // The record holds "no", but without a configuration there is no entry to select, so the index
    // is -1 and the placeholder shows instead.
    EXPECT_EQ(statement->dropdown()->currentIndex(), -1);
    EXPECT_EQ(statement->dropdown()->placeholderText(), "请选择创作声明");

    // Replaces the refusal for the same path. The record is opened again below because the form
    // already shown has had its answer.
    server.replyJson("GET", "/api/v1/get-toutiao-config",
                     okReply(Json{{"disclaimers", Json{{"network", "取材网络"}, {"personal_creation", "个人原创"},
                                                       {"ai_creation", "AI 生成"}, {"no", "不声明"},
                                                       {"quote_instation", "引用站内"}}},
                                  {"apis", Json::object()}}));
    form = open(PublishRecord(toutiao));
    statement = fieldOf<PublishDeclarationField>(form, "statement");
    ASSERT_TRUE(test::pumpUntil([&] { return statement->dropdown()->count() > 0; }));
    // The order is the field's own and not the configuration's: quote_instation stands last in the
    // reply but second in the list.
    EXPECT_EQ(offeredStatements(statement), (QStringList{"network=取材网络", "quote_instation=引用站内",
                                                         "personal_creation=个人原创", "ai_creation=AI 生成", "no=不声明"}));
    EXPECT_EQ(statement->dropdown()->currentText(), "不声明");
    EXPECT_EQ(statement->dropdown()->width(), 300);
    // Emits the signal a user's pick would emit. Index 1 is quote_instation in the order checked
    // above.
    statement->dropdown()->activated(1);
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("toutiao"), 1)), (Json{{"creation_declare", "quote_instation"}}));

    auto* settings = fieldOf<PublishCheckboxGroupField>(form, "settings");
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->choices().size(), 3);
    // The second checkbox is the claim of origin. It saves its own key alone, as the number 1, and
    // is body 2 because the statement went to the same path before it.
    QTest::mouseClick(settings->choices()[1], Qt::LeftButton);
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("toutiao"), 2)), (Json{{"claim_origin", 1}}));

    server.replyJson("GET", "/api/v1/get-zhihu-config",
                     okReply(Json{{"disclaimers", Json{{"spoiler", "包含剧透"}, {"no", "无需声明"}}},
                                  {"apis", Json::object()}}));
    ViewZhihuEntity zhihu;
    zhihu.id = QStringLiteral("z1");
    form = open(PublishRecord(zhihu));
    statement = fieldOf<PublishDeclarationField>(form, "statement");
    ASSERT_TRUE(test::pumpUntil([&] { return statement->dropdown()->count() > 0; }));
    // Zhihu has more statements than these two, but one without a label in the configuration is
    // not offered.
    EXPECT_EQ(offeredStatements(statement), (QStringList{"spoiler=包含剧透", "no=无需声明"}))
        << "only the choices the configuration labels";
    statement->dropdown()->activated(1);
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("zhihu"), 1)), (Json{{"creation_declare", "no"}}));
}

TEST_F(PublishFormsTest, TheStatementIsAsWideAsTheFieldsAroundIt)
{
    ViewToutiaoEntity toutiao;
    toutiao.id = QStringLiteral("t1");
    PlatformPublishForm* form = open(PublishRecord(toutiao));
    auto* statement = fieldOf<PublishDeclarationField>(form, "statement");
    auto* location = fieldOf<PublishLocationField>(form, "location");
    ASSERT_TRUE(statement && location);
    // The configuration is refused in this test, so the dropdown has no texts to size itself by
    // and has to get its width from the form.
    EXPECT_EQ(statement->dropdown()->width(), location->box()->width());

    ViewZhihuEntity zhihu;
    zhihu.id = QStringLiteral("z1");
    form = open(PublishRecord(zhihu));
    statement = fieldOf<PublishDeclarationField>(form, "statement");
    auto* topics = fieldOf<ZhihuTopicsField>(form, "topics");
    auto* question = fieldOf<PublishSearchSelectField>(form, "question");
    ASSERT_TRUE(statement && topics && question);
    EXPECT_EQ(statement->dropdown()->width(), topics->field()->width());
    EXPECT_EQ(statement->dropdown()->width(), question->box()->width());
}

TEST_F(PublishFormsTest, TheWheelOverTheStatementScrollsTheFormAndSavesNothing)
{
    const struct {
        const char* name;
        const char* platform;
        bool configured;
    } cases[] = {
        {"Toutiao, its configuration refused", "toutiao", false},
        {"Toutiao, its configuration loaded", "toutiao", true},
        {"Zhihu, its configuration refused", "zhihu", false},
        {"Zhihu, its configuration loaded", "zhihu", true},
    };
    // Two cases share each platform's path, so the count of expected bodies goes on from one case
    // to the next.
    std::map<QString, std::size_t> saved;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString platform = QString::fromLatin1(c.platform);
        if (c.configured) {
            server.replyJson("GET", "/api/v1/get-toutiao-config",
                             okReply(Json{{"disclaimers", Json{{"network", "取材网络"}, {"no", "不声明"}}},
                                          {"apis", Json::object()}}));
            server.replyJson("GET", "/api/v1/get-zhihu-config",
                             okReply(Json{{"disclaimers", Json{{"spoiler", "包含剧透"}, {"no", "无需声明"}}},
                                          {"apis", Json::object()}}));
        }
        PublishRecord record = test::formRecord(platform, QStringLiteral("w-") + QString::fromLatin1(c.name).left(2));
        // Gives the Toutiao record a chosen statement that the wheel could change. The lambda
        // copies the entity before the assignment replaces the record that the pointer looks into.
        if (auto* toutiao = record.as<ViewToutiaoEntity>())
            record = PublishRecord([&] {
                ViewToutiaoEntity shown = *toutiao;
                shown.creationDeclare = QStringLiteral("no");
                return shown;
            }());
        PlatformPublishForm* form = open(record);
        auto* statement = fieldOf<PublishDeclarationField>(form, "statement");
        ASSERT_NE(statement, nullptr);
        if (c.configured) {
            // Both configurations label two statements, so two entries mean that the loaded
            // choices are in place before the wheel is turned.
            ASSERT_TRUE(test::pumpUntil([&] { return statement->dropdown()->count() == 2; }));
        }
        // A panel too short for the form, the statement at its foot.
        shown->setGeometry(16, 16, 440, 320);
        test::processPendingEvents();
        QScrollBar* bar = form->scrollArea()->verticalScrollBar();
        // Margins of 0 scroll just far enough to bring the dropdown into view. The assertion below
        // makes sure that some way remains to scroll, since at the end of the bar the wheel could
        // not move the form.
        form->scrollArea()->ensureWidgetVisible(statement->dropdown(), 0, 0);
        const int before = bar->value();
        ASSERT_LT(before, bar->maximum());
        const int shownIndex = statement->dropdown()->currentIndex();

        // An unfocused dropdown would normally take the wheel for itself and step to the next
        // entry; here the turn has to move the form and leave the index as it was.
        test::turnWheelOver(statement->dropdown(), 1);
        EXPECT_GT(bar->value(), before) << "the form scrolled";
        EXPECT_EQ(statement->dropdown()->currentIndex(), shownIndex);
        // The next save the server sees is the title's, no statement before it.
        auto* title = fieldOf<PublishTitleField>(form, "title");
        ASSERT_NE(title, nullptr);
        // The reset button puts the document's name in as the title, a save the test can
        // recognise. If the wheel had saved a statement, that body would hold this number instead.
        QTest::mouseClick(title->resetButton()->button(), Qt::LeftButton);
        EXPECT_EQ(formPart(waitForBody(platform, ++saved[platform])), (Json{{"name", "西湖游记"}}));
    }
}

TEST_F(PublishFormsTest, ZhihuTakesAtMostThreeTopicsAndAFieldThatGoesSearchesNoMore)
{
    QStringList queries;
    // Keeps each text it is asked for, so that the end of the test can show that no further search
    // was made.
    lookups.zhihuTopics = [&queries](QString text) -> QCoro::Task<OrderedMap<QString, QString>> {
        queries << text;
        co_return OrderedMap<QString, QString>{{"t1", "旅行"}, {"t2", "摄影"}, {"t3", "美食"}, {"t4", "读书"}};
    };
    ViewZhihuEntity zhihu;
    zhihu.id = QStringLiteral("z1");
    PlatformPublishForm* form = open(PublishRecord(zhihu));
    auto* topics = fieldOf<ZhihuTopicsField>(form, "topics");
    ASSERT_NE(topics, nullptr);
    EXPECT_EQ(topics->label()->text(), "*话题");
    topics->field()->focusNode()->requestFocus();
    test::typeKeysInto(lineOf(topics->field()), QStringLiteral("旅"));
    // Typing only starts the delay; the search runs when the fixture's clock has passed it.
    storage.clock->advance(TagAutocompleteField::kSearchDelayMs);
    ASSERT_TRUE(test::pumpUntil([&] { return topics->offeredValues().size() == 4; }));
    topics->chooseOption(QStringLiteral("旅行"));
    // Topics are stored as text that maps each id to its name, and every change sends the whole
    // map, not just the topic added.
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("zhihu"), 1)), (Json{{"bind_topics", R"({"t1":"旅行"})"}}));
    topics->chooseOption(QStringLiteral("摄影"));
    // Waits for this save before the next choice, so that the third body is the one with all three
    // topics.
    waitForBody(QStringLiteral("zhihu"), 2);
    topics->chooseOption(QStringLiteral("美食"));
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("zhihu"), 3)),
              (Json{{"bind_topics", R"({"t1":"旅行","t2":"摄影","t3":"美食"})"}}));
    // The fourth choice changes nothing but shows a message. It sends nothing either: the body
    // numbered 4 below is already the one from the removal.
    topics->chooseOption(QStringLiteral("读书"));
    EXPECT_EQ(topics->selection().size(), 3u);
    EXPECT_EQ(test::visibleToasts(&frame), QStringList{"最多只能绑定 3 个话题"});
    // Tags are removed by id, while options are chosen by name; t2 is 摄影, and the other two keep
    // their order.
    topics->removeTag(QStringLiteral("t2"));
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("zhihu"), 4)),
              (Json{{"bind_topics", R"({"t1":"旅行","t3":"美食"})"}}));

    // Typed, then another record: the field goes before its search falls due.
    test::typeKeysInto(lineOf(topics->field()), QStringLiteral("游"));
    // Taken after typing but with the clock standing still, so the search for 游 is pending and not
    // yet counted.
    const int asked = queries.size();
    ViewZhihuEntity next = zhihu;
    next.id = QStringLiteral("z2");
    bloc->emit(test::formStateWith(bloc->state(), PublishRecord(next)));
    // A different record id means new fields, and the lookup already uses the new id. The old
    // field, with its pending search, has been replaced.
    EXPECT_EQ(fieldOf<ZhihuTopicsField>(form, "topics")->objectName(), "topicsz2");
    // Twice the delay, so the pending search would certainly have run if the old field had left it
    // behind.
    storage.clock->advance(TagAutocompleteField::kSearchDelayMs * 2);
    test::processPendingEvents();
    EXPECT_EQ(queries.size(), asked);
}

TEST_F(PublishFormsTest, EveryFormBuildsAgainFromEachNewStateAndAnotherRecordMakesNewFields)
{
    // Walks the table of update paths, so every platform listed there is covered without a second
    // list.
    for (const auto& paths : test::kFormPlatformPaths) {
        const QString platform = QString::fromLatin1(paths.platform);
        SCOPED_TRACE(paths.platform);
        PlatformPublishForm* form = open(test::formRecord(platform, QStringLiteral("a1")));
        const int builds = form->buildCount();
        const QStringList keys = form->fieldKeys();
        // Kept as a bare pointer so that the identity of the widget can be compared after the
        // rebuild.
        QWidget* first = form->field(keys.first());

        bloc->emit(test::formStateWith(bloc->state(), test::formRecord(platform, QStringLiteral("a1"), "改过的标题")));
        // Checked straight after emit with no events run in between, so the form has to rebuild
        // within the call, and exactly once for one state.
        EXPECT_EQ(form->buildCount(), builds + 1);
        EXPECT_EQ(form->fieldKeys(), keys);
        EXPECT_EQ(form->field(keys.first()), first) << "a field of the same record stays";
        // Kuaishou has no title, so there this check is passed over. For the others the kept field
        // has to take in the changed name.
        if (auto* title = fieldOf<PublishTitleField>(form, "title")) {
            EXPECT_EQ(title->text(), "改过的标题");
        }

        bloc->emit(test::formStateWith(bloc->state(), test::formRecord(platform, QStringLiteral("a2"))));
        // Keys end with the record's id, so the new keys differ from the old ones while their
        // number stays the same.
        ASSERT_EQ(form->fieldKeys().size(), keys.size());
        EXPECT_TRUE(form->fieldKeys().first().endsWith("a2"));
        EXPECT_EQ(form->record().id(), "a2");
    }
}

TEST_F(PublishFormsTest, ARefusedEditIsSaidAndItsFieldShowsTheRecordAgainWhileTheOthersStay)
{
    ViewXhsEntity xhs;
    xhs.id = QStringLiteral("x1");
    xhs.name = QStringLiteral("春日西湖");
    xhs.coverType = 1;
    PlatformPublishForm* form = open(PublishRecord(xhs));
    // Set after open(), which gives the same path a successful reply; set before, it would be
    // overwritten.
    server.replyJson("POST", "/api/v1/update-xhs-view", Json{{"code", 1}, {"data", nullptr}, {"msg", "内容审核中"}});
    // Both look the field up at each use, because a refused edit may replace the widget and a kept
    // pointer would then be stale.
    const auto title = [&] { return fieldOf<PublishTitleField>(form, "title"); };
    const auto images = [&] { return fieldOf<PublishImagePicker>(form, "images"); };
    ASSERT_EQ(images()->mode(), CoverType::Single);

    // 三图, refused: 单图 again, and the title is the same field.
    PublishTitleField* shownTitle = title();
    // The click shows three pictures at once, before the server has answered, so the refusal has
    // something to undo.
    QTest::mouseClick(images()->coverTypes()->choices()[1], Qt::LeftButton);
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("xiaohongshu"), 1)), (Json{{"cover_type", 3}}));
    ASSERT_TRUE(test::pumpUntil([&] { return storage.toasts->errors.size() == 1; }));
    // The message joins a fixed text with the server's own reason, so the user learns why nothing
    // was saved.
    EXPECT_EQ(storage.toasts->errors.last(), "发布设置未保存：内容审核中");
    EXPECT_EQ(images()->mode(), CoverType::Single);
    EXPECT_EQ(title(), shownTitle) << "a field whose edit was not refused stays";

    // A title typed and left, refused: the record's title again.
    title()->focusNode()->requestFocus();
    QTest::keyClicks(lineOf(title()->input()), "X");
    fieldOf<DescribedContent>(form, "desc")->field()->focusNode()->requestFocus();
    test::processPendingEvents();
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("xiaohongshu"), 2)), (Json{{"name", "春日西湖X"}}));
    ASSERT_TRUE(test::pumpUntil([&] { return storage.toasts->errors.size() == 2; }));
    // The typed X is gone: the field is back to the record's title. The cover type, restored by
    // the first refusal, is left as it was.
    EXPECT_EQ(title()->text(), "春日西湖");
    EXPECT_EQ(images()->mode(), CoverType::Single);
}

TEST_F(PublishFormsTest, SuggestionsShowUnderTheDescriptionWhileThereAreSomeAndAChoiceRewritesTheWord)
{
    test::PlatformSitesOnLoopback sites {server};
    // Topics and people are searched through the same path and told apart by the scene parameter.
    // Only scene 2 gets a result here; the other search gets an empty list of users.
    server.handle("GET", "/web/api/v2/discover/search/", [](const test::RecordedRequest& request) {
        if (request.param("scene") == "2")
            return test::Reply::json(
                Json{{"challenge_list", Json::array({Json{{"cha_name", "旅行日记"}, {"view_count", 12345}, {"cid", "c1"}}})}});
        return test::Reply::json(Json{{"status_code", 0}, {"user_list", Json::array()}});
    });
    ViewDouyinEntity record;
    record.id = QStringLiteral("d1");
    record.videoDesc = QStringLiteral("春天");
    PlatformPublishForm* form = open(PublishRecord(record));
    auto* described = fieldOf<DescribedContent>(form, "desc");
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->field()->size(), QSize(PlatformPublishForm::kFieldWidth, 180));
    EXPECT_EQ(described->suggestions(), nullptr);

    described->field()->focusNode()->requestFocus();
    EXPECT_TRUE(described->field()->focusNode()->hasFocus()) << "focused";
    // The word stands in the middle of the text, so the choice has to replace just that part and
    // keep what follows.
    described->field()->controller()->setText(QStringLiteral("春天 #旅 去看花"));
    // Position 5 is right after 旅: two characters, a blank, the # and the word. The search uses
    // the word at the cursor.
    described->field()->controller()->setCursorPosition(5);
    storage.clock->advance(PublishContentField::kSearchDelayMs);
    ASSERT_TRUE(test::pumpUntil([&] { return described->suggestions() != nullptr; }));
    storage.clock->advance(0);
    ASSERT_TRUE(test::pumpUntil([&] { return !described->suggestions()->rows().isEmpty(); }));
    const auto rows = described->suggestions()->rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->title(), "旅行日记");
    // Counts from ten thousand are shown in units of 万 with one decimal: 12345 becomes 1.2.
    EXPECT_EQ(rows[0]->valueText(), "1.2万次浏览");
    EXPECT_TRUE(described->field()->personCandidates().isEmpty());

    EXPECT_TRUE(described->field()->focusNode()->hasFocus()) << "before the click";
    // A click on a row would normally take the focus from the input, and leaving the input saves;
    // the focus must stay so that the user can go on typing.
    QTest::mouseClick(rows[0], Qt::LeftButton);
    EXPECT_TRUE(described->field()->focusNode()->hasFocus()) << "the input keeps the focus";
    // The word #旅 becomes #旅行日记 with a blank after it. The blank that stood there before stays
    // too, so there are two.
    EXPECT_EQ(described->field()->text(), "春天 #旅行日记  去看花");
    // Three characters come before the #, the topic with its # has five and the added blank one,
    // so the cursor stands at 9, ready for the next word.
    EXPECT_EQ(described->field()->controller()->cursorPosition(), 9);
    // The choice saves at once, without waiting for the field to lose the focus.
    EXPECT_EQ(formPart(waitForBody(QStringLiteral("douyin"), 1)), (Json{{"video_desc", "春天 #旅行日记  去看花"}}));
    test::processPendingEvents();
    EXPECT_EQ(described->suggestions(), nullptr) << "no candidates, no list";

    // Leaving the field now sends nothing more: the text was sent.
    QWidget* other = form->field(QStringLiteral("titled1"));
    // The key "titled1" belongs to the title field in this form, so the cast is exact; taking the
    // focus makes the description run its save on leaving.
    static_cast<PublishTitleField*>(other)->focusNode()->requestFocus();
    test::processPendingEvents();
    (void)test::pumpUntil([] { return false; }, 100);
    // The wait before this has a condition that is never true, so it runs its full time and gives
    // a late second save the chance to arrive. The bodies are printed if there is one.
    EXPECT_EQ(bodiesTo(QStringLiteral("douyin")).size(), 1u) << bodiesTo(QStringLiteral("douyin")).back().dump();
}

} // namespace
} // namespace mofan
