#pragma once
// The title over a creation's result: the topic as selectable 36 px text,
// followed on its last line's middle by a small menu button whose one entry,
// "再次创作", calls the start-over callback (the page makes the topic the
// input's prefilled topic and goes back to the input).
#include "kit/theme/spacing_steps.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace mofan {

class SelectableText;
class TapArea;

class CreationTitleLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleSize = 36;
    static constexpr int kMenuButtonSize = 24;
    static constexpr int kMenuIconSize = 20;
    static constexpr int kMenuGap = spaceStep::kSm;
    static inline const QString kStartOverValue = QStringLiteral("edit");
    static inline const QString kStartOverLabel = QStringLiteral("再次创作");

    CreationTitleLine(QString title, std::function<void()> onStartOver, QWidget* parent = nullptr);

    QString title() const;
    SelectableText* titleText() const { return text_; }
    QWidget* menuButton() const;
    // Opens the menu under the button, as a click on it does.
    void openMenu();

private:
    std::function<void()> onStartOver_;
    SelectableText* text_ = nullptr;
    TapArea* menuButton_ = nullptr;
};

} // namespace mofan
