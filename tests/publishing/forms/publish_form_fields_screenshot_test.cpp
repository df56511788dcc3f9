// Renders one column of every generic publish-form field and a description
// field (the time field on "later", the collection list open) in light and
// dark, to PNG files for a person to look at (MOFAN_SCREENSHOT_DIR).
#include "core/config/asset_path.h"
#include "kit/focus/focus_node.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "publishing/forms/publish_collection_field.h"
#include "publishing/forms/publish_collection_list.h"
#include "publishing/forms/publish_content_field.h"
#include "publishing/forms/publish_radio_field.h"
#include "publishing/forms/publish_search_select_fields.h"
#include "publishing/forms/publish_time_field.h"
#include "publishing/forms/publish_title_field.h"
#include "publishing/state/publish_ii_bloc.h"
#include "support/kit_test_util.h"
#include "support/screenshots.h"

#include <QDir>
#include <QVBoxLayout>

namespace mofan {
namespace {

// Builds a window with one column of publish-form fields, opens the collection list and saves the
// result as an image, once for each brightness. The two coroutines stand in for the server and
// finish without waiting, so no network is involved. The window must be shown and active before
// the collection field takes focus, because focus is what opens its list. The checks guard the
// state of the picture, loaded, open and filled, but nothing compares the image itself; a run
// fails there only if the file cannot be written.
class PublishFormFieldsScreenshots : public test::WithFakeClock, public testing::WithParamInterface<Brightness> {};

// Supplies ten collections as the first page. The item ids are texts, "1" to "10", while the data
// behind them holds the same numbers as integers.
QCoro::Task<QList<DropdownItemModel>> screenshotCollections()
{
    QList<DropdownItemModel> items;
    const QStringList names = {"日常 Vlog", "旅行记录", "美食探店", "读书笔记", "周末出游",
                               "城市漫步", "摄影教程", "手作时光", "运动打卡", "宠物日记"};
    for (int i = 0; i < names.size(); ++i)
        items << DropdownItemModel{Json(std::to_string(i + 1)), names[i],
                                   std::make_shared<const Json>(Json{{"id", i + 1}})};
    co_return items;
}

// Finds nothing, which is enough for fields that are drawn closed. The query is taken by value, so
// the coroutine has its own copy.
QCoro::Task<QList<DropdownItemModel>> screenshotNoPlaces(QString)
{
    co_return QList<DropdownItemModel>();
}

TEST_P(PublishFormFieldsScreenshots, EveryFieldInOneColumn)
{
    Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
    Localization::instance().setLocale(AppLocale::zhCN());
    // A fixed moment, 17 and a half hours before the delayed time given to the time field below.
    clock->setNow(QDateTime(QDate(2025, 3, 8), QTime(14, 30)));
    auto bloc = initPublishIIBloc();

    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    frame.resize(520, 1100);
    auto* column = new QVBoxLayout(&frame);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    ViewDouyinEntity record;
    record.id = QStringLiteral("d1");
    record.name = QStringLiteral("春日西湖一日游");
    ViewEntity document;
    document.name = QStringLiteral("西湖游记");
    column->addWidget(new PublishTitleField({.view = PublishRecord(record),
                                             .sourceView = document,
                                             .hintText = QStringLiteral("请输入标题"),
                                             .maxCount = 30,
                                             .required = true},
                                            bloc));
    ViewDouyinEntity described = record;
    described.videoDesc = QStringLiteral("湖边的柳树都绿了 #春日出游 @小明");
    // No cookie store is passed: the text comes with the record and nobody types, so no search is
    // started that would need one.
    column->addWidget(new DouyinContentField(described, {.key = QStringLiteral("desc-d1"), .document = document},
                                             {bloc, nullptr, clock}));
    column->addWidget(new PublishRadioField<int>({.options = {{0, "公开"}, {1, "好友可见"}, {2, "私密", QString("（仅自己）")}},
                                                  .selected = 0,
                                                  .label = "谁可以看"}));
    column->addWidget(new PublishTimeField({.option = GeneralPublishTimeIIOptions::delay,
                                            .delayAt = QString("2025-03-09 08:00:00")}));
    column->addWidget(new PublishSearchSelectField({.labelWidth = 100, .width = 300, .search = screenshotNoPlaces}));
    column->addWidget(new PublishLocationField({.selected = {DropdownItemModel{Json("p1"), "杭州·西湖", nullptr}},
                                                .search = screenshotNoPlaces}));
    auto* collection = new PublishCollectionField({.loadFirstPage = screenshotCollections});
    column->addWidget(collection);
    column->addStretch(1);

    test::showActive(&frame);
    // Checked before the focus request, since the picture is meant to show a filled list.
    ASSERT_TRUE(collection->isLoaded());
    collection->focusNode()->requestFocus();
    ASSERT_TRUE(collection->isListOpen());
    // Moves the fake clock on and then delivers the posted events, among them Qt's layout
    // requests, so that the list has its final place before it is checked and drawn.
    advance(300);
    QCoreApplication::sendPostedEvents();
    // Two separate checks: the field holds the ten items, and the list widget has really made rows
    // from them.
    ASSERT_EQ(collection->shownItems().size(), 10);
    ASSERT_FALSE(collection->list()->items().isEmpty());

    // Part of the file name, so the two runs do not overwrite each other's picture.
    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    EXPECT_TRUE(frame.grab().toImage().save(QDir(test::screenshotDir()).filePath("publish-form-fields-" + mode + ".png")));
    bloc->close();
}

// Names the two runs "light" and "dark" instead of by index; GoogleTest requires such names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, PublishFormFieldsScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
