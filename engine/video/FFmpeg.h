/*
 * Gives FFmpeg objects a single owner that frees them with the call their kind needs, and turns
 * negative result codes into exceptions, so that callers can unwind without clean-up code.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

/// Ownership and errors for FFmpeg's C objects. For this folder's sources only.
namespace Engine::FFmpeg {

struct Free {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(SwrContext* context) const { swr_free(&context); }
    void operator()(SwsContext* context) const { sws_freeContext(context); }
    void operator()(AVFormatContext* context) const {
        // An opened input has iformat set and must be closed; a context that was only allocated is
        // just freed.
        context->iformat ? avformat_close_input(&context) : avformat_free_context(context);
    }
    void operator()(AVIOContext* context) const {
        // Freed through the context, which may have replaced the buffer it was given; freeing the
        // context leaves the buffer behind.
        av_freep(&context->buffer);
        avio_context_free(&context);
    }
};

template <class T>
using Owned = std::unique_ptr<T, Free>;

/// Passes a result on, unless it is an error code.
inline int Check(int result, const char* doing) {
    if (result >= 0) return result;
    char reason[AV_ERROR_MAX_STRING_SIZE];
    av_strerror(result, reason, sizeof(reason));
    throw std::runtime_error(std::string("cannot ") + doing + ": " + reason);
}

}  // namespace Engine::FFmpeg
