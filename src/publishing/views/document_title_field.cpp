#include "publishing/views/document_title_field.h"

#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace mofan {

namespace {
constexpr double kTitleFontSize = typeStep::kDisplay;
constexpr int kTitleWeight = 500;
} // namespace

DocumentTitleField::DocumentTitleField(int maxLength, ViewEntity work, QWidget* parent)
    : QWidget(parent), maxLength_(maxLength), work_(std::move(work))
{
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kSideInset, 0, kSideInset, 0);
    row->setSpacing(0);
    input_ = new QLineEdit;
    input_->setObjectName(QStringLiteral("documentTitleInput"));
    input_->setFrame(false);
    input_->setMaxLength(maxLength_);
    input_->setText(work_.name);
    input_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(input_, 1);
    counter_ = new QLabel;
    counter_->setObjectName(QStringLiteral("documentTitleCounter"));
    row->addWidget(counter_, 0, Qt::AlignVCenter);
    connect(input_, &QLineEdit::textChanged, this, [this] { updateCounter(); });
    applyStyle();
    updateCounter();
}

QString DocumentTitleField::counterText() const
{
    return counter_->text();
}

void DocumentTitleField::updateCounter()
{
    counter_->setText(QStringLiteral("%1/%2").arg(input_->text().size()).arg(maxLength_));
}

void DocumentTitleField::applyStyle()
{
    const AppTheme& theme = themeOf(this);
    TextStyle style = theme.textTheme.bodyMedium;
    style.fontSize = kTitleFontSize;
    style.fontWeight = kTitleWeight;
    input_->setFont(style.font(input_->font()));
    QPalette pal = input_->palette();
    pal.setColor(QPalette::Text, style.color.isValid() ? style.color : theme.appColors.text);
    pal.setColor(QPalette::PlaceholderText, theme.appColors.hint);
    pal.setColor(QPalette::Base, theme.fixedColors.clear);
    input_->setPalette(pal);
    input_->setPlaceholderText(i18n(QStringLiteral("creation.titleHintText")));
    theme.appColors.hintCaptionStyle.applyTo(counter_);
}

void DocumentTitleField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LanguageChange)
        applyStyle();
}

} // namespace mofan
