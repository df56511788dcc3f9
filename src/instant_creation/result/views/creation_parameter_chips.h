#pragma once
// The extra parameters a creation was made with, beside its result: the
// header "创作参数" with a settings mark, then one chip per value left by
// creationParameterValues, each on one line (cut with an ellipsis when wider
// than the row). When no value is left, or the text is no JSON object, the
// view shows nothing: it has no content and stays hidden.
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace mofan {

// One value on a tinted pill, on one line.
class ParameterChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTextSize = typeStep::kCaption;
    static constexpr int kHorizontalPadding = spaceStep::kSmMd;
    static constexpr int kVerticalPadding = spaceStep::kXs;
    static constexpr double kRadius = 6;

    explicit ParameterChip(QString text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // What the chip shows at its current width: the text on one line, line
    // breaks as spaces, cut with an ellipsis.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont chipFont() const;

    QString text_;
    QString line_;
};

class CreationParameterChips : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderGap = spaceStep::kSm;
    static constexpr int kChipGap = spaceStep::kSm;
    static inline const QString kHeaderText = QStringLiteral("创作参数");

    // `parametersText`: the creation's stored request parameters, a JSON
    // object as text.
    explicit CreationParameterChips(const QString& parametersText, QWidget* parent = nullptr);

    // The chips' texts in order; empty when the view shows nothing.
    QStringList chipTexts() const;
    const QList<ParameterChip*>& chips() const { return chips_; }

private:
    QList<ParameterChip*> chips_;
};

} // namespace mofan
