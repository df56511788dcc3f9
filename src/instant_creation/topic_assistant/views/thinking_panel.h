#pragma once
// The model's reasoning in the topic assistant: a bordered card whose header
// (an icon, the title in amber and an arrow) folds and unfolds the text
// under it, which runs beside a thin amber line. It starts expanded or
// folded as its creator says and keeps that until the header is tapped.
#include <QString>
#include <QWidget>

namespace mofan {

class GeneralText;
class SvgIcon;
class TapArea;

class ThinkingPanel : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("推理思考");

    // `isStreaming` does not change the look.
    ThinkingPanel(const QString& title, const QString& text, bool isStreaming, bool initiallyExpanded,
                  QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    // Outside a stream a new text shows only when the last one given was not
    // empty and the length changed by more than this.
    static constexpr qsizetype kSettledChangeChars = 10;

    // The text last given; body() may still show an earlier one.
    QString text() const { return text_; }
    // While streaming another text shows at once; otherwise only after a
    // non-empty text and a change of length over kSettledChangeChars.
    void setText(const QString& text);
    bool isStreaming() const { return isStreaming_; }

    TapArea* header() const { return header_; }
    // The text as shown; hidden while folded.
    GeneralText* body() const { return body_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QString text_;
    bool isStreaming_;
    bool expanded_;
    TapArea* header_ = nullptr;
    SvgIcon* icon_ = nullptr;
    GeneralText* title_ = nullptr;
    SvgIcon* unfoldArrow_ = nullptr;
    SvgIcon* foldArrow_ = nullptr;
    QWidget* bodyBox_ = nullptr;
    GeneralText* body_ = nullptr;
};

} // namespace mofan
