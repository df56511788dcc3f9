#pragma once
// The one-click generation of a whole virtual human, shown by the manager
// page while its selected index is -4: a description (with fifteen examples
// in an order of their own each time the view opens), one to three creation
// domains, one of the 28 avatars (the first chosen at the start), and the
// generate button. While the request runs a waiting dialog counts down 120 s;
// it closes at the reply or, with "生成超时，请稍后重试", when the time is up
// (the request goes on, and its reply is still shown). A view that goes while
// its wait may still show says so on the console and stops the countdown. A success shows the
// persona the server stored; "完成" reloads the page's list and leaves.
//
// Each reply, whenever it comes, reloads the points balance of the frame on
// success; a reply after the view has gone changes nothing. The domains and
// the request are the view's VirtualHumanGenerationCubit's.
#include "virtual_humans/models/domain_option.h"
#include "virtual_humans/models/virtual_human.h"

#include "records/broadcast.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QAbstractButton;
class QScrollArea;
class QStackedLayout;

namespace mofan {

class AppTextField;
class AvatarStrip;
class DomainPicker;
class GeneralButton;
class GeneralText;
class GenerationWaitingDialog;
class LottieView;
class VirtualHumanGenerationCubit;
struct VirtualHumanGenerationState;

class VirtualHumanGenerationView : public QWidget {
    Q_OBJECT
public:

    explicit VirtualHumanGenerationView(QWidget* parent = nullptr);
    ~VirtualHumanGenerationView() override;

    // What the user does.
    void toggleDomain(const DomainOption& option);
    void selectAvatar(const QString& path);
    void chooseExample(int position);
    void setExamplesOpen(bool open);
    void generateVirtualHuman();
    void finishGeneration();

    // What the view holds and shows.
    QString descriptionText() const;
    const QStringList& exampleDescriptions() const { return examples_; }
    const QList<DomainOption>& domainOptions() const { return domainOptions_; }
    const QList<DomainOption>& selectedDomains() const { return selectedDomains_; }
    const QString& selectedAvatarPath() const { return selectedAvatarPath_; }
    bool isGenerating() const { return generating_; }
    const std::optional<VirtualHuman>& generatedVirtualHuman() const { return generated_; }

    AppTextField* descriptionField() const { return description_; }
    QAbstractButton* examplesToggle() const { return examplesToggle_; }
    bool examplesOpen() const;
    // The example items as shown: "示例 n" and the text.
    QList<QAbstractButton*> exampleItems() const;
    bool showsDomainSpinner() const;
    // The chip of a domain and its close badge (shown while chosen); nullptr when none.
    QAbstractButton* domainChip(const QString& id) const;
    QAbstractButton* domainBadge(const QString& id) const;
    QScrollArea* avatarStrip() const;
    QList<QAbstractButton*> avatarTiles() const;
    // The tiles whose animation has been built so far.
    int builtAvatarTiles() const;
    GeneralButton* generateButton() const { return generate_; }
    bool generateButtonShowsSpinner() const;
    QWidget* successCard() const { return success_; }
    GeneralButton* finishButton() const { return finish_; }
    // The waiting dialog while it is recorded as open; nullptr otherwise.
    GenerationWaitingDialog* waitingDialog() const;

private:
    static QCoro::Task<> requestGeneration(QPointer<VirtualHumanGenerationView> view,
                                           std::shared_ptr<VirtualHumanGenerationCubit> cubit, QString description,
                                           QString avatar, QStringList domainIds);
    void onGenerationState(const VirtualHumanGenerationState& state);
    QWidget* buildDescriptionCard();
    QWidget* buildDomainCard();
    QWidget* buildAvatarCard();
    QWidget* buildGenerateRow();
    void renderDomains();
    void renderAvatars();
    void renderSuccess();
    void renderGenerating();

    // The waiting dialog's bookkeeping.
    void showGenerationDialog();
    void closeDialogSafely();
    void onCountdownTimeout();
    // One debug line per step of the waiting dialog's bookkeeping.
    void traceDialog(const char* step) const;
    // The waiting dialog's key as the console names it: a number, "null" without one.
    QString dialogKeyText() const;

    std::shared_ptr<VirtualHumanGenerationCubit> cubit_;
    Subscription subscription_;
    QStringList examples_;
    QList<DomainOption> domainOptions_;
    QList<DomainOption> selectedDomains_;
    QString selectedAvatarPath_;
    bool generating_ = false;
    std::optional<VirtualHuman> generated_;
    QPointer<GenerationWaitingDialog> dialog_;
    bool dialogShowing_ = false;
    bool apiCompleted_ = false;

    QWidget* column_ = nullptr;
    AppTextField* description_ = nullptr;
    QAbstractButton* examplesToggle_ = nullptr;
    QWidget* examplesList_ = nullptr;
    DomainPicker* domains_ = nullptr;
    AvatarStrip* avatarStrip_ = nullptr;
    GeneralButton* generate_ = nullptr;
    QStackedLayout* generateStack_ = nullptr;
    QWidget* generateLabel_ = nullptr;
    QWidget* generateSpinner_ = nullptr;
    QWidget* successHolder_ = nullptr;
    QWidget* success_ = nullptr;
    GeneralButton* finish_ = nullptr;
};

} // namespace mofan
