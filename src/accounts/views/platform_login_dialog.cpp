/*
 * Builds the modal window in which a user signs in to a platform, and the entries from which
 * screens start it. A media kind gives a list of platform keys, each key becomes an entry, and
 * running an entry's action opens the dialog for the page looked up when the entry was made. The
 * dialog stacks a title bar over a login browser. Its size hint and its later resizes share one
 * formula, so they agree on the size, and the close button and Escape both end in
 * closeModalDialog.
 */
#include "accounts/views/platform_login_dialog.h"

#include "accounts/platform_names.h"
#include "accounts/views/platform_login_browser.h"
#include "core/state/run_detached.h"
#include "kit/dialogs/dialog_surface.h"
#include "kit/dialogs/parent_size_follower.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

// Of the window's width and of its height.
constexpr double kPlatformLoginDialogShare = 0.8;
// The page's corners stay square inside a barely rounded frame.
constexpr double kPlatformLoginDialogRadius = 4;

QSize platformLoginDialogSize(QSize window)
{
    // The conversion to int cuts the fraction off: a 1366 x 768 window gives 1092.8 x 614.4 and so
    // a dialog of 1092 x 614.
    return {int(window.width() * kPlatformLoginDialogShare), int(window.height() * kPlatformLoginDialogShare)};
}

// Asks its layout for its share of the window it is shown over: the modal
// barrier lays the dialog out at its size hint and loosens fixed sizes.
class PlatformLoginDialogSurface : public DialogSurface {
public:
    PlatformLoginDialogSurface() : DialogSurface(kPlatformLoginDialogRadius) {}

    QSize sizeHint() const override
    {
        // Until the dialog has a parent there is no window to take a share of, so the base class's
        // hint stands in.
        return parentWidget() ? platformLoginDialogSize(parentWidget()->size()) : DialogSurface::sizeHint();
    }
};

constexpr int kPlatformLoginBarHeight = 40;
constexpr int kPlatformLoginBarSide = 12;
constexpr int kPlatformLoginCloseSize = 28;
constexpr int kPlatformLoginCloseIcon = 16;

// Escape closes the dialog wherever its focus is: the web page takes the
// keys it is sent, so the barrier never hears Escape while the page has the
// focus.
class PlatformLoginEscape : public QObject {
public:
    // Installed on the application, the filter is offered events of objects outside the dialog
    // too, which is why eventFilter has to sort them out. The dialog is its QObject parent, so it
    // is deleted with the dialog, and Qt drops a deleted filter by itself.
    explicit PlatformLoginEscape(QWidget* dialog) : QObject(dialog), dialog_(dialog) { qApp->installEventFilter(this); }

protected:
    // Returns true, which ends the event's delivery, only for Escape sent to the visible dialog or
    // to a widget inside it. Whatever else passes through the application goes on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        // Both event types let through above are carried by QKeyEvent, which is what makes this
        // static_cast valid. The type test has to stay ahead of it.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        auto* target = qobject_cast<QWidget*>(watched);
        // An event may be sent to an object that is no widget, such as a window handle; the cast
        // then gives null and the event passes. isAncestorOf does not count the dialog as its own
        // ancestor, so the dialog itself is compared separately.
        if (!dialog_ || !dialog_->isVisible() || !target || (target != dialog_ && !dialog_->isAncestorOf(target)))
            return false;
        if (type == QEvent::ShortcutOverride) {
            // Keeps the key from the page and any shortcut; the press follows.
            event->accept();
            // Both steps count: the accepted flag tells Qt to treat the key as ordinary input
            // instead of a shortcut, and returning true keeps the event from its target.
            return true;
        }
        closeModalDialog(dialog_);
        return true;
    }

private:
    // Becomes null once the dialog is destroyed; eventFilter tests that before it touches the
    // dialog.
    QPointer<QWidget> dialog_;
};

QWidget* platformLoginBar(QWidget* dialog, const PlatformLoginPage& page)
{
    auto* bar = new QWidget(dialog);
    bar->setObjectName(QStringLiteral("platformLoginBar"));
    bar->setFixedHeight(kPlatformLoginBarHeight);
    auto* row = new QHBoxLayout(bar);
    // The right margin is half the left one because the button brings space of its own: a 16 icon
    // centred in a 28 button leaves 6 on each side, and 6 + 6 sets the icon 12 from the edge, as
    // far in as the title on the left.
    row->setContentsMargins(kPlatformLoginBarSide, 0, kPlatformLoginBarSide / 2, 0);
    auto* title = new QLabel(platformDisplayName(page.key), bar);
    title->setObjectName(QStringLiteral("platformLoginTitle"));
    // The stretch of 1 gives the title all spare width, which pushes the close button to the right
    // end.
    row->addWidget(title, 1);
    // The button's callback holds this guarded pointer instead of the bare one, so a press that
    // arrives after the dialog is gone does nothing.
    const QPointer<QWidget> shown(dialog);
    auto* close = new TooltipIconButton(
        {.width = kPlatformLoginCloseSize,
         .icon = new SvgIcon(QStringLiteral("assets/icons/16x/close.svg"),
                             QSize(kPlatformLoginCloseIcon, kPlatformLoginCloseIcon)),
         .onPressed =
             [shown] {
                 if (shown)
                     closeModalDialog(shown);
             },
         .tooltip = QStringLiteral("关闭")},
        bar);
    close->setObjectName(QStringLiteral("platformLoginClose"));
    row->addWidget(close, 0, Qt::AlignVCenter);
    return bar;
}

} // namespace

void openPlatformLogin(QWidget* context, const PlatformLoginPage& page, std::optional<CookiesByDomain> cookiesByDomain,
                       std::function<void(bool)> onAuthorized, PlatformLoginSupport support)
{
    auto* dialog = new PlatformLoginDialogSurface;
    dialog->setObjectName(QStringLiteral("platformLoginDialog"));
    auto* column = new QVBoxLayout(dialog);
    // With no margins and no spacing the page reaches the frame on three sides and meets the bar
    // directly.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(platformLoginBar(dialog, page));
    // No pointer is kept, since the dialog owns the filter as its child.
    new PlatformLoginEscape(dialog);
    column->addWidget(new PlatformLoginBrowser(page, std::move(onAuthorized), std::move(cookiesByDomain),
                                               std::move(support)));
    // When the window changes size, updateGeometry tells the layout that the size hint is out of
    // date and resize applies the new size at once. Both values come from platformLoginDialogSize,
    // so a later layout pass does not undo the resize.
    ParentSizeFollower::attach(dialog, [](QWidget* shown, QSize area) {
        shown->updateGeometry();
        shown->resize(platformLoginDialogSize(area));
    });
    // The task of the shown dialog is run detached instead of awaited, so this function returns
    // while the dialog is still open. The outcome of the login travels through onAuthorized, not
    // through this task.
    runDetached(showModalDialog(dialog, context, nullptr, ModalDismissal::byUser));
}

PlatformLoginEntry createPlatformLoginEntry(QWidget* context, const QString& key, PlatformLoginSupport support)
{
    PlatformLoginEntry entry;
    entry.name = platformDisplayName(key);
    entry.logo = QStringLiteral("assets/images/platform_logos/") + key + QStringLiteral(".png");
    // Looked up once, when the entry is made, and copied into the action. A key without a page
    // still gets its name and logo, but its action returns early.
    const std::optional<PlatformLoginPage> page = platformLoginPageFor(key);
    const QPointer<QWidget> shownOn(context);
    entry.action = [shownOn, page, support](std::optional<CookiesByDomain> cookies,
                                            std::function<void(bool)> onAuthorized) {
        if (!page || !shownOn)
            return;
        // Cookies and callback belong to this one call and can be moved on. The support stays in
        // the closure and is passed as a copy, because the same action may run again.
        openPlatformLogin(shownOn, *page, std::move(cookies), std::move(onAuthorized), support);
    };
    return entry;
}

QStringList platformKeysOfMediaKind(const QString& mediaKind)
{
    if (mediaKind == QLatin1String("graphic"))
        return {QStringLiteral("zhihu"), QStringLiteral("xiaohongshu"), QStringLiteral("toutiao"),
                QStringLiteral("baijiahao")};
    if (mediaKind == QLatin1String("video"))
        return {QStringLiteral("douyin"), QStringLiteral("shipinhao")};
    if (mediaKind == QLatin1String("capable"))
        return {QStringLiteral("zhihu"),  QStringLiteral("xiaohongshu"), QStringLiteral("toutiao"),
                QStringLiteral("douyin"), QStringLiteral("kuaishou"),    QStringLiteral("shipinhao")};
    if (mediaKind == QLatin1String("only_manager"))
        return {QStringLiteral("baijiahao"), QStringLiteral("bilibili"), QStringLiteral("weixin"),
                QStringLiteral("yidianhao"), QStringLiteral("weibo"),    QStringLiteral("wangyi"),
                QStringLiteral("pinduoduo"), QStringLiteral("souhuhao")};
    // The comparisons are exact and case-sensitive, so "Video" ends up here as well and
    // platformLoginEntriesFor then returns an empty list.
    return {};
}

QList<PlatformLoginEntry> platformLoginEntriesFor(const QString& mediaKind, QWidget* context,
                                                  const PlatformLoginSupport& support)
{
    QList<PlatformLoginEntry> entries;
    for (const QString& key : platformKeysOfMediaKind(mediaKind))
        entries.append(createPlatformLoginEntry(context, key, support));
    return entries;
}

} // namespace mofan
