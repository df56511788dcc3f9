// The plain scroll area lets its parent's background show through.
#include "support/kit_test_util.h"

#include "kit/scroll/plain_scroll_area.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {
namespace {

// Gives the parent a red background and the content a blue palette, then renders the parent and
// samples one pixel, so the colour found tells whose background was painted there.
TEST(ControlsPlainScrollArea, ItsContentShowsTheParentsBackground)
{
    QWidget parent;
    parent.resize(120, 80);
    QPalette red = parent.palette();
    red.setColor(QPalette::Window, Qt::red);
    parent.setPalette(red);
    parent.setAutoFillBackground(true);
    auto* content = new QWidget;
    QPalette blue = content->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    content->setPalette(blue);
    content->setMinimumHeight(40);
    auto* layout = new QVBoxLayout(&parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plainScrollArea(content));

    const QImage image = test::renderWidget(&parent);
    // The point lies within the content's minimum height of 40, so blue here would mean the
    // content painted over its parent.
    EXPECT_EQ(image.pixelColor(60, 20), QColor(Qt::red));
}

} // namespace
} // namespace mofan
