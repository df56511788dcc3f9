#pragma once
// How the widget-free balance check tells the user that the points are used
// up. The kit registers a dialog as the presenter at every launch.
#include <QString>

class QObject;

namespace mofan {

class InsufficientPointsPresenter {
public:
    inline static const QString kTitle = QStringLiteral("积分不足~");
    inline static const QString kMessage = QStringLiteral("抱歉~你需要补充积分了~");
    inline static const QString kButton = QStringLiteral("确定");

    virtual ~InsufficientPointsPresenter() = default;
    // Opens the insufficient-points notice over `page` while the page is shown.
    virtual void showInsufficientPoints(QObject* page) = 0;
};

// Through the registered presenter; without one the notice goes to the
// console, so it is never lost silently.
void presentInsufficientPoints(QObject* page);

} // namespace mofan
