#pragma once

// A colour picker: an HSL palette (hue across, lightness down, at the current saturation)
// above a saturation bar, both computed into an off-screen bitmap and stretched into the
// control. Releasing the mouse after a pick notifies "colorchanged" with the colour.

#include <windows.h>

#include "ControlUI.h"

namespace SkinUI {

class CColorPaletteUI : public CControlUI
{
public:
    static const UINT kStatePushed = 0x10;
    // The off-screen picture and where its two parts lie in it.
    static const int kPictureWidth = 400;
    static const int kPictureHeight = 360;
    static const int kPaletteRows = 200;
    static const int kPaletteColumns = 360;
    static const int kBarTop = 210;
    static const int kBarColumns = 200;
    static const int kMaxBarHeight = 150;

    CColorPaletteUI();
    ~CColorPaletteUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void OnInitHook() override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintBkColor(HDC dc) override;
    virtual void PaintPallet(HDC dc);

    // 0xFFRRGGBB of the current hue, saturation and lightness.
    DWORD GetColor() const;
    int GetHue() const { return m_hue; }
    int GetSaturation() const { return m_saturation; }
    int GetLightness() const { return m_lightness; }
    int GetPalletHeight() const { return m_palletHeight; }
    int GetBarHeight() const { return m_barHeight; }
    POINT GetSelectionPoint() const { return m_selection; }
    UINT GetButtonState() const { return m_buttonState; }
    const CUIString& GetThumbImage() const { return m_thumbImage; }
    // A stored pixel of the off-screen picture as 0xAARRGGBB; 0 before the control is
    // initialised or outside the picture.
    DWORD GetPicturePixel(int column, int row) const;
    bool HasPicture() const { return m_pixels != NULL; }
    HDC GetPictureDC() const { return m_memoryDC; }
    HBITMAP GetPictureBitmap() const { return m_bitmap; }

    // HSL in fractions (hue in turns) to 0xFFRRGGBB.
    static DWORD HslToArgb(float hue, float saturation, float lightness);

private:
    void ReleasePicture();
    void WritePixel(int column, int row, DWORD color);
    void UpdatePalette();
    void UpdateBar();
    void CommitPicture();
    // Hue, lightness and selection from a point in the palette, held to the palette.
    void PickInPalette(POINT point);
    void PickInBar(POINT point);
    // The heights in device pixels: the stored ones are in skin units, as every size.
    int PaletteHeight() const { return ScaleValue(m_palletHeight); }
    int BarHeight() const { return ScaleValue(m_barHeight); }

    HDC m_memoryDC;
    HBITMAP m_bitmap;
    HGDIOBJ m_oldBitmap;
    BITMAP m_bitmapInfo;
    BYTE* m_pixels;
    UINT m_buttonState;
    bool m_draggingBar;
    bool m_draggingPalette;
    int m_hue;
    int m_saturation;
    int m_lightness;
    int m_palletHeight;
    int m_barHeight;
    POINT m_selection;
    CUIString m_thumbImage;
};

}  // namespace SkinUI
