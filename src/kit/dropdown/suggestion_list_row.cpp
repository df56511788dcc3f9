#include "kit/dropdown/suggestion_list_row.h"

#include "kit/images/general_image.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "records/json_read.h"
#include "records/value.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace mofan {

namespace {
constexpr int kHeight = 48;
constexpr int kAvatarHeight = 56; // a row with an avatar
constexpr QMargins kPadding(16, 0, 16, 0);
constexpr int kGap = 12;
constexpr double kTitleFontSize = 14;
constexpr double kValueFontSize = 12;
} // namespace

QString SuggestionListRow::titleOf(const Json& item, const QString& titleKey)
{
    const Json* title = findMember(item, titleKey.toStdString());
    return title && title->is_string() ? QString::fromStdString(title->get<std::string>()) : QString();
}

QString SuggestionListRow::valueTextOf(const Json& item, const QString& valueKey, const QString& suffix)
{
    QString text;
    const Json* value = findMember(item, valueKey.toStdString());
    if (value && !value->is_null())
        printJson(text, *value);
    return text + suffix;
}

SuggestionListRow::SuggestionListRow(const Json& item, const Keys& keys, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding);
    row->setSpacing(kGap);
    if (!keys.avatarKey.isEmpty()) {
        avatar_ = new GeneralImage(readText(item, keys.avatarKey.toStdString()));
        avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(avatar_, 0, Qt::AlignVCenter);
    }
    title_ = new GeneralText({.text = titleOf(item, keys.titleKey), .fontSize = kTitleFontSize, .maxLines = 1});
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    const QString value = valueTextOf(item, keys.valueKey, keys.valueSuffix);
    value_ = new GeneralText({.text = value, .fontSize = kValueFontSize, .maxLines = 1});
    value_->setAttribute(Qt::WA_TransparentForMouseEvents);
    value_->setVisible(!value.isEmpty());
    row->addWidget(value_, 0, Qt::AlignVCenter);
    setFixedHeight(avatar_ ? kAvatarHeight : kHeight);
}

QString SuggestionListRow::title() const
{
    return title_->text();
}

QString SuggestionListRow::valueText() const
{
    return value_->isVisibleTo(this) ? value_->text() : QString();
}

void SuggestionListRow::paintEvent(QPaintEvent*)
{
    if (!hovered_)
        return;
    QPainter p(this);
    p.fillRect(rect(), themeOf(this).fixedColors.hoverHighlight);
}

void SuggestionListRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    update();
}

void SuggestionListRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    update();
}

void SuggestionListRow::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void SuggestionListRow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_)
        onTap_();
}

} // namespace mofan
