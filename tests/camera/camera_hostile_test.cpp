/*
 * Feeds faulty section bodies to three kinds of camera and compares what each writes back with
 * what it writes after the plain body. Since both sides are output of the same writer, the
 * expectations do not depend on the exact output format. Each reading uses a newly made camera, so
 * no value carries over from an earlier one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "camera/ccamera.h"
#include "camera/ccameraexplore.h"
#include "camera/ccamerafly.h"
#include "engine/textreader.h"

namespace {

using zelvanor::CCamera;

struct Kind {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    std::unique_ptr<CCamera> (*make)();
    const char* body;  // a section body without its opening line
};

// Each body must end in a newline and contain "END " just once, in its closing line: the tests cut
// off the one and insert before the other.
const Kind kKinds[] = {
    {"CAMERA", [] { return std::make_unique<CCamera>(); },
     "POS=1 2 10\nLOOK AT=0 1 0\nUP=0 1 0\nEND CAMERA\n"},
    {"CAMERA FLY", [] { return std::unique_ptr<CCamera>(new zelvanor::CCameraFly()); },
     "ALPHA=0.5\nBETA=0.25\nPOS=1 2 10\nLOOK AT=0 1 0\nUP=0 1 0\nEND CAMERA FLY\n"},
    {"CAMERA EXPLORE", [] { return std::unique_ptr<CCamera>(new zelvanor::CCameraExplore()); },
     "ALPHA=0.5\nBETA=0.25\nRADIUS=7\nPOS=1 2 10\nLOOK AT=0 1 0\nUP=0 1 0\n"
     "END CAMERA EXPLORE\n"},
};

std::string readAndWrite(const Kind& kind, const std::string& body) {
    std::istringstream in(body);
    zelvanor::TextReader reader(in, "hostile.camera");
    std::unique_ptr<CCamera> camera = kind.make();
    camera->read(reader);
    for (int i = 0; i < 16; ++i) {
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(std::isfinite(camera->getFrame()[i])) << kind.name << " frame " << i;
    }
    std::ostringstream out;
    camera->write(out);
    return out.str();
}

std::string withLineEnds(const std::string& text, const std::string& end) {
    std::string out;
    for (char c : text) out += c == '\n' ? end : std::string(1, c);
    return out;
}

// Line-level faults read as the plain section does.
TEST(CameraHostileTest, LineFaultsReadAsThePlainSection) {
    for (const Kind& kind : kKinds) {
        const std::string body = kind.body;
        const std::string plain = readAndWrite(kind, body);
        const std::string noFinalEnd = body.substr(0, body.size() - 1);
        // The length 11 counts the leading NUL and the ten characters after it; without it the
        // string would be empty. The two long lines hold 10485760 filler characters each, one
        // without any key and one as a POS value. Added lines stand before the body, whose own
        // values follow.
        const std::string cases[] = {
            withLineEnds(body, "\r\n"),
            noFinalEnd,
            withLineEnds(noFinalEnd, "\r\n"),
            std::string("\0POS=9 9 9\n", 11) + body,
            std::string(10u << 20, 'x') + "\n" + body,
            "POS=" + std::string(10u << 20, '7') + "\n" + body,
        };
        for (const std::string& text : cases) {
            // Only the first 40 characters go into the trace, which keeps the huge lines out of a
            // failure message.
            SCOPED_TRACE(testing::Message() << kind.name << ": " << text.substr(0, 40));
            EXPECT_EQ(plain, readAndWrite(kind, text));
        }
    }
}

// A NaN or an infinity in any value leaves the value it would replace, so the camera's frame stays
// finite; the section reads as if that line were absent.
TEST(CameraHostileTest, NonFiniteValuesAreSkipped) {
    // 1e39 is an ordinary number in the text but lies beyond the float range of about 3.4e38.
    // Every line is tried on every kind, so the plain camera also meets ALPHA, BETA and RADIUS,
    // which its own body lacks.
    const char* lines[] = {"POS=nan 0 0\n",    "POS=0 inf 0\n", "LOOK AT=0 0 -inf\n",
                           "UP=nan nan nan\n", "ALPHA=nan\n",   "BETA=inf\n",
                           "RADIUS=-inf\n",    "RADIUS=1e39\n"};
    for (const Kind& kind : kKinds) {
        const std::string plain = readAndWrite(kind, kind.body);
        for (const char* line : lines) {
            SCOPED_TRACE(testing::Message() << kind.name << ": " << line);
            std::string body = kind.body;
            // In this place no later line could overwrite a value that was wrongly taken, so it
            // would show in the output.
            body.insert(body.find("END "), line);  // after every valid value
            EXPECT_EQ(plain, readAndWrite(kind, body));
        }
    }
}

}  // namespace
