// The manager page of "/ai_virtual_human" against the loopback server, as a
// user sees it: the load, the grid of cards, what each selection shows in the
// detail pane, and deleting a persona.
#include "virtual_humans/views/virtual_human_manager_page.h"

#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "virtual_humans/views/delete_virtual_human.h"
#include "virtual_humans/views/virtual_human_card.h"
#include "virtual_humans/views/virtual_human_create_form.h"
#include "virtual_humans/views/virtual_human_detail_view.h"
#include "virtual_humans/views/virtual_human_edit_form.h"
#include "virtual_humans/views/virtual_human_generation_view.h"
#include "virtual_humans/views/virtual_human_grid.h"
#include "virtual_humans/virtual_humans_test_env.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/text/general_text.h"
#include "kit/theme/themed_frame.h"
#include "platform/lottie/lottie_view.h"
#include "support/kit_test_util.h"

#include <QDir>
#include <QTest>
#include <QVBoxLayout>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

const std::string& kList = mofan::test::kVirtualHumansPath;
const std::string& kDelete = mofan::test::kDeleteVirtualHumanPath;

// The fixture shows one real page in a window and reads it back through its widgets. open() comes
// first in each test, since the helpers all go through page_ or window_. Taps and bloc events then
// change the selection, and settle() waits for whatever load they started. Cells in the grid and
// indexes in the bloc differ by two, because the create card and the generation card come before
// the personas.
class ManagerPageTest : public mofan::test::VirtualHumansTestEnv {
protected:
    void TearDown() override
    {
        // The page goes while the server and clock of the base fixture are still there, and the
        // events it leaves behind are run before the next test.
        window_.reset();
        mofan::test::processPendingEvents();
    }

    // The page in a themed window of its own, its first load answered.
    void open(Json reply, QSize size = QSize(1060, 720))
    {
        // Set before the page is constructed, because the constructor already starts the load.
        server_.replyJson("GET", kList, reply);
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(size);
        auto* column = new QVBoxLayout(window_.get());
        column->setContentsMargins(0, 0, 0, 0);
        page_ = new VirtualHumanManagerPage(createVirtualHumanListBloc(), memoryParts());
        EXPECT_TRUE(page_->showsSpinner()) << "a new page loads at once";
        column->addWidget(page_);
        mofan::test::showActive(window_.get());
        settle();
    }

    // Every handler of the page's bloc has finished.
    void settle()
    {
        // A weak pointer, so that this function does not count itself as an owner. A count of 1
        // leaves only the page, as a running handler holds the bloc too. For the same reason a
        // test must not keep its own shared pointer to the bloc, or have a delete still running,
        // when it calls settle().
        std::weak_ptr<VirtualHumanListBloc> bloc = page_->bloc();
        ASSERT_TRUE(pumpUntil([&] { return bloc.use_count() == 1; }));
        mofan::test::processPendingEvents();
    }

    // One string for each card, "title/subtitle", followed by "/badge" if the card has one. The
    // two fixed cards have none, so they give two parts where a persona gives three.
    QStringList cardTitles() const
    {
        QStringList titles;
        for (VirtualHumanCard* card : page_->grid()->cards())
            titles << card->title() + "/" + card->subtitle() + (card->badgeText().isEmpty() ? "" : "/" + card->badgeText());
        return titles;
    }
    // Returns the cell in the grid, not the bloc's index, and -1 when no card is selected.
    int selectedCard() const
    {
        const auto& cards = page_->grid()->cards();
        for (int i = 0; i < cards.size(); ++i)
            if (cards[i]->isSelected())
                return i;
        return -1;
    }
    // Takes a cell, so the first persona is cell 2. Events are run afterwards, and the detail pane
    // can be read at once.
    void tapCard(int cell)
    {
        QTest::mouseClick(page_->grid()->cards().at(cell), Qt::LeftButton);
        mofan::test::processPendingEvents();
    }
    // Only the first text in the pane, which is enough to recognise the hint, and empty if the
    // pane has no text.
    QString detailText() const
    {
        const auto texts = page_->detail()->findChildren<GeneralText*>();
        return texts.isEmpty() ? QString() : texts.front()->text();
    }
    QStringList toasts() const { return mofan::test::visibleToasts(window_.get()); }
    // Null as long as no question has been asked.
    DecisionDialog* question() const
    {
        const auto dialogs = window_->findChildren<DecisionDialog*>();
        return dialogs.isEmpty() ? nullptr : dialogs.front();
    }

    // The second and fourth persona are made with "0", which the cards show with the badge "系统";
    // the others get "专属".
    static Json fourPersonas()
    {
        return personaList({persona("1", "林小帆"), persona("2", "科技老周", "0"), persona("3", "美食阿青"),
                            persona("4", "历史学者", "0")});
    }

    // Owns the page through its layout, so resetting it destroys the page and leaves page_
    // pointing at nothing.
    std::unique_ptr<ThemedFrame> window_;
    VirtualHumanManagerPage* page_ = nullptr;
};

// Lets a plain test see when the coroutine has ended. The persona and the list are taken by value,
// so they live in the coroutine while the question is open; the flag is only pointed to and has to
// outlive the task. It runs at once up to its first wait, which is why the callers find the dialog
// straight after the call.
QCoro::Task<> runDelete(VirtualHuman human, std::shared_ptr<VirtualHumanListBloc> list, QWidget* view, bool* done)
{
    co_await deleteVirtualHuman(std::move(human), std::move(list), view);
    *done = true;
}

} // namespace

TEST_F(ManagerPageTest, AFreshPageShowsTheGridWithTheCreateCardAndTheCreateForm)
{
    open(personaList({persona("1", "林小帆"), persona("2", "科技老周", "0")}));
    ASSERT_NE(page_->grid(), nullptr);
    EXPECT_EQ(cardTitles(), QStringList({"虚拟人/订制我的虚拟人", "AI生成/一句话生成虚拟人", "林小帆/林小帆的领域/专属",
                                         "科技老周/科技老周的领域/系统"}));
    EXPECT_EQ(selectedCard(), 0);
    EXPECT_NE(qobject_cast<VirtualHumanCreateForm*>(page_->detail()), nullptr);
    EXPECT_TRUE(page_->grid()->cards().at(0)->animationView()->isPlaying()) << "only the selected card moves";
    EXPECT_FALSE(page_->grid()->cards().at(2)->animationView()->isPlaying());

    // Two parts of the width for the list, five for the detail.
    EXPECT_NEAR(page_->grid()->width() * 5.0 / page_->detail()->width(), 2.0, 0.05);
    const QSize cell = page_->grid()->cellSize();
    EXPECT_EQ(cell.width(), page_->grid()->viewport()->width() / 2);
    // The height is cut to a whole pixel, not rounded: a cell 151 wide gives 108.72 and so 108.
    EXPECT_EQ(cell.height(), static_cast<int>(cell.width() * 0.72));
}

TEST_F(ManagerPageTest, AnEmptyListShowsOnlyItsMessage)
{
    open(personaList({}));
    // Without personas there is no grid at all, so the create and generation cards are missing
    // too. The load itself did succeed, which is why no retry is offered.
    EXPECT_EQ(page_->grid(), nullptr);
    EXPECT_TRUE(page_->messageText()->isVisible());
    EXPECT_EQ(page_->messageText()->text(), "没有可用的虚拟人");
    EXPECT_FALSE(page_->retryButton()->isVisible());
}

TEST_F(ManagerPageTest, AFailedLoadShowsTheErrorAndRetryLoadsAgain)
{
    open(refused("服务繁忙"));
    EXPECT_EQ(page_->grid(), nullptr);
    EXPECT_EQ(page_->messageText()->text(), "Error: 服务繁忙");
    ASSERT_TRUE(page_->retryButton()->isVisible());

    // The good reply has to be in place before the click, since the button loads straight away.
    server_.replyJson("GET", kList, personaList({persona("1", "林小帆")}));
    QTest::mouseClick(page_->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(page_->showsSpinner());
    settle();
    EXPECT_EQ(server_.requestCount(kList), 2u);
    ASSERT_NE(page_->grid(), nullptr);
    // The two fixed cards and one persona.
    EXPECT_EQ(page_->grid()->cards().size(), 3);
}

TEST_F(ManagerPageTest, EachSelectionShowsItsDetail)
{
    open(fourPersonas());
    tapCard(1);
    EXPECT_EQ(selectedCard(), 1);
    EXPECT_NE(qobject_cast<VirtualHumanGenerationView*>(page_->detail()), nullptr);

    tapCard(4);
    // Cell 4 less the two fixed cards is persona 2, counted from zero.
    EXPECT_EQ(page_->bloc()->state().selectedIndex, 2);
    auto* detail = qobject_cast<VirtualHumanDetailView*>(page_->detail());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->virtualHuman().name, "美食阿青");
    EXPECT_TRUE(page_->grid()->cards().at(4)->animationView()->isPlaying());
    EXPECT_FALSE(page_->grid()->cards().at(0)->animationView()->isPlaying());

    // With four personas the valid indexes are 0 to 3: 4 is the first one past the end, 99 lies
    // far beyond it, and -1 is the hint itself. All three have to end in the hint, not in an
    // access outside the list.
    for (int index : {-1, 4, 99}) {
        SCOPED_TRACE(index);
        page_->bloc()->add(AIVirtualHumanEventSetSelectedIndex{index});
        // Read right after add(), with no events run in between: a change of selection takes
        // effect at once.
        EXPECT_EQ(detailText(), "请选择一个虚拟身份，或点击下方添加新身份");
        EXPECT_EQ(selectedCard(), -1);
    }
}

TEST_F(ManagerPageTest, EditingShowsTheFormUntilDoneOrAnotherCardIsTapped)
{
    open(fourPersonas());
    tapCard(2);
    auto* detail = qobject_cast<VirtualHumanDetailView*>(page_->detail());
    ASSERT_NE(detail, nullptr);
    detail->edit();
    EXPECT_TRUE(page_->isEditing());
    // Editing swaps the widget in the pane, so the detail view fetched before is not used again;
    // the test asks page_->detail() anew after each change.
    auto* form = qobject_cast<VirtualHumanEditForm*>(page_->detail());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->virtualHuman().name, "林小帆");
    EXPECT_EQ(form->listIndex(), 0);

    form->cancelEditForm();
    EXPECT_FALSE(page_->isEditing());
    settle();
    ASSERT_NE(qobject_cast<VirtualHumanDetailView*>(page_->detail()), nullptr);

    qobject_cast<VirtualHumanDetailView*>(page_->detail())->edit();
    tapCard(3);
    EXPECT_FALSE(page_->isEditing()) << "a tap drops the form";
    detail = qobject_cast<VirtualHumanDetailView*>(page_->detail());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->virtualHuman().name, "科技老周");

    detail->edit();
    // The bloc's index stays the same with this tap, so closing the form cannot depend on the
    // selection having changed.
    tapCard(3);
    EXPECT_NE(qobject_cast<VirtualHumanDetailView*>(page_->detail()), nullptr) << "the same card too";
}

TEST_F(ManagerPageTest, DismissingTheDeleteQuestionSendsNothing)
{
    open(fourPersonas());
    tapCard(2);
    for (const char* way : {"cancel", "escape"}) {
        SCOPED_TRACE(way);
        bool done = false;
        auto task = runDelete(page_->bloc()->state().virtualHumans[0], page_->bloc(), page_->detail(), &done);
        DecisionDialog* dialog = question();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleLabel()->text(), "确认删除");
        EXPECT_TRUE(dialog->messageLabel()->text().startsWith("确定要删除这个专属虚拟人吗？\n"));
        // The Escape key is sent to the dialog's parent widget, not to the dialog.
        if (std::string(way) == "cancel")
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else
            QTest::keyClick(dialog->parentWidget(), Qt::Key_Escape);
        // Dismissing has to let the coroutine finish as well; one that stayed suspended would keep
        // its hold on the bloc.
        ASSERT_TRUE(pumpUntil([&] { return done; }));
    }
    EXPECT_EQ(server_.requestCount(kDelete), 0u);
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(page_->bloc()->state().selectedIndex, 0);
}

TEST_F(ManagerPageTest, ASuccessfulDeleteReloadsAndEndsOnTheCreateForm)
{
    open(fourPersonas());
    tapCard(2);
    server_.replyJson("POST", kDelete, ok(nullptr));
    // The reload's reply is held back until the spinner has been seen.
    const std::shared_ptr<mofan::test::ChunkStream> reload = server_.openStream("GET", kList, "application/json");
    std::vector<int> selections;
    std::vector<bool> loading;
    auto sub = page_->bloc()->listen([&](const AIVirtualHumanState& s) {
        selections.push_back(s.selectedIndex);
        loading.push_back(s.isLoading);
    });

    bool done = false;
    auto task = runDelete(page_->bloc()->state().virtualHumans[0], page_->bloc(), page_->detail(), &done);
    ASSERT_NE(question(), nullptr);
    QTest::mouseClick(question()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    ASSERT_EQ(server_.requestCount(kDelete), 1u);
    EXPECT_EQ(server_.requestsTo(kDelete).front().json(), (Json{{"id", "1"}}));
    EXPECT_EQ(toasts(), QStringList({"虚拟人删除成功"}));
    // The delete is already done while the reload's reply is still held back, so the coroutine
    // does not wait for the new list.
    EXPECT_TRUE(page_->showsSpinner());
    reload->push(
        personaList({persona("2", "科技老周", "0"), persona("3", "美食阿青"), persona("4", "历史学者", "0")}).dump());
    reload->close();
    // Can only return once the reply is closed, since the handler of the reload holds the bloc
    // until then.
    settle();

    EXPECT_EQ(selections, (std::vector<int>{0, -1, -3})) << "init, then -1, then the finished load";
    EXPECT_EQ(loading, (std::vector<bool>{true, true, false}));
    // The two fixed cards and the three personas that are left.
    EXPECT_EQ(cardTitles().size(), 5);
    EXPECT_EQ(selectedCard(), 0);
    EXPECT_NE(qobject_cast<VirtualHumanCreateForm*>(page_->detail()), nullptr);
}

TEST_F(ManagerPageTest, ARefusedDeleteSaysWhyAndChangesNothing)
{
    open(fourPersonas());
    tapCard(4);
    server_.replyJson("POST", kDelete, refused("该虚拟人正在使用"));
    bool done = false;
    // Persona 2 is the one in the tapped cell 4, so the refusal concerns the persona on show.
    auto task = runDelete(page_->bloc()->state().virtualHumans[2], page_->bloc(), page_->detail(), &done);
    QTest::mouseClick(question()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_EQ(toasts(), QStringList({"Exception: 该虚拟人正在使用"}));
    mofan::test::processPendingEvents();
    // The single request is the first load from open(). Events were run just before, to give a
    // reload the chance to start.
    EXPECT_EQ(server_.requestCount(kList), 1u) << "no reload";
    EXPECT_EQ(page_->bloc()->state().selectedIndex, 2);
    EXPECT_EQ(cardTitles().size(), 6);
    ASSERT_NE(qobject_cast<VirtualHumanDetailView*>(page_->detail()), nullptr);
}

TEST_F(ManagerPageTest, ThePageClosesItsBlocWhenItGoes)
{
    open(fourPersonas());
    // This extra owner keeps the bloc alive after the page, so it can still be asked. It also
    // shows that the page closes the bloc itself and does not leave that to the last owner.
    // settle() could not finish from here on.
    const std::shared_ptr<VirtualHumanListBloc> bloc = page_->bloc();
    window_.reset();
    EXPECT_TRUE(bloc->isClosed());
}

TEST_F(ManagerPageTest, ScreenshotsWithFourPersonasInBothModes)
{
    const QString dir = mofan::test::screenshotDir();
    open(fourPersonas(), QSize(1060, 740));
    // Both pictures come from the same page with only its theme changed, so the widgets have to
    // follow a change of theme while they are showing.
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        window_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        clock_->advance(250); // the border of the selected card
        mofan::test::processPendingEvents();
        for (VirtualHumanCard* card : page_->grid()->cards()) {
            SCOPED_TRACE(card->title().toStdString());
            EXPECT_TRUE(page_->grid()->viewport()->rect().contains(card->geometry()) || card->y() > 0)
                << "cards lie within the list's width";
            const auto* title = card->findChild<GeneralText*>("cardTitle");
            ASSERT_NE(title, nullptr);
            // The lines that fit the label's width must be exactly one, equal to the full title; a
            // wrapped or shortened title would give another list.
            EXPECT_EQ(title->visibleLines(title->width()), QStringList(card->title())) << "the title is not cut";
            EXPECT_GE(card->animationView()->animationRect().height(), 32) << "room left for the avatar";
        }
        const QString name = brightness == Brightness::dark ? "virtual-humans-dark.png" : "virtual-humans-light.png";
        EXPECT_TRUE(window_->grab().save(QDir(dir).filePath(name)));
    }
}
