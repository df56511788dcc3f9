#pragma once
// The frame of the role-attribute editor's small dialogs: the title with a
// close icon, labelled one-line fields one under the other, "取消" and
// "确定". "确定" runs the dialog's own confirm, which closes the dialog with
// its value or keeps it open; Enter in a field acts as "确定".
#include "kit/dialogs/dialog_surface.h"

#include <functional>

class QVBoxLayout;

namespace mofan {

class AppTextField;
class GeneralButton;

class RoleValueDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;

    GeneralButton* confirmButton() const { return confirm_; }
    GeneralButton* cancelButton() const { return cancel_; }
    // The field whose label (or hint, without one) is `name`; nullptr when none.
    AppTextField* field(const QString& name) const;
    virtual void confirm() = 0;

protected:
    RoleValueDialog(const QString& title, QWidget* parent = nullptr);
    // Adds a field under the others; `label` may be empty.
    AppTextField* addField(const QString& label, const QString& hint, std::function<void(const QString&)> onChanged,
                           bool autofocus = false, const QString& initialText = {});

private:
    QVBoxLayout* fields_ = nullptr;
    GeneralButton* confirm_ = nullptr;
    GeneralButton* cancel_ = nullptr;
};

} // namespace mofan
