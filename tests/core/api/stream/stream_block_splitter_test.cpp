/*
 * Checks how StreamBlockSplitter turns the bytes of a reply into text blocks that end at two line
 * breaks. One splitter takes the chunks in order and keeps what is unfinished between calls, so
 * the blocks must not depend on where the bytes are cut. splitAll uses a fresh splitter for each
 * reply and collects what comes out.
 */
#include "core/api/stream/stream_block_splitter.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <string>
#include <vector>

using namespace mofan;

namespace {

QStringList splitAll(const std::vector<QByteArray>& chunks)
{
    StreamBlockSplitter splitter;
    QStringList blocks;
    for (const QByteArray& chunk : chunks)
        splitter.feed(chunk, blocks);
    return blocks;
}

struct WholeCase {
    const char* name;
    QByteArray reply;
    QStringList blocks;
};

TEST(StreamBlockSplitter, CutsAtBlankLinesAndDropsTheUnfinishedTail)
{
    const std::vector<WholeCase> cases = {
        {"two events", "data: a\n\ndata: b\n\n", {"data: a", "data: b"}},
        {"four line breaks give an empty block", "x\n\n\n\ny\n\n", {"x", "", "y"}},
        {"last block without blank line is dropped", "a\n\nb", {"a"}},
        {"three line breaks leave one with the next block", "x\n\n\ny\n\n", {"x", "\ny"}},
        {"single line breaks stay inside a block", "a\nb\n\n", {"a\nb"}},
        {"nothing complete", "abc\n", {}},
        {"empty reply", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitAll({c.reply}), c.blocks) << c.name;
}

TEST(StreamBlockSplitter, GivesTheSameBlocksWhereverTheReplyIsCut)
{
    const std::vector<QByteArray> replies = {
        "data: {\"event\":\"ping\"}\n\ndata: {\"event\":\"text_chunk\"}\n\n",
        "x\n\n\n\ny\n\n",
        "x\n\n\ny\n\nz",
        "CallRecord: 墨帆\n\nErr: 失败了\n\n",
    };
    for (const QByteArray& reply : replies) {
        const QStringList whole = splitAll({reply});
        // The cuts at 0 and at the full size also feed an empty chunk, which must change nothing.
        for (qsizetype cut = 0; cut <= reply.size(); ++cut)
            EXPECT_EQ(splitAll({reply.left(cut), reply.mid(cut)}), whole) << reply.toStdString() << " cut at " << cut;
        std::vector<QByteArray> bytes;
        for (char b : reply)
            bytes.emplace_back(1, b);
        EXPECT_EQ(splitAll(bytes), whole) << reply.toStdString() << " byte by byte";
    }
}

TEST(StreamBlockSplitter, DecodesCharactersSplitAcrossChunks)
{
    // The emoji takes four bytes in UTF-8 and two QChars, so cuts fall inside it as well as inside
    // the three-byte characters.
    const QByteArray reply = QStringLiteral("data: 墨帆😀\n\n").toUtf8();
    for (qsizetype cut = 0; cut <= reply.size(); ++cut)
        EXPECT_EQ(splitAll({reply.left(cut), reply.mid(cut)}), QStringList{QStringLiteral("data: 墨帆😀")})
            << "cut at " << cut;
}

TEST(StreamBlockSplitter, RejectsMalformedUtf8WithoutHandingOutThatChunk)
{
    StreamBlockSplitter splitter;
    EXPECT_EQ(splitter.feed(QByteArray("a\n\n")), QStringList{"a"});
    // Block b is complete before the bad bytes, but the exception takes the place of the return
    // value, so the caller gets no block of this chunk.
    EXPECT_THROW(splitter.feed(QByteArray("b\n\n\xff\xfe\n\n")), MalformedUtf8Error);
}

} // namespace
