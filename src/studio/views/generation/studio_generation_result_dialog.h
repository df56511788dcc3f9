#pragma once
// What a one-click generation built: the studio with its facts (members,
// collaboration, suggested system capabilities), its members with their
// roles and capability counts, and the soft capabilities mounted for them.
// "完成" closes it first, then runs onDone; a click outside does nothing.
#include "studio/models/studio_generation.h"
#include "studio/state/studio_makers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class AIStudioCubit;
class GeneralButton;

class StudioGenerationResultDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 520;
    static constexpr int kMaxHeight = 620;

    StudioGenerationResultDialog(AutoGenerateStudioResult result, std::function<void()> onDone,
                                 QWidget* parent = nullptr);

    GeneralButton* doneButton() const { return done_; }
    // The texts a user reads, in order.
    QStringList shownTexts() const;
    QWidget* membersCard() const { return members_; }
    QWidget* softCapabilitiesCard() const { return soft_; }

    QSize sizeHint() const override;
    // Its height is the size hint's: wrapped texts must not hand the modal
    // barrier a height that leaves the body scrolling in a window with room.
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AutoGenerateStudioResult result_;
    std::function<void()> onDone_;
    QWidget* body_ = nullptr;
    QWidget* members_ = nullptr;
    QWidget* soft_ = nullptr;
    GeneralButton* done_ = nullptr;
};

// The name a generated member shows: nickname, else its virtual human's name,
// else "未命名成员"; an empty text stays as it is.
QString generatedMemberName(const AIStudioMember& member);
QString generatedMemberRole(const AIStudioMember& member);

// Shows the dialog over the window of `context`; completes once it closed.
QCoro::Task<> showStudioGenerationResult(QWidget* context, AutoGenerateStudioResult result,
                                         std::function<void()> onDone);

// The studio list's way to one-click generation: the form, then on success
// the result (each refreshing the page's list) and "工作室生成成功", on a
// time-out a refreshed list and the warning that the studio may come later.
QCoro::Task<> openStudioGenerationDialog(QWidget* context, std::shared_ptr<AIStudioCubit> cubit, StudioMakers makers);

} // namespace mofan
