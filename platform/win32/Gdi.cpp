/*
 * Imitates a part of Windows GDI on top of QPainter. Handles are plain numbers looked up in two
 * process-wide tables, one for brushes, fonts and pens and one for device contexts. A context
 * wraps a painter, its own or the caller's, and remembers the selected objects and colours;
 * selecting changes just that record, and the text calls apply font and colours to the painter
 * when they draw. Creating a context saves the painter's state and DeleteDC restores it, so each
 * context has to be deleted while its painter still exists. The tables have no lock.
 */
#include "win32/Gdi.h"

#include "win32/Acp.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QScreen>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

namespace win32 {
namespace {

// Decides which slot of a context SelectObject fills; a handle of the wrong kind is treated as no
// brush or no font.
enum class Kind { Brush, Font, Pen };

struct GdiObject {
    Kind kind = Kind::Brush;
    QColor color;           // a brush's colour; invalid for the hollow brush
    bool sysColor = false;  // a system colour brush: `sysIndex` read at every use
    int sysIndex = 0;
    QFont font;
    // The description the font was made from, kept beside the QFont that stands for it.
    LOGFONTA logFont;
    bool stock = false;  // never deleted
};

struct DeviceContext {
    // The painter all drawing goes through: ownPainter's, or one the caller owns and must keep
    // alive until DeleteDC.
    QPainter* painter = nullptr;
    std::unique_ptr<QPainter> ownPainter;
    std::unique_ptr<QImage> ownImage;  // a memory context's surface
    HGDIOBJ font = 0;
    HGDIOBJ brush = 0;
    HGDIOBJ pen = 0;
    HGDIOBJ initialFont = 0;  // made from the painter's font, deleted with the context
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
};

// Stock handles are this base plus the stock index, far above the first created handles, so the
// index can be turned into a handle by adding.
constexpr HGDIOBJ kStockBase = 0x00F00000;
constexpr HGDIOBJ kSysColorBrushCount = 31;  // handles 1..31: a system colour index + 1

struct Tables {
    std::unordered_map<HGDIOBJ, GdiObject> objects;
    std::unordered_map<HDC, std::unique_ptr<DeviceContext>> contexts;
    // Both counters go up by 4 for each new handle and are not turned back on deletion, so a stale
    // handle does not soon name a new object. They start above the small numbers kept for system
    // colour brushes.
    HGDIOBJ nextObject = 0x1000;
    HDC nextContext = 0x10000;
};

Tables& tables()
{
    static Tables t;
    return t;
}

DeviceContext* Context(HDC hdc)
{
    auto& c = tables().contexts;
    auto it = c.find(hdc);
    // A handle that is unknown or already deleted gives null, which the public calls turn into
    // their failure value.
    return it == c.end() ? nullptr : it->second.get();
}

// Sets one of a context's colours (without the top byte) and answers the one before;
// CLR_INVALID for no context.
COLORREF SetColor(HDC hdc, COLORREF DeviceContext::*colour, COLORREF value)
{
    DeviceContext* dc = Context(hdc);
    if (!dc)
        return CLR_INVALID;
    return std::exchange(dc->*colour, value & 0x00FFFFFF);
}

COLORREF ColorOf(HDC hdc, COLORREF DeviceContext::*colour)
{
    const DeviceContext* dc = Context(hdc);
    return dc ? dc->*colour : CLR_INVALID;
}

QFont DefaultFont()
{
    return QApplication::font();
}

LOGFONTA LogFontFrom(const QFont& f)
{
    LOGFONTA lf;
    // A negative height means the character size in pixels, the meaning CreateFontIndirectA gives
    // it, so the description leads back to the same size.
    lf.lfHeight = -QFontInfo(f).pixelSize();
    lf.lfWeight = f.weight();
    lf.lfItalic = f.italic();
    lf.lfUnderline = f.underline();
    lf.lfStrikeOut = f.strikeOut();
    lf.lfCharSet = DEFAULT_CHARSET;
    // Cut in bytes of the ANSI code page, not in characters, leaving one byte of the field for the
    // terminator.
    QByteArray name = ToAnsi(f.family()).left(LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, name.constData(), name.size());
    return lf;
}

// Fills in the stock objects once, on the first lookup. Fonts are read from Qt here, so the
// application object must exist by then, and a later change of the application font does not reach
// the stock fonts.
void EnsureStock()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    auto& objects = tables().objects;
    auto brush = [&](int index, QColor color) {
        GdiObject o;
        o.kind = Kind::Brush;
        o.color = color;
        o.stock = true;
        objects.emplace(kStockBase + index, o);
    };
    brush(WHITE_BRUSH, QColor(255, 255, 255));
    brush(LTGRAY_BRUSH, QColor(0xC0, 0xC0, 0xC0));
    brush(GRAY_BRUSH, QColor(0x80, 0x80, 0x80));
    brush(DKGRAY_BRUSH, QColor(0x40, 0x40, 0x40));
    brush(BLACK_BRUSH, QColor(0, 0, 0));
    // An invalid colour marks the hollow brush; BrushColor hands it on as such.
    brush(NULL_BRUSH, QColor());
    for (int index : {6, 7, 8}) {  // white, black and null pen
        GdiObject o;
        o.kind = Kind::Pen;
        o.color = index == 6 ? QColor(255, 255, 255) : index == 7 ? QColor(0, 0, 0) : QColor();
        o.stock = true;
        objects.emplace(kStockBase + index, o);
    }
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int index : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                      SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT}) {
        GdiObject o;
        o.kind = Kind::Font;
        const bool isFixed = index == OEM_FIXED_FONT || index == ANSI_FIXED_FONT || index == SYSTEM_FIXED_FONT;
        o.font = isFixed ? fixed : DefaultFont();
        o.logFont = LogFontFrom(o.font);
        o.stock = true;
        objects.emplace(kStockBase + index, o);
    }
}

// The pointer stays good until that object is erased, even when others are added, because
// unordered_map does not move its elements. Handles 1 to 31 are not in the table, so callers that
// accept system colour brushes test for them first.
GdiObject* Object(HGDIOBJ h)
{
    EnsureStock();
    auto& objects = tables().objects;
    auto it = objects.find(h);
    return it == objects.end() ? nullptr : &it->second;
}

HGDIOBJ AddObject(GdiObject o)
{
    Tables& t = tables();
    const HGDIOBJ h = t.nextObject;
    t.nextObject += 4;
    t.objects.emplace(h, std::move(o));
    return h;
}

// The colour a brush paints with; invalid for a hollow brush or no brush.
QColor BrushColor(HBRUSH brush)
{
    // Handle 6 reads system colour 5. The palette is asked at each use, so a brush follows a
    // change of theme.
    if (brush >= 1 && brush <= kSysColorBrushCount)
        return ColorFromColorref(GetSysColor(static_cast<int>(brush - 1)));
    GdiObject* o = Object(brush);
    if (!o || o->kind != Kind::Brush)
        return {};
    if (o->sysColor)
        return ColorFromColorref(GetSysColor(o->sysIndex));
    return o->color;
}

QFont SelectedFont(const DeviceContext& dc)
{
    GdiObject* o = Object(dc.font);
    // Falls back to the application font when the selected font no longer exists, for instance the
    // first font of another context that has since been deleted.
    return o && o->kind == Kind::Font ? o->font : DefaultFont();
}

QPaintDevice* DeviceOf(const DeviceContext& dc)
{
    return dc.painter ? dc.painter->device() : nullptr;
}

QFontMetrics MetricsOf(const DeviceContext& dc)
{
    // Measures against the context's own device, as TextOutA does, so that measured and drawn
    // widths agree at that device's resolution.
    QPaintDevice* device = DeviceOf(dc);
    const QFont f = SelectedFont(dc);
    return device ? QFontMetrics(f, device) : QFontMetrics(f);
}

HDC AddContext(std::unique_ptr<DeviceContext> dc)
{
    // The context starts with the painter's font, as a control's DC starts with its font.
    GdiObject initial;
    // Wrapping the font in an object gives SelectObject a real handle to return the first time,
    // which the caller can select back later.
    initial.kind = Kind::Font;
    initial.font = dc->painter->font();
    initial.logFont = LogFontFrom(initial.font);
    dc->initialFont = AddObject(initial);
    dc->font = dc->initialFont;
    dc->brush = kStockBase + WHITE_BRUSH;
    dc->pen = kStockBase + 7;
    // Pairs with the restore in DeleteDC: the font and pen that the text calls set on a caller's
    // painter are undone there.
    dc->painter->save();
    Tables& t = tables();
    const HDC h = t.nextContext;
    t.nextContext += 4;
    t.contexts.emplace(h, std::move(dc));
    return h;
}

QString TextOf(const char* text, int count)
{
    // The text is taken by its length in bytes and needs no terminator.
    if (!text || count <= 0)
        return {};
    return FromAnsi(QByteArray(text, count));
}

// The pixel size that gives a font of `font`'s face the cell height `cell`.
int PixelSizeForCellHeight(QFont font, int cell)
{
    // Measuring at a large size keeps rounding out of the ratio. If the face is 240 high at 200,
    // the ratio is 1.2, and a cell of 20 gives 16.67, rounded to 17.
    constexpr int probe = 200;
    font.setPixelSize(probe);
    const QFontMetricsF fm(font);
    const double ratio = fm.height() > 0 ? fm.height() / probe : 1.0;
    int size = std::max(1, static_cast<int>(std::lround(cell / ratio)));
    font.setPixelSize(size);
    // Rounding can land one size too tall, so the size steps down until the real height fits the
    // cell; 1 is the floor, even if that is still too tall.
    while (size > 1 && QFontMetrics(font).height() > cell) {
        font.setPixelSize(--size);
    }
    return size;
}

// A Chinese, Japanese or Korean face (named so, or asked for with such a character set)
// that is not installed is best stood in for by an installed face of those scripts, which
// also has Latin letters, rather than by a Latin face.
bool WantsCjkFace(const QString& face, BYTE charSet)
{
    if (charSet == GB2312_CHARSET || charSet == CHINESEBIG5_CHARSET || charSet == SHIFTJIS_CHARSET ||
        charSet == HANGUL_CHARSET)
        return true;
    // Names written in their own script start at U+2E80 or above; the list below catches the Latin
    // spellings of such faces, in any case.
    for (QChar c : face)
        if (c.unicode() >= 0x2E80)
            return true;
    static const QStringList known = {"SimSun",   "NSimSun",   "SimHei",    "Microsoft YaHei", "MingLiU",
                                      "PMingLiU", "MS Gothic", "MS Mincho", "Gulim",           "Batang"};
    return known.contains(face, Qt::CaseInsensitive);
}

}  // namespace

QColor ColorFromColorref(COLORREF c)
{
    // A COLORREF holds red in its lowest byte, so 0x0000FF is pure red, the reverse of the usual
    // RRGGBB order.
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF ColorrefFromColor(const QColor& c)
{
    // The colour may be held in another model such as HSV; converting first gives true red, green
    // and blue parts. Alpha is dropped.
    const QColor rgb = c.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}

HDC CreateDCForPainter(QPainter* painter)
{
    // The painter has to be active already, since AddContext reads its font and saves its state.
    if (!painter || !painter->isActive())
        return 0;
    auto dc = std::make_unique<DeviceContext>();
    dc->painter = painter;
    return AddContext(std::move(dc));
}

HDC CreateDCForDevice(QPaintDevice* device)
{
    if (!device)
        return 0;
    auto dc = std::make_unique<DeviceContext>();
    dc->ownPainter = std::make_unique<QPainter>();
    // Qt refuses a second painter on most devices that are being painted on; the context is then
    // not made.
    if (!dc->ownPainter->begin(device))
        return 0;
    dc->painter = dc->ownPainter.get();
    return AddContext(std::move(dc));
}

HDC CreateCompatibleDC(HDC hdc)
{
    // A memory context starts with a surface of one pixel, enough to measure text and to answer
    // questions about the device.
    auto image = std::make_unique<QImage>(1, 1, QImage::Format_ARGB32_Premultiplied);
    image->fill(Qt::white);
    // The image takes on the resolution of the context it should be like, or of the primary screen
    // when hdc is 0 or unknown. This is done before painting begins, so that fonts are scaled by
    // it.
    if (DeviceContext* like = hdc ? Context(hdc) : nullptr) {
        if (QPaintDevice* d = DeviceOf(*like)) {
            // 0.0254 is the length of an inch in metres: 96 dots per inch become 3779.5, rounded
            // to 3780 per metre.
            image->setDotsPerMeterX(std::lround(d->logicalDpiX() / 0.0254));
            image->setDotsPerMeterY(std::lround(d->logicalDpiY() / 0.0254));
        }
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        image->setDotsPerMeterX(std::lround(screen->logicalDotsPerInchX() / 0.0254));
        image->setDotsPerMeterY(std::lround(screen->logicalDotsPerInchY() / 0.0254));
    }
    auto dc = std::make_unique<DeviceContext>();
    dc->ownPainter = std::make_unique<QPainter>();
    if (!dc->ownPainter->begin(image.get()))
        return 0;
    dc->ownPainter->setFont(DefaultFont());
    dc->painter = dc->ownPainter.get();
    // Moving the unique_ptr leaves the QImage where it is, so the painter already working on it
    // stays valid.
    dc->ownImage = std::move(image);
    return AddContext(std::move(dc));
}

BOOL DeleteDC(HDC hdc)
{
    Tables& t = tables();
    auto it = t.contexts.find(hdc);
    if (it == t.contexts.end())
        return 0;
    // Taken out of the table first, so the handle is dead while the context is being taken apart.
    std::unique_ptr<DeviceContext> dc = std::move(it->second);
    t.contexts.erase(it);
    // A caller may have ended its own painter before this, and then there is no saved state to go
    // back to.
    if (dc->painter->isActive())
        dc->painter->restore();
    // Members are destroyed in reverse order, ownImage before ownPainter, so the painter must let
    // go of the image here.
    if (dc->ownPainter)
        dc->ownPainter->end();
    // Objects the caller created and selected are left alone; the caller still has to delete them.
    // Erasing does nothing if the first font is already gone.
    t.objects.erase(dc->initialFont);
    return 1;
}

int ReleaseDC(HWND, HDC hdc)
{
    // The window plays no part: releasing a context ends it just as DeleteDC does.
    return DeleteDC(hdc) ? 1 : 0;
}

QPainter* PainterOf(HDC hdc)
{
    DeviceContext* dc = Context(hdc);
    return dc ? dc->painter : nullptr;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    DeviceContext* dc = Context(hdc);
    if (!dc)
        return 0;
    // These handles have no table entry, so they must be caught before Object would report them as
    // unknown.
    if (object >= 1 && object <= kSysColorBrushCount) {
        HGDIOBJ previous = dc->brush;
        dc->brush = object;
        return previous;
    }
    GdiObject* o = Object(object);
    if (!o)
        return 0;
    // The object's kind picks the slot, and the handle returned is the previous one of that same
    // kind, ready to be selected back.
    HGDIOBJ* slot = o->kind == Kind::Font ? &dc->font : o->kind == Kind::Brush ? &dc->brush : &dc->pen;
    HGDIOBJ previous = *slot;
    *slot = object;
    return previous;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* dc = Context(hdc);
    if (!dc)
        return 0;
    switch (type) {
    case OBJ_FONT: return dc->font;
    case OBJ_BRUSH: return dc->brush;
    default: return 0;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    return SetColor(hdc, &DeviceContext::textColor, color);
}

COLORREF GetTextColor(HDC hdc)
{
    return ColorOf(hdc, &DeviceContext::textColor);
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    return SetColor(hdc, &DeviceContext::bkColor, color);
}

COLORREF GetBkColor(HDC hdc)
{
    return ColorOf(hdc, &DeviceContext::bkColor);
}

int SetBkMode(HDC hdc, int mode)
{
    DeviceContext* dc = Context(hdc);
    // 0 reports failure, which works because neither mode is 0; an unknown mode leaves the current
    // one in place.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

int GetBkMode(HDC hdc)
{
    DeviceContext* dc = Context(hdc);
    return dc ? dc->bkMode : 0;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = Context(hdc);
    QPaintDevice* d = dc ? DeviceOf(*dc) : nullptr;
    if (!d)
        return 0;
    switch (index) {
    case HORZRES: return d->width();
    case VERTRES: return d->height();
    case BITSPIXEL: return d->depth();
    case PLANES: return 1;
    case LOGPIXELSX: return d->logicalDpiX();
    case LOGPIXELSY: return d->logicalDpiY();
    default: return 0;
    }
}

BOOL TextOutA(HDC hdc, int x, int y, const char* text, int count)
{
    DeviceContext* dc = Context(hdc);
    // A null pointer is accepted when count is 0; drawing nothing counts as success.
    if (!dc || count < 0 || (count > 0 && !text))
        return 0;
    const QString s = TextOf(text, count);
    if (s.isEmpty())
        return 1;
    QPainter* p = dc->painter;
    const QFont font = SelectedFont(*dc);
    p->setFont(font);
    const QFontMetrics fm(font, p->device());
    // The background covers the full cell of the text and has to be painted before the letters, or
    // it would hide them.
    if (dc->bkMode == OPAQUE)
        p->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ColorFromColorref(dc->bkColor));
    p->setPen(ColorFromColorref(dc->textColor));
    // y is the top of the cell, but Qt draws from the baseline: with y 10 and an ascent of 12 the
    // baseline is at 22.
    p->drawText(QPoint(x, y + fm.ascent()), s);
    return 1;
}

BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int count, SIZE* size)
{
    DeviceContext* dc = Context(hdc);
    if (!dc || !size || count < 0 || (count > 0 && !text))
        return 0;
    // count is in bytes, so a double-byte character takes two. Empty text has width 0 but still
    // the height of the font.
    const QFontMetrics fm = MetricsOf(*dc);
    *size = SIZE{fm.horizontalAdvance(TextOf(text, count)), fm.height()};
    return 1;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = Context(hdc);
    if (!dc || !rect)
        return 0;
    // The hollow brush succeeds without painting, while a handle that is no brush fails. An empty
    // or inverted rectangle is a success that paints nothing.
    if (brush != kStockBase + NULL_BRUSH) {
        const QColor color = BrushColor(brush);
        if (!color.isValid())
            return 0;
        if (rect->right > rect->left && rect->bottom > rect->top)
            dc->painter->fillRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top),
                                  color);
    }
    return 1;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = Context(hdc);
    if (!dc || !rect)
        return 0;
    // RECT leaves out its right and bottom edges, so the last pixels lie one before them.
    const int l = rect->left, t = rect->top, r = rect->right - 1, b = rect->bottom - 1;
    if (r < l || b < t)
        return 1;
    // Every other pixel of the border, each pixel once (an inverted pixel inverted twice
    // would come back).
    QPolygon points;
    auto dot = [&](int x, int y) {
        // The pattern depends on the coordinates alone, so a second call with the same rectangle
        // inverts the same pixels and removes the frame. For 0, 0, 4, 3 the dots are (0,0), (2,0),
        // (0,2), (2,2) and (3,1).
        if (((x + y) & 1) == 0)
            points << QPoint(x, y);
    };
    for (int x = l; x <= r; ++x) {
        dot(x, t);
        // With a single row or column both sides are the same pixels, which must not be added
        // twice.
        if (b != t)
            dot(x, b);
    }
    for (int y = t + 1; y < b; ++y) {
        dot(l, y);
        if (r != l)
            dot(r, y);
    }
    QPainter* p = dc->painter;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setBrush(Qt::NoBrush);
    QPen pen(Qt::white);
    pen.setWidth(0);  // one pixel, whatever the transformation
    pen.setCapStyle(Qt::FlatCap);
    // XOR with white inverts what is there. The surrounding save and restore keep this mode from
    // leaking into later drawing.
    if (p->paintEngine() && p->paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    } else {
        pen.setColor(ColorFromColorref(dc->textColor));  // no inversion on this device
    }
    p->setPen(pen);
    p->drawPoints(points);
    p->restore();
    return 1;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    GdiObject o;
    o.kind = Kind::Brush;
    o.color = ColorFromColorref(color);
    // The handle belongs to the caller, who gives it back through DeleteObject.
    return AddObject(std::move(o));
}

HFONT CreateFontIndirectA(const LOGFONTA* lf)
{
    if (!lf)
        return 0;
    GdiObject o;
    o.kind = Kind::Font;
    o.logFont = *lf;
    QFont f = DefaultFont();
    // The name may fill the whole field without a terminator, so the length is bounded by the
    // field.
    const QString face = FromAnsi(QByteArray(lf->lfFaceName, static_cast<int>(strnlen(lf->lfFaceName, LF_FACESIZE))));
    QStringList families;
    if (!face.isEmpty())
        families << face;
    // The order is the preference: the face asked for stays first and the others serve when it is
    // missing.
    if (WantsCjkFace(face, lf->lfCharSet))
        families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Noto Sans CJK SC")
                 << QStringLiteral("Noto Sans CJK TC") << QStringLiteral("Noto Sans CJK JP");
    if (!families.isEmpty())
        f.setFamilies(families);
    // The low four bits hold the pitch and the high four the family, in one byte.
    const BYTE pitch = lf->lfPitchAndFamily & 0x0F;
    const BYTE family = lf->lfPitchAndFamily & 0xF0;
    if (pitch == FIXED_PITCH || family == FF_MODERN)
        f.setStyleHint(QFont::Monospace);
    else if (family == FF_ROMAN)
        f.setStyleHint(QFont::Serif);
    else if (family == FF_SWISS)
        f.setStyleHint(QFont::SansSerif);
    else if (family == FF_SCRIPT)
        f.setStyleHint(QFont::Cursive);
    else if (family == FF_DECORATIVE)
        f.setStyleHint(QFont::Decorative);
    if (pitch == FIXED_PITCH)
        f.setFixedPitch(true);
    // FW_DONTCARE becomes normal weight; other values are held to 1..1000, the range QFont takes.
    const LONG weight = lf->lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(lf->lfWeight, 1, 1000);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(lf->lfItalic != 0);
    f.setUnderline(lf->lfUnderline != 0);
    f.setStrikeOut(lf->lfStrikeOut != 0);
    // Whole-pixel glyph advances, as GDI has them: the width of a text is the sum of its parts.
    f.setHintingPreference(QFont::PreferFullHinting);
    if (lf->lfQuality == NONANTIALIASED_QUALITY)
        f.setStyleStrategy(QFont::NoAntialias);
    else if (lf->lfQuality == ANTIALIASED_QUALITY)
        f.setStyleStrategy(QFont::PreferAntialias);
    // Below zero the height is the character size, so -16 gives 16 pixels; above zero it is the
    // cell height, which has to be measured and so comes after face, weight and style are set.
    // Zero takes the default font's size. Negating in 64 bits keeps the smallest LONG from
    // overflowing.
    if (lf->lfHeight < 0)
        f.setPixelSize(static_cast<int>(std::min<int64_t>(-static_cast<int64_t>(lf->lfHeight), 0x7FFF)));
    else if (lf->lfHeight > 0)
        f.setPixelSize(PixelSizeForCellHeight(f, std::min<LONG>(lf->lfHeight, 0x7FFF)));
    else
        f.setPixelSize(std::max(1, QFontInfo(DefaultFont()).pixelSize()));
    // Needs the final pixel size, since it measures the font: a natural average of 8 and a wanted
    // width of 6 give a stretch of 75 percent. Zero or less keeps the natural width.
    if (lf->lfWidth > 0) {
        // Stretch the face so that its average character width is the one asked for.
        const int natural = QFontMetrics(f).averageCharWidth();
        if (natural > 0)
            f.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * lf->lfWidth / natural)), 1, 4000));
    }
    o.font = f;
    return AddObject(std::move(o));
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (object >= 1 && object <= kSysColorBrushCount)
        return 1;  // system colour brushes belong to the system
    GdiObject* o = Object(object);
    if (!o)
        return 0;
    // Stock objects report success but stay, as other code may hold their handles.
    if (o->stock)
        return 1;
    // An object selected in a context is refused, so the caller must first select another one in
    // its place and then delete.
    for (const auto& [h, dc] : tables().contexts)
        if (dc->font == object || dc->brush == object || dc->pen == object)
            return 0;
    tables().objects.erase(object);
    return 1;
}

HGDIOBJ GetStockObject(int index)
{
    EnsureStock();
    const HGDIOBJ h = kStockBase + index;
    // Indexes without a stock object here, such as DEFAULT_PALETTE, give 0 rather than a handle
    // that leads nowhere.
    return tables().objects.count(h) ? h : 0;
}

QFont FontFromHandle(HFONT font)
{
    GdiObject* o = Object(font);
    return o && o->kind == Kind::Font ? o->font : DefaultFont();
}

DWORD GetGuiResources(HANDLE, DWORD flags)
{
    if (flags != GR_GDIOBJECTS)
        return 0;
    // A context's own first font is made and deleted with it: with it, a context counts once.
    DWORD n = 0;
    // Stock objects are left out, so the count does not jump when EnsureStock first runs.
    for (const auto& [h, o] : tables().objects)
        n += o.stock ? 0 : 1;
    return n;
}

COLORREF GetSysColor(int index)
{
    // Read anew on each call, so the answer follows the current palette; nothing is cached.
    const QPalette pal = QApplication::palette();
    auto c = [&](QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
        return ColorrefFromColor(pal.color(group, role));
    };
    switch (index) {
    case COLOR_SCROLLBAR: return c(QPalette::Button);
    case COLOR_BACKGROUND: return c(QPalette::Dark);
    case COLOR_ACTIVECAPTION: return c(QPalette::Highlight);
    case COLOR_INACTIVECAPTION: return c(QPalette::Highlight, QPalette::Inactive);
    case COLOR_MENU: return c(QPalette::Window);
    case COLOR_WINDOW: return c(QPalette::Base);
    case COLOR_WINDOWFRAME: return c(QPalette::Shadow);
    case COLOR_MENUTEXT: return c(QPalette::WindowText);
    case COLOR_WINDOWTEXT: return c(QPalette::Text);
    case COLOR_CAPTIONTEXT: return c(QPalette::HighlightedText);
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER: return c(QPalette::Window);
    case COLOR_APPWORKSPACE: return c(QPalette::Mid);
    case COLOR_HIGHLIGHT: return c(QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT: return c(QPalette::HighlightedText);
    case COLOR_BTNFACE: return c(QPalette::Button);
    case COLOR_BTNSHADOW: return c(QPalette::Dark);
    case COLOR_GRAYTEXT: return c(QPalette::Text, QPalette::Disabled);
    case COLOR_BTNTEXT: return c(QPalette::ButtonText);
    case COLOR_INACTIVECAPTIONTEXT: return c(QPalette::HighlightedText, QPalette::Inactive);
    case COLOR_BTNHIGHLIGHT: return c(QPalette::Light);
    case COLOR_3DDKSHADOW: return c(QPalette::Shadow);
    case COLOR_3DLIGHT: return c(QPalette::Midlight);
    case COLOR_INFOTEXT: return c(QPalette::ToolTipText);
    case COLOR_INFOBK: return c(QPalette::ToolTipBase);
    case COLOR_HOTLIGHT: return c(QPalette::Link);
    case COLOR_GRADIENTACTIVECAPTION: return c(QPalette::Highlight);
    case COLOR_GRADIENTINACTIVECAPTION: return c(QPalette::Highlight, QPalette::Inactive);
    case COLOR_MENUHILIGHT: return c(QPalette::Highlight);
    case COLOR_MENUBAR: return c(QPalette::Window);
    // An unknown index gives 0, which is also the value of black.
    default: return 0;
    }
}

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= static_cast<int>(kSysColorBrushCount))
        return 0;
    // The shift by one keeps index 0 from becoming the null handle; BrushColor takes it off again.
    return static_cast<HBRUSH>(index + 1);
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product of two ints fits in 64 bits, so only the final result has to be checked for
    // range.
    int64_t n = static_cast<int64_t>(a) * b;
    int64_t d = c;
    // Moving the sign to n lets the rounding below look at n alone: 7 * 1 / -2 becomes -7 / 2,
    // then (-7 - 1) / 2 = -4.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Round half away from zero.
    const int64_t result = (n >= 0 ? n + d / 2 : n - d / 2) / d;
    // -1 marks overflow as well as division by zero, and a true result of -1 looks the same. The
    // lowest int, -2147483648, counts as overflow too.
    if (result > 2147483647LL || result < -2147483647LL)
        return -1;
    return static_cast<int>(result);
}

}  // namespace win32
