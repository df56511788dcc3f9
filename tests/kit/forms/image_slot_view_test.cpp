// One image slot as a user sees it in each of its states.
#include "kit/forms/image_slot_view.h"

#include "kit/buttons/general_button.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "support/files.h"
#include "support/images.h"
#include "support/kit_test_util.h"

#include <QTemporaryDir>
#include <QTest>

namespace mofan {
namespace {

// Puts an ImageSlotView through its states and checks both what it displays and what it reports.
// The fixture writes a 200 by 100 red PNG into a temporary folder, and a slot counts as filled
// once its localFile names that picture. One test walks a table of slot states and compares the
// visible parts, and the other clicks through an empty and then a filled slot and compares the
// order of the callbacks.
class ImageSlotViewTest : public test::WithFakeClock {
protected:
    // The folder member is constructed before this body runs, so picture() already gives a usable
    // path here.
    ImageSlotViewTest() { EXPECT_TRUE(test::writeFile(picture(), test::pngOf(Qt::red, QSize(200, 100)))); }
    QString picture() const { return dir.filePath("p.png"); }

    QTemporaryDir dir;
};

TEST_F(ImageSlotViewTest, WhatEachStateShows)
{
    struct Case {
        const char* name;
        bool file;
        bool uploading;
        bool hovered;
        bool hideReplace;
        bool addIcon, zoom, replace, remove;
        const char* progress;
    };
    const Case cases[] = {
        {"empty", false, false, false, false, true, false, false, false, ""},
        {"empty under the pointer", false, false, true, false, true, false, false, false, ""},
        {"picture", true, false, false, false, false, false, false, false, ""},
        {"picture under the pointer", true, false, true, false, false, true, true, true, ""},
        {"picture, replace hidden", true, false, true, true, false, true, false, true, ""},
        {"uploading under the pointer", true, true, true, false, false, false, false, false, "37%"},
    };
    for (const Case& c : cases) {
        ImageSlotView view({.hideReplace = c.hideReplace});
        ImageSlot slot;
        if (c.file)
            slot.localFile = picture();
        slot.uploading = c.uploading;
        // Progress is set in the cases without an upload too, so their empty progress text shows
        // that uploading, not the number, brings up "37%".
        slot.progress = 0.37;
        view.setSlot(slot);
        view.show();
        if (c.hovered)
            test::pointerEnters(&view);
        EXPECT_EQ(view.addIcon()->isVisibleTo(&view), c.addIcon) << c.name;
        EXPECT_EQ(view.zoomButton()->isVisibleTo(&view), c.zoom) << c.name;
        EXPECT_EQ(view.replaceButton()->isVisibleTo(&view), c.replace) << c.name;
        EXPECT_EQ(view.deleteButton()->isVisibleTo(&view), c.remove) << c.name;
        EXPECT_EQ(view.progressText(), c.progress) << c.name;
        EXPECT_EQ(view.showsPicture(), c.file) << c.name;
    }
}

TEST_F(ImageSlotViewTest, OnlyAnEmptySlotAsksToAddAndTheButtonsCallBack)
{
    QStringList calls;
    ImageSlotView view({.onAdd = [&] { calls << "add"; },
                        .onZoom = [&] { calls << "zoom"; },
                        .onReplace = [&] { calls << "replace"; },
                        .onDelete = [&] { calls << "delete"; }});
    view.show();
    QTest::mouseClick(&view, Qt::LeftButton);
    ImageSlot slot;
    slot.localFile = picture();
    view.setSlot(slot);
    // The same click as on the empty slot, now over a picture: a second "add" in the list would
    // fail the final comparison.
    QTest::mouseClick(&view, Qt::LeftButton);
    // The three buttons are hidden until the pointer is over a filled slot, so it enters before
    // they are clicked.
    test::pointerEnters(&view);
    QTest::mouseClick(view.zoomButton(), Qt::LeftButton);
    QTest::mouseClick(view.replaceButton(), Qt::LeftButton);
    QTest::mouseClick(view.deleteButton()->button(), Qt::LeftButton);
    EXPECT_EQ(calls, QStringList({"add", "zoom", "replace", "delete"}));
}

} // namespace
} // namespace mofan
