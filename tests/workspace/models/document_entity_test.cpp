// The document row as a value (printed form, equality, hash, copy, JSON), the
// version helpers and the validation that guards every write.
#include "core/database/database_error.h"
#include "workspace/models/document_entity.h"
#include "workspace/models/document_entity_columns.h"
#include "workspace/models/document_versions.h"

#include <gtest/gtest.h>

#include <QSet>

#include <stdexcept>
#include <unordered_set>

namespace mofan {
namespace {

// Checks the document row and its helpers against literal expected values, most of the tests
// starting from this one sample. The value tests change one field at a time and compare the result
// with the sample, so its fields must stay in step with the literals that repeat them. The version
// tests set lenient comparison beside strict incrementing. The validation tests run rows of
// optional columns through validateDocumentRow, which reports a bad row by throwing DatabaseError.
DocumentEntity sample()
{
    return DocumentEntity{"view-1", "7", "{\"document\":{}}", "标题", 1};
}

TEST(DatabaseDocumentEntity, PrintsEveryFieldInOrder)
{
    EXPECT_EQ(toString(sample()), QStringLiteral("DocumentEntity(id: view-1, version: 7, doc: {\"document\":{}}, name: 标题, syncRemote: 1)"));
    EXPECT_EQ(toString(DocumentEntity{}), QStringLiteral("DocumentEntity(id: , version: , doc: , name: , syncRemote: 0)"));
    std::ostringstream out;
    out << sample();
    EXPECT_EQ(QString::fromStdString(out.str()), toString(sample()));
}

TEST(DatabaseDocumentEntity, EqualityAndHashFollowEveryField)
{
    const DocumentEntity base = sample();
    struct Case {
        const char* what;
        DocumentEntity other;
    };
    const Case differing[] = {
        {"id", {"view-2", "7", base.doc, base.name, 1}},
        {"version", {"view-1", "8", base.doc, base.name, 1}},
        {"doc", {"view-1", "7", "{}", base.name, 1}},
        {"name", {"view-1", "7", base.doc, "别的", 1}},
        {"syncRemote", {"view-1", "7", base.doc, base.name, 0}},
        // The hash is ordered: swapping two text fields must change it.
        {"swapped id and version", {"7", "view-1", base.doc, base.name, 1}},
    };
    // Each case differs from the sample in a single field, except the last, so a field forgotten
    // by the equality or the hash fails under its own name.
    for (const auto& c : differing) {
        EXPECT_NE(base, c.other) << c.what;
        EXPECT_NE(qHash(base), qHash(c.other)) << c.what;
    }
    const DocumentEntity same = sample();
    EXPECT_EQ(base, same);
    EXPECT_EQ(qHash(base), qHash(same));
    EXPECT_EQ(hashValue(base), same.hashCode());
    EXPECT_EQ(std::hash<DocumentEntity>{}(base), std::hash<DocumentEntity>{}(same));
    EXPECT_EQ(QSet<DocumentEntity>({base, same}).size(), 1);
    // base and same collapse into one entry and the row with the other id stays apart, hence 2.
    EXPECT_EQ((std::unordered_set<DocumentEntity>{base, same, differing[0].other}).size(), 2u);
}

TEST(DatabaseDocumentEntity, CopyWithKeepsIdAndVersion)
{
    const DocumentEntity row = sample();
    EXPECT_EQ(row.copyWith(), row);
    // The arguments come in the order doc, syncRemote, name; nullopt keeps the present value.
    // There is no argument for id or version.
    EXPECT_EQ(row.copyWith(std::nullopt, std::nullopt, QStringLiteral("新名字")),
        (DocumentEntity{"view-1", "7", row.doc, "新名字", 1}));
    EXPECT_EQ(row.copyWith(QStringLiteral("{}"), 0), (DocumentEntity{"view-1", "7", "{}", "标题", 0}));
}

TEST(DatabaseDocumentEntity, JsonUsesColumnNames)
{
    // doc stays a string with its quotes escaped rather than becoming a nested object, and
    // syncRemote is written as sync_remote.
    EXPECT_EQ(sample().toJson().dump(),
        R"({"id":"view-1","version":"7","doc":"{\"document\":{}}","name":"标题","sync_remote":1})");
}

TEST(DatabaseDocumentVersions, ComparesAsIntegers)
{
    struct Case {
        std::optional<QString> a, b;
        int sign;
    };
    // Absent, empty and non-numeric text all compare as 0: "abc" equals "0", and "-2" lies below
    // an absent version. Leading zeros do not count, and "10" is above "9", unlike in a text
    // comparison. The last pair is too large for 32 bits.
    const Case cases[] = {
        {"10", "9", 1},
        {"9", "10", -1},
        {"", "3", -1},
        {std::nullopt, std::nullopt, 0},
        {"abc", "0", 0},
        {std::nullopt, "1", -1},
        {"007", "7", 0},
        {"-2", std::nullopt, -1},
        {"12345678901234", "12345678901233", 1},
    };
    for (const auto& c : cases) {
        // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before the
        // comparison.
        const int r = compareVersions(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a.value_or("<absent>").toStdString() << " vs "
                                             << c.b.value_or("<absent>").toStdString();
    }
}

TEST(DatabaseDocumentVersions, NextVersionIsOneMore)
{
    EXPECT_EQ(nextVersionText("41"), "42");
    EXPECT_EQ(nextVersionText("0"), "1");
    EXPECT_EQ(nextVersionText("99"), "100");
    // Unlike the comparison, incrementing refuses text that is not an integer. The last value is
    // the largest signed 64-bit number, which has no successor in that type.
    for (const char* bad : {"", "abc", "1.5", "9223372036854775807"})
        EXPECT_THROW(nextVersionText(QString::fromLatin1(bad)), std::invalid_argument) << bad;
}

TEST(DatabaseDocumentValidation, IdLengthAndRequiredColumns)
{
    const QString fifty(50, QLatin1Char('a'));
    const QString fiftyOne(51, QLatin1Char('a'));
    auto columns = [](std::optional<QString> id, bool full) {
        DocumentEntityColumns c;
        c.id = std::move(id);
        if (full) {
            c.version = "1";
            c.doc = "{}";
            c.name = "n";
        }
        return c;
    };
    struct Case {
        const char* what;
        DocumentEntityColumns row;
        bool inserting;
        const char* problem; // nullptr: valid
    };
    // An id that is present but empty breaks the length rule, while an absent one is reported as
    // required. Fifty Chinese characters take 150 bytes in UTF-8 and still pass, so the limit is
    // not in bytes. The same row without text columns fails as an insert and passes as an update.
    const Case cases[] = {
        {"50 characters", columns(fifty, true), true, nullptr},
        {"51 characters", columns(fiftyOne, true), true, "\"id\" must be 1 to 50 characters long"},
        {"empty id", columns(QString(), true), true, "\"id\" must be 1 to 50"},
        {"Chinese id counts characters", columns(QString(50, QChar(0x6587)), true), true, nullptr},
        {"insert without version", columns("a", false), true, "\"version\" is required"},
        {"insert without id", columns(std::nullopt, true), true, "\"id\" is required"},
        {"update without the text columns", columns("a", false), false, nullptr},
        {"update with a long id", columns(fiftyOne, false), false, "\"id\" must be 1 to 50"},
        {"full row", documentEntityToColumns(sample()), true, nullptr},
    };
    for (const auto& c : cases) {
        if (!c.problem) {
            EXPECT_NO_THROW(validateDocumentRow(c.row, c.inserting)) << c.what;
            continue;
        }
        // ADD_FAILURE is reached only when nothing was thrown. An exception of another type is not
        // caught here and fails the test as well.
        try {
            validateDocumentRow(c.row, c.inserting);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.problem))) << c.what << ": " << e.what();
        }
    }
}

} // namespace
} // namespace mofan
