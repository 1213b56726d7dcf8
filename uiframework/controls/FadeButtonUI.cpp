// Cross-fading the hot and normal images on the animation's ticks.
#include "FadeButtonUI.h"

#include <wchar.h>

namespace SkinUI {

// m_fadeAlpha 0 means no blend until the first animation step.
CFadeButtonUI::CFadeButtonUI() : CUIAnimation(this), m_fadeAlpha(0), m_entered(false), m_left(false) {}

CFadeButtonUI::~CFadeButtonUI()
{
    StopAnimation(0);
}

const wchar_t* CFadeButtonUI::GetClass() const
{
    return L"FadeButtonUI";
}

void* CFadeButtonUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && wcscmp(name, L"FadeButton") == 0)
        return static_cast<CFadeButtonUI*>(this);
    return CButtonUI::GetInterface(name);
}

void CFadeButtonUI::SetNormalImage(const wchar_t* image)
{
    CButtonUI::SetNormalImage(image);
    // The idle picture follows a new normal image at once.
    m_lastImage = m_normalImage;
}

void CFadeButtonUI::StartFade(int startId, int stopId)
{
    // Stops the opposite fade, so at most one of the two runs, then starts 30 frames of 10 ms.
    m_fadeAlpha = 0;
    StopAnimation(stopId);
    StartAnimation(kFadeFrameMilliseconds, kFadeFrames, startId, false);
    InvalidateSelf();
}

void CFadeButtonUI::HandleEvent(UIEvent& event)
{
    // An enter while the fade-in already runs skips the fade and reaches the button's own
    // handling.
    if (event.type == UIEventType::MouseEnter && !IsAnimationRunning(kFadeInId)) {
        m_entered = true;
        StartFade(kFadeInId, kFadeOutId);
        return;
    }
    if (event.type == UIEventType::MouseLeave && !IsAnimationRunning(kFadeOutId)) {
        m_left = true;
        StartFade(kFadeOutId, kFadeInId);
        return;
    }
    // Timer events advance the animation and still reach the button.
    if (event.type == UIEventType::Timer)
        OnAnimationElapse(static_cast<int>(event.wParam));
    CButtonUI::HandleEvent(event);
}

void CFadeButtonUI::OnAnimationStep(int totalFrames, int currentFrame, int)
{
    // Example: frame 15 of 30 gives 0.5 × 255 = 127.5, truncated to 127. A result of 0 becomes 10.
    m_fadeAlpha = static_cast<BYTE>(static_cast<int>(static_cast<double>(currentFrame) / totalFrames * 255.0));
    if (m_fadeAlpha == 0)
        m_fadeAlpha = 10;
    InvalidateSelf();
}

void CFadeButtonUI::PaintStateImage(HDC dc)
{
    RefreshFocusAndDisabledBits();
    // The hot image is the fade's business, never a state image of its own here.
    if (DrawStateImage(dc, false))
        return;
    if (m_normalImage.IsEmpty())
        return;

    const bool fadingIn = IsAnimationRunning(kFadeInId);
    // With no fade running, the last image is drawn, or the normal image if none is set yet.
    if (!fadingIn && !IsAnimationRunning(kFadeOutId)) {
        if (m_lastImage.IsEmpty())
            m_lastImage = m_normalImage;
        DrawImage(dc, m_lastImage);
        return;
    }
    // The first paint after entering draws the normal image unblended and records the hot image as
    // what stays once the fade ends. Leaving mirrors this.
    if (m_entered) {
        m_entered = false;
        m_lastImage = m_hotImage;
        DrawImage(dc, m_normalImage);
        return;
    }
    if (m_left) {
        m_left = false;
        m_lastImage = m_normalImage;
        DrawImage(dc, m_hotImage);
        return;
    }
    // Fading in blends normal out and hot in; fading out blends the other way. Example: alpha 127
    // draws the old image with fade 128 and the new one with 127.
    m_oldImage = fadingIn ? m_normalImage : m_hotImage;
    m_newImage = fadingIn ? m_hotImage : m_normalImage;
    CUIString modifier;
    modifier.SmallFormat(L"fade='%d'", 255 - m_fadeAlpha);
    DrawImage(dc, m_oldImage, modifier);
    modifier.SmallFormat(L"fade='%d'", m_fadeAlpha);
    DrawImage(dc, m_newImage, modifier);
}

}  // namespace SkinUI
