// The taxonomy picker: its start from the host's choice, what each tap
// selects and reports, a host's new virtual human, what it shows without a
// virtual human, with no domains and with a track, and the shared expanded
// flag.
#include "instant_creation/input/views/taxonomy_picker.h"

#include "instant_creation/input/views/creation_panels_view_env.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Its three callbacks write into the one list reports_, so a test can check the order of reports
// across the levels as well as their content. Each entry is the level's name and the chosen id,
// such as "domain:d1".
class TaxonomyPickerTest : public CreationPanelsViewEnv {
protected:
    // Builds fresh Params on each call, with no initial choice; tests add that themselves. The
    // callbacks capture this, so a picker may report only while the fixture lives.
    TaxonomyPicker::Params params(const Nullable<VirtualHuman>& human = creationPanelsHuman())
    {
        TaxonomyPicker::Params p;
        p.virtualHuman = human;
        // A cleared choice is logged as "none" instead of being skipped, so a report with a null
        // value can be told from no report at all.
        p.onDomainChanged = [this](const Nullable<CreationDomain>& d) {
            reports_.append("domain:" + (d ? d->id : QStringLiteral("none")));
        };
        p.onSubDomainChanged = [this](const Nullable<CreationSubDomain>& s) {
            reports_.append("subDomain:" + (s ? s->id : QStringLiteral("none")));
        };
        p.onTrackChanged = [this](const Nullable<CreationTrack>& t) {
            reports_.append("track:" + (t ? t->id : QStringLiteral("none")));
        };
        return p;
    }

    // These members are initialised in the order they are declared, and each is taken from the one
    // before, so the order must stay. They are the entries with the ids d1, s1 and t1.
    const VirtualHuman human_ = creationPanelsHuman();
    const CreationDomain tech_ = human_.domains[0];
    const CreationSubDomain digital_ = tech_.subDomains[0];
    const CreationTrack review_ = digital_.tracks[0];
    QStringList reports_;
};

} // namespace

TEST_F(TaxonomyPickerTest, StartsWithTheDomainOnlyWhenTheSubDomainIsMissing)
{
    TaxonomyPicker::Params p = params();
    p.initialDomain = tech_;
    // The track is given without the sub-domain it belongs to. A track counts only below a chosen
    // sub-domain, so it is dropped while the domain is kept.
    p.initialTrack = review_;
    auto* picker = place(new TaxonomyPicker(p));

    EXPECT_EQ(picker->selectedDomain(), Nullable<CreationDomain>(tech_));
    EXPECT_TRUE(picker->selectedSubDomain().isNull());
    EXPECT_TRUE(picker->selectedTrack().isNull());
    // With true, chipTexts gives just the selected chips: 科技 alone here, where the same call
    // without it would also list 生活.
    EXPECT_EQ(chipTexts("taxonomyDomain:", true), QStringList{"科技"});
    EXPECT_EQ(chipTexts("taxonomySubDomain:"), (QStringList{"数码", "互联网"}));
    EXPECT_TRUE(chipTexts("taxonomyTrack:").isEmpty());
    // The starting values came from the host, so they are not reported back to it.
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(TaxonomyPickerTest, TappingTheSelectedDomainClearsAllThreeDomainFirst)
{
    TaxonomyPicker::Params p = params();
    p.initialDomain = tech_;
    p.initialSubDomain = digital_;
    p.initialTrack = review_;
    auto* picker = place(new TaxonomyPicker(p));
    EXPECT_EQ(chipTexts("taxonomyTrack:", true), QStringList{"评测"});

    // d1 is already selected, so this tap takes the choice back, and with it everything below.
    click("taxonomyDomain:d1");

    EXPECT_EQ(reports_, (QStringList{"domain:none", "subDomain:none", "track:none"}));
    EXPECT_TRUE(picker->selectedDomain().isNull());
    EXPECT_TRUE(picker->selectedSubDomain().isNull());
    EXPECT_TRUE(picker->selectedTrack().isNull());
    EXPECT_TRUE(chipTexts("taxonomyDomain:", true).isEmpty());
    EXPECT_TRUE(chipTexts("taxonomySubDomain:").isEmpty());
}

TEST_F(TaxonomyPickerTest, EachTapSelectsAndReportsInOrder)
{
    place(new TaxonomyPicker(params()));

    click("taxonomyDomain:d1");
    click("taxonomySubDomain:s1");
    click("taxonomyTrack:t1");
    // Six entries from three taps: the domain reports itself and the two levels it clears, the
    // sub-domain itself and the track, the track only itself. The lower levels are reported as
    // "none" even though nothing was chosen there.
    EXPECT_EQ(reports_, (QStringList{"domain:d1", "subDomain:none", "track:none", "subDomain:s1", "track:none",
                                     "track:t1"}));

    reports_.clear();
    // Another sub-domain while a track is chosen: the new one, then no track.
    click("taxonomySubDomain:s2");
    EXPECT_EQ(reports_, (QStringList{"subDomain:s2", "track:none"}));
    EXPECT_TRUE(chipTexts("taxonomyTrack:", true).isEmpty());
    EXPECT_EQ(chipTexts("taxonomyTrack:"), QStringList{"观察"});

    reports_.clear();
    // t3 is the track 观察 of s2. The second tap deselects it, and as no level lies below a track
    // there is one report for each tap.
    click("taxonomyTrack:t3");
    click("taxonomyTrack:t3");
    EXPECT_EQ(reports_, (QStringList{"track:t3", "track:none"}));

    reports_.clear();
    // s2 is still selected at this point, so the change of domain has a real sub-domain to clear,
    // and the chips below change to those of d2.
    click("taxonomyDomain:d2");
    EXPECT_EQ(reports_, (QStringList{"domain:d2", "subDomain:none", "track:none"}));
    EXPECT_EQ(chipTexts("taxonomySubDomain:"), QStringList{"美食"});
}

TEST_F(TaxonomyPickerTest, ANewVirtualHumanExpandsAndTakesTheHostsChoiceTheSameOneKeepsItsOwn)
{
    auto* picker = place(new TaxonomyPicker(params()));
    click("taxonomyDomain:d2");
    click("taxonomyToggle");
    // The toggle has written to the shared instance, not just to this picker; the steps below read
    // the flag there.
    EXPECT_FALSE(CreationPanelExpansion::instance().taxonomyExpanded);

    // The same virtual human with other initial values: nothing changes.
    TaxonomyPicker::Params same = params();
    // The initial values differ from what the user tapped, so d2 surviving shows that they are
    // ignored while the virtual human stays.
    same.initialDomain = tech_;
    same.initialSubDomain = digital_;
    picker->setParams(same);
    settle();
    EXPECT_EQ(picker->selectedDomain()->id, "d2");
    EXPECT_TRUE(picker->selectedSubDomain().isNull());
    EXPECT_FALSE(CreationPanelExpansion::instance().taxonomyExpanded);

    // Another virtual human: its initial choice as given, expanded.
    VirtualHuman other = creationPanelsHuman("vh-2");
    TaxonomyPicker::Params next = params(other);
    next.initialDomain = tech_;
    next.initialSubDomain = digital_;
    next.initialTrack = review_;
    // The user's d2 and the collapsed state both belong to the earlier virtual human, and both
    // give way here without a tap.
    picker->setParams(next);
    settle();
    EXPECT_TRUE(CreationPanelExpansion::instance().taxonomyExpanded);
    EXPECT_EQ(picker->selectedDomain()->id, "d1");
    EXPECT_EQ(picker->selectedSubDomain()->id, "s1");
    EXPECT_EQ(picker->selectedTrack()->id, "t1");
    EXPECT_EQ(chipTexts("taxonomyTrack:", true), QStringList{"评测"});
    // The one tap on d2 made all three entries (d2, then none twice). Neither the toggle nor the
    // two setParams calls reported anything.
    EXPECT_TRUE(reports_.size() == 3); // only the taps before
}

TEST_F(TaxonomyPickerTest, WithoutAVirtualHumanOnlyTheHintShows)
{
    // The empty Nullable must be passed explicitly, since params() without an argument fills in a
    // virtual human.
    place(new TaxonomyPicker(params(Nullable<VirtualHuman>())));
    EXPECT_EQ(shownTexts(), QStringList{"请先选择虚拟人"});
    EXPECT_EQ(shown("taxonomyToggle"), nullptr);
}

TEST_F(TaxonomyPickerTest, AnEmptyDomainListShowsTheHeaderOnly)
{
    VirtualHuman human = creationPanelsHuman();
    human.domains.clear();
    place(new TaxonomyPicker(params(human)));
    // Unlike a missing virtual human, an empty list keeps the header with its toggle and shows no
    // hint.
    EXPECT_EQ(shownTexts(), QStringList{"创作领域"});
    EXPECT_NE(shown("taxonomyToggle"), nullptr);
    EXPECT_TRUE(chipTexts("taxonomy").isEmpty());
}

TEST_F(TaxonomyPickerTest, AChosenTrackShowsItsExample)
{
    TaxonomyPicker::Params p = params();
    p.initialDomain = tech_;
    p.initialSubDomain = digital_;
    place(new TaxonomyPicker(p));
    // Domain and sub-domain are chosen but no track yet, which is not enough for an example.
    EXPECT_EQ(shown("taxonomyExample"), nullptr);
    EXPECT_FALSE(shownTexts().contains("创作示例"));

    click("taxonomyTrack:t2");
    ASSERT_NE(shown("taxonomyExample"), nullptr);
    const QStringList texts = shownTexts();
    const qsizetype heading = texts.indexOf("创作示例");
    // indexOf gives -1 when the heading is missing, and heading + 1 would then read the first
    // text, so the test stops here.
    ASSERT_GE(heading, 0);
    EXPECT_EQ(texts.value(heading + 1), "三步学会给照片调色");
    EXPECT_TRUE(texts.contains("细分领域"));
    EXPECT_TRUE(texts.contains("创作赛道"));
}

TEST_F(TaxonomyPickerTest, CollapsedItSumsUpTheChoiceAndTheNextPickerBuiltIsCollapsedToo)
{
    TaxonomyPicker::Params p = params();
    p.initialDomain = tech_;
    p.initialSubDomain = digital_;
    p.initialTrack = review_;
    auto* first = place(new TaxonomyPicker(p));
    click("taxonomyToggle");
    // The bare prefix "taxonomy" matches the chips of all three levels at once.
    EXPECT_TRUE(chipTexts("taxonomy").isEmpty());
    ASSERT_NE(shown("taxonomySummary"), nullptr);
    const QStringList texts = shownTexts();
    EXPECT_EQ(texts, (QStringList{"创作领域", "科技", "数码", "评测"}));

    // Another screen builds its picker: collapsed as well.
    delete first;
    place(new TaxonomyPicker(p));
    EXPECT_NE(shown("taxonomySummary"), nullptr);
    EXPECT_TRUE(chipTexts("taxonomy").isEmpty());

    // Tapping the summary expands it.
    click("taxonomySummary");
    EXPECT_TRUE(CreationPanelExpansion::instance().taxonomyExpanded);
    EXPECT_EQ(chipTexts("taxonomyDomain:"), (QStringList{"科技", "生活"}));
}
