// drawpictures: draws every picture Quorvex! ships with and writes them into
// the resources folder, so the artwork can be made again at any time.
//
//   drawpictures OUTDIR [--preview PREVIEWDIR]
//
// Writes banner.png, arrow.png, open.bmp, save.bmp, quit.bmp, about.bmp,
// aboutpicture.png, quorvex.ico and quorvex.png into OUTDIR. With --preview,
// every picture is loaded back from OUTDIR and written enlarged (on a
// checkerboard, so transparency shows) into PREVIEWDIR.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

using Palette = std::map<char, QRgb>;
using CharMap = std::vector<const char *>;

// Alpha and colour are all zero. The code below tests alpha alone, so a pixel counts as clear
// whatever its colour bits hold.
constexpr QRgb Transparent = 0x00000000;

// ---------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------

bool fail(const QString &message)
{
    // Returning false lets a bool function report and give up in one statement; main drops the
    // result and picks its own exit code.
    std::fprintf(stderr, "drawpictures: %s\n", qPrintable(message));
    return false;
}

QImage blankImage(int width, int height)
{
    // A new QImage holds uninitialised memory, so the fill has to come before shapes are set pixel
    // by pixel.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Transparent);
    return image;
}

// Turns a character map into an image: every character is looked up in the
// palette, '.' is transparent.
QImage fromCharMap(const CharMap &rows, const Palette &palette)
{
    const int height = int(rows.size());
    // The first row sets the width, so a map needs at least one row and the others must be equally
    // long. The assertions below check this in debug builds and vanish where QT_NO_DEBUG is
    // defined.
    const int width = int(std::strlen(rows.front()));
    QImage image = blankImage(width, height);
    for (int y = 0; y < height; ++y) {
        Q_ASSERT(int(std::strlen(rows[y])) == width);
        for (int x = 0; x < width; ++x) {
            const char c = rows[y][x];
            if (c == '.')
                continue;
            const auto it = palette.find(c);
            // A letter missing from the palette leaves the iterator at the end, which must not be
            // dereferenced, so a new letter in a map needs its palette entry first.
            Q_ASSERT(it != palette.end());
            image.setPixel(x, y, it->second);
        }
    }
    return image;
}

// Gives every opaque shape on the layer a one pixel outline (eight
// neighbours), drawn on transparent pixels only.
void addOutline(QImage &layer, QRgb outline)
{
    // Neighbours are looked up in this untouched copy. Read from the layer itself, an outline
    // pixel just drawn would count as part of the shape and the outline would spread on to the
    // right and downwards.
    const QImage source = layer.copy();
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            if (qAlpha(source.pixel(x, y)) != 0)
                continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy) {
                for (int dx = -1; dx <= 1 && !touches; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The range test comes first because a point outside the image may not be
                    // read. The middle offset (0, 0) does no harm, as that pixel is known to be
                    // clear.
                    if (nx >= 0 && ny >= 0 && nx < layer.width() && ny < layer.height())
                        touches = qAlpha(source.pixel(nx, ny)) != 0;
                }
            }
            if (touches)
                layer.setPixel(x, y, outline);
        }
    }
}

// Copies the opaque pixels of a layer over an image.
void stamp(QImage &image, const QImage &layer, int left = 0, int top = 0)
{
    // Pixels are replaced, not blended, so a partly transparent one would be copied with its
    // alpha. The layer must fit inside the image at the given offset.
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(layer.pixel(x, y)) != 0)
                image.setPixel(left + x, top + y, layer.pixel(x, y));
}

bool savePng(const QImage &image, const QString &path)
{
    if (!image.save(path, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(path));
    return true;
}

void putLE16(QByteArray &out, unsigned value)
{
    // Low byte first: 0x0102 is stored as 02 01. Bits above the sixteenth are dropped.
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void putLE32(QByteArray &out, std::uint32_t value)
{
    // Shifts of 0, 8, 16 and 24 take the bytes from lowest to highest: 2835, which is 0x0B13,
    // becomes 13 0B 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The write returns the number of bytes taken or -1, so comparing it with the full size
    // catches a short write as well as an error.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return fail(QStringLiteral("cannot write %1").arg(path));
    return true;
}

// A font installed on the build machine. The pictures only come out the same
// again with the same font, so complain loudly when it is missing.
QFont titleFont(int pixelSize)
{
    // The size is set in pixels, not points, so it does not depend on the screen's resolution. Qt
    // replaces a missing font by another without an error, so QFontInfo is asked which family was
    // really matched; a replacement brings a warning and the run goes on.
    QFont font(QStringLiteral("Carlito"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (QFontInfo(font).family() != QLatin1String("Carlito"))
        std::fprintf(stderr, "drawpictures: warning: font Carlito not found, using %s\n",
                     qPrintable(QFontInfo(font).family()));
    return font;
}

// Ordered 4x4 dither threshold, 0..15.
int bayer4(int x, int y)
{
    // The numbers 0 to 15 stand in the matrix once each. Masking with 3 repeats the tile in both
    // directions: x 5, y 2 reads row 2, column 1, which is 11.
    static const int matrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return matrix[y & 3][x & 3];
}

// Picks one of a list of colour bands for a position t in 0..1, dithered
// between neighbouring bands so the gradient has a pixel-art look.
QRgb ditheredBand(const std::vector<QRgb> &bands, double t, int x, int y)
{
    // The band list must not be empty. With six bands, t 0.5 gives 2.5, which is band 2 and a
    // fraction of 0.5.
    const double scaled = std::clamp(t, 0.0, 1.0) * double(bands.size() - 1);
    int index = int(scaled);
    const double fraction = scaled - index;
    // A fraction of 0.5 gives 8, which exceeds the thresholds 0 to 7 plus 0.5, so half of the 16
    // cells take the next band; a fraction of 0 moves none. The index test keeps t 1, which lands
    // on the last band, from reading past the list.
    if (index + 1 < int(bands.size()) && fraction * 16.0 > bayer4(x, y) + 0.5)
        ++index;
    return bands[index];
}

// ---------------------------------------------------------------------------
// The mascot: a friendly green lizard head, used for the program icon
// ---------------------------------------------------------------------------

constexpr int IconSize = 64;
// main compares the mascot's clear pixels with this number and writes no picture if they differ.
// Those are the pixels outside the head, so a change to inHead must keep 4096 - 680 = 3416 pixels
// inside, or this number has to change with it.
constexpr int IconTransparentPixels = 680;

double sq(double v)
{
    return v * v;
}

bool inEllipse(double x, double y, double cx, double cy, double rx, double ry)
{
    // The rim counts as inside, and the radii must not be zero. Pixels are tested at whole
    // coordinates, so a centre of 31.5 lies midway between columns 0 and 63 and gives a mirrored
    // shape.
    return sq((x - cx) / rx) + sq((y - cy) / ry) <= 1.0;
}

// The outline of the head: a broad rounded skull, two bulging eye domes on
// top and a little crest in between.
bool inHead(int px, int py)
{
    const double x = px, y = py;
    const double cx = 31.5;
    // An exponent of 3.35 instead of 2 makes the ellipse squarer. On row 38, column 0 gives 31.5 /
    // 31.9, still below 1, so the head reaches both sides of the icon there; in the middle it
    // reaches the bottom row with 25 / 25.5.
    const double skull = std::pow(std::abs(x - cx) / 31.9, 3.35) + std::pow(std::abs(y - 38.0) / 25.5, 3.35);
    if (skull <= 1.0)
        return true;
    // The domes are centred on columns 17 and 46, the same as the eyes in drawMascot, so the two
    // have to be moved together.
    if (inEllipse(x, y, cx - 14.5, 16.0, 13.5, 13.0) || inEllipse(x, y, cx + 14.5, 16.0, 13.5, 13.0))
        return true;
    // Crest: three rounded bumps between the eyes.
    if (inEllipse(x, y, cx, 9.5, 3.6, 4.5))
        return true;
    return false;
}

// Paints the head pixel by pixel, a later test overriding the colour chosen by an earlier one:
// body, freckles, muzzle, cheeks, nostrils, mouth, then eyes. The order of the blocks is therefore
// the order of the layers. Pixels outside the head are skipped and stay clear, while those inside
// get an opaque colour, so changing a feature does not change the transparent count.
QImage drawMascot()
{
    const QRgb outline = qRgb(0x1c, 0x4a, 0x22);
    const QRgb shadow = qRgb(0x35, 0x9a, 0x43);
    const QRgb body = qRgb(0x5c, 0xc4, 0x55);
    const QRgb light = qRgb(0x8f, 0xe0, 0x74);
    const QRgb spot = qRgb(0x3f, 0xa8, 0x4a);
    const QRgb muzzle = qRgb(0xc9, 0xee, 0x9a);
    const QRgb muzzleShade = qRgb(0xa4, 0xdc, 0x7c);
    const QRgb white = qRgb(0xff, 0xff, 0xff);
    const QRgb eyeShade = qRgb(0xd4, 0xe6, 0xee);
    const QRgb pupil = qRgb(0x1a, 0x1a, 0x2e);
    const QRgb iris = qRgb(0x2f, 0x5f, 0x9f);
    const QRgb mouth = qRgb(0x6e, 0x1c, 0x2a);
    const QRgb tongue = qRgb(0xf2, 0x6d, 0x86);
    const QRgb blush = qRgb(0xf0, 0x96, 0x8c);

    // Points beyond the icon count as outside the head, so the outline also closes along the
    // icon's border.
    auto inside = [](int x, int y) {
        return x >= 0 && y >= 0 && x < IconSize && y < IconSize && inHead(x, y);
    };

    QImage image = blankImage(IconSize, IconSize);
    const double cx = 31.5;
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            if (!inside(x, y))
                continue;

            // Two pixel outline all round.
            bool edge = false;
            // A pixel belongs to the outline if a point one or two steps left, right, up or down
            // lies outside the head; diagonals are not looked at.
            for (int d = 1; d <= 2 && !edge; ++d)
                edge = !inside(x - d, y) || !inside(x + d, y) || !inside(x, y - d) || !inside(x, y + d);
            if (edge) {
                image.setPixel(x, y, outline);
                continue;
            }

            // Body colour with a light rim towards the top left and a
            // shadow rim towards the bottom right.
            QRgb colour = body;
            // A rim is found by asking whether a point a few pixels away has left the head. The
            // shadow is tested first, so it wins where a pixel would qualify for both rims.
            if (!inside(x + 3, y + 3) || !inside(x + 1, y + 4))
                colour = shadow;
            else if (!inside(x - 3, y - 3))
                colour = light;

            // Freckles on the forehead.
            if (inEllipse(x, y, cx, 27.0, 2.6, 2.2) || inEllipse(x, y, cx - 7.0, 31.0, 1.8, 1.6)
                || inEllipse(x, y, cx + 7.0, 31.0, 1.8, 1.6))
                colour = spot;

            // The pale muzzle.
            if (inEllipse(x, y, cx, 49.0, 22.5, 12.5)) {
                colour = muzzle;
                // The smaller ellipse shares the muzzle's top, 48 - 11.5 = 49 - 12.5 = 36.5, but
                // ends two rows higher, at 59.5 instead of 61.5. What lies between the two becomes
                // a shaded crescent, thickest at the bottom.
                if (!inEllipse(x, y, cx, 48.0, 21.5, 11.5))
                    colour = muzzleShade;
            }

            // Rosy cheeks.
            if (inEllipse(x, y, cx - 23.0, 44.0, 3.6, 2.2) || inEllipse(x, y, cx + 23.0, 44.0, 3.6, 2.2))
                colour = blush;

            // Nostrils.
            if ((y == 41 || y == 42) && (x == 27 || x == 28 || x == 35 || x == 36))
                colour = outline;

            // An open smile with a little tongue.
            if (inEllipse(x, y, cx, 48.5, 12.5, 8.5) && y >= 49) {
                // The row limit keeps the ellipse's lower part, so the mouth has a straight upper
                // edge. The smaller ellipse, allowed from one row further down, leaves this dark
                // colour showing as the lip.
                colour = outline;
                if (inEllipse(x, y, cx, 48.5, 10.5, 6.7) && y >= 50) {
                    colour = mouth;
                    // The tongue's ellipse runs from row 52.5 to 59.5, but the mouth's inner
                    // ellipse ends at 55.2, so just its top, rows 53 to 55, is seen.
                    if (inEllipse(x, y, cx, 56.0, 6.0, 3.5))
                        colour = tongue;
                }
            }
            // Smile corners curl up a little.
            if ((y == 48 && (x == 19 || x == 44)) || (y == 47 && (x == 18 || x == 45)))
                colour = outline;

            // Eyes: white, looking slightly inwards, with a shine.
            for (int side = -1; side <= 1; side += 2) {
                const double ex = cx + side * 14.5;
                const double ey = 16.5;
                if (inEllipse(x, y, ex, ey, 9.5, 9.5)) {
                    colour = outline;
                    if (inEllipse(x, y, ex, ey, 8.5, 8.5)) {
                        // The white ellipse is smaller and shifted up and to the left, which
                        // leaves the shaded colour along the eyeball's lower right.
                        colour = inEllipse(x, y, ex - 1.0, ey - 1.5, 8.0, 7.5) ? white : eyeShade;
                        // The side is -1 for the left eye and 1 for the right, so subtracting it
                        // moves both pupils towards the middle: from 17 to 19.5 and from 46 to
                        // 43.5.
                        const double pupilX = ex - side * 2.5;
                        const double pupilY = ey + 1.5;
                        if (inEllipse(x, y, pupilX, pupilY, 5.0, 5.5))
                            colour = iris;
                        if (inEllipse(x, y, pupilX, pupilY + 0.5, 3.6, 4.2))
                            colour = pupil;
                        // The shine sits to the upper left in both eyes and is not mirrored, which
                        // matches the light rim of the body.
                        if (inEllipse(x, y, pupilX - 1.6, pupilY - 2.2, 1.5, 1.5))
                            colour = white;
                        // A second glint of one pixel: in the left eye 19.5 + 2 and 18 + 2.5 are
                        // cut to column 21, row 20. The tests from iris to glint must keep their
                        // order, since the later ones lie on top of the earlier.
                        if (x == int(pupilX + 2.0) && y == int(pupilY + 2.5))
                            colour = white;
                    }
                }
            }

            image.setPixel(x, y, colour);
        }
    }
    return image;
}

int countTransparent(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                ++count;
    return count;
}

// The first 40 bytes of a bitmap's information header (BITMAPINFOHEADER,
// which BITMAPV4HEADER extends): size, dimensions, one plane, bits per pixel,
// compression, pixel bytes, resolution (pixels a metre), no palette.
void putInfoHeader(QByteArray &out, std::uint32_t headerBytes, std::uint32_t width, std::uint32_t height,
                   int bitsPerPixel, std::uint32_t compression, std::uint32_t pixelBytes, std::uint32_t resolution)
{
    // Nine values of four bytes and two of two bytes make up the 40, in the order the format
    // fixes. A positive height means that rows are stored from the bottom up, which is why
    // writeIcon and writeBmp32 run from the last row to the first.
    putLE32(out, headerBytes);
    putLE32(out, width);
    putLE32(out, height);
    putLE16(out, 1); // planes
    putLE16(out, bitsPerPixel);
    putLE32(out, compression);
    putLE32(out, pixelBytes);
    putLE32(out, resolution); // horizontal
    putLE32(out, resolution); // vertical
    putLE32(out, 0);          // colours used
    putLE32(out, 0);          // important colours
}

// A pixel's colour as blue, green, red; black where it is transparent.
void putBgr(QByteArray &out, QRgb pixel)
{
    // Black matters for the icon: drawing with an AND mask and then an exclusive or leaves the
    // background as it was only where the colour is zero.
    const bool opaque = qAlpha(pixel) != 0;
    out.append(char(opaque ? qBlue(pixel) : 0));
    out.append(char(opaque ? qGreen(pixel) : 0));
    out.append(char(opaque ? qRed(pixel) : 0));
}

// Writes a Windows icon with a single 64x64 image: 24-bit colour plus a
// one-bit AND mask. Written by hand so the layout is exactly what we want.
bool writeIcon(const QImage &image, const QString &path)
{
    // The image must be 64 by 64, since the loops below read that square whatever its real size.
    const int size = IconSize;
    const int colourBytes = size * size * 3;  // 192 bytes a row, no padding needed
    const int maskRowBytes = size / 8;        // 8 bytes a row, already a multiple of 4
    const int maskBytes = maskRowBytes * size;
    const int headerBytes = 40;
    // That is 40 + 12288 + 512 = 12840 bytes. Behind the 22 bytes of the two icon headers, the
    // finished file has 12862.
    const int imageBytes = headerBytes + colourBytes + maskBytes;
    const int imageOffset = 6 + 16;

    QByteArray out;
    // ICONDIR
    putLE16(out, 0);  // reserved
    putLE16(out, 1);  // type: icon
    putLE16(out, 1);  // one image
    // ICONDIRENTRY
    out.append(char(size));  // width
    out.append(char(size));  // height
    out.append(char(0));     // colour count: not a palette image
    out.append(char(0));     // reserved
    putLE16(out, 1);         // planes
    putLE16(out, 24);        // bits per pixel
    // A reader finds the picture through these two values, so they must agree with what is
    // appended later: the length covers header, colours and mask together.
    putLE32(out, imageBytes);
    putLE32(out, imageOffset);
    Q_ASSERT(out.size() == imageOffset);

    // BITMAPINFOHEADER; the height counts colour and mask together.
    putInfoHeader(out, headerBytes, size, 2 * size, 24, 0 /* BI_RGB */, colourBytes + maskBytes, 0);

    // Colour pixels, bottom row first, blue-green-red. Transparent pixels
    // stay black.
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x)
            putBgr(out, image.pixel(x, y));
    }

    // AND mask, bottom row first, leftmost pixel in the top bit; a set bit
    // means transparent.
    for (int y = size - 1; y >= 0; --y) {
        for (int byte = 0; byte < maskRowBytes; ++byte) {
            // Eight pixels are gathered into one byte. Column 10 is byte 1, bit 2, so it sets 0x80
            // >> 2 = 0x20.
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (qAlpha(image.pixel(byte * 8 + bit, y)) == 0)
                    bits |= 0x80u >> bit;
            out.append(char(bits));
        }
    }

    // Unlike the assertion above, this check also runs in release builds, and it comes before the
    // file is opened, so a wrong layout does not touch an icon already there.
    if (out.size() != imageOffset + imageBytes)
        return fail(QStringLiteral("icon has the wrong size: %1 bytes").arg(out.size()));
    return writeFile(path, out);
}

// ---------------------------------------------------------------------------
// Banner for the main window
// ---------------------------------------------------------------------------

// A blocky cloud built from rows of pixel runs, drawn at the given scale.
void drawPixelCloud(QPainter &painter, int left, int top, int scale)
{
    static const CharMap cloud = {
        ".......WWWW.........",
        ".....WWWWWWWW.......",
        "...WWWWWWWWWWWWWW...",
        ".WWWWWWWWWWWWWWWWWW.",
        "WWWWWWWWWWWWWWWWWWWW",
        "SSWWWWWWWWWWWWWWWWSS",
        ".SSSSSSSSSSSSSSSSSS.",
    };
    const Palette palette = {{'W', qRgb(0xff, 0xff, 0xff)}, {'S', qRgb(0xd3, 0xe6, 0xf7)}};
    const QImage image = fromCharMap(cloud, palette);
    // Smooth scaling is not switched on for the painter, so a map character becomes a sharp block
    // of scale by scale pixels: the 20 by 7 map covers 40 by 14 at scale 2.
    painter.drawImage(QRect(left, top, image.width() * scale, image.height() * scale), image);
}

// Paints from back to front, so that a later layer covers an earlier one: sky, sun, clouds, hills,
// flowers, mascot, lettering. The pixel-art parts are set directly in the image and the rest goes
// through a painter on the same image. The lettering needs fonts, so a QGuiApplication must exist
// before the call.
QImage drawBanner(const QImage &mascot)
{
    const int width = 478, height = 96;
    // No fill is needed, since the sky loop sets the whole image.
    QImage image(width, height, QImage::Format_RGB32);

    // Sky: dithered bands from deep blue to a pale horizon.
    const std::vector<QRgb> sky = {qRgb(0x2f, 0x7f, 0xd8), qRgb(0x45, 0x96, 0xe4), qRgb(0x5f, 0xab, 0xee),
                                   qRgb(0x7e, 0xc0, 0xf4), qRgb(0xa0, 0xd4, 0xf8), qRgb(0xc4, 0xe7, 0xfb)};
    // Dividing by 74.0 spreads the bands over rows 0 to 74; further down t exceeds 1 and is
    // clamped to the palest band.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, ditheredBand(sky, y / 74.0, x, y));

    QPainter painter(&image);

    // Sun with a soft glow.
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The glow fades from alpha 200 to 0 at radius 34, the radius of the circle itself, so no rim
    // shows. Smoothing is switched off afterwards to give the sun's disc hard pixel edges.
    QRadialGradient glow(QPointF(430, 24), 34);
    glow.setColorAt(0.0, QColor(255, 250, 200, 200));
    glow.setColorAt(1.0, QColor(255, 250, 200, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(430, 24), 34, 34);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(QColor(0xff, 0xe8, 0x6a));
    painter.drawEllipse(QPoint(430, 24), 13, 13);
    painter.setBrush(QColor(0xff, 0xf6, 0xb8));
    painter.drawEllipse(QPoint(426, 20), 5, 5);

    // The arguments are left, top and scale, so the third cloud is half the size of the other two.
    drawPixelCloud(painter, 96, 8, 2);
    drawPixelCloud(painter, 398, 44, 2);
    drawPixelCloud(painter, 226, 2, 1);

    // Rolling hills, back to front, one pixel column at a time so the
    // edges stay crisp.
    const QRgb farHill = qRgb(0x86, 0xcf, 0x78), farHillTop = qRgb(0xa6, 0xe0, 0x8e);
    const QRgb nearHill = qRgb(0x4c, 0xa8, 0x4a), nearHillTop = qRgb(0x6c, 0xc4, 0x5a);
    const QRgb grass = qRgb(0x3a, 0x8e, 0x3c);
    for (int x = 0; x < width; ++x) {
        // The two sines add up to at most 10 either way, so the far hill starts between rows 60
        // and 80, and the near one, 82 plus or minus 8, between 74 and 90. Both stay within the 96
        // rows.
        const int far = int(std::lround(70 + 7 * std::sin(x / 38.0 + 0.6) + 3 * std::sin(x / 13.0)));
        for (int y = far; y < height; ++y)
            image.setPixel(x, y, y < far + 2 ? farHillTop : farHill);
        // The near hill overpaints the far one in the same column, so it has to come second.
        const int near = int(std::lround(82 + 6 * std::sin(x / 55.0 + 2.0) + 2 * std::sin(x / 17.0 + 1.0)));
        for (int y = near; y < height; ++y)
            image.setPixel(x, y, y < near + 2 ? nearHillTop : nearHill);
        // Grass tufts along the near hill.
        if ((x * 7) % 11 == 0 && near - 1 >= 0)
            image.setPixel(x, near - 1, nearHillTop);
        // As 5 and 13 share no factor, this picks every thirteenth column, just as the tufts above
        // stand in every eleventh. The dark dots then repeat every five rows.
        if ((x * 5) % 13 == 0)
            for (int y = near + 4; y < height; y += 5)
                image.setPixel(x, y, grass);
    }
    // A few flowers in the meadow.
    const QRgb flowerColours[] = {qRgb(0xff, 0xf0, 0x60), qRgb(0xff, 0xff, 0xff), qRgb(0xff, 0x8a, 0xa8)};
    for (int i = 0; i < 14; ++i) {
        // The flowers stand 33 columns apart plus a shift of 0 to 10 that breaks the even spacing.
        // The last one lands on 20 + 429 + 1 = 450, so its arms stay inside the width of 478.
        const int fx = 20 + i * 33 + (i * 17) % 11;
        const int fy = 90 + (i * 5) % 5;
        const QRgb colour = flowerColours[i % 3];
        image.setPixel(fx, fy, colour);
        image.setPixel(fx - 1, fy, colour);
        image.setPixel(fx + 1, fy, colour);
        image.setPixel(fx, fy - 1, colour);
        image.setPixel(fx, fy + 1, qRgb(0xe0, 0x9a, 0x20));
    }

    // The mascot peeks in on the left.
    painter.drawImage(QPoint(14, 16), mascot);

    // Title with a drop shadow, a thick dark outline and a warm gradient.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QString title = QStringLiteral("Quorvex!");
    QPainterPath titlePath;
    titlePath.addText(0, 0, titleFont(62), title);
    // The text is laid out at the origin first, to be measured. Its left edge need not be 0 and is
    // subtracted too: with a width of 200 and a left of 3, titleX is 272 - 100 - 3 = 169, and the
    // letters run from 172 to 372, centred on 272.
    const QRectF titleBounds = titlePath.boundingRect();
    const double titleX = 272 - titleBounds.width() / 2 - titleBounds.left();
    const double titleBaseline = 56;
    titlePath.translate(titleX, titleBaseline);

    const QColor titleOutline(0x1a, 0x27, 0x5c);
    painter.setBrush(Qt::NoBrush);
    // A stroke runs along the middle of the path, 3.5 pixels to either side. Shadow, outline and
    // fill must follow in this order: the fill hides the inner half of the outline and so keeps
    // the letters at their full thickness.
    painter.setPen(QPen(QColor(10, 20, 60, 110), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(titlePath.translated(3, 3));
    painter.setPen(QPen(titleOutline, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(titlePath);
    // The gradient uses image coordinates: it runs from row 16 to the baseline at row 56, and its
    // end colours carry on beyond.
    QLinearGradient titleFill(0, titleBaseline - 40, 0, titleBaseline);
    titleFill.setColorAt(0.0, QColor(0xff, 0xf4, 0x8a));
    titleFill.setColorAt(0.5, QColor(0xff, 0xd0, 0x3a));
    titleFill.setColorAt(1.0, QColor(0xff, 0x8c, 0x1a));
    painter.setPen(Qt::NoPen);
    painter.setBrush(titleFill);
    painter.drawPath(titlePath);
    // A thin shine along the top of the letters.
    painter.save();
    painter.setClipPath(titlePath);
    painter.setBrush(QColor(255, 255, 255, 90));
    // The letters moved down by 3, less the letters moved down by 6, leave strips up to 3 pixels
    // high near the upper edges, and the clip keeps them inside the letters. The restore lifts the
    // clip again; without it the subtitle would be cut away.
    painter.drawPath(titlePath.translated(0, 3).subtracted(titlePath.translated(0, 6)));
    painter.restore();

    // Subtitle in white with a dark green outline.
    const QString subtitle = QStringLiteral("First Generation Starter and Rival Editor");
    QPainterPath subtitlePath;
    subtitlePath.addText(0, 0, titleFont(17), subtitle);
    const QRectF subtitleBounds = subtitlePath.boundingRect();
    subtitlePath.translate(272 - subtitleBounds.width() / 2 - subtitleBounds.left(), 83);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x17, 0x3f, 0x1c), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(subtitlePath);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xff, 0xff));
    painter.drawPath(subtitlePath);

    // Painting has to end before the image is converted. The result has no alpha channel, as the
    // banner fills its whole rectangle.
    painter.end();
    return image.convertToFormat(QImage::Format_RGB888);
}

// ---------------------------------------------------------------------------
// Arrow that points at the selected entry
// ---------------------------------------------------------------------------

constexpr int ArrowTop = 7;
// Both rows belong to the arrow, which is therefore 25 - 7 + 1 = 19 rows high.
constexpr int ArrowBottom = 25;

QImage drawArrow()
{
    QImage image = blankImage(32, 32);
    const QRgb outline = qRgb(0x14, 0x5e, 0x1e);
    const QColor top(0x9c, 0xf0, 0x7e), bottom(0x2c, 0xa8, 0x3c);
    const QRgb shine = qRgb(0xd2, 0xfb, 0xb8);
    const int rows = ArrowBottom - ArrowTop;  // 18: the tip is two pixels wide
    for (int r = 0; r <= rows; ++r) {
        const int y = ArrowTop + r;
        // Half the width shrinks from 13 in the first row to 1 in the last, so the arrow points
        // down: row 0 spans columns 3 to 28, row 18 columns 15 and 16. The 12.0 keeps the division
        // from being cut to whole numbers.
        const int half = 1 + int(std::lround(12.0 * (rows - r) / rows));
        const int left = 16 - half, right = 15 + half;
        const double t = double(r) / rows;
        const QRgb fill = qRgb(int(top.red() + (bottom.red() - top.red()) * t),
                               int(top.green() + (bottom.green() - top.green()) * t),
                               int(top.blue() + (bottom.blue() - top.blue()) * t));
        for (int x = left; x <= right; ++x) {
            // The first row and the tip are outline throughout, which closes the triangle at both
            // ends.
            const bool edge = r == 0 || r == rows || x == left || x == right;
            image.setPixel(x, y, edge ? outline : fill);
        }
        // Shine along the left slope.
        if (r >= 2 && r <= rows - 5 && left + 2 < right - 1)
            image.setPixel(left + 2, y, shine);
    }
    // This is row 9, where the fill spans columns 5 to 26. The line starts where the slope's shine
    // begins, in column 6, and stops short of the right edge.
    for (int x = 6; x <= 24; ++x)
        image.setPixel(x, ArrowTop + 2, shine);
    return image;
}

// ---------------------------------------------------------------------------
// Menu bitmaps, 16x16
// ---------------------------------------------------------------------------

const Palette &menuPalette()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Upper and lower case are separate keys, and '.' cannot serve as one, because
    // fromCharMap skips it before looking anything up.
    static const Palette palette = {
        // green arrows
        {'D', qRgb(0x17, 0x5c, 0x1f)},
        {'G', qRgb(0x3c, 0xb8, 0x3c)},
        {'g', qRgb(0x9a, 0xe8, 0x86)},
        // folder
        {'O', qRgb(0x8a, 0x5a, 0x0a)},
        {'Y', qRgb(0xf7, 0xcc, 0x3c)},
        {'y', qRgb(0xdc, 0xa5, 0x1e)},
        {'L', qRgb(0xff, 0xe8, 0x8a)},
        // floppy disk
        {'K', qRgb(0x14, 0x1e, 0x44)},
        {'B', qRgb(0x2c, 0x4a, 0xa6)},
        {'b', qRgb(0x4a, 0x6e, 0xd0)},
        {'S', qRgb(0xc8, 0xcc, 0xd4)},
        {'s', qRgb(0x70, 0x76, 0x82)},
        {'W', qRgb(0xfa, 0xfa, 0xfa)},
        {'l', qRgb(0xa8, 0xb0, 0xc4)},
        // door
        {'F', qRgb(0x4a, 0x2c, 0x12)},
        {'R', qRgb(0x8e, 0x54, 0x24)},
        {'r', qRgb(0xb8, 0x76, 0x3a)},
        {'h', qRgb(0xd8, 0x9c, 0x5e)},
        {'N', qRgb(0x26, 0x22, 0x2e)},
        {'n', qRgb(0x3e, 0x3a, 0x4a)},
        {'A', qRgb(0xff, 0xd8, 0x40)},
        // information sign
        {'U', qRgb(0x0e, 0x3a, 0x8c)},
        {'u', qRgb(0x22, 0x6c, 0xd8)},
        {'v', qRgb(0x5a, 0x9c, 0xf0)},
        {'w', qRgb(0xff, 0xff, 0xff)},
    };
    return palette;
}

// A layer drawn only in arrow green, then outlined.
QImage arrowLayer(const CharMap &rows)
{
    // The outline is added while the arrow is alone on its layer; on the finished picture it would
    // trace the whole drawing instead. The map has to leave a free pixel around the arrow, or the
    // outline is cut off at the border.
    QImage layer = fromCharMap(rows, menuPalette());
    addOutline(layer, menuPalette().at('D'));
    return layer;
}

QImage drawOpenIcon()
{
    // Three layers give the depth: the folder's back, the outlined arrow, the front flap. The flap
    // covers the arrow's last row, 9, and the outline below it, so the arrow seems to stand in the
    // folder.
    QImage image = fromCharMap({
        "................",
        "................",
        "................",
        "................",
        "................",
        ".OOOO...........",
        "OLLLLO..........",
        "OYYYYYOOOOOOOO..",
        "OYyyyyyyyyyyyO..",
        "OYy.............",
        "OYy.............",
        "OYy.............",
        "OYy.............",
        "OYy.............",
        "OOy.............",
        ".OOOOOOOOOOOO...",
    }, menuPalette());
    // The arrow climbs out of the folder and bends to the right.
    stamp(image, arrowLayer({
        "................",
        "..........g.....",
        "..........gG....",
        "......ggggGGG...",
        ".....gGGGGGGGG..",
        ".....gG...GGG...",
        ".....gG...GG....",
        ".....gG...G.....",
        ".....gG.........",
        ".....gG.........",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
    }));
    // Front flap of the open folder, in front of the arrow.
    stamp(image, fromCharMap({
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "...OOOOOOOOOOOOO",
        "..OLLLLLLLLLLLLO",
        "..OYYYYYYYYYYYO.",
        ".OYYYYYYYYYYYYO.",
        ".OYYYYYYYYYYYO..",
        "OYyyyyyyyyyyyO..",
        "OOOOOOOOOOOOO...",
    }, menuPalette()));
    return image;
}

QImage drawSaveIcon()
{
    // The disk's outline is part of the map, so no layer is needed. Of the four corners just the
    // top right one is clear, and checkBmp demands at least one: filling it in would make the run
    // fail.
    return fromCharMap({
        "KKKKKKKKKKKKKK..",
        "KbBSSSSSSSSSBBK.",
        "KbBSSSSSSssSBBBK",
        "KbBSSSSSSssSBBBK",
        "KbBSSSSSSssSBBBK",
        "KbBsSSSSSSSSBBBK",
        "KbBBssssssssBBBK",
        "KbBBBBBBBBBBBBBK",
        "KbBWWWWWWWWWWBBK",
        "KbBWWWWWWWWWWBBK",
        "KbBWllllllllWBBK",
        "KbBWWWWWWWWWWBBK",
        "KbBWllllllllWBBK",
        "KbBWWWWWWWWWWBBK",
        "KBBWWWWWWWWWWBBK",
        "KKKKKKKKKKKKKKKK",
    }, menuPalette());
}

// Stamps an arrow over the door map. Its tip lies in column 9, within the dark inside of the
// doorway, which spans columns 6 to 10, and its own outline sets it off from the frame it crosses.
QImage drawQuitIcon()
{
    // A dark doorway; the door has swung open towards us on the right.
    QImage image = fromCharMap({
        ".....FFFFFFF..RR",
        ".....FNNNNNFRRhR",
        ".....FNnnnNFRrhR",
        ".....FNnnnNFRrhR",
        ".....FNnnnNFRrhR",
        ".....FNnnnNFRrhR",
        ".....FNnnnNFRrhR",
        ".....FNnnnNFRrAR",
        ".....FNnnnNFRrAR",
        ".....FNnnnNFRrhR",
        ".....FNnnnNFRrhR",
        ".....FNnnnNFRrhR",
        ".....FNnnnNFRrhR",
        ".....FNnnnNFRrhR",
        ".....FNNNNNFRRhR",
        "....FFFFFFFFF.RR",
    }, menuPalette());
    // The arrow walks in through the doorway.
    stamp(image, arrowLayer({
        "................",
        "................",
        "................",
        "................",
        "................",
        "......G.........",
        "......GG........",
        ".gggggGGG.......",
        ".GGGGGGGGG......",
        ".GGGGGGGG.......",
        "......GG........",
        "......G.........",
        "................",
        "................",
        "................",
        "................",
    }));
    return image;
}

QImage drawAboutIcon()
{
    // One map is enough, as the sign's rim and letter are drawn in it. The lighter v gives way to
    // the darker u towards the lower right, which makes the disc look rounded.
    return fromCharMap({
        ".....UUUUUU.....",
        "...UUvvvvvvUU...",
        "..UvvvvvvvvvvU..",
        ".UvvvvvwwvvvvuU.",
        ".UvvvvvwwvvvuuU.",
        "UvvvvvvvvvvuuuuU",
        "UvvvvvwwwvvuuuuU",
        "UvvvvvvwwvuuuuuU",
        "UvvvvvvwwuuuuuuU",
        "UvvvvvvwwuuuuuuU",
        "UvvvvvvwwuuuuuuU",
        ".UvvvvwwwwuuuuU.",
        ".UvvuuuuuuuuuuU.",
        "..UuuuuuuuuuuU..",
        "...UUuuuuuuUU...",
        ".....UUUUUU.....",
    }, menuPalette());
}

// Writes a 32-bit BMP with an alpha channel: BITMAPV4HEADER, BI_BITFIELDS
// with explicit red, green, blue and alpha masks, bottom row first.
bool writeBmp32(const QImage &source, const QString &path)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width(), height = image.height();
    const std::uint32_t fileHeaderBytes = 14, infoHeaderBytes = 108;
    // Four bytes a pixel make a row's length a multiple of four, so no padding is needed. A 16 by
    // 16 picture takes 1024 bytes, starts at 14 + 108 = 122 and gives a file of 1146.
    const std::uint32_t pixelBytes = std::uint32_t(width * height * 4);
    const std::uint32_t pixelOffset = fileHeaderBytes + infoHeaderBytes;

    QByteArray out;
    // BITMAPFILEHEADER
    out.append("BM", 2);
    putLE32(out, pixelOffset + pixelBytes);
    putLE16(out, 0);
    putLE16(out, 0);
    putLE32(out, pixelOffset);
    // BITMAPV4HEADER
    putInfoHeader(out, infoHeaderBytes, std::uint32_t(width), std::uint32_t(height), 32, 3 /* BI_BITFIELDS */,
                  pixelBytes, 2835 /* 72 dpi */);
    // The bytes blue, green, red, alpha, read as one little-endian number, have alpha at the top
    // and blue at the bottom. The masks must match the order in which the loop below appends the
    // bytes.
    putLE32(out, 0x00FF0000);  // red mask
    putLE32(out, 0x0000FF00);  // green mask
    putLE32(out, 0x000000FF);  // blue mask
    putLE32(out, 0xFF000000);  // alpha mask
    out.append("BGRs", 4);     // LCS_sRGB, stored little-endian
    // Twelve zeros of four bytes complete the header: 40, plus 16 for the masks, 4 for the colour
    // space and 48 here, make 108.
    for (int i = 0; i < 9 + 3; ++i)  // colour space end points and gamma: unused
        putLE32(out, 0);
    Q_ASSERT(std::uint32_t(out.size()) == pixelOffset);

    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            putBgr(out, pixel);
            out.append(char(qAlpha(pixel)));
        }
    }
    return writeFile(path, out);
}

// ---------------------------------------------------------------------------
// Picture for the About box
// ---------------------------------------------------------------------------

QImage drawAboutPicture()
{
    // The scene is layered from back to front, so the order of the blocks below matters. The frame
    // comes last, because it clears the corners and covers the border whatever was painted there.
    const int width = 93, height = 124;
    QImage image = blankImage(width, height);

    // Evening sky, dithered from night blue down to a warm horizon.
    const std::vector<QRgb> sky = {qRgb(0x1c, 0x1f, 0x4f), qRgb(0x2c, 0x33, 0x7a), qRgb(0x4a, 0x4f, 0xa0),
                                   qRgb(0x82, 0x64, 0xae), qRgb(0xd0, 0x7a, 0x9a), qRgb(0xf4, 0xa8, 0x78),
                                   qRgb(0xfc, 0xd8, 0x8c)};
    // The sky ends above this row. The mountains run down to row 83 and the hills begin at row 81
    // at the latest, so no clear gap is left between them.
    const int horizon = 74;
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, ditheredBand(sky, double(y) / horizon, x, y));

    // Stars.
    const QRgb star = qRgb(0xff, 0xf6, 0xd8);
    const int stars[][2] = {{9, 8}, {24, 15}, {41, 6}, {57, 13}, {72, 7}, {84, 18}, {15, 27}, {66, 26},
                            {35, 22}, {79, 33}, {6, 40}, {50, 31}};
    for (const auto &s : stars)
        image.setPixel(s[0], s[1], star);
    // Two bright twinkling ones.
    for (const auto &s : {std::pair{24, 15}, std::pair{72, 7}}) {
        // Four dimmer arms turn the star into a plus. The two positions repeat entries of the
        // table above, so they have to be changed in both places.
        image.setPixel(s.first - 1, s.second, qRgb(0xc8, 0xc0, 0xe8));
        image.setPixel(s.first + 1, s.second, qRgb(0xc8, 0xc0, 0xe8));
        image.setPixel(s.first, s.second - 1, qRgb(0xc8, 0xc0, 0xe8));
        image.setPixel(s.first, s.second + 1, qRgb(0xc8, 0xc0, 0xe8));
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);

    // The sun setting between the mountains.
    painter.setBrush(QColor(0xff, 0xe2, 0x7a));
    // The sun's centre is on row 66. In column 62 the ridge also starts at 44 + 22 = 66, and the
    // mountains are painted later, so they hide the lower half.
    painter.drawEllipse(QPoint(62, horizon - 8), 10, 10);
    painter.setBrush(QColor(0xff, 0xf2, 0xb4));
    painter.drawEllipse(QPoint(59, horizon - 11), 4, 4);

    // Far mountains with snowy tops.
    const QRgb mountain = qRgb(0x5a, 0x4c, 0x8e), mountainShade = qRgb(0x46, 0x3a, 0x74);
    const QRgb snow = qRgb(0xf0, 0xea, 0xff);
    struct Peak { int x, top; };
    const Peak peaks[] = {{12, 46}, {38, 57}, {84, 44}};
    for (int x = 0; x < width; ++x) {
        int ridge = horizon + 10;
        // The peaks have slopes of 45 degrees, and the smallest row is the highest point. Column
        // 20 gives 46 + 8 = 54, 57 + 18 = 75 and 44 + 64 = 108, so the first peak forms the ridge
        // at 54.
        for (const Peak &p : peaks)
            ridge = std::min(ridge, p.top + std::abs(x - p.x));
        for (int y = ridge; y < horizon + 10; ++y) {
            QRgb colour = mountain;
            // Columns to the right of the peak that forms the ridge take the darker colour, which
            // gives a mountain a light and a dark side.
            for (const Peak &p : peaks)
                if (x > p.x && p.top + std::abs(x - p.x) == ridge)
                    colour = mountainShade;
            // The snow is 4 pixels deep where x % 3 is 1 and 3 deep elsewhere, for a ragged lower
            // edge. The limit on the ridge leaves the middle peak, whose top is at 57, bare.
            if (y < ridge + 4 && y - ridge < 4 - std::abs(x % 3 - 1) && ridge < 56)
                colour = snow;
            image.setPixel(x, y, colour);
        }
    }

    // Rolling green hills and the meadow.
    const QRgb hill = qRgb(0x3a, 0x8c, 0x4c), hillTop = qRgb(0x52, 0xa8, 0x58);
    const QRgb meadow = qRgb(0x5c, 0xbc, 0x4e), meadowTop = qRgb(0x86, 0xd6, 0x62);
    const QRgb meadowDark = qRgb(0x44, 0x9e, 0x42);
    for (int x = 0; x < width; ++x) {
        const int hillY = int(std::lround(77 + 4 * std::sin(x / 11.0 + 1.0)));
        for (int y = hillY; y < height; ++y)
            image.setPixel(x, y, y < hillY + 2 ? hillTop : hill);
        // The meadow starts between rows 85 and 91, below the hill's top at 73 to 81, so a strip
        // of hill stays visible in every column.
        const int meadowY = int(std::lround(88 + 3 * std::sin(x / 15.0 + 3.0)));
        for (int y = meadowY; y < height; ++y) {
            QRgb colour = y < meadowY + 2 ? meadowTop : meadow;
            // The remainder picks one pixel in 23 along a row, shifted from row to row, a scatter
            // that comes out the same on every run. The row limit keeps it off the light upper
            // edge.
            if (y > meadowY + 4 && (x * 3 + y * 7) % 23 == 0)
                colour = meadowDark;
            image.setPixel(x, y, colour);
        }
    }

    // A small tree on the hill.
    painter.setBrush(QColor(0x6a, 0x44, 0x22));
    // Eight rows from 72 end at 79, right above the hill, which starts on row 80 in these two
    // columns. The crown is drawn afterwards and hides the trunk's upper end.
    painter.drawRect(15, 72, 2, 8);
    painter.setBrush(QColor(0x2a, 0x6e, 0x3c));
    painter.drawEllipse(QPoint(16, 68), 6, 6);
    painter.setBrush(QColor(0x3c, 0x8a, 0x48));
    painter.drawEllipse(QPoint(14, 66), 3, 3);

    // The capsule ball resting in the grass.
    const QPoint centre(46, 98);
    const int radius = 17;
    painter.setBrush(QColor(0x2e, 0x7a, 0x36));
    // The flat shadow is centred on row 114, near the ball's bottom, and has to be drawn before
    // the ball, which covers its upper part.
    painter.drawEllipse(QPoint(centre.x() + 2, centre.y() + radius - 1), radius - 1, 3);
    painter.setBrush(QColor(0x20, 0x20, 0x26));
    // This dark disc stays visible as a rim, since the halves have a radius of 15 against its 17,
    // and as the band between them: the clips end at row 96 and begin at row 100, which leaves
    // rows 97 to 99 dark.
    painter.drawEllipse(centre, radius, radius);
    painter.save();
    painter.setClipRect(0, 0, width, centre.y() - 1);
    painter.setBrush(QColor(0xe2, 0x3a, 0x32));
    painter.drawEllipse(centre, radius - 2, radius - 2);
    painter.setBrush(QColor(0xb8, 0x26, 0x24));
    painter.drawChord(QRect(centre.x() - radius + 2, centre.y() - radius + 2, 2 * radius - 4, 2 * radius - 4),
                      -90 * 16, 90 * 16);
    painter.restore();
    painter.save();
    painter.setClipRect(0, centre.y() + 2, width, height);
    painter.setBrush(QColor(0xf4, 0xf4, 0xf4));
    painter.drawEllipse(centre, radius - 2, radius - 2);
    painter.setBrush(QColor(0xc8, 0xcc, 0xd8));
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. Starting at
    // -90 and going on for 90 shades the lower right of the pale half.
    painter.drawChord(QRect(centre.x() - radius + 2, centre.y() - radius + 2, 2 * radius - 4, 2 * radius - 4),
                      -90 * 16, 90 * 16);
    painter.restore();
    painter.setBrush(QColor(0xff, 0x9a, 0x8c));
    painter.drawRect(centre.x() - 9, centre.y() - 12, 3, 2);
    painter.drawRect(centre.x() - 11, centre.y() - 10, 2, 3);
    painter.setBrush(QColor(0x20, 0x20, 0x26));
    // The button is made of discs with radii 6, 4 and 2, drawn from large to small, the last one a
    // pixel to the lower right as its shade.
    painter.drawEllipse(centre, 6, 6);
    painter.setBrush(QColor(0xf4, 0xf4, 0xf4));
    painter.drawEllipse(centre, 4, 4);
    painter.setBrush(QColor(0xc8, 0xcc, 0xd8));
    painter.drawEllipse(centre + QPoint(1, 1), 2, 2);

    // Flowers in the meadow.
    const QRgb petals[] = {qRgb(0xff, 0xf0, 0x60), qRgb(0xff, 0xff, 0xff), qRgb(0xff, 0x8a, 0xb0)};
    const int flowers[][2] = {{8, 100}, {20, 112}, {75, 96}, {84, 113}, {68, 118}, {12, 119}};
    for (int i = 0; i < 6; ++i) {
        const int fx = flowers[i][0], fy = flowers[i][1];
        const QRgb colour = petals[i % 3];
        image.setPixel(fx - 1, fy, colour);
        image.setPixel(fx + 1, fy, colour);
        image.setPixel(fx, fy - 1, colour);
        image.setPixel(fx, fy + 1, colour);
        image.setPixel(fx, fy, qRgb(0xe8, 0x90, 0x20));
    }
    // The painter has to let go of the image before it is copied and changed pixel by pixel.
    painter.end();

    // Rounded frame: transparent corners and a dark border.
    const QRgb border = qRgb(0x20, 0x22, 0x3a);
    const double cornerRadius = 7.0;
    auto insideFrame = [&](int x, int y) {
        // The pixel's centre is pulled to the nearest point of a rectangle inset by the corner
        // radius, and the distance to that point decides. Pixel (0, 0) is 6.5 off both ways, 84.5
        // in squares against 49, and is cut off; pixel (2, 2) gives 40.5 and stays.
        const double cx = std::clamp(double(x) + 0.5, cornerRadius, width - cornerRadius);
        const double cy = std::clamp(double(y) + 0.5, cornerRadius, height - cornerRadius);
        return sq(x + 0.5 - cx) + sq(y + 0.5 - cy) <= sq(cornerRadius);
    };
    const QImage painted = image.copy();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!insideFrame(x, y)) {
                image.setPixel(x, y, Transparent);
                continue;
            }
            bool edge = false;
            // As with the mascot's outline, points one and two steps away in four directions are
            // tested. The image's own edge counts as outside, so the border is two pixels thick
            // along the straight sides as well.
            for (int d = 1; d <= 2 && !edge; ++d)
                edge = !insideFrame(x - d, y) || !insideFrame(x + d, y) || !insideFrame(x, y - d)
                    || !insideFrame(x, y + d) || x < d || y < d || x >= width - d || y >= height - d;
            if (edge)
                image.setPixel(x, y, border);
            else
                image.setPixel(x, y, painted.pixel(x, y));
        }
    }
    return image;
}

// ---------------------------------------------------------------------------
// Previews
// ---------------------------------------------------------------------------

QImage enlarged(const QImage &image, int scale)
{
    QImage out(image.width() * scale, image.height() * scale, QImage::Format_ARGB32);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&out);
    // A square covers two source pixels each way and is never smaller than 4: scale 2 gives 4,
    // scale 16 gives 32. The squares fill the whole image, which was created without a fill.
    const int cell = std::max(4, scale * 2);
    for (int y = 0; y < out.height(); y += cell)
        for (int x = 0; x < out.width(); x += cell)
            painter.fillRect(x, y, cell, cell, ((x + y) / cell) % 2 ? QColor(0xcc, 0xcc, 0xcc) : QColor(0xf4, 0xf4, 0xf4));
    painter.drawImage(out.rect(), source);
    return out;
}

// Must run after the pictures are written, since it works from the files and not from the images
// in memory. The first picture that cannot be loaded or saved ends it.
bool writePreviews(const QString &pictureDir, const QString &previewDir)
{
    // Missing parent folders are made too. The result is not looked at here; if the folder cannot
    // be made, the first save fails and reports it.
    QDir().mkpath(previewDir);
    const struct { const char *name; int scale; } pictures[] = {
        {"banner.png", 2},  {"arrow.png", 10}, {"open.bmp", 16},        {"save.bmp", 16},
        {"quit.bmp", 16},   {"about.bmp", 16}, {"aboutpicture.png", 4}, {"quorvex.ico", 8},
        {"quorvex.png", 8},
    };
    for (const auto &picture : pictures) {
        // Loading the icon needs Qt's ICO image plugin; without it the image is null and the run
        // fails here.
        const QImage image(QDir(pictureDir).filePath(QLatin1String(picture.name)));
        if (image.isNull())
            return fail(QStringLiteral("cannot load %1 back").arg(QLatin1String(picture.name)));
        // The extension is kept in the name: quorvex.ico becomes quorvex-ico.png and quorvex.png
        // becomes quorvex-png.png, so neither preview overwrites the other.
        const QString name = QString::fromLatin1(picture.name).replace(QLatin1Char('.'), QLatin1Char('-')) + QStringLiteral(".png");
        if (!savePng(enlarged(image, picture.scale), QDir(previewDir).filePath(name)))
            return false;
    }
    return true;
}

// Loads a menu bitmap back and makes sure Qt sees its transparency.
bool checkBmp(const QString &path)
{
    const QImage image(path);
    if (image.isNull() || image.size() != QSize(16, 16))
        return fail(QStringLiteral("%1 does not load back as 16x16").arg(path));
    if (!image.hasAlphaChannel())
        return fail(QStringLiteral("%1 loads back without alpha").arg(path));
    // This fails only if all four corners are opaque; one clear corner is enough.
    if (qAlpha(image.pixel(0, 0)) != 0 && qAlpha(image.pixel(15, 0)) != 0
        && qAlpha(image.pixel(0, 15)) != 0 && qAlpha(image.pixel(15, 15)) != 0)
        return fail(QStringLiteral("%1 has no transparent corner").arg(path));
    return true;
}

}  // namespace

// Exits with 2 for wrong arguments, 1 for a failure and 0 on success. The platform variable is set
// before QGuiApplication is constructed, because that is when Qt reads it, and a value already in
// the environment is kept.
int main(int argc, char *argv[])
{
    // No window is ever shown; the offscreen platform is enough for fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = app.arguments().mid(1);
    QString previewDir;
    const int previewIndex = int(args.indexOf(QStringLiteral("--preview")));
    if (previewIndex >= 0) {
        if (previewIndex + 1 >= args.size()) {
            std::fprintf(stderr, "usage: drawpictures OUTDIR [--preview PREVIEWDIR]\n");
            return 2;
        }
        previewDir = args.at(previewIndex + 1);
        // The option goes together with its value, so the output folder is what remains wherever
        // it stood: "--preview p out" and "out --preview p" both leave "out".
        args.remove(previewIndex, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: drawpictures OUTDIR [--preview PREVIEWDIR]\n");
        return 2;
    }
    const QDir out(args.front());
    // The output folder has to exist already, unlike the preview folder, which writePreviews
    // makes.
    if (!out.exists()) {
        fail(QStringLiteral("%1 does not exist").arg(args.front()));
        return 1;
    }
    auto path = [&](const char *name) { return out.filePath(QLatin1String(name)); };

    const QImage mascot = drawMascot();
    const int transparent = countTransparent(mascot);
    // Checked before the first file is written, so a changed head shape leaves the pictures in the
    // output folder as they were.
    if (transparent != IconTransparentPixels) {
        fail(QStringLiteral("the icon has %1 transparent pixels, it must have %2")
                 .arg(transparent)
                 .arg(IconTransparentPixels));
        return 1;
    }

    // The chain stops at the first failure: the pictures after it are neither drawn nor written,
    // while files written before it stay.
    bool ok = writeIcon(mascot, path("quorvex.ico"))
        && savePng(mascot, path("quorvex.png"))
        && savePng(drawBanner(mascot), path("banner.png"))
        && savePng(drawArrow(), path("arrow.png"))
        && writeBmp32(drawOpenIcon(), path("open.bmp"))
        && writeBmp32(drawSaveIcon(), path("save.bmp"))
        && writeBmp32(drawQuitIcon(), path("quit.bmp"))
        && writeBmp32(drawAboutIcon(), path("about.bmp"))
        && savePng(drawAboutPicture(), path("aboutpicture.png"));

    // After a failure the && skips the checks, so a bitmap that was not written in this run is not
    // examined.
    for (const char *name : {"open.bmp", "save.bmp", "quit.bmp", "about.bmp"})
        ok = ok && checkBmp(path(name));

    if (ok && !previewDir.isEmpty())
        ok = writePreviews(out.path(), previewDir);
    return ok ? 0 : 1;
}
