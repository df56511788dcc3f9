// Renders the three capability dialogs (the "其他属性" section shut and open)
// and cards active, inactive and in selection mode to PNG files in light and
// dark mode for a person to look at (MOFAN_SCREENSHOT_DIR, default
// "screenshots" under the working folder).
#include "studio/views/capabilities/capability_card.h"
#include "studio/views/capabilities/capability_dialog_parts.h"
#include "studio/views/capabilities/capability_dialogs.h"
#include "studio/views/capabilities/capability_form.h"
#include "studio/views/capabilities/capability_view_env.h"

#include "core/state/run_detached.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "support/mode_screenshot.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs each test once per brightness. SetUp fixes the mode and loads one capability, the test
// bodies open dialogs or lay out cards, and save() writes the picture under the given name and
// mode. Nothing compares the pictures; a test fails only when a file can't be saved or a dialog
// doesn't appear.
class CapabilityDialogScreenshots : public CapabilityViewEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        CapabilityViewEnv::SetUp();
        setBrightness(GetParam());
        selectVh1(Json::array({capabilityJson("c1", "周报")}));
    }
    void save(const QString& name)
    {
        settle();
        EXPECT_TRUE(saveModeScreenshot(window_.get(), name, GetParam()));
    }
    // Opens the "其他属性" section and scrolls the body down to it.
    void openSection()
    {
        CapabilityDialogFrame* dialog = shown<CapabilityDialogFrame>();
        click(dialog->form()->otherSection()->header());
        settle();
        // The scroll range grows with the opened section, so maximum() is read only after
        // settle(); read earlier, it could stop short of the section's end.
        QScrollBar* bar = dialog->findChild<CapabilityDialogBody*>()->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
    void closeDialog()
    {
        closeModalDialog(shown<CapabilityDialogFrame>());
        settle();
    }
};

TEST_P(CapabilityDialogScreenshots, Dialogs)
{
    // A copy, so the duplicate and edit dialogs below get the same source whatever happens to the
    // cubit's list.
    const SoftCapability source = cubit_->state().capabilities.first();
    runDetached(showCreateCapabilityDialog(window_.get(), cubit_, {}));
    // save() settles by itself, but here the dialog is looked up before the first save, so it has
    // to be on screen already.
    settle();
    CapabilityDialogFrame* create = shown<CapabilityDialogFrame>();
    ASSERT_NE(create, nullptr);
    // Validating the untouched fields puts their error messages into the create pictures.
    create->form()->nameField()->validate();
    create->form()->promptField()->validate();
    save("capability-create-dialog");
    openSection();
    save("capability-create-dialog-open");
    closeDialog();

    runDetached(showDuplicateCapabilityDialog(window_.get(), cubit_, source, {}));
    save("capability-duplicate-dialog");
    openSection();
    save("capability-duplicate-dialog-open");
    closeDialog();

    runDetached(showEditCapabilityDialog(window_.get(), cubit_, source, {}));
    save("capability-edit-dialog");
    openSection();
    save("capability-edit-dialog-open");
    closeDialog();
}

TEST_P(CapabilityDialogScreenshots, Cards)
{
    auto* row = new QWidget(window_.get());
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(20);
    // The capability is taken by value and moved into the params, so the same `active` can be
    // added twice, plain and selected.
    const auto add = [&](SoftCapability c, bool selectionMode, bool selected) {
        CapabilityCard::Params params;
        params.capability = std::move(c);
        params.isSelectionMode = selectionMode;
        params.isSelected = selected;
        auto* card = new CapabilityCard(std::move(params));
        card->setFixedSize(290, 430);
        layout->addWidget(card);
    };
    SoftCapability active = capabilityOf(capabilityJson(
        "c1", "写作助手：科技评测与深度长文的结构化写作模板", "active",
        "你是一名资深科技编辑。请根据用户给出的产品名称，从外观、性能、续航、价格四个方面撰写一篇 1500 字的评测文章，"
        "语言轻松，适当加入数据与对比。"));
    add(active, false, false);
    SoftCapability inactive = capabilityOf(capabilityJson("c2", "周报", "inactive", "把本周的工作整理为周报"));
    // Without a description, the picture shows how the card fills that gap.
    inactive.description = QString();
    add(inactive, false, false);
    add(active, true, true);
    SoftCapability bare = capabilityOf(capabilityJson("c3", "空白能力", "active", ""));
    bare.description = QString();
    add(bare, true, false);
    // No layout of the window places the row, so it gets its geometry by hand: four cards of 290
    // with three gaps of 20 take 1220 of the 1260 width.
    row->setGeometry(10, 20, 1260, 470);
    row->show();
    save("capability-cards");
}

INSTANTIATE_TEST_SUITE_P(Modes, CapabilityDialogScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
