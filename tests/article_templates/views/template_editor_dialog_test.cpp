// The template editor as a user meets it: new and edited templates, the
// checks and length limits of every field, sections added, removed and
// dragged, the section cards' fields kept in step with the section list, key
// points with their keywords, the icon grid and what "保存" hands on.
#include "article_templates/views/template_editor_view_env.h"

#include "article_templates/views/key_point_edit_dialog.h"
#include "article_templates/views/template_chip.h"
#include "article_templates/views/template_editor_controller.h"
#include "article_templates/views/template_icon_choices.h"
#include "article_templates/views/template_icon_picker.h"
#include "article_templates/views/template_section_editor.h"
#include "article_templates/views/template_text_field.h"

#include "kit/buttons/general_button.h"
#include "kit/focus/focus_node.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/hover/tap_area.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"

#include <QLabel>
#include <QMouseEvent>

using namespace mofan;
using namespace mofan::test;

namespace {

// Each test drives the editor through its own widgets, by clicks and typed text, and then reads
// the result from the cards, from the controller's section list or from saved_, which onSave
// fills.
class TemplateEditorDialogTest : public TemplateEditorViewEnv {
protected:
    // The fixture's JSON gives the id t5; originalId and sortOrder are set here to values the save
    // test expects to get back unchanged.
    static Ref<ArticleTemplate> ownTemplate()
    {
        ArticleTemplate t = articleTemplateFromJson(templateJson("t5", "我的模版"));
        t.originalId = "t1";
        t.sortOrder = 4;
        return makeRef<ArticleTemplate>(std::move(t));
    }
    // Reads the card list afresh on each call, so after a delete or a drag the same index can mean
    // another card. An index at or past the end gives nullptr; a negative one is not checked.
    TemplateSectionEditor* card(int index) const
    {
        const QList<TemplateSectionEditor*> cards = editor_->sectionEditors();
        return index < cards.size() ? cards.at(index) : nullptr;
    }
    // Adds sections as a user does, a moment apart (ids carry the time in ms).
    void addSections(int count)
    {
        for (int i = 0; i < count; ++i) {
            advance(300);
            click(editor_->addSectionButton());
        }
    }
    // Fills what "保存" checks: name, description and every section title.
    void fillRequired()
    {
        // Any text that is not empty passes the checks, so the values themselves carry no meaning.
        type(editor_->nameField()->input(), "模版");
        type(editor_->descriptionField()->input(), "用途");
        for (TemplateSectionEditor* c : editor_->sectionEditors())
            type(c->titleField()->input(), "标题");
    }
    // dialog() looks only at visible children of the window, so nullptr here means that the
    // key-point dialog is closed, even if the widget still exists.
    KeyPointEditDialog* keyPointDialog() const { return dialog<KeyPointEditDialog>(); }
    // Adds a key point through the card's "添加关键点" and its dialog.
    void addKeyPoint(int section, const QString& title, const QStringList& keywords)
    {
        // A new key point takes the clock's milliseconds as its id, so without this step two
        // points added in a row would share one.
        advance(300);
        click(card(section)->addKeyPointChip());
        KeyPointEditDialog* d = keyPointDialog();
        // An ASSERT inside a helper leaves only the helper; the test that called it goes on after
        // recording the failure.
        ASSERT_NE(d, nullptr);
        type(d->field("标题")->input(), title);
        for (const QString& keyword : keywords) {
            // The add button takes whatever text the input holds, so the keyword is set directly,
            // without the focus change that type() makes.
            d->keywordInput()->setText(keyword);
            click(d->addKeywordButton());
        }
        click(d->confirmButton());
    }
    // Presses the handle at its centre, moves once to the global point `to` and releases there.
    // The target usually lies outside the handle, so it is mapped into the handle's own
    // coordinates, which may exceed its rectangle.
    static void drag(QWidget* handle, const QPoint& to)
    {
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        const QPoint local = handle->mapFromGlobal(to);
        // The move is built by hand so that it reports the left button as held and carries the
        // exact global position. For a move, the button that caused the event is NoButton and the
        // held ones go in the next argument.
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once and straight to the handle, whatever widget lies under the
        // point, so the move is handled before the release follows.
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, local);
        processPendingEvents();
    }
};

} // namespace

TEST_F(TemplateEditorDialogTest, ANewTemplateOffersTheExtractionAndAnEditedOneDoesNot)
{
    open();
    EXPECT_EQ(editor_->title()->text(), "新建模版");
    ASSERT_NE(editor_->extractButton(), nullptr);
    EXPECT_EQ(editor_->extractButton()->params().text, "AI 提取");
    EXPECT_EQ(editor_->findChild<QLabel*>("iconText")->text(), "📝");
    EXPECT_EQ(editor_->nameField()->text(), "");
    EXPECT_EQ(editor_->descriptionField()->text(), "");
    ASSERT_TRUE(editor_->emptySections()->isVisible());
    QStringList emptyTexts;
    for (const GeneralText* text : editor_->emptySections()->findChildren<GeneralText*>())
        emptyTexts << text->text();
    EXPECT_TRUE(emptyTexts.contains("暂无章节"));
    EXPECT_EQ(editor_->addSectionButton()->params().text, "添加章节");
    EXPECT_TRUE(editor_->addSectionButton()->isVisible());
    // The fixture's window is 1280 by 860; 0.8 of each side gives 1024 by 688.
    EXPECT_EQ(editor_->size(), QSize(1024, 688)) << "80 % of the window";
    // The first editor has to be gone before the next open(), since dialog() returns the first
    // visible match and could hand back the old one.
    click(editor_->cancelButton());
    EXPECT_EQ(dialog<TemplateEditorDialog>(), nullptr);
    EXPECT_TRUE(saved_.isEmpty());

    open(ownTemplate());
    EXPECT_EQ(editor_->title()->text(), "编辑模版");
    EXPECT_EQ(editor_->extractButton(), nullptr);
    // findChild also finds hidden widgets, so this asks that the button was not created at all for
    // an edited template, not just hidden.
    EXPECT_EQ(editor_->findChild<GeneralButton*>("extract"), nullptr);
    EXPECT_EQ(editor_->nameField()->text(), "我的模版");
    EXPECT_FALSE(editor_->emptySections()->isVisible());
    // Guards the card(0) calls below, which would dereference nullptr if the list were empty.
    ASSERT_EQ(editor_->sectionEditors().size(), 1);
    EXPECT_EQ(card(0)->heading()->text(), "章节 1");
    EXPECT_EQ(card(0)->titleField()->text(), "开头");
    EXPECT_EQ(card(0)->keyPointChips().size(), 2);
}

TEST_F(TemplateEditorDialogTest, AnEmptyNameStopsTheSaveButANameOfSpacesIsSavedEmpty)
{
    open();
    click(editor_->saveButton());
    EXPECT_TRUE(saved_.isEmpty());
    // Both messages are expected after a single click, so the check must go on to the description
    // once the name has failed.
    EXPECT_EQ(editor_->nameField()->errorText(), "请输入模版名称");
    EXPECT_EQ(editor_->descriptionField()->errorText(), "请输入模版描述");
    EXPECT_NE(dialog<TemplateEditorDialog>(), nullptr);

    type(editor_->nameField()->input(), "   ");
    EXPECT_EQ(editor_->nameField()->errorText(), "") << "the message goes once the text is given";
    type(editor_->descriptionField()->input(), "用途");
    addSections(1);
    click(editor_->saveButton());
    // Name and description now pass, so the section's missing title alone holds this save back.
    EXPECT_TRUE(saved_.isEmpty());
    EXPECT_EQ(card(0)->titleField()->errorText(), "请输入章节标题");
    EXPECT_EQ(card(0)->descriptionField()->errorText(), "") << "optional";

    type(card(0)->titleField()->input(), " 引言 ");
    click(editor_->saveButton());
    // A size of one also shows that neither of the two refused attempts handed anything on.
    ASSERT_EQ(saved_.size(), 1);
    // The three spaces passed the check as typed text; trimming happens when the template is built
    // and leaves nothing of them. The section title loses its outer spaces the same way.
    EXPECT_EQ(saved_.first().name, "");
    EXPECT_EQ(saved_.first().sections.first().title, "引言");
    EXPECT_NE(dialog<TemplateEditorDialog>(), nullptr) << "the host closes the editor";
}

TEST_F(TemplateEditorDialogTest, InputStopsAt200CharactersForNamesAndTitlesAnd400ForTheRest)
{
    open();
    addSections(1);
    // 450 is above both limits, so each field has to cut it. The character takes one UTF-16 unit,
    // which makes size() equal to the number of characters.
    const QString tooLong = QString(450, QChar(u'字'));
    struct Case {
        const char* what;
        AppTextField* field;
        int limit;
    };
    // The field pointers are collected once, before the first text is typed, so the loop relies on
    // typing not replacing the card that owns them.
    for (const Case& c : {Case{"name", editor_->nameField()->input(), 200},
                          Case{"description", editor_->descriptionField()->input(), 400},
                          Case{"section title", card(0)->titleField()->input(), 200},
                          Case{"section description", card(0)->descriptionField()->input(), 400},
                          Case{"section example", card(0)->exampleField()->input(), 400}}) {
        type(c.field, tooLong);
        EXPECT_EQ(c.field->text().size(), c.limit) << c.what;
        EXPECT_EQ(c.field->counterText(), "") << c.what << ": no counter";
    }
    click(card(0)->addKeyPointChip());
    KeyPointEditDialog* d = keyPointDialog();
    ASSERT_NE(d, nullptr);
    // The dialog's fields are found by their visible labels, so renaming a label means changing it
    // here too.
    for (const auto& [label, limit] : {std::pair{"标题", 200}, std::pair{"描述", 400}, std::pair{"示例内容", 400}}) {
        type(d->field(label)->input(), tooLong);
        EXPECT_EQ(d->field(label)->text().size(), limit) << label;
    }
}

TEST_F(TemplateEditorDialogTest, SectionsAreAddedRemovedAndDraggedByTheirHandles)
{
    open();
    addSections(3);
    ASSERT_EQ(editor_->sectionEditors().size(), 3);
    // A copy taken after the third add; later changes to the list do not show in it.
    const QList<TemplateSection> sections = editor_->controller()->sections();
    for (int i = 0; i < 3; ++i) {
        // The end of the id is the position at which the section was added, so the three end in
        // _0, _1 and _2, while the headings count from 1.
        EXPECT_TRUE(sections.at(i).id.endsWith("_" + QString::number(i))) << sections.at(i).id.toStdString();
        EXPECT_EQ(sections.at(i).sortOrder, i);
        EXPECT_EQ(card(i)->heading()->text(), "章节 " + QString::number(i + 1));
    }
    EXPECT_FALSE(editor_->emptySections()->isVisible());
    type(card(0)->titleField()->input(), "甲");
    type(card(1)->titleField()->input(), "乙");
    type(card(2)->titleField()->input(), "丙");

    // Delete asks nothing; the last is renumbered.
    TemplateSectionEditor* last = card(2);
    // Removes 乙 from 甲, 乙, 丙. The pointer to the third card was kept beforehand, so the checks can
    // tell a card that moved up from a new one built in its place.
    click(card(1)->deleteButton());
    ASSERT_EQ(editor_->sectionEditors().size(), 2);
    EXPECT_EQ(card(1), last) << "a card stays with its section";
    EXPECT_EQ(editor_->controller()->sections().at(1).title, "丙");
    EXPECT_EQ(editor_->controller()->sections().at(1).sortOrder, 1);
    EXPECT_EQ(last->heading()->text(), "章节 2");
    EXPECT_EQ(last->index(), 1);

    // The list is now 甲, 丙; this adds the third section, which becomes 丁.
    addSections(1);
    type(card(2)->titleField()->input(), "丁");
    // The first dragged below the last goes last.
    TemplateSectionEditor* lastCard = card(2);
    // Four pixels under the bottom edge of the last card, at half its width, as a global point,
    // which is what both dropIndexAt() and drag() take.
    const QPoint belowLast = lastCard->mapToGlobal(QPoint(lastCard->width() / 2, lastCard->height() + 4));
    // Drop positions are gaps between cards and still count the dragged one: with three cards, gap
    // 3 lies after them all. Once 甲 is taken out of 甲, 丙, 丁, that gap becomes index 2.
    EXPECT_EQ(editor_->dropIndexAt(belowLast), 3);
    drag(card(0)->dragHandle(), belowLast);
    QStringList titles;
    for (const TemplateSection& s : editor_->controller()->sections())
        titles << s.title;
    // The order is read from the controller first; the card checks below then show that the
    // widgets followed it.
    EXPECT_EQ(titles, QStringList({"丙", "丁", "甲"}));
    EXPECT_EQ(card(2)->titleField()->text(), "甲");
    EXPECT_EQ(card(2)->heading()->text(), "章节 3");
    // The drop line is looked up as a child and asked for its visibility, because it stays in the
    // editor after the drag ends.
    EXPECT_FALSE(editor_->findChild<QWidget*>("dropLine")->isVisible());
}

TEST_F(TemplateEditorDialogTest, TypingIntoAnAbsentExampleStoresItAsTheExample)
{
    open(ownTemplate());
    // Works on a copy and hands the whole section back, since updateTemplateSectionAt() replaces
    // the entry at an index rather than a single field.
    TemplateSection section = editor_->controller()->sections().first();
    // An absent example is a null Nullable, which differs from an empty string although the field
    // shows both as empty text.
    section.example = Nullable<QString>();
    editor_->controller()->updateTemplateSectionAt(0, section);
    // Lets the card follow the controller's change before its field is read.
    processPendingEvents();
    EXPECT_EQ(card(0)->exampleField()->text(), "");
    type(card(0)->exampleField()->input(), "写一个例子");
    EXPECT_EQ(editor_->controller()->sections().first().example, Nullable<QString>("写一个例子"));
    EXPECT_EQ(editor_->controller()->sections().first().title, "开头") << "the other fields stay";
}

TEST_F(TemplateEditorDialogTest, KeyPointsCarryTheirKeywordsAndAreEditedAsRequiredAndFirst)
{
    open();
    addSections(1);
    addKeyPoint(0, "背景", {"a", "b"});
    EXPECT_EQ(keyPointDialog(), nullptr);
    ASSERT_EQ(card(0)->keyPointChips().size(), 1);
    TemplateChip* chip = card(0)->keyPointChips().first();
    EXPECT_EQ(chip->text(), "背景");
    ASSERT_NE(chip->leadingHint(), nullptr);
    // The keywords are joined with a comma and a space in the order they were added.
    EXPECT_EQ(chip->leadingHint()->message(), "关键词: a, b");
    // Kept as a copy, because its id is compared again after the point has been edited.
    const TemplateKeyPoint point = editor_->controller()->sections().first().points.first();
    EXPECT_TRUE(point.isRequired);
    EXPECT_EQ(point.sortOrder, 0);
    // addKeyPoint() moves the clock before opening the dialog and not afterwards, so the time now
    // is still the time at which the point was made.
    EXPECT_EQ(point.id, QString::number(clock_->nowMs()));

    addKeyPoint(0, "无词", {});
    ASSERT_EQ(card(0)->keyPointChips().size(), 2);
    EXPECT_EQ(card(0)->keyPointChips().at(1)->leadingHint(), nullptr) << "no keywords, no mark";

    // Editing a point that had sort_order 3 and no requirement saves it as required and first.
    TemplateSection section = editor_->controller()->sections().first();
    section.points[0].sortOrder = 3;
    section.points[0].isRequired = false;
    // Puts the altered values into the controller directly, because the dialog offers no way to
    // reach a point with sortOrder 3 that is not required.
    editor_->controller()->updateTemplateSectionAt(0, section);
    processPendingEvents();
    // A click on the chip itself opens the same dialog class as adding does, this time filled from
    // the point.
    click(card(0)->keyPointChips().first());
    KeyPointEditDialog* d = keyPointDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<GeneralText*>("dialogTitle")->text(), "编辑关键点");
    EXPECT_EQ(d->confirmButton()->params().text, "保存");
    EXPECT_EQ(d->field("标题")->text(), "背景");
    EXPECT_EQ(d->keywords(), QStringList({"a", "b"}));
    type(d->field("标题")->input(), "新背景");
    click(d->confirmButton());
    const TemplateKeyPoint edited = editor_->controller()->sections().first().points.first();
    EXPECT_EQ(edited.title, "新背景");
    EXPECT_EQ(edited.sortOrder, 0);
    EXPECT_TRUE(edited.isRequired);
    // An edit keeps the point's id; only a new point takes one from the clock.
    EXPECT_EQ(edited.id, point.id);

    // The chip's delete mark removes the point at once.
    click(card(0)->keyPointChips().at(1)->deleteMark());
    ASSERT_EQ(editor_->controller()->sections().first().points.size(), 1);
    EXPECT_EQ(card(0)->keyPointChips().size(), 1);
}

TEST_F(TemplateEditorDialogTest, TheKeyPointDialogTakesTheSameKeywordTwiceAndChecksItsTitle)
{
    open();
    addSections(1);
    click(card(0)->addKeyPointChip());
    KeyPointEditDialog* d = keyPointDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<GeneralText*>("dialogTitle")->text(), "添加关键点");
    EXPECT_EQ(d->confirmButton()->params().text, "添加");

    // The field's object name is built from its label, which lets the test reach the keyword field
    // through the tree.
    AppTextField* keyword = d->findChild<TemplateTextField*>("templateField:添加关键词")->input();
    type(keyword, "词");
    // Enter adds the keyword just as the button does: the first 词 goes in this way, the second by
    // the click below.
    QTest::keyClick(keyword->editorWidget(), Qt::Key_Return);
    type(keyword, "词");
    click(d->addKeywordButton());
    d->keywordInput()->setText("");
    click(d->addKeywordButton());
    EXPECT_EQ(d->keywords(), QStringList({"词", "词"})) << "an empty text adds nothing";
    EXPECT_EQ(d->keywordInput()->text(), "");
    processPendingEvents();
    // The chips are counted only after pending events have run, so that they can catch up with the
    // keyword list.
    ASSERT_EQ(d->keywordChips().size(), 2);
    // With 词 held twice, the mark has to remove one entry by its place; removing by text would
    // take both and leave the list empty.
    click(d->keywordChips().first()->deleteMark());
    EXPECT_EQ(d->keywords(), QStringList({"词"}));
    EXPECT_EQ(d->keywordChips().size(), 1);

    // The title was never filled in, so the confirm is refused even though a keyword is present.
    click(d->confirmButton());
    EXPECT_EQ(d->field("标题")->errorText(), "请输入关键点标题");
    EXPECT_EQ(keyPointDialog(), d) << "stays open";
    click(d->cancelButton());
    EXPECT_EQ(keyPointDialog(), nullptr);
    EXPECT_TRUE(editor_->controller()->sections().first().points.isEmpty()) << "cancel returns nothing";
}

TEST_F(TemplateEditorDialogTest, SavingHandsOnANewTemplateTrimmedAndAnEditedOneWithItsIdentity)
{
    open();
    addSections(2);
    type(editor_->nameField()->input(), " 新模版 ");
    type(editor_->descriptionField()->input(), "用途 ");
    type(card(0)->titleField()->input(), "一");
    type(card(1)->titleField()->input(), " 二");
    click(editor_->saveButton());
    ASSERT_EQ(saved_.size(), 1);
    const ArticleTemplate built = saved_.first();
    // A template that was not edited from an existing one goes out with the fixed id new.
    EXPECT_EQ(built.id, "new");
    EXPECT_EQ(built.name, "新模版");
    EXPECT_EQ(built.description, "用途");
    EXPECT_EQ(built.icon, "📝");
    EXPECT_EQ(built.domainId, "d1");
    // open() hands over the sub-domain s1 and an absent track, yet a new template is expected to
    // carry 0 for both; only the domain d1 comes through from the parameters.
    EXPECT_EQ(built.subDomainId, "0");
    EXPECT_EQ(built.trackId, "0");
    EXPECT_TRUE(built.isCustom);
    ASSERT_EQ(built.sections.size(), 2);
    EXPECT_EQ(built.sections.at(1).title, "二");
    EXPECT_EQ(built.sections.at(1).sortOrder, 1);

    // The list is emptied so that the count below belongs to the second save alone. The editor is
    // closed by hand, because the fixture's onSave only collects the template and leaves the
    // dialog open.
    saved_.clear();
    click(editor_->cancelButton());
    open(ownTemplate());
    click(editor_->saveButton());
    ASSERT_EQ(saved_.size(), 1);
    // t5, t1 and 4 are the values ownTemplate() set up; saving without a change must not replace
    // them with those of a new template.
    EXPECT_EQ(saved_.first().id, "t5");
    EXPECT_EQ(saved_.first().userId, "u-1");
    EXPECT_EQ(saved_.first().originalId, "t1");
    EXPECT_EQ(saved_.first().sortOrder, 4);
}

TEST_F(TemplateEditorDialogTest, TheIconGridShows271EmojiEightARowAndAClickSetsTheIcon)
{
    open();
    click(editor_->iconBox());
    auto* picker = dialog<TemplateIconPicker>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->size(), QSize(400, 500));
    EXPECT_EQ(picker->findChild<GeneralText*>("dialogTitle")->text(), "选择图标");
    const QList<TapArea*>& cells = picker->cells();
    // At eight a row, 271 cells make 33 full rows and a last row of 7, since 33 times 8 is 264.
    ASSERT_EQ(cells.size(), 271);
    EXPECT_EQ(templateIconChoices().size(), 271);
    EXPECT_EQ(templateIconChoices().mid(0, 4), QStringList({"📝", "📚", "📖", "📰"}));
    // A probe deep in the list: index 243 is the fourth cell of the 31st row, as 30 times 8 is
    // 240. An entry lost or inserted before it would shift it.
    EXPECT_EQ(templateIconChoices().at(243), "▪️");
    EXPECT_EQ(QSet<QString>(templateIconChoices().begin(), templateIconChoices().end()).size(), 271) << "no repeats";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cells.at(i)->accessibleName(), templateIconChoices().at(i));
    // Cell 7 ends the first row and cell 8 starts the second, so together these checks fix the row
    // length at eight.
    EXPECT_EQ(cells.at(7)->y(), cells.at(0)->y());
    EXPECT_GT(cells.at(8)->y(), cells.at(0)->y());
    EXPECT_EQ(cells.at(8)->x(), cells.at(0)->x());
    // QRect::right() is x plus width minus 1, hence the extra 1. With a cell at x 0 and width 30,
    // right() is 29, and a neighbour at 42 gives 42 - 29 - 1 = 12.
    EXPECT_EQ(cells.at(1)->x() - cells.at(0)->geometry().right() - 1, 12) << "12 between cells";
    EXPECT_EQ(cells.at(0)->width(), cells.at(0)->height());

    click(cells.at(1));
    EXPECT_EQ(dialog<TemplateIconPicker>(), nullptr);
    EXPECT_EQ(editor_->findChild<QLabel*>("iconText")->text(), "📚");
    // The label shows the icon and the controller's field holds it, so both have to change with
    // the click.
    EXPECT_EQ(editor_->controller()->iconField()->text(), "📚");
}

// The card on its own, over a controller's field table.
class TemplateSectionEditorTest : public TemplateEditorViewEnv {
protected:
    void SetUp() override
    {
        // The base SetUp() must run first, because it creates window_, which is passed to the
        // controller here.
        TemplateEditorViewEnv::SetUp();
        ArticleTemplate t = articleTemplateFromJson(templateJson("t3"));
        controller_ = new TemplateEditorController({.editedTemplate = makeRef<ArticleTemplate>(t), .domainId = "d1"},
                                                   window_.get());
    }
    // Stands in for the editor around a card: changes go into the controller, but nothing brings
    // the controller's list back to the card. A test that wants a rebuild calls setSection()
    // itself.
    TemplateSectionEditor* makeCard(int index, const TemplateSection& section)
    {
        TemplateSectionEditor::Params p;
        p.index = index;
        p.section = section;
        p.controller = controller_;
        p.onChanged = [this](int i, const TemplateSection& changed) {
            // Counted before the controller sees the change, so a change for an index the list
            // lacks is counted as well.
            ++changes_;
            controller_->updateTemplateSectionAt(i, changed);
        };
        auto* card = new TemplateSectionEditor(std::move(p), window_.get());
        // The card gets its place by hand and is shown, since Qt gives the keyboard focus only to
        // visible widgets and several tests check it.
        card->setGeometry(0, 0, 700, 500);
        card->show();
        processPendingEvents();
        return card;
    }

    TemplateEditorController* controller_ = nullptr;
    int changes_ = 0;
};

TEST_F(TemplateSectionEditorTest, ANewCardShowsTheSectionsTitleOverTextTheTableHeld)
{
    const TemplateSection section = controller_->sections().first();
    // The field table is keyed by section id, underscore and field name. This text is put there
    // before the card exists, so the card finds it and must replace it with the title from its
    // section.
    controller_->sectionField("t3-s1_title")->setText("用户输入");
    TemplateSectionEditor* card = makeCard(0, section);
    EXPECT_EQ(card->titleField()->text(), "开头");
    EXPECT_EQ(controller_->sectionField("t3-s1_title")->text(), "开头");
    EXPECT_EQ(card->exampleField()->text(), "一个例子");
    EXPECT_EQ(changes_, 0) << "setting a field from its section writes nothing back";
}

TEST_F(TemplateSectionEditorTest, ARebuildUpdatesTheUnfocusedFieldsAndKeepsTheFocusedOneAsTyped)
{
    TemplateSectionEditor* card = makeCard(0, controller_->sections().first());
    // Typing also gives the description the focus, which is what protects it from the update
    // below.
    type(card->descriptionField()->input(), "正在输入");
    ASSERT_TRUE(card->descriptionFocus()->hasFocus());
    // The count so far is kept, so the check below does not depend on how many changes the typing
    // itself reported.
    const int typed = changes_;

    TemplateSection elsewhere = controller_->sections().first();
    elsewhere.title = "别处改的标题";
    elsewhere.description = "别处改的描述";
    elsewhere.example = Nullable<QString>();
    // The altered section goes to the card only; the controller still holds what was typed, as the
    // last check of this step shows.
    card->setSection(0, elsewhere);
    EXPECT_EQ(card->titleField()->text(), "别处改的标题");
    EXPECT_EQ(card->exampleField()->text(), "");
    EXPECT_EQ(card->descriptionField()->text(), "正在输入");
    EXPECT_EQ(changes_, typed) << "fields set from the section write nothing back";
    EXPECT_EQ(controller_->sections().first().description, "正在输入");

    // Typing on goes into the section the card now has.
    type(card->titleField()->input(), "再改");
    EXPECT_EQ(controller_->sections().first().title, "再改");
    // Until now the controller's section still had its example. It turns null because the card
    // writes back its own section, with the title replaced, and not the controller's copy.
    EXPECT_EQ(controller_->sections().first().example, Nullable<QString>()) << "from the card's section";

    // The same content again changes nothing.
    const int before = changes_;
    // The card is given exactly what it already has, so neither its fields nor the controller may
    // see a change.
    card->setSection(0, card->section());
    EXPECT_EQ(changes_, before);
}

TEST_F(TemplateSectionEditorTest, EnterInTheTitleMovesOnToTheDescriptionWhereItStartsANewLine)
{
    TemplateSectionEditor* card = makeCard(0, controller_->sections().first());
    type(card->titleField()->input(), "标题");
    QTest::keyClick(card->titleField()->input()->editorWidget(), Qt::Key_Return);
    processPendingEvents();
    EXPECT_TRUE(card->descriptionFocus()->hasFocus());
    type(card->descriptionField()->input(), "第一行");
    QTest::keyClick(card->descriptionField()->input()->editorWidget(), Qt::Key_Return);
    processPendingEvents();
    EXPECT_TRUE(card->descriptionFocus()->hasFocus());
    // The line break reaches the controller as typed; nothing is trimmed while the user is still
    // writing.
    EXPECT_EQ(controller_->sections().first().description, "第一行\n");
}

TEST_F(TemplateSectionEditorTest, ACardWhoseIndexLeftTheListChangesNothing)
{
    // The list holds one section, so 0 is its only valid index and 4 lies well past the end.
    TemplateSectionEditor* card = makeCard(4, controller_->sections().first());
    const TemplateSection before = controller_->sections().first();
    type(card->titleField()->input(), "新标题");
    // The card still reports the change once; it is updateTemplateSectionAt() that ignores an
    // index outside the list.
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(controller_->sections().size(), 1);
    EXPECT_EQ(controller_->sections().first(), before);
}

TEST_F(TemplateSectionEditorTest, ACardGivenAnotherSectionWritesOnlyIntoThatSectionsFields)
{
    TemplateSectionEditor* card = makeCard(0, controller_->sections().first());
    // Gives the list a second section with an id of its own, and so a separate set of entries in
    // the field table.
    controller_->addTemplateSection();
    const TemplateSection other = controller_->sections().at(1);
    card->setSection(1, other);
    EXPECT_EQ(card->titleField()->text(), "");
    type(card->titleField()->input(), "第二节");
    EXPECT_EQ(controller_->sections().at(1).title, "第二节");
    EXPECT_EQ(controller_->sections().at(0).title, "开头");
    // The field of the first section must keep its text: the card has to switch to the other
    // section's fields, not write new text into the ones it had.
    EXPECT_EQ(controller_->sectionField("t3-s1_title")->text(), "开头");
    EXPECT_EQ(card->heading()->text(), "章节 2");
}
