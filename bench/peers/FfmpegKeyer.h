#pragma once
// An ffmpeg keying filter run in this process through libavfilter, on frames already in the
// filter's own pixel format, so that its figure holds the filter's work alone: no program
// start, no file, no pixel-format conversion.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bench::peers {

class CFfmpegKeyer {
public:
    // `filter` as ffmpeg writes it ("colorkey=0x28BE3C:0.2:0.1"), on frames of `pixelFormat`
    // ("argb", "yuva444p"), with `threads` slice threads.
    CFfmpegKeyer(const std::string& filter, const std::string& pixelFormat, int width, int height, int threads);
    ~CFfmpegKeyer();
    CFfmpegKeyer(CFfmpegKeyer&&) noexcept;
    CFfmpegKeyer& operator=(CFfmpegKeyer&&) noexcept;

    // What went wrong, empty while all is well.
    const std::string& error() const { return fError; }

    // The picture to key, one buffer a plane of the pixel format (one for argb, its rows packed;
    // four for yuva444p), copied.
    void setSource(const std::vector<const std::uint8_t*>& planes);
    // Keys a fresh copy of the source (made before the clock starts, so the filter may work in
    // place as it does in a stream); the seconds from handing the frame in to taking it out.
    bool key(double& seconds);
    // The processor time (user and system, every thread of this process) of the last key, over
    // the same span as its seconds.
    double lastProcessorSeconds() const { return fProcessorSeconds; }
    // The alpha of the last keyed frame, width * height bytes.
    std::vector<std::uint8_t> alpha() const;

private:
    struct tGraph;
    std::unique_ptr<tGraph> fGraph;
    std::string fError;
    double fProcessorSeconds = 0;
};

} // namespace bench::peers
