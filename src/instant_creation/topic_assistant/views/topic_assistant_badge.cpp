/*
 * Makes a chip of fixed height from an icon and a caption, and colours both again whenever the
 * palette changes. The class stays private to this file; callers get a plain QWidget from the
 * function at the end. That widget has no parent yet, so the caller has to put it into a layout or
 * give it a parent.
 */
#include "instant_creation/topic_assistant/views/topic_assistant_badge.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>

namespace mofan {

namespace {

constexpr int kAssistantBadgeIconSize = 14;
constexpr int kAssistantBadgeHeight = 24;
// Half the height of 24, which makes the ends full semicircles.
constexpr double kAssistantBadgeRadius = 12;

// Its icon and text follow the theme's primary colour.
class TopicAssistantBadge : public TintedChip {
public:
    // Delegates so that both widgets exist before the TintedChip base, which takes them, and can
    // also be kept in icon_ and text_.
    TopicAssistantBadge(const QString& text, int icon)
        : TopicAssistantBadge(materialIcon(icon, kAssistantBadgeIconSize),
                              new GeneralText(GeneralText::Params{.text = text,
                                                                  .fontSize = double(typeStep::kCaption),
                                                                  .fontWeight = QFont::DemiBold}))
    {
    }

protected:
    void changeEvent(QEvent* event) override
    {
        TintedChip::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            restyle();
    }

private:
    TopicAssistantBadge(SvgIcon* icon, GeneralText* text)
        : TintedChip(Params{.padding = QMargins(spaceStep::kSm, 0, spaceStep::kSmMd, 0),
                            .radius = kAssistantBadgeRadius},
                     {icon, text}),
          icon_(icon), text_(text)
    {
        setObjectName(QStringLiteral("topicAssistantBadge"));
        setAccessibleName(text->text());
        setFixedHeight(kAssistantBadgeHeight);
        // Keeps the badge at its own width instead of stretching across a wide column.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        restyle();
    }

    void restyle()
    {
        const QColor primary = themeOf(this).colors.primary;
        icon_->setColor(primary);
        text_->setColor(primary);
    }

    SvgIcon* icon_;
    GeneralText* text_;
};

} // namespace

QWidget* topicAssistantBadge(const QString& text, int icon)
{
    return new TopicAssistantBadge(text, icon);
}

} // namespace mofan
