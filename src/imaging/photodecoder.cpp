#include "imaging/photodecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <csetjmp>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

const QString PhotoDecoder::UnknownFormatText = QStringLiteral("未知的图片格式!");
const QString PhotoDecoder::NotShowableText = QStringLiteral("无法显示该格式的图片!");
const QString PhotoDecoder::BadDataText = QStringLiteral("图片数据已损坏!");
const QString PhotoDecoder::TooLargeText = QStringLiteral("图片太大, 无法显示!");

namespace {

enum class Kind { Jpeg, Bitmap, Icon, Metafile, Unknown };

Kind KindOf(const QString& ext)
{
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
        return Kind::Jpeg;
    if (ext == QLatin1String(".bmp"))
        return Kind::Bitmap;
    if (ext == QLatin1String(".ico"))
        return Kind::Icon;
    if (ext == QLatin1String(".emf") || ext == QLatin1String(".wmf"))
        return Kind::Metafile;
    return Kind::Unknown;
}

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// ---- JPEG through the libjpeg API ----------------------------------------
//
// libjpeg reports fatal errors through error_exit, whose default calls exit().
// Ours jumps back to the decoding frame. That frame and the callbacks hold
// only trivially destructible objects, so the jump skips no destructor; the
// one Qt object (the output image) lives on the heap and is freed on the way out.

struct JpegErrorMgr {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void JpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrorMgr*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

extern "C" void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;  // trace messages
    // A scan that stops early or has broken codes would only give grey or
    // smeared rows: treat it as damaged. Other warnings (stray bytes between
    // markers and the like) leave a sound picture.
    const int code = cinfo->err->msg_code;
    if (code == JWRN_HUFF_BAD_CODE || code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF)
        JpegErrorExit(cinfo);
    cinfo->err->num_warnings++;
}

extern "C" void JpegOutputMessage(j_common_ptr) {}

// A memory source that, at the end of the data, supplies an end marker without
// the "premature end" warning: a picture that lacks only its end marker is
// complete, while data missing inside a scan still raises JWRN_HIT_MARKER.
const JOCTET EndMarker[2] = {0xFF, JPEG_EOI};

extern "C" void SourceInit(j_decompress_ptr) {}

extern "C" boolean SourceFill(j_decompress_ptr cinfo)
{
    cinfo->src->next_input_byte = EndMarker;
    cinfo->src->bytes_in_buffer = 2;
    return TRUE;
}

extern "C" void SourceSkip(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr* src = cinfo->src;
    if (count <= 0)
        return;
    if (size_t(count) >= src->bytes_in_buffer) {
        SourceFill(cinfo);
        return;
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

extern "C" void SourceTerm(j_decompress_ptr) {}

enum class JpegMode { Full, Thumbnail };

struct JpegJob {
    // in
    const unsigned char* data = nullptr;
    unsigned long size = 0;
    JpegMode mode = JpegMode::Full;
    QSize tile;
    // out
    QImage* image = nullptr;
    jpeg_source_mgr source;
    unsigned char* cmykRow = nullptr;  // kept here: set after setjmp
    QSize picture;
    int denom = 1;
    QSize decoded;
    bool tooLarge = false;
    char message[JMSG_LENGTH_MAX] = {};
};

qint64 Pixels(JDIMENSION w, JDIMENSION h)
{
    return qint64(w) * qint64(h);
}

// Converts one row of inverted (Adobe) CMYK to RGB32.
void CmykRow(const unsigned char* in, QRgb* out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, in += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// Returns true with job->image set, or false with job->message / tooLarge.
bool RunJpeg(JpegJob* job)
{
    jpeg_decompress_struct* cinfo = new jpeg_decompress_struct;
    JpegErrorMgr* err = new JpegErrorMgr;
    std::memset(cinfo, 0, sizeof(*cinfo));
    std::memset(err, 0, sizeof(*err));
    cinfo->err = jpeg_std_error(&err->pub);
    err->pub.error_exit = JpegErrorExit;
    err->pub.emit_message = JpegEmitMessage;
    err->pub.output_message = JpegOutputMessage;

    if (setjmp(err->jump)) {
        std::memcpy(job->message, err->message, sizeof(job->message));
        jpeg_destroy_decompress(cinfo);
        delete job->image;
        job->image = nullptr;
        delete[] job->cmykRow;
        job->cmykRow = nullptr;
        delete err;
        delete cinfo;
        return false;
    }

    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = PhotoDecoder::MaxJpegMemory;
    job->source.next_input_byte = job->data;
    job->source.bytes_in_buffer = job->size;
    job->source.init_source = SourceInit;
    job->source.fill_input_buffer = SourceFill;
    job->source.skip_input_data = SourceSkip;
    job->source.resync_to_restart = jpeg_resync_to_restart;
    job->source.term_source = SourceTerm;
    cinfo->src = &job->source;
    jpeg_read_header(cinfo, TRUE);
    job->picture = QSize(int(cinfo->image_width), int(cinfo->image_height));

    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    const bool gray = cinfo->jpeg_color_space == JCS_GRAYSCALE;
    if (cmyk)
        cinfo->out_color_space = JCS_CMYK;
    else if (gray)
        cinfo->out_color_space = JCS_GRAYSCALE;
    else
        cinfo->out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;

    // Multi-scan pictures keep every coefficient of the full picture while
    // decoding, whatever the output scale: refuse the huge ones up front.
    if (jpeg_has_multiple_scans(cinfo) && Pixels(cinfo->image_width, cinfo->image_height) > PhotoDecoder::MaxPixels)
        job->tooLarge = true;

    int denom = 1;
    if (job->mode == JpegMode::Thumbnail) {
        const QSize target = PhotoDecoder::FitRect(job->picture, job->tile).size();
        denom = PhotoDecoder::ThumbnailScale(job->picture, target.expandedTo(QSize(1, 1)));
        cinfo->dct_method = JDCT_IFAST;
        cinfo->do_fancy_upsampling = FALSE;
        cinfo->do_block_smoothing = FALSE;
    }
    for (;;) {
        cinfo->scale_num = 1;
        cinfo->scale_denom = unsigned(denom);
        jpeg_calc_output_dimensions(cinfo);
        if (Pixels(cinfo->output_width, cinfo->output_height) <= PhotoDecoder::MaxPixels)
            break;
        if (denom == 8) {
            job->tooLarge = true;
            break;
        }
        denom *= 2;
    }
    job->denom = denom;
    if (job->tooLarge) {
        jpeg_destroy_decompress(cinfo);
        delete err;
        delete cinfo;
        return false;
    }

    jpeg_start_decompress(cinfo);
    const int width = int(cinfo->output_width);
    const int height = int(cinfo->output_height);
    job->decoded = QSize(width, height);
    job->image = new QImage(width, height, gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (job->image->isNull()) {
        std::strncpy(err->message, "out of memory", sizeof(err->message) - 1);
        std::longjmp(err->jump, 1);
    }
    if (cmyk)
        job->cmykRow = new unsigned char[size_t(width) * 4];
    unsigned char* const cmykRow = job->cmykRow;
    const bool inverted = cinfo->saw_Adobe_marker;
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = int(cinfo->output_scanline);
        JSAMPROW row = cmyk ? cmykRow : job->image->scanLine(y);
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1)
            break;
        if (cmyk)
            CmykRow(cmykRow, reinterpret_cast<QRgb*>(job->image->scanLine(y)), width, inverted);
    }
    // Every row is in: whatever follows (a missing end marker, say) no longer
    // matters, so the decoder is dropped without reading on.
    jpeg_destroy_decompress(cinfo);
    delete[] job->cmykRow;
    job->cmykRow = nullptr;
    delete err;
    delete cinfo;
    return true;
}

QImage DecodeJpeg(const QByteArray& bytes, JpegMode mode, QSize tile, QString* error, PhotoDecoder::Info* info)
{
    JpegJob job;
    job.data = reinterpret_cast<const unsigned char*>(bytes.constData());
    job.size = static_cast<unsigned long>(bytes.size());
    job.mode = mode;
    job.tile = tile;
    const bool ok = RunJpeg(&job);
    if (info) {
        info->sourceSize = job.picture;
        info->scaleDenom = job.denom;
        info->decodedSize = job.decoded;
    }
    if (!ok) {
        if (job.tooLarge)
            SetError(error, PhotoDecoder::TooLargeText);
        else
            SetError(error, PhotoDecoder::BadDataText);
        return QImage();
    }
    QImage image = std::move(*job.image);
    delete job.image;
    return image;
}

// ---- bitmaps and icons through QImage -----------------------------------

// Damaged icons make Qt seek past the end; QBuffer would log each attempt.
class QuietBuffer : public QBuffer {
public:
    bool seek(qint64 pos) override { return pos >= 0 && pos <= size() && QBuffer::seek(pos); }
};

QImage DecodeWithQt(const QByteArray& bytes, const char* format, QString* error, PhotoDecoder::Info* info)
{
    QuietBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(int(PhotoDecoder::MaxPixels * 4 / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    if (info)
        info->sourceSize = size;
    if (size.isValid() && qint64(size.width()) * size.height() > PhotoDecoder::MaxPixels) {
        SetError(error, PhotoDecoder::TooLargeText);
        return QImage();
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        SetError(error, PhotoDecoder::BadDataText);
        return QImage();
    }
    if (info) {
        info->sourceSize = image.size();
        info->decodedSize = image.size();
    }
    return image;
}

QImage DecodeAny(const QByteArray& bytes, const QString& ext, JpegMode mode, QSize tile, QString* error,
                 PhotoDecoder::Info* info)
{
    const Kind kind = KindOf(ext);
    if (kind == Kind::Unknown) {
        SetError(error, PhotoDecoder::UnknownFormatText);
        return QImage();
    }
    // No renderer of Windows metafiles is part of the platform here.
    if (kind == Kind::Metafile) {
        SetError(error, PhotoDecoder::NotShowableText);
        return QImage();
    }
    if (bytes.isEmpty()) {
        SetError(error, PhotoDecoder::BadDataText);
        return QImage();
    }
    switch (kind) {
    case Kind::Jpeg:
        return DecodeJpeg(bytes, mode, tile, error, info);
    case Kind::Bitmap:
        return DecodeWithQt(bytes, "bmp", error, info);
    default:
        return DecodeWithQt(bytes, "ico", error, info);
    }
}

}  // namespace

QImage PhotoDecoder::Decode(const QByteArray& bytes, const QString& ext, QString* error, Info* info)
{
    if (info)
        *info = Info();
    return DecodeAny(bytes, ext, JpegMode::Full, QSize(), error, info);
}

QImage PhotoDecoder::Thumbnail(const QByteArray& bytes, const QString& ext, QSize tileSize, QString* error, Info* info)
{
    Info local;
    Info* used = info ? info : &local;
    *used = Info();
    const QImage image = DecodeAny(bytes, ext, JpegMode::Thumbnail, tileSize, error, used);
    if (image.isNull())
        return QImage();
    const QRect fit = FitRect(used->sourceSize, tileSize);
    if (fit.isNull()) {
        SetError(error, BadDataText);
        return QImage();
    }
    // A very slim picture may round to zero pixels across; keep one.
    const QSize size = fit.size().expandedTo(QSize(1, 1));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

qint64 PhotoDecoder::RoundDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    const qint64 r2 = 2 * (a % b);
    if (r2 > b || (r2 == b && (q & 1)))
        ++q;
    return q;
}

QRect PhotoDecoder::FitRect(QSize pictureSize, QSize tileSize)
{
    const qint64 pw = pictureSize.width(), ph = pictureSize.height();
    const qint64 fw = tileSize.width() - 16, fh = tileSize.height() - 16;
    if (pw <= 0 || ph <= 0 || fw <= 0 || fh <= 0)
        return QRect();
    qint64 w, h;
    if (RoundDiv(pw, fw) > RoundDiv(ph, fh)) {
        w = fw;
        h = RoundDiv(ph * fw, pw);
    } else {
        h = fh;
        w = RoundDiv(pw * fh, ph);
    }
    const int left = qMax<qint64>(2, (tileSize.width() - w) / 2);
    const int top = qMax<qint64>(2, (tileSize.height() - h) / 2);
    return QRect(left, top, int(w), int(h));
}

QStringList PhotoDecoder::ShowableExtensions()
{
    return {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".bmp"), QStringLiteral(".ico")};
}

bool PhotoDecoder::IsShowable(const QString& ext)
{
    return ShowableExtensions().contains(ext);
}

QString PhotoDecoder::OpenFileFilter()
{
    QStringList patterns;
    for (const QString& ext : ShowableExtensions())
        patterns << QLatin1Char('*') + ext;
    return QStringLiteral("图片文件 (%1);;JPEG Image File (*.jpg *.jpeg);;Bitmap (*.bmp);;Icon (*.ico)")
        .arg(patterns.join(QLatin1Char(' ')));
}

int PhotoDecoder::ThumbnailScale(QSize source, QSize target)
{
    for (int d : {8, 4, 2}) {
        // libjpeg rounds scaled sizes up
        const qint64 w = (qint64(source.width()) + d - 1) / d;
        const qint64 h = (qint64(source.height()) + d - 1) / d;
        if (w >= target.width() && h >= target.height())
            return d;
    }
    return 1;
}
