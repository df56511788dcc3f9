/*
 * Nests two layouts: the outer one on the form stacks the bar and the fixed-width column, and the
 * inner one is handed back so the caller can append below the logo. The returned pointers own
 * nothing; the widgets belong to the form through their Qt parents.
 */
#include "signin/views/sign_in_page_layout.h"

#include "kit/i18n/localization.h"
#include "shell/window/logo_header.h"
#include "signin/views/sign_in_app_bar.h"

#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kSignInPageLayoutLogoSize = 96;
} // namespace

SignInPageLayout layOutSignInPage(QWidget* form, std::function<void()> switchForm)
{
    SignInPageLayout layout;
    auto* page = new QVBoxLayout(form);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    layout.appBar = new SignInAppBar(std::move(switchForm), form);
    page->addWidget(layout.appBar);

    layout.column = new QWidget(form);
    layout.column->setFixedWidth(SignInPageLayout::kColumnWidth);
    layout.items = new QVBoxLayout(layout.column);
    layout.items->setContentsMargins(0, 0, 0, 0);
    layout.items->setSpacing(0);
    layout.items->addWidget(new LogoHeader(kSignInPageLayoutLogoSize, i18n("welcomeText"), layout.column));

    // Equal stretches above and below share the spare height, which keeps the column centred under
    // the bar.
    page->addStretch(1);
    page->addWidget(layout.column, 0, Qt::AlignHCenter);
    page->addStretch(1);
    return layout;
}

} // namespace mofan
