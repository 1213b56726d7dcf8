// Colour adjustment in HSL space: a skin's hue, saturation and lightness controls shift
// control colours and, for images that keep their pixels, the image itself.

#include "UIRender.h"

namespace SkinUI {

namespace {

// Hue 180 with saturation and lightness at 100 percent is the setting that changes nothing:
// colours and kept pixels come back unchanged.
const short kNeutralHue = 180;
const short kNeutralPercent = 100;

bool IsNeutral(short hue, short saturation, short lightness)
{
    return hue == kNeutralHue && saturation == kNeutralPercent && lightness == kNeutralPercent;
}

double Clamp01(double value)
{
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

// Gives hue in degrees and saturation and lightness from 0 to 1; a grey (no range between
// channels) keeps hue and saturation 0. Pure red traces as high 1, low 0, lightness 0.5,
// saturation 1, hue 0.
void RgbToHsl(DWORD color, double& hue, double& saturation, double& lightness)
{
    const double r = ((color >> 16) & 0xFF) / 255.0;
    const double g = ((color >> 8) & 0xFF) / 255.0;
    const double b = (color & 0xFF) / 255.0;
    const double high = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const double low = r < g ? (r < b ? r : b) : (g < b ? g : b);
    lightness = (high + low) / 2;
    hue = saturation = 0;
    const double range = high - low;
    if (range <= 0)
        return;
    saturation = lightness > 0.5 ? range / (2 - high - low) : range / (high + low);
    // Adding 6 keeps the hue from going negative when blue is above green.
    if (high == r)
        hue = (g - b) / range + (g < b ? 6 : 0);
    else if (high == g)
        hue = (b - r) / range + 2;
    else
        hue = (r - g) / range + 4;
    hue *= 60;
}

// The position t is wrapped into 0..1 first, since the callers offset the hue by a third either
// way.
double HueToChannel(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 1.0 / 2)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

DWORD HslToRgb(double hue, double saturation, double lightness, DWORD alpha)
{
    double r = lightness, g = lightness, b = lightness;
    if (saturation > 0) {
        const double q =
            lightness < 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
        const double p = 2 * lightness - q;
        const double h = hue / 360;
        r = HueToChannel(p, q, h + 1.0 / 3);
        g = HueToChannel(p, q, h);
        b = HueToChannel(p, q, h - 1.0 / 3);
    }
    // Adding 0.5 before truncation rounds each channel to the nearest of 0..255.
    const DWORD red = static_cast<DWORD>(Clamp01(r) * 255 + 0.5);
    const DWORD green = static_cast<DWORD>(Clamp01(g) * 255 + 0.5);
    const DWORD blue = static_cast<DWORD>(Clamp01(b) * 255 + 0.5);
    return alpha | (red << 16) | (green << 8) | blue;
}

}  // namespace

DWORD CUIRender::ShiftColorHsl(DWORD color, short hue, short saturation, short lightness)
{
    if (IsNeutral(hue, saturation, lightness))
        return color;
    double h, s, l;
    RgbToHsl(color, h, s, l);
    // The skin hue is an offset from 180: a hue of 240 moves pure red from 0 to 60 degrees. A
    // result of exactly 0 becomes 360 and the loop then brings it back to 0.
    h = hue - kNeutralHue + h;
    if (h <= 0)
        h += 360;
    while (h >= 360)
        h -= 360;
    // Saturation and lightness scale as percentages, so 50 halves them, capped at 1.
    s = Clamp01(s * saturation / 100);
    l = Clamp01(l * lightness / 100);
    return HslToRgb(h, s, l, color & 0xFF000000);
}

void CUIRender::ShiftImageHsl(ImageInfo* image, short hue, short saturation, short lightness, bool on)
{
    if (image == NULL || image->pixels == NULL || image->keptPixels == NULL || image->width <= 0 || image->height <= 0)
        return;
    const int count = image->width * image->height;
    const DWORD* kept = reinterpret_cast<const DWORD*>(image->keptPixels);
    DWORD* pixels = reinterpret_cast<DWORD*>(image->pixels);
    // Each pass rebuilds every pixel from the kept copy, so repeated shifts do not add up, and
    // turning the shift off or to neutral puts the kept pixels back.
    const bool neutral = !on || IsNeutral(hue, saturation, lightness);
    for (int i = 0; i < count; ++i)
        pixels[i] = neutral ? kept[i] : ShiftColorHsl(kept[i], hue, saturation, lightness);
}

}  // namespace SkinUI
