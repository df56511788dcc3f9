// The template editor's controller: sections added, removed and moved with
// their ids, order and text fields; updates of a section by index; key
// points added, edited and removed; and the template built for saving, new
// and edited.
#include "article_templates/views/template_editor_controller.h"

#include "article_templates/templates_test_env.h"

#include "kit/inputs/text_controller.h"
#include "support/async.h"

#include <QSignalSpy>

using namespace mofan;
using namespace mofan::test;

namespace {

// Supplies an edited template with known ids and flattens the controller's sections into lists of
// ids and orders, so that a whole sequence can be compared in one expectation.
class TemplateEditorControllerTest : public TemplatesTestEnv {
protected:
    // An edited template read from the server's form, with one section of two key points.
    static Ref<ArticleTemplate> editedTemplate()
    {
        ArticleTemplate edited = articleTemplateFromJson(templateJson("t9", "旧名"));
        edited.userId = "u-1";
        // The origin and order are changed from the "0" and 0 of the server's form, so a test can
        // tell values that were kept from defaults filled in anew.
        edited.originalId = "t1";
        edited.sortOrder = 7;
        return makeRef<ArticleTemplate>(std::move(edited));
    }
    static QStringList ids(const TemplateEditorController& c)
    {
        QStringList out;
        for (const TemplateSection& s : c.sections())
            out << s.id;
        return out;
    }
    static QList<std::int64_t> sortOrders(const TemplateEditorController& c)
    {
        QList<std::int64_t> out;
        for (const TemplateSection& s : c.sections())
            out << s.sortOrder;
        return out;
    }
    // Derives the description from the title, so "要点三" comes with "要点三的描述"; the third value stays
    // empty.
    static KeyPointEditValues values(const QString& title, QStringList keywords = {})
    {
        return KeyPointEditValues{title, title + "的描述", "", std::move(keywords)};
    }
};

} // namespace

TEST_F(TemplateEditorControllerTest, ANewTemplateStartsEmptyWithTheNotepadIcon)
{
    // Without an edited template the controller is in creating mode; giving one, as below,
    // switches it to editing.
    TemplateEditorController c({.domainId = "d1"});
    EXPECT_TRUE(c.isCreating());
    EXPECT_EQ(c.nameField()->text(), "");
    EXPECT_EQ(c.descriptionField()->text(), "");
    EXPECT_EQ(c.iconField()->text(), "📝");
    EXPECT_TRUE(c.sections().isEmpty());
    EXPECT_EQ(c.sectionFieldCount(), 0);

    TemplateEditorController edit({.editedTemplate = editedTemplate(), .domainId = "d1"});
    EXPECT_FALSE(edit.isCreating());
    EXPECT_EQ(edit.nameField()->text(), "旧名");
    EXPECT_EQ(edit.iconField()->text(), "📝");
    ASSERT_EQ(edit.sections().size(), 1);
    // Each section owns three text fields, found by the section's id followed by "_title",
    // "_description" or "_example".
    EXPECT_EQ(edit.sectionFieldCount(), 3);
    EXPECT_EQ(edit.sectionField("t9-s1_title")->text(), "开头");
    EXPECT_EQ(edit.sectionField("t9-s1_description")->text(), "引出话题");
    EXPECT_EQ(edit.sectionField("t9-s1_example")->text(), "一个例子");
}

TEST_F(TemplateEditorControllerTest, SectionsAreNumberedByPositionAndRenumberedWhenOneGoes)
{
    // The clock stands still during the test, so the ids made from its milliseconds can be
    // predicted.
    clock_->setNow(QDateTime::fromMSecsSinceEpoch(1'700'000'000'123));
    TemplateEditorController c({.domainId = "d1"});
    QSignalSpy changes(&c, &TemplateEditorController::changed);
    for (int i = 0; i < 3; ++i)
        c.addTemplateSection();
    EXPECT_EQ(changes.size(), 3);
    // All three sections are added in the same millisecond, and only the trailing number keeps
    // their ids apart.
    EXPECT_EQ(ids(c), QStringList({"temp_1700000000123_0", "temp_1700000000123_1", "temp_1700000000123_2"}));
    EXPECT_EQ(sortOrders(c), QList<std::int64_t>({0, 1, 2}));
    const TemplateSection& first = c.sections().first();
    EXPECT_EQ(first.title, "");
    EXPECT_TRUE(first.example.isNull());
    EXPECT_TRUE(first.isRequired);
    EXPECT_TRUE(first.points.isEmpty());
    // Three sections with three fields each make 9; removing one section below leaves 6.
    EXPECT_EQ(c.sectionFieldCount(), 9);
    EXPECT_NE(c.sectionField("temp_1700000000123_2_example"), nullptr);

    c.removeTemplateSectionAt(1);
    // The remaining sections keep their ids, gap included, while their orders close up to 0 and 1.
    // Ids therefore cannot be read as positions.
    EXPECT_EQ(ids(c), QStringList({"temp_1700000000123_0", "temp_1700000000123_2"}));
    EXPECT_EQ(sortOrders(c), QList<std::int64_t>({0, 1}));
    EXPECT_EQ(c.sectionFieldCount(), 6);
    // The fields of a removed section go with it, and looking one up gives null.
    EXPECT_EQ(c.sectionField("temp_1700000000123_1_title"), nullptr);
}

TEST_F(TemplateEditorControllerTest, MovesFollowTheDragProtocolAndIgnoreIndexesOutsideTheList)
{
    struct Case {
        int from;
        int to;
        QStringList order;
        bool moved; // a move renumbers every section
    };
    // The target is a slot counted before the section is taken out, so a move down lands one place
    // earlier. From 0 to 3, "a" is removed and inserted at 2, giving b, c, a; from 0 to 2 it lands
    // at 1, giving b, a, c. A target equal to the size, 3, is valid, but a source of 3 is not.
    for (const Case& c : {Case{0, 3, {"b", "c", "a"}, true}, Case{2, 0, {"c", "a", "b"}, true},
                          Case{0, 2, {"b", "a", "c"}, true}, Case{1, 1, {"a", "b", "c"}, true},
                          Case{-1, 2, {"a", "b", "c"}, false}, Case{3, 0, {"a", "b", "c"}, false},
                          Case{0, 4, {"a", "b", "c"}, false}, Case{1, -1, {"a", "b", "c"}, false}}) {
        ArticleTemplate t;
        for (const char* id : {"a", "b", "c"}) {
            TemplateSection s;
            s.id = id;
            s.title = id;
            // A value that no renumbering of three sections can produce, so orders still at 9
            // prove that an ignored move touched nothing.
            s.sortOrder = 9;
            t.sections.append(s);
        }
        TemplateEditorController controller({.editedTemplate = makeRef<ArticleTemplate>(t), .domainId = "d1"});
        QSignalSpy changes(&controller, &TemplateEditorController::changed);
        controller.moveTemplateSection(c.from, c.to);
        EXPECT_EQ(ids(controller), c.order) << c.from << " to " << c.to;
        EXPECT_EQ(sortOrders(controller), c.moved ? QList<std::int64_t>({0, 1, 2}) : QList<std::int64_t>({9, 9, 9}))
            << c.from << " to " << c.to;
        // Moving a section onto its own slot still renumbers and signals once; an index outside
        // the list does neither.
        EXPECT_EQ(changes.size(), c.moved ? 1 : 0) << c.from << " to " << c.to;
    }
}

TEST_F(TemplateEditorControllerTest, AnUpdateStoresThePositionAsOrderBringsTheFieldsAlongAndIgnoresStrayIndexes)
{
    TemplateEditorController c({.editedTemplate = editedTemplate(), .domainId = "d1"});
    QSignalSpy changes(&c, &TemplateEditorController::changed);
    // A copy, so the edits below stay outside the controller until they are handed over.
    TemplateSection changed = c.sections().first();
    changed.title = "新开头";
    changed.example = Nullable<QString>();
    changed.sortOrder = 5;
    // With a single section, index 1 is already one past the end. None of these calls may signal
    // or change the title.
    for (const int stray : {-1, 1, 5})
        c.updateTemplateSectionAt(stray, changed);
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(c.sections().first().title, "开头");

    c.updateTemplateSectionAt(0, changed);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(c.sections().first().title, "新开头");
    // The order of 5 that was passed in is dropped in favour of the section's index, 0.
    EXPECT_EQ(c.sections().first().sortOrder, 0);
    // The text fields must follow the stored section, or the editor would go on showing the old
    // text.
    EXPECT_EQ(c.sectionField("t9-s1_title")->text(), "新开头");
    EXPECT_EQ(c.sectionField("t9-s1_example")->text(), "") << "no example shows empty";
}

TEST_F(TemplateEditorControllerTest, KeyPointsAreAddedEditedAndRemovedByIdAlwaysRequiredAndFirstInOrder)
{
    clock_->setNow(QDateTime::fromMSecsSinceEpoch(1'700'000'000'500));
    TemplateEditorController c({.editedTemplate = editedTemplate(), .domainId = "d1"});
    // The repeated keyword is deliberate: duplicates are expected to be kept as they were given.
    c.addKeyPointToSection(0, c.sections().first(), values("要点三", {"词", "词"}));
    ASSERT_EQ(c.sections().first().points.size(), 3);
    const TemplateKeyPoint added = c.sections().first().points.last();
    // The id is the clock's milliseconds alone, without the prefix and trailing number that
    // section ids have.
    EXPECT_EQ(added.id, "1700000000500");
    EXPECT_EQ(added.title, "要点三");
    EXPECT_EQ(added.keywords, QStringList({"词", "词"}));
    EXPECT_TRUE(added.isRequired);
    // The new key point stands third in the list and still gets order 0; unlike sections, key
    // points are not numbered by position.
    EXPECT_EQ(added.sortOrder, 0);

    // The second key point was read with sort_order 1; give it 3 and no requirement, then edit it.
    TemplateSection section = c.sections().first();
    // Both values differ from what an edit is expected to store, so the checks below show them
    // being reset to 0 and required rather than kept.
    section.points[1].sortOrder = 3;
    section.points[1].isRequired = false;
    c.updateTemplateSectionAt(0, section);
    c.replaceKeyPointOfSection(0, c.sections().first(), "t9-p2", values("改过的要点", {"a"}));
    const TemplateKeyPoint edited = c.sections().first().points.at(1);
    // The edit finds its key point by id and keeps both that id and its place at index 1.
    EXPECT_EQ(edited.id, "t9-p2");
    EXPECT_EQ(edited.title, "改过的要点");
    EXPECT_EQ(edited.sortOrder, 0);
    EXPECT_TRUE(edited.isRequired);
    EXPECT_TRUE(edited.metadata.isNull());

    c.removeKeyPointOfSection(0, c.sections().first(), "t9-p1");
    // Two read from the server plus one added, less one removed, leaves two, and "t9-p2" moves up
    // to the front.
    ASSERT_EQ(c.sections().first().points.size(), 2);
    EXPECT_EQ(c.sections().first().points.first().id, "t9-p2");
}

TEST_F(TemplateEditorControllerTest, ANewTemplateIsBuiltTrimmedAsNewCustomAndOrderedByPosition)
{
    clock_->setNow(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000));
    TemplateEditorController c({.domainId = "d7"});
    c.nameField()->setText("  我的模版 ");
    c.descriptionField()->setText("\t用途\n");
    c.iconField()->setText("📚");
    c.addTemplateSection();
    c.addTemplateSection();
    // The ids are noted before the move, because afterwards index 0 holds the other section.
    const QString first = c.sections().at(0).id;
    const QString second = c.sections().at(1).id;
    c.sectionField(first + "_title")->setText("  开头 ");
    c.sectionField(second + "_title")->setText("结尾");
    c.sectionField(second + "_example")->setText("  例子 ");
    // Brings the second section to the front, so the built template shows whether texts follow
    // their section's id or its position.
    c.moveTemplateSection(1, 0);

    const ArticleTemplate built = c.buildTemplate();
    // A template that has not been saved yet carries the fixed id "new" and empty owner and origin
    // ids.
    EXPECT_EQ(built.id, "new");
    EXPECT_EQ(built.name, "我的模版");
    EXPECT_EQ(built.description, "用途");
    EXPECT_EQ(built.icon, "📚");
    EXPECT_EQ(built.domainId, "d7");
    EXPECT_EQ(built.subDomainId, "0");
    EXPECT_EQ(built.trackId, "0");
    EXPECT_TRUE(built.isCustom);
    EXPECT_TRUE(built.isEnabled);
    EXPECT_EQ(built.userId, "");
    EXPECT_EQ(built.originalId, "");
    EXPECT_EQ(built.sortOrder, 0);
    EXPECT_EQ(built.creationCount, 0);
    EXPECT_EQ(built.createdAt.toMSecsSinceEpoch(), 1'700'000'000'000);
    EXPECT_TRUE(built.domain.isNull());
    ASSERT_EQ(built.sections.size(), 2);
    EXPECT_EQ(built.sections.at(0).id, second);
    EXPECT_EQ(built.sections.at(0).title, "结尾");
    // Texts typed into the section fields reach the built template trimmed, without a separate
    // update call for the section.
    EXPECT_EQ(built.sections.at(0).example, Nullable<QString>("例子"));
    EXPECT_EQ(built.sections.at(0).sortOrder, 0);
    EXPECT_EQ(built.sections.at(1).title, "开头");
    EXPECT_EQ(built.sections.at(1).sortOrder, 1);

    // The callback fills this list by reference, so the list is declared ahead of the controller
    // and outlives it.
    QList<ArticleTemplate> saved;
    TemplateEditorController named({.domainId = "d7", .onSave = [&](const ArticleTemplate& t) { saved << t; }});
    named.nameField()->setText("   ");
    // Saving does not reject an empty name: the callback still runs, once, with the trimmed text.
    named.save();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().name, "") << "a name of spaces is saved empty";
}

TEST_F(TemplateEditorControllerTest, AnEditedTemplateKeepsItsIdOwnerOriginAndOrder)
{
    TemplateEditorController c({.editedTemplate = editedTemplate(), .domainId = "d2"});
    c.nameField()->setText("新名");
    const ArticleTemplate built = c.buildTemplate();
    EXPECT_EQ(built.id, "t9");
    EXPECT_EQ(built.userId, "u-1");
    EXPECT_EQ(built.originalId, "t1");
    EXPECT_EQ(built.sortOrder, 7);
    EXPECT_EQ(built.name, "新名");
    // The domain comes from the controller's parameters, "d2", and not from the edited template,
    // which was read with "d1".
    EXPECT_EQ(built.domainId, "d2");
    // The template was read with a count of 3, but the built one starts at 0; the count is not
    // among the values carried over.
    EXPECT_EQ(built.creationCount, 0);
    ASSERT_EQ(built.sections.size(), 1);
    EXPECT_EQ(built.sections.first().points.size(), 2) << "key points go along unchanged";
    EXPECT_EQ(built.sections.first().example, Nullable<QString>("一个例子"));
}
