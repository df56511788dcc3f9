#pragma once
// The warning before leaving a card that is still generating: "内容正在生成中",
// what leaving means, a "不再提示" check box (unticked at first; the row and
// the box both toggle it) and the answers "取消" and "继续". Anything but
// "继续" (Escape, a click beside it) answers as "取消".
#include "kit/dialogs/dialog_card.h"

#include <QCoro/QCoroTask>

namespace mofan {

class GeneralButton;
class TappableChoice;

struct SwitchAgentAnswer {
    bool proceed = false;
    bool dontAskAgain = false;
};

class SwitchAgentDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    inline static const QString kTitle = QStringLiteral("内容正在生成中");
    inline static const QString kMessage = QStringLiteral(
        "当前智能体正在生成内容，切换将会中断当前生成过程。系统会在后台继续获取生成结果，你可以稍后返回查看。");
    inline static const QString kDontAskAgain = QStringLiteral("不再提示");

    // `context` gives the colours of the window it is shown over.
    explicit SwitchAgentDialog(const QWidget* context = nullptr);

    const SwitchAgentAnswer& answer() const { return answer_; }
    TappableChoice* dontAskAgainRow() const { return dontAskAgain_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* continueButton() const { return continue_; }

private:
    SwitchAgentAnswer answer_;
    TappableChoice* dontAskAgain_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* continue_ = nullptr;
};

QCoro::Task<SwitchAgentAnswer> showSwitchAgentDialog(QWidget* context);

} // namespace mofan
