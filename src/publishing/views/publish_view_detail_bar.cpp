/*
 * Lays one button over the whole bar and turns a press on it into a page change through
 * openPublishHistory.
 */
#include "publishing/views/publish_view_detail_bar.h"

#include "kit/buttons/general_button.h"
#include "kit/i18n/localization.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"

#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

void openPublishHistory()
{
    goToPage(routes::history);
}

PublishViewDetailBar::PublishViewDetailBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The pointer turns null once the bar is destroyed, so the callback can outlive it.
    QPointer<PublishViewDetailBar> self(this);
    GeneralButton::Params params;
    params.text = i18n("platform.publish.view_detail");
    params.height = kHeight;
    params.mainAxisSizeMin = false;
    // A press that lands after the bar has gone leads nowhere.
    params.onPressed = [self] {
        if (self && self->isVisible())
            openPublishHistory();
    };
    button_ = new GeneralButton(std::move(params), this);
    // Sideways the button grows with the bar; its height stays at kHeight, which the margin-free
    // layout fills exactly.
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(button_);
}

} // namespace mofan
