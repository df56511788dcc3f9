#pragma once
// The first entry of the history panel: "创作内容" with the key hint "Ctrl"
// "K" in a bordered box whose border takes the primary colour while the
// pointer is over it. A press leaves the creation that is shown: the page's
// history holder drops its open creation and keeps the list, and the page
// shows the input for a new creation. (Ctrl+K of the page does the same; the
// button only shows the keys.)
#include "kit/hover/tap_area.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QColor>
#include <QStringList>

#include <memory>

class QLabel;

namespace mofan {

class AIAgentBloc;

class NewCreationButton : public TapArea {
    Q_OBJECT
public:
    static constexpr int kRadius = 16;
    static constexpr int kOuterVertical = spaceStep::kXs;
    static constexpr int kPadding = spaceStep::kMd;
    static constexpr int kTextSize = typeStep::kSubtitle;
    static constexpr int kKeysGap = 28;
    static constexpr int kKeyGap = spaceStep::kXs;
    static constexpr int kCtrlChipWidth = 36;
    static constexpr int kChipHeight = 20;
    static constexpr int kChipRadius = 4;
    static constexpr int kChipTextSize = typeStep::kBody;
    static inline const QString kText = QStringLiteral("创作内容");

    explicit NewCreationButton(std::shared_ptr<AIAgentBloc> agentBloc, QWidget* parent = nullptr);

    QString text() const;
    // The key chips' texts, left to right.
    QStringList keyLabels() const;
    // The border as drawn now.
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::weak_ptr<AIAgentBloc> agentBloc_;
    QLabel* label_ = nullptr;
    QList<QWidget*> chips_;
};

} // namespace mofan
