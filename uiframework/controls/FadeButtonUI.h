#pragma once

// A button that cross-fades between its normal and hot images when the pointer enters or
// leaves it ("FadeButton"), in 30 frames of 10 ms, instead of switching at once.

#include "ButtonUI.h"
#include "UIAnimation.h"

namespace SkinUI {

class CFadeButtonUI : public CButtonUI, public CUIAnimation
{
public:
    // Animation (and control timer) ids of the fade to the hot image and back.
    enum {
        kFadeInId = 8,
        kFadeOutId = 9,
        kFadeFrameMilliseconds = 10,
        kFadeFrames = 30,
    };

    CFadeButtonUI();
    ~CFadeButtonUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void HandleEvent(UIEvent& event) override;
    void PaintStateImage(HDC dc) override;
    void SetNormalImage(const wchar_t* image) override;

    void OnAnimationStep(int totalFrames, int currentFrame, int animationId) override;

    // The blend value of the incoming image, 0-255.
    BYTE GetFadeAlpha() const { return m_fadeAlpha; }
    // What shows while no fade runs.
    const CUIString& GetLastImage() const { return m_lastImage; }

private:
    void StartFade(int startId, int stopId);

    BYTE m_fadeAlpha;
    CUIString m_oldImage;
    CUIString m_newImage;
    CUIString m_lastImage;
    bool m_entered;
    bool m_left;
};

}  // namespace SkinUI
