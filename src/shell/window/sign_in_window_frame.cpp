#include "shell/window/sign_in_window_frame.h"

#include "shell/window/logo_header.h"
#include "shell/window/window_title_bar.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace mofan {

namespace {

QWidget* buildOrEmpty(const SignInWindowFrame::FormBuilder& build, std::function<void()> switchForm)
{
    QWidget* form = build ? build(std::move(switchForm)) : nullptr;
    return form ? form : new QWidget;
}

} // namespace

SignInWindowFrame::SignInWindowFrame(FormBuilder qrLogin, FormBuilder passwordSignIn, QWidget* parent)
    : QWidget(parent)
{
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    titleBar_ = new WindowTitleBar(titleBarBrand() << spacer, this);
    column->addWidget(titleBar_);

    forms_ = new QStackedWidget(this);
    auto toggle = [this] { switchForm(); };
    forms_->addWidget(buildOrEmpty(qrLogin, toggle));
    forms_->addWidget(buildOrEmpty(passwordSignIn, toggle));
    column->addWidget(forms_, 1);
}

bool SignInWindowFrame::showsQrLogin() const
{
    return forms_->currentIndex() == 0;
}

void SignInWindowFrame::switchForm()
{
    forms_->setCurrentIndex(showsQrLogin() ? 1 : 0);
}

} // namespace mofan
