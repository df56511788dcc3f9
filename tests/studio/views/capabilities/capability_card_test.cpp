// The capability card: what it shows for a capability, the status button
// and its haptic hook, selection mode, the hover growth, the menu and the
// card's own duplicate over the host's holder against the loopback server.
#include "studio/views/capabilities/capability_card.h"

#include "studio/views/capabilities/capability_dialog_parts.h"
#include "studio/views/capabilities/capability_dialogs.h"
#include "studio/views/capabilities/capability_form.h"
#include "studio/views/capabilities/capability_view_env.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/menu/popup_menu.h"
#include "kit/theme/type_steps.h"

#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Drives one capability card placed in the fixture's window. makeCard wires the card's callbacks
// so that each appends a word to steps_, which lets a test read both what the host was told and in
// which order. Mouse clicks aim at the rectangles the card itself reports, while pressStatusButton
// and chooseMenuValue reach the button and the menu choices without a pointer. Only the duplicate
// test scripts server replies; it works through cubit_, the holder makeCard hands to each card.
class CapabilityCardTest : public CapabilityViewEnv {
protected:
    // The window is the card's parent and so deletes it at the latest with itself. The callbacks
    // capture the fixture, so a card must not outlive the test. A test that makes several cards in
    // a loop deletes each one, or they would lie on top of each other in the window.
    CapabilityCard* makeCard(SoftCapability capability, bool selectionMode = false)
    {
        CapabilityCard::Params params;
        params.capability = std::move(capability);
        params.isSelectionMode = selectionMode;
        params.onTap = [this] { steps_.push_back("tap"); };
        params.onEdit = [this] { steps_.push_back("edit"); };
        params.onDelete = [this] { steps_.push_back("delete"); };
        params.onStatusChanged = [this](CapabilityStatus status) {
            steps_.push_back(status == CapabilityStatus::active ? "status:active" : "status:inactive");
        };
        params.onMembersUpdated = [this] { steps_.push_back("members"); };
        params.onCapabilitiesChanged = [this] { steps_.push_back("capabilities"); };
        params.cubit = cubit_;
        params.haptic = [this] { steps_.push_back("haptic"); };
        auto* card = new CapabilityCard(std::move(params), window_.get());
        card->setGeometry(40, 40, 300, 420);
        card->show();
        // Delivers the events that showing the card has queued, so that a test reads the card's
        // rectangles after them.
        processPendingEvents();
        return card;
    }
    // Id and name are fixed; only what the tests vary is passed in. Any status text other than
    // "active" gives an inactive capability, so a misspelt one raises no error.
    static SoftCapability capability(const QString& status, const QString& description, const QString& prompt)
    {
        SoftCapability c;
        c.id = QStringLiteral("c1");
        c.name = QStringLiteral("周报");
        c.description = description;
        c.prompt = prompt;
        c.status = status == "active" ? CapabilityStatus::active : CapabilityStatus::inactive;
        return c;
    }

    std::vector<std::string> steps_;
};

TEST_F(CapabilityCardTest, ThePromptLengthCountsCodePoints)
{
    // The emoji takes two UTF-16 units, so QString's own size for this text is 3, while the card
    // has to say 2.
    CapabilityCard* card = makeCard(capability("active", "", QStringLiteral("😀中")));
    EXPECT_EQ(card->promptLengthText(), "2字符");
    EXPECT_TRUE(card->showsPrompt());
    // Each of these characters is a single UTF-16 unit, so both ways of counting give 128. The
    // step is about an existing card renewing its text when it gets another capability.
    card->setCapability(capability("active", "", QString(128, u'写')));
    EXPECT_EQ(card->promptLengthText(), "128字符");
}

TEST_F(CapabilityCardTest, AnInactiveCapabilityShowsAnOrangeChipAndAGreenEnableButton)
{
    CapabilityCard* card = makeCard(capability("inactive", "每周的工作总结", "写一份周报"));
    EXPECT_EQ(card->statusChipText(), "禁用");
    EXPECT_EQ(card->statusChipColour(), QColor(0xFF, 0x9F, 0x0A));
    EXPECT_EQ(card->statusButtonText(), "启用");
    EXPECT_EQ(card->statusButtonColour(), QColor(0x30, 0xD1, 0x58));

    // A real click, since the button lies inside the card's own tap surface: the click must reach
    // the button alone. The status reported is the one asked for, active, not the one the card
    // shows.
    QTest::mouseClick(card, Qt::LeftButton, {}, card->statusButtonRect().center());
    processPendingEvents();
    EXPECT_EQ(steps_, (std::vector<std::string>{"haptic", "status:active"})) << "no tap either";

    // The test plays the host here and hands back the capability with its new status; chip and
    // button then swap texts, and the button its colour.
    card->setCapability(capability("active", "每周的工作总结", "写一份周报"));
    EXPECT_EQ(card->statusChipText(), "启用");
    EXPECT_EQ(card->statusButtonText(), "禁用");
    EXPECT_EQ(card->statusButtonColour(), QColor(0xFF, 0x9F, 0x0A));
    card->pressStatusButton();
    // Only the last step is compared, as the press may add a haptic step before it.
    EXPECT_EQ(steps_.back(), "status:inactive");
}

TEST_F(CapabilityCardTest, WithoutDescriptionAndPromptOnlyTheHeaderAndFooterShow)
{
    CapabilityCard* card = makeCard(capability("active", "", ""));
    EXPECT_FALSE(card->showsDescription());
    EXPECT_FALSE(card->showsPrompt());
    EXPECT_EQ(card->promptLengthText(), "");
    EXPECT_TRUE(card->showsFooter());
    // The card is 420 high, so the button has to start below 340.
    EXPECT_GT(card->statusButtonRect().top(), card->height() - 80) << "the footer sits at the bottom";
}

TEST_F(CapabilityCardTest, ThePromptStaysAboveTheFooterOfANarrowCard)
{
    // The sizes the grid gives: three columns of a page beside the studio's
    // panels, and a roomy one.
    const QString description = QStringLiteral("每周的工作总结与下周计划");
    struct Case {
        const char* name;
        QSize size;
        QString description;
        bool prompt;
    };
    // The last two cases share size and prompt and differ only in the description: at 150 by 214
    // the description takes the room, and the prompt gives way instead of running into the footer.
    const Case cases[] = {
        {"roomy", QSize(300, 428), description, true},
        {"narrow", QSize(150, 214), QString(), true},
        {"narrow under a description", QSize(150, 214), description, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftCapability shown = capability("active", c.description,
                                          QStringLiteral("请根据本周的工作记录写一份结构清晰的周报，").repeated(4));
        shown.name = QStringLiteral("周报助手");
        CapabilityCard* card = makeCard(shown);
        // makeCard has already laid the card out at 300 by 420, so this also checks that a resize
        // decides anew whether the prompt fits.
        card->resize(c.size);
        processPendingEvents();
        EXPECT_EQ(card->showsPrompt(), c.prompt);
        if (c.prompt) {
            EXPECT_LT(card->promptRect().bottom(), card->statusButtonRect().top());
        }
        delete card;
    }
}

TEST_F(CapabilityCardTest, ANameOfOneLongWordBreaksInsideItsBoxBesideTheChip)
{
    SoftCapability named = capability("active", "", QStringLiteral("写一份周报"));
    QFont nameFont = QFont();
    // The first name is an ordinary short word; the second has 34 letters and no blank, so
    // wrapping at word ends alone could not keep it inside the box.
    for (const QString& name : {QStringLiteral("Weekly"), QStringLiteral("Supercalifragilisticexpialidocious")}) {
        SCOPED_TRACE(name.toStdString());
        named.name = name;
        CapabilityCard* card = makeCard(named);
        card->resize(150, 214);
        processPendingEvents();
        // Measures with the card's own font at title size and bold. This has to stay the font the
        // card draws the name in, or the widths compared below say nothing.
        nameFont = card->font();
        nameFont.setPixelSize(typeStep::kTitle);
        nameFont.setWeight(QFont::Bold);
        ASSERT_FALSE(card->nameLines().isEmpty());
        EXPECT_LE(card->nameLines().size(), 2);
        for (const QString& line : card->nameLines())
            EXPECT_LE(QFontMetricsF(nameFont).horizontalAdvance(line), card->nameRect().width() + 1) << line.toStdString();
        delete card;
    }
}

TEST_F(CapabilityCardTest, SelectionModeShowsTheCheckBoxAndEveryTapGoesToTheHost)
{
    CapabilityCard* card = makeCard(capability("active", "描述", "写一份周报"), true);
    EXPECT_TRUE(card->showsCheckBox());
    EXPECT_EQ(card->statusChipText(), "");
    EXPECT_FALSE(card->showsFooter());
    // An empty rectangle has no usable centre, so the click that follows aims at a fixed point 30
    // px above the bottom edge, y = 390.
    EXPECT_TRUE(card->statusButtonRect().isEmpty());
    // Where the status button would be: a tap.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(60, card->height() - 30));
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    processPendingEvents();
    EXPECT_EQ(steps_, (std::vector<std::string>{"tap", "tap"}));
    // Pressing the button by call is ignored as well in this mode: neither a haptic nor a status
    // step is added.
    card->pressStatusButton();
    EXPECT_EQ(steps_.size(), 2u);
}

TEST_F(CapabilityCardTest, HoverGrowsTheCardTo1Point02Over300MsAndBack)
{
    CapabilityCard* card = makeCard(capability("active", "描述", "写一份周报"));
    EXPECT_EQ(card->scale(), 1.0);
    pointerEnters(card);
    // Half of the 300 ms on the fake clock: the scale must lie strictly between its two ends,
    // which a jump to either would fail.
    advance(150);
    EXPECT_GT(card->scale(), 1.0);
    EXPECT_LT(card->scale(), 1.02);
    advance(150);
    EXPECT_DOUBLE_EQ(card->scale(), 1.02);
    pointerLeaves(card);
    advance(150);
    EXPECT_GT(card->scale(), 1.0);
    advance(150);
    EXPECT_DOUBLE_EQ(card->scale(), 1.0);
}

TEST_F(CapabilityCardTest, TheMenuOffersEditDuplicateADividerAndDelete)
{
    CapabilityCard* card = makeCard(capability("active", "描述", "写一份周报"));
    QTest::mouseClick(card, Qt::LeftButton, {}, card->menuButtonRect().center());
    processPendingEvents();
    PopupMenu* menu = openPopupMenu(window_.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->labels(), (QStringList{"编辑能力", "复制能力", "删除能力"}));
    // Qt lists direct children in the order they were added, so the divider at index 2 stands
    // after edit and duplicate and before delete.
    QList<QWidget*> order;
    for (QWidget* child : menu->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->objectName() == "popupMenuRow" || child->objectName() == "popupMenuDivider")
            order << child;
    ASSERT_EQ(order.size(), 4);
    EXPECT_EQ(order[2]->objectName(), "popupMenuDivider");
    EXPECT_TRUE(steps_.empty()) << "the menu button taps nothing";
    click(menu->row("edit"));
    EXPECT_EQ(steps_, (std::vector<std::string>{"edit"}));
    card->chooseMenuValue("delete");
    // A value the menu does not know is ignored, so the steps below end with the delete.
    card->chooseMenuValue("other");
    EXPECT_EQ(steps_, (std::vector<std::string>{"edit", "delete"}));
}

TEST_F(CapabilityCardTest, ADuplicateReloadsThenTellsTheMembersThenTheCentre)
{
    selectVh1(Json::array({capabilityJson("c1", "周报")}));
    CapabilityCard* card = makeCard(cubit_->state().capabilities.first());
    // Each start of the creation and of a load, as the holder shows them.
    auto creating = std::make_shared<bool>(false);
    // These two keep the flags of the previous state, so that a step is recorded only when a flag
    // turns from false to true. Several states sent during one load would otherwise record "load"
    // more than once.
    auto loading = std::make_shared<bool>(false);
    auto subscription = cubit_->listen([this, creating, loading](const CapabilityListState& s) {
        if (s.isCreating && !*creating)
            steps_.push_back("create");
        if (s.isLoading && !*loading)
            steps_.push_back("load");
        *creating = s.isCreating;
        *loading = s.isLoading;
    });
    card->chooseMenuValue("duplicate");
    settle();
    auto* dialog = shown<DuplicateCapabilityDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->form()->nameField()->text(), "周报_copy");

    // Both replies are set before the submit, because the reload follows the creation without a
    // pause in which the test could step in.
    server_.replyJson("POST", kCapabilitiesVh1Path, ok(capabilityJson("c2", "周报_copy")));
    server_.replyJson("GET", kCapabilitiesVh1Path,
                      pageJson(Json::array({capabilityJson("c2", "周报_copy"), capabilityJson("c1", "周报")}), 2));
    click(dialog->footer()->submitButton());
    // "capabilities" is the last step of the chain, so once it is there the whole order can be
    // compared.
    ASSERT_TRUE(pumpUntil([this] { return std::count(steps_.begin(), steps_.end(), "capabilities") == 1; }));
    // The creation, then the reload, the members, the centre.
    EXPECT_EQ(steps_, (std::vector<std::string>{"create", "load", "members", "capabilities"}));
    ASSERT_TRUE(pumpUntil([this] { return !cubit_->state().isLoading && cubit_->state().capabilities.size() == 2; }));
    // Creation and reload share one path; the method of the last request shows that the reload
    // came after the creation.
    EXPECT_EQ(server_.requestsTo(kCapabilitiesVh1Path).back().method, "GET");

    // A dialog closed without a copy changes nothing.
    steps_.clear();
    // The listener is still attached, so the empty steps below also rule out a creation or a load.
    card->chooseMenuValue("duplicate");
    settle();
    closeModalDialog(shown<DuplicateCapabilityDialog>());
    settle();
    EXPECT_TRUE(steps_.empty());
}

} // namespace
