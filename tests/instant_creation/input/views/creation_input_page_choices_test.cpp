// What the input page remembers per persona and brings back: the domain,
// sub-domain and track found again or replaced by the first of their level,
// the template from the first lists that arrive, and what each choice of the
// pickers writes and removes.
#include "instant_creation/input/views/creation_input_page_env.h"

#include "article_templates/views/template_picker_panel.h"
#include "instant_creation/input/views/creation_choice_chip.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// The ids have to match those inputPagePersonas() serves: they choose the tile to click and the
// store keys to look at. "vh-1" is the first persona served and the one a started page has
// selected.
const QString kXiaofan = QStringLiteral("vh-1");
const QString kXiaomo = QStringLiteral("vh-2");

// The id of a choice, "-" for none.
template <class Choice>
QString choiceId(const Choice& choice)
{
    // Works on anything that tests as a boolean and points to something with an id, so one helper
    // serves the levels and the templates. No served id is "-", which keeps "none" distinct from a
    // real choice.
    return choice ? choice->id : QStringLiteral("-");
}

class CreationInputPageChoicesTest : public test::CreationInputPageEnv {
protected:
    void remember(const QString& human, const char* domain, const char* subDomain, const char* track,
                  const char* templateId)
    {
        // A null value writes nothing and leaves whatever the key held before, so a case that
        // needs a key absent has to remove it first. An empty string is written, and for the
        // template key it stands for "deselected".
        const auto put = [this](const QString& key, const char* value) {
            if (value)
                store(key, QString::fromUtf8(value));
        };
        put(lastDomainKey(human), domain);
        put(lastSubDomainKey(human), subDomain);
        put(lastTrackKey(human), track);
        put(lastTemplateKey(human), templateId);
    }

    // "domain/sub-domain/track/template" of the page's choice, "-" for none.
    QString chosen() const
    {
        // Joining all four levels lets one comparison also catch a lower level that should have
        // been cleared: "d2/-/-/-" fails if a sub-domain of d1 is still chosen.
        return choiceId(choices().selectedDomain) + "/" + choiceId(choices().selectedSubDomain) + "/"
               + choiceId(choices().selectedTrack) + "/" + choiceId(choices().selectedTemplate);
    }

    CreationChoiceChip* chip(const QString& text) const
    {
        // Domains, sub-domains and tracks are all searched by their label, and the first visible
        // match wins, so the label has to be unique among the chips on show. Without a match the
        // result is null, which click() turns into a failure.
        for (CreationChoiceChip* chip : page_->taxonomyPicker()->findChildren<CreationChoiceChip*>())
            if (chip->isVisibleTo(page_) && chip->text() == text)
                return chip;
        return nullptr;
    }

    Ref<ArticleTemplate> listedTemplate(const QString& id) const
    {
        const AIArticleTemplateState& state = templates_->state();
        // Returns the very reference the holder lists, which the tests then hand to the picker and
        // compare with the state. An unknown id gives an empty reference.
        for (const Ref<ArticleTemplate>& t : state.systemTemplates + state.userTemplates)
            if (t->id == id)
                return t;
        return {};
    }
};

} // namespace

TEST_F(CreationInputPageChoicesTest, RememberedLevelsComeBackOrFallBackToTheFirstOfTheirLevel)
{
    // A null in the first three columns means the key is absent, and "<missing>" is what stored()
    // gives for such a key. Only a level with a remembered id falls back: with "d1" and "s-gone"
    // the page chooses d1/s1 and writes "s1", while the track, never remembered, stays "-". Where
    // the level is empty, as for s3, there is nothing to fall back to and the old "t1" stays
    // stored.
    const struct {
        const char* name;
        const char* domain;
        const char* subDomain;
        const char* track;
        const char* chosen;
        const char* storedDomain;
        const char* storedSubDomain;
        const char* storedTrack;
    } cases[] = {
        {"all three found", "d1", "s2", "t3", "d1/s2/t3/-", "d1", "s2", "t3"},
        {"a domain the persona no longer has", "d-gone", nullptr, nullptr, "d1/-/-/-", "d1", "<missing>", "<missing>"},
        {"a sub-domain no longer there", "d1", "s-gone", nullptr, "d1/s1/-/-", "d1", "s1", "<missing>"},
        {"a track no longer there", "d1", "s1", "t-gone", "d1/s1/t1/-", "d1", "s1", "t1"},
        {"a sub-domain without its domain", nullptr, "s1", "t1", "-/-/-/-", "<missing>", "s1", "t1"},
        {"a track under a sub-domain without tracks", "d2", "s3", "t1", "d2/s3/-/-", "d2", "s3", "t1"},
        {"nothing remembered", nullptr, nullptr, nullptr, "-/-/-/-", "<missing>", "<missing>", "<missing>"},
    };
    for (const auto& c : cases) {
        // The store outlives each case, and the page of the case before may have written its
        // fallbacks there. Without the removal a null column would inherit them.
        for (const QString& key : {lastDomainKey(kXiaofan), lastSubDomainKey(kXiaofan), lastTrackKey(kXiaofan)})
            test::runTask(store_->remove(key));
        remember(kXiaofan, c.domain, c.subDomain, c.track, nullptr);
        // With the holder gone, humans() creates another one when the parameters are built, so
        // each case loads the personas anew.
        humans_.reset();
        // The controller keeps its taxonomy when a persona is selected: a
        // fresh one shows what this page told it.
        controller_ = std::make_shared<CreationInputController>(std::make_shared<TopicRecommendationService>());
        // The parameters are gathered inside this call, so the holders have to be replaced before
        // it.
        openStartedPage();
        EXPECT_EQ(chosen(), QString::fromUtf8(c.chosen)) << c.name;
        // A replacement is written back, not just shown: after the "d-gone" case the key holds
        // "d1".
        EXPECT_EQ(stored(lastDomainKey(kXiaofan)), QString::fromUtf8(c.storedDomain)) << c.name;
        EXPECT_EQ(stored(lastSubDomainKey(kXiaofan)), QString::fromUtf8(c.storedSubDomain)) << c.name;
        EXPECT_EQ(stored(lastTrackKey(kXiaofan)), QString::fromUtf8(c.storedTrack)) << c.name;
        // The controller and the picker show the same choice.
        EXPECT_EQ(controller_->domainId().valueOr("-"), choiceId(choices().selectedDomain)) << c.name;
        EXPECT_EQ(controller_->subDomainId().valueOr("-"), choiceId(choices().selectedSubDomain)) << c.name;
        EXPECT_EQ(controller_->trackId().valueOr("-"), choiceId(choices().selectedTrack)) << c.name;
        // The picker is dereferenced below, so a missing one has to end the test here.
        ASSERT_NE(page_->taxonomyPicker(), nullptr) << c.name;
        EXPECT_EQ(choiceId(page_->taxonomyPicker()->selectedDomain()), choiceId(choices().selectedDomain)) << c.name;
        EXPECT_EQ(choiceId(page_->taxonomyPicker()->selectedTrack()), choiceId(choices().selectedTrack)) << c.name;
        // The template picker and its placeholder exclude each other: the picker is there exactly
        // when a domain is chosen.
        EXPECT_EQ(page_->templatePicker() != nullptr, choices().selectedDomain.hasValue()) << c.name;
        EXPECT_EQ(page_->templatePlaceholder() != nullptr, !choices().selectedDomain) << c.name;
    }
}

TEST_F(CreationInputPageChoicesTest, TheRememberedTemplateComesFromTheFirstListsThatArrive)
{
    // The sub-domain decides whether system templates are listed. With it "zzz" falls back to the
    // system's "s1"; without it only "u1" and "u2" are there, so the same "zzz" ends at "u1". The
    // sub-domain "s1" and the template "s1" merely share their id. The empty id is a stored value,
    // unlike a null one, and brings no fallback.
    const struct {
        const char* name;
        const char* subDomain;
        const char* templateId;
        const char* chosen;
    } cases[] = {
        {"by its id among the user's", nullptr, "u2", "u2"},
        {"by its id among the system's", "s1", "s1", "s1"},
        {"gone: the first system template", "s1", "zzz", "s1"},
        {"gone without system templates: the first of the user's", nullptr, "zzz", "u1"},
        {"deselected earlier", nullptr, "", "-"},
    };
    for (const auto& c : cases) {
        // Rows without a sub-domain would otherwise find the "s1" a row before them stored, and
        // with it a system template.
        test::runTask(store_->remove(lastSubDomainKey(kXiaofan)));
        remember(kXiaofan, "d1", c.subDomain, nullptr, c.templateId);
        // remember() writes through the recording store too; its own write of the template key
        // must not count as one by the page.
        store_->changes.clear();
        humans_.reset();
        // A holder without lists makes sure that the first ones to arrive belong to this case and
        // not to the one before.
        templates_ = std::make_shared<AIArticleTemplateBloc>();
        openStartedPage();
        EXPECT_EQ(choiceId(choices().selectedTemplate), QString::fromUtf8(c.chosen)) << c.name;
        // Brought back as it was: the holder is not told, the key not written.
        EXPECT_FALSE(templates_->state().selectedTemplate) << c.name;
        // Unlike the levels above it, a replaced template is not written back: "zzz" stays stored
        // although "s1" is chosen.
        EXPECT_EQ(stored(lastTemplateKey(kXiaofan)), QString::fromUtf8(c.templateId)) << c.name;
        // An entry starts with the key only for a write; a removal starts with "-" and would show
        // in the stored value checked above.
        for (const QString& change : store_->changes)
            EXPECT_FALSE(change.startsWith(lastTemplateKey(kXiaofan))) << c.name << " " << change.toStdString();
        store_->changes.clear();
        // The "deselected earlier" row ends without a template, so there is nothing to compare in
        // the picker.
        if (choices().selectedTemplate) {
            EXPECT_EQ(page_->templatePicker()->params().selectedTemplate, choices().selectedTemplate) << c.name;
        }
    }
}

TEST_F(CreationInputPageChoicesTest, ATemplateStillAwaitedIsNotTakenFromAnotherPersonasLists)
{
    // 小帆's remembered domain has no templates at all: the restore waits.
    remember(kXiaofan, "d2", nullptr, nullptr, "u1");
    // 小墨 has no template remembered, but d3 lists the system's "s9". Were 小帆's wait still on, its
    // fallback to the first system template would choose that one.
    remember(kXiaomo, "d3", "s4", nullptr, nullptr);
    openStartedPage();
    EXPECT_EQ(chosen(), "d2/-/-/-");
    // Moves the fake clock a minute ahead; settle() then runs whatever has become due.
    clock_->advance(60'000);
    settle();
    EXPECT_EQ(chosen(), "d2/-/-/-") << "it waits without a time limit";

    click(page_->virtualHumanList()->tile(kXiaomo));
    settleTemplates();
    EXPECT_EQ(choices().selectedVirtualHuman->id, kXiaomo);
    // Without this check the "-" below could simply mean that the lists had not arrived yet.
    ASSERT_EQ(templates_->state().systemTemplates.size(), 1) << "小墨's lists arrived";
    EXPECT_EQ(chosen(), "d3/s4/-/-") << "小帆's wait ended with 小帆";
}

TEST_F(CreationInputPageChoicesTest, ATemplateTheUserChoseWhileTheRestoreWaitsStays)
{
    // "u2" is in the list held back, so the restore would have a match as soon as that list
    // arrives.
    remember(kXiaofan, "d1", nullptr, nullptr, "u2");
    // The user's lists are held back until the user has chosen.
    auto gate = std::make_shared<test::ReplyGate>();
    server_.handle("GET", test::kUserTemplatesPath, [gate](const test::RecordedRequest&) {
        gate->wait();
        return test::Reply::json(ok(test::templatePage(test::templateList("u", 1, 2), 2)));
    });
    // openStartedPage() cannot be used here: it waits until no template list is loading, which
    // does not happen while the gate is closed.
    openPage();
    ASSERT_TRUE(test::pumpUntil([this] {
        settle();
        return choices().selectedDomain.hasValue();
    }));
    // "u9" is in none of the served lists, so it can only be chosen below because the user's
    // choice was kept.
    const Ref<ArticleTemplate> own = makeRef<ArticleTemplate>(articleTemplateFromJson(test::templateJson("u9")));
    test::runTask(page_->chooseTemplate(own));
    // Opened only after the choice, so that the lists arrive with the restore still waiting and a
    // choice already made.
    gate->open();
    settleTemplates();
    EXPECT_EQ(choiceId(choices().selectedTemplate), "u9");
    EXPECT_EQ(stored(lastTemplateKey(kXiaofan)), "u9");
}

TEST_F(CreationInputPageChoicesTest, AnotherDomainForgetsTheLevelsBelowAndClearingForgetsAllFourInOrder)
{
    remember(kXiaofan, "d1", "s1", "t1", "u1");
    openStartedPage();
    ASSERT_EQ(chosen(), "d1/s1/t1/u1");
    // Drops the writes of remember() and of the opening, so that first() below is the first change
    // made by the tap.
    store_->changes.clear();

    // A tap on another domain in the picker.
    click(chip(QStringLiteral("生活")));
    EXPECT_EQ(chosen(), "d2/-/-/-");
    EXPECT_EQ(stored(lastDomainKey(kXiaofan)), "d2");
    for (const QString& key : {lastSubDomainKey(kXiaofan), lastTrackKey(kXiaofan), lastTemplateKey(kXiaofan)})
        EXPECT_EQ(stored(key), "<missing>") << key.toStdString();
    // The new domain is written ahead of the other changes.
    EXPECT_EQ(store_->changes.first(), lastDomainKey(kXiaofan) + "=d2");
    EXPECT_EQ(controller_->domainId(), Nullable<QString>(QStringLiteral("d2")));
    EXPECT_FALSE(controller_->subDomainId());
    EXPECT_FALSE(controller_->trackId());

    // Clearing the domain.
    remember(kXiaofan, nullptr, "s3", "t9", "u1");
    // remember() has just put back the three lower keys, while its null domain left "d2" in place.
    // Clearing the record leaves only what chooseDomain() does.
    store_->changes.clear();
    test::runTask(page_->chooseDomain({}));
    settle();
    EXPECT_EQ(chosen(), "-/-/-/-");
    // Comparing the whole list fixes the order from the top level down and also rules out any
    // further write.
    EXPECT_EQ(store_->changes, (QStringList{"-" + lastDomainKey(kXiaofan), "-" + lastSubDomainKey(kXiaofan),
                                            "-" + lastTrackKey(kXiaofan), "-" + lastTemplateKey(kXiaofan)}));
    EXPECT_FALSE(controller_->domainId());
    EXPECT_EQ(page_->templatePicker(), nullptr);
    ASSERT_NE(page_->templatePlaceholder(), nullptr);
    EXPECT_EQ(page_->templatePlaceholder()->text(), "请先选择创作领域");
}

TEST_F(CreationInputPageChoicesTest, ASubDomainOrTrackForgetsWhatLiesBelowIt)
{
    remember(kXiaofan, "d1", "s1", "t1", "u1");
    openStartedPage();
    store_->changes.clear();
    test::runTask(page_->chooseTrack({}));
    // The domain and sub-domain keys are not touched; only the track and what lies below it go.
    EXPECT_EQ(store_->changes, (QStringList{"-" + lastTrackKey(kXiaofan), "-" + lastTemplateKey(kXiaofan)}));
    store_->changes.clear();
    test::runTask(page_->chooseSubDomain({}));
    // The track and template keys are already gone by now, yet their removals are recorded again:
    // the page removes them without looking whether they exist.
    EXPECT_EQ(store_->changes, (QStringList{"-" + lastSubDomainKey(kXiaofan), "-" + lastTrackKey(kXiaofan),
                                            "-" + lastTemplateKey(kXiaofan)}));
    EXPECT_EQ(chosen(), "d1/-/-/-");
    settle();
    // A track chosen in the picker remembers it and tells the controller.
    click(chip(QStringLiteral("数码")));
    // 教程 is t2 under 数码, so its chip can be tapped only after that sub-domain has been chosen.
    click(chip(QStringLiteral("教程")));
    EXPECT_EQ(chosen(), "d1/s1/t2/-");
    EXPECT_EQ(stored(lastTrackKey(kXiaofan)), "t2");
    EXPECT_EQ(controller_->trackName(), Nullable<QString>(QStringLiteral("教程")));
}

TEST_F(CreationInputPageChoicesTest, ChoosingATemplateTellsTheHolderAndTheChosenOneAgainDeselectsIt)
{
    remember(kXiaofan, "d1", nullptr, nullptr, nullptr);
    openStartedPage();
    ASSERT_NE(page_->templatePicker(), nullptr);
    const Ref<ArticleTemplate> second = listedTemplate(QStringLiteral("u2"));
    ASSERT_TRUE(second);

    // Goes through the picker, as a user's choice does, and so reaches the holder as well, which a
    // restored template does not.
    page_->templatePicker()->chooseTemplate(second);
    settle();
    EXPECT_EQ(choiceId(choices().selectedTemplate), "u2");
    EXPECT_EQ(templates_->state().selectedTemplate, second);
    EXPECT_EQ(stored(lastTemplateKey(kXiaofan)), "u2");
    EXPECT_EQ(page_->templatePicker()->params().selectedTemplate, second);

    page_->templatePicker()->chooseTemplate(second);
    settle();
    EXPECT_FALSE(choices().selectedTemplate);
    // An empty value, not a removal: stored() would give "<missing>" for a removed key. On a later
    // opening the empty value keeps the fallback from choosing the first template.
    EXPECT_EQ(stored(lastTemplateKey(kXiaofan)), "") << "deselected, remembered as such";
    EXPECT_FALSE(page_->templatePicker()->params().selectedTemplate);
}

TEST_F(CreationInputPageChoicesTest, APersonaStartsWithoutTaxonomyAndBringsBackItsOwn)
{
    remember(kXiaofan, "d1", "s1", nullptr, nullptr);
    // The two personas share no id at any level, so a level left over from 小帆 would show in the
    // result.
    remember(kXiaomo, "d3", "s4", "t4", nullptr);
    openStartedPage();
    ASSERT_EQ(chosen(), "d1/s1/-/-");
    click(page_->virtualHumanList()->tile(kXiaomo));
    settleTemplates();
    EXPECT_EQ(chosen(), "d3/s4/t4/-");
    EXPECT_EQ(controller_->virtualHumanId(), Nullable<QString>(kXiaomo));
    EXPECT_EQ(controller_->trackId(), Nullable<QString>(QStringLiteral("t4")));
    // 小帆's choice is still remembered for 小帆.
    EXPECT_EQ(stored(lastDomainKey(kXiaofan)), "d1");
    // Switching personas resets the choice on the page without removing the keys of the persona
    // left behind.
    EXPECT_EQ(stored(lastSubDomainKey(kXiaofan)), "s1");
    ASSERT_NE(page_->taxonomyPicker(), nullptr);
    EXPECT_EQ(choiceId(page_->taxonomyPicker()->selectedTrack()), "t4");
}
