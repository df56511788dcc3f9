// The multi-level category field: one select per level of the option tree,
// the earlier path reopened once, a choice or a clear closing the levels
// behind it, and each level's search over its own options.
#include "media/views/publish_category_field.h"

#include "kit/dropdown/search_select_box.h"
#include "kit/dropdown/search_select_field.h"
#include "kit/dropdown/search_select_item.h"
#include "kit/dropdown/search_select_list.h"
#include "kit/focus/focus_node.h"
#include "kit/hover/hover_clear_badge.h"
#include "kit/inputs/app_text_field.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QLineEdit>
#include <QTest>

#include <stdexcept>

namespace mofan {
namespace {

using CategoryPath = QMap<int, SelectOption>;

// An option without children, which ends its branch. Stored paths are built from these too, even
// for options that have children in the tree, so a path entry carries just value and label.
SelectOption categoryLeaf(const QString& value, const QString& label)
{
    return {value, label, {}};
}

// An option with a level behind it. With an empty child list the result equals a leaf, and the
// depth test relies on that.
SelectOption categoryNode(const QString& value, const QString& label, QList<SelectOption> children)
{
    return {value, label, std::move(children)};
}

// 科技 > 数码 > 手机 / 电脑; 科技 > AI; 体育 (a leaf); 生活 > 美食.
QList<SelectOption> categoryTreeOfThree()
{
    // The three first-level options cover the three situations a choice can meet: two further
    // levels, none, and one. The tree's depth of 3 comes from the first branch alone, so the
    // number of levels on screen depends on the choice made.
    return {categoryNode("tech", "科技",
                         {categoryNode("digital", "数码",
                                       {categoryLeaf("phone", "手机"), categoryLeaf("pc", "电脑")}),
                          categoryLeaf("ai", "AI")}),
            categoryLeaf("sport", "体育"),
            categoryNode("life", "生活", {categoryLeaf("food", "美食")})};
}

// The tree is taken by value, so it lives in the coroutine's own frame and does not depend on the
// caller's variable staying alive.
QCoro::Task<std::optional<QList<SelectOption>>> categoryTreeAnswer(std::optional<QList<SelectOption>> tree)
{
    co_return tree;
}

QCoro::Task<std::optional<CategoryPath>> categoryPathAnswer(std::optional<CategoryPath> path)
{
    co_return path;
}

QCoro::Task<std::optional<QList<SelectOption>>> failingCategoryTree()
{
    // The co_return below is not reached, but it makes this function a coroutine. Without it the
    // exception would leave at the call itself instead of being kept in the task and thrown where
    // the field awaits it.
    throw std::runtime_error("分类接口失败");
    co_return std::nullopt;
}

QCoro::Task<std::optional<CategoryPath>> failingCategoryPath()
{
    throw std::runtime_error("已选分类接口失败");
    co_return std::nullopt;
}

class CategoryFieldTest : public test::WithFakeClock {
protected:
    CategoryFieldTest() { window.resize(700, 500); }
    // Runs the events still queued while the window and the recording lists exist; members are
    // destroyed only after this body.
    ~CategoryFieldTest() override { QApplication::processEvents(); }

    // The usual way to open a field: both loaders answer from copies captured by value, since the
    // field calls them through its own params and this function's arguments are gone by then.
    // Without a path the second loader answers nullopt, meaning nothing was chosen earlier.
    PublishCategoryField* open(std::optional<QList<SelectOption>> tree, std::optional<CategoryPath> path = {})
    {
        PublishCategoryField::Params params;
        params.label = "分类";
        params.labelWidth = 72;
        params.width = 360;
        params.loadOptions = [tree] { return categoryTreeAnswer(tree); };
        params.loadInitialSelection = [path] { return categoryPathAnswer(path); };
        return open(std::move(params));
    }
    // Installs the recording callbacks over whatever the params held, so a choice is logged as
    // "label@level", for example "科技@0". The window owns the field; a test that opens several
    // deletes them itself. Pass loads = false when a loader fails, as isLoaded() then stays false
    // and the wait would run out and fail the test.
    PublishCategoryField* open(PublishCategoryField::Params params, bool loads = true)
    {
        params.onChanged = [this](const SelectOption& option, int level) {
            changes << QStringLiteral("%1@%2").arg(option.label).arg(level);
            changed << option;
        };
        params.onCleared = [this](int level) { clears << level; };
        auto* field = new PublishCategoryField(std::move(params), &window);
        field->move(20, 20);
        field->show();
        test::showActive(&window);
        if (loads) {
            EXPECT_TRUE(test::pumpUntil([&] { return field->isLoaded(); }));
        }
        return field;
    }
    static QString shownText(PublishCategoryField* field, int level)
    {
        return field->levelSelect(level) ? field->levelSelect(level)->text() : QStringLiteral("<none>");
    }
    // The level must exist, as its select is used without a check. An editor that is not a
    // QLineEdit gives an empty string, which fails the comparison in the test.
    static QString placeholder(PublishCategoryField* field, int level)
    {
        auto* line = qobject_cast<QLineEdit*>(field->levelSelect(level)->box()->field()->editorWidget());
        return line ? line->placeholderText() : QString();
    }
    // Opens the level's list as a click in its box would and taps the row.
    void pick(PublishCategoryField* field, int level, const QString& label)
    {
        SearchSelectField* select = field->levelSelect(level);
        ASSERT_TRUE(select);
        select->box()->field()->focusNode()->requestFocus();
        // The list searches with the text in the box: empty it to see all.
        auto* line = qobject_cast<QLineEdit*>(select->box()->field()->editorWidget());
        // After a choice the box holds that choice's label, which would filter the list down to
        // it: with "科技" in the box, a search for the row "体育" would find nothing.
        if (!line->text().isEmpty()) {
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Backspace);
        }
        // The rows can be read only once the list exists and its search has ended, and both happen
        // some time after the focus request.
        ASSERT_TRUE(test::pumpUntil([&] { return select->list() && !select->isLoading(); }));
        for (SearchSelectItem* item : select->list()->items()) {
            if (item->item().label == label) {
                QTest::mouseClick(item, Qt::LeftButton);
                // The choice redraws the levels through queued events, so they run here and
                // callers can check levelCount() at once. Returning straight away keeps the loop
                // from walking on over a list that the choice may have closed. A failed check in
                // this helper ends the helper, not the calling test.
                test::processPendingEvents();
                return;
            }
        }
        FAIL() << "no row " << label.toStdString();
    }
    static QStringList labelsOf(const QList<DropdownItemModel>& items)
    {
        QStringList out;
        for (const DropdownItemModel& item : items)
            out << item.label;
        return out;
    }

    QWidget window;
    QStringList changes;
    QList<SelectOption> changed;
    QList<int> clears;
};

// The depth is that of the longest branch, counted in levels and not in options: an empty tree has
// 0, a flat one 1, and the three-branch tree has 3 although its other branches end after 1 and 2.
TEST(CategoryTreeDepth, CountsTheLevelsOfTheDeepestBranch)
{
    struct Case {
        const char* name;
        QList<SelectOption> tree;
        int depth;
    };
    const QList<Case> cases = {
        {"none", {}, 0},
        {"flat", {categoryLeaf("a", "A"), categoryLeaf("b", "B")}, 1},
        {"one more level", {categoryLeaf("a", "A"), categoryNode("b", "B", {categoryLeaf("c", "C")})}, 2},
        {"an empty child list is a leaf", {categoryNode("a", "A", {})}, 1},
        {"deepest branch counts", categoryTreeOfThree(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PublishCategoryField::treeDepth(c.tree), c.depth);
    }
}

TEST_F(CategoryFieldTest, TheEarlierPathReopensLevelByLevelOnce)
{
    // These entries have no children, unlike the options of the same value in the tree. The field
    // must look each one up by value, and the check for two children below shows that the tree's
    // option is what it reports.
    const CategoryPath earlier = {{0, categoryLeaf("tech", "科技")}, {1, categoryLeaf("digital", "数码")}};
    PublishCategoryField* field = open(categoryTreeOfThree(), earlier);
    ASSERT_TRUE(field->isLoaded());
    EXPECT_EQ(field->depth(), 3);
    EXPECT_EQ(changes, QStringList({"科技@0", "数码@1"}));
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(0).children.size(), 2) << "the tree's option, not the stored entry";
    // Two levels come from the path, and the third opens empty because "数码" has children of its
    // own.
    EXPECT_EQ(field->levelCount(), 3);
    EXPECT_EQ(shownText(field, 0), "科技");
    EXPECT_EQ(shownText(field, 1), "数码");
    EXPECT_EQ(shownText(field, 2), "");
    EXPECT_EQ(placeholder(field, 0), "请选择");
    // A level's placeholder names the choice before it, so it also shows which branch the level
    // belongs to.
    EXPECT_EQ(placeholder(field, 1), "请选择科技");
    EXPECT_EQ(placeholder(field, 2), "请选择数码");
    EXPECT_EQ(field->labelText()->text(), "分类");
    // Three selects share the row's 360 with two gaps of 8 between them: (360 - 16) / 3 is 114 in
    // whole pixels. The label's width of 72 is not taken off.
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(field->levelSelect(level)->box()->width(), (360 - 2 * 8) / 3) << "an equal share of the row";

    // A later choice elsewhere draws again without applying the path again.
    pick(field, 2, "手机");
    // The list is deliberately not cleared before the pick: had the redraw applied the path again,
    // its two entries would stand here a second time.
    EXPECT_EQ(changes, QStringList({"科技@0", "数码@1", "手机@2"}));
    EXPECT_EQ(field->levelCount(), 3);
}

TEST_F(CategoryFieldTest, AnEarlierValueNoLongerOfferedLeavesItsLevelEmpty)
{
    struct Case {
        const char* name;
        CategoryPath earlier;
        QStringList changes;
        int levels;
        QStringList shown;
    };
    // The path is followed until the first value that is missing, and everything deeper is
    // ignored. In the first case "数码" still exists in the tree but is not reached; in the second
    // "科技" is applied, its next level opens, and "手机" goes unused.
    const QList<Case> cases = {
        {"first level gone",
         {{0, categoryLeaf("gone", "旧分类")}, {1, categoryLeaf("digital", "数码")}},
         {},
         1,
         {""}},
        {"second level gone",
         {{0, categoryLeaf("tech", "科技")}, {1, categoryLeaf("gone", "旧")}, {2, categoryLeaf("phone", "手机")}},
         {"科技@0"},
         2,
         {"科技", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's list, and opening a field already reports choices, so it
        // has to be emptied before open() and not after.
        changes.clear();
        PublishCategoryField* field = open(categoryTreeOfThree(), c.earlier);
        EXPECT_EQ(changes, c.changes);
        ASSERT_EQ(field->levelCount(), c.levels);
        for (int level = 0; level < c.levels; ++level)
            EXPECT_EQ(shownText(field, level), c.shown.at(level));
        delete field;
    }

    // The deeper entries stay unused: opening the branch by hand later
    // leaves it empty.
    changes.clear();
    PublishCategoryField* field =
        open(categoryTreeOfThree(), CategoryPath {{0, categoryLeaf("gone", "旧")}, {1, categoryLeaf("digital", "数码")}});
    pick(field, 0, "科技");
    EXPECT_EQ(changes, QStringList({"科技@0"}));
    ASSERT_EQ(field->levelCount(), 2);
    // "数码" would be a valid choice here and the path names it for this very level. It still must
    // not appear, because the path ended at its missing first entry and is not taken up again.
    EXPECT_EQ(shownText(field, 1), "");
}

TEST_F(CategoryFieldTest, ALeafOrAnotherBranchAtTheFirstLevelClosesTheLevelsBehindIt)
{
    const CategoryPath earlier = {{0, categoryLeaf("tech", "科技")}, {1, categoryLeaf("digital", "数码")}};
    PublishCategoryField* field = open(categoryTreeOfThree(), earlier);
    // Fills the third level as well, so that the next choice has two filled levels to close.
    pick(field, 2, "电脑");
    ASSERT_EQ(field->levelCount(), 3);
    changes.clear();

    pick(field, 0, "体育");
    // The closed levels are not reported as changes of their own; the caller hears of the new
    // choice at level 0 alone and has to drop the deeper ones itself.
    EXPECT_EQ(changes, QStringList({"体育@0"}));
    EXPECT_EQ(field->levelCount(), 1);
    // deepestLevel() is an index counted from 0, while levelCount() is a number of levels, so with
    // one select left they are 0 and 1.
    EXPECT_EQ(field->deepestLevel(), 0);
    EXPECT_FALSE(field->levelSelect(1));
    EXPECT_FALSE(field->levelSelect(2));
    EXPECT_EQ(shownText(field, 0), "体育");

    changes.clear();
    pick(field, 0, "生活");
    EXPECT_EQ(changes, QStringList({"生活@0"}));
    ASSERT_EQ(field->levelCount(), 2);
    EXPECT_EQ(shownText(field, 1), "");
    EXPECT_EQ(placeholder(field, 1), "请选择生活");
    EXPECT_EQ(labelsOf(field->levelItems(1, "")), QStringList({"美食"}));

    // Back to a branch seen before: its next level starts empty again.
    pick(field, 0, "科技");
    ASSERT_EQ(field->levelCount(), 2);
    // The earlier "数码" under this branch is not remembered: a level opened by a choice starts
    // empty, even when it was filled before.
    EXPECT_EQ(shownText(field, 1), "");
    EXPECT_EQ(placeholder(field, 1), "请选择科技");
}

TEST_F(CategoryFieldTest, ClearingALevelKeepsTheLevelsBeforeIt)
{
    const CategoryPath earlier = {{0, categoryLeaf("tech", "科技")}, {1, categoryLeaf("digital", "数码")}};
    PublishCategoryField* field = open(categoryTreeOfThree(), earlier);
    ASSERT_EQ(field->levelCount(), 3);
    changes.clear();

    SearchSelectField* second = field->levelSelect(1);
    // The badge has to be on show before the click, which it is because the path filled this
    // level.
    ASSERT_TRUE(second->box()->showsClear());
    QTest::mouseClick(second->box()->clearBadge(), Qt::LeftButton);
    test::processPendingEvents();

    // A clear is reported through onCleared with its level and not through onChanged, so a form
    // has to listen to both callbacks to follow the selection.
    EXPECT_EQ(clears, QList<int>({1}));
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(field->levelCount(), 2);
    EXPECT_FALSE(field->levelSelect(2));
    EXPECT_EQ(shownText(field, 0), "科技");
    EXPECT_EQ(shownText(field, 1), "");
    // The clear replaces the select of this level, so a pointer taken before it must not be used
    // afterwards; here it is merely compared. The level has to be fetched again through
    // levelSelect().
    EXPECT_NE(field->levelSelect(1), second) << "the level starts over";
    EXPECT_EQ(placeholder(field, 1), "请选择科技");

    // The emptied level still offers its options.
    pick(field, 1, "AI");
    EXPECT_EQ(changes, QStringList({"AI@1"}));
    // "AI" is a leaf, so choosing it opens no third level.
    EXPECT_EQ(field->levelCount(), 2);
}

TEST_F(CategoryFieldTest, SearchIgnoresLetterCaseAndMatchesAnywhere)
{
    const QList<SelectOption> tree = {categoryLeaf("1", "Apple Pie"), categoryLeaf("2", "PINEAPPLE"),
                                      categoryLeaf("3", "grape"), categoryLeaf("4", "Applesauce")};
    PublishCategoryField* field = open(tree);
    struct Case {
        QString query;
        QStringList labels;
    };
    // The query is compared as typed, blanks included: " " finds the one label with a space in it,
    // where a trimmed query would be empty and list all four. "ApE" matches inside "grape" but not
    // "Apple", which has no "ape". The results keep the order of the tree.
    const QList<Case> cases = {
        {"", {"Apple Pie", "PINEAPPLE", "grape", "Applesauce"}},
        {"apple", {"Apple Pie", "PINEAPPLE", "Applesauce"}},
        {"APPLE", {"Apple Pie", "PINEAPPLE", "Applesauce"}},
        {"ApE", {"grape"}},
        {"e p", {"Apple Pie"}},
        {" ", {"Apple Pie"}},
        {"kiwi", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        EXPECT_EQ(labelsOf(field->levelItems(0, c.query)), c.labels);
    }

    // What the select's list shows when the user types.
    SearchSelectField* select = field->levelSelect(0);
    select->box()->field()->focusNode()->requestFocus();
    QTest::keyClicks(qobject_cast<QLineEdit*>(select->box()->field()->editorWidget()), "PIE");
    ASSERT_TRUE(test::pumpUntil([&] { return select->list() && !select->isLoading(); }));
    QStringList listed;
    for (SearchSelectItem* item : select->list()->items())
        listed << item->item().label;
    // "PIE" leaves out "PINEAPPLE", which begins with "PIN", so one row remains. This shows that
    // typing in the box goes through the same search as levelItems().
    EXPECT_EQ(listed, QStringList({"Apple Pie"}));

    // The item a choice hands over: the value as id and as "value".
    const QList<DropdownItemModel> items = field->levelItems(0, "grape");
    ASSERT_EQ(items.size(), 1);
    // The id is a JSON string, not the number 3, and comparing it with a number would fail.
    EXPECT_EQ(items.at(0).id, Json("3"));
    ASSERT_TRUE(items.at(0).data);
    EXPECT_EQ(*items.at(0).data, Json({{"value", "3"}}));
}

TEST_F(CategoryFieldTest, WithoutOptionsTheFirstLevelOffersNothing)
{
    // A loader that answers without options still counts as loaded, unlike one that throws: the
    // field draws its first select, with nothing in it, although the depth is 0.
    PublishCategoryField* field = open(std::nullopt);
    EXPECT_TRUE(field->isLoaded());
    EXPECT_EQ(field->depth(), 0);
    ASSERT_EQ(field->levelCount(), 1);
    EXPECT_TRUE(field->levelItems(0, "").isEmpty());
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(CategoryFieldTest, FailingLoadersLeaveOnlyTheLabel)
{
    struct Case {
        const char* name;
        PublishCategoryField::LoadOptions options;
        PublishCategoryField::LoadInitialSelection path;
    };
    // One loader fails in each case while the other answers, so both have to succeed before a
    // level is drawn. In the second case the tree itself is fine, and still no select appears.
    const QList<Case> cases = {
        {"options", [] { return failingCategoryTree(); }, [] { return categoryPathAnswer(std::nullopt); }},
        {"earlier path", [] { return categoryTreeAnswer(categoryTreeOfThree()); }, [] { return failingCategoryPath(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublishCategoryField::Params params;
        params.label = "领域";
        params.labelWidth = 100;
        params.width = 300;
        params.loadOptions = c.options;
        params.loadInitialSelection = c.path;
        PublishCategoryField* field = open(std::move(params), false);
        test::processPendingEvents();
        EXPECT_FALSE(field->isLoaded());
        EXPECT_EQ(field->levelCount(), 0);
        EXPECT_TRUE(field->labelText()->isVisible());
        EXPECT_EQ(field->labelText()->text(), "领域");
        // The field keeps its full width and height with no select in it, so the form around it
        // does not shift when loading fails.
        EXPECT_EQ(field->size(), QSize(300, PublishCategoryField::kHeight));
        delete field;
    }
    EXPECT_TRUE(changes.isEmpty());
}

class CategoryFieldScreenshots : public CategoryFieldTest, public testing::WithParamInterface<Brightness> {};

TEST_P(CategoryFieldScreenshots, ThreeLevelsAndTheOpenList)
{
    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    // The field gets a themed frame here instead of the fixture's plain window, and the theme is
    // set before the field is built. The fixture's recording callbacks are not installed.
    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    frame.resize(420, 300);
    PublishCategoryField::Params params;
    params.label = "分类";
    params.labelWidth = 72;
    params.width = 360;
    const CategoryPath earlier = {{0, categoryLeaf("tech", "科技")}, {1, categoryLeaf("digital", "数码")}};
    params.loadOptions = [] { return categoryTreeAnswer(categoryTreeOfThree()); };
    params.loadInitialSelection = [earlier] { return categoryPathAnswer(earlier); };
    auto* field = new PublishCategoryField(std::move(params), &frame);
    field->move(30, 30);
    test::showActive(&frame);
    ASSERT_TRUE(test::pumpUntil([&] { return field->isLoaded(); }));
    ASSERT_EQ(field->levelCount(), 3);
    // A focused box opens its list, so the focus is taken away before the first picture, which
    // shows the row at rest.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    test::processPendingEvents();
    EXPECT_TRUE(frame.grab().toImage().save(QDir(test::screenshotDir()).filePath("category-field-" + mode + ".png")));

    SearchSelectField* third = field->levelSelect(2);
    // The third level is the empty one behind "数码", so its list shows both options, "手机" and "电脑",
    // without a search text narrowing it.
    third->box()->field()->focusNode()->requestFocus();
    ASSERT_TRUE(test::pumpUntil([&] { return third->list() && !third->isLoading(); }));
    test::processPendingEvents();
    EXPECT_TRUE(
        frame.grab().toImage().save(QDir(test::screenshotDir()).filePath("category-field-open-" + mode + ".png")));
}
INSTANTIATE_TEST_SUITE_P(Modes, CategoryFieldScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
