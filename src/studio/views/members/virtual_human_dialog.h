#pragma once
// "添加虚拟人": the virtual humans the server offers for a studio, searched
// (500 ms after the last keystroke, on the app clock) and paged, each added
// to or removed from the studio at once through the page's
// VirtualMemberCubit, which undoes the change when the server refuses. The
// body shows the available list's own loading and error (a refused add is a
// toast, not an error page); the header counts the members with every change.
#include "studio/models/studio_records.h"

#include "core/clock/timer_handle.h"
#include "kit/dialogs/dialog_surface.h"
#include "records/broadcast.h"

#include <QCoro/QCoroTask>

#include <memory>

class QVBoxLayout;

namespace mofan {

class AIStudioCubit;
class AppTextField;
class GeneralButton;
class GeneralText;
struct VirtualHuman;
struct VirtualMemberState;

// One offered virtual human: avatar, name, title ("专业助手" without),
// personality, and "添加" or "已添加" with "移除".
class VirtualHumanRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAvatarSize = 56;

    VirtualHumanRow(const VirtualHuman& human, bool added, std::function<void()> onAdd, std::function<void()> onRemove,
                    QWidget* parent = nullptr);

    bool isAdded() const { return added_; }
    QStringList texts() const;
    GeneralButton* addButton() const { return add_; }
    GeneralButton* removeButton() const { return remove_; }
    bool showsPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool added_;
    QImage picture_;
    QWidget* avatar_ = nullptr;
    GeneralButton* add_ = nullptr;
    GeneralButton* remove_ = nullptr;
};

class VirtualHumanDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr QSize kPanel{700, 600};
    static constexpr qint64 kSearchDelayMs = 500;

    enum class Content { loading, error, empty, list };

    VirtualHumanDialog(AIStudio studio, std::shared_ptr<AIStudioCubit> cubit, QWidget* parent = nullptr);
    ~VirtualHumanDialog() override;

    QSize sizeHint() const override { return kPanel; }
    bool hasHeightForWidth() const override { return false; }

    void loadAvailableVirtualHumans(bool loadMore = false);
    void onVirtualHumanSearchChanged(const QString& text);
    QCoro::Task<> addVirtualHumanFromDialog(VirtualHuman human);
    QCoro::Task<> removeVirtualHumanFromDialog(VirtualHuman human);
    void markClosed() { closed_ = true; }

    Content content() const { return content_; }
    QString headerLine() const;
    QString searchText() const { return searchText_; }
    AppTextField* searchField() const { return search_; }
    QList<VirtualHumanRow*> rows() const { return rows_; }
    // The texts and buttons of the state shown (error, empty).
    QStringList stateTexts() const;
    QList<GeneralButton*> stateButtons() const;
    GeneralButton* loadMoreButton() const { return loadMore_; }
    bool footerSpins() const { return footerSpins_; }
    QWidget* closeButton() const { return close_; }

private:
    void refresh();
    // The body of each content, into the body's column.
    void showLoading(QVBoxLayout* column);
    void showError(QVBoxLayout* column, const QString& message);
    void showEmpty(QVBoxLayout* column);
    void showList(QVBoxLayout* column, const VirtualMemberState& state);

    AIStudio studio_;
    std::shared_ptr<AIStudioCubit> cubit_;
    Subscription subscription_;
    QString searchText_;
    TimerHandle searchDelay_;
    bool closed_ = false;
    Content content_ = Content::loading;
    GeneralText* headerLine_ = nullptr;
    AppTextField* search_ = nullptr;
    QWidget* close_ = nullptr;
    QVBoxLayout* bodyColumn_ = nullptr;
    QWidget* body_ = nullptr;
    QList<VirtualHumanRow*> rows_;
    GeneralButton* loadMore_ = nullptr;
    bool footerSpins_ = false;
};

QCoro::Task<> showVirtualHumanDialog(QWidget* context, AIStudio studio, std::shared_ptr<AIStudioCubit> cubit);

} // namespace mofan
