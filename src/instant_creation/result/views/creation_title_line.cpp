#include "instant_creation/result/views/creation_title_line.h"

#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/popup_menu.h"
#include "kit/text/selectable_text.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <QtMath>

namespace mofan {

namespace {

// A wrapped label's own hint is a narrow box of a few characters (a guess at
// a pleasing shape); the title asks for its whole one-line width instead, so
// the row gives it that much and it wraps only where the row is narrower.
class CreationTitleText : public SelectableText {
public:
    using SelectableText::SelectableText;

    QSize sizeHint() const override
    {
        const QMargins m = contentsMargins();
        const int oneLine = qCeil(QFontMetricsF(font()).horizontalAdvance(fullText()));
        // A pixel of slack: rounding must not push the last character down.
        const int width = oneLine + m.left() + m.right() + 2 * margin() + 1;
        return QSize(width, heightForWidth(width));
    }
};

} // namespace

CreationTitleLine::CreationTitleLine(QString title, std::function<void()> onStartOver, QWidget* parent)
    : QWidget(parent), onStartOver_(std::move(onStartOver))
{
    setObjectName(QStringLiteral("creationTitleLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kMenuGap);
    SelectableText::Params params;
    params.text = std::move(title);
    params.fontSize = kTitleSize;
    text_ = new CreationTitleText(std::move(params));
    text_->setObjectName(QStringLiteral("creationTitle"));
    row->addWidget(text_, 0);

    menuButton_ = new TapArea([this] { openMenu(); });
    menuButton_->setObjectName(QStringLiteral("creationTitleMenu"));
    menuButton_->setFixedSize(kMenuButtonSize, kMenuButtonSize);
    auto* icon = new QVBoxLayout(menuButton_);
    icon->setContentsMargins(0, 0, 0, 0);
    icon->addWidget(materialIcon(material::kExpandMore, kMenuIconSize), 0, Qt::AlignCenter);
    // Centred on the last line of the title.
    const int lineHeight = QFontMetrics(text_->font()).height();
    auto* holder = new QVBoxLayout;
    holder->setContentsMargins(0, 0, 0, std::max(0, (lineHeight - kMenuButtonSize) / 2));
    holder->addStretch(1);
    holder->addWidget(menuButton_);
    row->addLayout(holder);
    row->addStretch(1);
}

QString CreationTitleLine::title() const
{
    return text_->fullText();
}

QWidget* CreationTitleLine::menuButton() const
{
    return menuButton_;
}

void CreationTitleLine::openMenu()
{
    QPointer<CreationTitleLine> self(this);
    const QPoint below = menuButton_->mapToGlobal(QPoint(0, menuButton_->height()));
    showPopupMenu(this, below, {PopupMenuEntry{kStartOverValue, kStartOverLabel, 0}}, [self](const QString& value) {
        if (!self || value != kStartOverValue)
            return;
        if (const auto onStartOver = self->onStartOver_)
            onStartOver();
    });
}

} // namespace mofan
