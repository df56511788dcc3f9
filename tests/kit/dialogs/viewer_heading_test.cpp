// The heading of a full-window viewer: the title on one line cut with an
// ellipsis at the width it gets (the whole title as its tooltip), the widget
// after it replaced by the next one, and the close button.
#include "support/async.h"
#include "support/kit_test_util.h"

#include "kit/dialogs/viewer_heading.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace mofan {
namespace {

TEST(ViewerHeading, TheTitleIsCutToItsWidthAndTheTrailingWidgetIsReplaced)
{
    int closes = 0;
    const QString title = QStringLiteral("春天去哪儿踏青：十个适合周末带着家人慢慢走的好去处，从西湖到太子湾");
    ViewerHeading heading({.title = title, .onClose = [&] { ++closes; }});
    heading.resize(420, 120);
    heading.show();
    QApplication::processEvents();
    QLabel* shown = heading.titleLabel();
    EXPECT_EQ(shown->toolTip(), title);
    EXPECT_TRUE(shown->text().endsWith(QChar(0x2026))) << shown->text().toStdString();
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width());
    EXPECT_EQ(shown->font().pixelSize(), 32);
    EXPECT_TRUE(shown->font().bold());

    heading.resize(2400, 120);
    QApplication::processEvents();
    EXPECT_EQ(shown->text(), title) << "room enough: the whole title";

    auto* first = new QLabel("a.example");
    heading.setTrailing(first);
    EXPECT_EQ(heading.trailing(), first);
    QPointer<QLabel> old(first);
    heading.setTrailing(new QLabel("b.example"));
    EXPECT_FALSE(old && old->isVisible());
    test::processPendingEvents();
    EXPECT_TRUE(old.isNull());
    EXPECT_LT(heading.trailing()->x(), heading.closeButton()->x());

    QTest::mouseClick(heading.closeButton(), Qt::LeftButton, {}, heading.closeButton()->rect().center());
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace mofan
