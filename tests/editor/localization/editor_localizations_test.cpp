// The editor component's built-in texts as the app's translations give them.
#include "editor/localization/editor_localizations.h"

#include "editor/editor_page_fixture.h"

namespace mofan {
namespace {

TEST(EditorLocalizations, TheComponentsTextsComeFromTheTranslations)
{
    test::loadEditorTranslations();
    const EditorTextLookup texts = editorLocalizations();
    EXPECT_EQ(texts("textColor"), std::optional<QString>("文字颜色"));
    EXPECT_EQ(texts("fontColorBlue"), std::optional<QString>("蓝色"));
    EXPECT_EQ(texts("noSuchText"), std::nullopt) << "the component keeps its English text";
    EXPECT_EQ(editorText(texts, "noSuchText", "English"), "English");
}

} // namespace
} // namespace mofan
