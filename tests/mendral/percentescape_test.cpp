/*
 * Checks percent escaping and decoding, both driven by a set of bytes that the caller chooses.
 * Escaping turns bytes of the set into % and two upper-case hex digits, and decoding reverses just
 * those escapes. The first table checks the round trip, the second checks decoding of incomplete
 * or foreign escapes, and the last test uses a full set.
 */
#include "mendral/percentescape.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

using zelvanor::ByteSet;
using zelvanor::bytesOf;
using zelvanor::bytesOutsideAscii;

// The texts are std::string because one case holds a zero byte, which would end a plain C string
// early.
struct EscapeCase {
    const char* name;
    std::string text;
    ByteSet set;
    std::string escaped;
};

class PercentEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(PercentEscapeTest, EscapesTheSetAndDecodesBack) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(c.escaped, zelvanor::percentEscape(c.text, c.set));
    // Decoding needs the same set as escaping. The set must also contain % if the text may already
    // hold an escape: with only # in it, the text %23 would pass through unescaped and decode to
    // #.
    EXPECT_EQ(c.text, zelvanor::percentDecode(c.escaped, c.set));
}

// The accented text is split into two literals because a following "a" would be read as another
// hex digit of \xa7. The zero-byte text passes its length of 3 so that the bytes after the zero
// are kept.
INSTANTIATE_TEST_SUITE_P(
    Sets, PercentEscapeTest,
    ::testing::Values(EscapeCase{"NothingToEscape", "/town/a.dae", bytesOf("%#"), "/town/a.dae"},
                      EscapeCase{"PercentAndHash", "/50% #2", bytesOf("%#"), "/50%25 %232"},
                      EscapeCase{"LettersOutsideAscii",
                                 "/pra\xc3\xa7"
                                 "a",
                                 bytesOutsideAscii(), "/pra%C3%A7a"},
                      EscapeCase{"ZeroByte", std::string("a\0b", 3), bytesOf(std::string(1, '\0')),
                                 "a%00b"},
                      EscapeCase{"EmptyText", "", bytesOf("%"), ""}),
    orvant::test::CaseName());

struct DecodeCase {
    const char* name;
    const char* text;
    const char* decoded;
};

class PercentDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PercentDecodeTest, DecodesOnlyTheSetOnceFromTheLeft) {
    // After a decoded byte, reading goes on behind the escape: %25 in %2520 gives %, and the 20
    // that follows is plain text. Escapes that are cut short, not hex or outside the set are
    // copied unchanged.
    EXPECT_EQ(GetParam().decoded, zelvanor::percentDecode(GetParam().text, bytesOf(" %<")));
}

INSTANTIATE_TEST_SUITE_P(Texts, PercentDecodeTest,
                         ::testing::Values(DecodeCase{"Space", "a%20b", "a b"},
                                           DecodeCase{"DecodedPercentStartsNoEscape", "%2520",
                                                      "%20"},
                                           DecodeCase{"EitherCaseOfHex", "%3c%3C", "<<"},
                                           DecodeCase{"OutsideTheSetKept", "%41%23", "%41%23"},
                                           DecodeCase{"CutShortAtTheEnd", "a%2", "a%2"},
                                           DecodeCase{"NotHex", "%G0%2G", "%G0%2G"},
                                           DecodeCase{"LonePercent", "%", "%"}),
                         orvant::test::CaseName());

TEST(PercentDecodeTest, EveryByteDecodesWithTheFullSet) {
    // The explicit length of 5 keeps the zero byte and the # after it in the expected text.
    EXPECT_EQ(std::string("\xc3\xa7/\0#", 5),
              zelvanor::percentDecode("%C3%a7%2F%00%23", ByteSet().set()));
}

}  // namespace
