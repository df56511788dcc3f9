// The studio page's error listener: the first error of the five states as
// one error toast, then all five cleared; only the page state's changes
// wake it.
#include "studio/views/show_studio_errors.h"

#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"

#include "studio/studio_test_env.h"

#include "kit/feedback/toast.h"

#include <QWidget>

using namespace mofan;
using namespace mofan::test;

namespace {

class ShowStudioErrorsTest : public StudioTestEnv {
protected:
    QList<Toast*> toasts() const { return page_.window()->findChildren<Toast*>(); }

    QWidget page_;
    std::shared_ptr<AIStudioCubit> cubit_ = newStudioCubit();
};

TEST_F(ShowStudioErrorsTest, TheFirstErrorIsShownOnceAndAllAreCleared)
{
    page_.resize(800, 600);
    page_.show();
    auto subscription = listenForStudioErrors(&page_, cubit_);

    cubit_->listCubit()->setError(QStringLiteral("列表出错"));
    cubit_->memberCubit()->setError(QStringLiteral("成员出错"));
    EXPECT_TRUE(toasts().isEmpty()) << "the holders' own changes do not wake it";

    cubit_->initialize();
    const QList<Toast*> shown = toasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->type(), ToastType::error);
    EXPECT_EQ(shown[0]->message(), "列表出错");
    EXPECT_FALSE(cubit_->state().errorMessage);
    EXPECT_FALSE(cubit_->listCubit()->state().errorMessage);
    EXPECT_FALSE(cubit_->detailCubit()->state().errorMessage);
    EXPECT_FALSE(cubit_->managementCubit()->state().errorMessage);
    EXPECT_FALSE(cubit_->memberCubit()->state().errorMessage);
}

} // namespace
