#include "shell/window/sign_in_window_frame.h"

#include "shell/window/logo_header.h"
#include "shell/window/window_title_bar.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace mofan {

namespace {

// The title bar's logo and name.
constexpr int kLogoBox = 36;
constexpr int kLogoPadding = 4;
constexpr int kLogoSize = kLogoBox - 2 * kLogoPadding;
constexpr int kNameFontSize = 14;

QWidget* buildOrEmpty(const SignInWindowFrame::FormBuilder& build, std::function<void()> switchForm)
{
    QWidget* form = build ? build(std::move(switchForm)) : nullptr;
    return form ? form : new QWidget;
}

} // namespace

SignInWindowFrame::SignInWindowFrame(FormBuilder qrLogin, FormBuilder passwordSignIn, QWidget* parent)
    : QWidget(parent)
{
    auto* logo = new QLabel;
    logo->setFixedSize(kLogoBox, kLogoBox);
    logo->setContentsMargins(kLogoPadding, kLogoPadding, kLogoPadding, kLogoPadding);
    logo->setPixmap(logoPixmap(kLogoSize));
    auto* name = new QLabel(QStringLiteral("墨帆"));
    QFont f = name->font();
    f.setPixelSize(kNameFontSize);
    f.setWeight(QFont::Normal);
    name->setFont(f);
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    titleBar_ = new WindowTitleBar({logo, name, spacer}, this);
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
