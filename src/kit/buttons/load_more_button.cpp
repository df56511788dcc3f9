/*
 * Builds a click area whose single row holds an icon and a label, kept centred by equal stretches
 * at both ends; the click itself is left to TapArea, which receives the callback.
 */
#include "kit/buttons/load_more_button.h"

#include "kit/icons/svg_icon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace mofan {

LoadMoreButton::LoadMoreButton(std::function<void()> onClick, QWidget* parent) : TapArea(std::move(onClick), parent)
{
    setObjectName(QStringLiteral("loadMoreButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, kVertical, 0, kVertical);
    row->setSpacing(kGap);
    row->addStretch();
    row->addWidget(new SvgIcon(kIcon, QSize(kIconSize, kIconSize)));
    auto* label = new QLabel(kText);
    label->setObjectName(QStringLiteral("loadMoreText"));
    row->addWidget(label);
    row->addStretch();
}

} // namespace mofan
