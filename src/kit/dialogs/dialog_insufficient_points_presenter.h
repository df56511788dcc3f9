#pragma once
// The insufficient-points notice as a dialog over the page: its title, its
// text and one button "确定" that closes it.
#include "core/account/insufficient_points_presenter.h"

namespace mofan {

class DialogInsufficientPointsPresenter : public InsufficientPointsPresenter {
public:
    // Nothing when the page is no widget or no longer shown.
    void showInsufficientPoints(QObject* page) override;
};

} // namespace mofan
