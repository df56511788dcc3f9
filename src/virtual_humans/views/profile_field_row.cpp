/*
 * Lays out a caption and its value side by side, keeping the plain label apart from the caption
 * shown, which has a colon added.
 */
#include "virtual_humans/views/profile_field_row.h"

#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>

namespace mofan {

namespace {
constexpr int kProfileFieldRowPadding = spaceStep::kSm;
constexpr int kLabelGap = spaceStep::kXs;
constexpr double kFontSize = typeStep::kBody;
constexpr int kLabelWeight = 600;
} // namespace

ProfileFieldRow::ProfileFieldRow(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent), label_(label)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kProfileFieldRowPadding, kProfileFieldRowPadding, kProfileFieldRowPadding, kProfileFieldRowPadding);
    row->setSpacing(kLabelGap);
    // Only the caption gets the colon: for the label "A" it shows "A：" while label() still returns
    // "A".
    auto* caption = new GeneralText({.text = label + QStringLiteral("："), .fontSize = kFontSize,
                                     .fontWeight = kLabelWeight});
    caption->setObjectName(QStringLiteral("fieldLabel"));
    caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Top alignment keeps the caption level with the value's first line when the value wraps onto
    // several.
    row->addWidget(caption, 0, Qt::AlignTop);
    value_ = new GeneralText({.text = value, .fontSize = kFontSize});
    value_->setObjectName(QStringLiteral("fieldValue"));
    value_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The only stretch in the row, so the value takes the width the fixed caption leaves.
    row->addWidget(value_, 1, Qt::AlignTop);
}

// Read back from the text widget, so there is no second copy to keep in step.
QString ProfileFieldRow::value() const
{
    return value_->text();
}

} // namespace mofan
