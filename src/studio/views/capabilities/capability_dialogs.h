#pragma once
// The three dialogs of a soft capability over the CapabilityCubit their
// opener hands in: create (for the cubit's virtual human), duplicate (a copy
// of a source, "_copy" after its name) and edit (with the enabled switch).
// One frame: header, scrolling form, footer; a fixed panel that a smaller
// window narrows. A submit the server refuses keeps the dialog open with the
// user's texts; the holder's toast tells why.
#include "studio/models/capability_records.h"
#include "studio/models/capability_requests.h"

#include "kit/dialogs/dialog_surface.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class CapabilityCubit;
class CapabilityDialogFooter;
class CapabilityDialogHeader;
class CapabilityForm;
class TextController;

class CapabilityDialogFrame : public DialogSurface {
    Q_OBJECT
public:
    enum class Kind { create, duplicate, edit };

    ~CapabilityDialogFrame() override;

    Kind kind() const { return kind_; }
    const CapabilityFormData& formData() const { return data_; }
    bool isSubmitting() const { return submitting_; }
    CapabilityForm* form() const { return form_; }
    CapabilityDialogHeader* header() const { return header_; }
    CapabilityDialogFooter* footer() const { return footer_; }
    // The panel's size before a small window narrows it.
    QSize panelSize() const;

    // As the submit button.
    void submit();
    // The dialog has been closed (its submit then leaves it alone).
    void markClosed() { closed_ = true; }

    QSize sizeHint() const override;
    // The panel keeps its height: the body scrolls instead of the texts
    // wrapping the dialog's height.
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;

    CapabilityDialogFrame(Kind kind, std::shared_ptr<CapabilityCubit> cubit, std::optional<SoftCapability> source,
                          std::function<void()> onDone, QWidget* parent);

private:
    void setSubmitting(bool submitting);
    void close();

    Kind kind_;
    std::shared_ptr<CapabilityCubit> cubit_;
    std::optional<SoftCapability> source_;
    std::function<void()> onDone_;
    CapabilityFormData data_;
    TextController* name_ = nullptr;
    TextController* description_ = nullptr;
    TextController* prompt_ = nullptr;
    CapabilityDialogHeader* header_ = nullptr;
    CapabilityForm* form_ = nullptr;
    CapabilityDialogFooter* footer_ = nullptr;
    bool submitting_ = false;
    bool closed_ = false;
};

class CreateCapabilityDialog : public CapabilityDialogFrame {
    Q_OBJECT
public:
    static constexpr QSize kPanel{640, 760};

    CreateCapabilityDialog(std::shared_ptr<CapabilityCubit> cubit, std::function<void()> onCreated,
                           QWidget* parent = nullptr);
};

class DuplicateCapabilityDialog : public CapabilityDialogFrame {
    Q_OBJECT
public:
    static constexpr QSize kPanel{600, 700};

    DuplicateCapabilityDialog(std::shared_ptr<CapabilityCubit> cubit, SoftCapability capability,
                              std::function<void()> onDuplicated, QWidget* parent = nullptr);
};

class EditCapabilityDialog : public CapabilityDialogFrame {
    Q_OBJECT
public:
    static constexpr QSize kPanel{640, 760};

    EditCapabilityDialog(std::shared_ptr<CapabilityCubit> cubit, SoftCapability capability,
                         std::function<void()> onUpdated, QWidget* parent = nullptr);
};

// Open the dialog over the window of `context`; complete when it has closed.
QCoro::Task<> showCreateCapabilityDialog(QWidget* context, std::shared_ptr<CapabilityCubit> cubit,
                                         std::function<void()> onCreated);
QCoro::Task<> showDuplicateCapabilityDialog(QWidget* context, std::shared_ptr<CapabilityCubit> cubit,
                                            SoftCapability capability, std::function<void()> onDuplicated);
QCoro::Task<> showEditCapabilityDialog(QWidget* context, std::shared_ptr<CapabilityCubit> cubit,
                                       SoftCapability capability, std::function<void()> onUpdated);

} // namespace mofan
