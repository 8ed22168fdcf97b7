/*
 * Checks that viewer settings survive being written and read, and that poor entries fall back to
 * defaults. The configuration lives in memory, built from a text, so the tests touch no settings
 * of the user. One test makes the round trip; the others read hand-written texts.
 */
#include "settingsstore.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <memory>

namespace orvant {
namespace {

// The stream can be local because the constructor parses all of it before returning.
std::unique_ptr<wxFileConfig> configFrom(const char* text) {
    wxStringInputStream in(wxString::FromUTF8(text));
    return std::make_unique<wxFileConfig>(in);
}

TEST(SettingsStoreTest, WrittenSettingsReadBackTheSame) {
    auto config = configFrom("");
    ViewerSettings chosen;
    // The values for sensitivity, inversion, fullscreen, samples and shadows differ from the
    // defaults, so a setting that is lost on the way shows up as a failure.
    chosen.mouseSensitivity = 0.4f;
    chosen.invertY = true;
    chosen.fullscreen = true;
    chosen.statistics = true;
    chosen.multisamples = 8;
    chosen.shadows = false;
    writeSettings(*config, chosen);
    const ViewerSettings read = readSettings(*config);
    EXPECT_FLOAT_EQ(read.mouseSensitivity, 0.4f);
    EXPECT_TRUE(read.invertY);
    EXPECT_TRUE(read.fullscreen);
    EXPECT_TRUE(read.statistics);
    EXPECT_EQ(read.multisamples, 8);
    EXPECT_FALSE(read.shadows);
}

struct FileCase {
    const char* name;
    const char* text;
    float sensitivity;
    bool invertY;
    // Initial values equal to the defaults, so a case that is not about samples or shadows can
    // leave them out.
    int multisamples = -1;
    bool shadows = true;
};

class SettingsFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(SettingsFileTest, KeepsTheDefaultForWhatIsMissingOrOutOfRange) {
    auto config = configFrom(GetParam().text);
    const ViewerSettings read = readSettings(*config);
    EXPECT_FLOAT_EQ(read.mouseSensitivity, GetParam().sensitivity);
    EXPECT_EQ(read.invertY, GetParam().invertY);
    EXPECT_EQ(read.multisamples, GetParam().multisamples);
    EXPECT_EQ(read.shadows, GetParam().shadows);
    // None of the texts mentions fullscreen, so it must stay off.
    EXPECT_FALSE(read.fullscreen);
}

// Zero is judged per setting: a sensitivity of 0 is out of range and gives 1.0, while 0 samples is
// valid and kept. 3 samples are refused and give -1, and a word that is not a number or a truth
// value counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileTest,
    ::testing::Values(FileCase{"Empty", "", 1.0f, false},
                      FileCase{"Chosen", "[Mouse]\nSensitivity=2.5\nInvertY=1\n", 2.5f, true},
                      FileCase{"Zero", "[Mouse]\nSensitivity=0\n", 1.0f, false},
                      FileCase{"Huge", "[Mouse]\nSensitivity=1e30\n", 1.0f, false},
                      FileCase{"NotANumber", "[Mouse]\nSensitivity=fast\n", 1.0f, false},
                      FileCase{"SamplesOff", "[View]\nMultisample=0\n", 1.0f, false, 0},
                      FileCase{"ThreeSamples", "[View]\nMultisample=3\n", 1.0f, false, -1},
                      FileCase{"ShadowsOff", "[View]\nShadows=0\n", 1.0f, false, -1, false},
                      FileCase{"ShadowsGarbled", "[View]\nShadows=maybe\n", 1.0f, false, -1, true}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvant
