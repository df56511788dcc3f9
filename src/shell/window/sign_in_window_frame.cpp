#include "shell/window/sign_in_window_frame.h"

#include "shell/window/logo_header.h"
#include "shell/window/window_title_bar.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace mofan {

namespace {

QWidget* buildOrEmpty(const SignInWindowFrame::FormBuilder& build, std::function<void()> switchForm)
{
    QWidget* form = build ? build(std::move(switchForm)) : nullptr;
    return form ? form : new QWidget;
}

} // namespace

SignInWindowFrame::SignInWindowFrame(FormBuilder qrLogin, FormBuilder passwordSignIn, QWidget* parent)
    : QWidget(parent), passwordSignIn_(std::move(passwordSignIn))
{
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    titleBar_ = new WindowTitleBar(titleBarBrand() << spacer, this);
    column->addWidget(titleBar_);

    forms_ = new QStackedWidget(this);
    forms_->addWidget(buildOrEmpty(qrLogin, [this] { switchForm(); }));
    column->addWidget(forms_, 1);
}

bool SignInWindowFrame::showsQrLogin() const
{
    return forms_->currentIndex() == 0;
}

void SignInWindowFrame::switchForm()
{
    // The password form is built when first asked for: the window opens on the
    // QR-code login, whose first screen needs none of its fields and icons.
    if (forms_->count() < 2)
        forms_->addWidget(buildOrEmpty(std::exchange(passwordSignIn_, nullptr), [this] { switchForm(); }));
    forms_->setCurrentIndex(showsQrLogin() ? 1 : 0);
}

} // namespace mofan
