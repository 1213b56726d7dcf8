#pragma once

// A busy indicator: a label whose background image turns about the control's centre,
// 36 degrees every 100 ms, from the first paint that loads the image.

#include "LabelUI.h"

namespace Gdiplus {
class Image;
}

namespace SkinUI {

class CRingUI : public CLabelUI
{
public:
    enum {
        kTurnTimerId = 100
    };

    CRingUI();
    ~CRingUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintBkImage(HDC dc) override;

    // The whole text is the image file's name in the skin source.
    void SetBkImage(const wchar_t* image);
    float GetAngle() const { return m_angle; }
    bool IsImageLoaded() const { return m_image != NULL; }

private:
    void ReleaseImage();

    float m_angle;
    Gdiplus::Image* m_image;
};

}  // namespace SkinUI
