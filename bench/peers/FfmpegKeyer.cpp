/*
 * Pushes single frames through a libavfilter graph of buffer source, keying filter, format filter
 * and buffer sink, and times the passage. The constructor builds the graph once; setSource fills a
 * kept input frame, key sends a copy of it through, and alpha reads the frame that came out. The
 * first failure stays in fError and turns later setSource and key calls into no-ops, so callers
 * can check error() after any step. Call setSource before key, as the constructor allocates the
 * input frame without filling it.
 */
#include "peers/FfmpegKeyer.h"

#include "harness/ProcessMeasures.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <chrono>
#include <cstring>

namespace bench::peers {

struct CFfmpegKeyer::tGraph {
    AVFilterGraph* graph = nullptr;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    AVFrame* input = nullptr;
    AVFrame* output = nullptr;
    AVPixelFormat format = AV_PIX_FMT_NONE;
    int width = 0;
    int height = 0;

    // The free functions accept null, so a graph abandoned halfway through construction is
    // released here too. The filter contexts belong to the graph and go with it.
    ~tGraph() {
        av_frame_free(&input);
        av_frame_free(&output);
        avfilter_graph_free(&graph);
    }
};

namespace {

std::string averror(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

AVFrame* newFrame(AVPixelFormat format, int width, int height) {
    AVFrame* frame = av_frame_alloc();
    if (!frame)
        return nullptr;
    frame->format = format, frame->width = width, frame->height = height;
    // av_frame_free also sets the pointer to null, so a failed allocation returns null and not a
    // dangling frame.
    if (av_frame_get_buffer(frame, 0) < 0)
        av_frame_free(&frame);
    return frame;
}

} // namespace

CFfmpegKeyer::CFfmpegKeyer(const std::string& filter, const std::string& pixelFormat, int width, int height,
                           int threads)
    : fGraph(std::make_unique<tGraph>()) {
    tGraph& g = *fGraph;
    g.format = av_get_pix_fmt(pixelFormat.c_str());
    g.width = width, g.height = height;
    g.graph = avfilter_graph_alloc();
    if (g.format == AV_PIX_FMT_NONE || !g.graph) {
        fError = "no filter graph for " + pixelFormat;
        return;
    }
    // Has to precede the creation of the first filter, when libavfilter sets up the graph's
    // threading.
    g.graph->nb_threads = threads;
    const std::string source = "video_size=" + std::to_string(width) + "x" + std::to_string(height) +
                               ":pix_fmt=" + pixelFormat + ":time_base=1/25:pixel_aspect=1/1";
    int r =
        avfilter_graph_create_filter(&g.source, avfilter_get_by_name("buffer"), "in", source.c_str(), nullptr, g.graph);
    if (r >= 0)
        r = avfilter_graph_create_filter(&g.sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, g.graph);
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    if (r >= 0 && outputs && inputs) {
        // The names are seen from the chain being parsed: the source's open output is labelled
        // "in" and feeds the chain's start, the sink's open input is labelled "out" and takes its
        // end.
        outputs->name = av_strdup("in"), outputs->filter_ctx = g.source;
        inputs->name = av_strdup("out"), inputs->filter_ctx = g.sink;
        // The filter alone: a format the filter does not take fails here, it is not converted.
        const std::string chain = filter + ",format=" + pixelFormat;
        r = avfilter_graph_parse_ptr(g.graph, chain.c_str(), &inputs, &outputs, nullptr);
    }
    // Parsing leaves unconnected ends in these lists, and a failure before it leaves them whole;
    // freeing works for both, and for null.
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    if (r >= 0)
        r = avfilter_graph_config(g.graph, nullptr);
    // Configuring may insert scale filters by itself to reconcile pixel formats. Their conversion
    // time would count as keying, so finding one is an error.
    for (unsigned i = 0; r >= 0 && i < g.graph->nb_filters; ++i)
        if (std::strncmp(g.graph->filters[i]->filter->name, "scale", 5) == 0)
            fError = "ffmpeg would convert the pixels for " + filter;
    if (r < 0)
        fError = "ffmpeg filter graph " + filter + ": " + averror(r);
    g.input = newFrame(g.format, width, height);
    g.output = av_frame_alloc();
    if (!g.input || !g.output)
        fError = "no memory for ffmpeg's frames";
}

// Defaulted here, where tGraph is complete, because unique_ptr needs its destructor.
CFfmpegKeyer::~CFfmpegKeyer() = default;
// The graph moves along and leaves null behind; a moved-from keyer must be assigned a new one
// before setSource, key or alpha is called.
CFfmpegKeyer::CFfmpegKeyer(CFfmpegKeyer&&) noexcept = default;
CFfmpegKeyer& CFfmpegKeyer::operator=(CFfmpegKeyer&&) noexcept = default;

void CFfmpegKeyer::setSource(const std::vector<const std::uint8_t*>& planes) {
    tGraph& g = *fGraph;
    if (!fError.empty())
        return;
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(g.format);
    const int planeCount = av_pix_fmt_count_planes(g.format);
    if (int(planes.size()) != planeCount) {
        fError = "ffmpeg keyer: " + std::to_string(planes.size()) + " planes given for " + d->name;
        return;
    }
    for (int p = 0; p < planeCount; ++p) {
        // The given planes are packed, while the frame's linesize may include alignment padding,
        // so each side steps by its own row length.
        const int rowBytes = av_image_get_linesize(g.format, g.width, p);
        for (int y = 0; y < g.height; ++y)
            std::memcpy(g.input->data[p] + std::ptrdiff_t(y) * g.input->linesize[p],
                        planes[std::size_t(p)] + std::ptrdiff_t(y) * rowBytes, std::size_t(rowBytes));
    }
}

bool CFfmpegKeyer::key(double& seconds) {
    tGraph& g = *fGraph;
    if (!fError.empty())
        return false;
    AVFrame* frame = newFrame(g.format, g.width, g.height);
    if (!frame || av_frame_copy(frame, g.input) < 0) {
        av_frame_free(&frame);
        fError = "no memory for ffmpeg's frame";
        return false;
    }
    // Releases the previous result before the clock starts, so that its cost stays out of the
    // figure.
    av_frame_unref(g.output);
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = bench::processorSeconds();
    int r = av_buffersrc_add_frame(g.source, frame); // takes the frame over
    if (r >= 0)
        r = av_buffersink_get_frame(g.sink, g.output);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fProcessorSeconds = bench::processorSeconds() - processorStart;
    // On success the source has taken the buffers and left an empty frame to free; on failure this
    // frees the pixels as well.
    av_frame_free(&frame);
    if (r < 0)
        fError = "ffmpeg keying: " + averror(r);
    return r >= 0;
}

std::vector<std::uint8_t> CFfmpegKeyer::alpha() const {
    const tGraph& g = *fGraph;
    std::vector<std::uint8_t> out;
    if (!g.output->data[0])
        return out;
    out.resize(std::size_t(g.width) * std::size_t(g.height));
    // One plane means four bytes a pixel with alpha first, as in argb; otherwise alpha is plane 3,
    // one byte a pixel, as in yuva444p.
    const bool packed = av_pix_fmt_count_planes(g.format) == 1;
    for (int y = 0; y < g.height; ++y) {
        const std::uint8_t* row =
            g.output->data[packed ? 0 : 3] + std::ptrdiff_t(y) * g.output->linesize[packed ? 0 : 3];
        for (int x = 0; x < g.width; ++x)
            out[std::size_t(y) * std::size_t(g.width) + std::size_t(x)] = packed ? row[x * 4] : row[x];
    }
    return out;
}

} // namespace bench::peers
