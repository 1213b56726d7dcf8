#pragma once

// Frame-counted animations of one control, driven by the paint manager's control timers:
// each animation's id is also its timer id. A control that animates derives from
// CUIAnimation, passes its timer events to OnAnimationElapse and overrides the hooks.
// One pass shows frames 0 to the total inclusive; a looping animation starts again at 1.

#include <windows.h>

#include <vector>

namespace SkinUI {

class CControlUI;

class IUIAnimation
{
public:
    virtual ~IUIAnimation() {}
    virtual bool StartAnimation(int elapse, int totalFrames, int animationId = 0, bool loop = false) = 0;
    virtual void StopAnimation(int animationId = 0) = 0;
    virtual bool IsAnimationRunning(int animationId) = 0;
    virtual int GetCurrentFrame(int animationId = 0) = 0;
    virtual bool SetCurrentFrame(int frame, int animationId = 0) = 0;
    virtual void OnAnimationStep(int totalFrames, int currentFrame, int animationId) = 0;
    virtual void OnAnimationStart(int animationId, bool firstLoop) = 0;
    virtual void OnAnimationStop(int animationId) = 0;
    virtual void OnAnimationElapse(int animationId) = 0;
};

class CUIAnimation : public IUIAnimation
{
public:
    explicit CUIAnimation(CControlUI* owner);
    ~CUIAnimation() override;

    // Refused when the id runs already, the period or frame count is not positive, or the
    // owner has no window to run a timer on.
    bool StartAnimation(int elapse, int totalFrames, int animationId = 0, bool loop = false) override;
    // Id 0 stops every animation of the owner. The stop hook is not called.
    void StopAnimation(int animationId = 0) override;
    bool IsAnimationRunning(int animationId) override;
    // -1 for an animation that does not run.
    int GetCurrentFrame(int animationId = 0) override;
    bool SetCurrentFrame(int frame, int animationId = 0) override;
    void OnAnimationStep(int totalFrames, int currentFrame, int animationId) override;
    void OnAnimationStart(int animationId, bool firstLoop) override;
    void OnAnimationStop(int animationId) override;
    void OnAnimationElapse(int animationId) override;

protected:
    CControlUI* GetAnimationOwner() const { return m_owner; }

private:
    CUIAnimation(const CUIAnimation&);
    CUIAnimation& operator=(const CUIAnimation&);

    struct Animation
    {
        int id;
        int elapse;
        int totalFrames;
        int currentFrame;
        bool loop;
        bool firstLoop;
        unsigned serial;  // tells a record from one started later under the same id
    };

    // The index of the animation in m_animations, -1 when it does not run.
    int Find(int animationId) const;
    int FindSerial(unsigned serial) const;
    void StopTimer(int animationId);

    CControlUI* m_owner;
    std::vector<Animation> m_animations;
    unsigned m_nextSerial;
};

}  // namespace SkinUI
