/*
 * Turns one JSON record into a clickable row. The record is read once, in the constructor, through
 * titleOf() and valueTextOf(); afterwards the labels hold the texts, and title() and valueText()
 * read them back from there. The children let mouse events through, so hover and clicks belong to
 * the row as a whole.
 */
#include "kit/dropdown/suggestion_list_row.h"

#include "kit/images/general_image.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "records/json_read.h"
#include "records/value.h"

#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

namespace {
constexpr int kHeight = 48;
constexpr int kAvatarHeight = 56; // a row with an avatar
constexpr QMargins kPadding(spaceStep::kLg, 0, spaceStep::kLg, 0);
constexpr int kSuggestionListRowGap = spaceStep::kMd;
constexpr double kTitleFontSize = typeStep::kBody;
constexpr double kValueFontSize = typeStep::kCaption;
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
    // A JSON null counts as absent. The suffix is added in either case: 12 with " views" gives "12
    // views", no value gives " views".
    if (value && !value->is_null())
        printJson(text, *value);
    return text + suffix;
}

SuggestionListRow::SuggestionListRow(const Json& item, const Keys& keys, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the row when the pointer enters or leaves, which the highlight in
    // paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus); // the form's input keeps the focus
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding);
    row->setSpacing(kSuggestionListRowGap);
    if (!keys.avatarKey.isEmpty()) {
        avatar_ = new GeneralImage(readText(item, keys.avatarKey.toStdString()));
        avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(avatar_, 0, Qt::AlignVCenter);
    }
    title_ = new GeneralText({.text = titleOf(item, keys.titleKey), .fontSize = kTitleFontSize, .maxLines = 1});
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The title has the only stretch, so it takes the free width and pushes the value to the end.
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
    // isVisibleTo() asks whether the label would show once the row does, so the answer is right
    // even before the row is on screen.
    return value_->isVisibleTo(this) ? value_->text() : QString();
}

void SuggestionListRow::paintEvent(QPaintEvent*)
{
    // Only the hover highlight is painted here; the child widgets draw themselves over it.
    if (!underMouse())
        return;
    QPainter p(this);
    p.fillRect(rect(), themeOf(this).fixedColors.hoverHighlight);
}

} // namespace mofan
