#pragma once
// A toast presenter that shows nothing: a benchmark times the work, not the
// notices it would raise.
#include "core/feedback/toast_presenter.h"

namespace mofan::bench {

class SilentToasts : public ToastPresenter {
public:
    void showErrorToast(const QString&) override {}
    void showSuccessToast(const QString&) override {}
    void showWarningToast(const QString&) override {}
};

} // namespace mofan::bench
