#pragma once
// A flat menu-style button: a fill, a hover colour, a rounded shape without a
// side, and one row holding a GeneralText of the label.
#include "kit/menu/panel_constraints.h"
#include "kit/text/general_text.h"

#include <QAbstractButton>
#include <functional>
#include <optional>

namespace mofan {

class TextActionButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Params {
        QString text {};
        std::function<void()> onPressed {};
        QColor textColor {};
        std::optional<double> fontSize {};
        GeneralText::Overflow overflow = GeneralText::Overflow::clip;
        QMargins padding {};
        QColor fillColor {};
        QColor hoverColor {};
        double radius = 6;
        Qt::Alignment mainAxisAlignment = Qt::AlignHCenter;
        PanelConstraints constraints {};
    };

    explicit TextActionButton(Params params, QWidget* parent = nullptr);

    GeneralText* label() const { return label_; }
    bool isHovered() const { return hovered_; }
    void setColors(const QColor& fill, const QColor& hover, const QColor& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Params params_;
    GeneralText* label_ = nullptr;
    bool hovered_ = false;
};

} // namespace mofan
