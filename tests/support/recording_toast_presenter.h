#pragma once
// A toast presenter that keeps what widget-free services asked to show, for
// tests without a window.
//
//   auto toasts = std::make_shared<test::RecordingToastPresenter>();
//   registry->registerSingleton<ToastPresenter>(toasts);
//   ... run the service ...
//   EXPECT_EQ(toasts->errors, QStringList{"云空间容量不足，无法上传文件"});
#include "core/feedback/toast_presenter.h"

#include <QStringList>

namespace mofan::test {

class RecordingToastPresenter : public ToastPresenter {
public:
    void showErrorToast(const QString& message) override { errors << message; }
    void showSuccessToast(const QString& message) override { successes << message; }
    void showWarningToast(const QString& message) override { warnings << message; }
    void showInfoToast(const QString& message) override { infos << message; }

    QStringList errors;
    QStringList successes;
    QStringList warnings;
    QStringList infos;
};

} // namespace mofan::test
