/*
 * Draws a bordered button whose press sends one event to the agent bloc. The label and the key
 * chips are child widgets centred between two stretches, and they let the mouse through, so press
 * and hover belong to the button as a whole. The border is no child: paintEvent strokes it and
 * asks borderColor() for the colour at each paint, so it follows hover and theme without stored
 * state.
 */
#include "instant_creation/result/views/new_creation_button.h"

#include "instant_creation/engine/state/ai_agent_bloc.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr double kNewCreationLightBorderOpacity = 0.2;
constexpr double kNewCreationChipBorderOpacity = 0.4;

// One key of the hint: its name centred in a thin rounded frame.
class NewCreationKeyChip : public QWidget {
public:
    NewCreationKeyChip(QString key, int width) : key_(std::move(key))
    {
        setObjectName(QStringLiteral("newCreationKeyChip"));
        setFixedSize(width, NewCreationButton::kChipHeight);
        QFont f = font();
        f.setPixelSize(NewCreationButton::kChipTextSize);
        f.setWeight(QFont::Medium);
        setFont(f);
        // Without this the chip would take presses meant for the button around it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QString& key() const { return key_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor text = themeColorsOf(this).text;
        p.setPen(QPen(withOpacity(text, kNewCreationChipBorderOpacity), 1));
        p.setBrush(Qt::NoBrush);
        // A 1 px line is centred on its path, so the half-pixel inset keeps the whole stroke
        // inside the widget and sharp.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), NewCreationButton::kChipRadius,
                          NewCreationButton::kChipRadius);
        p.setPen(text);
        p.setClipRect(rect());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, key_);
    }

private:
    QString key_;
};

} // namespace

NewCreationButton::NewCreationButton(std::shared_ptr<AIAgentBloc> agentBloc, QWidget* parent)
    : TapArea({}, parent), agentBloc_(agentBloc)
{
    setObjectName(QStringLiteral("newCreationButton"));
    // The lambda holds a copy of the weak pointer: the button does not keep the bloc alive, and a
    // press after the bloc is gone does nothing.
    setOnTap([weak = agentBloc_] {
        if (const auto bloc = weak.lock())
            bloc->add(AIAgentEventClearOpenRagCreation{});
    });
    auto* row = new QHBoxLayout(this);
    // The box is painted kOuterVertical inside the top and bottom edges, so the vertical margins
    // add that strip to the padding.
    row->setContentsMargins(kPadding, kOuterVertical + kPadding, kPadding, kOuterVertical + kPadding);
    row->setSpacing(0);
    row->addStretch(1);
    label_ = new QLabel(kText);
    label_->setObjectName(QStringLiteral("newCreationText"));
    QFont f = label_->font();
    f.setPixelSize(kTextSize);
    f.setWeight(QFont::Normal);
    label_->setFont(f);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label_);
    row->addSpacing(kKeysGap);
    chips_ << new NewCreationKeyChip(QStringLiteral("Ctrl"), kCtrlChipWidth);
    row->addWidget(chips_.back());
    row->addSpacing(kKeyGap);
    // The chip's height serves as its width here, which gives a 20 by 20 square.
    chips_ << new NewCreationKeyChip(QStringLiteral("K"), kChipHeight);
    row->addWidget(chips_.back());
    row->addStretch(1);
}

QString NewCreationButton::text() const
{
    return label_->text();
}

QStringList NewCreationButton::keyLabels() const
{
    QStringList keys;
    // The cast is valid only while chips_ holds nothing but NewCreationKeyChip, so another kind of
    // widget must not be added to it.
    for (QWidget* chip : chips_)
        keys << static_cast<NewCreationKeyChip*>(chip)->key();
    return keys;
}

QColor NewCreationButton::borderColor() const
{
    const AppTheme& theme = themeOf(this);
    // Hover is tested first and wins in both themes; the faded text colour is for the light theme
    // at rest.
    if (isHovered())
        return theme.appColors.primary;
    const QColor text = theme.appColors.text;
    return theme.isDark() ? text : withOpacity(text, kNewCreationLightBorderOpacity);
}

void NewCreationButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, kOuterVertical + 0.5, -0.5, -kOuterVertical - 0.5);
    p.setPen(QPen(borderColor(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, kRadius, kRadius);
}

} // namespace mofan
