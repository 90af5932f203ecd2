#include "recording/VideoFileWriter.h"

#include "platform/FileErrors.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstddef>

using recording::Container;

// Owns the FFmpeg objects of one file. Members start as null and the destructor copes with a
// partly filled set, so open() can return at any step without cleaning up.
struct VideoFileWriter::Codecs {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    // Both streams belong to format and are freed with it.
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scale = nullptr;
    SwrContext* resample = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    // Time stamp of the next sound frame, counted in samples because the audio time base is one
    // over the sample rate.
    qint64 soundPts = 0;
    // Sound frames to leave out at the start (see openAudioEncoder()).
    qint64 skipSound = 0;
    QString path;

    ~Codecs()
    {
        av_packet_free(&packet);
        av_frame_free(&sound);
        av_frame_free(&picture);
        if (fifo) av_audio_fifo_free(fifo);
        swr_free(&resample);
        sws_freeContext(scale);
        avcodec_free_context(&audio);
        avcodec_free_context(&video);
        if (format) {
            // Still open here when finish() has not closed it; the I/O context has to go before
            // the format context that points to it.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

namespace {

QString describe(int code)
{
    // FFmpeg's file errors are errno values, said in Japanese like the program's other file
    // errors; the rest in FFmpeg's own words.
    if (code < 0 && code > -4096) return fileerrors::textOf(-code);
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

} // namespace

VideoFileWriter::VideoFileWriter() = default;

VideoFileWriter::~VideoFileWriter()
{
    // Ends a file its user left open. After an open() that failed, finish() finds no open output
    // and returns without writing.
    if (d && !m_finished) finish();
}

// Returns false in every case so that callers can write "return fail(...)". A code of 0 means
// there is no FFmpeg reason to append to the message.
bool VideoFileWriter::fail(const QString& what, int code)
{
    m_failed = true;
    m_error = code == 0 ? what : QStringLiteral("%1: %2").arg(what, describe(code));
    return false;
}

bool VideoFileWriter::open(const QString& path, Container container, QSize size, int fps)
{
    // FFmpeg's own notes on standard error only for errors; the program reports the rest.
    av_log_set_level(AV_LOG_ERROR);
    d = std::make_unique<Codecs>();
    d->path = path;
    const bool mp4 = container == Container::Mp4;
    const QByteArray file = QFile::encodeName(path);
    const int rc
        = avformat_alloc_output_context2(&d->format, nullptr, mp4 ? "mp4" : "webm", file.constData());
    if (rc < 0 || !d->format) return fail(QStringLiteral("動画ファイルの形式を用意できません"), rc);

    const AVCodec* videoCodec = avcodec_find_encoder_by_name(mp4 ? "libx264" : "libvpx-vp9");
    const AVCodec* audioCodec = avcodec_find_encoder_by_name(mp4 ? "aac" : "libopus");
    if (!videoCodec || !audioCodec)
        return fail(QStringLiteral("この形式の符号化器 (%1) がありません")
                        .arg(mp4 ? QStringLiteral("H.264/AAC") : QStringLiteral("VP9/Opus")),
            0);
    return openVideoEncoder(videoCodec, mp4, size, fps) && openAudioEncoder(audioCodec, mp4) && addStreams()
        && prepareConverters(size) && writeHeader(file, mp4);
}

bool VideoFileWriter::openVideoEncoder(const AVCodec* codec, bool mp4, QSize size, int fps)
{
    d->video = avcodec_alloc_context3(codec);
    d->video->width = size.width();
    d->video->height = size.height();
    d->video->time_base = AVRational {1, fps};
    d->video->framerate = AVRational {fps, 1};
    d->video->pix_fmt = AV_PIX_FMT_YUV420P;
    d->video->gop_size = fps; // a key picture every second: fragments of a second
    d->video->thread_count = 4;
    if (mp4) {
        av_opt_set(d->video->priv_data, "preset", "veryfast", 0);
        av_opt_set(d->video->priv_data, "crf", "20", 0);
        // No pictures out of order: with them the first picture's time is two pictures late,
        // which a fragmented MP4 has no edit list to take back, and the pictures would lag
        // the sound.
        d->video->max_b_frames = 0;
    } else {
        av_opt_set(d->video->priv_data, "deadline", "realtime", 0);
        av_opt_set(d->video->priv_data, "cpu-used", "8", 0);
        av_opt_set(d->video->priv_data, "row-mt", "1", 0);
        av_opt_set(d->video->priv_data, "crf", "32", 0);
        // Each picture out as soon as it is encoded, so the file on disk is never far behind.
        av_opt_set(d->video->priv_data, "lag-in-frames", "0", 0);
        d->video->bit_rate = 0;
    }
    if (d->format->oformat->flags & AVFMT_GLOBALHEADER) d->video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int rc = avcodec_open2(d->video, codec, nullptr);
    if (rc < 0) return fail(QStringLiteral("映像の符号化器を開けません"), rc);
    return true;
}

bool VideoFileWriter::openAudioEncoder(const AVCodec* codec, bool mp4)
{
    d->audio = avcodec_alloc_context3(codec);
    d->audio->sample_rate = recording::kAudioSampleRate;
    av_channel_layout_default(&d->audio->ch_layout, recording::kAudioChannels);
    d->audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    d->audio->bit_rate = 128000;
    d->audio->time_base = AVRational {1, recording::kAudioSampleRate};
    if (d->format->oformat->flags & AVFMT_GLOBALHEADER) d->audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int rc = avcodec_open2(d->audio, codec, nullptr);
    if (rc < 0) return fail(QStringLiteral("音声の符号化器を開けません"), rc);
    // Both encoders put a delay before the sound (AAC 1,024 frames, Opus 312), stamped before
    // the first picture. Stamped so, the muxer would move the whole file by it and the pictures
    // would come that much after the sound. The sound's stamps start after the delay instead, so
    // both tracks start at 0. WebM tells the player to drop Opus's delay, which puts each sound
    // back at its moment; a fragmented MP4 has no edit list to drop AAC's, so there the same
    // length is left out of the (silent) start of the recording instead.
    d->soundPts = d->audio->initial_padding;
    if (mp4) d->skipSound = d->audio->initial_padding;
    return true;
}

bool VideoFileWriter::addStreams()
{
    d->videoStream = avformat_new_stream(d->format, nullptr);
    d->audioStream = avformat_new_stream(d->format, nullptr);
    if (!d->videoStream || !d->audioStream) return fail(QStringLiteral("動画ファイルを用意できません"), 0);
    avcodec_parameters_from_context(d->videoStream->codecpar, d->video);
    avcodec_parameters_from_context(d->audioStream->codecpar, d->audio);
    d->videoStream->time_base = d->video->time_base;
    d->videoStream->avg_frame_rate = d->video->framerate;
    d->audioStream->time_base = d->audio->time_base;
    return true;
}

// The picture's converter to YUV, the sound's resampler to the encoder's form, the sound queue
// and the frames and packet reused for every write.
bool VideoFileWriter::prepareConverters(QSize size)
{
    d->scale = sws_getContext(size.width(), size.height(), AV_PIX_FMT_BGRA, size.width(), size.height(),
        AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, recording::kAudioChannels);
    int rc = swr_alloc_set_opts2(&d->resample, &d->audio->ch_layout, d->audio->sample_fmt,
        recording::kAudioSampleRate, &stereo, AV_SAMPLE_FMT_FLT, recording::kAudioSampleRate, 0, nullptr);
    if (rc >= 0) rc = swr_init(d->resample);
    if (rc < 0 || !d->scale) return fail(QStringLiteral("変換器を用意できません"), rc);
    d->fifo = av_audio_fifo_alloc(d->audio->sample_fmt, recording::kAudioChannels,
        d->audio->frame_size > 0 ? d->audio->frame_size * 4 : 4096);

    d->picture = av_frame_alloc();
    d->picture->format = AV_PIX_FMT_YUV420P;
    d->picture->width = size.width();
    d->picture->height = size.height();
    d->sound = av_frame_alloc();
    d->packet = av_packet_alloc();
    if (av_frame_get_buffer(d->picture, 0) < 0) return fail(QStringLiteral("メモリが足りません"), 0);
    return true;
}

bool VideoFileWriter::writeHeader(const QByteArray& file, bool mp4)
{
    int rc = avio_open(&d->format->pb, file.constData(), AVIO_FLAG_WRITE);
    if (rc < 0) return fail(QStringLiteral("動画ファイルを作れません"), rc);
    // What is on disk plays up to the last half second: the muxer ends a fragment (MP4) or a
    // cluster (WebM) at each key picture and after half a second, and the file is flushed
    // after every packet (without that the library holds the fragments in its buffer, and a
    // program killed after seconds of recording leaves a file of 28 bytes).
    d->format->flush_packets = 1;
    AVDictionary* options = nullptr;
    if (mp4) {
        av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
        av_dict_set(&options, "frag_duration", "500000", 0);
    } else {
        av_dict_set(&options, "cluster_time_limit", "500", 0);
    }
    rc = avformat_write_header(d->format, &options);
    av_dict_free(&options);
    if (rc < 0) {
        avio_closep(&d->format->pb);
        QFile::remove(d->path);
        return fail(QStringLiteral("動画ファイルに書き込めません"), rc);
    }
    return true;
}

// Moves the packets an encoder has ready into the file. It runs after each frame sent, since an
// encoder whose output is not collected stops accepting input.
bool VideoFileWriter::drain(bool video)
{
    AVCodecContext* codec = video ? d->video : d->audio;
    AVStream* stream = video ? d->videoStream : d->audioStream;
    for (;;) {
        const int rc = avcodec_receive_packet(codec, d->packet);
        // EAGAIN means the encoder wants more input; EOF means it has been flushed and is empty.
        // Both are a normal end.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return fail(QStringLiteral("符号化に失敗しました"), rc);
        // From encoder ticks to stream ticks: at 30 fps, picture 45 becomes 1500 in a stream that
        // counts milliseconds.
        av_packet_rescale_ts(d->packet, codec->time_base, stream->time_base);
        d->packet->stream_index = stream->index;
        // Takes over the packet's data and leaves the packet blank, so it can be reused without an
        // unref. The muxer may hold packets back until the other stream catches up.
        const int written = av_interleaved_write_frame(d->format, d->packet);
        m_bytes.store(avio_tell(d->format->pb));
        if (written < 0) return fail(QStringLiteral("動画ファイルに書き込めません"), written);
        // Output is buffered, so a failed disk write may show up here while the call above
        // reported success.
        if (d->format->pb->error < 0)
            return fail(QStringLiteral("動画ファイルに書き込めません"), d->format->pb->error);
    }
}

bool VideoFileWriter::writePicture(const QImage& picture, qint64 index)
{
    if (!d || m_failed || m_finished) return false;
    // On a little-endian machine both formats lie in memory as B, G, R, A, the layout the scaler
    // was set up for.
    const QImage rgb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    if (rgb.size() != QSize(d->video->width, d->video->height))
        return fail(QStringLiteral("画像の大きさが動画と違います"), 0);
    // The encoder may still hold a reference to the previous picture's buffer; this gives the
    // frame a buffer of its own before it is overwritten.
    if (av_frame_make_writable(d->picture) < 0) return fail(QStringLiteral("メモリが足りません"), 0);
    const uint8_t* src[1] = {rgb.constBits()};
    const int stride[1] = {int(rgb.bytesPerLine())};
    sws_scale(d->scale, src, stride, 0, rgb.height(), d->picture->data, d->picture->linesize);
    d->picture->pts = index;
    const int rc = avcodec_send_frame(d->video, d->picture);
    if (rc < 0) return fail(QStringLiteral("映像の符号化に失敗しました"), rc);
    // Counts pictures the encoder accepted, which may be ahead of those in the file.
    ++m_pictures;
    return drain(true);
}

// Cuts the FIFO into encoder frames. With a frame size of 1024 and 2500 samples waiting, two
// frames go out and 452 samples stay for the next call; with flush they go out as a short last
// frame.
bool VideoFileWriter::encodeSoundFrames(bool flush)
{
    // A frame size of 0 means the encoder takes any length, so 1024 is used.
    const int frameSize = d->audio->frame_size > 0 ? d->audio->frame_size : 1024;
    while (av_audio_fifo_size(d->fifo) >= frameSize || (flush && av_audio_fifo_size(d->fifo) > 0)) {
        const int n = std::min(frameSize, av_audio_fifo_size(d->fifo));
        // Drops the buffer handed to the encoder and also resets the frame's fields, so they are
        // all set again before a new buffer is allocated.
        av_frame_unref(d->sound);
        d->sound->nb_samples = n;
        d->sound->format = d->audio->sample_fmt;
        d->sound->sample_rate = d->audio->sample_rate;
        av_channel_layout_copy(&d->sound->ch_layout, &d->audio->ch_layout);
        if (av_frame_get_buffer(d->sound, 0) < 0) return fail(QStringLiteral("メモリが足りません"), 0);
        av_audio_fifo_read(d->fifo, reinterpret_cast<void**>(d->sound->data), n);
        d->sound->pts = d->soundPts;
        d->soundPts += n;
        const int rc = avcodec_send_frame(d->audio, d->sound);
        if (rc < 0) return fail(QStringLiteral("音声の符号化に失敗しました"), rc);
        if (!drain(false)) return false;
    }
    return true;
}

bool VideoFileWriter::writeSound(const float* interleaved, int frames)
{
    if (!d || m_failed || m_finished) return false;
    if (d->skipSound > 0) {
        // The skip may span several calls: with 1024 to skip and blocks of 800, the first block
        // vanishes whole and the second loses 224 and passes on 576.
        const int skipped = int(std::min<qint64>(d->skipSound, frames));
        d->skipSound -= skipped;
        interleaved += std::ptrdiff_t(skipped) * recording::kAudioChannels;
        frames -= skipped;
    }
    if (frames <= 0) return true;
    uint8_t** converted = nullptr;
    int rc = av_samples_alloc_array_and_samples(
        &converted, nullptr, recording::kAudioChannels, frames, d->audio->sample_fmt, 0);
    if (rc < 0) return fail(QStringLiteral("メモリが足りません"), 0);
    const auto* in = reinterpret_cast<const uint8_t*>(interleaved);
    // Returns the number of samples per channel converted. The rates are equal, so room for the
    // input count is enough.
    rc = swr_convert(d->resample, converted, frames, &in, frames);
    if (rc > 0) av_audio_fifo_write(d->fifo, reinterpret_cast<void**>(converted), rc);
    // Two allocations: the sample block, which the first plane pointer refers to, and then the
    // array of plane pointers.
    av_freep(&converted[0]);
    av_freep(&converted);
    if (rc < 0) return fail(QStringLiteral("音声の変換に失敗しました"), rc);
    return encodeSoundFrames(false);
}

bool VideoFileWriter::finish()
{
    if (!d || m_finished) return !m_failed;
    // Set first, so that later writes are refused and a second call returns the outcome without
    // touching the file again.
    m_finished = true;
    if (!d->format || !d->format->pb) return false;
    // Remembers a failure from before this call, so that its message is not replaced by one about
    // closing.
    const bool wasFailed = m_failed;
    if (!m_failed) {
        // The last sound, then both encoders emptied.
        encodeSoundFrames(true);
        // A null frame tells the encoder that no more input comes; the drain that follows then
        // collects its delayed packets up to EOF.
        if (!m_failed) avcodec_send_frame(d->audio, nullptr);
        if (!m_failed) drain(false);
        if (!m_failed) avcodec_send_frame(d->video, nullptr);
        if (!m_failed) drain(true);
    }
    // Written after a failure too, so the packets already in the file get a proper end where that
    // is possible.
    const int rc = av_write_trailer(d->format);
    avio_flush(d->format->pb);
    m_bytes.store(avio_tell(d->format->pb));
    const int closed = avio_closep(&d->format->pb);
    if (!wasFailed && !m_failed) {
        if (rc < 0) return fail(QStringLiteral("動画ファイルを閉じられません"), rc);
        if (closed < 0) return fail(QStringLiteral("動画ファイルを閉じられません"), closed);
    }
    return !m_failed;
}
