// Renders the shared pickers, the page bar, the progress notices and a toast
// over a tall dialog to PNG files in light and dark mode for a person to look
// at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working folder),
// and checks on the way that nothing floating is cut off by the window.
#include "support/async.h"
#include "support/kit_test_util.h"

#include "core/state/run_detached.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/dialogs/dialog_surface.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/dropdown/general_input_dropdown.h"
#include "kit/dropdown/search_select_box.h"
#include "kit/dropdown/search_select_field.h"
#include "kit/dropdown/search_select_list.h"
#include "kit/dropdown/suggestion_list_overlay.h"
#include "kit/dropdown/tag_autocomplete_field.h"
#include "kit/feedback/generation_progress_overlay.h"
#include "kit/feedback/loading_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/focus/focus_node.h"
#include "kit/forms/cover_type_radio_group.h"
#include "kit/forms/dashed_line.h"
#include "kit/forms/publish_checkbox_group_field.h"
#include "kit/forms/publish_declaration_field.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/general_input.h"
#include "kit/inputs/text_controller.h"
#include "kit/pagination/page_number_bar.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/themed_frame.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace mofan {
namespace {

// Every test here runs once per brightness, and frame is built afresh for each run. Tests move
// time forward with advance() instead of waiting, so the moment a picture is taken does not depend
// on the speed of the machine.
class KitScreenshots : public test::WithFakeClock, public testing::WithParamInterface<Brightness> {
protected:
    // The theme is set before any child exists, so the widgets a test adds are built under it. The
    // fixed positions in the tests count on 720 by 520: the page bar at y 440 with height 48 ends
    // at 488, still inside.
    KitScreenshots()
    {
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame.resize(720, 520);
    }
    // Becomes part of the file name, so the two runs of one test do not overwrite each other:
    // "toasts-light.png" and "toasts-dark.png".
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    void save(const QString& name)
    {
        // Posted events only: the platform's own events would let the offscreen window lose its activation.
        QCoreApplication::sendPostedEvents();
        // grab() paints the frame with its child widgets and nothing else. A popup that is a
        // window of its own is missing from the picture and has to be grabbed separately, as
        // PublishFormFields does.
        const QImage shot = frame.grab().toImage();
        EXPECT_TRUE(shot.save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
    // The widget lies inside the window.
    void expectInside(QWidget* widget)
    {
        // ASSERT_TRUE leaves only this helper, not the calling test, so a null widget is recorded
        // as a failure and the test carries on.
        ASSERT_TRUE(widget);
        // The widget may sit several levels deep, so its corner is first mapped into frame
        // coordinates; mapTo() needs the frame to be one of its ancestors. contains() is false for
        // a null rectangle, so a widget of size 0 by 0 fails as well.
        EXPECT_TRUE(frame.rect().contains(QRect(widget->mapTo(&frame, QPoint(0, 0)), widget->size())));
    }

    // Widgets created with &frame as parent belong to it and are deleted with it at the end of the
    // test.
    ThemedFrame frame;
};

TEST_P(KitScreenshots, DropdownAndPageBar)
{
    auto* dropdown = new GeneralInputDropdown<QString>(
        {.options = {{"1", "1", "已失效"}, {"2", "2", "登录成功"}, {"3", "3", "待验证"}},
         .value = "2",
         .placeholder = "请选择类型"},
        &frame);
    dropdown->setGeometry(40, 40, 300, dropdown->sizeHint().height());
    // No value is given here, so the picture shows the placeholder beside the first dropdown's
    // chosen entry.
    auto* empty = new GeneralInputDropdown<QString>({.options = {{"a", "a", "文章"}}, .placeholder = "请选择类型"}, &frame);
    empty->setGeometry(380, 40, 300, empty->sizeHint().height());
    auto* bar = new PageNumberBar({.totalPages = 20, .currentPage = 6, .maxVisiblePages = 10, .gap = 20}, &frame);
    bar->setGeometry(0, 440, 720, 48);
    test::showActive(&frame);
    // The click must go to the text field inside the dropdown. It has to come before listPanel()
    // is read, because expectInside() fails on null.
    QTest::mouseClick(dropdown->input()->field(), Qt::LeftButton);
    advance(200);
    expectInside(dropdown->listPanel());
    save("dropdown-page-bar");
}

TEST_P(KitScreenshots, ProgressOverlayAndLoadingDialog)
{
    auto* dropdown = new GeneralInputDropdown<QString>({.options = {{"1", "1", "已失效"}}, .value = "1"}, &frame);
    dropdown->setGeometry(200, 220, 300, dropdown->sizeHint().height());
    test::showActive(&frame);
    GenerationProgressOverlay* overlay = showGenerationProgressOverlay(&frame, "正在生成角色属性...", {});
    // 91,000 ms is one minute and 31 seconds, so the notice is pictured well into a long run and
    // not in its first state.
    advance(91'000);
    expectInside(overlay);
    save("generation-progress");
    // Taken away before the loading dialog appears, so the second picture holds only that dialog
    // over the dropdown.
    overlay->remove();
    showLoadingDialog(&frame);
    save("loading-dialog");
    hideLoadingDialog(&frame);
}

TEST_P(KitScreenshots, ToastsOfEachKind)
{
    auto* page = new GeneralInput({.hint = "标题"}, &frame);
    page->setGeometry(40, 40, 640, page->sizeHint().height());
    test::showActive(&frame);
    showSuccessToast(&frame, "保存成功");
    // The address has no spaces to break at, which makes this the hard case for keeping a toast
    // within the window's width.
    showErrorToast(&frame, "网络请求失败: https://api.example.com/api/v1/aliyun-upload-token?session=0123456789abcdef");
    showInfoToast(&frame, "处理失败，请重试");
    // Three copies of the sentence make a text far longer than the other toasts have, to try the
    // height as well.
    showWarningToast(&frame, QStringLiteral("更多要求总长度不能超过500字符，请删减后再试。").repeated(3));
    for (Toast* toast : frame.findChildren<Toast*>())
        expectInside(toast);
    save("toasts");
}

TEST_P(KitScreenshots, AToastOverATallDialog)
{
    // The dialog below is 600 high in a window of 640, which leaves just 40 px of free height, so
    // a toast has to lie over the dialog.
    frame.resize(960, 640);
    test::showActive(&frame);
    auto* dialog = new DialogSurface;
    dialog->setFixedSize(520, 600);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    auto* title = new GeneralText({.text = "选择发布账号", .fontSize = 18, .fontWeight = QFont::DemiBold});
    DialogHead head = dialogHead(dialog, title);
    column->addLayout(head.row);
    column->addWidget(new GeneralText({.text = "勾选要发布的账号，确定后为每个账号生成一条发布记录。"}));
    column->addStretch(1);
    // The task lasts as long as the dialog is open, so it is started detached; waiting for it here
    // would keep the test from ever reaching closeModalDialog().
    runDetached(showModalDialog(dialog, &frame));
    advance(400); // the barrier's fade
    showErrorToast(&frame, "网络请求失败");
    for (Toast* toast : frame.findChildren<Toast*>())
        expectInside(toast);
    save("toast-over-dialog");
    // Closing and then processing events lets the detached task finish while the frame still
    // exists.
    closeModalDialog(dialog);
    test::processPendingEvents();
}

// Keeps the cities whose text contains the query in any letter case: "s" gives Shanghai and
// Shenzhen, an empty query gives all four. The query is taken by value so the coroutine holds its
// own copy. The id is the label itself, the same form the test uses for its initial selection.
QCoro::Task<QList<DropdownItemModel>> cities(QString query)
{
    QList<DropdownItemModel> out;
    for (const QString city : {"北京 Beijing", "上海 Shanghai", "广州 Guangzhou", "深圳 Shenzhen"})
        if (city.contains(query, Qt::CaseInsensitive))
            out.append({Json(city.toStdString()), city, nullptr});
    co_return out;
}

// Ignores the query, so the same three topics come back whatever letter is typed.
QCoro::Task<TagAutocompleteField::Options> topics(QString)
{
    co_return TagAutocompleteField::Options {{"t1", "旅行"}, {"t2", "美食"}, {"t3", "摄影"}};
}

TEST_P(KitScreenshots, SearchSelectSuggestionsAndTags)
{
    auto* select = new SearchSelectField({.initialSelection = {{Json("广州 Guangzhou"), "广州 Guangzhou", nullptr}},
                                          .label = "地点",
                                          .hint = "请选择地点",
                                          .onSearch = cities},
                                         &frame);
    select->move(30, 20);
    auto* suggestions = new SuggestionListOverlay(
        {.items = {Json {{"chaName", "旅行日记"}, {"viewNumFormat", 12000}},
                   Json {{"chaName", "城市漫步"}, {"viewNumFormat", "3.4万"}},
                   Json {{"chaName", "周末去哪儿"}}},
         .titleKey = "chaName",
         .valueKey = "viewNumFormat",
         .valueSuffix = "次浏览"},
        &frame);
    suggestions->setGeometry(370, 60, 320, 4);
    auto* tags = new TagAutocompleteField({.label = "*话题", .onSearch = topics}, &frame);
    tags->move(30, 300);
    test::showActive(&frame);
    clock->runDue();
    tags->field()->focusNode()->requestFocus();
    tags->chooseOption("x"); // refused: no search yet
    // An option can be chosen only after a search has answered, so each choice is preceded by a
    // typed letter and 100 ms. Which letter it is makes no difference to topics().
    QTest::keyClicks(qobject_cast<QLineEdit*>(tags->field()->editorWidget()), "l");
    advance(100);
    tags->chooseOption("旅行");
    QTest::keyClicks(qobject_cast<QLineEdit*>(tags->field()->editorWidget()), "m");
    advance(100);
    tags->chooseOption("美食");
    // This third search is left without a choice, so the option list is still open when the
    // picture is taken, with two tags already chosen.
    QTest::keyClicks(qobject_cast<QLineEdit*>(tags->field()->editorWidget()), "s");
    advance(100);
    ASSERT_TRUE(tags->isOptionsOpen());
    expectInside(tags->optionsPanel());
    expectInside(suggestions->listPanel());
    save("suggestions-tags");

    // The suggestions and the city list would otherwise both be in the second picture.
    suggestions->removeDropdownOverlay();
    select->box()->field()->focusNode()->requestFocus();
    QTest::keyClicks(qobject_cast<QLineEdit*>(select->box()->field()->editorWidget()), "s");
    ASSERT_TRUE(select->isListOpen());
    expectInside(select->list());
    save("search-select");
}

TEST_P(KitScreenshots, PublishFormFields)
{
    // Set before the fields are built, so texts they look up during construction are already
    // Chinese.
    Localization::instance().setLocale(AppLocale::zhCN());
    auto* checks = new PublishCheckboxGroupField({{"原创", true, {}}, {"允许转载", false, {}}}, std::nullopt, &frame);
    checks->move(30, 20);
    auto* declaration = new PublishDeclarationField(
        {.options = {{"0", "不声明"}, {"1", "含AI生成内容"}}, .value = "1", .label = "创作声明", .labelWidth = 90},
        &frame);
    declaration->move(30, 110);
    auto* covers = new CoverTypeRadioGroup(
        {{CoverType::Single, "单图"}, {CoverType::Triple, "三图"}, {CoverType::None, "不设置封面"}}, CoverType::Single, {},
        &frame);
    covers->move(30, 190);
    auto* dashes = new DashedLine({}, &frame);
    dashes->setGeometry(30, 250, 360, 1);
    test::showActive(&frame);
    save("publish-form-fields");

    // The declaration's popup is a window of its own.
    declaration->dropdown()->showPopup();
    // view() is only the list; its window() is the popup around it. Showing may take some events
    // to come through, hence the wait before the grab.
    QWidget* popup = declaration->dropdown()->view()->window();
    ASSERT_TRUE(test::pumpUntil([&] { return popup->isVisible(); }));
    EXPECT_TRUE(popup->grab().toImage().save(
        QDir(test::screenshotDir()).filePath("publish-declaration-popup-" + mode() + ".png")));
    declaration->dropdown()->hidePopup();
}

// The generator names the runs after the mode, for example
// Modes/KitScreenshots.ToastsOfEachKind/dark, and those names must differ from each other.
INSTANTIATE_TEST_SUITE_P(Modes, KitScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
