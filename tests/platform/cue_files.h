// What the sound tests share: a backend that keeps what it is asked to play, a
// WAV writer, and a fixture that runs each test in a fresh temporary current
// directory with the sound service reset.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/core.h"
#include "wav_bytes.h"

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
    const int bytesPerSample = format.bits / 8;
    std::vector<std::uint8_t> samples;
    for (int i = 0; i < frames * format.channels; ++i) {
        wavbytes::Put(samples, static_cast<std::uint32_t>(sample), bytesPerSample);
    }
    wavbytes::Header header;
    header.channels = static_cast<std::uint32_t>(format.channels);
    header.rate = static_cast<std::uint32_t>(format.rate);
    header.bits = static_cast<std::uint32_t>(format.bits);
    wavbytes::WriteFile(path, header, samples.size(), samples);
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
