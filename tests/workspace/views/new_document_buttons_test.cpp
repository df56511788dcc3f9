// The sidebar's new-document control: its two layouts by width and what its
// buttons and kinds menu create.
#include "workspace/views/new_document_buttons.h"

#include "support/async.h"
#include "support/kit_test_util.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::processPendingEvents;

namespace {

// Each make() call builds a fresh window holding one control at the asked width, and the control
// reports the documents it is asked to create into opened_. The window owns the control, so
// replacing or resetting window_ deletes the control too, and a pointer from an earlier make()
// must not be used again.
class NewDocumentButtonsTest : public ::testing::Test {
protected:
    NewDocumentButtons* make(int width)
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(400, 400);
        buttons_ = new NewDocumentButtons([this](Nullable<QString> type) { opened_ << type.valueOr("<none>"); },
                                          window_.get());
        buttons_->setGeometry(0, 50, width, buttons_->sizeHint().height());
        mofan::test::showActive(window_.get());
        processPendingEvents();
        return buttons_;
    }
    void TearDown() override
    {
        window_.reset();
        processPendingEvents();
    }

    std::unique_ptr<QWidget> window_;
    NewDocumentButtons* buttons_ = nullptr;
    QStringList opened_;
};

} // namespace

TEST_F(NewDocumentButtonsTest, NarrowBelow124AndWideFrom124)
{
    const struct {
        int width;
        bool wide;
    } cases[] = {{64, false}, {123, false}, {124, true}, {210, true}};
    for (const auto& c : cases) {
        NewDocumentButtons* b = make(c.width);
        EXPECT_EQ(b->isWide(), c.wide) << c.width;
        if (c.wide) {
            EXPECT_EQ(b->height(), 40) << c.width;
            EXPECT_EQ(b->arrowButton()->size(), QSize(44, 40)) << c.width;
            // QRect::right() is left + width - 1, so a button 80 wide at x 0 has right() 79; the +
            // 1 makes the check mean that the two touch without gap or overlap.
            EXPECT_EQ(b->newButton()->geometry().right() + 1, b->arrowButton()->geometry().left());
        } else {
            EXPECT_EQ(b->height(), 78) << c.width;
            EXPECT_EQ(b->newButton()->height(), 44) << c.width;
            EXPECT_EQ(b->arrowButton()->geometry().top(), b->newButton()->geometry().bottom() + 1);
        }
    }
    // The sidebar widening takes the control to its other layout.
    NewDocumentButtons* b = make(123);
    // The resize passes the old height, 78, so the 40 expected below has to be set by the control
    // itself.
    b->resize(124, b->height());
    EXPECT_TRUE(b->isWide());
    EXPECT_EQ(b->height(), 40);
}

TEST_F(NewDocumentButtonsTest, PlusCreatesAnArticleAndTheArrowOffersBothKinds)
{
    for (int width : {100, 200}) {
        // make() does not empty opened_, so entries from the first width would otherwise still be
        // there at the second.
        opened_.clear();
        NewDocumentButtons* b = make(width);
        QTest::mouseClick(b->newButton(), Qt::LeftButton);
        EXPECT_EQ(opened_, QStringList{"<none>"}) << width;

        QTest::mouseClick(b->arrowButton(), Qt::LeftButton);
        processPendingEvents();
        QWidget* menu = b->menu();
        ASSERT_TRUE(menu) << width;
        const QPoint arrowBottomLeft = b->arrowButton()->mapTo(window_.get(), QPoint(0, b->arrowButton()->height()));
        EXPECT_EQ(menu->mapTo(window_.get(), QPoint(0, 0)), arrowBottomLeft + QPoint(0, 8)) << width;
        b->chooseFromMenu("video");
        processPendingEvents();
        EXPECT_EQ(opened_, (QStringList{"<none>", "video"})) << width;
        EXPECT_FALSE(b->menu()) << "closed after the choice";
    }
}
