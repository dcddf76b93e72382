// SPDX-License-Identifier: MIT
#include "files/video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/macros.h>
#include <libavutil/opt.h>
}

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <iterator>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace files {

namespace {

// FFmpeg's functions, looked up in its libraries when a video is first asked for (the start's
// check of --record): a run that films no video loads none of them, nor the hundred libraries of
// coders they bring, which would add some 20 MB and 40 ms to every run.
#define BROWNIAN_FFMPEG_CALLS(X)                                                                   \
    X(av_dict_free)                                                                                \
    X(av_dict_parse_string)                                                                        \
    X(av_frame_alloc)                                                                              \
    X(av_frame_free)                                                                               \
    X(av_frame_get_buffer)                                                                         \
    X(av_frame_make_writable)                                                                      \
    X(av_free)                                                                                     \
    X(av_freep)                                                                                    \
    X(av_guess_format)                                                                             \
    X(av_interleaved_write_frame)                                                                  \
    X(av_log_set_level)                                                                            \
    X(av_malloc)                                                                                   \
    X(av_packet_alloc)                                                                             \
    X(av_packet_free)                                                                              \
    X(av_packet_rescale_ts)                                                                        \
    X(av_strerror)                                                                                 \
    X(av_write_trailer)                                                                            \
    X(avcodec_alloc_context3)                                                                      \
    X(avcodec_find_encoder_by_name)                                                                \
    X(avcodec_free_context)                                                                        \
    X(avcodec_open2)                                                                               \
    X(avcodec_parameters_from_context)                                                             \
    X(avcodec_receive_packet)                                                                      \
    X(avcodec_send_frame)                                                                          \
    X(avformat_alloc_output_context2)                                                              \
    X(avformat_free_context)                                                                       \
    X(avformat_new_stream)                                                                         \
    X(avformat_write_header)                                                                       \
    X(avio_alloc_context)                                                                          \
    X(avio_context_free)                                                                           \
    X(avio_flush)
struct ffmpeg_calls {
// NOLINTNEXTLINE(bugprone-macro-parentheses): a member's name, which takes none
#define BROWNIAN_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    BROWNIAN_FFMPEG_CALLS(BROWNIAN_FFMPEG_POINTER)
#undef BROWNIAN_FFMPEG_POINTER
};
ffmpeg_calls ff;

// The libraries, by the sonames of the headers this program was built with, each library's own
// dependencies before it.
constexpr const char* ffmpeg_libraries[] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

// Loads FFmpeg's libraries and finds its functions, once; false with the words of what is
// missing in `error`.
bool ffmpeg_loaded(std::string& error) {
    static std::string missing = [] {
        void* handles[std::size(ffmpeg_libraries)] = {};
        for (std::size_t n = 0; n < std::size(ffmpeg_libraries); ++n) {
            handles[n] = ::dlopen(ffmpeg_libraries[n], RTLD_NOW | RTLD_LOCAL);
            if (!handles[n]) {
                const char* why = ::dlerror();
                return std::string("FFmpeg's ") + ffmpeg_libraries[n] + " cannot be loaded" +
                       (why ? std::string(" (") + why + ")" : std::string());
            }
        }
        ffmpeg_calls found;
        const auto find = [&](const char* name, auto& call) {
            for (void* h : handles)
                if (void* at = ::dlsym(h, name)) {
                    call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(at);
                    return true;
                }
            return false;
        };
#define BROWNIAN_FFMPEG_FIND(name)                                                                 \
    if (!find(#name, found.name)) return std::string("FFmpeg's libraries lack " #name);
        BROWNIAN_FFMPEG_CALLS(BROWNIAN_FFMPEG_FIND)
#undef BROWNIAN_FFMPEG_FIND
        ff = found;
        return std::string();
    }();
    error = missing;
    return missing.empty();
}

// What each kind is made of, and how its coder is asked to work: fast enough to keep up with
// the window's frames on a core or two beside the program, the screen's thin texts still sharp.
// VP9's real-time mode for screens is what keeps up; x264's "veryfast" does so with room to
// spare. Each keeps the frames' times as given (an MP4's frames coded out of order are put back
// in order by its edit list).
struct kind_row {
    const char* format;  // FFmpeg's muxer
    const char* coder;   // FFmpeg's encoder
    const char* words;   // for messages
    const char* options; // the encoder's, as "key=value:key=value"
    const char* muxing;  // the muxer's
};

const kind_row& row_of(video_kind kind) {
    static const kind_row webm{
        "webm", "libvpx-vp9", "VP9 (libvpx)",
        "deadline=realtime:cpu-used=8:row-mt=1:tune-content=screen:crf=36:b=0", ""};
    static const kind_row mp4{"mp4", "libx264", "H.264 (libx264)",
                              "preset=veryfast:crf=23:profile=high", "movflags=+faststart"};
    return kind == video_kind::webm ? webm : mp4;
}

// A key frame at least every this many frames: where a player can start or jump to.
constexpr int key_every = 250;
// The coders' threads, at most.
constexpr int most_threads = 4;

// The luma and the two colour differences of a colour, BT.709 in limited range: luma 16 to 235
// and the differences 16 to 240 around 128, the differences in 64ths.
struct yuv {
    std::uint8_t y = 16;
    int cb64 = 128 * 64;
    int cr64 = 128 * 64;
};

yuv yuv_of(const pc::rgb& c) {
    constexpr double kr = 0.2126;
    constexpr double kb = 0.0722;
    const double r = ((c >> 16) & 0xff) / 255.0;
    const double g = ((c >> 8) & 0xff) / 255.0;
    const double b = (c & 0xff) / 255.0;
    const double luma = kr * r + (1 - kr - kb) * g + kb * b;
    yuv out;
    out.y = static_cast<std::uint8_t>(std::lround(16 + 219 * luma));
    out.cb64 = static_cast<int>(std::lround(64 * (128 + 224 * (b - luma) / (2 * (1 - kb)))));
    out.cr64 = static_cast<int>(std::lround(64 * (128 + 224 * (r - luma) / (2 * (1 - kr)))));
    return out;
}

struct video_state {
    bool open = false;
    int fd = -1;   // the scratch file
    int fault = 0; // errno of its first fault
    AVFormatContext* format = nullptr;
    AVCodecContext* coder = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // Each frame given to the coder and not yet out of it: its start and length.
    std::deque<std::pair<std::int64_t, std::int64_t>> lengths;
    std::int64_t reread_at = 0; // where the scratch file is read again
};
video_state video;

std::string av_words(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff.av_strerror(code, text, sizeof text);
    return text;
}

// The scratch file: where the format writes and goes back.
int scratch_write(void*, std::uint8_t* bytes, int size) {
    if (video.fault != 0) return AVERROR(video.fault);
    for (int done = 0; done < size;) {
        const ssize_t n = ::write(video.fd, bytes + done, static_cast<std::size_t>(size - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            video.fault = errno;
            return AVERROR(video.fault);
        }
        done += static_cast<int>(n);
    }
    return size;
}

std::int64_t scratch_seek(void*, std::int64_t offset, int whence) {
    if (whence & AVSEEK_SIZE) {
        struct stat st {};
        return ::fstat(video.fd, &st) == 0 ? st.st_size : AVERROR(errno);
    }
    const off_t at = ::lseek(video.fd, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

// The scratch file read again, for the MP4's index to be put before the frames once it is known.
int scratch_read(void*, std::uint8_t* bytes, int size) {
    ssize_t n = 0;
    do
        n = ::pread(video.fd, bytes, static_cast<std::size_t>(size), video.reread_at);
    while (n < 0 && errno == EINTR);
    if (n < 0) return AVERROR(errno);
    if (n == 0) return AVERROR_EOF;
    video.reread_at += n;
    return static_cast<int>(n);
}

std::int64_t scratch_reread_seek(void*, std::int64_t offset, int whence) {
    struct stat st {};
    if (::fstat(video.fd, &st) != 0) return AVERROR(errno);
    if (whence & AVSEEK_SIZE) return st.st_size;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            video.reread_at = offset;
            break;
        case SEEK_CUR:
            video.reread_at += offset;
            break;
        case SEEK_END:
            video.reread_at = st.st_size + offset;
            break;
        default:
            return AVERROR(EINVAL);
    }
    return video.reread_at;
}

int open_again(AVFormatContext*, AVIOContext** pb, const char*, int flags, AVDictionary**) {
    if (flags & AVIO_FLAG_WRITE) return AVERROR(EPERM);
    constexpr int buffer_size = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(ff.av_malloc(buffer_size));
    video.reread_at = 0;
    *pb = buffer ? ff.avio_alloc_context(buffer, buffer_size, 0, nullptr, scratch_read, nullptr,
                                         scratch_reread_seek)
                 : nullptr;
    if (*pb) return 0;
    ff.av_free(buffer);
    return AVERROR(ENOMEM);
}

int close_again(AVFormatContext*, AVIOContext* pb) {
    ff.av_freep(&pb->buffer);
    ff.avio_context_free(&pb);
    return 0;
}

// A file of no name in `folder`, read and written by this run alone, gone when it is closed.
// Where the file system cannot make one, a named file removed at once.
int make_scratch(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string pattern = folder + "/.brownian-video-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(pattern.c_str());
    return fd;
}

// The reason of a failure: the scratch file's, else FFmpeg's.
std::string reason(int code, const char* doing) {
    if (video.fault != 0) return std::strerror(video.fault);
    return std::string(doing) + ": " + av_words(code);
}

// Every packet the coder has ready, with its length, into the format.
int drain() {
    for (;;) {
        int code = ff.avcodec_receive_packet(video.coder, video.packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return 0;
        if (code < 0) return code;
        const auto it = std::find_if(video.lengths.begin(), video.lengths.end(),
                                     [](const auto& l) { return l.first == video.packet->pts; });
        if (it != video.lengths.end()) {
            video.packet->duration = it->second;
            video.lengths.erase(it);
        }
        ff.av_packet_rescale_ts(video.packet, video.coder->time_base, video.stream->time_base);
        video.packet->stream_index = video.stream->index;
        code = ff.av_interleaved_write_frame(video.format, video.packet);
        if (code < 0) return code;
    }
}

} // namespace

bool video_available(video_kind kind, std::string& error) {
    if (!ffmpeg_loaded(error)) return false;
    const kind_row& k = row_of(kind);
    if (!ff.av_guess_format(k.format, nullptr, nullptr)) {
        error = std::string("this build's FFmpeg cannot write ") + k.format;
        return false;
    }
    if (!ff.avcodec_find_encoder_by_name(k.coder)) {
        error = std::string("this build's FFmpeg has no ") + k.words + " coder";
        return false;
    }
    return true;
}

bool video_begin(video_kind kind, int w, int h, const std::string& folder, std::string& error) {
    video_drop();
    if (!ffmpeg_loaded(error)) return false;
    ff.av_log_set_level(AV_LOG_QUIET);
    const kind_row& k = row_of(kind);
    video.fd = make_scratch(folder);
    if (video.fd < 0) {
        error =
            std::string("cannot make its scratch file in ") + folder + ": " + std::strerror(errno);
        return false;
    }
    video.open = true;
    int code = ff.avformat_alloc_output_context2(&video.format, nullptr, k.format, nullptr);
    const AVCodec* codec = ff.avcodec_find_encoder_by_name(k.coder);
    if (code < 0 || !codec) {
        if (!video_available(kind, error)) error = "cannot start the video: " + av_words(code);
        video_drop();
        return false;
    }
    constexpr int buffer_size = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(ff.av_malloc(buffer_size));
    video.format->pb = buffer ? ff.avio_alloc_context(buffer, buffer_size, 1, nullptr, nullptr,
                                                      scratch_write, scratch_seek)
                              : nullptr;
    if (!video.format->pb) ff.av_free(buffer);
    video.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    video.format->io_open = open_again;
    video.format->io_close2 = close_again;
    video.stream = ff.avformat_new_stream(video.format, nullptr);
    video.coder = ff.avcodec_alloc_context3(codec);
    video.frame = ff.av_frame_alloc();
    video.packet = ff.av_packet_alloc();
    if (!video.format->pb || !video.stream || !video.coder || !video.frame || !video.packet) {
        error = "cannot start the video: out of memory";
        video_drop();
        return false;
    }
    AVCodecContext* c = video.coder;
    c->width = w;
    c->height = h;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = AVRational{1, 100}; // the film's hundredths of a second
    c->framerate = AVRational{50, 1};  // at most: no frame lasts less than 2/100 s
    c->gop_size = key_every;
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_IEC61966_2_1; // the screen's colours are sRGB
    c->thread_count = static_cast<int>(
        std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(most_threads)));
    if (video.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    ff.av_dict_parse_string(&options, k.options, "=", ":", 0);
    code = ff.avcodec_open2(c, codec, &options);
    ff.av_dict_free(&options);
    if (code >= 0) code = ff.avcodec_parameters_from_context(video.stream->codecpar, c);
    if (code < 0) {
        error = reason(code, "cannot start the coder");
        video_drop();
        return false;
    }
    video.stream->time_base = c->time_base;
    video.frame->format = c->pix_fmt;
    video.frame->width = w;
    video.frame->height = h;
    code = ff.av_frame_get_buffer(video.frame, 0);
    AVDictionary* muxing = nullptr;
    ff.av_dict_parse_string(&muxing, k.muxing, "=", ":", 0);
    if (code >= 0) code = ff.avformat_write_header(video.format, &muxing);
    ff.av_dict_free(&muxing);
    if (code < 0) {
        error = reason(code, "cannot start the video");
        video_drop();
        return false;
    }
    return true;
}

bool video_frame(const std::uint8_t* const* rows, const std::array<pc::rgb, 16>& colours,
                 std::uint64_t start_cs, std::uint64_t length_cs, std::string& error) {
    if (!video.open) return false;
    std::array<yuv, 16> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = yuv_of(colours[i]);
    AVFrame* f = video.frame;
    int code = ff.av_frame_make_writable(f);
    if (code < 0) {
        error = reason(code, "the coder");
        video_drop();
        return false;
    }
    const int w = f->width;
    const int h = f->height;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* luma = f->data[0] + static_cast<std::ptrdiff_t>(y) * f->linesize[0];
        for (int x = 0; x < w; ++x)
            luma[x] = table[rows[y][x] & 15].y;
    }
    for (int y = 0; y < h / 2; ++y) {
        const std::uint8_t* a = rows[2 * y];
        const std::uint8_t* b = rows[2 * y + 1];
        std::uint8_t* cb = f->data[1] + static_cast<std::ptrdiff_t>(y) * f->linesize[1];
        std::uint8_t* cr = f->data[2] + static_cast<std::ptrdiff_t>(y) * f->linesize[2];
        for (int x = 0; x < w / 2; ++x) {
            const yuv& p = table[a[2 * x] & 15];
            const yuv& q = table[a[2 * x + 1] & 15];
            const yuv& r = table[b[2 * x] & 15];
            const yuv& s = table[b[2 * x + 1] & 15];
            // The mean of four, from 64ths, to the nearest.
            cb[x] = static_cast<std::uint8_t>((p.cb64 + q.cb64 + r.cb64 + s.cb64 + 128) / 256);
            cr[x] = static_cast<std::uint8_t>((p.cr64 + q.cr64 + r.cr64 + s.cr64 + 128) / 256);
        }
    }
    f->pts = static_cast<std::int64_t>(start_cs);
    video.lengths.emplace_back(f->pts, static_cast<std::int64_t>(length_cs));
    code = ff.avcodec_send_frame(video.coder, f);
    if (code >= 0) code = drain();
    if (code < 0) {
        error = reason(code, "the coder");
        video_drop();
        return false;
    }
    return true;
}

bool video_end(output& out, std::string& error) {
    if (!video.open) return false;
    int code = ff.avcodec_send_frame(video.coder, nullptr);
    if (code >= 0) code = drain();
    if (code >= 0) code = ff.av_write_trailer(video.format);
    if (code >= 0) ff.avio_flush(video.format->pb);
    if (code < 0 || video.fault != 0) {
        error = reason(code, "the video's end");
        video_drop();
        return false;
    }
    // The whole video, from the scratch file into the film's output.
    std::vector<char> chunk(1 << 20);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(video.fd, chunk.data(), chunk.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("reading its scratch file: ") + std::strerror(errno);
            video_drop();
            return false;
        }
        if (n == 0) break;
        if (!output_write(out, chunk.data(), static_cast<std::size_t>(n))) {
            error = std::strerror(out.error);
            video_drop();
            return false;
        }
        at += n;
    }
    video_drop();
    return true;
}

void video_drop() {
    // Nothing of FFmpeg's was made where its libraries were never loaded.
    if (ff.av_free) {
        if (video.format) {
            if (video.format->pb) {
                ff.av_freep(&video.format->pb->buffer);
                ff.avio_context_free(&video.format->pb);
            }
            ff.avformat_free_context(video.format);
        }
        ff.avcodec_free_context(&video.coder);
        ff.av_frame_free(&video.frame);
        ff.av_packet_free(&video.packet);
    }
    if (video.fd >= 0) ::close(video.fd);
    video = video_state{};
}

} // namespace files
