/*
 * Checks the text and state of load results: a default one is a success with an empty message,
 * while failures carry a file, a reason and, when made with failureAt, a byte offset.
 */
#include "engine/loadresult.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

using zelvanor::LoadResult;

struct MessageCase {
    const char* name;
    LoadResult result;
    const char* message;
};

class LoadResultMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(LoadResultMessageTest, IsOneLineNamingFileOffsetAndReason) {
    EXPECT_EQ(GetParam().message, GetParam().result.message());
}

// Offset zero is a real position, so the message must still show it; whether a result has an
// offset cannot be told from the number being nonzero.
INSTANTIATE_TEST_SUITE_P(
    Results, LoadResultMessageTest,
    ::testing::Values(MessageCase{"Ok", LoadResult(), ""},
                      MessageCase{"WithoutOffset",
                                  LoadResult::failure("/t/a.dae", "No <visual_scene> in DAE file"),
                                  "/t/a.dae: No <visual_scene> in DAE file"},
                      MessageCase{"WithOffset",
                                  LoadResult::failureAt("/t/b.cbo", 15, "negative object count"),
                                  "/t/b.cbo: negative object count at byte offset 15"},
                      MessageCase{"OffsetZero",
                                  LoadResult::failureAt("b.cbo", 0, "the file ends inside a byte"),
                                  "b.cbo: the file ends inside a byte at byte offset 0"}),
    orvant::test::CaseName());

// A result converts to true only on success. The explanation gives the reason and offset without
// the file name, which message puts in front.
TEST(LoadResultTest, OkUnlessMadeAFailure) {
    EXPECT_TRUE(LoadResult());
    EXPECT_FALSE(LoadResult::failure("a", "why"));
    LoadResult atTen = LoadResult::failureAt("a", 10, "why");
    EXPECT_FALSE(atTen.ok());
    EXPECT_TRUE(atTen.hasOffset());
    EXPECT_EQ(10u, atTen.offset());
    EXPECT_EQ("why at byte offset 10", atTen.explanation());
    EXPECT_FALSE(LoadResult::failure("a", "why").hasOffset());
}

}  // namespace
