// Draws the window's artwork (the two skins, the eight button strips, the icon and its copies at the
// desktop theme's sizes) into a folder: PNG files for the Qt window, and the same pictures as 24-bit
// BMP files and one .ico for the Windows resources. scripts/draw-artwork runs it to refresh res/bitmaps/.
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/dialog_layout.hpp"
#include "program_version.hpp"

namespace {

using namespace plimo;

// Holds one set of colours per window state. DrawSkin, DrawIcon, DrawCaptionButton and
// DrawTitleButton read every state-dependent colour from the palette they are given, so the active
// and inactive pictures differ only in these values.
struct Palette {
  QColor bandTop;
  QColor bandBottom;
  QColor bandHighlight;
  QColor bandEdge;
  QColor titleText;
  QColor titleShadow;
  QColor border;
  QColor fieldFrame;
  QColor buttonTop;
  QColor buttonBottom;
  QColor buttonEdge;
  QColor caption;
  QColor hoverCaption;
  QColor iconArrow;
};

// Aggregate initialization fills the fields in declaration order, so these fourteen colours map
// one by one onto bandTop through iconArrow. Inserting a field in Palette shifts every colour
// after it.
const Palette kActive{QColor(0x58, 0xbe, 0x65), QColor(0x2e, 0x94, 0x3f), QColor(0x86, 0xd4, 0x90),
                      QColor(0x22, 0x74, 0x31), QColor(Qt::white),        QColor(0x1d, 0x66, 0x29),
                      QColor(0x2a, 0x80, 0x38), QColor(0x9d, 0xc4, 0xa3), QColor(0x4f, 0xbc, 0x5d),
                      QColor(0x2b, 0x8c, 0x3a), QColor(0x22, 0x70, 0x2e), QColor(Qt::white),
                      QColor(0xff, 0xe3, 0x4d), QColor(0xff, 0xe3, 0x4d)};

// Follows the same field order as kActive. It is used only for the files ending in -inactive.
const Palette kInactive{QColor(0xc9, 0xcb, 0xc9), QColor(0xa5, 0xa8, 0xa5), QColor(0xdc, 0xde, 0xdc),
                        QColor(0x8e, 0x91, 0x8e), QColor(0xf8, 0xf8, 0xf8), QColor(0x86, 0x89, 0x86),
                        QColor(0x9b, 0x9e, 0x9b), QColor(0xbd, 0xc0, 0xbd), QColor(0xbd, 0xbf, 0xbd),
                        QColor(0x98, 0x9b, 0x98), QColor(0x86, 0x89, 0x86), QColor(0xfb, 0xfb, 0xfb),
                        QColor(0xd9, 0xdb, 0xd9), QColor(0xe4, 0xe6, 0xe4)};

// These colours are shared by both skins and do not change with the window state.
const QColor kBody(0xf4, 0xf6, 0xf4);
const QColor kFooter(0xea, 0xee, 0xea);
const QColor kHairline(0xdb, 0xe2, 0xdb);
const QColor kLabel(0x38, 0x3e, 0x38);
const QColor kFootnote(0x8a, 0x93, 0x8a);
// The skins are RGB32 and carry no alpha, so DrawSkin marks the pixels cut from the rounded
// corners with this exact colour instead of with transparency.
const QColor kCorner(255, 0, 255);

// Sizes are given in pixels rather than points, so the text has the same size in the image
// whatever the screen's resolution. If the named family is missing, Qt substitutes another.
QFont Font(int pixels, QFont::Weight weight) {
  QFont font("NanumGothic");
  font.setPixelSize(pixels);
  font.setWeight(weight);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// Draws on a 32-unit grid scaled to the area's width, so one set of shapes serves both the
// 16-pixel title icon and the 256-pixel file icon. At width 16 one unit is 0.5 pixel and the page
// starts at (4, 2.5). Only the width sets the scale, so the area is taken to be square.
void DrawIcon(QPainter& painter, const QRectF& area, const Palette& palette) {
  const qreal unit = area.width() / 32.0;
  QLinearGradient fill(area.topLeft(), area.bottomLeft());
  fill.setColorAt(0, palette.buttonTop);
  fill.setColorAt(1, palette.buttonBottom);
  painter.setPen(QPen(palette.buttonEdge, unit));
  painter.setBrush(fill);
  // The outline is inset by half a pen width so the stroke stays inside the area instead of being
  // cut off at its edges.
  painter.drawRoundedRect(area.adjusted(unit / 2, unit / 2, -unit / 2, -unit / 2), 7 * unit, 7 * unit);
  // A page with a downward arrow: the blog, brought home.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  const QPointF origin = area.topLeft();
  painter.drawRoundedRect(QRectF(origin + QPointF(8 * unit, 5 * unit), QSizeF(16 * unit, 15 * unit)),
                          2 * unit, 2 * unit);
  painter.setBrush(palette.buttonBottom);
  // Three text lines on the page, 3.5 units apart, with their tops at 8, 11.5 and 15 units.
  for (int line = 0; line < 3; ++line)
    painter.drawRect(
        QRectF(origin + QPointF(11 * unit, (8 + 3.5 * line) * unit), QSizeF(10 * unit, 1.6 * unit)));
  // The arrow's shaft starts at 18 units, inside the page, which ends at 20, and its tip reaches
  // 28.5 units. It is outlined in the edge colour so it stands apart from the page beneath it.
  painter.setBrush(palette.iconArrow);
  QPainterPath arrow;
  arrow.moveTo(origin + QPointF(13 * unit, 18 * unit));
  arrow.lineTo(origin + QPointF(19 * unit, 18 * unit));
  arrow.lineTo(origin + QPointF(19 * unit, 22 * unit));
  arrow.lineTo(origin + QPointF(23 * unit, 22 * unit));
  arrow.lineTo(origin + QPointF(16 * unit, 28.5 * unit));
  arrow.lineTo(origin + QPointF(9 * unit, 22 * unit));
  arrow.lineTo(origin + QPointF(13 * unit, 22 * unit));
  arrow.closeSubpath();
  painter.setPen(QPen(palette.buttonEdge, unit));
  painter.drawPath(arrow);
}

// Paints the whole window background at skin::kWindowSize in this order: body, title band, icon,
// title, field frames, rules, footer, border. Later strokes lie on top of earlier ones. Buttons
// are not drawn here; DrawStrip cuts the ground under each button out of this image.
QImage DrawSkin(const Palette& palette) {
  const int width = skin::kWindowSize.width();
  const int height = skin::kWindowSize.height();
  QImage image(skin::kWindowSize, QImage::Format_RGB32);
  image.fill(kBody);
  QPainter painter(&image);

  QLinearGradient band(0, 0, 0, skin::kTitleBandHeight);
  band.setColorAt(0, palette.bandTop);
  band.setColorAt(1, palette.bandBottom);
  painter.fillRect(0, 0, width, skin::kTitleBandHeight, band);
  // A one-pixel highlight on row 1 and a dark edge on the band's last row frame the gradient.
  painter.fillRect(0, 1, width, 1, palette.bandHighlight);
  painter.fillRect(0, skin::kTitleBandHeight - 1, width, 1, palette.bandEdge);

  // Antialiasing is on only for the icon; restore undoes it, so the rectangles and text after it
  // stay pixel-sharp.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  DrawIcon(painter, QRectF(7, 6, 16, 16), palette);
  painter.restore();

  const QString title = QString::fromUtf8("Plimo 블로그 백업 프로그램");
  painter.setFont(Font(13, QFont::Bold));
  const QRect titleArea(29, 0, 260, skin::kTitleBandHeight);
  // The shadow copy is drawn one pixel lower first, and the title is drawn over it.
  painter.setPen(palette.titleShadow);
  painter.drawText(titleArea.translated(0, 1), Qt::AlignLeft | Qt::AlignVCenter, title);
  painter.setPen(palette.titleText);
  painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter, title);

  // The two field frames with their captions.
  painter.setFont(Font(12, QFont::Bold));
  painter.setPen(kLabel);
  // Each caption is right-aligned in a 62-pixel box that ends 8 pixels left of its frame (left -
  // 70 + 62).
  for (const auto& [frame, caption] : {std::pair{skin::kBlogIdFrame, QString::fromUtf8("아이디")},
                                       std::pair{skin::kPasswordFrame, QString::fromUtf8("비밀번호")}}) {
    // The one-pixel outline comes from filling a rectangle one pixel larger on each side, then the
    // white inside over it, then a light line along the top.
    painter.fillRect(frame.adjusted(-1, -1, 1, 1), palette.fieldFrame);
    painter.fillRect(frame, Qt::white);
    painter.fillRect(frame.left(), frame.top(), frame.width(), 1, QColor(0xe6, 0xea, 0xe6));
    const QRect captionArea(frame.left() - 70, frame.top(), 62, frame.height());
    painter.drawText(captionArea, Qt::AlignRight | Qt::AlignVCenter, caption);
  }
  painter.setFont(Font(11, QFont::Normal));
  painter.setPen(kFootnote);
  painter.drawText(QRect(20, 38, 312, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("백업할 블로그의 아이디와 비밀번호를 입력하세요."));

  // The rules and the footer sit on fixed pixel rows rather than skin constants, so they stay put
  // if the field frames or the window size change.
  painter.fillRect(16, 93, width - 32, 1, kHairline);
  painter.fillRect(16, 152, width - 32, 1, kHairline);

  const int footerTop = 186;
  painter.fillRect(0, footerTop, width, height - footerTop, kFooter);
  painter.fillRect(0, footerTop, width, 1, kHairline);
  painter.setFont(Font(11, QFont::Normal));
  // PLIMO_VERSION is joined to the literal at compile time, so it has to expand to a string
  // literal.
  painter.drawText(QRect(16, footerTop + 1, width - 32, height - footerTop - 2),
                   Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8("v" PLIMO_VERSION " · By Quelm"));

  painter.setPen(palette.border);
  painter.setBrush(Qt::NoBrush);
  // With a one-pixel pen, drawRect outlines x to x+w and y to y+h, so this box reaches the last
  // column and the last row exactly. The two lines carry the side borders up through the title
  // band, whose top row gets no border.
  painter.drawRect(0, skin::kTitleBandHeight - 1, width - 1, height - skin::kTitleBandHeight);
  painter.drawLine(0, 0, 0, skin::kTitleBandHeight);
  painter.drawLine(width - 1, 0, width - 1, skin::kTitleBandHeight);
  painter.end();

  // Rounds the corners: the pixel inside each cut takes the border colour.
  for (const QPoint point :
       {QPoint(1, 1), QPoint(width - 2, 1), QPoint(1, height - 2), QPoint(width - 2, height - 2)})
    image.setPixelColor(point, point.y() == 1 ? palette.bandEdge : palette.border);
  // These cuts use fixed coordinates, unlike the pass above, so they line up with the inner corner
  // pixels only while the window is 352 by 208.
  for (const QPoint point :
       {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(350, 0), QPoint(351, 0), QPoint(351, 1),
        QPoint(0, 206), QPoint(0, 207), QPoint(1, 207), QPoint(350, 207), QPoint(351, 207), QPoint(351, 206)})
    image.setPixelColor(point, kCorner);
  return image;
}

// The three button states, in the order DrawStrip lays them out from left to right.
enum class Picture { Normal, Pressed, Hover };
using DrawFace = std::function<void(QPainter&, const QRect&, Picture, const Palette&)>;

// A strip of three pictures on the piece of the skin that lies under the button.
QImage DrawStrip(const QImage& skinImage, QPoint position, QSize picture, const Palette& palette,
                 const DrawFace& drawFace) {
  // Lays three pictures side by side: with a 60-pixel-wide picture, Pressed starts at x = 60 and
  // Hover at x = 120.
  QImage image(picture.width() * 3, picture.height(), QImage::Format_RGB32);
  QPainter painter(&image);
  // Every face starts from the same piece of skin under the button, so antialiased edges blend
  // into the real background.
  const QImage ground = skinImage.copy(QRect(position, picture));
  int index = 0;
  for (const Picture kind : {Picture::Normal, Picture::Pressed, Picture::Hover}) {
    const QRect area(picture.width() * index++, 0, picture.width(), picture.height());
    painter.drawImage(area.topLeft(), ground);
    painter.save();
    // The clip keeps a face from spilling into its neighbour in the strip.
    painter.setClipRect(area);
    drawFace(painter, area, kind, palette);
    painter.restore();
  }
  return image;
}

// Pressed reverses the gradient, with the bottom colour on top and a slightly darkened top colour
// below. It also drops the white highlight line and moves the caption one pixel right and down.
// Hover changes only the caption colour.
void DrawCaptionButton(QPainter& painter, const QRect& area, Picture kind, const Palette& palette,
                       const QString& caption) {
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the one-pixel edge on pixel centres so it stays crisp.
  const QRectF body = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient fill(body.topLeft(), body.bottomLeft());
  fill.setColorAt(0, kind == Picture::Pressed ? palette.buttonBottom : palette.buttonTop);
  fill.setColorAt(1, kind == Picture::Pressed ? palette.buttonTop.darker(106) : palette.buttonBottom);
  painter.setPen(QPen(palette.buttonEdge, 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(body, 4, 4);
  if (kind != Picture::Pressed) {
    painter.setPen(QPen(QColor(255, 255, 255, 80), 1));
    painter.drawLine(QPointF(body.left() + 4, body.top() + 1), QPointF(body.right() - 4, body.top() + 1));
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setFont(Font(12, QFont::Bold));
  const QRect textArea = kind == Picture::Pressed ? area.translated(1, 1) : area;
  // A darker copy one pixel below the caption serves as its shadow.
  painter.setPen(palette.buttonEdge.darker(130));
  painter.drawText(textArea.translated(0, 1), Qt::AlignCenter, caption);
  painter.setPen(kind == Picture::Hover ? palette.hoverCaption : palette.caption);
  painter.drawText(textArea, Qt::AlignCenter, caption);
}

enum class Symbol { Minimize, Close };

// Draws a translucent rounded box over the title band, darker when pressed and lighter otherwise,
// holding a minimize bar or a close cross. Pressed shifts the symbol one pixel, as it does for
// caption buttons.
void DrawTitleButton(QPainter& painter, const QRect& area, Picture kind, const Palette& palette,
                     Symbol symbol) {
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF body = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(QColor(255, 255, 255, kind == Picture::Pressed ? 60 : 110), 1));
  painter.setBrush(kind == Picture::Pressed ? QColor(0, 0, 0, 45) : QColor(255, 255, 255, 35));
  painter.drawRoundedRect(body, 3, 3);
  const QColor ink = kind == Picture::Hover ? palette.hoverCaption : palette.caption;
  const QPointF shift = kind == Picture::Pressed ? QPointF(1, 1) : QPointF(0, 0);
  const QPointF corner = QPointF(area.topLeft()) + shift;
  if (symbol == Symbol::Minimize) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The bar is filled without antialiasing so its 7-by-2 pixels land whole, starting at (4, 9)
    // from the corner.
    painter.fillRect(QRectF(corner + QPointF(4, 9), QSizeF(7, 2)), ink);
  } else {
    painter.setPen(QPen(ink, 1.7, Qt::SolidLine, Qt::RoundCap));
    // The cross runs from 4.5 to 10.5 on both axes; the half-pixel ends centre the round-capped
    // strokes on pixels.
    painter.drawLine(corner + QPointF(4.5, 4.5), corner + QPointF(10.5, 10.5));
    painter.drawLine(corner + QPointF(10.5, 4.5), corner + QPointF(4.5, 10.5));
  }
}

// ARGB32 with a transparent fill leaves everything outside the rounded square see-through, unlike
// the opaque skins. The active palette is always used.
QImage DrawIconImage(int size) {
  QImage icon(size, size, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawIcon(painter, QRectF(0, 0, size, size), kActive);
  return icon;
}

// Reports the failing path on stderr and returns false, so a caller can keep going and collect one
// overall result.
bool SaveAs(const QImage& image, const QString& path, const char* format) {
  if (image.save(path, format)) return true;
  std::fprintf(stderr, "draw_artwork: cannot write %s\n", qPrintable(path));
  return false;
}

// The window's pictures: a PNG for Qt, and the same picture as an uncompressed 24-bit BMP, the form
// a resource script takes.
bool Save(const QImage& image, const QDir& folder, const QString& stem) {
  // && skips the BMP when the PNG fails. Converting to RGB888 first leaves no alpha channel for
  // the BMP.
  return SaveAs(image, folder.filePath(stem + ".png"), "PNG") &&
         SaveAs(image.convertToFormat(QImage::Format_RGB888), folder.filePath(stem + ".bmp"), "BMP");
}

// Appends the lowest size bytes of value, least significant first: value 256 with size 2 gives
// 0x00, 0x01. Bytes above size are dropped without any error.
void AppendLittleEndian(QByteArray& bytes, uint32_t value, int size) {
  for (int at = 0; at < size; ++at) bytes.append(static_cast<char>((value >> (8 * at)) & 0xff));
}

// One picture of an icon file: 32-bit BGRA rows bottom up, then the one-bit mask, which the alpha
// makes redundant but older readers still want (all zero: every pixel drawn).
QByteArray IconDib(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const int size = image.width();
  // Mask rows are padded to whole 32-bit words: a 16-pixel row needs 2 bytes but takes 4, and a
  // 48-pixel row takes 8.
  const int maskStride = ((size + 31) / 32) * 4;
  QByteArray bytes;
  // A 40-byte BITMAPINFOHEADER: size, width, doubled height, one plane and 32 bits. Six zero
  // fields follow for compression, image size, both resolutions and both colour counts.
  AppendLittleEndian(bytes, 40, 4);
  AppendLittleEndian(bytes, static_cast<uint32_t>(size), 4);
  AppendLittleEndian(bytes, static_cast<uint32_t>(2 * size), 4);  // colour rows and mask rows
  AppendLittleEndian(bytes, 1, 2);
  AppendLittleEndian(bytes, 32, 2);
  for (int field = 0; field < 6; ++field) AppendLittleEndian(bytes, 0, 4);
  // Rows go from the last scanline up. On a little-endian machine Format_ARGB32 keeps each pixel
  // as B, G, R, A in memory, the byte order the icon needs.
  for (int y = size - 1; y >= 0; --y)
    bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), 4 * size);
  bytes.append(QByteArray(maskStride * size, '\0'));
  return bytes;
}

// The icon file of the Windows program: the sizes the shell asks for, the largest as PNG as the
// format allows, the others as bitmaps that every reader knows.
bool SaveIconFile(const QString& path) {
  // Each header entry below takes its size from this array by index, so the pictures must be built
  // in this same order.
  const int sizes[] = {16, 24, 32, 48, 256};
  std::vector<QByteArray> pictures;
  for (const int size : sizes) {
    if (size < 256) {
      pictures.push_back(IconDib(DrawIconImage(size)));
      continue;
    }
    // Only the 256 entry is stored as a whole PNG file, not as a header and rows.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    DrawIconImage(size).save(&buffer, "PNG");
    pictures.push_back(png);
  }
  QByteArray file;
  AppendLittleEndian(file, 0, 2);
  AppendLittleEndian(file, 1, 2);  // an icon, not a cursor
  AppendLittleEndian(file, static_cast<uint32_t>(pictures.size()), 2);
  // Picture data starts after the 6-byte header and one 16-byte entry per picture; with five
  // pictures the first starts at byte 86.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(pictures.size());
  for (size_t at = 0; at < pictures.size(); ++at) {
    const int size = sizes[at];
    AppendLittleEndian(file, size >= 256 ? 0 : static_cast<uint32_t>(size), 1);  // 0 stands for 256
    AppendLittleEndian(file, size >= 256 ? 0 : static_cast<uint32_t>(size), 1);
    AppendLittleEndian(file, 0, 2);  // no palette, reserved
    AppendLittleEndian(file, 1, 2);  // planes
    AppendLittleEndian(file, 32, 2);
    AppendLittleEndian(file, static_cast<uint32_t>(pictures[at].size()), 4);
    AppendLittleEndian(file, offset, 4);
    offset += static_cast<uint32_t>(pictures[at].size());
  }
  for (const QByteArray& picture : pictures) file.append(picture);
  QFile out(path);
  // Fails when the file cannot be opened or when fewer bytes are written than were built.
  if (out.open(QIODevice::WriteOnly) && out.write(file) == file.size()) return true;
  std::fprintf(stderr, "draw_artwork: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt's offscreen platform lets the program draw without a display; a platform the caller has
  // already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  // Checked after QGuiApplication is built, because its constructor removes Qt's own options from
  // argc and argv.
  if (argc != 2) {
    std::fprintf(stderr, "usage: plimo-draw-artwork FOLDER\n");
    return 1;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));

  // Converts each button's dialog-unit rectangle to pixels. Only the top-left corner is used, to
  // choose where DrawStrip cuts the skin; the picture sizes come from strip::.
  const QPoint backup = DialogUnitsToPixels(main_dialog::kBackupButton).topLeft();
  const QPoint devBlog = DialogUnitsToPixels(main_dialog::kDevBlogButton).topLeft();
  const QPoint minimize = DialogUnitsToPixels(main_dialog::kMinimizeButton).topLeft();
  const QPoint close = DialogUnitsToPixels(main_dialog::kCloseButton).topLeft();

  // saved collects every result with &=, which does not short-circuit, so one failed file makes
  // the exit code 1 while the rest are still written.
  bool saved = SaveAs(DrawIconImage(32), folder.filePath("icon.png"), "PNG");
  // The menu entry's icon, drawn at each size rather than scaled, so small ones stay sharp.
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
    saved &= SaveAs(DrawIconImage(size), folder.filePath(QStringLiteral("icon-%1.png").arg(size)), "PNG");
  saved &= SaveIconFile(folder.filePath("icon.ico"));
  // The same files are drawn once per palette, and each name ends in -active or -inactive:
  // skin-active.png and skin-active.bmp, for example.
  for (const auto& [palette, suffix] : {std::pair{&kActive, "active"}, std::pair{&kInactive, "inactive"}}) {
    const QImage skinImage = DrawSkin(*palette);
    const auto name = [suffix = suffix](const char* stem) { return QString("%1-%2").arg(stem, suffix); };
    // caption and titleButton turn a caption text or a symbol into a DrawFace, so DrawStrip draws
    // every kind of button through one callback type.
    const auto caption = [](const char* text) {
      return [text = QString::fromUtf8(text)](QPainter& painter, const QRect& area, Picture kind,
                                              const Palette& colours) {
        DrawCaptionButton(painter, area, kind, colours, text);
      };
    };
    const auto titleButton = [](Symbol symbol) {
      return [symbol](QPainter& painter, const QRect& area, Picture kind, const Palette& colours) {
        DrawTitleButton(painter, area, kind, colours, symbol);
      };
    };
    saved &= Save(skinImage, folder, name("skin"));
    saved &= Save(DrawStrip(skinImage, backup, strip::kBackupPicture, *palette, caption("백업하기")), folder,
                  name("backup"));
    saved &= Save(DrawStrip(skinImage, devBlog, strip::kDevBlogPicture, *palette, caption("개발자 블로그")),
                  folder, name("devblog"));
    saved &= Save(
        DrawStrip(skinImage, minimize, strip::kTitleButtonPicture, *palette, titleButton(Symbol::Minimize)),
        folder, name("minimize"));
    saved &=
        Save(DrawStrip(skinImage, close, strip::kTitleButtonPicture, *palette, titleButton(Symbol::Close)),
             folder, name("close"));
  }
  return saved ? 0 : 1;
}
