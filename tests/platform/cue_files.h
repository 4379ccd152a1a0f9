// What the sound tests share: a backend that keeps what it is asked to play, a
// WAV writer, and a fixture that runs each test in a fresh temporary current
// directory with the sound service reset.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/core.h"

namespace cuefiles {

namespace fs = std::filesystem;

// A backend that only remembers what it was asked to play.
class RecordingBackend : public platform::Backend {
public:
    std::vector<platform::Pcm> played;

    bool OpenWindow(const std::string&, int, int, int, int) override { return true; }
    void SetCaption(const std::string&) override {}
    std::uint64_t NowMs() override { return 0; }
    bool Wait(std::uint64_t, std::vector<platform::InputEvent>&) override { return false; }
    void Present(const platform::Surface&, const platform::FramePlacement&,
                 const std::vector<platform::FrameRect>&) override {}
    void ShowPointer(bool) override {}
    void PlayPcm(const platform::Pcm& pcm) override { played.push_back(pcm); }
    void ShowMessageBox(const std::string&, const std::string&) override {}
};

struct WavFormat {
    int rate;
    int channels;
    int bits;  // 8 (unsigned) or 16 (signed)
};
// The device's own format: what the sound service plays as it is stored.
constexpr WavFormat kDeviceFormat{platform::kAudioRate, platform::kAudioChannels, 16};

// Writes a PCM WAV whose every sample has the value `sample` (raw, in the file's
// own format), creating its folder.
inline void WriteWav(const fs::path& path, WavFormat format, int frames, int sample) {
    const std::uint32_t bytesPerSample = static_cast<std::uint32_t>(format.bits / 8);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * format.channels) * bytesPerSample;
    std::vector<std::uint8_t> bytes;
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    auto tag = [&bytes](const char* text) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(text[i]));
    };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(static_cast<std::uint32_t>(format.channels), 2);
    put(static_cast<std::uint32_t>(format.rate), 4);
    put(static_cast<std::uint32_t>(format.rate * format.channels) * bytesPerSample, 4);
    put(static_cast<std::uint32_t>(format.channels) * bytesPerSample, 2);
    put(static_cast<std::uint32_t>(format.bits), 2);
    tag("data");
    put(dataBytes, 4);
    for (int i = 0; i < frames * format.channels; ++i) {
        put(static_cast<std::uint32_t>(sample), static_cast<int>(bytesPerSample));
    }
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each test runs in a fresh temporary current directory, the recorder as the backend.
class CueFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetSound();
        platform::SetBackend(&Recorder());
        Recorder().played.clear();
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "cue_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        platform::ResetSound();
    }
    static RecordingBackend& Recorder() {
        static RecordingBackend recorder;  // outlives every test: the core may keep pointing at it
        return recorder;
    }
    const std::vector<platform::Pcm>& Played() { return Recorder().played; }

    fs::path previous_;
    fs::path folder_;  // the current directory while the test runs
};

}  // namespace cuefiles
