/*
 * Builds a fixed-width dialog around a text browser filled from an HTML asset, and opens it over a
 * window. The constructor reads the asset again for each dialog, on the calling thread.
 * showPrivacyPolicy creates the dialog on the heap and arranges its deletion, so the pointer it
 * returns must not be used once the dialog has closed.
 */
#include "signin/views/privacy_policy_dialog.h"

#include "core/config/asset_path.h"
#include "core/logging/log.h"
#include "kit/dialogs/dialog_placement.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr QMargins kPadding(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::kLg);
constexpr int kSpacing = spaceStep::kLg; // between the text and the button row

// An unreadable asset is logged and gives an empty string, so the dialog still opens, with a blank
// text area.
QString policyHtml()
{
    QFile file(assetFilePath(QLatin1String(PrivacyPolicyDialog::kAssetPath)));
    if (!file.open(QIODevice::ReadOnly)) {
        logError(QStringLiteral("privacy policy could not be read: ") + file.errorString());
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

PrivacyPolicyDialog::PrivacyPolicyDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("privacyPolicyDialog"));
    setFixedWidth(kWidth);
    // The policy is written for a white page whatever the app's theme.
    const FixedColors& fixed = themeOf(this).fixedColors;
    QPalette white = palette();
    // Window and WindowText colour the dialog itself, Base and Text the page inside the text
    // browser.
    white.setColor(QPalette::Window, fixed.policyPage);
    white.setColor(QPalette::Base, fixed.policyPage);
    white.setColor(QPalette::Text, fixed.policyText);
    white.setColor(QPalette::WindowText, fixed.policyText);
    setPalette(white);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding);
    column->setSpacing(kSpacing);

    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("privacyPolicyText"));
    text_->setFrameShape(QFrame::NoFrame);
    text_->setFixedHeight(kTextHeight);
    text_->setOpenExternalLinks(true);
    text_->setPalette(white);
    // Blocks that set no alignment of their own follow the document's: justified.
    QTextOption justified = text_->document()->defaultTextOption();
    justified.setAlignment(Qt::AlignJustify);
    // defaultTextOption returns a copy, so the changed option has to be set back on the document.
    text_->document()->setDefaultTextOption(justified);
    text_->setHtml(policyHtml());
    // The title comes from the HTML itself, so it can be read only after setHtml; a page without
    // one leaves it empty.
    setWindowTitle(text_->documentTitle());
    column->addWidget(text_);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    close_ = new QPushButton(QStringLiteral("关闭"), this);
    close_->setObjectName(QStringLiteral("privacyPolicyClose"));
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(close_);
    column->addLayout(row);
}

PrivacyPolicyDialog* showPrivacyPolicy(QWidget* context)
{
    // The top-level window owns the dialog, not the context widget, so the dialog outlasts a
    // context that is replaced inside that window. A null context gives a dialog without a parent.
    auto* dialog = new PrivacyPolicyDialog(context ? context->window() : nullptr);
    // Closed by the window's own close box, or by the button (which only hides).
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // deleteLater only posts the deletion, so the dialog is still alive while other handlers of
    // the same signal run.
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    placeDialogOverWindow(dialog, dialog->parentWidget());
    dialog->open();
    return dialog;
}

} // namespace mofan
