/*
 * Reads string streams through TextReader one line at a time, and tries keyOf on plain strings
 * without a stream.
 */
#include "engine/textreader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using zelvanor::TextReader;

TEST(TextReaderTest, ReadsLinesWithoutEndsAndKeepsBlanks) {
    std::istringstream in("PASSES\r\n\tRT SIZE=256  \nlast");
    TextReader reader(in, "a.txt");
    std::string line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ("PASSES", line);
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ("\tRT SIZE=256  ", line);
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ("last", line);
    EXPECT_FALSE(reader.next(line));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.next(line));
}

TEST(TextReaderTest, LongLineIsCutAndTheNextLineSurvives) {
    // The 10000 characters exceed kMaxLine, and the rest of that line has to be dropped, or the
    // second call would return more x's instead of "next".
    std::istringstream in(std::string(10000, 'x') + "\nnext\n");
    TextReader reader(in, "a.txt");
    std::string line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(TextReader::kMaxLine, line.size());
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ("next", line);
}

TEST(TextReaderTest, KeyIsTextBeforeFirstEqualsFromSecondCharacter) {
    // The search for '=' starts at index 1: in "=a=b" the sign at index 0 is passed over and the
    // one at index 2 ends the key.
    struct Case {
        const char* line;
        const char* key;
    } cases[] = {{"\tRT SIZE=256", "\tRT SIZE"},
                 {"=a=b", "=a"},
                 {"NO EQUALS", "NO EQUALS"},
                 {"", ""},
                 {"NAME= x=y", "NAME"}};
    for (const Case& c : cases) EXPECT_EQ(c.key, TextReader::keyOf(c.line)) << c.line;
}

}  // namespace
