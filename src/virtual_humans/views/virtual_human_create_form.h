#pragma once
// The form that makes a new virtual human, shown by the manager page while
// its selected index is -3. It takes no arguments; every visit starts fresh:
// no avatar, no gender, the empty profile with its editor collapsed; only
// the chosen avatar's animation plays. "开始生成" checks and sends the form;
// after a success ("虚拟人创建成功") the page's bloc gets
// AIVirtualHumanEvent.init and then setSelectedIndex -1.
#include "virtual_humans/views/virtual_human_form.h"

namespace mofan {

class VirtualHumanCreateForm : public VirtualHumanForm {
    Q_OBJECT
public:
    explicit VirtualHumanCreateForm(QWidget* parent = nullptr);

    GeneralButton* submitButton() const { return submit_; }
    void submitCreateForm() { submit(); }

protected:
    void succeeded() override;

private:
    GeneralButton* submit_ = nullptr;
};

} // namespace mofan
