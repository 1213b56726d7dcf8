// The frame counter behind animated controls, on the owner's control timers.
#include "UIAnimation.h"

#include "ControlUI.h"
#include "PaintManagerUI.h"

namespace SkinUI {

CUIAnimation::CUIAnimation(CControlUI* owner) : m_owner(owner), m_nextSerial(0) {}

// The owner is already half destroyed here, so nothing is asked of it: its manager forgets
// its timers when it goes, and derived controls stop their animations in their own
// destructors while they are whole.
CUIAnimation::~CUIAnimation() {}

int CUIAnimation::Find(int animationId) const
{
    for (size_t i = 0; i < m_animations.size(); ++i) {
        if (m_animations[i].id == animationId)
            return static_cast<int>(i);
    }
    return -1;
}

int CUIAnimation::FindSerial(unsigned serial) const
{
    for (size_t i = 0; i < m_animations.size(); ++i) {
        if (m_animations[i].serial == serial)
            return static_cast<int>(i);
    }
    return -1;
}

void CUIAnimation::StopTimer(int animationId)
{
    CPaintManagerUI* manager = m_owner != NULL ? m_owner->GetManager() : NULL;
    if (manager != NULL)
        manager->StopControlTimer(m_owner, static_cast<UINT>(animationId));
}

bool CUIAnimation::StartAnimation(int elapse, int totalFrames, int animationId, bool loop)
{
    if (Find(animationId) >= 0 || elapse <= 0 || totalFrames <= 0 || m_owner == NULL)
        return false;
    CPaintManagerUI* manager = m_owner->GetManager();
    if (manager == NULL)
        return false;
    if (!manager->StartControlTimer(m_owner, static_cast<UINT>(animationId), static_cast<UINT>(elapse)))
        return false;
    const Animation animation = {animationId, elapse, totalFrames, 0, loop, true, ++m_nextSerial};
    m_animations.push_back(animation);
    return true;
}

void CUIAnimation::StopAnimation(int animationId)
{
    if (m_owner == NULL)
        return;
    if (animationId != 0) {
        const int index = Find(animationId);
        if (index < 0)
            return;
        StopTimer(animationId);
        m_animations.erase(m_animations.begin() + index);
        return;
    }
    for (const Animation& animation : m_animations)
        StopTimer(animation.id);
    m_animations.clear();
}

bool CUIAnimation::IsAnimationRunning(int animationId)
{
    return Find(animationId) >= 0;
}

int CUIAnimation::GetCurrentFrame(int animationId)
{
    const int index = Find(animationId);
    return index >= 0 ? m_animations[index].currentFrame : -1;
}

bool CUIAnimation::SetCurrentFrame(int frame, int animationId)
{
    const int index = Find(animationId);
    if (index < 0 || frame < 0 || frame > m_animations[index].totalFrames)
        return false;
    m_animations[index].currentFrame = frame;
    return true;
}

void CUIAnimation::OnAnimationStep(int, int, int) {}

void CUIAnimation::OnAnimationStart(int, bool) {}

void CUIAnimation::OnAnimationStop(int) {}

void CUIAnimation::OnAnimationElapse(int animationId)
{
    int index = m_owner != NULL ? Find(animationId) : -1;
    if (index < 0)
        return;
    // The hooks may stop this animation and start another under the same id (a ping-pong
    // turning round), so the record is looked up again after each of them by its serial:
    // when it has gone, this tick is over and its successor starts fresh at its own frame
    // 0 on the next tick.
    const unsigned serial = m_animations[index].serial;
    if (m_animations[index].currentFrame == 0) {
        const bool firstLoop = m_animations[index].firstLoop;
        m_animations[index].firstLoop = false;
        OnAnimationStart(animationId, firstLoop);
        index = FindSerial(serial);
        if (index < 0)
            return;
    }
    const int total = m_animations[index].totalFrames;
    const int current = m_animations[index].currentFrame;
    OnAnimationStep(total, current, animationId);
    index = FindSerial(serial);
    if (index < 0)
        return;
    if (m_animations[index].currentFrame >= m_animations[index].totalFrames) {
        OnAnimationStop(animationId);
        index = FindSerial(serial);
        if (index < 0)
            return;
        if (m_animations[index].loop) {
            m_animations[index].currentFrame = 0;
        } else {
            StopTimer(animationId);
            m_animations.erase(m_animations.begin() + index);
            return;
        }
    }
    ++m_animations[index].currentFrame;
}

}  // namespace SkinUI
