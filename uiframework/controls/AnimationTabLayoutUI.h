#pragma once

// A tab layout whose newly selected page slides into place ("AnimationTabLayout"): the
// whole layout starts shifted by about one page and moves back in 15 steps of 10 ms,
// sideways by default or up and down ("animation_direction" = "vertical").

#include "TabLayoutUI.h"
#include "UIAnimation.h"

namespace SkinUI {

class CAnimationTabLayoutUI : public CTabLayoutUI, public CUIAnimation
{
public:
    // Id of the slide's animation (and of its control timer).
    enum {
        kSlideAnimationId = 1,
        kSlideFrameMilliseconds = 10,
        kSlideFrames = 15,
    };

    CAnimationTabLayoutUI();
    ~CAnimationTabLayoutUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    bool SelectIndex(int index) override;

    void OnAnimationStep(int totalFrames, int currentFrame, int animationId) override;
    void OnAnimationStop(int animationId) override;

    void BeginSlide();

    bool IsVerticalSlide() const { return m_vertical; }
    // The layout's rectangle while it slides, and where the slide ends.
    const CUIRect& GetSlideRect() const { return m_slideRect; }
    const CUIRect& GetFinalRect() const { return m_finalRect; }

private:
    bool m_vertical;
    int m_direction;
    CUIRect m_slideRect;
    CUIRect m_finalRect;
    CControlUI* m_page;
    bool m_pageShown;
};

}  // namespace SkinUI
