#pragma once
// What the tests of a result's side views share: a themed window to host a
// view and sources as a creation's web search lists them.
#include "instant_creation/engine/models/search_context.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace mofan::test {

inline SearchContext sideViewSource(const QString& name, const QString& url, int index)
{
    SearchContext source;
    source.name = name;
    source.url = url;
    source.index = index;
    return source;
}

// `count` sources titled "来源 1" ... with addresses on their own hosts.
inline QList<SearchContext> numberedSources(int count)
{
    QList<SearchContext> sources;
    for (int i = 1; i <= count; ++i)
        sources.append(sideViewSource(QStringLiteral("来源 %1").arg(i),
                                      QStringLiteral("https://site%1.example.com/article").arg(i), i));
    return sources;
}

class SideViewsEnv : public WithFakeClock {
protected:
    explicit SideViewsEnv(Brightness brightness = Brightness::light)
    {
        window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        window_.resize(900, 600);
        column_ = new QVBoxLayout(&window_);
        column_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    }
    ~SideViewsEnv() override { processPendingEvents(); }

    // Shows the window with the view in it.
    template <class View> View* host(View* view)
    {
        column_->addWidget(view);
        showActive(&window_);
        processPendingEvents();
        return view;
    }

    ThemedFrame window_;
    QVBoxLayout* column_ = nullptr;
};

} // namespace mofan::test
